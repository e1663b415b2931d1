#pragma once

#include "graphics/bitmap/BM_PixelBgra32.h"

#include <cstdint>

// An 8-bit pixel of direct 3-3-2 colour: blue in bits 7-5, green in bits 4-2,
// red in bits 1-0. Maps of this type also serve as plain 8-bit sample planes
// (alpha planes), so conversions from grey keep the sample value as it is.
struct BM_Pixel8
{
    static constexpr uint16_t s_formatCode = 0x0808;

    uint8_t m_value = 0;

    // The top bits of each channel; nothing is rounded.
    void SetPixel(const BM_PixelBgra32& colour)
    {
        m_value =
            static_cast<uint8_t>((colour.m_red >> 6) | ((colour.m_green >> 5) << 2) | ((colour.m_blue >> 5) << 5));
    }
};
