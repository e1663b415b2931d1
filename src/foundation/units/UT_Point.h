#pragma once

#include <cstdint>

// An integer point in device pixels.
class UT_Point
{
public:
    constexpr UT_Point() = default;
    constexpr UT_Point(int x, int y) : x(x), y(y) {}

    constexpr bool operator==(const UT_Point& other) const = default;

    int32_t x = 0;
    int32_t y = 0;
};
