#pragma once

#include "graphics/vector/GR_Bezier2d.h"
#include "graphics/vector/GR_Segment2d.h"

#include <initializer_list>

namespace GeometryFixtures {

constexpr GR_Constants::Boundary Open = GR_Constants::Open;
constexpr GR_Constants::Boundary Closed = GR_Constants::Closed;

// A curve through the given control points (its degree is their count minus one).
inline GR_Bezier2d Curve(std::initializer_list<GR_Point2d> points, GR_Constants::Boundary startKind = Closed,
                         GR_Constants::Boundary endKind = Closed)
{
    GR_Bezier2d curve(static_cast<unsigned>(points.size() - 1), startKind, endKind);
    unsigned i = 0;
    for (const GR_Point2d& p : points)
        curve.SetPoint(i++, p);
    return curve;
}

inline GR_Segment2d Segment(GR_Point2d start, GR_Point2d end, GR_Constants::Boundary startKind = Closed,
                            GR_Constants::Boundary endKind = Closed)
{
    return GR_Segment2d(start, end, startKind, endKind);
}

// A plain record that only carries a first-curve parameter: the from and bound of a search.
inline GR_Segment2d::Intersection At(double t)
{
    GR_Segment2d::Intersection record;
    record.m_first.m_t = t;
    return record;
}

} // namespace GeometryFixtures
