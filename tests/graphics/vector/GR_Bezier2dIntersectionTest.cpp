#include "GeometryFixtures.h"
#include "graphics/vector/GR_Bezier2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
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

namespace {

// The gap search by plain subdivision, with no proof to cut it short: the recursive worker on the whole curves.
bool SubdividedMinGap(const GR_Bezier2d& curve, const GR_Bezier2d& other, const Intersection& from, double distance,
                      Intersection& best)
{
    const GR_Bezier2d::GapTest acceptAll;
    GR_Bezier2d::IntersectionInfo info{.m_bezier1 = &curve,
                                       .m_bezier2 = &other,
                                       .m_gapTest = &acceptAll,
                                       .m_gapDistance = distance,
                                       .m_gapDistanceSq = distance * distance,
                                       .m_fromT = std::max(from.m_first.m_t, curve.GetTFrom()),
                                       .m_best = best,
                                       .m_bestSides = {}};
    if (!GR_Bezier2d::GetMinGap(curve, other, info))
        return false;
    best = info.m_best;
    return true;
}

GR_Bezier2d CurveOf(const std::vector<GR_Point2d>& points)
{
    GR_Bezier2d curve(static_cast<unsigned>(points.size() - 1), Closed, Closed);
    for (unsigned i = 0; i < points.size(); ++i)
        curve.SetPoint(i, points[i]);
    return curve;
}

struct SharedStartOutcome
{
    bool proven = false;
    bool found = false;
};

// Runs the gap search from the curve's start both ways and checks that they agree to the bit; where the proof
// holds, the subdivision must find nothing.
SharedStartOutcome CheckSharedStartSearch(const GR_Bezier2d& curve, const GR_Bezier2d& other, double distance,
                                          const std::string& label)
{
    const GR_Bezier2d::GapTest acceptAll;
    const Intersection from = At(curve.GetTFrom());
    Intersection searched = At(curve.GetTTo());
    Intersection subdivided = At(curve.GetTTo());
    SharedStartOutcome outcome;
    outcome.proven = GR_Bezier2d::ProvesNoGapAfterSharedStart(curve, other, distance);
    const bool found = curve.GetMinGap(other, from, distance, acceptAll, searched);
    outcome.found = SubdividedMinGap(curve, other, from, distance, subdivided);
    EXPECT_EQ(found, outcome.found) << label;
    if (outcome.proven) {
        EXPECT_FALSE(outcome.found) << label;
    }
    if (found && outcome.found) {
        EXPECT_EQ(searched.m_first.m_t, subdivided.m_first.m_t) << label;
        EXPECT_EQ(searched.m_second.m_t, subdivided.m_second.m_t) << label;
        EXPECT_EQ(searched.m_first.m_point, subdivided.m_first.m_point) << label;
        EXPECT_EQ(searched.m_second.m_point, subdivided.m_second.m_point) << label;
        EXPECT_EQ(searched.m_gapSq, subdivided.m_gapSq) << label;
        EXPECT_EQ(searched.m_gapVector, subdivided.m_gapVector) << label;
    }
    return outcome;
}

struct SharedStartCase
{
    const char* name;
    std::vector<GR_Point2d> curve;
    std::vector<GR_Point2d> other;
    double distance;
    bool proven;
};

TEST(GR_Bezier2dIntersectionTest, GapSearchFromASharedStartIsCutShortOnlyWhereNothingLiesAhead)
{
    const double third = 40.0 / 3.0;
    const SharedStartCase cases[] = {
        // A room's bowed wall against the wall that ends where it starts, and a top wall against the bowed wall.
        {"bowed wall", {{40, 0}, {46, third}, {46, 2 * third}, {40, 40}}, {{0, 0}, {40, 0}}, 4.0, true},
        {"top wall", {{40, 40}, {21.5, 40}}, {{40, 0}, {46, third}, {46, 2 * third}, {40, 40}}, 4.0, true},
        {"both bowed", {{0, 0}, {0, 20}, {20, 40}, {40, 40}}, {{0, 0}, {-20, -5}, {-40, -5}, {-60, 0}}, 3.0, true},
        // Leaving at less than a right angle: the gap ahead is real.
        {"acute", {{0, 0}, {10, 30}, {30, 50}, {60, 60}}, {{0, 0}, {60, 10}}, 5.0, false},
        // Leaving along one line in opposite directions: the chords at the point are parallel.
        {"opposite", {{0, 0}, {10, 0}, {20, 5}, {30, 0}}, {{0, 0}, {-20, 0}}, 2.0, false},
        // Coming back over the other wall.
        {"hook", {{0, 0}, {0, 40}, {-60, 40}, {-60, -10}}, {{0, 0}, {-80, 0}}, 4.0, false},
        // A gap distance larger than the bowed wall's reach from the point.
        {"wide gap", {{40, 0}, {46, third}, {46, 2 * third}, {40, 40}}, {{0, 0}, {40, 0}}, 30.0, false},
        // The other wall ends elsewhere.
        {"no shared end", {{40, 0}, {46, third}, {46, 2 * third}, {40, 40}}, {{0, 0}, {39, 0}}, 4.0, false},
    };
    for (const SharedStartCase& c : cases) {
        for (const double shift : {0.0, 7.0}) {
            GR_Bezier2d curve = CurveOf(c.curve);
            curve.SetRange(shift, shift + 1.0);
            const std::string label = std::string(c.name) + " over [" + std::to_string(shift) + ", ...]";
            EXPECT_EQ(CheckSharedStartSearch(curve, CurveOf(c.other), c.distance, label).proven, c.proven) << label;
        }
    }
}

// Random fans of legs from one point, the two fans in sectors from well apart to nearly touching (near-tangent
// curves, and sectors near a right angle and near a straight angle apart), of either order of degrees.
TEST(GR_Bezier2dIntersectionTest, GapSearchFromASharedStartAgreesWithTheSubdivisionOnRandomCurves)
{
    std::mt19937 random(79);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto grid = [](double v) { return std::round(v * 1024.0) / 1024.0; };
    const auto fan = [&](const GR_Point2d& from, unsigned degree, double direction, double spread, bool fromStart) {
        std::vector<GR_Point2d> points(degree + 1, from);
        for (unsigned i = 1; i <= degree; ++i) {
            const double angle = direction + spread * (unit(random) - 0.5);
            const double length = 2.0 + 80.0 * unit(random);
            const GR_Point2d p(grid(from.x + length * std::cos(angle)), grid(from.y + length * std::sin(angle)));
            points[fromStart ? i : degree - i] = p;
        }
        return points;
    };
    const double separations[] = {0.05, 0.3, 1.2, 1.5707963267948966, 1.65, 2.4, 3.1, 3.141592653589793};
    int proven = 0;
    int foundUnproven = 0;
    for (int i = 0; i < 1200; ++i) {
        const GR_Point2d start(grid(1000.0 * unit(random) - 500.0), grid(1000.0 * unit(random) - 500.0));
        const unsigned degree = 1 + static_cast<unsigned>(random() % 3);
        const unsigned otherDegree = degree == 1 ? 2 + static_cast<unsigned>(random() % 2)
                                                 : 1 + static_cast<unsigned>(random() % 3);
        const double direction = 6.283185307179586 * unit(random);
        const double separation = separations[i % std::size(separations)];
        const double spread = (i / std::size(separations)) % 2 == 0 ? 0.2 : 1.0;
        GR_Bezier2d curve = CurveOf(fan(start, degree, direction, spread, true));
        const GR_Bezier2d other =
            CurveOf(fan(start, otherDegree, direction + separation, spread, random() % 2 == 0));
        if (i % 3 == 0)
            curve.SetRange(5.0, 6.0);
        const double distance = i % 5 == 0 ? 0.0 : 12.0 * unit(random);
        const SharedStartOutcome outcome =
            CheckSharedStartSearch(curve, other, distance, "random case " + std::to_string(i));
        proven += outcome.proven ? 1 : 0;
        foundUnproven += !outcome.proven && outcome.found ? 1 : 0;
    }
    // The table must exercise both sides of the proof.
    EXPECT_GT(proven, 100);
    EXPECT_GT(foundUnproven, 100);
}

} // namespace
