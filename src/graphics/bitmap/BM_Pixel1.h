#pragma once

#include "graphics/bitmap/BM_PixelBgra32.h"

#include <cstdint>

// A 1-bit pixel, 1 reading as white. In a map eight pixels share a byte, the
// leftmost in bit 7.
struct BM_Pixel1
{
    static constexpr uint16_t s_formatCode = 0x0101;

    // 0 or 1.
    uint8_t m_level = 0;

    // Any colour but black sets the bit; alpha plays no part.
    void SetPixel(const BM_PixelBgra32& colour)
    {
        m_level = (colour.m_red | colour.m_green | colour.m_blue) != 0 ? 1 : 0;
    }
};
