#pragma once

#include "graphics/bitmap/BM_FastHsv.h"
#include "graphics/bitmap/BM_PixelBgra32.h"

#include <cstdint>

// A 32-bit pixel in memory order hue, saturation, value, alpha, each one byte
// (hue 0 to 255 for a full turn, see BM_FastHsv.h).
struct BM_PixelHsva32
{
    static constexpr uint16_t s_formatCode = 0x2420;

    uint8_t m_hue = 0;
    uint8_t m_saturation = 0;
    uint8_t m_value = 0;
    uint8_t m_alpha = 0;

    // Follows the whole-map conversion, so one pixel and a converted map agree.
    void SetPixel(const BM_PixelBgra32& colour)
    {
        BM_FastRgbToHsv(colour.m_red, colour.m_green, colour.m_blue, m_hue, m_saturation, m_value);
        m_alpha = colour.m_alpha;
    }
};
