#pragma once

#include "graphics/fill/GR_ConstrainedDelaunay.h"
#include "graphics/vector/GR_Point2d.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class GR_Contour;

// The triangulation input of one filled shape: its outline and the outlines of the shapes inside it as closed
// polygons of points and segments, one point inside every unfilled region that borders them, repeated points merged
// into one.
class GR_CMUTriangulateIOWrapper
{
public:
    GR_CMUTriangulateIOWrapper() = default;
    // The input of a filled contour of a layer: the contour and the outline of each component inside it as
    // polygons of all their path points, and a hole point in every unfilled contour (other than a component's
    // outline) that borders one of them. A null contour, an outline contour or one without inside colour gives an
    // empty input.
    explicit GR_CMUTriangulateIOWrapper(const GR_Contour* contour);

    // Adds one closed polygon from the points met walking around it, in walking order; a last point equal to the
    // first closes the walk and is dropped. The polygon is stored against the walking direction. Two points or
    // fewer add nothing.
    void FeedPolygon(std::vector<GR_Point2d> walkPoints);
    // A point inside a region to leave out.
    void AddHole(const GR_Point2d& point) { m_holes.push_back(point); }
    // Ends the input: repeated points are merged into their first occurrence; when fewer than three points remain,
    // the input becomes empty.
    void Finish();

    // Merges point a into the earlier equal point b (b < a): segment ends are renumbered, segments that shrank to one
    // point are removed, point a is removed. Returns the new number of points.
    int AdjustVertexIndices(int a, int b);

    // A point strictly inside the polygon, taken from its first convex corner whose triangle holds no other polygon
    // point. Convex corners turn right when the polygon is an inner outline and left when it is the outline of a
    // whole layer (its outline contour). No point for a polygon of fewer than three points.
    static std::optional<GR_Point2d> FindPointInsidePolygon(const std::vector<GR_Point2d>& polygon, bool outline);
    // Whether x lies in the triangle a, b, c (its edges included), whichever way the corners turn.
    static bool _PointInsideTriangle(const GR_Point2d& x, const GR_Point2d& a, const GR_Point2d& b,
                                     const GR_Point2d& c);

    const std::vector<GR_Point2d>& GetPoints() const { return m_points; }
    const std::vector<std::pair<int32_t, int32_t>>& GetSegments() const { return m_segments; }
    const std::vector<GR_Point2d>& GetHoles() const { return m_holes; }
    bool IsEmpty() const { return m_points.empty(); }

    // Triangulates the input (nothing when it holds two points or fewer).
    void Triangulate(std::vector<GR_ConstrainedDelaunay::Triangle>& triangles) const;

    // A point inside a contour for use as a hole point; none when its path has fewer than three points.
    static std::optional<GR_Point2d> FindPointInsideContour(const GR_Contour* contour);

private:
    struct ContourLess
    {
        bool operator()(const GR_Contour* a, const GR_Contour* b) const;
    };

    // Adds the contour's walk as one polygon and notes the unfilled contours across its strokes.
    void FeedContourPointsToCollection(const GR_Contour* contour);

    std::vector<GR_Point2d> m_points;
    std::vector<std::pair<int32_t, int32_t>> m_segments;
    std::vector<GR_Point2d> m_holes;
    std::map<GR_Point2d, int32_t, GR_Point2d::PointLessXY> m_pointIndexMap;
    // By creation serial, so that hole points come in the same order in every run.
    std::set<const GR_Contour*, ContourLess> m_holeContours;
};
