#pragma once

#include "graphics/canvas/VS_RGBA.h"

#include <cstdint>

class CPersistentStore;

// A colour of the colour model: four bytes red, green, blue, alpha (255 is opaque). Stored as those four bytes in
// that order.
struct CM_Rgba
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr CM_Rgba() = default;
    constexpr CM_Rgba(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha)
        : r(red), g(green), b(blue), a(alpha)
    {
    }

    // The renderer takes the same bytes in the same order.
    constexpr operator VS_RGBA() const { return VS_RGBA(r, g, b, a); }

    friend constexpr bool operator==(CM_Rgba const&, CM_Rgba const&) = default;
};

CPersistentStore& operator<<(CPersistentStore& store, CM_Rgba const& color);
CPersistentStore& operator>>(CPersistentStore& store, CM_Rgba& color);
