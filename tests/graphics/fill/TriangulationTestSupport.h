#pragma once

// Helpers shared by the triangulation tests: feeding outlines, the exact winding number of a point, and a check that
// the triangles cover exactly the points of non-zero winding.

#include "graphics/fill/GR_QDTriangulation.h"
#include "graphics/fill/GluTessellation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace triangulation_test {

using Path = std::vector<GR_Point2d>;
using Outline = std::vector<Path>;

// Returns the number of points the collection kept (repeats of a previous point are skipped).
inline int Fill(GR_QDTriangulation& triangulation, const Outline& outline)
{
    GR_TriangulationPointCollection& points = triangulation.PointCollection();
    points.Clear();
    for (const Path& path : outline) {
        points.BeginPath();
        for (const GR_Point2d& p : path) {
            GR_TriangulationPoint point(p.x, p.y);
            points.AddPoint(point);
        }
        points.EndPath();
    }
    return points.Size();
}

// Keeps every reported polygon, as an exporter would write them.
class CollectingCallback : public GR_QDTriangulation::TriangulationCallback
{
public:
    std::vector<GR_Point2d>& Container() override { return m_container; }
    void PolygonReady() override { m_polygons.push_back(m_container); }

    std::vector<Path> m_polygons;

private:
    std::vector<GR_Point2d> m_container;
};

inline double SignedArea(const Path& polygon)
{
    double area = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const GR_Point2d& a = polygon[i];
        const GR_Point2d& b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - a.y * b.x;
    }
    return area * 0.5;
}

inline GR_Point2d PointOf(const GR_QDTriangulation& triangulation, int index)
{
    const GR_TriangulationPoint& p = triangulation.PointCollection()[index];
    return GR_Point2d(p.m_x, p.m_y);
}

inline double Cross(const GR_Point2d& o, const GR_Point2d& a, const GR_Point2d& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

inline double CoveredArea(const GR_QDTriangulation& triangulation)
{
    double area = 0.0;
    for (const GR_QDTriangulation::Triangle& t : triangulation.Triangles())
        area += std::abs(Cross(PointOf(triangulation, t.m_index[0]), PointOf(triangulation, t.m_index[1]),
                               PointOf(triangulation, t.m_index[2])));
    return area * 0.5;
}

inline glu_reference::Outline ToGlu(const Outline& outline)
{
    glu_reference::Outline result;
    for (const Path& path : outline) {
        result.emplace_back();
        for (const GR_Point2d& p : path)
            result.back().push_back({p.x, p.y});
    }
    return result;
}

inline double GluArea(const Outline& outline)
{
    glu_reference::Tessellator tessellator;
    return tessellator.Run(ToGlu(outline)).Area();
}

// The winding number of p (counter-clockwise counts +1), for a point on no edge.
inline int WindingNumber(const Outline& outline, const GR_Point2d& p)
{
    int winding = 0;
    for (const Path& path : outline) {
        for (std::size_t i = 0; i < path.size(); ++i) {
            const GR_Point2d& a = path[i];
            const GR_Point2d& b = path[(i + 1) % path.size()];
            if (a.y <= p.y) {
                if (b.y > p.y && Cross(a, b, p) > 0.0)
                    ++winding;
            } else if (b.y <= p.y && Cross(a, b, p) < 0.0) {
                --winding;
            }
        }
    }
    return winding;
}

inline double DistanceToSegment(const GR_Point2d& p, const GR_Point2d& a, const GR_Point2d& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    double t = length > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The area of non-zero winding, integrated exactly: between two consecutive heights of vertices and crossings the
// covered length on a horizontal line varies linearly, so its value halfway times the height of the band is exact.
inline double ExactArea(const Outline& outline)
{
    std::vector<std::pair<GR_Point2d, GR_Point2d>> edges;
    std::vector<double> heights;
    for (const Path& path : outline)
        for (std::size_t k = 0; k < path.size(); ++k) {
            edges.emplace_back(path[k], path[(k + 1) % path.size()]);
            heights.push_back(path[k].y);
        }
    for (std::size_t i = 0; i < edges.size(); ++i)
        for (std::size_t j = i + 1; j < edges.size(); ++j) {
            const auto& [a, b] = edges[i];
            const auto& [c, d] = edges[j];
            const double denominator = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
            if (denominator == 0.0)
                continue;
            const double t = ((c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x)) / denominator;
            const double s = ((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x)) / denominator;
            if (t > 0.0 && t < 1.0 && s > 0.0 && s < 1.0)
                heights.push_back(a.y + t * (b.y - a.y));
        }
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    double area = 0.0;
    std::vector<std::pair<double, int>> crossings;
    for (std::size_t h = 0; h + 1 < heights.size(); ++h) {
        const double y = 0.5 * (heights[h] + heights[h + 1]);
        crossings.clear();
        for (const auto& [a, b] : edges) {
            if ((a.y <= y) == (b.y <= y))
                continue;
            crossings.emplace_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x), b.y > a.y ? 1 : -1);
        }
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        double length = 0.0;
        for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
            winding += crossings[k].second;
            if (winding != 0)
                length += crossings[k + 1].first - crossings[k].first;
        }
        area += length * (heights[h + 1] - heights[h]);
    }
    return area;
}

struct Coverage
{
    int samples = 0;
    int wrong = 0;
    std::string firstWrong;
};

// Samples a grid over the outline's box and compares, at every sample farther than `margin` from every input edge,
// the number of triangles that hold it with 1 (non-zero winding) or 0. The margin absorbs the snapping of points to
// the 1/1024 grid.
inline Coverage CheckCoverage(const GR_QDTriangulation& triangulation, const Outline& outline, int perAxis = 48,
                              double margin = 0.002)
{
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const Path& path : outline)
        for (const GR_Point2d& p : path) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    struct Tri
    {
        GR_Point2d a, b, c;
    };
    std::vector<Tri> triangles;
    for (const GR_QDTriangulation::Triangle& t : triangulation.Triangles())
        triangles.push_back({PointOf(triangulation, t.m_index[0]), PointOf(triangulation, t.m_index[1]),
                             PointOf(triangulation, t.m_index[2])});
    Coverage coverage;
    const double width = maxX - minX;
    const double height = maxY - minY;
    for (int i = 0; i < perAxis; ++i) {
        for (int j = 0; j < perAxis; ++j) {
            // Offsets away from any simple fraction, so samples rarely sit on a diagonal.
            const GR_Point2d p(minX - 0.05 * width + (i + 0.3183098) * 1.1 * width / perAxis,
                               minY - 0.05 * height + (j + 0.7071068) * 1.1 * height / perAxis);
            bool nearEdge = false;
            for (const Path& path : outline)
                for (std::size_t k = 0; k < path.size() && !nearEdge; ++k)
                    nearEdge = DistanceToSegment(p, path[k], path[(k + 1) % path.size()]) < margin;
            if (nearEdge)
                continue;
            int holders = 0;
            bool onDiagonal = false;
            for (const Tri& t : triangles) {
                const double d1 = Cross(t.a, t.b, p);
                const double d2 = Cross(t.b, t.c, p);
                const double d3 = Cross(t.c, t.a, p);
                if ((d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0))
                    ++holders;
                else if ((d1 == 0 || d2 == 0 || d3 == 0) && std::min({d1, d2, d3}) * std::max({d1, d2, d3}) >= 0 &&
                         Cross(t.a, t.b, t.c) != 0)
                    onDiagonal = true;
            }
            if (onDiagonal)
                continue;
            ++coverage.samples;
            const int expected = WindingNumber(outline, p) != 0 ? 1 : 0;
            if (holders != expected) {
                if (coverage.wrong == 0)
                    coverage.firstWrong = "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") held by " +
                                          std::to_string(holders) + ", expected " + std::to_string(expected);
                ++coverage.wrong;
            }
        }
    }
    return coverage;
}

// The largest area by which snapping the points added at crossings can change the filled area: each such point
// moves by at most half a grid diagonal between neighbours no farther apart than the longest edge.
inline double SnappingTolerance(const GR_QDTriangulation& triangulation, const Outline& outline, int filledPoints)
{
    double longest = 0.0;
    for (const Path& path : outline) {
        for (std::size_t k = 0; k < path.size(); ++k) {
            const GR_Point2d& a = path[k];
            const GR_Point2d& b = path[(k + 1) % path.size()];
            longest = std::max(longest, std::hypot(b.x - a.x, b.y - a.y));
        }
    }
    const double added = triangulation.PointCollection().Size() - filledPoints;
    return added * std::sqrt(2.0) / 2048.0 * longest + 1e-9 * (1.0 + longest * longest);
}

} // namespace triangulation_test
