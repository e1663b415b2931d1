/*
 * Builds Bezier paths from short point lists and reads them back as plain vectors, so that a test
 * can compare all boundaries or all points in one expectation. The two builders differ only in
 * which points they append as boundaries.
 */
#pragma once

#include "GeometryFixtures.h"
#include "graphics/vector/GR_Bezier2d.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Point2d.h"

#include <cmath>
#include <initializer_list>
#include <vector>

// A polyline: every point a boundary.
inline GR_BezierPath2d MakePolyline(std::initializer_list<GR_Point2d> points)
{
    GR_BezierPath2d path;
    for (const GR_Point2d& p : points)
        path.Append(p, true);
    return path;
}

// A path of curves of one degree: points 0, degree, 2 degree ... are boundaries.
inline GR_BezierPath2d MakeUniformPath(unsigned degree, std::initializer_list<GR_Point2d> points)
{
    GR_BezierPath2d path;
    // Counting starts at 0, so the first point is a boundary: with degree 3, seven points have
    // boundaries 0, 3 and 6. The degree is a divisor and must not be 0.
    unsigned i = 0;
    for (const GR_Point2d& p : points)
        path.Append(p, i++ % degree == 0);
    return path;
}

using GeometryFixtures::Curve;

inline std::vector<unsigned> BoundariesOf(const GR_BezierPath2d& path)
{
    std::vector<unsigned> boundaries;
    for (unsigned k = 0; k < path.GetNumBoundaries(); ++k)
        boundaries.push_back(path.GetBoundaryIndex(k));
    return boundaries;
}

inline std::vector<GR_Point2d> PointsOf(const GR_BezierPath2d& path)
{
    std::vector<GR_Point2d> points;
    for (unsigned i = 0; i < path.GetNumPoints(); ++i)
        points.push_back(path.GetPoint(i));
    return points;
}

inline double Distance(const GR_Point2d& p, const GR_Point2d& q)
{
    return std::hypot(p.x - q.x, p.y - q.y);
}

inline bool IsOnGrid(double v)
{
    // Multiplying by a power of two adds no rounding: 0.5 gives 512 and passes, 0.1 gives about
    // 102.4 and fails.
    return std::floor(v * 1024.0) == v * 1024.0;
}
