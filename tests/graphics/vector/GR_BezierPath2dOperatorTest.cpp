/*
 * Feeds small inputs to the static path operators and checks smoothing, subdivision, removal of
 * colinear points, curve fitting, degree reduction and binomial coefficients. Paths are built with
 * helpers from PathTestSupport.h, passed through an operator and read back as point lists or
 * through the path's accessors. Exact comparison is used where the arithmetic has to come out
 * exactly, a tolerance where rounding or approximation is expected. Several outputs are filled
 * beforehand, which shows that an operator replaces what it is given. The tests share no state and
 * can run in any order.
 */
#include "graphics/vector/GR_BezierPath2dOperator.h"

#include "PathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Operator = GR_BezierPath2dOperator;

// The size check comes first because the loop indexes both lists by the length of actual. A failed
// ASSERT leaves only this helper, so the calling test carries on.
void BezierPath2dOperatorExpectPoints(const std::vector<GR_Point2d>& actual, const std::vector<GR_Point2d>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-12) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-12) << "point " << i;
    }
}

TEST(PathOperatorSmooth, OnePassAveragesNeighboursAndKeepsTheEnds)
{
    GR_BezierPath2d path = MakePolyline({{0, 0}, {4, 0}, {4, 4}});
    // The middle point becomes half itself plus a quarter of each neighbour: x = (0 + 2 * 4 + 4) /
    // 4 = 3 and y = (0 + 0 + 4) / 4 = 1.
    Operator::Smooth(path, 1);
    EXPECT_EQ(PointsOf(path), (std::vector<GR_Point2d>{{0, 0}, {3, 1}, {4, 4}}));

    // Each pass reads the points as they were before it.
    GR_BezierPath2d line = MakePolyline({{0, 0}, {0, 8}, {0, 0}, {0, 8}});
    // Smoothing in place would feed the new 4 into the third point and give (4 + 0 + 8) / 4 = 3;
    // from the old points it is (8 + 0 + 8) / 4 = 4.
    Operator::Smooth(line, 1);
    EXPECT_EQ(PointsOf(line), (std::vector<GR_Point2d>{{0, 0}, {0, 4}, {0, 4}, {0, 8}}));
}

TEST(PathOperatorSmooth, ShortPathsAndZeroPassesStayUnchanged)
{
    // Both points are ends, which smoothing keeps, so even five passes have nothing to move.
    GR_BezierPath2d two = MakePolyline({{0, 0}, {4, 7}});
    Operator::Smooth(two, 5);
    EXPECT_EQ(two, MakePolyline({{0, 0}, {4, 7}}));
    GR_BezierPath2d three = MakePolyline({{0, 0}, {4, 0}, {4, 4}});
    Operator::Smooth(three, 0);
    EXPECT_EQ(three, MakePolyline({{0, 0}, {4, 0}, {4, 4}}));
    GR_BezierPath2d empty;
    Operator::Smooth(empty, 3);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(PathOperatorInterpolate, SubdividesEachEdgeBelowTheStep)
{
    std::vector<GR_Point2d> out;
    // Three parts would advance x by exactly 1.0, which is not below the step, so the edge gets
    // four: 3 / 4 = 0.75 and 0.5 / 4 = 0.125.
    Operator::Interpolate(1.0, std::vector<GR_Point2d>{{0, 0}, {3, 0.5}}, out);
    BezierPath2dOperatorExpectPoints(out, {{0, 0}, {0.75, 0.125}, {1.5, 0.25}, {2.25, 0.375}, {3, 0.5}});

    // The list still holds the five earlier points, so this also shows that it is replaced, not
    // extended. The first edge is short enough to stay whole, the rise of 2.25 becomes three parts
    // of 0.75, and the joint between them appears once.
    Operator::Interpolate(1.0, std::vector<GR_Point2d>{{0, 0}, {0.5, 0.25}, {0.5, 2.5}}, out);
    BezierPath2dOperatorExpectPoints(out, {{0, 0}, {0.5, 0.25}, {0.5, 1.0}, {0.5, 1.75}, {0.5, 2.5}});
}

TEST(PathOperatorInterpolate, AllFourFormsAgree)
{
    const GR_BezierPath2d path = MakePolyline({{0, 0}, {3, 0.5}, {3, -2}});
    const std::vector<GR_Point2d> list = PointsOf(path);
    std::vector<GR_Point2d> fromPath, fromList;
    GR_BezierPath2d pathFromPath, pathFromList;
    Operator::Interpolate(0.7, path, fromPath);
    Operator::Interpolate(0.7, list, fromList);
    Operator::Interpolate(0.7, path, pathFromPath);
    Operator::Interpolate(0.7, list, pathFromList);
    EXPECT_EQ(fromPath, fromList);
    EXPECT_EQ(pathFromPath, pathFromList);
    // Each point of an interpolated path is a boundary, which means the path consists of lines
    // only.
    EXPECT_EQ(pathFromPath.GetNumBoundaries(), pathFromPath.GetNumPoints());
    ASSERT_EQ(pathFromPath.GetNumPoints(), fromPath.size());
    for (size_t i = 1; i < fromPath.size(); ++i) {
        // The bound is strict and holds per coordinate: the edge 3 wide takes five parts of 0.6,
        // because four parts would be 0.75.
        EXPECT_LT(std::fabs(fromPath[i].x - fromPath[i - 1].x), 0.7);
        EXPECT_LT(std::fabs(fromPath[i].y - fromPath[i - 1].y), 0.7);
    }
}

TEST(PathOperatorInterpolate, EmptyAndSinglePointInputs)
{
    // Outputs start with points in them, so a version that returned early on empty input without
    // clearing them would fail here.
    std::vector<GR_Point2d> out{{9, 9}};
    GR_BezierPath2d pathOut = MakePolyline({{9, 9}, {8, 8}});
    Operator::Interpolate(1.0, std::vector<GR_Point2d>{}, out);
    Operator::Interpolate(1.0, std::vector<GR_Point2d>{}, pathOut);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(pathOut.IsEmpty());
    out = {{9, 9}};
    pathOut = MakePolyline({{9, 9}, {8, 8}});
    Operator::Interpolate(1.0, GR_BezierPath2d(), out);
    Operator::Interpolate(1.0, GR_BezierPath2d(), pathOut);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(pathOut.IsEmpty());

    Operator::Interpolate(1.0, std::vector<GR_Point2d>{{2, 3}}, out);
    EXPECT_EQ(out, (std::vector<GR_Point2d>{{2, 3}}));
}

TEST(PathOperatorInterpolate, NonPositiveStepCopies)
{
    // A cubic shows that the copy keeps handles as handles; the list form returns all four control
    // points without their boundary flags.
    const GR_BezierPath2d path = MakeUniformPath(3, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    GR_BezierPath2d out;
    Operator::Interpolate(0.0, path, out);
    EXPECT_EQ(out, path);
    std::vector<GR_Point2d> points;
    Operator::Interpolate(-1.0, path, points);
    EXPECT_EQ(points, PointsOf(path));
}

TEST(PathOperatorFilter, DropsPointsExactlyOnTheLineOfTheirNeighbours)
{
    GR_BezierPath2d out;
    // (1,1) lies on the line from (0,0) to (2,2) and goes. (2,2) stays, since the line from (1,1)
    // to (3,0) misses it.
    Operator::FilterColinear(MakePolyline({{0, 0}, {1, 1}, {2, 2}, {3, 0}}), out);
    EXPECT_EQ(PointsOf(out), (std::vector<GR_Point2d>{{0, 0}, {2, 2}, {3, 0}}));
    EXPECT_EQ(out.GetNumBoundaries(), 3u);

    // Compared with the input neighbours: a straight run loses every inner point.
    GR_BezierPath2d run;
    Operator::FilterColinear(MakePolyline({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}), run);
    EXPECT_EQ(PointsOf(run), (std::vector<GR_Point2d>{{0, 0}, {4, 0}}));

    GR_BezierPath2d two;
    // Both points are ends, so they stay although they coincide: the filter is not a remover of
    // duplicates.
    Operator::FilterColinear(MakePolyline({{0, 0}, {0, 0}}), two);
    EXPECT_EQ(two.GetNumPoints(), 2u);
}

TEST(PathOperatorSmoothAndFit, SmoothsANoisyPolylineIntoAFewCurves)
{
    GR_BezierPath2d noisy;
    // The samples have x = i, so the curve without noise can later be computed from x alone.
    for (int i = 0; i <= 300; ++i)
        noisy.Append(GR_Point2d(i, (i % 2 == 0 ? 0.4 : -0.4) + 40 * std::sin(i / 50.0)), true);
    GR_BezierPath2d out = MakePolyline({{1, 1}, {2, 2}});
    Operator::SmoothAndFit(out, noisy, 50, 5.0);
    ASSERT_GT(out.GetNumBezier(), 0u);
    EXPECT_LT(out.GetNumBezier(), 10u);
    EXPECT_EQ(out.GetPoint(0), GR_Point2d(0, 0.4f)); // the ends stay where they were
    GR_Bezier2d curve(3, GR_Constants::Closed, GR_Constants::Closed);
    for (unsigned k = 0; k < out.GetNumBezier(); ++k) {
        out.GetBezier(k, curve);
        for (int i = 0; i <= 8; ++i) {
            const GR_Point2d p = curve.Evaluate(i / 8.0);
            // The fit need not keep the parameters of the input, so the height is compared with
            // the sine at the point's own x.
            EXPECT_NEAR(p.y, 40 * std::sin(p.x / 50.0), 8.0);
        }
    }
}

TEST(PathOperatorSmoothAndFit, EmptyInputGivesAnEmptyPath)
{
    GR_BezierPath2d out = MakePolyline({{1, 1}, {2, 2}});
    Operator::SmoothAndFit(out, GR_BezierPath2d(), 50, 5.0);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(PathOperatorDegreeReducer, CurvesWithinTheDegreeStayUnchanged)
{
    const GR_BezierPath2d path = MakeUniformPath(3, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    GR_BezierPath2d out;
    Operator::DegreeReducer(3, 0.5).ComputeApproximation(path, out);
    EXPECT_EQ(out, path);
}

TEST(PathOperatorDegreeReducer, ACubicWithoutThirdDifferenceIsOneQuadratic)
{
    // The elevation of the quadratic (0,0) (30,60) (90,0).
    const GR_Bezier2d cubic = Curve({{0, 0}, {20, 40}, {50, 40}, {90, 0}});
    GR_BezierPath2d out;
    const GR_BezierPath2dOperator::DegreeReducer reducer(2, 0.1);
    // The third difference is 90 - 3 * 50 + 3 * 20 - 0 = 0 in x and 0 - 3 * 40 + 3 * 40 - 0 = 0 in
    // y. The result counts cuts, not pieces, so 0 means one piece.
    EXPECT_EQ(reducer.GetNumDivisions(cubic), 0);
    reducer.SetMaxDegree(cubic, out);
    ASSERT_EQ(out.GetNumBezier(), 1u);
    EXPECT_EQ(BoundariesOf(out), (std::vector<unsigned>{0, 2}));
    // The handle follows from the first two cubic points: (3 * 20 - 0) / 2 = 30 and (3 * 40 - 0) /
    // 2 = 60.
    EXPECT_NEAR(out.GetPoint(1).x, 30.0, 1e-4);
    EXPECT_NEAR(out.GetPoint(1).y, 60.0, 1e-4);
}

TEST(PathOperatorDegreeReducer, ReducedPiecesJoinAndStayNearTheCurve)
{
    const GR_BezierPath2d path =
        MakeUniformPath(3, {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {100, -60}, {300, 40}, {300, -80}});
    const double tolerance = 0.5;
    GR_BezierPath2d out;
    Operator::DegreeReducer(2, tolerance).ComputeApproximation(path, out);
    // The path has two cubics, so more than two pieces means that at least one was divided.
    ASSERT_GT(out.GetNumBezier(), 2u);
    // Quadratics that share their joints need two new points each after the first point; a doubled
    // or missing joint would break this count.
    EXPECT_EQ(out.GetNumPoints(), 2 * out.GetNumBezier() + 1);
    EXPECT_EQ(out.GetPoint(0), GR_Point2d(0, 0));
    EXPECT_EQ(out.GetPoint(out.GetNumPoints() - 1), GR_Point2d(300, -80));
    // Every piece is a quadratic whose middle is close to the original curve at the same parameter.
    GR_Bezier2d original(3, GR_Constants::Closed, GR_Constants::Closed);
    GR_Bezier2d piece(2, GR_Constants::Closed, GR_Constants::Closed);
    // Cuts plus one gives the pieces of the first cubic alone. They come first in the output, so
    // indices below this number can be compared with that cubic.
    const unsigned firstPieces = GR_BezierPath2dOperator::DegreeReducer(2, tolerance)
                                     .GetNumDivisions(Curve({{0, 0}, {0, 100}, {100, 100}, {100, 0}})) +
                                 1;
    path.GetBezier(0, original);
    for (unsigned k = 0; k < firstPieces; ++k) {
        out.GetBezier(k, piece);
        EXPECT_EQ(piece.GetDegree(), 2u);
        for (int i = 0; i <= 8; ++i) {
            // The cubic is divided evenly in its parameter, so piece k covers k / n to (k + 1) /
            // n. With n = 4, the middle of piece 1 is at 1.5 / 4 = 0.375.
            const double t = (k + i / 8.0) / firstPieces;
            EXPECT_LT(Distance(piece.Evaluate(i / 8.0), original.Evaluate(t)), tolerance);
        }
    }
}

TEST(PathOperatorBinomial, PascalTriangle)
{
    EXPECT_EQ(Operator::GetBinomialCoefficient(4, 2), 6);
    EXPECT_EQ(Operator::GetBinomialCoefficient(2, 1), 2);
    EXPECT_EQ(Operator::GetBinomialCoefficient(3, 0), 1);
    EXPECT_EQ(Operator::GetBinomialCoefficient(3, 3), 1);
    EXPECT_EQ(Operator::GetBinomialCoefficient(10, 3), 120);
    // An index beyond the row, or a negative row, gives 0 rather than an error.
    EXPECT_EQ(Operator::GetBinomialCoefficient(3, 4), 0);
    EXPECT_EQ(Operator::GetBinomialCoefficient(-1, 0), 0);
}

} // namespace
