/*
 * Runs a centre line extractor over small shapes and hand-built graphs whose answers can be worked
 * out on paper. The end-to-end tests turn outline points into a triangulation input, extract paths
 * from it and check their positions, thickness, colour and number. The others call single steps
 * directly, such as classifying triangles, adding strokes to the graph, walking edges and
 * collecting paths. An extractor keeps vertices, edges, junctions and tips between calls, and
 * collecting takes edges out, so each case works on its own instance.
 */
#include "graphics/fill/GR_CenterLineExtractor.h"

#include "CenterLineTestSupport.h"
#include "TracingTestSupport.h"
#include "graphics/fill/GR_Bitmap2Vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using Extractor = GR_CenterLineExtractor;
using Paths = std::vector<Extractor::CenterLinePath>;
using Triangle = GR_ConstrainedDelaunay::Triangle;

const CM_ColorId_t s_centerLineExtractorRed = CM_ColorId_t::FromValue(0x1001);
const CM_ColorId_t s_centerLineExtractorBlue = CM_ColorId_t::FromValue(0x1002);

// With colors left null there is no lookup, and the paths carry the fallback colour -1 passed
// here, as the filled bar test checks.
Paths Extract(Extractor& extractor, const GR_CMUTriangulateIOWrapper& input, int smoothing,
              const Extractor::ColorLookup* colors = nullptr)
{
    Paths paths;
    extractor.ExtractCenterLinePaths(input, 1.0, smoothing, colors, CM_ColorId_t(-1), paths);
    return paths;
}

GR_Point2d CenterLineExtractorFront(const GR_BezierPath2d& path)
{
    return path.GetPoint(0);
}

GR_Point2d CenterLineExtractorBack(const GR_BezierPath2d& path)
{
    return path.GetPoint(path.GetNumPoints() - 1);
}

// A bar 200 long and 20 wide, its outline with a point every 5 units.
GR_CMUTriangulateIOWrapper Bar()
{
    return MakeShape({Subdivide({{0, 0}, {0, 20}, {200, 20}, {200, 0}}, 5.0)});
}

// The parameter is the smoothing level: 1 yields polylines, 3 yields fitted curves.
class FilledBar : public ::testing::TestWithParam<int>
{
};

TEST_P(FilledBar, GivesOneCentreLineOfHalfItsWidth)
{
    Extractor extractor;
    const Paths paths = Extract(extractor, Bar(), GetParam());
    ASSERT_EQ(paths.size(), 1u);
    const GR_BezierPath2d& path = paths[0].m_path;
    EXPECT_NEAR(paths[0].m_thickness, 10.0, 0.5);
    EXPECT_EQ(paths[0].m_color, CM_ColorId_t(-1));
    for (unsigned i = 0; i < path.GetNumPoints(); ++i)
        EXPECT_NEAR(path.GetPoint(i).y, 10.0, 0.5);
    // Hairs at both ends are trimmed back by about one width; the rest runs the length of the bar.
    const double length = std::fabs(CenterLineExtractorBack(path).x - CenterLineExtractorFront(path).x);
    // Cutting one width of 20 from both ends leaves about 160 of the 200. The lower bound allows
    // some slack, and the upper one shows that trimming took place.
    EXPECT_GT(length, 150.0);
    EXPECT_LT(length, 200.0);
    // Curve control points count as points but not as boundaries, so equal counts mean a path
    // without curves.
    if (GetParam() == 3)
        EXPECT_LE(path.GetNumBezier(), 3u) << "a straight centre line fits in few curves";
    else
        EXPECT_EQ(path.GetNumBoundaries(), path.GetNumPoints()) << "a polyline";
    EXPECT_TRUE(extractor.GetEdges().empty()) << "the graph is consumed";
}

INSTANTIATE_TEST_SUITE_P(Smoothing, FilledBar, ::testing::Values(1, 3));

TEST(GR_CenterLineExtractor, PathSplitsWhereTheColourUnderItChanges)
{
    Extractor extractor;
    // Returning true means that a region was found. A point at exactly x = 100 is blue, which is
    // why the checks below use < for the left half and >= for the right.
    const Extractor::ColorLookup halves = [](const GR_Point2d& p, std::optional<CM_ColorId_t>& color) {
        color = p.x < 100.0 ? s_centerLineExtractorRed : s_centerLineExtractorBlue;
        return true;
    };
    const Paths paths = Extract(extractor, Bar(), 1, &halves);
    ASSERT_EQ(paths.size(), 2u);
    for (const auto& piece : paths) {
        const bool left =
            CenterLineExtractorFront(piece.m_path).x < 100.0 && CenterLineExtractorBack(piece.m_path).x < 100.0;
        const bool right =
            CenterLineExtractorFront(piece.m_path).x >= 100.0 && CenterLineExtractorBack(piece.m_path).x >= 100.0;
        // A piece with ends on both sides of x = 100 sets neither flag and fails here.
        EXPECT_TRUE(left || right);
        EXPECT_EQ(piece.m_color, left ? s_centerLineExtractorRed : s_centerLineExtractorBlue);
    }
}

TEST(GR_CenterLineExtractor, VertexOnARegionBorderIsLookedUpAgainUpAndRight)
{
    Extractor extractor;
    std::vector<GR_Point2d> asked;
    // Only points off the model grid lie in the region.
    const Extractor::ColorLookup offGrid = [&](const GR_Point2d& p, std::optional<CM_ColorId_t>& color) {
        asked.push_back(p);
        // Scaled by 1024, a grid coordinate is a whole number: x = 10 gives 10240 and is refused,
        // while a retry at 10 + 1/2048 gives 10240.5 and is found.
        if (std::floor(p.x * 1024) == p.x * 1024)
            return false;
        color = s_centerLineExtractorRed;
        return true;
    };
    const Paths paths = Extract(extractor, Bar(), 1, &offGrid);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].m_color, s_centerLineExtractorRed);
    ASSERT_GE(asked.size(), 2u);
    // The refused first vertex is asked for again at once, half a grid step up and to the right.
    // The step is a power of two, so exact comparison works at these magnitudes.
    EXPECT_EQ(asked[1].x, asked[0].x + 1.0 / 2048);
    EXPECT_EQ(asked[1].y, asked[0].y + 1.0 / 2048);
}

TEST(GR_CenterLineExtractor, TracedBarGivesOneMainLineOfHalfItsWidth)
{
    std::vector<std::string> rows(24, std::string(124, '.'));
    for (int y = 2; y < 22; ++y)
        for (int x = 2; x < 122; ++x)
            rows[size_t(y)][size_t(x)] = '#';
    BM_PixelMap<BM_Pixel1> picture = MakeOneBitPicture(rows);
    std::vector<GR_TracedEdge> edges;
    GR_Bitmap2Vector<BM_Pixel1>(picture).Vectorize(edges);
    ASSERT_EQ(edges.size(), 1u);
    std::vector<GR_Point2d> outline;
    for (unsigned i = 0; i < edges[0].m_path.GetNumPoints(); ++i)
        outline.push_back(edges[0].m_path.GetPoint(i));

    Extractor extractor;
    const Paths paths = Extract(extractor, MakeShape({outline}), 3);
    // Guards the dereference of longest below, since max_element on an empty range returns its
    // end.
    ASSERT_FALSE(paths.empty());
    const auto longest = std::max_element(paths.begin(), paths.end(), [](const auto& a, const auto& b) {
        return a.m_path.GetPolygonLength() < b.m_path.GetPolygonLength();
    });
    EXPECT_GT(longest->m_path.GetPolygonLength(), 80.0);
    EXPECT_NEAR(longest->m_thickness, 10.0, 1.0);
    // The filled rows 2 to 21 have their middle at (2 + 21) / 2 = 11.5.
    for (unsigned i = 0; i < longest->m_path.GetNumPoints(); ++i)
        EXPECT_NEAR(longest->m_path.GetPoint(i).y, 11.5, 1.0);
}

TEST(GR_CenterLineExtractor, RingGivesOneClosedLineEndingOnItsStartTwice)
{
    // An annulus between radii 30 and 50: its centre line is the circle of radius 40.
    std::vector<GR_Point2d> outer, inner;
    for (int k = 0; k < 64; ++k)
        outer.emplace_back(50 + 50 * std::cos(-k * 2 * std::numbers::pi / 64),
                           50 + 50 * std::sin(-k * 2 * std::numbers::pi / 64));
    for (int k = 0; k < 40; ++k)
        inner.emplace_back(50 + 30 * std::cos(k * 2 * std::numbers::pi / 40),
                           50 + 30 * std::sin(k * 2 * std::numbers::pi / 40));
    Extractor extractor;
    // The point (50, 50) lies inside the inner ring and marks it as a hole, which leaves just the
    // band between the rings.
    const Paths paths = Extract(extractor, MakeShape({outer, inner}, {{50, 50}}), 1);
    ASSERT_EQ(paths.size(), 1u);
    const GR_BezierPath2d& ring = paths[0].m_path;
    const unsigned n = ring.GetNumPoints();
    ASSERT_GT(n, 3u);
    EXPECT_EQ(CenterLineExtractorFront(ring), CenterLineExtractorBack(ring));
    // The start is stored twice at the end, so code walking a closed line has to expect a last
    // segment of zero length.
    EXPECT_EQ(ring.GetPoint(n - 2), CenterLineExtractorBack(ring));
    EXPECT_NEAR(ring.GetPolygonLength(), 2 * std::numbers::pi * 40, 5.0);
    EXPECT_NEAR(paths[0].m_thickness, 10.0, 1.0);
}

TEST(GR_CenterLineExtractor, SingleTriangleGivesNoCentreLine)
{
    Extractor extractor;
    const Paths paths = Extract(extractor, MakeShape({{{0, 0}, {0, 10}, {10, 0}}}), 1);
    EXPECT_TRUE(paths.empty());
    EXPECT_TRUE(extractor.GetVertices().empty());
    // No side is shared with a neighbour, so no vertex arises and there is no width to average;
    // the mean then reads 1.0, not 0.
    EXPECT_EQ(extractor.GetMeanWidth(), 1.0);
}

TEST(GR_CenterLineExtractor, LimbEndRunsToTheCornerUnlessItIsLong)
{
    struct Case
    {
        GR_Point2d m_tip;
        bool m_toCorner;
    };
    // Shared edge from (0, 0) to (2, 0); the tip 5 away runs to the corner, 20 away stops at the centroid.
    for (const Case& c : {Case{{1, 5}, true}, Case{{1, 20}, false}}) {
        Extractor extractor;
        // Neighbour i lies across the side opposite corner i. Setting entry 0 alone makes this the
        // end of a limb, joined to the rest by one side.
        Triangle end;
        end.m_corners[0] = 0, end.m_corners[1] = 1, end.m_corners[2] = 2;
        end.m_neighbours[0] = 1; // across (0, 0)-(2, 0), opposite the tip
        extractor.ClassifyTriangles({c.m_tip, {0, 0}, {2, 0}}, {end});
        ASSERT_EQ(extractor.GetVertices().size(), 2u);
        // Vertex 1 is the tip when the limb runs to the corner. Otherwise vertex 0 is the
        // centroid, whose y is a third of the tip's because the other corners are at 0: 20 / 3 is
        // about 6.67.
        const GR_Point2d far = extractor.GetVertices()[c.m_toCorner ? 1 : 0].m_point;
        if (c.m_toCorner) {
            EXPECT_EQ(far, c.m_tip);
            ASSERT_EQ(extractor.GetTips().size(), 1u);
            EXPECT_EQ(extractor.GetVertices()[size_t(extractor.GetTips()[0])].m_point, c.m_tip);
        } else {
            EXPECT_NEAR(far.y, c.m_tip.y / 3.0, 1.0 / 1024);
            EXPECT_TRUE(extractor.GetTips().empty());
        }
        // The shared edge measured across the segment.
        EXPECT_DOUBLE_EQ(extractor.GetVertices()[0].m_width, 2.0);
    }
}

TEST(GR_CenterLineExtractor, IsolatedJunctionPointDependsOnTheTriangleShape)
{
    struct Case
    {
        std::vector<GR_Point2d> m_corners;
        bool m_skinny;
    };
    const double h = std::sqrt(3.0 * 3.0 - 0.5 * 0.5);
    // Sides 1, 3, 3, and sides 3, 3, 3.
    const std::vector<Case> cases = {{{{0, 0}, {1, 0}, {0.5, h}}, true},
                                     {{{0, 0}, {3, 0}, {1.5, 3 * std::sqrt(3.0) / 2}}, false}};
    for (const Case& c : cases) {
        const auto& p = c.m_corners;
        EXPECT_EQ(Extractor::IsSkinnyTriangle(p[0], p[1], p[2]), c.m_skinny);
        Extractor extractor;
        GR_Point2d a = p[0], b = p[1], cc = p[2];
        // An empty triangle list classifies nothing but loads the points, so that the indices 0, 1
        // and 2 in the next call refer to them.
        extractor.ClassifyTriangles(p, {});
        extractor.Process3NeighbourTriangle(0, 1, 2, true);
        ASSERT_EQ(extractor.GetJunctions().size(), 1u);
        const GR_Point2d junction = extractor.GetVertices()[size_t(*extractor.GetJunctions().begin())].m_point;
        GR_Point2d expected;
        // The midpoints (0.75, 1.479) and (0.25, 1.479) average to (0.5, 1.479), while the
        // centroid would be (0.5, 0.986). The formula relies on the short side lying between the
        // first two corners.
        if (c.m_skinny) // midway between the midpoints of the two long sides
            expected = GR_Point2d(((b.x + cc.x) / 2 + (cc.x + a.x) / 2) / 2, ((b.y + cc.y) / 2 + (cc.y + a.y) / 2) / 2);
        else
            expected = GR_Point2d((a.x + b.x + cc.x) / 3, (a.y + b.y + cc.y) / 3);
        EXPECT_NEAR(junction.x, expected.x, 1.0 / 1024);
        EXPECT_NEAR(junction.y, expected.y, 1.0 / 1024);
        EXPECT_EQ(extractor.GetEdges().size(), 6u);
    }
}

TEST(GR_CenterLineExtractor, SnappedEndsShareAVertexAndBlendTheirWidths)
{
    Extractor extractor;
    GR_Point2d a(0, 0), b(10, 0.0001), c(10, 0), d(20, 0);
    // End points are taken by reference and moved to the grid: 0.0001 is about a tenth of a 1/1024
    // step, so b becomes (10, 0) and meets c.
    extractor.AddCenterLineStroke(a, b, 4.0);
    extractor.AddCenterLineStroke(c, d, 8.0);
    EXPECT_EQ(b, GR_Point2d(10, 0)) << "snapped in place";
    ASSERT_EQ(extractor.GetVertices().size(), 3u);
    EXPECT_DOUBLE_EQ(extractor.GetVertices()[1].m_width, 6.0);
    // The latest width counts half.
    extractor.AddCenterLineStroke(b, d, 2.0);
    // Half of the old 6 plus half of the new 2 gives 4, where a plain mean of 4, 8 and 2 would be
    // about 4.67. The order of the strokes therefore affects the width.
    EXPECT_DOUBLE_EQ(extractor.GetVertices()[1].m_width, 4.0);
    // The third stroke joins the same two vertices as the second, so it changes widths without
    // adding an edge.
    EXPECT_EQ(extractor.GetEdges().size(), 4u) << "both directions of two edges";
}

TEST(GR_CenterLineExtractor, NextEdgeStopsAtDeadEndsAndBranchingPoints)
{
    Extractor extractor;
    std::vector<GR_Point2d> p = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {3, -1}};
    // Vertices are numbered in the order in which strokes bring them in, so the indices match
    // those of p.
    extractor.AddCenterLineStroke(p[0], p[1], 1); // 0-1
    extractor.AddCenterLineStroke(p[1], p[2], 1); // 1-2
    extractor.AddCenterLineStroke(p[2], p[3], 1); // 2-3
    extractor.AddCenterLineStroke(p[2], p[4], 1); // 2-4
    Extractor::Edge next;
    EXPECT_TRUE(extractor.GetNextEdge({0, 1}, next));
    EXPECT_EQ(next, Extractor::Edge(1, 2));
    // Vertex 2 has three edges and no single way on: the result is false and next holds the edge
    // passed in.
    EXPECT_FALSE(extractor.GetNextEdge({1, 2}, next));
    EXPECT_EQ(next, Extractor::Edge(1, 2));
    // A dead end also hands back the edge passed in, but with true, so the return value is what
    // tells it from a branching point.
    EXPECT_TRUE(extractor.GetNextEdge({2, 3}, next));
    EXPECT_EQ(next, Extractor::Edge(2, 3));
}

// A bar with a stub on one side, the stub `stub` long.
GR_CMUTriangulateIOWrapper BarWithStub(double stub)
{
    return MakeShape({Subdivide(
        {{0, 0}, {0, 20}, {90, 20}, {90, 20 + stub}, {110, 20 + stub}, {110, 20}, {200, 20}, {200, 0}}, 5.0)});
}

TEST(GR_CenterLineExtractor, ShortBranchIsRemovedAsAHair)
{
    Extractor shortStub, longStub;
    const Paths one = Extract(shortStub, BarWithStub(10.0), 3);
    EXPECT_EQ(one.size(), 1u) << "the stub goes, the junction is left with two edges";
    const Paths several = Extract(longStub, BarWithStub(100.0), 3);
    EXPECT_GE(several.size(), 2u) << "a long branch stays, and chains stop where it branches off";
    double length = 0.0, highest = 0.0;
    for (const auto& piece : several) {
        length += std::fabs(CenterLineExtractorBack(piece.m_path).x - CenterLineExtractorFront(piece.m_path).x) +
                  std::fabs(CenterLineExtractorBack(piece.m_path).y - CenterLineExtractorFront(piece.m_path).y);
        highest =
            std::max({highest, CenterLineExtractorFront(piece.m_path).y, CenterLineExtractorBack(piece.m_path).y});
    }
    EXPECT_GT(highest, 100.0);
    // The bar's 200 and the branch's 110, from y = 10 to 120, make 310; one width of 20 off three
    // ends leaves 250.
    EXPECT_GT(length, 250.0);
}

TEST(GR_CenterLineExtractor, PolylinesStopAtJunctionsEvenAfterHairRemoval)
{
    Extractor extractor;
    const Paths paths = Extract(extractor, BarWithStub(10.0), 1);
    // The same shape gives one path at smoothing 3. At smoothing 1 the junction still ends a chain
    // although the stub is gone, so the bar comes out in two parts.
    EXPECT_EQ(paths.size(), 2u);
}

TEST(GR_CenterLineExtractor, ChainWhoseFirstEdgeEndsInADeadEndIsWalkedWhole)
{
    Extractor extractor;
    // Vertex 1 is a dead end and the first edge of the graph leads to it.
    std::vector<GR_Point2d> p = {{10, 0}, {0, 0}, {20, 0}, {30, 0}};
    extractor.AddCenterLineStroke(p[0], p[1], 1);
    extractor.AddCenterLineStroke(p[0], p[2], 1);
    extractor.AddCenterLineStroke(p[2], p[3], 1);
    Paths paths;
    extractor.CollectPaths(nullptr, CM_ColorId_t(-1), paths);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].m_path.GetNumPoints(), 4u);
    // The path visits vertices 3, 2, 0, 1, so the graph's first edge comes last. Starting the path
    // with that edge would cut off the other two.
    EXPECT_EQ(CenterLineExtractorFront(paths[0].m_path), GR_Point2d(30, 0));
    EXPECT_EQ(CenterLineExtractorBack(paths[0].m_path), GR_Point2d(0, 0));
}

TEST(GR_CenterLineExtractor, ColourPiecesStartOnlyAwayFromThePathEnds)
{
    // Ten vertices along x; colour changes at positions 3 and 6, and at 1 and 8, too near the ends to count.
    Extractor extractor;
    for (int i = 0; i + 1 < 10; ++i) {
        GR_Point2d a(i, 0), b(i + 1, 0);
        extractor.AddCenterLineStroke(a, b, 1.0);
    }
    const Extractor::ColorLookup bands = [](const GR_Point2d& p, std::optional<CM_ColorId_t>& color) {
        static const CM_ColorId_t colors[10] = {1, 2, 1, 3, 3, 3, 4, 4, 5, 5};
        color = colors[int(p.x)];
        return true;
    };
    Paths paths;
    // CollectPaths takes no smoothing argument, so the level has to be set beforehand.
    extractor.SetSmoothing(1);
    extractor.CollectPaths(&bands, CM_ColorId_t(-1), paths);
    ASSERT_EQ(paths.size(), 3u);
    // The pieces cover positions 0 to 2, 3 to 5 and 6 to 9. That makes ten, so no vertex is shared
    // at a split, and the last piece keeps colour 4 although positions 8 and 9 look up 5.
    const unsigned counts[3] = {3, 3, 4};
    const CM_ColorId_t colors[3] = {1, 3, 4};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(paths[k].m_path.GetNumPoints(), counts[k]) << k;
        EXPECT_EQ(paths[k].m_color, colors[k]) << k;
    }
    EXPECT_EQ(CenterLineExtractorFront(paths[1].m_path), GR_Point2d(3, 0));
}

} // namespace
