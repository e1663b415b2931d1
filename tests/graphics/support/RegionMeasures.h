#pragma once

#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_StrokeAccess.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_BezierPathDiscretizer.h"

#include <cmath>
#include <cstddef>
#include <vector>

// Measures of the regions of a layer, for checking fills: the polygon of a contour's walk, its area and perimeter,
// and those of a region with its holes.
namespace DrawingTestSupport {

// The points of the walk of a contour, each stroke in the direction the walk runs along it.
inline std::vector<GR_Point2d> ContourPolygon(const GR_Contour& contour)
{
    std::vector<GR_Point2d> points;
    const GR_BezierPathDiscretizer discretizer(4.0, nullptr);
    contour.ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
        GR_BezierPath2d path = end.GetStroke()->GetPath();
        if (end.GetExtremity() == GR_StrokeAccess::FirstEnd)
            path.Reverse();
        std::vector<GR_Point2d> piece;
        discretizer.Discretize(path, piece);
        if (!points.empty() && !piece.empty() && points.back() == piece.front())
            points.pop_back();
        points.insert(points.end(), piece.begin(), piece.end());
    });
    return points;
}

inline double PolygonArea(const std::vector<GR_Point2d>& points)
{
    double sum = 0.0;
    for (std::size_t i = 0, n = points.size(); i < n; ++i) {
        const GR_Point2d& a = points[i];
        const GR_Point2d& b = points[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return std::abs(sum) / 2.0;
}

inline double PolygonPerimeter(const std::vector<GR_Point2d>& points)
{
    double sum = 0.0;
    for (std::size_t i = 0, n = points.size(); i < n; ++i)
        sum += std::hypot(points[(i + 1) % n].x - points[i].x, points[(i + 1) % n].y - points[i].y);
    return sum;
}

// The area of the region of an inner contour: its own area less that of the components inside it.
inline double RegionArea(const GR_Contour& contour)
{
    double area = PolygonArea(ContourPolygon(contour));
    for (const GR_Component* child : contour.GetChildren()) {
        if (child->GetOutlineContour())
            area -= PolygonArea(ContourPolygon(*child->GetOutlineContour()));
    }
    return area;
}

// The length of every boundary of the region, holes included.
inline double RegionPerimeter(const GR_Contour& contour)
{
    double length = PolygonPerimeter(ContourPolygon(contour));
    for (const GR_Component* child : contour.GetChildren()) {
        if (child->GetOutlineContour())
            length += PolygonPerimeter(ContourPolygon(*child->GetOutlineContour()));
    }
    return length;
}

} // namespace DrawingTestSupport
