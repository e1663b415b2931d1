#pragma once

#include <cstdint>

// A 32-bit pixel with its channels in memory order blue, green, red, alpha.
// This is the colour every pixel type can be set from.
struct BM_PixelBgra32
{
    static constexpr uint16_t s_formatCode = 0x2120;

    uint8_t m_blue = 0;
    uint8_t m_green = 0;
    uint8_t m_red = 0;
    uint8_t m_alpha = 0;

    void SetPixel(const BM_PixelBgra32& colour) { *this = colour; }
};
