/*
 * Checks that the triangles made from an outline cover its non-zero winding area, no more and no
 * less, for hand-made shapes, random self-crossing outlines and traced pixel blobs. The tests take
 * the same path: Fill loads the outline and returns its point count, Triangulate does the work,
 * then CheckCoverage tests sample points and CoveredArea is held against GluArea and ExactArea.
 * The count from Fill has to be kept, since a run adds points where segments cross.
 */
#include "graphics/fill/TracedBlobs.h"
#include "graphics/fill/TriangulationTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

using namespace triangulation_test;

namespace {

struct Shape
{
    // Becomes part of the test's name, so it has to be unique among the shapes and hold only
    // letters, digits or underscores.
    const char* name;
    Outline outline;
};

// Lists the corners counter-clockwise with y pointing up, which gives a positive signed area. The
// reversed list winds the other way, so laid over another square it takes one from the winding
// number instead of adding one.
Path Square(double x0, double y0, double size, bool counterClockwise = true)
{
    Path path{{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
    if (!counterClockwise)
        std::reverse(path.begin(), path.end());
    return path;
}

std::vector<Shape> Shapes()
{
    // Under the non-zero rule the orientation decides what is filled. SquareWithHole has winding 1
    // - 1 = 0 in the hole and covers 100 - 16 = 84, while NestedSameOrientation has winding 2
    // there and covers the full 100. OverlappingSquares covers 16 + 16 - 4 = 28; with one square
    // turned round, the shared 2 by 2 corner cancels, which leaves 24.
    return {
        {"SquareCounterClockwise", {Square(0, 0, 10)}},
        {"SquareClockwise", {Square(0, 0, 10, false)}},
        {"SquareWithHole", {Square(0, 0, 10), Square(3, 3, 4, false)}},
        {"NestedSameOrientation", {Square(0, 0, 10), Square(3, 3, 4)}},
        {"SideBySide", {Square(0, 0, 4), Square(6, 0, 4)}},
        {"OverlappingSquares", {Square(0, 0, 4), Square(2, 2, 4)}},
        {"OverlappingOppositeSquares", {Square(0, 0, 4), Square(2, 2, 4, false)}},
        {"FigureEight", {{{0, 0}, {4, 4}, {4, 0}, {0, 4}}}},
        {"SharedCorner", {Square(0, 0, 4), Square(4, 4, 4)}},
        {"SharedCornerSameRow", {Square(0, 0, 4), {{4, 4}, {8, 0}, {8, 8}}}},
        {"SharedEdge", {Square(0, 0, 4), Square(4, 0, 4)}},
        {"SharedEdgeOpposite", {Square(0, 0, 4), Square(4, 0, 4, false)}},
        {"CollinearRun", {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {0, 3}, {0, 2}}}},
        {"CollinearOverlap", {{{0, 0}, {6, 0}, {6, 2}, {0, 2}}, {{2, 0}, {4, 0}, {4, -2}, {2, -2}}}},
        {"Star", {{{0, 0}, {5, 10}, {10, 0}, {-2, 6}, {12, 6}}}},
        {"Spiral",
         {{{0, 0}, {10, 0}, {10, 10}, {2, 10}, {2, 2}, {8, 2}, {8, 8}, {4, 8}, {4, 4}, {6, 4}, {6, 12}, {0, 12}}}},
        {"TouchingHole", {Square(0, 0, 10), {{0, 5}, {5, 7}, {5, 3}}}},
        {"Comb", {{{0, 0}, {10, 0}, {10, 5}, {8, 2}, {6, 5}, {4, 2}, {2, 5}, {0, 2}}}},
        {"CombDown", {{{0, 0}, {2, 3}, {4, 0}, {6, 3}, {8, 0}, {10, 3}, {10, 5}, {0, 5}}}},
        {"SpikeUp", {{{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 6}, {2, 2}, {0, 2}}}},
        {"SpikeDown", {{{0, 0}, {2, 0}, {2, -4}, {2, 0}, {4, 0}, {4, 2}, {0, 2}}}},
        {"DoubleLoop", {Square(0, 0, 4), Square(0, 0, 4)}},
        {"BowTieHorizontal", {{{0, 0}, {4, 2}, {0, 4}, {4, 4}, {0, 2}, {4, 0}}}},
        {"EqualHeights", {{{0, 0}, {2, 1}, {4, 0}, {4, 1}, {6, 1}, {6, 3}, {3, 3}, {3, 2}, {0, 2}}}},
    };
}

class TriangulationCoverage : public testing::TestWithParam<Shape>
{
};

TEST_P(TriangulationCoverage, TrianglesCoverExactlyTheNonZeroArea)
{
    const Outline& outline = GetParam().outline;
    CollectingCallback exporter;
    GR_QDTriangulation triangulation(&exporter);
    const int filled = Fill(triangulation, outline);
    EXPECT_TRUE(triangulation.Triangulate());
    const Coverage coverage = CheckCoverage(triangulation, outline);
    // A check that took hardly any samples would find none wrong, so the number of samples is
    // tested too.
    EXPECT_GT(coverage.samples, 100);
    EXPECT_EQ(coverage.wrong, 0) << coverage.firstWrong;
    const double tolerance = SnappingTolerance(triangulation, outline, filled);
    const double covered = CoveredArea(triangulation);
    EXPECT_NEAR(covered, GluArea(outline), tolerance);
    EXPECT_NEAR(covered, ExactArea(outline), tolerance);

    // An exporter writing the reported polygons fills the same area as the triangles, each outline counter-clockwise.
    double reported = 0.0;
    for (const Path& polygon : exporter.m_polygons) {
        EXPECT_GE(SignedArea(polygon), 0.0);
        reported += SignedArea(polygon);
    }
    // The margin grows with the area yet does not vanish for a small one: for an area of 84 it is
    // 8.5e-8.
    EXPECT_NEAR(reported, covered, 1e-9 * (1.0 + covered));
}

INSTANTIATE_TEST_SUITE_P(Shapes, TriangulationCoverage, testing::ValuesIn(Shapes()),
                         [](const testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

// A small deterministic generator, so that the cases are the same on every platform.
class QDTriangulationCoverageRandom
{
public:
    explicit QDTriangulationCoverageRandom(uint64_t seed) : m_state(seed) {}
    uint32_t Next()
    {
        // Unsigned arithmetic wraps modulo 2^64, so the overflow is defined. The low bits of such
        // a generator repeat after short periods; the shift drops them and keeps the upper 31.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(m_state >> 33);
    }
    // Gives 0 to n - 1; n has to be above zero, since a remainder by zero is undefined.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

private:
    uint64_t m_state;
};

// Half the cases use a coarse lattice (coincident vertices, collinear and overlapping edges, crossings at
// vertices), the other half fine coordinates on the 1/1024 grid; some have several paths.
Outline RandomOutline(QDTriangulationCoverageRandom& random, int index)
{
    Outline outline;
    const bool lattice = index % 2 == 0;
    // About three cases in four settle for one path at once; the others draw again for 0 to 2
    // more, so an outline has one to three paths.
    const int paths = 1 + (random.Below(4) == 0 ? random.Below(3) : 0);
    for (int k = 0; k < paths; ++k) {
        Path path;
        const int count = (lattice ? 4 : 5) + random.Below(lattice ? 10 : 20);
        for (int i = 0; i < count; ++i) {
            if (lattice)
                path.emplace_back(64.0 * random.Below(9), 64.0 * random.Below(9));
            else
                path.emplace_back(random.Below(512 * 1024) / 1024.0, random.Below(512 * 1024) / 1024.0);
        }
        outline.push_back(path);
    }
    return outline;
}

std::string QDTriangulationCoverageDescribe(const Outline& outline)
{
    std::ostringstream text;
    for (const Path& path : outline) {
        text << "{";
        for (const GR_Point2d& p : path)
            text << "{" << p.x << ", " << p.y << "}, ";
        text << "} ";
    }
    return text.str();
}

TEST(TriangulationRandomOutlines, ThousandSelfCrossingOutlinesMatchTheReference)
{
    // One generator feeds all the cases, so a case depends on the ones drawn before it: to run one
    // alone, the earlier outlines still have to be drawn.
    QDTriangulationCoverageRandom random(20240613);
    GR_QDTriangulation triangulation;
    int failures = 0;
    for (int index = 0; index < 1000; ++index) {
        const Outline outline = RandomOutline(random, index);
        const int filled = Fill(triangulation, outline);
        const bool complete = triangulation.Triangulate();
        const Coverage coverage = CheckCoverage(triangulation, outline, 24);
        const double ours = CoveredArea(triangulation);
        const double reference = GluArea(outline);
        const double exact = ExactArea(outline);
        const double tolerance = SnappingTolerance(triangulation, outline, filled);
        if (!complete || coverage.wrong != 0 || std::abs(ours - reference) > tolerance ||
            std::abs(ours - exact) > tolerance) {
            // Only the first five failures are printed in full, but the count goes on for the
            // check after the loop.
            if (++failures <= 5)
                ADD_FAILURE() << "case " << index << ": complete " << complete << ", wrong samples " << coverage.wrong
                              << " " << coverage.firstWrong << ", area " << ours << " vs " << reference << " (exact "
                              << exact << ", tolerance " << tolerance << ")\n"
                              << QDTriangulationCoverageDescribe(outline);
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(TriangulationTracedOutline, BlobsWithHolesAndDiagonalContactsMatchTheReference)
{
    const Outline outline = traced_blobs::Trace(traced_blobs::Blobs(90), 90);
    GR_QDTriangulation triangulation;
    const int filled = Fill(triangulation, outline);
    // Read before Triangulate, so the coincident points found here come from the traced outline
    // and not from a crossing that the run broke.
    const std::vector<GR_TriangulationPoint>& points = triangulation.PointCollection().Points();
    ASSERT_GT(std::count_if(points.begin(), points.end(), [](const auto& p) { return p.m_coincident != 0; }), 0)
        << "the fixture should have outlines that touch at a corner";
    EXPECT_TRUE(triangulation.Triangulate());
    const Coverage coverage = CheckCoverage(triangulation, outline, 150);
    EXPECT_EQ(coverage.wrong, 0) << coverage.firstWrong;
    // Pixel outlines have no crossings: the area is an exact pixel count.
    EXPECT_EQ(triangulation.PointCollection().Size(), filled);
    EXPECT_DOUBLE_EQ(CoveredArea(triangulation), GluArea(outline));
    EXPECT_DOUBLE_EQ(CoveredArea(triangulation), ExactArea(outline));
}

} // namespace
