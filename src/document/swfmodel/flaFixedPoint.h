#pragma once

#include <cstdint>

// Numbers bound for SWF's signed bit fields. Each is clamped to ±(2^30 − 1) so that its bit count (with the sign)
// stays within the 5-bit size fields of RECT and MATRIX, and so that no float outside the int range is ever cast.
class flaFixedPoint
{
public:
    static constexpr std::int32_t kMaxMagnitude = (1 << 30) - 1;

    flaFixedPoint() = delete;

    // Toward zero; NaN gives 0.
    static std::int32_t Truncate(float value);
    // To the nearest, halves away from zero; NaN gives 0.
    static std::int32_t Round(float value);
};
