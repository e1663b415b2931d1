/*
 * Traces small pictures drawn as text and checks the paths that run between pixels of different
 * values. Pixel centres lie on whole coordinates, so the edge between two neighbours has its
 * midpoint at a half. Value, CountBoundaryEdges and IsOnBoundary work out the boundaries from the
 * pixels without the tracer, and ExpectTracesEveryBoundaryOnce holds the traced paths against
 * them. The later tests cover the tracing rectangle, the flag map that records walked edges, paths
 * too long for one piece, and pictures with more than two values.
 */
#include "graphics/fill/GR_Bitmap2Vector.h"

#include "TracingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using OneBitTracer = GR_Bitmap2Vector<BM_Pixel1>;
using IndexTracer = GR_Bitmap2Vector<BM_PixelBgr24>;

std::vector<GR_TracedEdge> Trace(BM_PixelMap<BM_Pixel1>& picture)
{
    std::vector<GR_TracedEdge> edges;
    // The tracer is a temporary that lasts for this statement; the edges it fills in stay valid
    // after it.
    OneBitTracer(picture).Vectorize(edges);
    return edges;
}

int Value(const BM_PixelMap<BM_Pixel1>& picture, int x, int y)
{
    // Coordinates outside the picture read as empty, which lets the helpers below look one pixel
    // past each border without checks of their own.
    if (x < 0 || y < 0 || x >= int(picture.GetWidth()) || y >= int(picture.GetHeight()))
        return 0;
    // Eight pixels share a byte, the leftmost in the highest bit: for x = 10, x & 7 is 2, so the
    // byte is shifted right by 5 to bring the pixel to bit 0.
    return (*reinterpret_cast<const uint8_t*>(picture.GetPixelAt(x, y)) >> (7 - (x & 7))) & 1;
}

// Edges between differing pixels, the picture surrounded by empty pixels.
int CountBoundaryEdges(const BM_PixelMap<BM_Pixel1>& picture)
{
    // Each pixel is compared with its east and south neighbours and not with the other two, so an
    // edge is counted once. Starting at -1 brings in the picture's west and north borders. A lone
    // ink pixel gives 4.
    int count = 0;
    for (int y = -1; y <= int(picture.GetHeight()); ++y)
        for (int x = -1; x <= int(picture.GetWidth()); ++x) {
            count += Value(picture, x, y) != Value(picture, x + 1, y);
            count += Value(picture, x, y) != Value(picture, x, y + 1);
        }
    return count;
}

// Whether p is the midpoint of the edge between two pixels of different values.
bool IsOnBoundary(const BM_PixelMap<BM_Pixel1>& picture, const GR_Point2d& p)
{
    // A midpoint has exactly one coordinate at a half: (4.5, 5) lies between pixels 4 and 5 of row
    // 5. Halves are exact in a double, so == is enough. floor is needed where a cast would round
    // towards zero: -0.5 has to give pixel -1, for ink on the left border.
    const double fx = p.x - std::floor(p.x), fy = p.y - std::floor(p.y);
    if (fx == 0.5 && fy == 0.0)
        return Value(picture, int(std::floor(p.x)), int(p.y)) != Value(picture, int(std::floor(p.x)) + 1, int(p.y));
    if (fx == 0.0 && fy == 0.5)
        return Value(picture, int(p.x), int(std::floor(p.y))) != Value(picture, int(p.x), int(std::floor(p.y)) + 1);
    // Pixel centres, pixel corners and points at other fractions are no edge midpoints.
    return false;
}

// Every traced point is a boundary midpoint, every closed path has its own points, and all boundary edges but the
// starting edge of each path are visited exactly once.
void ExpectTracesEveryBoundaryOnce(const BM_PixelMap<BM_Pixel1>& picture, const std::vector<GR_TracedEdge>& edges)
{
    // Shared by all paths, so a point visited by two different paths fails just as one visited
    // twice by the same path.
    std::set<std::pair<double, double>> seen;
    int visited = 0;
    for (const GR_TracedEdge& edge : edges) {
        EXPECT_TRUE(IsClosed(edge));
        EXPECT_NE(edge.m_sideValues[0], edge.m_sideValues[1]);
        const unsigned count = edge.m_path.GetNumPoints();
        // As many boundary points as points means that the path is a polyline, with no control
        // points in it.
        EXPECT_EQ(edge.m_path.GetNumBoundaries(), count);
        // The last point of a closed path repeats the first, so it is left out; counted, it would
        // fail as a second visit.
        for (unsigned i = 0; i + 1 < count; ++i) {
            const GR_Point2d p = edge.m_path.GetPoint(i);
            EXPECT_TRUE(IsOnBoundary(picture, p)) << p.x << ", " << p.y;
            EXPECT_TRUE(seen.insert({p.x, p.y}).second) << "visited twice: " << p.x << ", " << p.y;
            ++visited;
        }
    }
    // Each path adds no point for its starting edge, so one edge per path is added back: a lone
    // pixel has 3 visited points and 1 path, together its 4 edges.
    EXPECT_EQ(visited + int(edges.size()), CountBoundaryEdges(picture));
}

TEST(GR_Bitmap2Vector, SinglePixelGivesTriangleThroughThreeEdgeMidpoints)
{
    std::vector<std::string> rows(12, std::string(12, '.'));
    rows[5][5] = '#';
    BM_PixelMap<BM_Pixel1> picture = MakeOneBitPicture(rows);
    const std::vector<GR_TracedEdge> edges = Trace(picture);
    ASSERT_EQ(edges.size(), 1u);
    // The scan meets the pixel's north edge first; that starting edge adds no point of its own.
    const std::vector<GR_Point2d> expected = {{5.5, 5}, {4.5, 5}, {5, 5.5}, {5.5, 5}};
    // The walk runs from the east midpoint over the north one, (5, 4.5), which is left out, to the
    // west and south midpoints and back to the east. That makes three different points and a
    // fourth that closes the path.
    ASSERT_EQ(edges[0].m_path.GetNumPoints(), expected.size());
    for (unsigned i = 0; i < expected.size(); ++i)
        EXPECT_EQ(edges[0].m_path.GetPoint(i), expected[i]) << i;
    // Side 0 has the empty surroundings and side 1 the ink.
    EXPECT_EQ(edges[0].m_sideValues[0], 0u);
    EXPECT_EQ(edges[0].m_sideValues[1], 1u);
}

TEST(GR_Bitmap2Vector, SideOnePixelsLieLeftOfThePathWithYDown)
{
    // An outer boundary and a hole boundary: in y-up terms a left-hand interior has a negative signed area, so the
    // interior's value is the side 1 value exactly when the area is negative.
    BM_PixelMap<BM_Pixel1> picture = MakeOneBitPicture({
        "..........",
        ".########.",
        ".########.",
        ".##....##.",
        ".##....##.",
        ".########.",
        ".########.",
        "..........",
    });
    const std::vector<GR_TracedEdge> edges = Trace(picture);
    ASSERT_EQ(edges.size(), 2u);
    int outer = 0, hole = 0;
    for (const GR_TracedEdge& edge : edges) {
        const double area = edge.m_path.GetPolygonArea();
        // The block is 8 by 6 pixels and the hole 4 by 2, so the areas lie near 48 and 8, and 30
        // tells them apart.
        const bool isOuter = std::fabs(area) > 30.0;
        const uint32_t interior = isOuter ? 1u : 0u;
        // Comparing two conditions leaves the walking direction open: a path may run either way
        // round as long as its side values swap along with the sign of its area.
        EXPECT_EQ(area < 0.0, edge.m_sideValues[1] == interior) << "area " << area;
        (isOuter ? outer : hole)++;
    }
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(hole, 1);
    ExpectTracesEveryBoundaryOnce(picture, edges);
}

// One picture and the number of closed paths that tracing it has to give.
struct LetterCase
{
    const char* m_name;
    std::vector<std::string> m_rows;
    // Outer outlines and holes are counted together: "B" has one outline and two counters, which
    // makes 3.
    size_t m_boundaries;
};

class GR_Bitmap2VectorLetters : public ::testing::TestWithParam<LetterCase>
{
};

TEST_P(GR_Bitmap2VectorLetters, TracesOneBoundaryPerRegionBorder)
{
    BM_PixelMap<BM_Pixel1> picture = MakeOneBitPicture(GetParam().m_rows);
    const std::vector<GR_TracedEdge> edges = Trace(picture);
    // The count shows whether regions and holes are kept apart or joined as expected; the check
    // after it shows that the paths run where the pixel values change.
    EXPECT_EQ(edges.size(), GetParam().m_boundaries);
    ExpectTracesEveryBoundaryOnce(picture, edges);
}

INSTANTIATE_TEST_SUITE_P(Letters, GR_Bitmap2VectorLetters,
                         ::testing::Values(
                             // Outline and two counters.
                             LetterCase{"B",
                                        {
                                            "..........",
                                            ".######...",
                                            ".##...##..",
                                            ".##...##..",
                                            ".######...",
                                            ".##....##.",
                                            ".##....##.",
                                            ".#######..",
                                            "..........",
                                        },
                                        3},
                             // Stem and dot are separate regions.
                             LetterCase{"i",
                                        {
                                            ".....",
                                            "..#..",
                                            ".....",
                                            "..#..",
                                            "..#..",
                                            "..#..",
                                            ".....",
                                        },
                                        2},
                             // A stroke one pixel wide and diagonal stays one region: ink joins at corners.
                             LetterCase{"X",
                                        {
                                            "#.....#",
                                            ".#...#.",
                                            "..#.#..",
                                            "...#...",
                                            "..#.#..",
                                            ".#...#.",
                                            "#.....#",
                                        },
                                        1},
                             // Empty pixels meeting at a corner inside ink are two holes.
                             LetterCase{"diagonal holes",
                                        {
                                            "#####",
                                            "##.##",
                                            "#.###",
                                            "#####",
                                        },
                                        3},
                             // Ink over the whole picture, border included.
                             LetterCase{"full", {"####", "####", "####"}, 1}, LetterCase{"empty", {"....", "...."}, 0}),
                         [](const auto& info) {
                             std::string name = info.param.m_name;
                             // GoogleTest takes letters, digits and underscores in a parameter's
                             // name, so "diagonal holes" becomes "diagonal_holes". The cast to
                             // unsigned char is needed because isalnum is undefined for negative
                             // values other than EOF.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(GR_Bitmap2Vector, InkOnThePictureBorderIsTracedAndThePictureKept)
{
    BM_PixelMap<BM_Pixel1> picture = MakeOneBitPicture({
        "#....#",
        "......",
        "......",
        "#....#",
    });
    const BM_PixelMap<BM_Pixel1> before = picture;
    const std::vector<GR_TracedEdge> edges = Trace(picture);
    // Each corner pixel is a region of its own. Two of its four edges lie on the picture's border
    // and exist only because the surroundings count as empty: 4 paths of 3 points plus 4 starting
    // edges make 16 edges.
    EXPECT_EQ(edges.size(), 4u);
    ExpectTracesEveryBoundaryOnce(picture, edges);
    // Tracing has to leave the bytes of the picture as they were.
    EXPECT_EQ(std::memcmp(before.GetPixelBuffer(), picture.GetPixelBuffer(), picture.GetPixelDataSize()), 0);
}

TEST(GR_Bitmap2Vector, RectangleIsClampedWidenedAndLimitsTheTracing)
{
    BM_PixelMap<BM_Pixel1> picture = MakeOneBitPicture({
        "#.........",
        "..........",
        "..........",
        "......#...",
        "..........",
        ".........#",
    });
    OneBitTracer tracer(picture, UT_Rect(-5, -3, 2, 1));
    UT_Rect rect;
    tracer.GetIterationRect(rect);
    // The left and top sides are held at the picture's border, while the right and bottom ones
    // move out by 2: 2 becomes 4 and 1 becomes 3.
    EXPECT_EQ(rect, UT_Rect(0, 0, 4, 3));
    std::vector<GR_TracedEdge> edges;
    tracer.Vectorize(edges);
    // Only the corner pixel lies in the widened rectangle; pixels outside it count as empty.
    ASSERT_EQ(edges.size(), 1u);
    // Pixel (6, 3) holds ink, but it lies right of the widened rectangle's last column 4, so the
    // tracer reads it as 0.
    EXPECT_EQ(tracer.GetData(6, 3), 0);
    EXPECT_EQ(tracer.GetData(0, 0), 1);
    for (unsigned i = 0; i < edges[0].m_path.GetNumPoints(); ++i)
        EXPECT_LT(edges[0].m_path.GetPoint(i).x, 1.0);

    // This rectangle lies wholly beyond the 10 by 6 picture. Such a rectangle is no error: nothing
    // is traced and the count is 0. The edges are cleared first because they still hold the corner
    // pixel's path.
    OneBitTracer far(picture, UT_Rect(20, 20, 30, 30));
    edges.clear();
    EXPECT_EQ(far.Vectorize(edges), 0);
    EXPECT_TRUE(edges.empty());
}

TEST(GR_Bitmap2Vector, SharedFlagMapIsResizedOnceAndClearedBetweenTracings)
{
    BM_PixelMap<BM_Pixel1> picture = MakeOneBitPicture({
        "........",
        ".###....",
        ".###..#.",
        "........",
    });
    // Too small on purpose, so that the first tracing has to resize it.
    BM_PixelMap<BM_Pixel2> flags(3, 3);
    std::vector<GR_TracedEdge> first, second;
    OneBitTracer(picture, flags, UT_Rect(0, 0, 7, 3)).Vectorize(first);
    // The rectangle's sides are inclusive, so 0 to 7 and 0 to 3 cover 8 by 4 pixels; the flag map
    // has one column and one row more.
    EXPECT_EQ(flags.GetWidth(), 9u);
    EXPECT_EQ(flags.GetHeight(), 5u);
    const unsigned char* buffer = flags.GetPixelBuffer();
    OneBitTracer(picture, flags, UT_Rect(0, 0, 7, 3)).Vectorize(second);
    // The same buffer address shows that the second tracer found the size fitting and allocated
    // nothing new. The equal paths below then show that flags left by the first tracing do not
    // count as walked edges in the second.
    EXPECT_EQ(flags.GetPixelBuffer(), buffer);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(second[i].m_path, first[i].m_path);
}

TEST(GR_Bitmap2Vector, FlagsRecordWalkedEdgesOnBothSides)
{
    // A picture without ink has no boundary to walk, so Vectorize leaves the flags at 0 and the
    // bits seen below come from the AddFlag calls alone.
    BM_PixelMap<BM_Pixel1> picture = MakeOneBitPicture({"...", "...", "..."});
    OneBitTracer tracer(picture);
    std::vector<GR_TracedEdge> edges;
    tracer.Vectorize(edges);
    EXPECT_EQ(tracer.GetFlag(1, 1), 0);
    tracer.AddFlag(1, 1, 0); // west
    tracer.AddFlag(1, 1, 3); // north
    // Walking an edge marks the pixels on both of its sides. Bits 4 and 8 together are the west
    // and north edges of (1, 1); its west neighbour has the shared edge as bit 1, its north
    // neighbour as bit 2.
    EXPECT_EQ(tracer.GetFlag(1, 1), 4 | 8);
    EXPECT_EQ(tracer.GetFlag(0, 1), 1); // the same edge seen from the west
    EXPECT_EQ(tracer.GetFlag(1, 0), 2);
    // The first column and row have their outer edges too.
    EXPECT_EQ(tracer.AddFlag(0, 0, 0), 2);
    tracer.AddFlag(0, 0, 3);
    EXPECT_EQ(tracer.GetFlag(0, 0), 4 | 8);
    // The pixel left of the first column is outside the picture but still has a flag: bit 1, its
    // edge towards (0, 0), set by the west step above.
    EXPECT_EQ(tracer.GetDataFlag(-1, 0), 1);
}

TEST(GR_Bitmap2Vector, OverlongBoundaryIsCutIntoPiecesThatFitAPath)
{
    // A bar one pixel high whose outline has more points than one path holds.
    const unsigned width = 33000;
    BM_PixelMap<BM_Pixel1> picture(width, 3);
    for (unsigned x = 0; x < width; ++x)
        picture.SetPixelAt(x, 1, BM_Pixel1{1});
    const std::vector<GR_TracedEdge> edges = Trace(picture);
    // The outline is a single ring, but it comes back as two paths because a path holds at most
    // s_maxPoints points.
    ASSERT_EQ(edges.size(), 2u);
    unsigned total = 0;
    for (const GR_TracedEdge& edge : edges) {
        EXPECT_LE(edge.m_path.GetNumPoints(), GR_BezierPath2d::s_maxPoints);
        // Both pieces carry the side values of the whole boundary, so each can be used without the
        // other.
        EXPECT_EQ(edge.m_sideValues[0], edges[0].m_sideValues[0]);
        EXPECT_EQ(edge.m_sideValues[1], edges[0].m_sideValues[1]);
        total += edge.m_path.GetNumPoints();
    }
    const GR_BezierPath2d& a = edges[0].m_path;
    const GR_BezierPath2d& b = edges[1].m_path;
    // Together the pieces still form a ring: the second starts at the point where the first stops,
    // and ends at the point where the first started.
    EXPECT_EQ(a.GetPoint(a.GetNumPoints() - 1), b.GetPoint(0));
    EXPECT_EQ(b.GetPoint(b.GetNumPoints() - 1), a.GetPoint(0));
    // Two edges per pixel along the bar and one at each end, less the starting edge, closed once, shared once.
    EXPECT_EQ(total, 2 * width + 2 - 1 + 1 + 1);
}

TEST(GR_Bitmap2Vector, ColourIndicesMeetingAtThreeValuesGiveOpenBoundaries)
{
    BM_PixelMap<BM_PixelBgr24> picture = MakeIndexPicture({
        "......",
        ".1122.",
        ".1122.",
        "......",
    });
    std::vector<GR_TracedEdge> edges;
    IndexTracer(picture).Vectorize(edges);
    // 0|1, 1|2 and 2|0, each between the two points where all three values meet.
    ASSERT_EQ(edges.size(), 3u);
    std::set<std::pair<uint32_t, uint32_t>> sides;
    for (const GR_TracedEdge& edge : edges) {
        EXPECT_FALSE(IsClosed(edge));
        const GR_Point2d first = edge.m_path.GetPoint(0);
        const GR_Point2d last = edge.m_path.GetPoint(edge.m_path.GetNumPoints() - 1);
        // The 1s end in column 2 and the 2s start in column 3, both over rows 1 and 2, so three
        // values meet at (2.5, 0.5) and (2.5, 2.5). These ends are pixel corners, not edge
        // midpoints as elsewhere on a path.
        for (const GR_Point2d& end : {first, last}) {
            EXPECT_EQ(end.x, 2.5);
            EXPECT_TRUE(end.y == 0.5 || end.y == 2.5) << end.y;
        }
        EXPECT_NE(first, last);
        // The smaller value goes first, because the direction of the walk decides which value is
        // on side 0. minmax returns references into the edge, and the set copies the values in the
        // same statement.
        sides.insert(std::minmax(edge.m_sideValues[0], edge.m_sideValues[1]));
    }
    const std::set<std::pair<uint32_t, uint32_t>> expected = {{0, 1}, {0, 2}, {1, 2}};
    EXPECT_EQ(sides, expected);
}

TEST(GR_Bitmap2Vector, ColourIndexRegionInsideAnotherIsClosed)
{
    BM_PixelMap<BM_PixelBgr24> picture = MakeIndexPicture({
        "33333",
        "37773",
        "37773",
        "33333",
    });
    std::vector<GR_TracedEdge> edges;
    IndexTracer tracer(picture);
    tracer.Vectorize(edges);
    // One path lies between the 3s and the outside and one between the 7s and the 3s. No point
    // touches three values, so neither path is broken open.
    ASSERT_EQ(edges.size(), 2u);
    for (const GR_TracedEdge& edge : edges)
        EXPECT_TRUE(IsClosed(edge));
    EXPECT_EQ(tracer.GetData(2, 1), 7);
    // The index sits one byte up in the value given to SetData: 0x500 >> 8 is 5, which GetData
    // returns.
    tracer.SetData(2, 1, 0x00000500);
    EXPECT_EQ(tracer.GetData(2, 1), 5);
}

TEST(GR_Bitmap2Vector, RefusesPicturesBeyondTheTracedRange)
{
    // Sizes are checked before any pixel is touched, so a map over no memory will do.
    BM_PixelMap<BM_Pixel1> huge(nullptr, 1u << 24, 0, 1u << 21, false);
    // With a null buffer, reading a pixel would crash, so the constructor has to throw before it
    // reads one. The braces matter: OneBitTracer(huge) as a statement would declare a new variable
    // named huge.
    EXPECT_THROW(OneBitTracer{huge}, std::invalid_argument);
}

} // namespace
