// Curves far beyond the size of any drawing (editing tools and imports can still produce them) must not make the
// subdividing searches recurse or loop without end. Where doubles still resolve the shapes the answers are the
// normal ones; where rounding has taken over they may be approximate, but they must come back.
#include "PathTestSupport.h"
#include "graphics/vector/GR_Bezier2d.h"
#include "graphics/vector/GR_BezierPath2d.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using Intersection = GR_Segment2d::Intersection;
using GeometryFixtures::Closed;

namespace {

struct HugeCase
{
    const char* name;
    double scale;    // the unit shapes below are stretched by this
    double offset;   // and moved by this along both axes
    bool resolvable; // whether doubles (and the floats of a path) still give the normal answers
};

const HugeCase s_cases[] = {
    {"Scale1e9", 1e9, 0.0, true},
    {"Scale1e12", 1e12, 0.0, true},
    {"Scale1e12Offset1e12", 1e12, 1e12, true},
    // Products of coordinates overflow here; the subdivision alone would need about a thousand halvings.
    {"Scale1e300", 1e300, 0.0, false},
    // Small shapes whose points lie a few rounding steps apart: halving stops shrinking them.
    {"Size100AtOffset1e17", 100.0, 1e17, false},
    {"Size64AtOffset2e55", 64.0, 36028797018963968.0, false},
    {"Size1e286AtOffset1e300", 1e286, 1e300, false},
};

// Where the two arches cross along the first one, and where the looped cubic crosses itself.
constexpr double FirstCrossing = 0.2339946216159;
constexpr double SecondCrossing = 0.7660053783841;
constexpr double LoopFirst = 0.1127016653793;
constexpr double LoopSecond = 0.8872983346207;
constexpr double Tolerance = 1e-6;

class HugeCoordinatesTest : public ::testing::TestWithParam<HugeCase>
{
protected:
    bool Resolvable() const { return GetParam().resolvable; }
    GR_Point2d At(double x, double y) const
    {
        return GR_Point2d(GetParam().offset + GetParam().scale * x, GetParam().offset + GetParam().scale * y);
    }
    GR_Bezier2d Arch() const { return GeometryFixtures::Curve({At(0, 0), At(0, 1), At(1, 1), At(1, 0)}); }
    GR_Bezier2d FlatArch() const
    {
        return GeometryFixtures::Curve({At(0, 0.5), At(0.3, 0.6), At(0.7, 0.6), At(1, 0.5)});
    }
    GR_Bezier2d Loop() const { return GeometryFixtures::Curve({At(0, 0), At(2, 1), At(-1, 1), At(1, 0)}); }
    // Goes up through the top of the arch, which it meets at the arch's middle and its own parameter 0.25.
    GR_Segment2d Cut() const { return GeometryFixtures::Segment(At(0.5, 0.5), At(0.5, 1.5)); }
};

TEST_P(HugeCoordinatesTest, CollectingSearchesReturn)
{
    std::vector<Intersection> crossings, cuts, loops;
    const int crossingCount = Arch().GetIntersections(FlatArch(), crossings);
    const int cutCount = Arch().GetIntersections(Cut(), cuts);
    const int loopCount = Loop().GetIntersections(loops);
    EXPECT_EQ(crossings.size(), static_cast<size_t>(crossingCount));
    EXPECT_EQ(cuts.size(), static_cast<size_t>(cutCount));
    EXPECT_EQ(loops.size(), static_cast<size_t>(loopCount));
    if (!Resolvable())
        return;
    ASSERT_EQ(crossingCount, 2);
    EXPECT_NEAR(crossings[0].m_first.m_t, FirstCrossing, Tolerance);
    EXPECT_NEAR(crossings[1].m_first.m_t, SecondCrossing, Tolerance);
    ASSERT_GE(cutCount, 1); // both halves report a meeting at their shared point
    for (const Intersection& cut : cuts) {
        EXPECT_EQ(cut.m_first.m_t, 0.5);
        EXPECT_NEAR(cut.m_second.m_t, 0.25, Tolerance);
    }
    ASSERT_EQ(loopCount, 1);
    EXPECT_NEAR(loops[0].m_first.m_t, LoopFirst, Tolerance);
    EXPECT_NEAR(loops[0].m_second.m_t, LoopSecond, Tolerance);
}

TEST_P(HugeCoordinatesTest, YesNoTestsAndCrossingCountReturn)
{
    const bool curvesMeet = Arch().IsIntersecting(FlatArch());
    const bool segmentMeets = Arch().IsIntersecting(Cut());
    bool touched = false;
    double minT = std::numeric_limits<double>::max();
    const int count = Arch().RecursiveCountDirectedIntersections(Cut(), touched, minT);
    if (!Resolvable())
        return;
    EXPECT_TRUE(curvesMeet);
    EXPECT_TRUE(segmentMeets);
    EXPECT_EQ(count, -4);
    EXPECT_FALSE(touched);
    EXPECT_NEAR(minT, 0.25, Tolerance);
}

TEST_P(HugeCoordinatesTest, FirstAndLastMeetingSearchesReturn)
{
    Intersection first = GeometryFixtures::At(1.0);
    const bool foundFirst = Arch().GetMinIntersection(FlatArch(), GeometryFixtures::At(0.0), first);
    Intersection last = GeometryFixtures::At(0.0);
    const bool foundLast = Arch().GetMaxIntersection(FlatArch(), GeometryFixtures::At(1.0), last);
    if (!Resolvable())
        return;
    ASSERT_TRUE(foundFirst);
    EXPECT_NEAR(first.m_first.m_t, FirstCrossing, Tolerance);
    ASSERT_TRUE(foundLast);
    EXPECT_NEAR(last.m_first.m_t, SecondCrossing, Tolerance);
}

TEST_P(HugeCoordinatesTest, GapSearchesReturn)
{
    const GR_Bezier2d::GapTest acceptAll;
    // A gap closing distance of drawing size: the flat arch comes that close just before it crosses.
    const double distance = 10.0;
    Intersection first = GeometryFixtures::At(1.0);
    const bool foundFirst = Arch().GetMinGap(FlatArch(), GeometryFixtures::At(0.0), distance, acceptAll, first);
    Intersection last = GeometryFixtures::At(0.0);
    const bool foundLast = Arch().GetMaxGap(FlatArch(), GeometryFixtures::At(1.0), distance, acceptAll, last);
    Intersection crossing = GeometryFixtures::At(1.0);
    const bool foundCrossing = Arch().GetMinGap(FlatArch(), GeometryFixtures::At(0.0), 0.0, acceptAll, crossing);
    if (!Resolvable())
        return;
    ASSERT_TRUE(foundFirst);
    EXPECT_LE(first.m_first.m_t, FirstCrossing + Tolerance);
    ASSERT_TRUE(foundLast);
    EXPECT_GE(last.m_first.m_t, SecondCrossing - Tolerance);
    ASSERT_TRUE(foundCrossing);
    EXPECT_NEAR(crossing.m_first.m_t, FirstCrossing, Tolerance);
    EXPECT_EQ(crossing.m_gapSq, 0.0);
}

TEST_P(HugeCoordinatesTest, PointQueriesReturn)
{
    const GR_Bezier2d arch = Arch();
    double bestSq = std::numeric_limits<double>::max();
    double bestT = -1.0;
    arch.GetClosestPoint(At(0.5, 2.0), bestSq, bestT);
    GR_Segment2d::PointInfo info;
    arch.EvaluateAndRound(0.3, info);
    const GR_Vector2d from = arch.GetFromTangent();
    const GR_Vector2d to = arch.GetToTangent();
    if (!Resolvable())
        return;
    EXPECT_NEAR(bestT, 0.5, Tolerance);
    EXPECT_EQ(info.m_t, 0.3);
    EXPECT_EQ(from.x, 0.0);
    EXPECT_GT(from.y, 0.0);
    EXPECT_EQ(to.x, 0.0);
    EXPECT_LT(to.y, 0.0);
}

TEST_P(HugeCoordinatesTest, PathContainmentReturns)
{
    // The arch closed by its base.
    GR_BezierPath2d path;
    path.Append(Arch());
    path.Append(GeometryFixtures::Segment(At(1, 0), At(0, 0)));
    const bool inside = path.IsContaining(At(0.5, 0.3), GR_Constants::EvenOdd);
    const bool insideNonZero = path.IsContaining(At(0.5, 0.3), GR_Constants::NonZeroWinding);
    const bool above = path.IsContaining(At(0.5, 0.9), GR_Constants::EvenOdd);
    if (!Resolvable())
        return;
    EXPECT_TRUE(inside);
    EXPECT_TRUE(insideNonZero);
    EXPECT_FALSE(above);
}

INSTANTIATE_TEST_SUITE_P(Curves, HugeCoordinatesTest, ::testing::ValuesIn(s_cases),
                         [](const ::testing::TestParamInfo<HugeCase>& info) { return info.param.name; });

TEST(HugeCoordinatesTest, CurveLyingOnItselfReturns)
{
    // Every piece meets its neighbours, so box pruning never helps: only the bound on halvings ends the search.
    const GR_Bezier2d arch = GeometryFixtures::Curve({{0, 0}, {0, 1e12}, {1e12, 1e12}, {1e12, 0}});
    std::vector<Intersection> records;
    arch.GetIntersections(arch, records);
    EXPECT_FALSE(records.empty());
    EXPECT_TRUE(arch.IsIntersecting(arch));
}

} // namespace
