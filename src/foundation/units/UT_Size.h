#pragma once

#include <cstdint>

// An integer width and height in device pixels.
class UT_Size
{
public:
    constexpr UT_Size() = default;
    constexpr UT_Size(int width, int height) : width(width), height(height) {}

    constexpr bool operator==(const UT_Size& other) const = default;

    int32_t width = 0;
    int32_t height = 0;
};
