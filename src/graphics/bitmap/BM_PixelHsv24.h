#pragma once

#include "graphics/bitmap/BM_FastHsv.h"
#include "graphics/bitmap/BM_PixelBgra32.h"

#include <cstdint>

// A 24-bit pixel in memory order hue, saturation, value (see BM_FastHsv.h).
struct BM_PixelHsv24
{
    static constexpr uint16_t s_formatCode = 0x2018;

    uint8_t m_hue = 0;
    uint8_t m_saturation = 0;
    uint8_t m_value = 0;

    // Follows the whole-map conversion; alpha is dropped.
    void SetPixel(const BM_PixelBgra32& colour)
    {
        BM_FastRgbToHsv(colour.m_red, colour.m_green, colour.m_blue, m_hue, m_saturation, m_value);
    }
};
