/*
 * Checks constrained triangulation: each test lists points and segments as index pairs, calls the
 * static Triangulate with a list of hole points, and judges the outcome by triangle count, summed
 * area or neighbour links, so the order of the triangles does not matter. TotalArea checks the
 * winding while it sums, and ExpectConsistentNeighbours follows the links both ways. Two tests
 * pass the same output vector to several calls, so Triangulate has to replace its contents and not
 * append to them.
 */
#include "graphics/fill/GR_ConstrainedDelaunay.h"

#include "graphics/vector/GR_Vector2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace {

using ConstrainedDelaunayTriangle = GR_ConstrainedDelaunay::Triangle;
using ConstrainedDelaunaySegments = std::vector<std::pair<int32_t, int32_t>>;

// A closed ring of segments through points [first, first + count).
void AddRing(ConstrainedDelaunaySegments& segments, int32_t first, int32_t count)
{
    // The modulo leads the last segment back to the start: first 4 and count 4 give 4-5, 5-6, 6-7
    // and 7-4. A count of zero adds nothing.
    for (int32_t i = 0; i < count; ++i)
        segments.emplace_back(first + i, first + (i + 1) % count);
}

// Half the cross product of two edges from the first corner, positive for a counter-clockwise
// turn: (0,0), (10,0), (10,10) gives 50. The corners index the input points, so a triangle using
// an added vertex must not be passed here.
double Area(const std::vector<GR_Point2d>& points, const ConstrainedDelaunayTriangle& t)
{
    const GR_Point2d& a = points[size_t(t.m_corners[0])];
    const GR_Point2d& b = points[size_t(t.m_corners[1])];
    const GR_Point2d& c = points[size_t(t.m_corners[2])];
    return 0.5 * Cross(b - a, c - a);
}

double TotalArea(const std::vector<GR_Point2d>& points, const std::vector<ConstrainedDelaunayTriangle>& triangles)
{
    double area = 0.0;
    for (const ConstrainedDelaunayTriangle& t : triangles) {
        // A triangle turned the wrong way would subtract its area and could hide an overlap
        // elsewhere in the sum, so each sign is checked separately.
        EXPECT_GT(Area(points, t), 0.0) << "triangles turn counter-clockwise";
        area += Area(points, t);
    }
    return area;
}

// Neighbours name each other, across the edge opposite the corner they are stored at.
void ExpectConsistentNeighbours(const std::vector<ConstrainedDelaunayTriangle>& triangles)
{
    for (size_t t = 0; t < triangles.size(); ++t) {
        for (int k = 0; k < 3; ++k) {
            // A negative index marks an edge with no triangle on its other side.
            const int32_t n = triangles[t].m_neighbours[k];
            if (n < 0)
                continue;
            ASSERT_LT(size_t(n), triangles.size());
            // Compared as sets because two counter-clockwise triangles run along their shared edge
            // in opposite directions.
            const std::set<int32_t> edge = {triangles[t].m_corners[(k + 1) % 3], triangles[t].m_corners[(k + 2) % 3]};
            // The slot in which the neighbour names this triangle; it stays -1 when the link goes
            // one way only.
            int back = -1;
            for (int j = 0; j < 3; ++j)
                if (triangles[size_t(n)].m_neighbours[j] == int32_t(t))
                    back = j;
            ASSERT_GE(back, 0);
            const ConstrainedDelaunayTriangle& other = triangles[size_t(n)];
            const std::set<int32_t> otherEdge = {other.m_corners[(back + 1) % 3], other.m_corners[(back + 2) % 3]};
            EXPECT_EQ(edge, otherEdge);
        }
    }
}

TEST(GR_ConstrainedDelaunay, SquareGivesTwoTrianglesFacingEachOther)
{
    const std::vector<GR_Point2d> points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    ConstrainedDelaunaySegments segments;
    AddRing(segments, 0, 4);
    std::vector<ConstrainedDelaunayTriangle> triangles;
    GR_ConstrainedDelaunay::Triangulate(points, segments, {}, triangles);
    ASSERT_EQ(triangles.size(), 2u);
    EXPECT_DOUBLE_EQ(TotalArea(points, triangles), 100.0);
    for (const ConstrainedDelaunayTriangle& t : triangles) {
        int shared = 0;
        for (int k = 0; k < 3; ++k)
            shared += t.m_neighbours[k] >= 0;
        // The diagonal is the one shared edge; the other two edges of each triangle lie on the
        // outline.
        EXPECT_EQ(shared, 1);
    }
    ExpectConsistentNeighbours(triangles);
}

TEST(GR_ConstrainedDelaunay, ConcavitiesOutsideTheSegmentsAreDropped)
{
    // An L: the notch lies inside the convex hull but outside the outline.
    const std::vector<GR_Point2d> points = {{0, 0}, {20, 0}, {20, 5}, {5, 5}, {5, 20}, {0, 20}};
    ConstrainedDelaunaySegments segments;
    AddRing(segments, 0, 6);
    std::vector<ConstrainedDelaunayTriangle> triangles;
    GR_ConstrainedDelaunay::Triangulate(points, segments, {}, triangles);
    // The foot of the L gives 100 and the upright 75. Filling the whole convex hull would give
    // 287.5.
    EXPECT_DOUBLE_EQ(TotalArea(points, triangles), 20.0 * 5 + 5.0 * 15);
    ExpectConsistentNeighbours(triangles);
}

TEST(GR_ConstrainedDelaunay, HolePointRemovesOnlyTheRegionAroundIt)
{
    const std::vector<GR_Point2d> points = {{0, 0},   {30, 0},  {30, 30}, {0, 30},   // outer
                                            {10, 10}, {20, 10}, {20, 20}, {10, 20}}; // inner
    ConstrainedDelaunaySegments segments;
    AddRing(segments, 0, 4);
    // Both rings turn the same way, so winding does not tell the inner one from the outer; only
    // the hole point below does.
    AddRing(segments, 4, 4);
    std::vector<ConstrainedDelaunayTriangle> triangles;
    GR_ConstrainedDelaunay::Triangulate(points, segments, {{15, 12}}, triangles);
    EXPECT_DOUBLE_EQ(TotalArea(points, triangles), 900.0 - 100.0);
    ExpectConsistentNeighbours(triangles);
    // Without a hole point the inner square is triangulated with the rest.
    GR_ConstrainedDelaunay::Triangulate(points, segments, {}, triangles);
    EXPECT_DOUBLE_EQ(TotalArea(points, triangles), 900.0);
}

TEST(GR_ConstrainedDelaunay, CrossingSegmentsMeetInAnAddedVertex)
{
    const std::vector<GR_Point2d> points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    ConstrainedDelaunaySegments segments;
    AddRing(segments, 0, 4);
    // The two diagonals cross at (5,5), which is not an input point.
    segments.emplace_back(0, 2);
    segments.emplace_back(1, 3);
    std::vector<ConstrainedDelaunayTriangle> triangles;
    GR_ConstrainedDelaunay::Triangulate(points, segments, {}, triangles);
    ASSERT_EQ(triangles.size(), 4u);
    for (const ConstrainedDelaunayTriangle& t : triangles) {
        // Added vertices are numbered after the input, so with points 0 to 3 the crossing becomes
        // 4, and each of the four triangles has one corner there.
        int added = 0;
        for (int k = 0; k < 3; ++k)
            added += t.m_corners[k] == 4;
        EXPECT_EQ(added, 1);
    }
}

TEST(GR_ConstrainedDelaunay, DegenerateInputGivesNoTrianglesAndBadSegmentsAreRefused)
{
    std::vector<ConstrainedDelaunayTriangle> triangles;
    // Points on one line enclose no area, even though the segments form a closed ring.
    GR_ConstrainedDelaunay::Triangulate({{0, 0}, {1, 1}, {2, 2}}, {{0, 1}, {1, 2}, {2, 0}}, {}, triangles);
    EXPECT_TRUE(triangles.empty());
    GR_ConstrainedDelaunay::Triangulate({}, {}, {}, triangles);
    EXPECT_TRUE(triangles.empty());
    // Three points allow indices 0 to 2, so 3 is the first one past the end and -1 below is the
    // first one before the start.
    EXPECT_THROW(GR_ConstrainedDelaunay::Triangulate({{0, 0}, {1, 0}, {0, 1}}, {{0, 3}}, {}, triangles),
                 std::invalid_argument);
    EXPECT_THROW(GR_ConstrainedDelaunay::Triangulate({{0, 0}, {1, 0}, {0, 1}}, {{-1, 0}}, {}, triangles),
                 std::invalid_argument);
}

} // namespace
