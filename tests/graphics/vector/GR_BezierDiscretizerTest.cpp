/*
 * Checks how curves and paths are turned into polylines, mainly by which curve parameters end up
 * as points. Expected points are computed by evaluating the same curve directly, so the golden
 * cases pin down where the walk refines and where it skips. Points can be collected in one call or
 * pulled one at a time after Init, and the two ways are compared with each other. The remaining
 * tests cover the distance between curve and polyline, open ends, curves that fold back or have
 * non-finite points, and the reuse of one discretizer.
 */
#include "graphics/vector/GR_BezierDiscretizer.h"

#include "PathTestSupport.h"
#include "graphics/vector/GR_BezierPathDiscretizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

GR_Bezier2d BezierDiscretizerArch()
{
    return Curve({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
}

// The curve is taken by value, so the caller's curve keeps its own kinds and can still supply the
// expected points.
GR_Bezier2d WithKinds(GR_Bezier2d curve, GR_Constants::Boundary start, GR_Constants::Boundary end)
{
    curve.SetStartKind(start);
    curve.SetEndKind(end);
    return curve;
}

std::vector<GR_Point2d> Flatten(const GR_Bezier2d& curve, double scale)
{
    std::vector<GR_Point2d> points;
    // The null pointer selects the built-in tolerances. The count equals the size only because the
    // list starts empty; Discretize appends.
    const int count = GR_BezierDiscretizer(scale, nullptr).Discretize(curve, points);
    EXPECT_EQ(count, static_cast<int>(points.size()));
    return points;
}

// The curve's points at the given parameters.
std::vector<GR_Point2d> At(const GR_Bezier2d& curve, std::initializer_list<double> parameters)
{
    std::vector<GR_Point2d> points;
    for (double t : parameters)
        points.push_back(curve.Evaluate(t));
    return points;
}

// Both limits are included, so 0 to 16 gives 17 parameters. Sixteenths are exact in binary and add
// no rounding of their own.
std::vector<double> Sixteenths(int from, int to)
{
    std::vector<double> parameters;
    for (int i = from; i <= to; ++i)
        parameters.push_back(i / 16.0);
    return parameters;
}

// Takes computed parameter lists; a braced list such as {0.0, 0.5} goes to the overload above.
std::vector<GR_Point2d> At(const GR_Bezier2d& curve, const std::vector<double>& parameters)
{
    std::vector<GR_Point2d> points;
    for (double t : parameters)
        points.push_back(curve.Evaluate(t));
    return points;
}

// Compares sizes first, so that the loop never reads past the shorter list.
void ExpectPolyline(const std::vector<GR_Point2d>& actual, const std::vector<GR_Point2d>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9) << "point " << i;
    }
}

struct BezierDiscretizerGoldenCase
{
    std::string name;
    GR_Bezier2d curve;
    double scale;
    std::vector<double> parameters; // of the expected points, ends included
};

TEST(BezierDiscretizer, GoldenPolylines)
{
    const GR_Bezier2d hump = Curve({{0, 0}, {50, 100}, {100, 0}});
    const GR_Bezier2d hook = Curve({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    const GR_Bezier2d straight = Curve({{0, 0}, {30, 0}, {70, 0}, {100, 0}});
    // The hump is sampled by sixteenths up to 1/8 and from 1/4 to 3/4, with wider steps between
    // and after, which makes 3 + 9 + 2 = 14 points. The steps need not be symmetric, although the
    // curve is.
    std::vector<double> humpParameters{0.0, 1 / 16.0, 1 / 8.0};
    for (double t : Sixteenths(4, 12))
        humpParameters.push_back(t);
    humpParameters.insert(humpParameters.end(), {7 / 8.0, 1.0});

    // A smaller scale makes the same curve coarser: the arch drops from 17 points to 6 and the
    // hook from 3 to 2. A straight cubic keeps just its ends even at scale 100.
    const BezierDiscretizerGoldenCase cases[] = {
        {"cubic arch at scale 1", BezierDiscretizerArch(), 1.0, Sixteenths(0, 16)},
        {"cubic arch at scale 0.1", BezierDiscretizerArch(), 0.1, {0.0, 0.125, 0.25, 0.5, 0.75, 1.0}},
        {"quadratic hump at scale 1", hump, 1.0, humpParameters},
        {"small hook at scale 1", hook, 1.0, {0.0, 0.5, 1.0}},
        {"small hook at scale 0.1", hook, 0.1, {0.0, 1.0}},
        {"straight cubic at scale 1", straight, 1.0, {0.0, 1.0}},
        {"straight cubic at scale 100", straight, 100.0, {0.0, 1.0}},
        {"line", Curve({{0, 0}, {7, 3}}), 50.0, {0.0, 1.0}},
    };
    for (const BezierDiscretizerGoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectPolyline(Flatten(c.curve, c.scale), At(c.curve, c.parameters));
    }
}

TEST(BezierDiscretizer, OpenEndsAreLeftOut)
{
    const GR_Bezier2d hook = Curve({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // An open end removes only its own point. The hook gives the parameters 0, 0.5 and 1, and the
    // open end takes away the last; the points between stay where they were.
    ExpectPolyline(Flatten(WithKinds(hook, GR_Constants::Closed, GR_Constants::Open), 1.0), At(hook, {0.0, 0.5}));
    ExpectPolyline(Flatten(WithKinds(BezierDiscretizerArch(), GR_Constants::Open, GR_Constants::Open), 1.0),
                   At(BezierDiscretizerArch(), Sixteenths(1, 15)));
    ExpectPolyline(Flatten(WithKinds(BezierDiscretizerArch(), GR_Constants::Closed, GR_Constants::Open), 1.0),
                   At(BezierDiscretizerArch(), Sixteenths(0, 15)));
    // A line with an open start is left with a single point.
    ExpectPolyline(Flatten(WithKinds(Curve({{0, 0}, {5, 5}}), GR_Constants::Open, GR_Constants::Closed), 1.0),
                   {{5, 5}});
}

TEST(BezierDiscretizer, DiscretizeAppendsWithoutClearing)
{
    std::vector<GR_Point2d> points{{-1, -1}};
    // The returned count covers the 17 points added by this call, not the one that was in the list
    // before.
    const int count = GR_BezierDiscretizer(1.0, nullptr).Discretize(BezierDiscretizerArch(), points);
    EXPECT_EQ(count, 17);
    EXPECT_EQ(points.size(), 18u);
    EXPECT_EQ(points.front(), GR_Point2d(-1, -1));
}

TEST(BezierDiscretizer, StreamingGivesTheSamePointsAsDiscretize)
{
    GR_BezierDiscretizer discretizer(1.0, nullptr);
    discretizer.Init(BezierDiscretizerArch());
    std::vector<GR_Point2d> streamed;
    GR_Point2d p;
    while (discretizer.GetNextPoint(p))
        streamed.push_back(p);
    // Exact equality is meant: both ways have to yield the same values, not merely close ones.
    EXPECT_EQ(streamed, Flatten(BezierDiscretizerArch(), 1.0));
    // Init on a used discretizer starts over with the new curve, so the next point is the start of
    // that curve.
    discretizer.Init(Curve({{0, 0}, {1, 1}}));
    ASSERT_TRUE(discretizer.GetNextPoint(p));
    EXPECT_EQ(p, GR_Point2d(0, 0));
}

TEST(BezierDiscretizer, TolerancesAreCopiedFromTheCaller)
{
    double coarse[3] = {1.5, 5.0, 9.0};
    GR_BezierDiscretizer discretizer(1.0, coarse);
    coarse[2] = 0.0; // the discretizer keeps its own copy
    std::vector<GR_Point2d> points;
    discretizer.Discretize(BezierDiscretizerArch(), points);
    // 17 is the count for this arch with the built-in tolerances at the same scale; larger
    // tolerances must save points without reducing the arch to its chord.
    EXPECT_LT(points.size(), 17u);
    EXPECT_GE(points.size(), 3u);
}

TEST(BezierDiscretizer, FlatteningStaysWithinTheRefineTolerance)
{
    // A large curve at a fine scale: every chord of the polyline lies close to the curve between its ends.
    const GR_Bezier2d curve = Curve({{0, 0}, {4000, 9000}, {-3000, 9000}, {1000, 0}});
    const double scale = 2.0;
    const std::vector<GR_Point2d> points = Flatten(curve, scale);
    // Guards the search below, which needs chords to measure against.
    ASSERT_GT(points.size(), 10u);
    for (int i = 0; i <= 4000; ++i) {
        const GR_Point2d c = curve.Evaluate(i / 4000.0);
        // The nearest of all chords is taken, since the polyline does not tell which chord belongs
        // to a given curve parameter.
        double best = std::numeric_limits<double>::max();
        for (size_t k = 0; k + 1 < points.size(); ++k) {
            const GR_Segment2d chord(points[k], points[k + 1], GR_Constants::Closed, GR_Constants::Closed);
            double t = 0.0;
            best = std::min(best, chord.GetDistanceSq(c, t));
        }
        // The tolerance applies after scaling: at scale 2, a bound of 1.5 allows 0.75 in curve
        // units.
        EXPECT_LT(std::sqrt(best) * scale, 1.5);
    }
}

TEST(BezierDiscretizer, ZeroLengthChordIsMeasuredFromItsPoint)
{
    // B(0.5) = B(0) and the walk starts with four steps: its first pair has a chord of zero length, while its
    // middle point B(0.25) lies more than the tolerance t1 away. Taking that pair as flat would cut off the lobe.
    const GR_Bezier2d lobe = Curve({{0, 0}, {0.015625, 1.9375}, {0.015625, -1.9375}, {-0.09375, 0}});
    // The x values are whole 64ths, 1, 1 and -6, and 3 + 3 - 6 = 0, so B(0.5) hits the start
    // exactly and the chord is truly zero.
    ASSERT_EQ(lobe.Evaluate(0.5), GR_Point2d(0, 0));
    const std::vector<GR_Point2d> points = Flatten(lobe, 1.0);
    // Five points are the four starting steps with none dropped or added. B(0.25) is about (0.007,
    // 0.545), the top of the lobe that must survive.
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[1], lobe.Evaluate(0.25));
    EXPECT_EQ(points[2], GR_Point2d(0, 0));
    EXPECT_EQ(points[3], lobe.Evaluate(0.75));
    EXPECT_EQ(points[4], GR_Point2d(-0.09375, 0));
}

struct DegenerateCase
{
    std::string name;
    GR_Bezier2d curve;
};

TEST(BezierDiscretizer, DegenerateCurvesFinishWithFinitePoints)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const DegenerateCase cases[] = {
        // The curve comes back to its start: the first chord has zero length.
        {"closed loop", Curve({{0, 0}, {300, 300}, {-300, 300}, {0, 0}})},
        {"cusp", Curve({{0, 0}, {200, 0}, {0, 0}, {200, 0}})},
        {"all points equal", Curve({{7, 7}, {7, 7}, {7, 7}, {7, 7}})},
        {"huge", Curve({{0, 0}, {1e150, 1e150}, {-1e150, 1e150}, {0, 1}})},
        {"infinite", Curve({{0, 0}, {inf, 0}, {0, 5}, {1, 1}})},
        {"not a number", Curve({{0, 0}, {nan, 0}, {0, 5}, {1, 1}})},
    };
    for (const DegenerateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<GR_Point2d> points = Flatten(c.curve, 1.0);
        // Even a curve whose points are all equal yields both of its ends.
        ASSERT_GE(points.size(), 2u);
        // Refinement has to stop somewhere: 1 << 21 is 2097152 points, a ceiling that holds for
        // huge, infinite and NaN coordinates as well.
        EXPECT_LE(points.size(), 1u << 21);
        EXPECT_EQ(points.front(), c.curve.GetPoint(0));
    }
    const std::vector<GR_Point2d> loop = Flatten(cases[0].curve, 1.0);
    EXPECT_GT(loop.size(), 10u); // the loop is drawn, not cut short by its zero-length chord
    for (const GR_Point2d& p : loop)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(BezierPathDiscretizer, DiscretizeGivesASharedPointOnceAndStreamingTwice)
{
    const GR_BezierPath2d path = MakeUniformPath(3, {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {2, -1}, {2, 0}});
    GR_BezierPathDiscretizer discretizer(1.0, nullptr);
    std::vector<GR_Point2d> all;
    // The path holds two cubics that share (1, 0). Three points each make six, and the joint is
    // counted once, which leaves five.
    EXPECT_EQ(discretizer.Discretize(path, all), 5);
    EXPECT_EQ(all, (std::vector<GR_Point2d>{{0, 0}, {0.5, 0.75}, {1, 0}, {1.5, -0.75}, {2, 0}}));

    discretizer.Init(path);
    std::vector<GR_Point2d> streamed;
    GR_Point2d p;
    while (discretizer.GetNextPoint(p))
        streamed.push_back(p);
    // The streaming walk hands out the curves one after the other, so the joint appears as the end
    // of the first and again as the start of the second.
    EXPECT_EQ(streamed, (std::vector<GR_Point2d>{{0, 0}, {0.5, 0.75}, {1, 0}, {1, 0}, {1.5, -0.75}, {2, 0}}));
    // Asking again after the end keeps giving false.
    EXPECT_FALSE(discretizer.GetNextPoint(p));
}

TEST(BezierPathDiscretizer, APathWithoutCurvesGivesNothing)
{
    GR_BezierPath2d single;
    // One point makes a path that is not empty but holds no curve, a different case from the empty
    // path tested below.
    single.Append({1, 1}, true);
    GR_BezierPathDiscretizer discretizer(1.0, nullptr);
    std::vector<GR_Point2d> points;
    EXPECT_EQ(discretizer.Discretize(single, points), 0);
    EXPECT_EQ(discretizer.Discretize(GR_BezierPath2d(), points), 0);
    EXPECT_TRUE(points.empty());
    discretizer.Init(single);
    GR_Point2d p;
    EXPECT_FALSE(discretizer.GetNextPoint(p));
    // The same discretizer serves another path afterwards.
    discretizer.Init(MakePolyline({{0, 0}, {3, 4}}));
    ASSERT_TRUE(discretizer.GetNextPoint(p));
    EXPECT_EQ(p, GR_Point2d(0, 0));
    ASSERT_TRUE(discretizer.GetNextPoint(p));
    EXPECT_EQ(p, GR_Point2d(3, 4));
    EXPECT_FALSE(discretizer.GetNextPoint(p));
}

} // namespace
