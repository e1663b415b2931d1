#pragma once

#include "graphics/bitmap/BM_PixelBgra32.h"

#include <algorithm>
#include <cstdint>

// A 4-bit grey level (level * 16 reads as grey). In a map two pixels share a byte,
// the left one in bits 7-4.
struct BM_Pixel4
{
    static constexpr uint16_t s_formatCode = 0x0404;

    // The level in the low bits, 0 to 15.
    uint8_t m_level = 0;

    // The top bits of the brightest channel, so that the level reads back as
    // the nearest darker grey.
    void SetPixel(const BM_PixelBgra32& colour)
    {
        m_level = static_cast<uint8_t>(std::max({colour.m_red, colour.m_green, colour.m_blue}) >> 4);
    }
};
