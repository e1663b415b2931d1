#pragma once

#include "graphics/fill/GR_CMUTriangulateIOWrapper.h"
#include "graphics/vector/GR_Point2d.h"

#include <cmath>
#include <vector>

// The corners of a polygon, walked in order, with points added every `step` along each side.
inline std::vector<GR_Point2d> Subdivide(const std::vector<GR_Point2d>& corners, double step)
{
    std::vector<GR_Point2d> points;
    for (size_t i = 0; i < corners.size(); ++i) {
        const GR_Point2d& a = corners[i];
        const GR_Point2d& b = corners[(i + 1) % corners.size()];
        const int count = std::max(1, int(std::round(std::hypot(b.x - a.x, b.y - a.y) / step)));
        for (int k = 0; k < count; ++k)
            points.emplace_back(a.x + (b.x - a.x) * k / count, a.y + (b.y - a.y) * k / count);
    }
    return points;
}

// The input of one filled shape with the given outlines; holes by their points.
inline GR_CMUTriangulateIOWrapper MakeShape(const std::vector<std::vector<GR_Point2d>>& outlines,
                                            const std::vector<GR_Point2d>& holes = {})
{
    GR_CMUTriangulateIOWrapper input;
    for (const auto& outline : outlines)
        input.FeedPolygon(outline);
    for (const GR_Point2d& hole : holes)
        input.AddHole(hole);
    input.Finish();
    return input;
}
