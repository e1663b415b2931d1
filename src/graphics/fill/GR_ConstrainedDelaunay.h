#pragma once

#include "graphics/vector/GR_Point2d.h"

#include <cstdint>
#include <utility>
#include <vector>

// Constrained Delaunay triangulation of a planar straight-line graph: points joined by segments that every
// triangulation edge respects.
//
// Only the region enclosed by the segments is kept. Triangles reached from outside the convex hull without crossing
// a segment are dropped, and so is every triangle reached without crossing a segment from a hole point. No point is
// added for quality; where two segments cross, the crossing becomes a vertex, numbered after the input points.
class GR_ConstrainedDelaunay
{
public:
    struct Triangle
    {
        // Vertex indices, counter-clockwise (y up).
        int32_t m_corners[3] = {-1, -1, -1};
        // The triangle across the edge opposite corner k, or -1 where that edge borders the dropped region.
        int32_t m_neighbours[3] = {-1, -1, -1};
    };

    // Triangulates; the triangles are numbered by their position in `triangles`. A segment whose ends are the same
    // point is ignored. Fewer than three points not all on a line give no triangles. Throws std::invalid_argument
    // when a segment names a point that does not exist.
    static void Triangulate(const std::vector<GR_Point2d>& points,
                            const std::vector<std::pair<int32_t, int32_t>>& segments,
                            const std::vector<GR_Point2d>& holes, std::vector<Triangle>& triangles);
};
