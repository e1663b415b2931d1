#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Conversions of model coordinates to the 32-bit integers of pixel points and rectangles. The value is rounded
// first (floor, ceiling or floor of v + 0.5), then held inside the 32-bit range, so that a coordinate far outside
// every window, an infinity or a NaN (which gives 0) never reaches an undefined conversion.
struct GR_IntegerCoord
{

    static int32_t ToInt32(double integral)
    {
        if (std::isnan(integral))
            return 0;
        if (integral <= static_cast<double>(std::numeric_limits<int32_t>::min()))
            return std::numeric_limits<int32_t>::min();
        if (integral >= static_cast<double>(std::numeric_limits<int32_t>::max()))
            return std::numeric_limits<int32_t>::max();
        return static_cast<int32_t>(integral);
    }

    static int32_t Floor(double v) { return ToInt32(std::floor(v)); }

    static int32_t Ceil(double v) { return ToInt32(std::ceil(v)); }

    // floor(v + 0.5): halves round up, also below zero (-2.5 gives -2).
    static int32_t Round(double v) { return ToInt32(std::floor(v + 0.5)); }
};
