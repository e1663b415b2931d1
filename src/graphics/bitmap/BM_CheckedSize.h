#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>

// Buffer sizes of bitmaps are 32-bit. Widths, heights and row sizes come from
// files and foreign memory, so their products are formed in 64 bits and refused
// when they do not fit, rather than wrapping round to a short buffer.
inline uint32_t BM_CheckedSize(uint64_t bytes)
{
    if (bytes > std::numeric_limits<uint32_t>::max())
        throw std::length_error("bitmap buffer would exceed 4 GB");
    return static_cast<uint32_t>(bytes);
}

inline uint32_t BM_CheckedProduct(uint32_t a, uint32_t b)
{
    return BM_CheckedSize(static_cast<uint64_t>(a) * b);
}
