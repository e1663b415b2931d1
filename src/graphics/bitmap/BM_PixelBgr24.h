#pragma once

#include "graphics/bitmap/BM_PixelBgra32.h"

#include <cstdint>

// A 24-bit pixel in memory order blue, green, red; setting it drops alpha.
struct BM_PixelBgr24
{
    static constexpr uint16_t s_formatCode = 0x1918;

    uint8_t m_blue = 0;
    uint8_t m_green = 0;
    uint8_t m_red = 0;

    void SetPixel(const BM_PixelBgra32& colour)
    {
        m_blue = colour.m_blue;
        m_green = colour.m_green;
        m_red = colour.m_red;
    }
};
