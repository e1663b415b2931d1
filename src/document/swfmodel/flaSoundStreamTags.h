#pragma once

#include <cstdint>

// The tag that opens a streamed sound: SoundStreamHead2 in short form, its four bytes of length in the code.
inline constexpr std::uint16_t kSoundStreamHead2Tag = 45 << 6 | 4;
