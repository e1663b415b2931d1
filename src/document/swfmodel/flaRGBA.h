#pragma once

#include <cstdint>

// A colour of the SWF object model: red, green, blue, alpha, ordered in that sequence as unsigned bytes.
class flaRGBA
{
public:
    flaRGBA() = default;
    flaRGBA(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha)
    {
    }

    // Red, then green, then blue, then alpha; the first difference decides.
    bool operator<(flaRGBA const& other) const
    {
        if (r != other.r)
            return r < other.r;
        if (g != other.g)
            return g < other.g;
        if (b != other.b)
            return b < other.b;
        return a < other.a;
    }
    friend bool operator==(flaRGBA const&, flaRGBA const&) = default;

    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
};
