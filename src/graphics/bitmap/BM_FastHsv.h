#pragma once

#include <algorithm>
#include <cstdint>

// Integer conversions between RGB and the one-byte HSV scale of the HSV pixel
// types: a full turn of hue is 256 units in six sectors of 128/3 units, so red
// is 0, green 85 and blue 170. Only integer arithmetic is used, so results are
// the same on every host; every division truncates.

inline void BM_FastRgbToHsv(uint8_t red, uint8_t green, uint8_t blue, uint8_t& hue, uint8_t& saturation, uint8_t& value)
{
    const int maximum = std::max({red, green, blue});
    const int minimum = std::min({red, green, blue});
    value = static_cast<uint8_t>(maximum);
    if (maximum == 0) {
        hue = 0;
        saturation = 0;
        return;
    }
    const int delta = maximum - minimum;
    saturation = static_cast<uint8_t>(delta * 255 / maximum);
    if (delta == 0) {
        hue = 0;
        return;
    }
    // The offset within a sector lies between -42 and 42; C++ division truncates
    // toward zero, which is the rounding the hue scale is defined with.
    const auto offset = [delta](int difference) { return 128 * difference / (3 * delta); };
    int h;
    if (red == maximum)
        h = offset(green - blue);
    else if (green == maximum)
        h = 85 + offset(blue - red);
    else
        h = 170 + offset(red - green);
    hue = static_cast<uint8_t>(h & 0xFF);
}

inline void BM_FastHsvToRgb(uint8_t hue, uint8_t saturation, uint8_t value, uint8_t& red, uint8_t& green, uint8_t& blue)
{
    if (saturation == 0) {
        red = green = blue = value;
        return;
    }
    const unsigned h = hue, s = saturation, v = value;
    const unsigned sector = (3 * h) / 128;
    const unsigned f = 2 * (3 * h - 128 * sector);
    const auto p = static_cast<uint8_t>(v * (255 - s) / 255);
    const auto q = static_cast<uint8_t>(v * (255 - s * f / 255) / 255);
    const auto t = static_cast<uint8_t>(v * (255 - s * (255 - f) / 255) / 255);
    const auto v8 = static_cast<uint8_t>(v);
    switch (sector) {
    case 0:
        red = v8, green = t, blue = p;
        break;
    case 1:
        red = q, green = v8, blue = p;
        break;
    case 2:
        red = p, green = v8, blue = t;
        break;
    case 3:
        red = p, green = q, blue = v8;
        break;
    case 4:
        red = t, green = p, blue = v8;
        break;
    default:
        red = v8, green = p, blue = q;
        break;
    }
}
