#pragma once

#include <cstdint>

// The small value types of the media layer's interface, kept in the shapes its
// callers were written against.

// A four-character code: four ASCII letters, the first in the most significant byte.
using QT_OSType = uint32_t;

constexpr QT_OSType QT_FourCharCode(const char (&code)[5])
{
    return QT_OSType(uint8_t(code[0])) << 24 | QT_OSType(uint8_t(code[1])) << 16 | QT_OSType(uint8_t(code[2])) << 8 |
           QT_OSType(uint8_t(code[3]));
}

// A rectangle of pixel edges; the pixels run from (left, top) up to but not
// including (right, bottom).
struct QT_Rect
{
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const QT_Rect&) const = default;
};

// A colour with 16-bit components (0 to 65535).
struct QT_RGBColor
{
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
};
