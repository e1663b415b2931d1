#pragma once

#include "graphics/bitmap/BM_PixelBgra32.h"

#include <cstdint>

// A 64-bit pixel: red, green, blue and alpha, each a 16-bit word stored
// little-endian whatever the host, so maps of this type read the same everywhere.
// The words are kept as bytes, which also keeps the type free of alignment needs
// when it is laid over foreign memory.
struct BM_PixelRgba64
{
    static constexpr uint16_t s_formatCode = 0x4140;

    uint8_t m_bytes[8] = {};

    uint16_t GetRed() const { return GetChannel(0); }
    uint16_t GetGreen() const { return GetChannel(1); }
    uint16_t GetBlue() const { return GetChannel(2); }
    uint16_t GetAlpha() const { return GetChannel(3); }
    void SetRed(uint16_t value) { SetChannel(0, value); }
    void SetGreen(uint16_t value) { SetChannel(1, value); }
    void SetBlue(uint16_t value) { SetChannel(2, value); }
    void SetAlpha(uint16_t value) { SetChannel(3, value); }

    // An 8-bit channel c becomes c << 7, so full intensity is 32640, not 65535.
    void SetPixel(const BM_PixelBgra32& colour)
    {
        SetRed(static_cast<uint16_t>(colour.m_red << 7));
        SetGreen(static_cast<uint16_t>(colour.m_green << 7));
        SetBlue(static_cast<uint16_t>(colour.m_blue << 7));
        SetAlpha(static_cast<uint16_t>(colour.m_alpha << 7));
    }

private:
    uint16_t GetChannel(int index) const
    {
        return static_cast<uint16_t>(m_bytes[2 * index] | (m_bytes[2 * index + 1] << 8));
    }
    void SetChannel(int index, uint16_t value)
    {
        m_bytes[2 * index] = static_cast<uint8_t>(value & 0xFF);
        m_bytes[2 * index + 1] = static_cast<uint8_t>(value >> 8);
    }
};
