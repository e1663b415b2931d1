#pragma once

#include <cstdint>

// Payload versions compare unsigned, as everywhere in the data format. Other writers number their versions from
// 10001 on, with fields of their own.
inline constexpr std::uint32_t kDD_FirstOtherWritersVersion = 10001;
