#pragma once

#include "graphics/bitmap/BM_PixelBgra32.h"

#include <algorithm>
#include <cstdint>

// An 8-bit grey level, 255 being white.
struct BM_PixelGray8
{
    static constexpr uint16_t s_formatCode = 0x0008;

    uint8_t m_level = 0;

    // The brightest channel, as whole-map conversion does; alpha plays no part.
    void SetPixel(const BM_PixelBgra32& colour) { m_level = std::max({colour.m_red, colour.m_green, colour.m_blue}); }
};
