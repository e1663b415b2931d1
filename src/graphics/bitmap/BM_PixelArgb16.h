#pragma once

#include "graphics/bitmap/BM_PixelBgra32.h"

#include <cstdint>
#include <cstring>

// A 16-bit pixel: one word in host byte order with an alpha bit (1 = opaque) in
// bit 15, red in bits 14-10, green in bits 9-5 and blue in bits 4-0. Each 5-bit
// field holds the top five bits of an 8-bit channel.
struct BM_PixelArgb16
{
    static constexpr uint16_t s_formatCode = 0x1310;

    uint8_t m_bytes[2] = {};

    uint16_t GetWord() const
    {
        uint16_t word;
        std::memcpy(&word, m_bytes, sizeof word);
        return word;
    }
    void SetWord(uint16_t word) { std::memcpy(m_bytes, &word, sizeof word); }

    // Any alpha but 0 counts as opaque here; whole-map conversion uses A > 15.
    void SetPixel(const BM_PixelBgra32& colour)
    {
        SetWord(static_cast<uint16_t>((colour.m_alpha != 0 ? 0x8000 : 0) | ((colour.m_red >> 3) << 10) |
                                      ((colour.m_green >> 3) << 5) | (colour.m_blue >> 3)));
    }
};
