/*
 * Checks the behaviour of a Bezier curve of degree 0 to 3 on small curves whose results can be
 * worked out by hand. Two local builders supply the main curves, and many coordinates are exact in
 * binary, so a good part of the results is compared for equality. A curve also carries a parameter
 * range and an open or closed kind for each end, and the tests follow how cutting, reversing and
 * transforming treat these beside the points. Targets are often built with other kinds or ranges
 * than the source, so that a value written or left alone shows.
 */
#include "graphics/vector/GR_Bezier2d.h"
#include "GeometryFixtures.h"
#include "graphics/vector/GR_Grid.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <gtest/gtest.h>

#include <limits>

using namespace GeometryFixtures;

namespace {

// The arch used throughout: up, across and down, 100 units wide.
GR_Bezier2d Bezier2dArch(GR_Constants::Boundary startKind = Closed, GR_Constants::Boundary endKind = Closed)
{
    return Curve({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, startKind, endKind);
}

// A curve whose first point is its only lowest and leftmost point.
GR_Bezier2d Hill(GR_Constants::Boundary startKind, GR_Constants::Boundary endKind)
{
    return Curve({{0, 0}, {10, 20}, {30, 20}, {40, 10}}, startKind, endKind);
}

// A wrong degree ends this helper before a point is compared, but not the calling test: a fatal
// gtest assertion only returns from the function it stands in.
void ExpectPoints(const GR_Bezier2d& curve, std::initializer_list<GR_Point2d> expected)
{
    ASSERT_EQ(curve.GetDegree() + 1, expected.size());
    unsigned i = 0;
    for (const GR_Point2d& p : expected) {
        EXPECT_EQ(curve.GetPoint(i), p) << "point " << i;
        ++i;
    }
}

TEST(GR_Bezier2dTest, ControlBoxExcludesAnOpenFirstPoint)
{
    EXPECT_TRUE(Hill(Closed, Closed).GetBox().IsContaining(GR_Point2d(0, 0)));
    // The other three points begin at x = 10 and y = 10, so with the first point open no closed
    // point is left on the low sides of the box and (0, 0) falls outside.
    EXPECT_FALSE(Hill(Open, Closed).GetBox().IsContaining(GR_Point2d(0, 0)));
    // Another closed point on the same sides closes them again.
    EXPECT_TRUE(Bezier2dArch(Open, Closed).GetBox().IsContaining(GR_Point2d(0, 0)));
    // 400 is the perimeter of the 100 by 100 control box; the control polygon itself is only 300
    // long.
    EXPECT_EQ(Bezier2dArch().GetSize(), 400.0);
    // Moving a point renews the cached box.
    GR_Bezier2d arch = Bezier2dArch();
    // This call fills the cache. Without it the check below could not tell a renewed box from one
    // computed for the first time.
    arch.GetBox();
    arch.SetPoint(1, {0, 200});
    // The box spans the control points, so it reaches 200 although the curve stays well below that
    // height.
    EXPECT_EQ(arch.GetBox().GetMax().y, 200.0);
}

TEST(GR_Bezier2dTest, SplitAtHalfGivesTheDeCasteljauHalvesAndRanges)
{
    // Both targets start closed, so an open outer end found below must have been written by Split.
    GR_Bezier2d left(3, Closed, Closed), right(3, Closed, Closed);
    Bezier2dArch(Open, Open).Split(0.5, left, right);
    // The legs have the midpoints (0, 50), (50, 100) and (100, 50), these give (25, 75) and (75,
    // 75), and those give the shared point (50, 75). Each value is exact in binary, hence the
    // comparison without a margin.
    ExpectPoints(left, {{0, 0}, {0, 50}, {25, 75}, {50, 75}});
    ExpectPoints(right, {{50, 75}, {75, 75}, {100, 50}, {100, 0}});
    EXPECT_EQ(left.GetTFrom(), 0.0);
    EXPECT_EQ(left.GetTTo(), 0.5);
    EXPECT_EQ(right.GetTFrom(), 0.5);
    EXPECT_EQ(right.GetTTo(), 1.0);
    EXPECT_EQ(left.GetStartKind(), Open);
    // The cut is closed on both sides, while the outer ends keep the open kinds of the source.
    EXPECT_EQ(left.GetEndKind(), Closed);
    EXPECT_EQ(right.GetStartKind(), Closed);
    EXPECT_EQ(right.GetEndKind(), Open);
}

TEST(GR_Bezier2dTest, SplitInHalfPutsTheSharedPointOnTheGrid)
{
    GR_Bezier2d left(3, Closed, Closed), right(3, Closed, Closed);
    // The exact middle is (11.7875, 6.4125), which is not a binary fraction, so the shared point
    // has to be rounded to reach the grid.
    Curve({{0, 0}, {1.0 / 3, 10}, {20, 7.1}, {33.3, 0}}).SplitInHalf(left, right);
    EXPECT_EQ(left.GetLastPoint(), right.GetFirstPoint());
    // Snapping leaves a point unchanged only if it already lies on the grid.
    EXPECT_EQ(GR_Grid::Snap(right.GetFirstPoint()), right.GetFirstPoint());
}

TEST(GR_Bezier2dTest, TruncationsComposeTheirRanges)
{
    GR_Bezier2d arch = Bezier2dArch(Open, Open);
    // TruncateTo drops the part before the parameter and TruncateFrom the part after it. The first
    // call leaves [0.5, 1]; the 0.5 of the second counts within that remainder, so it cuts at 0.75
    // of the original curve.
    arch.TruncateTo(0.5);
    arch.TruncateFrom(0.5);
    EXPECT_EQ(arch.GetTFrom(), 0.5);
    EXPECT_EQ(arch.GetTTo(), 0.75);
    // Both open ends have been cut away, and the ends made by a cut are closed.
    EXPECT_EQ(arch.GetStartKind(), Closed);
    EXPECT_EQ(arch.GetEndKind(), Closed);
    EXPECT_EQ(arch.GetFirstPoint(), Bezier2dArch().Evaluate(0.5));
    EXPECT_EQ(arch.GetLastPoint(), Bezier2dArch().Evaluate(0.75));

    GR_Bezier2d window = Bezier2dArch();
    // The first argument is where the dropped tail begins and the second where the dropped head
    // ends, so 0.75 comes before 0.25. Both count on the uncut curve.
    window.Truncate(0.75, 0.25);
    EXPECT_EQ(window.GetTFrom(), 0.25);
    EXPECT_EQ(window.GetTTo(), 0.75);
    EXPECT_EQ(window.GetLastPoint(), Bezier2dArch().Evaluate(0.75));
}

// The size compared with 32 is again a box perimeter: the piece [0, 1/16] is about 17.6 high and
// 1.1 wide, which gives 37.4, while [0, 1/32] gives about 18.7.
TEST(GR_Bezier2dTest, TangentsAreChordsOfTheFirstAndLastSmallPieces)
{
    // The first piece of size under 32 is [0, 1/32]; its chord runs up and slightly right.
    EXPECT_EQ(Bezier2dArch().GetFromTangent(), GR_Vector2d(0.287109375, 9.08203125));
    // The exact x step is 0.286865; 0.287109375 is 294/1024, because the cut point is rounded to
    // the grid. The tangent points along the curve, so at the end it runs down.
    EXPECT_EQ(Bezier2dArch().GetToTangent(), GR_Vector2d(0.287109375, -9.08203125));
    EXPECT_EQ(Curve({{0, 0}, {3, 4}}).GetFromTangent(), GR_Vector2d(3, 4));
    // A small curve is its own chord.
    EXPECT_EQ(Curve({{0, 0}, {0, 1}, {1, 1}, {1, 0}}).GetFromTangent(), GR_Vector2d(1, 0));
}

TEST(GR_Bezier2dTest, PointRecordAtAHalvingPointTakesTheDirectionsOfBothSides)
{
    GR_Segment2d::PointInfo info;
    // At 0.5 two halves meet, so one direction comes from each side. The backward one points away
    // from the point, back along the curve, which makes its x negative.
    Bezier2dArch().EvaluateAndRound(0.5, info);
    EXPECT_EQ(info.m_point, GR_Point2d(50, 75));
    EXPECT_LT(info.m_backward.x, 0.0);
    EXPECT_GT(info.m_forward.x, 0.0);
    EXPECT_EQ(info.m_t, 0.5);
}

TEST(GR_Bezier2dTest, PointRecordAtTheEndsHasNoWayOut)
{
    GR_Bezier2d arch = Bezier2dArch();
    // With the range 3 to 4, the parameter 3.3 names the place that 0.3 names on a curve with the
    // default range.
    arch.SetRange(3, 4);
    GR_Segment2d::PointInfo start, end, inner;
    arch.EvaluateAndRound(3, start);
    arch.EvaluateAndRound(4, end);
    arch.EvaluateAndRound(3.3, inner);
    EXPECT_EQ(start.m_point, GR_Point2d(0, 0));
    // A zero vector marks the missing direction: nothing leads into the start, and below nothing
    // leads out of the end.
    EXPECT_EQ(start.m_backward, GR_Vector2d());
    EXPECT_NE(start.m_forward, GR_Vector2d());
    EXPECT_EQ(end.m_point, GR_Point2d(100, 0));
    EXPECT_EQ(end.m_forward, GR_Vector2d());
    // The parameter comes back exactly as given, although the point belonging to it is rounded.
    EXPECT_EQ(inner.m_t, 3.3);
    EXPECT_EQ(GR_Grid::Snap(inner.m_point), inner.m_point);
    const GR_Point2d exact = Bezier2dArch().Evaluate(0.3);
    // The exact point is (21.6, 63). The rounded evaluation only has to come within 0.2 of it on
    // each axis, but it must lie on the grid.
    EXPECT_NEAR(inner.m_point.x, exact.x, 0.2);
    EXPECT_NEAR(inner.m_point.y, exact.y, 0.2);
}

struct SegmentShapeCase
{
    GR_Bezier2d curve;
    bool isSegment;
};

TEST(GR_Bezier2dTest, IsSegmentNeedsInnerPointsExactlyOnTheChord)
{
    // Inner points may be spaced unevenly, but must lie on the chord and not beyond its end: (3,
    // 0) fails against the end (2, 0). There is no margin either, as an offset of 1e-300 already
    // fails.
    const SegmentShapeCase cases[] = {
        {Curve({{0, 0}, {0.5, 0}, {2, 0}}), true},
        {Curve({{0, 0}, {3, 0}, {2, 0}}), false},
        {Curve({{0, 0}, {1, 1e-300}, {2, 0}}), false},
        {Curve({{0, 0}, {1, 1}, {2, 2}, {3, 3}}), true},
        {Curve({{0, 0}, {1, 1}, {0, 0}}), false}, // zero chord
        {Curve({{0, 0}, {5, 5}}), true},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].curve.IsSegment(), cases[i].isSegment) << "case " << i;
}

TEST(GR_Bezier2dTest, StraightenKeepsTheEndsOfAStraightCurve)
{
    GR_Bezier2d straight = Curve({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    // Straightening lowers the degree to 1. The result tells whether the curve was changed, so a
    // line, which has nothing to lose, gives false at the end of this test.
    ASSERT_TRUE(straight.Straighten());
    ExpectPoints(straight, {{0, 0}, {3, 3}});
    GR_Bezier2d bent = Bezier2dArch();
    EXPECT_FALSE(bent.Straighten());
    EXPECT_EQ(bent.GetDegree(), 3u);
    EXPECT_FALSE(straight.Straighten()); // already a line
}

TEST(GR_Bezier2dTest, DegreeElevationKeepsTheShapeAndReductionUndoesIt)
{
    const GR_Bezier2d quadratic = Curve({{0, 0}, {40, 90}, {100, 10}});
    GR_Bezier2d raised = quadratic;
    // The raised inner points are (P0 + 2 P1) / 3 = (26.67, 60) and (2 P1 + P2) / 3 = (60, 63.33).
    // Thirds are not exact in binary, hence the margin of 1e-12.
    raised.IncrementDegree(1);
    ASSERT_EQ(raised.GetDegree(), 3u);
    for (double t : {0.0, 0.2, 0.5, 0.9}) {
        EXPECT_NEAR(raised.Evaluate(t).x, quadratic.Evaluate(t).x, 1e-12);
        EXPECT_NEAR(raised.Evaluate(t).y, quadratic.Evaluate(t).y, 1e-12);
    }
    raised.DecrementDegree(1);
    ASSERT_EQ(raised.GetDegree(), 2u);
    for (unsigned i = 0; i <= 2; ++i) {
        EXPECT_NEAR(raised.GetPoint(i).x, quadratic.GetPoint(i).x, 1e-12);
        EXPECT_NEAR(raised.GetPoint(i).y, quadratic.GetPoint(i).y, 1e-12);
    }
    // A line elevates to evenly spaced points, and the degree stops at 3.
    GR_Bezier2d line = Curve({{0, 0}, {3, 3}});
    line.IncrementDegree(5);
    ExpectPoints(line, {{0, 0}, {1, 1}, {2, 2}, {3, 3}});
}

TEST(GR_Bezier2dTest, DegreeReductionOfACubicAveragesBothEnds)
{
    GR_Bezier2d cubic = Curve({{0, 0}, {10, 20}, {30, 20}, {40, 0}});
    cubic.DecrementDegree(1);
    // Mean of (3 P1 - P0) / 2 = (15, 30) and (3 P2 - P3) / 2 = (25, 30), up to the rounding of the factor 3 / 2.
    ASSERT_EQ(cubic.GetDegree(), 2u);
    EXPECT_EQ(cubic.GetPoint(0), GR_Point2d(0, 0));
    EXPECT_NEAR(cubic.GetPoint(1).x, 20.0, 1e-12);
    EXPECT_NEAR(cubic.GetPoint(1).y, 30.0, 1e-12);
    EXPECT_EQ(cubic.GetPoint(2), GR_Point2d(40, 0));
    cubic.DecrementDegree(1);
    ExpectPoints(cubic, {{0, 0}, {40, 0}});
    // The degree stops at 0, and the point that remains is the last one, not the first.
    cubic.DecrementDegree(5);
    ExpectPoints(cubic, {{40, 0}});
}

TEST(GR_Bezier2dTest, DerivativeIsTheScaledHodograph)
{
    GR_Bezier2d derivative(3, Open, Open);
    // The target's range and kinds differ from those of the arch, which shows that GetDerivative
    // writes points and degree but leaves these alone.
    derivative.SetRange(2, 3);
    Bezier2dArch().GetDerivative(derivative);
    // Each point is three times a control leg, for example 3 * ((0, 100) - (0, 0)) = (0, 300).
    ExpectPoints(derivative, {{0, 300}, {300, 0}, {0, -300}});
    EXPECT_EQ(derivative.GetStartKind(), Open);
    EXPECT_EQ(derivative.GetTFrom(), 2.0);
    // A single point has no legs, so its derivative is one zero vector and not an empty curve.
    Curve({{5, 5}}).GetDerivative(derivative);
    ExpectPoints(derivative, {{0, 0}});
}

TEST(GR_Bezier2dTest, ReverseRunsBackwardsWithMirroredRangeAndKinds)
{
    GR_Bezier2d curve = Hill(Open, Closed);
    curve.SetRange(0.25, 0.5);
    GR_Bezier2d reversed(3, Closed, Closed);
    curve.GetReverse(reversed);
    ExpectPoints(reversed, {{40, 10}, {30, 20}, {10, 20}, {0, 0}});
    EXPECT_EQ(reversed.GetStartKind(), Closed);
    EXPECT_EQ(reversed.GetEndKind(), Open);
    // The range is mirrored within 0 to 1: [0.25, 0.5] becomes [1 - 0.5, 1 - 0.25].
    EXPECT_EQ(reversed.GetTFrom(), 0.5);
    EXPECT_EQ(reversed.GetTTo(), 0.75);
    EXPECT_FALSE(reversed.GetBox().IsContaining(GR_Point2d(0, 0)));
    // The box is cached before the reversal in place, so the last check also covers a box that was
    // computed earlier.
    curve.GetBox();
    curve.Reverse();
    EXPECT_EQ(curve, reversed);
    EXPECT_FALSE(curve.GetBox().IsContaining(GR_Point2d(0, 0)));
}

TEST(GR_Bezier2dTest, EqualityComparesDegreeKindsAndPointsOnly)
{
    GR_Bezier2d a = Bezier2dArch();
    GR_Bezier2d b = Bezier2dArch();
    b.SetRange(4, 5);
    EXPECT_EQ(a, b);
    b.SetEndKind(Open);
    EXPECT_NE(a, b);
    GR_Bezier2d c = Bezier2dArch();
    // A difference of 1e-7 in one coordinate is enough, as points are compared without a margin.
    c.SetPoint(2, {100, 100.0000001});
    EXPECT_NE(a, c);
}

TEST(GR_Bezier2dTest, CopyLeavesUnusedPointsZero)
{
    GR_Bezier2d cubic = Bezier2dArch();
    cubic.DecrementDegree(1); // leaves a stale fourth point behind
    const GR_Bezier2d copy(cubic);
    // Index 3 lies above the degree of the copy, yet it can be read and gives zero instead of the
    // stale point of the source.
    EXPECT_EQ(copy.GetPoint(3), GR_Point2d());
    EXPECT_EQ(copy, cubic);
}

TEST(GR_Bezier2dTest, TransformMapsPointsAndResetsRangeAndKinds)
{
    GR_Bezier2d curve = Bezier2dArch(Open, Open);
    curve.SetRange(1, 2);
    const GR_Matrix2x3 move = GR_Matrix2x3::CreateTranslate({10, -10});
    // The product is a new curve with the default range and closed ends, while the multiplication
    // in place below changes the points and keeps both.
    const GR_Bezier2d image = curve * move;
    ExpectPoints(image, {{10, -10}, {10, 90}, {110, 90}, {110, -10}});
    EXPECT_EQ(image.GetTFrom(), 0.0);
    EXPECT_EQ(image.GetStartKind(), Closed);
    curve *= move;
    EXPECT_EQ(curve.GetTFrom(), 1.0);
    EXPECT_EQ(curve.GetStartKind(), Open);
    EXPECT_EQ(curve.GetBox().GetMin(), GR_Point2d(10, -10));
}

TEST(GR_Bezier2dTest, RoundPutsEveryControlPointOnTheGivenGrid)
{
    GR_Bezier2d curve = Curve({{0.26, -0.26}, {1.74, 0.5}, {2.5, -2.5}});
    // With the step 0.5, 1.74 is 3.48 steps and goes to 1.5, and 0.26 is 0.52 steps and goes to
    // 0.5. Multiples such as 2.5 stay.
    curve.Round(0.5);
    ExpectPoints(curve, {{0.5, -0.5}, {1.5, 0.5}, {2.5, -2.5}});
}

struct ShapeCase
{
    GR_Bezier2d curve;
    int characteristic;
};

TEST(GR_Bezier2dTest, CurveCharacteristicClassifiesCubics)
{
    // 0 covers more than the plain arch: parallel end legs, equal end points and a degree other
    // than 3 give it too, whatever the curve looks like.
    const ShapeCase cases[] = {
        {Curve({{0, 0}, {200, 100}, {-100, 100}, {100, 0}}), 4}, // loop
        {Curve({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), 0},            // plain arch
        {Curve({{0, 0}, {1, 3}, {2, -3}, {3, 0}}), 0},           // parallel end legs
        {Curve({{0, 0}, {1, 2}, {2, -1}, {3, 0}}), 1},           // one inflection
        {Curve({{0, 0}, {2, 1}, {1, 1}, {3, 0}}), 2},            // two inflections
        {Curve({{0, 0}, {10, 10}, {-10, 10}, {0, 0}}), 0},       // closed: no class
        {Curve({{0, 0}, {200, 100}, {100, 0}}), 0},              // not a cubic
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].curve.GetCurveCharacteristic(), cases[i].characteristic) << "case " << i;
}

TEST(GR_Bezier2dTest, ClosestPointImprovesASharedBound)
{
    double bestSq = std::numeric_limits<double>::infinity();
    double bestT = -1;
    // bestSq is both the bound to beat and the result. The top of the arch, (50, 75), is 25 away,
    // hence 625.
    ASSERT_TRUE(Bezier2dArch().GetClosestPoint({50, 100}, bestSq, bestT));
    EXPECT_EQ(bestSq, 625.0);
    EXPECT_EQ(bestT, 0.5);
    // A second curve that is farther away leaves the result alone.
    EXPECT_FALSE(Curve({{0, 200}, {100, 200}}).GetClosestPoint({50, 100}, bestSq, bestT));
    EXPECT_EQ(bestT, 0.5);
    // Nearest to the start: the range parameter of the start.
    GR_Bezier2d ranged = Bezier2dArch();
    ranged.SetRange(7, 8);
    bestSq = std::numeric_limits<double>::infinity();
    ASSERT_TRUE(ranged.GetClosestPoint({-10, -10}, bestSq, bestT));
    EXPECT_EQ(bestSq, 200.0);
    EXPECT_EQ(bestT, 7.0);
    // An equal distance is no improvement: (50, 75) lies on the curve, but 0 is not less than the
    // bound 0.
    double zero = 0.0;
    EXPECT_FALSE(Bezier2dArch().GetClosestPoint({50, 75}, zero, bestT));
}

TEST(GR_Bezier2dTest, NonFiniteCoordinatesStandForTheirChord)
{
    const double inf = std::numeric_limits<double>::infinity();
    const GR_Bezier2d wild = Curve({{0, 0}, {inf, 0}, {0, 10}, {0, 20}});
    EXPECT_FALSE(wild.IsLarge());
    GR_Segment2d::PointInfo info;
    wild.EvaluateAndRound(0.25, info);
    // With an infinite control point the curve is treated as the line between its ends, here (0,
    // 0) to (0, 20). That gives this tangent and the single crossing at (0, 5) below.
    EXPECT_EQ(wild.GetFromTangent(), GR_Vector2d(0, 20));
    std::vector<GR_Segment2d::Intersection> records;
    EXPECT_EQ(wild.GetIntersections(Segment({-1, 5}, {1, 5}), records), 1);
}

} // namespace
