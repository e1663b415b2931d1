#include "document/swfmodel/flaFixedPoint.h"

#include <cmath>

namespace {

double Clamped(double value)
{
    if (std::isnan(value))
        return 0;
    double const limit = flaFixedPoint::kMaxMagnitude;
    return value > limit ? limit : (value < -limit ? -limit : value);
}

} // namespace

std::int32_t flaFixedPoint::Truncate(float value)
{
    return static_cast<std::int32_t>(Clamped(value));
}

std::int32_t flaFixedPoint::Round(float value)
{
    // The addition is made in single precision, as the twips of every point are.
    float const shifted = value >= 0 ? value + 0.5f : value - 0.5f;
    return static_cast<std::int32_t>(Clamped(shifted));
}
