#pragma once

#include "foundation/units/UT_Point.h"

#include <cstdint>

// An integer rectangle in device pixels, given by its top-left and bottom-right
// corners. Both corners belong to the rectangle.
class UT_Rect
{
public:
    constexpr UT_Rect() = default;
    constexpr UT_Rect(const UT_Point& topLeft, const UT_Point& bottomRight) : topLeft(topLeft), bottomRight(bottomRight)
    {
    }
    constexpr UT_Rect(int left, int top, int right, int bottom) : topLeft(left, top), bottomRight(right, bottom) {}

    constexpr int32_t Left() const { return topLeft.x; }
    constexpr int32_t Top() const { return topLeft.y; }
    constexpr int32_t Right() const { return bottomRight.x; }
    constexpr int32_t Bottom() const { return bottomRight.y; }

    constexpr bool operator==(const UT_Rect& other) const = default;

    UT_Point topLeft;
    UT_Point bottomRight;
};
