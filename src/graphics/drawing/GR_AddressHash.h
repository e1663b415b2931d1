#pragma once

#include <cstdint>

// An object's address mixed for an open-addressed table by two multiplications with a fold between. Objects allocated
// one after another lie a fixed stride apart, and one multiplication (Fibonacci hashing) piles some strides into runs
// of neighbouring slots: strokes 224, 288 or 336 bytes apart probed 20 to 30 slots a look-up in a table filled to a
// third. The fold brings the high bits of the first product down, so that no stride lines the keys up. The top bits
// of the result are the best mixed; the middle ones serve a mask too.
inline std::uint64_t GR_MixAddress(const void* address)
{
    constexpr std::uint64_t golden = 0x9E3779B97F4A7C15ull;
    std::uint64_t mixed = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address)) * golden;
    mixed ^= mixed >> 32;
    return mixed * golden;
}
