/*
 * Checks the fitting of cubic Bezier paths to sampled points: short and straight input with known
 * results, sharp and smooth joints, and accuracy on longer curves. Samples are wrapped in a
 * polyline path, fitted, and then measured against the fitted path by a brute-force distance that
 * does not rely on the fitter. Most tests use one of two configurations, a standard one and a
 * plain one that takes the samples as they are given. The linear solvers are tested on their own
 * by multiplying the solution back into the matrix.
 */
#include "graphics/vector/GR_BezierPath2dFitter.h"

#include "PathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>

namespace {

using Fitter = GR_BezierPath2dFitter;

// The configuration every caller of the application uses; only the tolerance differs.
Fitter StandardFitter(double tolerance)
{
    return Fitter(tolerance, 3, Fitter::RecursiveMethod, Fitter::ChordLengthParametrization,
                  Fitter::CurvatureCornerDetection, Fitter::SubdivideLinearInterpolation, Fitter::NoTangentOptimization,
                  3, 100.0);
}

// Without linear interpolation no samples are added, so results and corner indices refer directly
// to the input points.
Fitter PlainFitter(double tolerance, Fitter::CornerDetection corners = Fitter::NoCornerDetection)
{
    return Fitter(tolerance, 3, Fitter::RecursiveMethod, Fitter::ChordLengthParametrization, corners,
                  Fitter::NoLinearInterpolation, Fitter::NoTangentOptimization, 3, 100.0);
}

GR_BezierPath2d BezierPath2dFitterPolyline(const std::vector<GR_Point2d>& points)
{
    GR_BezierPath2d path;
    for (const GR_Point2d& p : points)
        path.Append(p, true);
    return path;
}

// Returns count + 1 points, as both ends of the interval are included.
std::vector<GR_Point2d> Sample(const std::function<GR_Point2d(double)>& curve, double from, double to, int count)
{
    std::vector<GR_Point2d> points;
    for (int i = 0; i <= count; ++i)
        points.push_back(curve(from + (to - from) * i / count));
    return points;
}

// The distance from p to the curves of the path, measured on a fine flattening of each nearby curve.
double DistanceToPath(const GR_BezierPath2d& path, const GR_Point2d& p, double reach)
{
    double best = std::numeric_limits<double>::max();
    GR_Bezier2d curve(3, GR_Constants::Closed, GR_Constants::Closed);
    for (unsigned k = 0; k < path.GetNumBezier(); ++k) {
        path.GetBezier(k, curve);
        // A curve lies within the box of its control points, so one whose box is farther away than
        // reach cannot hold a point within reach. If all curves are skipped, the result is the
        // largest double and the caller's bound fails.
        if (curve.GetBox().GetDistance(p) > reach)
            continue;
        GR_Point2d previous = curve.Evaluate(0.0);
        // Each curve is measured as 512 chords, fine enough that the flattening hardly adds to the
        // distance.
        for (int i = 1; i <= 512; ++i) {
            const GR_Point2d next = curve.Evaluate(i / 512.0);
            double t = 0.0;
            const GR_Segment2d chord(previous, next, GR_Constants::Closed, GR_Constants::Closed);
            best = std::min(best, std::sqrt(chord.GetDistanceSq(p, t)));
            previous = next;
        }
    }
    return best;
}

// Measures from the samples to the path only. The reach passed in has to be larger than the bound
// being tested, or near misses would show as the largest double.
double MaxDistance(const GR_BezierPath2d& path, const std::vector<GR_Point2d>& samples, double reach)
{
    double worst = 0.0;
    for (const GR_Point2d& p : samples)
        worst = std::max(worst, DistanceToPath(path, p, reach));
    return worst;
}

// Whether the control legs on both sides of every joint point the same way.
bool JointsAreSmooth(const GR_BezierPath2d& path, double tolerance)
{
    // Only inner boundaries are joints. Writing k + 1 on the left keeps the unsigned count from
    // wrapping on an empty path.
    for (unsigned k = 1; k + 1 < path.GetNumBoundaries(); ++k) {
        const unsigned joint = path.GetBoundaryIndex(k);
        const GR_Vector2d in = path.GetPoint(joint) - path.GetPoint(joint - 1);
        const GR_Vector2d out = path.GetPoint(joint + 1) - path.GetPoint(joint);
        // The sine of the angle between the legs, which does not depend on their lengths.
        const double sine = Cross(in, out) / std::sqrt(Dot(in, in) * Dot(out, out));
        // The negated comparison also rejects NaN, which a leg of zero length produces as 0 / 0.
        // The dot product is needed because legs that point in opposite directions have a sine of
        // zero too.
        if (!(std::fabs(sine) < tolerance) || Dot(in, out) <= 0.0)
            return false;
    }
    return true;
}

TEST(BezierPathFitter, CollinearEvenSamplesGiveOneCubicWithHandlesAtThirds)
{
    std::vector<GR_Point2d> samples;
    for (int i = 0; i <= 9; ++i)
        samples.push_back(GR_Point2d(i, 0.5 * i));
    for (Fitter fitter : {PlainFitter(1.0), StandardFitter(1.0)}) {
        GR_BezierPath2d out;
        fitter.Fit(BezierPath2dFitterPolyline(samples), out, false);
        ASSERT_EQ(out.GetNumBezier(), 1u);
        ASSERT_EQ(out.GetNumPoints(), 4u);
        EXPECT_EQ(out.GetPoint(0), GR_Point2d(0, 0));
        // The ends are (0, 0) and (9, 4.5), so the handles belong at (3, 1.5) and (6, 3). They are
        // computed and get a margin, while the ends must match exactly.
        EXPECT_NEAR(out.GetPoint(1).x, 3.0, 1e-5);
        EXPECT_NEAR(out.GetPoint(1).y, 1.5, 1e-5);
        EXPECT_NEAR(out.GetPoint(2).x, 6.0, 1e-5);
        EXPECT_NEAR(out.GetPoint(2).y, 3.0, 1e-5);
        EXPECT_EQ(out.GetPoint(3), GR_Point2d(9, 4.5));
    }
}

struct FewSamplesCase
{
    std::vector<GR_Point2d> samples;
    std::vector<GR_Point2d> expected;
};

TEST(BezierPathFitter, FewSamplesGiveALineOrNothing)
{
    // Samples closer than the subdivision step (three times the tolerance), so that subdividing adds none.
    const FewSamplesCase cases[] = {
        {{}, {}},
        {{{3, 4}}, {}},
        {{{0, 0}, {2, 1}}, {{0, 0}, {2, 1}}},
        {{{0, 0}, {2, 2.5}, {3, 1}}, {{0, 0}, {3, 1}}},
    };
    for (const FewSamplesCase& c : cases) {
        for (Fitter fitter : {PlainFitter(1.0), StandardFitter(1.0)}) {
            // The output starts with two points, so an empty result proves that Fit clears what it
            // is given.
            GR_BezierPath2d out = BezierPath2dFitterPolyline({{7, 7}, {8, 8}});
            fitter.Fit(BezierPath2dFitterPolyline(c.samples), out, false);
            EXPECT_EQ(PointsOf(out), c.expected);
            EXPECT_EQ(out.GetNumBoundaries(), c.expected.size());
        }
    }
}

TEST(BezierPathFitter, FindCornersOfTooFewSamples)
{
    Fitter fitter = StandardFitter(1.0);
    // Both outputs hold old content, which has to disappear even when there is nothing to find.
    std::vector<int> corners{5};
    GR_BezierPath2d samples = BezierPath2dFitterPolyline({{7, 7}});
    fitter.FindCorners(GR_BezierPath2d(), samples, corners);
    EXPECT_TRUE(corners.empty());
    EXPECT_TRUE(samples.IsEmpty());
    fitter.FindCorners(BezierPath2dFitterPolyline({{1, 2}}), samples, corners);
    // A single sample is first and last at once and is reported once, as index 0.
    EXPECT_EQ(corners, (std::vector<int>{0}));
    EXPECT_EQ(samples, BezierPath2dFitterPolyline({{1, 2}}));
}

TEST(BezierPathFitter, ShortRunIsOneCubicWhateverItsError)
{
    // No cubic can follow this: y would have to be zero at both ends and twice between, and a
    // cubic has at most three zeros. With five samples the run is still not split.
    const GR_BezierPath2d zigzag = BezierPath2dFitterPolyline({{0, 0}, {1, 5}, {2, -5}, {3, 5}, {4, 0}});
    GR_BezierPath2d out;
    PlainFitter(0.1).Fit(zigzag, out, false);
    EXPECT_EQ(out.GetNumBezier(), 1u);
    EXPECT_EQ(out.GetPoint(0), GR_Point2d(0, 0));
    EXPECT_EQ(out.GetPoint(3), GR_Point2d(4, 0));
}

std::vector<GR_Point2d> LShape()
{
    std::vector<GR_Point2d> samples;
    for (int i = 0; i <= 100; ++i)
        samples.push_back(GR_Point2d(i, 0));
    // Starts at 1 so that the corner (100, 0) occurs once, at index 100 of 0 to 200.
    for (int i = 1; i <= 100; ++i)
        samples.push_back(GR_Point2d(100, i));
    return samples;
}

TEST(BezierPathFitter, CornersStaySharp)
{
    const GR_BezierPath2d input = BezierPath2dFitterPolyline(LShape());
    Fitter fitter = PlainFitter(1.0, Fitter::CurvatureCornerDetection);
    std::vector<int> corners;
    GR_BezierPath2d samples;
    fitter.FindCorners(input, samples, corners);
    // The first and last sample count as corners too, so neighbouring entries bound the runs
    // between them.
    EXPECT_EQ(corners, (std::vector<int>{0, 100, 200}));
    EXPECT_EQ(samples, input);

    GR_BezierPath2d out;
    fitter.Fit(input, out, false);
    // The flag keeps the test from passing when no joint lies at the corner, in which case the
    // angle below would never be checked.
    bool cornerIsJoint = false;
    for (unsigned k = 1; k + 1 < out.GetNumBoundaries(); ++k) {
        if (out.GetBoundaryPoint(k) != GR_Point2d(100, 0))
            continue;
        cornerIsJoint = true;
        const unsigned joint = out.GetBoundaryIndex(k);
        const GR_Vector2d in = out.GetPoint(joint) - out.GetPoint(joint - 1);
        const GR_Vector2d onward = out.GetPoint(joint + 1) - out.GetPoint(joint);
        EXPECT_NEAR(Dot(in, onward), 0.0, 1e-3); // a right angle, not a rounded joint
    }
    EXPECT_TRUE(cornerIsJoint);
    EXPECT_LE(MaxDistance(out, LShape(), 2.0), 1.0 + 1e-3);
}

TEST(BezierPathFitter, WithoutCornerDetectionEveryJointIsSmooth)
{
    GR_BezierPath2d out;
    PlainFitter(1.0).Fit(BezierPath2dFitterPolyline(LShape()), out, false);
    // With a single curve there would be no joint, and the smoothness check would hold without
    // testing anything.
    EXPECT_GT(out.GetNumBezier(), 1u);
    EXPECT_TRUE(JointsAreSmooth(out, 1e-4));
}

struct AccuracyCase
{
    std::string name;
    std::vector<GR_Point2d> samples;
    double tolerance;
};

TEST(BezierPathFitter, FitStaysWithinTheToleranceOfSampledCurves)
{
    // Three quarters of a circle of radius 200 are about 942 long, so 942 steps put the samples
    // roughly one unit apart.
    const auto arc = [](double a) { return GR_Point2d(200 * std::cos(a), 200 * std::sin(a)); };
    const auto wave = [](double x) { return GR_Point2d(x, 30 * std::sin(x / 20)); };
    const auto spiral = [](double a) { return GR_Point2d(a * 8 * std::cos(a), a * 8 * std::sin(a)); };
    const GR_Bezier2d loop = Curve({{0, 0}, {400, 300}, {-200, 300}, {200, 0}});
    const auto cubic = [&](double t) { return loop.Evaluate(t); };
    const double turn = 1.5 * std::numbers::pi;
    const AccuracyCase cases[] = {
        {"arc, tolerance 0.5", Sample(arc, 0, turn, 942), 0.5},
        {"arc, tolerance 5", Sample(arc, 0, turn, 942), 5.0},
        {"wave, tolerance 1", Sample(wave, 0, 400, 800), 1.0},
        {"wave, tolerance 0.25", Sample(wave, 0, 400, 1600), 0.25},
        {"spiral, tolerance 2", Sample(spiral, 0.5, 12, 1200), 2.0},
        {"looped cubic, tolerance 1", Sample(cubic, 0, 1, 1000), 1.0},
    };
    for (const AccuracyCase& c : cases) {
        SCOPED_TRACE(c.name);
        GR_BezierPath2d out;
        StandardFitter(c.tolerance).Fit(BezierPath2dFitterPolyline(c.samples), out, false);
        // Ends the test early if nothing was fitted, because the lines below read the first and
        // last point of the result.
        ASSERT_GT(out.GetNumBezier(), 0u);
        EXPECT_LT(Distance(out.GetPoint(0), c.samples.front()), 1e-4);
        EXPECT_LT(Distance(out.GetBoundaryPoint(out.GetNumBoundaries() - 1), c.samples.back()), 1e-4);
        // A fit, not a copy: far fewer curves than samples.
        EXPECT_LT(out.GetNumBezier() * 8, c.samples.size());
        // Points are stored in single precision, hence the small allowance.
        EXPECT_LE(MaxDistance(out, c.samples, 2 * c.tolerance), c.tolerance + 1e-3);
    }
}

TEST(BezierPathFitter, CurvedInputIsFlattenedBeforeFitting)
{
    // For a quarter circle of radius r the control legs are r * 4 / 3 * (sqrt(2) - 1), about
    // 55.228 for r = 100. The input then follows the circle closely enough to use 100 as the
    // expected radius.
    const double k = 55.228;
    const GR_BezierPath2d circle = MakeUniformPath(
        3, {{100, 0}, {100, k}, {k, 100}, {0, 100}, {-k, 100}, {-100, k}, {-100, 0}, {-100, -k}, {-k, -100}});
    GR_BezierPath2d out;
    StandardFitter(0.5).Fit(circle, out, false);
    ASSERT_GT(out.GetNumBezier(), 0u);
    for (unsigned k2 = 0; k2 < out.GetNumBezier(); ++k2) {
        GR_Bezier2d curve(3, GR_Constants::Closed, GR_Constants::Closed);
        out.GetBezier(k2, curve);
        // Points on the fitted curves are tested here, not samples, so a bulge between samples
        // would be noticed. The margin of 0.6 is the tolerance of 0.5 plus a little for the input
        // and the flattening.
        for (int i = 0; i <= 16; ++i) {
            const GR_Point2d p = curve.Evaluate(i / 16.0);
            EXPECT_NEAR(std::hypot(p.x, p.y), 100.0, 0.6);
        }
    }
}

// These variants are held to looser limits than the standard one: the ends must be met and the
// joints smooth, but the distance may reach 5 at a tolerance of 1.
TEST(BezierPathFitter, OtherMethodsCoverTheWholeRun)
{
    const std::vector<GR_Point2d> samples =
        Sample([](double x) { return GR_Point2d(x, 30 * std::sin(x / 20)); }, 0, 400, 800);
    const Fitter fitters[] = {
        Fitter(1.0, 3, Fitter::IncrementalMethod, Fitter::ChordLengthParametrization, Fitter::CurvatureCornerDetection,
               Fitter::SubdivideLinearInterpolation, Fitter::NoTangentOptimization, 3, 100.0),
        Fitter(1.0, 3, Fitter::RecursiveMethod, Fitter::CentripetalParametrization, Fitter::NoCornerDetection,
               Fitter::NoLinearInterpolation, Fitter::GlobalTangentOptimization, 3, 100.0),
        Fitter(1.0, 3, Fitter::RecursiveMethod, Fitter::UniformParametrization, Fitter::NoCornerDetection,
               Fitter::NoLinearInterpolation, Fitter::NoTangentOptimization, 0, 100.0),
    };
    for (Fitter fitter : fitters) {
        GR_BezierPath2d out;
        fitter.Fit(BezierPath2dFitterPolyline(samples), out, false);
        ASSERT_GT(out.GetNumBezier(), 1u);
        EXPECT_LT(Distance(out.GetPoint(0), samples.front()), 1e-4);
        EXPECT_LT(Distance(out.GetBoundaryPoint(out.GetNumBoundaries() - 1), samples.back()), 1e-4);
        // The wave has no sharp turn, so joints have to be smooth even for the variant that looks
        // for corners.
        EXPECT_TRUE(JointsAreSmooth(out, 1e-3));
        EXPECT_LE(MaxDistance(out, samples, 10.0), 5.0);
    }
}

TEST(BezierPathFitter, SolveTridiagonalSolvesAndRefusesAZeroPivot)
{
    // 2 1 0     x0     (4, 1)
    // 1 3 1  *  x1  =  (10, 2)
    // 0 1 2     x2     (8, 3)
    const std::vector<double> lower{0, 1, 1}, diagonal{2, 3, 2}, upper{1, 1, 0};
    const std::vector<GR_Vector2d> right{{4, 1}, {10, 2}, {8, 3}};
    std::vector<GR_Vector2d> x;
    // By hand the solution is (1, 0.5), (2, 0), (3, 1.5). Row 1 then gives 1 + 3 * 2 + 3 = 10 for
    // x and 0.5 + 0 + 1.5 = 2 for y.
    ASSERT_TRUE(Fitter::SolveTridiagonal(lower, diagonal, upper, right, x));
    ASSERT_EQ(x.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const GR_Vector2d row = x[i] * diagonal[i] + (i > 0 ? x[i - 1] * lower[i] : GR_Vector2d()) +
                                (i < 2 ? x[i + 1] * upper[i] : GR_Vector2d());
        EXPECT_NEAR(row.x, right[i].x, 1e-12);
        EXPECT_NEAR(row.y, right[i].y, 1e-12);
    }
    // This matrix can be inverted, its determinant being -2, but rows are not exchanged, so a zero
    // in the first pivot is refused. An empty system is refused as well.
    EXPECT_FALSE(Fitter::SolveTridiagonal(lower, {0, 3, 2}, upper, right, x));
    EXPECT_FALSE(Fitter::SolveTridiagonal({}, {}, {}, {}, x));
}

TEST(BezierPathFitter, SolveCyclicTridiagonalHonoursTheCorners)
{
    const std::vector<double> lower{0, 1, 1, 1}, diagonal{4, 4, 4, 4}, upper{1, 1, 1, 0};
    const double bottomLeft = 1.0; // row 3, column 0
    // The two corner values differ, so swapping them would break rows 0 and 3.
    const double topRight = 2.0;   // row 0, column 3
    const std::vector<GR_Vector2d> right{{1, 0}, {2, 1}, {3, 0}, {4, 1}};
    std::vector<GR_Vector2d> x;
    ASSERT_TRUE(Fitter::SolveCyclicTridiagonal(lower, diagonal, upper, right, x, bottomLeft, topRight));
    ASSERT_EQ(x.size(), 4u);
    const GR_Vector2d rows[] = {
        x[0] * 4.0 + x[1] + x[3] * topRight,
        x[0] + x[1] * 4.0 + x[2],
        x[1] + x[2] * 4.0 + x[3],
        x[0] * bottomLeft + x[2] + x[3] * 4.0,
    };
    // Multiplying back checks the solution without a second solver. Row 0, for example, must give
    // 4 x0 + x1 + 2 x3 = (1, 0).
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(rows[i].x, right[i].x, 1e-12);
        EXPECT_NEAR(rows[i].y, right[i].y, 1e-12);
    }
    // With two rows the corners fall on the places already held by upper[0] and lower[1], and the
    // solver turns such a system down.
    EXPECT_FALSE(Fitter::SolveCyclicTridiagonal({0, 1}, {4, 4}, {1, 0}, {{1, 0}, {1, 0}}, x, 1.0, 1.0));
}

} // namespace
