#include "GeometryFixtures.h"
#include "graphics/vector/GR_Bezier2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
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

// Degrees of two curves leaving one point (at least one of them bowed), the first one's direction, the angle between
// them and how widely their legs spread, for the i-th case of a table.
struct FanPairShape
{
    unsigned degree = 1;
    unsigned otherDegree = 1;
    double direction = 0.0;
    double separation = 0.0;
    double spread = 0.0;
};

FanPairShape RandomFanPairShape(std::mt19937& random, int i, const double (&separations)[8])
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    FanPairShape shape;
    shape.degree = 1 + static_cast<unsigned>(random() % 3);
    shape.otherDegree = shape.degree == 1 ? 2 + static_cast<unsigned>(random() % 2)
                                          : 1 + static_cast<unsigned>(random() % 3);
    shape.direction = 6.283185307179586 * unit(random);
    shape.separation = separations[i % 8];
    shape.spread = (i / 8) % 2 == 0 ? 0.2 : 1.0;
    return shape;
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
        const auto [degree, otherDegree, direction, separation, spread] = RandomFanPairShape(random, i, separations);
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

namespace {

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SamePointInfo(const GR_Segment2d::PointInfo& a, const GR_Segment2d::PointInfo& b)
{
    return SameBits(a.m_point.x, b.m_point.x) && SameBits(a.m_point.y, b.m_point.y) &&
           SameBits(a.m_backward.x, b.m_backward.x) && SameBits(a.m_backward.y, b.m_backward.y) &&
           SameBits(a.m_forward.x, b.m_forward.x) && SameBits(a.m_forward.y, b.m_forward.y) &&
           SameBits(a.m_t, b.m_t);
}

bool SameRecord(const Intersection& a, const Intersection& b)
{
    return SamePointInfo(a.m_first, b.m_first) && SamePointInfo(a.m_second, b.m_second) &&
           SameBits(a.m_gapSq, b.m_gapSq) && SameBits(a.m_gapVector.x, b.m_gapVector.x) &&
           SameBits(a.m_gapVector.y, b.m_gapVector.y);
}

// The gap search by plain subdivision either way, with no proof to cut it short.
bool SubdividedGap(const GR_Bezier2d& curve, const GR_Bezier2d& other, const Intersection& from, double distance,
                   const GR_Bezier2d::GapTest& test, bool first, Intersection& best)
{
    GR_Bezier2d::IntersectionInfo info{.m_bezier1 = &curve,
                                       .m_bezier2 = &other,
                                       .m_gapTest = &test,
                                       .m_gapDistance = distance,
                                       .m_gapDistanceSq = distance * distance,
                                       .m_fromT = first ? std::max(from.m_first.m_t, curve.GetTFrom())
                                                        : std::min(from.m_first.m_t, curve.GetTTo()),
                                       .m_best = best,
                                       .m_bestSides = {}};
    if (!(first ? GR_Bezier2d::GetMinGap(curve, other, info) : GR_Bezier2d::GetMaxGap(curve, other, info)))
        return false;
    best = info.m_best;
    return true;
}

// A walk's best so far at the shared point: the joint, with the curve's own direction there and a wall leaving it.
Intersection JointAt(double t, bool atEnd, const GR_Vector2d& along, const GR_Vector2d& leaving)
{
    Intersection joint = At(t);
    if (atEnd)
        joint.m_first.m_backward = -along;
    else
        joint.m_first.m_forward = along;
    joint.m_second.m_forward = leaving;
    return joint;
}

struct SharedPointRun
{
    bool proven = false;
    bool found = false;
};

// Runs the gap search both ways from the far end of the window to the shared point (where the record is offered
// against the joint) and from the shared point away (where it lies outside the window), with the search and with
// plain subdivision, and requires the same answer and the same record to the bit.
SharedPointRun CheckSharedPointSearches(const GR_Bezier2d& curve, const GR_Bezier2d& other, double distance,
                                        const GR_Vector2d& leaving, const GR_Bezier2d::GapTest& test,
                                        const std::string& label)
{
    SharedPointRun run;
    run.proven = GR_Bezier2d::ProvesOnlyTheSharedPointMeets(curve, other, distance);
    const double tFrom = curve.GetTFrom();
    const double tTo = curve.GetTTo();
    const GR_Vector2d atStart = curve.GetPoint(1) - curve.GetFirstPoint();
    const GR_Vector2d atEnd = curve.GetLastPoint() - curve.GetPoint(curve.GetDegree() - 1);
    struct Window
    {
        bool first;
        double from;
        Intersection bound;
    };
    const Window windows[] = {
        {true, tFrom, JointAt(tTo, true, atEnd, leaving)},
        {false, tTo, JointAt(tFrom, false, atStart, leaving)},
        {true, tFrom, At(tTo)},
        {false, tTo, At(tFrom)},
    };
    for (const Window& window : windows) {
        Intersection searched = window.bound;
        Intersection subdivided = window.bound;
        const bool found = window.first ? curve.GetMinGap(other, At(window.from), distance, test, searched)
                                        : curve.GetMaxGap(other, At(window.from), distance, test, searched);
        const bool expected = SubdividedGap(curve, other, At(window.from), distance, test, window.first, subdivided);
        const std::string where = label + (window.first ? " after the start" : " before the end");
        EXPECT_EQ(found, expected) << where;
        EXPECT_TRUE(SameRecord(searched, subdivided)) << where;
        run.found = run.found || expected;
    }
    return run;
}

// Random curves sharing one end of either, the other curve leaving it or arriving there, in sectors from well apart
// to nearly touching and near a straight angle; lines against curves, curves of degree 1 to 3 either way round; with
// the points on the grid and, for some, off it (where two curves ending at one point are no longer decided exactly).
TEST(GR_Bezier2dIntersectionTest, GapSearchesAtAnySharedEndAgreeWithTheSubdivisionToTheBit)
{
    std::mt19937 random(2216);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto grid = [](double v) { return std::round(v * 1024.0) / 1024.0; };
    const double separations[] = {0.02, 0.3, 1.2, 1.5707963267948966, 1.62, 2.4, 3.1, 3.141592653589793};
    const GR_Bezier2d::GapTest acceptAll;
    const RejectEverything rejectAll;
    int proven = 0;
    int provenFound = 0;
    int unprovenFound = 0;
    for (int i = 0; i < 1600; ++i) {
        const bool offGrid = i % 7 == 3;
        const auto place = [&](double v) { return offGrid ? v + 1e-3 / 3.0 : grid(v); };
        const GR_Point2d shared(place(1000.0 * unit(random) - 500.0), place(1000.0 * unit(random) - 500.0));
        const auto fan = [&](unsigned degree, double direction, double spread, bool fromStart) {
            std::vector<GR_Point2d> points(degree + 1, shared);
            for (unsigned k = 1; k <= degree; ++k) {
                const double angle = direction + spread * (unit(random) - 0.5);
                const double length = 2.0 + 80.0 * unit(random);
                const GR_Point2d p(place(shared.x + length * std::cos(angle)),
                                   place(shared.y + length * std::sin(angle)));
                points[fromStart ? k : degree - k] = p;
            }
            return points;
        };
        const auto [degree, otherDegree, direction, separation, spread] = RandomFanPairShape(random, i, separations);
        const bool curveFromStart = i % 2 == 0;
        GR_Bezier2d curve = CurveOf(fan(degree, direction, spread, curveFromStart));
        const GR_Bezier2d other = CurveOf(fan(otherDegree, direction + separation, spread, random() % 2 == 0));
        if (i % 3 == 0)
            curve.SetRange(5.0, 6.0);
        const double distance = i % 9 == 0 ? 0.0 : 12.0 * unit(random);
        const double leavingAngle = 6.283185307179586 * unit(random);
        const GR_Vector2d leaving(std::cos(leavingAngle), std::sin(leavingAngle));
        const GR_Bezier2d::GapTest& test = i % 5 == 4 ? static_cast<const GR_Bezier2d::GapTest&>(rejectAll) : acceptAll;
        const SharedPointRun run =
            CheckSharedPointSearches(curve, other, distance, leaving, test, "random case " + std::to_string(i));
        proven += run.proven ? 1 : 0;
        provenFound += run.proven && run.found ? 1 : 0;
        unprovenFound += !run.proven && run.found ? 1 : 0;
    }
    // The table must exercise both sides of the proof, and records at the shared point that win.
    EXPECT_GT(proven, 100);
    EXPECT_GT(provenFound, 50);
    EXPECT_GT(unprovenFound, 100);
}

// A curve, another sharing one of its ends, the gap distance and whether the proof holds.
using SharedEndCase = SharedStartCase;

TEST(GR_Bezier2dIntersectionTest, GapSearchesAtASharedEndAreDecidedOnlyWhereTheRecordIsExact)
{
    const double third = 40.0 / 3.0;
    const std::vector<GR_Point2d> bowed = {{40, 0}, {46, third}, {46, 2 * third}, {40, 40}};
    const double off = 1.0 / 3.0;
    const std::vector<GR_Point2d> shifted = {{40, off}, {46, third + off}, {46, 2 * third + off}, {40, 40 + off}};
    const SharedEndCase cases[] = {
        // The bowed wall against the top wall leaving its far end, and the bottom wall arriving at its start.
        {"far end, other leaving", bowed, {{40, 40}, {21.5, 40}}, 4.0, true},
        {"far end, other arriving", bowed, {{21.5, 40}, {40, 40}}, 4.0, true},
        {"start, other arriving", bowed, {{0, 0}, {40, 0}}, 4.0, true},
        {"start, other leaving", bowed, {{40, 0}, {0, 0}}, 4.0, true},
        // Arriving at one point off the grid: the chords' crossing is not exact there.
        {"far end off the grid", shifted, {{21.5, 40 + off}, {40, 40 + off}}, 4.0, false},
        {"far end off the grid, other leaving", shifted, {{40, 40 + off}, {21.5, 40 + off}}, 4.0, true},
        // Beyond the coordinates where the products of differences stay exact.
        {"far end far out", {{40000, 0}, {40006, third}, {40006, 2 * third}, {40000, 40}}, {{39981.5, 40}, {40000, 40}},
         4.0, false},
        {"acute", {{60, 60}, {30, 50}, {10, 30}, {0, 0}}, {{60, 10}, {0, 0}}, 5.0, false},
        {"opposite", {{30, 0}, {20, 5}, {10, 0}, {0, 0}}, {{-20, 0}, {0, 0}}, 2.0, false},
        {"wide gap", bowed, {{21.5, 40}, {40, 40}}, 30.0, false},
        {"closed other", bowed, {{40, 40}, {20, 60}, {20, 40}, {40, 40}}, 4.0, false},
    };
    const GR_Bezier2d::GapTest acceptAll;
    for (const SharedEndCase& c : cases) {
        for (const double shift : {0.0, 7.0}) {
            GR_Bezier2d curve = CurveOf(c.curve);
            curve.SetRange(shift, shift + 1.0);
            const std::string label = std::string(c.name) + " over [" + std::to_string(shift) + ", ...]";
            for (const GR_Vector2d& leaving : {GR_Vector2d(-1, 0), GR_Vector2d(0, -1), GR_Vector2d(1, 1)}) {
                const SharedPointRun run =
                    CheckSharedPointSearches(curve, CurveOf(c.other), c.distance, leaving, acceptAll, label);
                EXPECT_EQ(run.proven, c.proven) << label;
            }
        }
    }
}

} // namespace

namespace {

// Any of the four searches by plain subdivision, with no proof to cut it short.
bool SubdividedSearch(const GR_Bezier2d& curve, const GR_Bezier2d& other, const Intersection& from, double distance,
                      bool first, bool gap, Intersection& best)
{
    const GR_Bezier2d::GapTest acceptAll;
    GR_Bezier2d::IntersectionInfo info{.m_bezier1 = &curve,
                                       .m_bezier2 = &other,
                                       .m_gapTest = &acceptAll,
                                       .m_gapDistance = gap ? distance : 0.0,
                                       .m_gapDistanceSq = gap ? distance * distance : 0.0,
                                       .m_fromT = first ? std::max(from.m_first.m_t, curve.GetTFrom())
                                                        : std::min(from.m_first.m_t, curve.GetTTo()),
                                       .m_best = best,
                                       .m_bestSides = {}};
    bool found = false;
    if (gap)
        found = first ? GR_Bezier2d::GetMinGap(curve, other, info) : GR_Bezier2d::GetMaxGap(curve, other, info);
    else
        found = first ? GR_Bezier2d::GetMinIntersection(curve, other, info)
                      : GR_Bezier2d::GetMaxIntersection(curve, other, info);
    if (!found)
        return false;
    best = info.m_best;
    return true;
}

// Runs the four searches over the whole of the first curve with the search and with plain subdivision and requires
// the same answer and record to the bit; returns whether any of them found something.
bool CheckWholeSearches(const GR_Bezier2d& curve, const GR_Bezier2d& other, double distance, const std::string& label)
{
    const GR_Bezier2d::GapTest acceptAll;
    bool anyFound = false;
    for (const bool gap : {true, false}) {
        for (const bool first : {true, false}) {
            const Intersection from = At(first ? curve.GetTFrom() : curve.GetTTo());
            const Intersection bound = At(first ? curve.GetTTo() : curve.GetTFrom());
            Intersection searched = bound;
            Intersection subdivided = bound;
            bool found = false;
            if (gap)
                found = first ? curve.GetMinGap(other, from, distance, acceptAll, searched)
                              : curve.GetMaxGap(other, from, distance, acceptAll, searched);
            else
                found = first ? curve.GetMinIntersection(other, from, searched)
                              : curve.GetMaxIntersection(other, from, searched);
            const bool expected = SubdividedSearch(curve, other, from, distance, first, gap, subdivided);
            const std::string what = label + (gap ? " gap" : " crossing") + (first ? " first" : " last");
            EXPECT_EQ(found, expected) << what;
            EXPECT_TRUE(SameRecord(searched, subdivided)) << what;
            anyFound = anyFound || expected;
        }
    }
    return anyFound;
}

// Random bowed curves and lines beside them at offsets around the gap distance (near-tangent ones included),
// crossing them, and at a slant; the line first or second; curves of degree 2 and 3, some far from the origin.
TEST(GR_Bezier2dIntersectionTest, SearchesBetweenALineAndACurveApartAgreeWithTheSubdivision)
{
    std::mt19937 random(2217);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto grid = [](double v) { return std::round(v * 1024.0) / 1024.0; };
    int proven = 0;
    int provenNearReach = 0;
    int foundUnproven = 0;
    for (int i = 0; i < 1500; ++i) {
        const double far = i % 11 == 0 ? 20000.0 : 0.0;
        const GR_Point2d centre(grid(far + 400.0 * unit(random) - 200.0), grid(400.0 * unit(random) - 200.0));
        const unsigned degree = 2 + static_cast<unsigned>(random() % 2);
        std::vector<GR_Point2d> points;
        for (unsigned k = 0; k <= degree; ++k)
            points.emplace_back(grid(centre.x + 80.0 * unit(random) - 40.0), grid(centre.y + 80.0 * unit(random) - 40.0));
        GR_Bezier2d curve = CurveOf(points);
        if (i % 3 == 0)
            curve.SetRange(2.0, 3.0);
        // The line's side: the least offset of sampled curve points from a line through the centre, moved off by a
        // random clearance from well inside the curve to beyond any gap.
        const double angle = 6.283185307179586 * unit(random);
        const GR_Vector2d along(std::cos(angle), std::sin(angle));
        const GR_Vector2d normal(-along.y, along.x);
        double least = std::numeric_limits<double>::infinity();
        for (int k = 0; k <= 200; ++k) {
            const GR_Point2d p = curve.Evaluate(k / 200.0);
            least = std::min(least, Dot(normal, p - centre));
        }
        const double distance = i % 7 == 0 ? 0.0 : 1.0 + 6.0 * unit(random);
        const double clearance = distance + 4.0 * unit(random) - 1.5;
        const GR_Point2d onLine = centre + (least - clearance) * normal;
        const double halfLength = 10.0 + 60.0 * unit(random);
        const double slide = 40.0 * unit(random) - 20.0;
        const GR_Bezier2d line = CurveOf({GR_Point2d(grid((onLine + (slide - halfLength) * along).x),
                                                     grid((onLine + (slide - halfLength) * along).y)),
                                          GR_Point2d(grid((onLine + (slide + halfLength) * along).x),
                                                     grid((onLine + (slide + halfLength) * along).y))});
        const bool provenHere = GR_Bezier2d::ProvesApart(line, curve, distance);
        const std::string label = "random case " + std::to_string(i);
        // Both orders are checked, each reporting its own failures.
        const bool foundCurveFirst = CheckWholeSearches(curve, line, distance, label + " curve first");
        const bool foundLineFirst = CheckWholeSearches(line, curve, distance, label + " line first");
        const bool found = foundCurveFirst || foundLineFirst;
        if (provenHere) {
            EXPECT_FALSE(found) << label;
        }
        proven += provenHere ? 1 : 0;
        provenNearReach += provenHere && clearance < distance + 1.0 ? 1 : 0;
        foundUnproven += !provenHere && found ? 1 : 0;
    }
    // The table must exercise both sides of the proof, and proofs close to the reach of the search.
    EXPECT_GT(proven, 200);
    EXPECT_GT(provenNearReach, 50);
    EXPECT_GT(foundUnproven, 200);
}

TEST(GR_Bezier2dIntersectionTest, ALineIsProvenApartOnlyFromACurveWhollyBeyondTheDistance)
{
    const double third = 40.0 / 3.0;
    // A room's bowed wall, 4.5 from its chord at most, and the next room's wall 10 from that chord.
    const GR_Bezier2d bowed = CurveOf({{40, 0}, {46, third}, {46, 2 * third}, {40, 40}});
    const GR_Bezier2d nextWall = CurveOf({{50, 40}, {50, 0}});
    EXPECT_TRUE(GR_Bezier2d::ProvesApart(nextWall, bowed, 4.0));
    // The curve reaches 5.5 from the wall: within a distance of 5.5 less the allowance for the halvings' stray.
    EXPECT_FALSE(GR_Bezier2d::ProvesApart(nextWall, bowed, 5.3));
    EXPECT_FALSE(CheckWholeSearches(bowed, nextWall, 4.0, "next wall"));
    EXPECT_TRUE(CheckWholeSearches(bowed, nextWall, 5.6, "next wall within reach"));
    // The next room's bottom wall starts 10 beyond the bowed wall's start along the wall's own line.
    const GR_Bezier2d nextBottom = CurveOf({{50, 0}, {90, 0}});
    EXPECT_TRUE(GR_Bezier2d::ProvesApart(nextBottom, bowed, 4.0));
    // A wall ending 10 before the bowed wall's start, and one coming back across the bowed wall's chord.
    EXPECT_TRUE(GR_Bezier2d::ProvesApart(CurveOf({{-50, 0}, {30, 0}}), bowed, 4.0));
    EXPECT_FALSE(GR_Bezier2d::ProvesApart(CurveOf({{-50, 0}, {41, 0}}), bowed, 4.0));
    EXPECT_FALSE(GR_Bezier2d::ProvesApart(nextBottom, bowed, 5.3));
    EXPECT_FALSE(CheckWholeSearches(nextBottom, bowed, 4.0, "next bottom wall"));
    // On both sides of the line, or touching it, or a line of no length: no proof.
    EXPECT_FALSE(GR_Bezier2d::ProvesApart(CurveOf({{44, 40}, {44, 0}}), bowed, 0.0));
    EXPECT_FALSE(GR_Bezier2d::ProvesApart(CurveOf({{40, 40}, {40, 80}}), bowed, 0.0));
    EXPECT_FALSE(GR_Bezier2d::ProvesApart(CurveOf({{50, 40}, {50, 40}}), bowed, 4.0));
    // Only a line against a bowed curve.
    EXPECT_FALSE(GR_Bezier2d::ProvesApart(bowed, nextWall, 4.0));
    EXPECT_FALSE(GR_Bezier2d::ProvesApart(nextWall, CurveOf({{40, 40}, {40, 0}}), 4.0));
}

// The records of two lines' chords, as a caller works them out before the search: the chords with the lines' own end
// kinds, met at the search's distance.
GR_Bezier2d::ChordRecords ChordRecordsOf(const GR_Bezier2d& line, const GR_Bezier2d& other, double distance)
{
    GR_Bezier2d::ChordRecords chords;
    Intersection* records = chords.m_records;
    chords.m_count = distance > 0.0
                         ? line.GetChord().GetGap(other.GetChord(), distance * distance, records[0], records[1])
                         : line.GetChord().GetIntersection(other.GetChord(), records[0], records[1]);
    return chords;
}

// Runs every search of `line` against `other` over a few windows, with and without the records of their chords
// handed over, and requires the same answer and record to the bit; returns how many of them found something.
int CheckHandedChordRecords(const GR_Bezier2d& line, const GR_Bezier2d& other, const std::string& label)
{
    const GR_Bezier2d::GapTest acceptAll;
    const RejectEverything rejectAll;
    const double tFrom = line.GetTFrom();
    const double tTo = line.GetTTo();
    const double middle = 0.5 * (tFrom + tTo);
    const GR_Vector2d along = line.GetLastPoint() - line.GetFirstPoint();
    // A walk's joint at the far end of the window: the line's own direction there and a wall leaving to the right.
    const Intersection jointAtEnd = JointAt(tTo, true, along, GR_Vector2d(along.y, -along.x));
    const Intersection jointAtStart = JointAt(tFrom, false, along, GR_Vector2d(-along.y, along.x));
    struct Window
    {
        bool first;
        double from;
        Intersection bound;
    };
    const Window windows[] = {
        {true, tFrom - 1.0, At(tTo)}, {true, tFrom, At(tTo)},     {true, middle, At(tTo)},
        {true, tFrom, At(middle)},    {true, tFrom, jointAtEnd},  {false, tTo + 1.0, At(tFrom)},
        {false, tTo, At(tFrom)},      {false, middle, At(tFrom)}, {false, tTo, At(middle)},
        {false, tTo, jointAtStart},
    };
    int found = 0;
    for (const double distance : {0.0, 2.0}) {
        for (const GR_Bezier2d::GapTest* test : {static_cast<const GR_Bezier2d::GapTest*>(&acceptAll),
                                                 static_cast<const GR_Bezier2d::GapTest*>(&rejectAll)}) {
            for (const Window& window : windows) {
                const Intersection from = At(window.from);
                Intersection searched = window.bound;
                Intersection handed = window.bound;
                GR_Bezier2d::ChordRecords chords = ChordRecordsOf(line, other, distance);
                bool foundSearched = false;
                bool foundHanded = false;
                if (distance > 0.0 && window.first) {
                    foundSearched = line.GetMinGap(other, from, distance, *test, searched);
                    foundHanded = line.GetMinGap(other, from, distance, *test, handed, &chords);
                } else if (distance > 0.0) {
                    foundSearched = line.GetMaxGap(other, from, distance, *test, searched);
                    foundHanded = line.GetMaxGap(other, from, distance, *test, handed, &chords);
                } else if (window.first) {
                    foundSearched = line.GetMinIntersection(other, from, searched);
                    foundHanded = line.GetMinIntersection(other, from, handed, &chords);
                } else {
                    foundSearched = line.GetMaxIntersection(other, from, searched);
                    foundHanded = line.GetMaxIntersection(other, from, handed, &chords);
                }
                const std::string what = label + (distance > 0.0 ? " gap" : " crossing") +
                                         (window.first ? " first" : " last") + " from " + std::to_string(window.from) +
                                         " to " + std::to_string(window.bound.m_first.m_t) +
                                         (test == &rejectAll ? " rejecting" : "");
                EXPECT_EQ(foundHanded, foundSearched) << what;
                EXPECT_TRUE(SameRecord(handed, searched)) << what;
                found += foundSearched ? 1 : 0;
            }
        }
    }
    return found;
}

// Two lines are never halved: a search between them offers their chords' records and nothing else, so records a caller
// has worked out already stand for them. Crossings in the middle and at either end, touches, T-joints, lines along one
// another (two records each) and end to end, near misses on either side and beyond the distance, a line of no length,
// open ends and a range of a path's later curve.
TEST(GR_Bezier2dIntersectionTest, SearchesBetweenLinesAnswerAlikeWithTheirChordRecordsHandedOver)
{
    struct Case
    {
        std::string name;
        GR_Bezier2d line;
        GR_Bezier2d other;
    };
    GR_Bezier2d later = CurveOf({{0, 0}, {10, 0}});
    later.SetRange(3.0, 4.0);
    GR_Bezier2d openEnds = Curve({{0, 0}, {10, 0}}, GR_Constants::Open, GR_Constants::Open);
    openEnds.SetRange(1.0, 2.0);
    const GR_Bezier2d line = CurveOf({{0, 0}, {10, 0}});
    const std::vector<Case> cases = {
        {"crossing", line, CurveOf({{5, 5}, {5, -5}})},
        {"crossing back", line, CurveOf({{5, -5}, {5, 5}})},
        {"crossing at the start", line, CurveOf({{0, 5}, {0, -5}})},
        {"crossing at the end", line, CurveOf({{10, -5}, {10, 5}})},
        {"wall leaving the start", line, CurveOf({{0, 0}, {0, 10}})},
        {"wall arriving at the end", line, CurveOf({{10, -10}, {10, 0}})},
        {"T-joint on the right", line, CurveOf({{4, -6}, {4, 0}})},
        {"T-joint on the left", line, CurveOf({{4, 0}, {4, 6}})},
        {"along one another", line, CurveOf({{2, 0}, {14, 0}})},
        {"along one another, back", line, CurveOf({{14, 0}, {2, 0}})},
        {"end to end", line, CurveOf({{10, 0}, {20, 0}})},
        {"end to end at the start", line, CurveOf({{-10, 0}, {0, 0}})},
        {"parallel within the distance", line, CurveOf({{2, -1}, {8, -1}})},
        {"parallel beyond the distance", line, CurveOf({{2, -3}, {8, -3}})},
        {"near miss on the right", line, CurveOf({{5, -1}, {5, -8}})},
        {"near miss on the left", line, CurveOf({{5, 1}, {5, 8}})},
        {"near miss past the end", line, CurveOf({{11, 4}, {11, -4}})},
        {"slanted near miss", line, CurveOf({{3, 1.5}, {9, 0.25}})},
        {"no length, on the line", line, CurveOf({{4, 0}, {4, 0}})},
        {"no length, beside it", line, CurveOf({{4, 1}, {4, 1}})},
        {"a later curve of a path", later, CurveOf({{5, 5}, {5, -5}})},
        {"a later curve, wall at its end", later, CurveOf({{10, 0}, {10, 10}})},
        {"open ends, crossing at the start", openEnds, CurveOf({{0, 5}, {0, -5}})},
        {"open ends, along one another", openEnds, CurveOf({{-2, 0}, {12, 0}})},
        {"far apart", line, CurveOf({{50, 50}, {60, 60}})},
    };
    int found = 0;
    for (const Case& c : cases)
        found += CheckHandedChordRecords(c.line, c.other, c.name);
    EXPECT_GT(found, 100);

    // Random lines on a small grid, so that ends coincide, lines overlap and near misses abound.
    std::mt19937 random(2316);
    std::uniform_int_distribution<int> coordinate(-8, 8);
    const auto point = [&] { return GR_Point2d(coordinate(random) * 0.75, coordinate(random) * 0.75); };
    for (int i = 0; i < 400; ++i) {
        GR_Bezier2d first = CurveOf({point(), point()});
        if (i % 4 == 0)
            first.SetRange(2.0, 3.0);
        found += CheckHandedChordRecords(first, CurveOf({point(), point()}), "random case " + std::to_string(i));
    }
}

// The records are read for two lines only: handed with a bowed curve, they change nothing.
TEST(GR_Bezier2dIntersectionTest, ChordRecordsHandedWithABowedCurveAreNotRead)
{
    const GR_Bezier2d line = CurveOf({{0, 0}, {10, 0}});
    const GR_Bezier2d bowed = CurveOf({{10, 0}, {16, 4}, {16, 8}, {10, 12}});
    GR_Bezier2d::ChordRecords stray;
    stray.m_count = 1;
    stray.m_records[0].m_first.m_t = 0.5;
    stray.m_records[0].m_second.m_t = 0.5;
    const GR_Bezier2d::GapTest acceptAll;
    for (const bool lineFirst : {true, false}) {
        const GR_Bezier2d& curve = lineFirst ? line : bowed;
        const GR_Bezier2d& other = lineFirst ? bowed : line;
        Intersection searched = At(1.0);
        Intersection handed = At(1.0);
        GR_Bezier2d::ChordRecords chords = stray;
        EXPECT_EQ(curve.GetMinGap(other, At(0.0), 2.0, acceptAll, handed, &chords),
                  curve.GetMinGap(other, At(0.0), 2.0, acceptAll, searched));
        EXPECT_TRUE(SameRecord(handed, searched));
    }
}

} // namespace
