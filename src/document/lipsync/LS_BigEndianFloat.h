#pragma once

#include <bit>
#include <cstdint>

namespace LS {

// The float whose IEEE bits are stored most significant byte first, whatever the machine's order.
inline float BigEndianFloat(unsigned char const* bytes)
{
    std::uint32_t const bits = static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
                               static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
    return std::bit_cast<float>(bits);
}

} // namespace LS
