/*
 * Measures distances and angles between points in float arithmetic, with the special positions
 * answered before any division or arctangent.
 */
#include "document/swfmodel/flaPoint.h"

#include <cmath>
#include <numbers>

float flaPoint::GetDist(flaPoint const* other) const
{
    if (!other)
        return 0;
    return std::hypot(other->x - x, other->y - y);
}

float flaPoint::PointToLineDist(flaPoint const& a, flaPoint const& b) const
{
    if (a.x == b.x)
        return std::fabs(x - b.x);
    float const slope = (b.y - a.y) / (b.x - a.x);
    // The perpendicular of a horizontal line has no slope.
    if (slope == 0)
        return std::fabs(y - b.y);
    // The foot is where y = slope·x + k meets y = perpendicular·x + h. Line (0,0)–(1,1) and point
    // (0,2) give h = 2, k = 0, foot (1,1), distance √2.
    float const perpendicular = -1 / slope;
    float const h = y - perpendicular * x;
    float const k = b.y - slope * b.x;
    flaPoint const foot((h - k) / (slope - perpendicular), 0);
    flaPoint const footPoint(foot.x, perpendicular * foot.x + h);
    return GetDist(&footPoint);
}

float flaPoint::GetAngle(flaPoint const& a, flaPoint const& o) const
{
    if (a == o)
        return 1.0f;
    if (*this == o)
        return 0.0f;
    float const angleA = std::atan2(a.y - o.y, a.x - o.x);
    float const angleP = std::atan2(y - o.y, x - o.x);
    float difference = std::fabs(angleA - angleP);
    // The short way round: directions at 170° and −170° differ by 340°, which becomes 20°.
    if (difference > std::numbers::pi_v<float>)
        difference = 2 * std::numbers::pi_v<float> - difference;
    return difference - std::numbers::pi_v<float>;
}
