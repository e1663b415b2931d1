/*
 * Checks how outlines become the points, segments and holes of a triangulation input, and what
 * Triangulate makes of them. Polygons are fed one after another into a shared point list, and
 * after Finish repeated points are merged into one. The static helpers that find or test a point
 * are checked without an input.
 */
#include "graphics/fill/GR_CMUTriangulateIOWrapper.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Wrapper = GR_CMUTriangulateIOWrapper;
using Segments = std::vector<std::pair<int32_t, int32_t>>;

TEST(GR_CMUTriangulateIOWrapper, PolygonIsStoredAgainstTheWalkAsAClosedRing)
{
    Wrapper input;
    // The walk comes back to its first point, which closes it.
    input.FeedPolygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
    // The repeated end point is dropped and the other four are stored back to front.
    const std::vector<GR_Point2d> expected = {{10, 0}, {10, 10}, {0, 10}, {0, 0}};
    EXPECT_EQ(input.GetPoints(), expected);
    const Segments ring = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
    EXPECT_EQ(input.GetSegments(), ring);

    input.FeedPolygon({{20, 0}, {20, 5}, {25, 5}});
    // The second polygon's points come after the first four, so its segments start at 4 and close
    // back to 4, not to 0.
    const Segments both = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 4}};
    EXPECT_EQ(input.GetSegments(), both);
}

TEST(GR_CMUTriangulateIOWrapper, TinyPolygonsAddNothing)
{
    Wrapper input;
    input.FeedPolygon({{0, 0}, {1, 0}});
    // Without the closing repeat this leaves two points, too few for a ring.
    input.FeedPolygon({{0, 0}, {1, 0}, {0, 0}});
    EXPECT_TRUE(input.GetPoints().empty());
    input.AddHole({5, 5});
    input.Finish();
    EXPECT_TRUE(input.IsEmpty());
    EXPECT_TRUE(input.GetHoles().empty());
}

TEST(GR_CMUTriangulateIOWrapper, RepeatedPointsMergeIntoTheFirstAndSelfSegmentsGo)
{
    Wrapper input;
    // A figure eight through (5, 5): the second visit is merged into the first.
    input.FeedPolygon({{0, 0}, {5, 5}, {10, 0}, {10, 10}, {5, 5}, {0, 10}});
    input.Finish();
    // Six points go in and (5, 5) is among them twice, so five are left, numbered 0 to 4. No
    // segment joined the two copies, so all six segments stay.
    ASSERT_EQ(input.GetPoints().size(), 5u);
    for (const auto& [a, b] : input.GetSegments()) {
        EXPECT_NE(a, b);
        EXPECT_LT(a, 5);
        EXPECT_LT(b, 5);
    }
    EXPECT_EQ(input.GetSegments().size(), 6u);

    Wrapper direct;
    direct.FeedPolygon({{0, 0}, {1, 0}, {1, 1}, {1, 0}});
    // Points (stored reversed): (1,0) (1,1) (1,0) (0,0); segments 0-1 1-2 2-3 3-0.
    EXPECT_EQ(direct.AdjustVertexIndices(2, 0), 3);
    // Point 2 is folded into point 0, and the index 3 behind it moves down to 2: 1-2 becomes 1-0,
    // 2-3 becomes 0-2 and 3-0 becomes 2-0.
    const Segments merged = {{0, 1}, {1, 0}, {0, 2}, {2, 0}};
    EXPECT_EQ(direct.GetSegments(), merged);
}

TEST(GR_CMUTriangulateIOWrapper, HolePointLiesInTheFirstEmptyConvexEar)
{
    const auto point = Wrapper::FindPointInsidePolygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, false);
    ASSERT_TRUE(point.has_value());
    // The point is the centroid of the ear (0, 0), (0, 10), (10, 10).
    EXPECT_DOUBLE_EQ(point->x, 10.0 / 3.0);
    EXPECT_DOUBLE_EQ(point->y, 20.0 / 3.0);

    // Counter-clockwise, as an outline contour runs: convex corners turn left, and the notch at (5, 5) is passed.
    const std::vector<GR_Point2d> notched = {{0, 0}, {5, 5}, {10, 0}, {10, 10}, {0, 10}};
    const auto inside = Wrapper::FindPointInsidePolygon(notched, true);
    ASSERT_TRUE(inside.has_value());
    // The ear is (5, 5), (10, 0), (10, 10): (5 + 10 + 10) / 3 and (5 + 0 + 10) / 3.
    EXPECT_NEAR(inside->x, 25.0 / 3.0, 1e-12);
    EXPECT_NEAR(inside->y, 5.0, 1e-12);

    EXPECT_FALSE(Wrapper::FindPointInsidePolygon({{0, 0}, {1, 1}}, false).has_value());
}

TEST(GR_CMUTriangulateIOWrapper, PointInTriangleCountsTheEdges)
{
    // Clockwise corners, point on an edge.
    EXPECT_TRUE(Wrapper::_PointInsideTriangle({5, 0}, {0, 0}, {5, 10}, {10, 0}));
    EXPECT_TRUE(Wrapper::_PointInsideTriangle({5, 2}, {0, 0}, {10, 0}, {5, 10}));
    EXPECT_FALSE(Wrapper::_PointInsideTriangle({20, 2}, {0, 0}, {10, 0}, {5, 10}));
}

TEST(GR_CMUTriangulateIOWrapper, RingWithHoleTriangulatesOnlyTheRing)
{
    Wrapper input;
    input.FeedPolygon({{0, 0}, {0, 30}, {30, 30}, {30, 0}});
    input.FeedPolygon({{10, 10}, {20, 10}, {20, 20}, {10, 20}});
    input.AddHole(*Wrapper::FindPointInsidePolygon({{10, 10}, {10, 20}, {20, 20}, {20, 10}}, false));
    input.Finish();
    std::vector<GR_ConstrainedDelaunay::Triangle> triangles;
    input.Triangulate(triangles);
    // Eight corners with the hole filled would give 10 triangles; the two inside the hole are left
    // out.
    EXPECT_EQ(triangles.size(), 8u);
}

} // namespace
