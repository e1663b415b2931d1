#pragma once

#include "graphics/bitmap/BM_PixelBgra32.h"

#include <cstdint>
#include <cstring>

// A 16-bit pixel: one word in host byte order with red in bits 15-11, green in
// bits 10-6, blue in bits 5-1 and an alpha bit (1 = opaque) in bit 0. Each
// 5-bit field holds the top five bits of an 8-bit channel. The word is kept as
// bytes so that maps over foreign memory with odd row sizes stay well aligned.
struct BM_PixelBgra16
{
    static constexpr uint16_t s_formatCode = 0x1210;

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
        SetWord(static_cast<uint16_t>(((colour.m_red >> 3) << 11) | ((colour.m_green >> 3) << 6) |
                                      ((colour.m_blue >> 3) << 1) | (colour.m_alpha != 0 ? 1 : 0)));
    }
};
