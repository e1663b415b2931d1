#pragma once

#include "graphics/bitmap/BM_PixelBgra32.h"

#include <algorithm>
#include <cstdint>

// A 2-bit grey level (level * 64 reads as grey). In a map four pixels share a byte,
// the leftmost in bits 7-6.
struct BM_Pixel2
{
    static constexpr uint16_t s_formatCode = 0x0202;

    // The level in the low bits, 0 to 3.
    uint8_t m_level = 0;

    // The top bits of the brightest channel, so that the level reads back as
    // the nearest darker grey.
    void SetPixel(const BM_PixelBgra32& colour)
    {
        m_level = static_cast<uint8_t>(std::max({colour.m_red, colour.m_green, colour.m_blue}) >> 6);
    }
};
