#include "GeometryFixtures.h"
#include "graphics/vector/GR_Bezier2d.h"

#include <gtest/gtest.h>

#include <vector>

using namespace GeometryFixtures;
using Intersection = GR_Segment2d::Intersection;

namespace {

GR_Bezier2d Arch(GR_Constants::Boundary startKind = Closed, GR_Constants::Boundary endKind = Closed)
{
    return Curve({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, startKind, endKind);
}

// Crosses the arch twice, near its parameters 0.234 and 0.766.
GR_Bezier2d FlatArch()
{
    return Curve({{0, 50}, {30, 60}, {70, 60}, {100, 50}});
}

constexpr double Bezier2dIntersectionFirstCrossing = 0.2340148646156901;
constexpr double Bezier2dIntersectionSecondCrossing = 0.7659851353843099;

class RejectEverything : public GR_Bezier2d::GapTest
{
public:
    bool IsValid(Intersection&) const override { return false; }
};

TEST(GR_Bezier2dIntersectionTest, CurvesMeetingEndToEndMeetOnlyAtClosedEnds)
{
    const GR_Bezier2d second = Curve({{100, 0}, {130, 50}, {170, 50}, {200, 0}});
    std::vector<Intersection> records;
    ASSERT_EQ(Curve({{0, 0}, {30, 50}, {70, 50}, {100, 0}}).GetIntersections(second, records), 1);
    EXPECT_EQ(records[0].m_first.m_t, 1.0);
    EXPECT_EQ(records[0].m_second.m_t, 0.0);
    EXPECT_EQ(records[0].m_first.m_point, GR_Point2d(100, 0));
    EXPECT_TRUE(Curve({{0, 0}, {30, 50}, {70, 50}, {100, 0}}).IsIntersecting(second));

    const GR_Bezier2d openEnd = Curve({{0, 0}, {30, 50}, {70, 50}, {100, 0}}, Closed, Open);
    EXPECT_EQ(openEnd.GetIntersections(second, records), 0);
    EXPECT_FALSE(openEnd.IsIntersecting(second));
    EXPECT_EQ(records.size(), 1u); // the caller's vector is never cleared
}

TEST(GR_Bezier2dIntersectionTest, CrossingCurvesReportRangeParametersOfBoth)
{
    GR_Bezier2d arch = Arch();
    GR_Bezier2d flat = FlatArch();
    std::vector<Intersection> records;
    ASSERT_EQ(arch.GetIntersections(flat, records), 2);
    EXPECT_NEAR(records[0].m_first.m_t, 0.234, 5e-4);
    EXPECT_NEAR(records[1].m_first.m_t, 0.766, 5e-4);
    EXPECT_NEAR(records[0].m_second.m_t, 0.1475, 5e-4);
    EXPECT_NEAR(records[0].m_first.m_point.x, 13.9, 0.05);
    EXPECT_NEAR(records[0].m_first.m_point.y, 53.7, 0.05);

    // A path gives curve k the range [k, k + 1] and gets path parameters back.
    arch.SetRange(2, 3);
    flat.SetRange(5, 6);
    std::vector<Intersection> ranged;
    ASSERT_EQ(arch.GetIntersections(flat, ranged), 2);
    EXPECT_NEAR(ranged[0].m_first.m_t, 2.234, 5e-4);
    EXPECT_NEAR(ranged[0].m_second.m_t, 5.1475, 5e-4);
    EXPECT_TRUE(arch.IsIntersecting(flat));
    EXPECT_FALSE(arch.IsIntersecting(Curve({{0, 150}, {50, 200}, {100, 150}})));
}

TEST(GR_Bezier2dIntersectionTest, LoopedCubicHasOneSelfCrossing)
{
    std::vector<Intersection> records;
    ASSERT_EQ(Curve({{0, 0}, {200, 100}, {-100, 100}, {100, 0}}).GetIntersections(records), 1);
    EXPECT_NEAR(records[0].m_first.m_point.x, 50.0, 0.5);
    EXPECT_NEAR(records[0].m_first.m_point.y, 30.0, 0.5);
    EXPECT_NEAR(records[0].m_first.m_t, 0.113, 5e-4);
    EXPECT_NEAR(records[0].m_second.m_t, 0.887, 5e-4);
}

TEST(GR_Bezier2dIntersectionTest, SmallOrLooplessCurvesHaveNoSelfCrossing)
{
    std::vector<Intersection> records;
    EXPECT_EQ(Curve({{0, 0}, {2, 1}, {-1, 1}, {1, 0}}).GetIntersections(records), 0);
    EXPECT_EQ(Arch().GetIntersections(records), 0);
    EXPECT_TRUE(records.empty());
}

TEST(GR_Bezier2dIntersectionTest, SegmentCrossingsCarryTheSegmentParameter)
{
    std::vector<Intersection> records;
    ASSERT_EQ(Arch().GetIntersections(Segment({0, 50}, {100, 50}), records), 2);
    for (const Intersection& r : records) {
        EXPECT_EQ(r.m_first.m_point.y, 50.0);
        EXPECT_DOUBLE_EQ(r.m_second.m_t, r.m_first.m_point.x / 100.0);
    }
    EXPECT_NEAR(records[0].m_first.m_t, 0.2116, 5e-4);
    EXPECT_TRUE(Arch().IsIntersecting(Segment({0, 50}, {100, 50})));
    EXPECT_FALSE(Arch().IsIntersecting(Segment({0, 80}, {100, 80})));
    EXPECT_FALSE(Arch(Closed, Open).IsIntersecting(Segment({100, 0}, {120, 0})));
}

TEST(GR_Bezier2dIntersectionTest, CrossingAtASubdivisionPointMayBeReportedByBothHalves)
{
    std::vector<Intersection> records;
    ASSERT_EQ(Arch().GetIntersections(Segment({50, 0}, {50, 200}), records), 2);
    for (const Intersection& r : records) {
        EXPECT_EQ(r.m_first.m_t, 0.5);
        EXPECT_EQ(r.m_second.m_t, 0.375);
    }
}

struct CountCase
{
    GR_Bezier2d curve;
    GR_Segment2d segment;
    int count;
    bool touched;
};

TEST(GR_Bezier2dIntersectionTest, DirectedCountWeighsEndsSoAFullCrossingIsFour)
{
    const CountCase cases[] = {
        {Arch(), Segment({30, 0}, {30, 200}), -4, false},
        {Arch(), Segment({30, 200}, {30, 0}), 4, false},
        {Arch(), Segment({50, 0}, {50, 200}), -4, false}, // at a subdivision point: two halves of 2
        {Arch(), Segment({90, 0}, {110, 0}), -2, false},  // through the closed last control point
        {Arch(Closed, Open), Segment({90, 0}, {110, 0}), 0, false},
        {Arch(), Segment({100, 0}, {110, -10}), -1, true},
        {Curve({{0, 0}, {10, 0}}), Segment({5, 0}, {5, 5}), -2, true},
        {Arch(), Segment({0, 120}, {100, 120}), 0, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const CountCase& c = cases[i];
        bool touched = false;
        double minT = 2.0;
        EXPECT_EQ(c.curve.RecursiveCountDirectedIntersections(c.segment, touched, minT), c.count) << "case " << i;
        EXPECT_EQ(touched, c.touched) << "case " << i;
        EXPECT_EQ(minT < 2.0, c.count != 0) << "case " << i;
    }
}

TEST(GR_Bezier2dIntersectionTest, DirectedCountLowersMinTToTheNearestCrossing)
{
    bool touched = false;
    double minT = 2.0;
    EXPECT_EQ(Arch().RecursiveCountDirectedIntersections(Segment({50, 0}, {50, 200}), touched, minT), -4);
    EXPECT_EQ(minT, 0.375);
    minT = 0.1;
    Arch().RecursiveCountDirectedIntersections(Segment({50, 0}, {50, 200}), touched, minT);
    EXPECT_EQ(minT, 0.1);
}

struct SearchCase
{
    bool last;
    double from;
    double bound;
    bool found;
    double expected;
};

TEST(GR_Bezier2dIntersectionTest, FirstAndLastIntersectionSearchesWithinTheirWindows)
{
    const SearchCase cases[] = {
        {false, 0.0, 1.0, true, Bezier2dIntersectionFirstCrossing},
        {false, 0.3, 1.0, true, Bezier2dIntersectionSecondCrossing},
        {false, 0.0, 0.2, false, 0.0},
        {false, Bezier2dIntersectionFirstCrossing, 1.0, true,
         Bezier2dIntersectionSecondCrossing}, // the window is open at from
        {false, 0.0, Bezier2dIntersectionFirstCrossing, true,
         Bezier2dIntersectionFirstCrossing}, // and closed at the bound
        {false, 0.8, 1.0, false, 0.0},
        {false, -5.0, 1.0, true, Bezier2dIntersectionFirstCrossing},
        {true, 1.0, 0.0, true, Bezier2dIntersectionSecondCrossing},
        {true, 0.7, 0.0, true, Bezier2dIntersectionFirstCrossing},
        {true, Bezier2dIntersectionSecondCrossing, 0.0, true, Bezier2dIntersectionFirstCrossing},
        {true, 1.0, 0.8, false, 0.0},
        {true, 0.2, 0.0, false, 0.0},
    };
    const GR_Bezier2d arch = Arch();
    const GR_Bezier2d flat = FlatArch();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const SearchCase& c = cases[i];
        Intersection best = At(c.bound);
        const bool found =
            c.last ? arch.GetMaxIntersection(flat, At(c.from), best) : arch.GetMinIntersection(flat, At(c.from), best);
        ASSERT_EQ(found, c.found) << "case " << i;
        if (!found) {
            EXPECT_EQ(best.m_first.m_t, c.bound) << "case " << i << ": the bound is only written on success";
            continue;
        }
        EXPECT_EQ(best.m_first.m_t, c.expected) << "case " << i;
        EXPECT_EQ(best.m_first.m_point, best.m_second.m_point) << "case " << i;
        EXPECT_EQ(best.m_gapSq, 0.0) << "case " << i;
    }
}

TEST(GR_Bezier2dIntersectionTest, SearchAtAPieceBoundaryUsesTheDirectionsOfTheWholeCurve)
{
    // The segment-like curve crosses the arch exactly at the halving point t = 0.5.
    Intersection best = At(1.0);
    ASSERT_TRUE(Arch().GetMinIntersection(Curve({{50, 0}, {50, 200}}), At(0.0), best));
    EXPECT_EQ(best.m_first.m_t, 0.5);
    GR_Segment2d::PointInfo expected;
    Arch().EvaluateAndRound(0.5, expected);
    EXPECT_EQ(best.m_first.m_point, expected.m_point);
    EXPECT_EQ(best.m_first.m_backward, expected.m_backward);
    EXPECT_EQ(best.m_first.m_forward, expected.m_forward);
}

TEST(GR_Bezier2dIntersectionTest, FirstSearchSkipsTouchesOnTheLeftLastSearchSkipsTouchesOnTheRight)
{
    // A line travelling towards +x; the other curve ends on it, coming from its left (above) or its right (below).
    const GR_Bezier2d line = Curve({{0, 0}, {100, 0}});
    Intersection best = At(1.0);
    EXPECT_FALSE(line.GetMinIntersection(Curve({{50, 10}, {50, 0}}), At(0.0), best));
    best = At(0.0);
    EXPECT_TRUE(line.GetMaxIntersection(Curve({{50, 10}, {50, 0}}), At(1.0), best));
    EXPECT_EQ(best.m_first.m_t, 0.5);
    best = At(1.0);
    EXPECT_TRUE(line.GetMinIntersection(Curve({{50, -10}, {50, 0}}), At(0.0), best));
    best = At(0.0);
    EXPECT_FALSE(line.GetMaxIntersection(Curve({{50, -10}, {50, 0}}), At(1.0), best));
}

struct GapCase
{
    GR_Point2d segmentStart;
    GR_Point2d segmentEnd;
    double distance;
    bool last;
    bool found;
};

TEST(GR_Bezier2dIntersectionTest, GapSearchesFindNearMissesOnTheirOwnSide)
{
    const GR_Bezier2d straight = Curve({{0, 0}, {30, 0}, {70, 0}, {100, 0}});
    const GapCase cases[] = {
        {{50, -2}, {60, -20}, 3.0, false, true}, {{50, -2}, {60, -20}, 1.0, false, false},
        {{50, -2}, {60, -20}, 3.0, true, false}, {{50, 2}, {60, 20}, 3.0, false, false},
        {{50, 2}, {60, 20}, 3.0, true, true},
    };
    const GR_Bezier2d::GapTest acceptAll;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const GapCase& c = cases[i];
        const GR_Bezier2d other = Curve({c.segmentStart, c.segmentEnd});
        Intersection best = At(c.last ? 0.0 : 1.0);
        const bool found = c.last ? straight.GetMaxGap(other, At(1.0), c.distance, acceptAll, best)
                                  : straight.GetMinGap(other, At(0.0), c.distance, acceptAll, best);
        ASSERT_EQ(found, c.found) << "case " << i;
        if (!found)
            continue;
        EXPECT_EQ(best.m_first.m_t, 0.5) << "case " << i;
        EXPECT_EQ(best.m_second.m_t, 0.0) << "case " << i;
        EXPECT_EQ(best.m_gapSq, 4.0) << "case " << i;
        EXPECT_EQ(best.m_gapVector, GR_Vector2d(0, c.segmentStart.y)) << "case " << i;
        EXPECT_EQ(best.m_first.m_point, GR_Point2d(50, 0)) << "case " << i;
        EXPECT_EQ(best.m_second.m_point, c.segmentStart) << "case " << i;
    }
}

TEST(GR_Bezier2dIntersectionTest, GapSearchWithZeroDistanceFindsOnlyCrossings)
{
    const GR_Bezier2d::GapTest acceptAll;
    Intersection best = At(1.0);
    ASSERT_TRUE(Arch().GetMinGap(FlatArch(), At(0.0), 0.0, acceptAll, best));
    EXPECT_EQ(best.m_first.m_t, Bezier2dIntersectionFirstCrossing);
    EXPECT_EQ(best.m_gapSq, 0.0);
    best = At(1.0);
    EXPECT_FALSE(Curve({{0, 0}, {30, 0}, {70, 0}, {100, 0}})
                     .GetMinGap(Curve({{50, -2}, {60, -20}}), At(0.0), 0.0, acceptAll, best));
}

TEST(GR_Bezier2dIntersectionTest, RejectingGapTestStopsGapSearchesOnly)
{
    const RejectEverything reject;
    Intersection best = At(1.0);
    EXPECT_FALSE(Arch().GetMinGap(FlatArch(), At(0.0), 5.0, reject, best));
    best = At(0.0);
    EXPECT_FALSE(Arch().GetMaxGap(FlatArch(), At(1.0), 5.0, reject, best));
    best = At(1.0);
    EXPECT_TRUE(Arch().GetMinIntersection(FlatArch(), At(0.0), best));
}

// Refuses meetings before a parameter, as a fill refuses gaps it has already closed.
class RejectBefore : public GR_Bezier2d::GapTest
{
public:
    explicit RejectBefore(double t) : m_t(t) {}
    bool IsValid(Intersection& candidate) const override { return candidate.m_first.m_t >= m_t; }

private:
    double m_t;
};

TEST(GR_Bezier2dIntersectionTest, GapTestRejectionLetsTheSearchFallBackToTheNextMeeting)
{
    Intersection best = At(1.0);
    ASSERT_TRUE(Arch().GetMinGap(FlatArch(), At(0.0), 0.0, RejectBefore(0.5), best));
    EXPECT_EQ(best.m_first.m_t, Bezier2dIntersectionSecondCrossing);
    best = At(0.0);
    ASSERT_TRUE(Arch().GetMaxGap(FlatArch(), At(1.0), 0.0, RejectBefore(0.0), best));
    EXPECT_EQ(best.m_first.m_t, Bezier2dIntersectionSecondCrossing);
    best = At(0.0);
    EXPECT_FALSE(Arch().GetMaxGap(FlatArch(), At(1.0), 0.0, RejectBefore(0.9), best));
}

TEST(GR_Bezier2dIntersectionTest, GapSearchSeesNoFartherThanItsDistance)
{
    // Passes 5 above the arch's top (50, 75), on the left of its direction of travel.
    const GR_Bezier2d high = Curve({{0, 72.5}, {30, 82.5}, {70, 82.5}, {100, 72.5}});
    const GR_Bezier2d::GapTest acceptAll;
    Intersection best = At(0.0);
    EXPECT_FALSE(Arch().GetMaxGap(high, At(1.0), 4.0, acceptAll, best));
    best = At(0.0);
    ASSERT_TRUE(Arch().GetMaxGap(high, At(1.0), 8.0, acceptAll, best));
    EXPECT_GT(best.m_gapSq, 16.0);
    EXPECT_LE(best.m_gapSq, 64.0);
    EXPECT_GT(best.m_gapVector.y, 0.0);
}

} // namespace
