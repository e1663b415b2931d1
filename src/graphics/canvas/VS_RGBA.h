#pragma once

#include <cstdint>

// A canvas colour: four bytes in memory order red, green, blue, alpha (255 is opaque). Passed by value.
struct VS_RGBA
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    constexpr VS_RGBA() = default;
    constexpr VS_RGBA(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha)
    {
    }

    friend constexpr bool operator==(const VS_RGBA&, const VS_RGBA&) = default;
};

static_assert(sizeof(VS_RGBA) == 4, "canvas colours are handed to back ends as packed bytes");
