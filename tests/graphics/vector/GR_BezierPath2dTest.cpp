#include "graphics/vector/GR_BezierPath2d.h"

#include "PathTestSupport.h"
#include "graphics/vector/GR_Grid.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <stdexcept>

namespace {

// Two cubic curves: an arch over [0, 10] and a dip over [10, 20].
GR_BezierPath2d TwoCubics()
{
    return MakeUniformPath(3, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {10, -10}, {20, -10}, {20, 0}});
}

void ExpectNear(const GR_Point2d& actual, const GR_Point2d& expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(BezierPath, EmptyPathHasNoCurveAndASegmentMakesOneLine)
{
    GR_BezierPath2d path;
    EXPECT_EQ(path.GetNumBoundaries(), 0u);
    EXPECT_EQ(path.GetNumBezier(), 0u);
    path.Append(GR_Segment2d({1, 2}, {3, 4}, GR_Constants::Closed, GR_Constants::Closed));
    EXPECT_EQ(BoundariesOf(path), (std::vector<unsigned>{0, 1}));
    ASSERT_EQ(path.GetNumBezier(), 1u);
    GR_Bezier2d curve(3, GR_Constants::Closed, GR_Constants::Closed);
    path.GetBezier(0, curve);
    EXPECT_EQ(curve.GetDegree(), 1u);
    EXPECT_EQ(curve.GetPoint(1), GR_Point2d(3, 4));
}

TEST(BezierPath, AppendedPathStartsAtTheLastBoundaryWhateverItsFirstPoint)
{
    GR_BezierPath2d path = MakePolyline({{0, 0}, {1, 1}});
    path.Append(MakePolyline({{2, 2}, {3, 3}}));
    EXPECT_EQ(PointsOf(path), (std::vector<GR_Point2d>{{0, 0}, {1, 1}, {3, 3}}));
    EXPECT_EQ(BoundariesOf(path), (std::vector<unsigned>{0, 1, 2}));
}

TEST(BezierPath, AppendedPathKeepsItsFirstPointAfterAnOpenEnd)
{
    GR_BezierPath2d path;
    path.Append({0, 0}, true);
    path.Append({1, 1}, false);
    path.Append(MakePolyline({{2, 2}, {3, 3}}));
    EXPECT_EQ(path.GetNumPoints(), 4u);
    EXPECT_EQ(BoundariesOf(path), (std::vector<unsigned>{0, 2, 3}));
}

TEST(BezierPath, AppendReverseDropsTheSharedEnd)
{
    GR_BezierPath2d path = MakePolyline({{0, 0}, {1, 1}});
    path.AppendReverse(MakeUniformPath(2, {{5, 5}, {4, 0}, {2, 2}}));
    EXPECT_EQ(PointsOf(path), (std::vector<GR_Point2d>{{0, 0}, {1, 1}, {4, 0}, {5, 5}}));
    EXPECT_EQ(BoundariesOf(path), (std::vector<unsigned>{0, 1, 3}));
}

TEST(BezierPath, AppendFromAndAppendToTakeCurveRanges)
{
    const GR_BezierPath2d source = MakePolyline({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    GR_BezierPath2d from;
    from.Append({9, 9}, true);
    from.AppendFrom(source, 2);
    EXPECT_EQ(PointsOf(from), (std::vector<GR_Point2d>{{9, 9}, {3, 0}}));
    EXPECT_EQ(BoundariesOf(from), (std::vector<unsigned>{0, 1}));

    GR_BezierPath2d to;
    to.AppendTo(source, 2);
    EXPECT_EQ(PointsOf(to), (std::vector<GR_Point2d>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(BoundariesOf(to), (std::vector<unsigned>{0, 1, 2}));
}

TEST(BezierPath, InsertPointAtAnIntegerParameterChangesNothing)
{
    GR_BezierPath2d path = TwoCubics();
    EXPECT_FALSE(path.InsertPoint(2.0));
    EXPECT_FALSE(path.InsertPoint(1.0));
    EXPECT_EQ(path, TwoCubics());
}

TEST(BezierPath, InsertPointSplitsACurveAtAGridPoint)
{
    GR_BezierPath2d path = TwoCubics();
    const GR_Point2d expected = GR_Grid::Snap(path.Evaluate(1.5));
    ASSERT_TRUE(path.InsertPoint(1.5));
    EXPECT_EQ(path.GetNumPoints(), 10u);
    EXPECT_EQ(BoundariesOf(path), (std::vector<unsigned>{0, 3, 6, 9}));
    const GR_Point2d inserted = path.GetBoundaryPoint(2);
    EXPECT_TRUE(IsOnGrid(inserted.x) && IsOnGrid(inserted.y));
    ExpectNear(inserted, expected, 1e-6);
    ExpectNear(path.Evaluate(3.0), GR_Point2d(20, 0), 0.0);
}

TEST(BezierPath, InsertPointsRenumbersTheRemainingParameters)
{
    GR_BezierPath2d path = TwoCubics();
    std::vector<double> parameters{0.25, 0.5, 1.5};
    EXPECT_TRUE(path.InsertPoints(parameters));
    EXPECT_EQ(parameters, (std::vector<double>{1.0, 2.0, 4.0}));
    EXPECT_EQ(path.GetNumBezier(), 5u);
}

TEST(BezierPath, SplitAtABoundaryGivesBothPartsThePoint)
{
    GR_BezierPath2d first, second;
    TwoCubics().Split(1.0, first, second);
    EXPECT_EQ(first.GetNumBezier(), 1u);
    EXPECT_EQ(second.GetNumBezier(), 1u);
    EXPECT_EQ(first.GetPoint(3), GR_Point2d(10, 0));
    EXPECT_EQ(second.GetPoint(0), GR_Point2d(10, 0));
}

TEST(BezierPath, SplitInsideACurveCutsIt)
{
    const GR_BezierPath2d path = TwoCubics();
    GR_BezierPath2d first, second;
    path.Split(0.5, first, second);
    EXPECT_EQ(BoundariesOf(first), (std::vector<unsigned>{0, 3}));
    EXPECT_EQ(BoundariesOf(second), (std::vector<unsigned>{0, 3, 6}));
    ExpectNear(first.GetPoint(3), path.Evaluate(0.5), 1e-5);
    EXPECT_EQ(second.GetPoint(0), first.GetPoint(3));
}

TEST(BezierPath, TruncateKeepsTheRangeBetweenTwoParameters)
{
    const GR_BezierPath2d path = TwoCubics();
    GR_BezierPath2d across = path;
    across.Truncate(1.7, 0.2);
    EXPECT_EQ(across.GetNumBezier(), 2u);
    ExpectNear(across.GetPoint(0), path.Evaluate(0.2), 1e-5);
    ExpectNear(across.GetPoint(across.GetNumPoints() - 1), path.Evaluate(1.7), 1e-5);

    GR_BezierPath2d inside = path;
    inside.Truncate(0.2, 0.7);
    EXPECT_EQ(inside.GetNumBezier(), 1u);
    ExpectNear(inside.GetPoint(0), path.Evaluate(0.2), 1e-5);
    ExpectNear(inside.GetPoint(3), path.Evaluate(0.7), 1e-5);
}

TEST(BezierPath, TruncateAtBoundariesDropsWholeCurves)
{
    GR_BezierPath2d path = TwoCubics();
    path.TruncateTo(1.0);
    EXPECT_EQ(PointsOf(path), (std::vector<GR_Point2d>{{10, 0}, {10, -10}, {20, -10}, {20, 0}}));
    EXPECT_EQ(BoundariesOf(path), (std::vector<unsigned>{0, 3}));
    path = TwoCubics();
    path.TruncateFrom(1.0);
    EXPECT_EQ(BoundariesOf(path), (std::vector<unsigned>{0, 3}));
    EXPECT_EQ(path.GetPoint(3), GR_Point2d(10, 0));
}

// Paths of up to forty curves, of one degree (stored in the uniform form) or of mixed degrees.
GR_BezierPath2d RandomPath(std::mt19937& random, bool uniform)
{
    std::uniform_real_distribution<float> coordinate(-1000.0f, 1000.0f);
    const unsigned curves = 1 + static_cast<unsigned>(random() % 40);
    const unsigned uniformDegree = 1 + static_cast<unsigned>(random() % 3);
    GR_BezierPath2d path;
    path.Append(GR_Point2d(coordinate(random), coordinate(random)), true);
    for (unsigned k = 0; k < curves; ++k) {
        const unsigned degree = uniform ? uniformDegree : 1 + static_cast<unsigned>(random() % 3);
        for (unsigned i = 1; i <= degree; ++i)
            path.Append(GR_Point2d(coordinate(random), coordinate(random)), i == degree);
    }
    if (uniform)
        path.OptimizeMemory();
    return path;
}

// Whole and fractional parameters, the path's ends among them, and now and then one a little outside it.
double RandomParameter(std::mt19937& random, unsigned curves)
{
    const unsigned whole = static_cast<unsigned>(random() % (curves + 1));
    switch (random() % 5) {
    case 0:
        return whole;
    case 1:
        return random() % 2 ? 0.0 : curves;
    case 2:
        return random() % 2 ? -0.25 : curves + 0.5;
    default:
        return std::min<double>(curves, whole + std::uniform_real_distribution<double>(0.0, 1.0)(random));
    }
}

void ExpectSameBits(const GR_BezierPath2d& actual, const GR_BezierPath2d& expected)
{
    ASSERT_EQ(actual.GetNumPoints(), expected.GetNumPoints());
    for (unsigned i = 0; i < actual.GetNumPoints(); ++i) {
        EXPECT_EQ(std::bit_cast<uint32_t>(actual.GetStoredPoint(i).x),
                  std::bit_cast<uint32_t>(expected.GetStoredPoint(i).x));
        EXPECT_EQ(std::bit_cast<uint32_t>(actual.GetStoredPoint(i).y),
                  std::bit_cast<uint32_t>(expected.GetStoredPoint(i).y));
    }
    EXPECT_EQ(BoundariesOf(actual), BoundariesOf(expected));
    EXPECT_EQ(actual.GetUniformDegree(), expected.GetUniformDegree());
}

TEST(BezierPath, APieceIsToTheBitTheCopyTruncatedToItsParameters)
{
    std::mt19937 random(200);
    for (int round = 0; round < 4000; ++round) {
        const GR_BezierPath2d path = RandomPath(random, round % 2 == 0);
        const unsigned curves = path.GetNumBezier();
        const double a = RandomParameter(random, curves);
        // Every fourth piece lies within one curve, or is one parameter wide.
        const double b = round % 4 == 1 ? a
                                        : (round % 4 == 3 ? std::floor(a) + 0.5 * (a - std::floor(a))
                                                          : RandomParameter(random, curves));
        GR_BezierPath2d truncated = path;
        truncated.Truncate(a, b);
        SCOPED_TRACE(::testing::Message() << "round " << round << ": " << a << " to " << b << " of " << curves);
        ExpectSameBits(path.GetPiece(a, b), truncated);
        if (::testing::Test::HasFailure())
            return;
    }
}

struct OptimizeCase
{
    std::vector<unsigned> boundaries;
    int expected;
};

TEST(BezierPath, OptimizeMemoryTakesTheUniformFormOnlyForEqualDegrees)
{
    const OptimizeCase cases[] = {{{0, 3, 6}, 3}, {{0, 3, 5}, 0}, {{0}, 0}};
    for (const OptimizeCase& c : cases) {
        GR_BezierPath2d path;
        const unsigned last = c.boundaries.back();
        for (unsigned i = 0; i <= last; ++i) {
            const bool boundary = std::find(c.boundaries.begin(), c.boundaries.end(), i) != c.boundaries.end();
            path.Append(GR_Point2d(i, i * i), boundary);
        }
        const GR_BezierPath2d explicitForm = path;
        EXPECT_EQ(path.OptimizeMemory(), c.expected);
        EXPECT_EQ(path.GetUniformDegree(), c.expected);
        EXPECT_EQ(BoundariesOf(path), c.boundaries);
        EXPECT_EQ(path, explicitForm);
        path.RecomputeIndices();
        EXPECT_EQ(path.GetUniformDegree(), 0);
        EXPECT_EQ(BoundariesOf(path), c.boundaries);
    }
}

TEST(BezierPath, EditingAUniformPathMakesItExplicit)
{
    GR_BezierPath2d path = TwoCubics();
    ASSERT_EQ(path.OptimizeMemory(), 3);
    path.Append(GR_Point2d(30, 0), true);
    EXPECT_EQ(path.GetUniformDegree(), 0);
    EXPECT_EQ(BoundariesOf(path), (std::vector<unsigned>{0, 3, 6, 7}));
}

TEST(BezierPath, EraseKeepsTheBoundaryMarksOfTheRemainingPoints)
{
    GR_BezierPath2d path = TwoCubics();
    path.Erase(1, 3);
    EXPECT_EQ(PointsOf(path), (std::vector<GR_Point2d>{{0, 0}, {10, 0}, {10, -10}, {20, -10}, {20, 0}}));
    EXPECT_EQ(BoundariesOf(path), (std::vector<unsigned>{0, 1, 4}));
}

TEST(BezierPath, ReverseMirrorsPointsAndBoundaries)
{
    GR_BezierPath2d path = MakePolyline({{0, 0}, {1, 0}});
    path.Append(Curve({{1, 0}, {2, 1}, {3, 0}}));
    ASSERT_EQ(BoundariesOf(path), (std::vector<unsigned>{0, 1, 3}));
    GR_BezierPath2d reversed;
    path.GetReverse(reversed);
    EXPECT_EQ(PointsOf(reversed), (std::vector<GR_Point2d>{{3, 0}, {2, 1}, {1, 0}, {0, 0}}));
    EXPECT_EQ(BoundariesOf(reversed), (std::vector<unsigned>{0, 2, 3}));
    reversed.Reverse();
    EXPECT_EQ(reversed, path);
}

TEST(BezierPath, SetBezierOfAnotherDegreeShiftsTheLaterCurves)
{
    GR_BezierPath2d path = MakePolyline({{0, 0}, {3, 0}});
    path.Append(Curve({{3, 0}, {4, 1}, {5, 0}}));
    path.SetBezier(0, Curve({{0, 0}, {1, 1}, {2, 1}, {3, 0}}));
    EXPECT_EQ(PointsOf(path), (std::vector<GR_Point2d>{{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 1}, {5, 0}}));
    EXPECT_EQ(BoundariesOf(path), (std::vector<unsigned>{0, 3, 5}));
    path.SetBezier(1, Curve({{3, 0}, {5, 0}}));
    EXPECT_EQ(PointsOf(path), (std::vector<GR_Point2d>{{0, 0}, {1, 1}, {2, 1}, {3, 0}, {5, 0}}));
    EXPECT_EQ(BoundariesOf(path), (std::vector<unsigned>{0, 3, 4}));
}

TEST(BezierPath, StraightenTurnsFlatCurvesIntoLines)
{
    GR_BezierPath2d path = MakeUniformPath(3, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 0}});
    path.Straighten();
    EXPECT_EQ(PointsOf(path), (std::vector<GR_Point2d>{{0, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 0}}));
    EXPECT_EQ(BoundariesOf(path), (std::vector<unsigned>{0, 1, 4}));
}

TEST(BezierPath, EvaluateGivesBoundaryPointsExactly)
{
    const GR_BezierPath2d path = TwoCubics();
    EXPECT_EQ(path.Evaluate(1.0), GR_Point2d(10, 0));
    EXPECT_EQ(path.Evaluate(2.0), GR_Point2d(20, 0));
    ExpectNear(path.Evaluate(0.5), GR_Point2d(5, 7.5), 1e-12);
    ExpectNear(path.Evaluate(1.5), GR_Point2d(15, -7.5), 1e-12);
}

TEST(BezierPath, EvaluateAndRoundAtBoundariesHasNoDirectionBeyondTheEnds)
{
    const GR_BezierPath2d path = TwoCubics();
    GR_Segment2d::PointInfo info;
    path.EvaluateAndRound(0.0, info);
    EXPECT_EQ(info.m_backward, GR_Vector2d());
    EXPECT_GT(info.m_forward.y, 0.0);
    path.EvaluateAndRound(2.0, info);
    EXPECT_EQ(info.m_forward, GR_Vector2d());
    EXPECT_LT(info.m_backward.y, 0.0);
    EXPECT_EQ(info.m_t, 2.0);
    path.EvaluateAndRound(1.0, info);
    EXPECT_EQ(info.m_point, GR_Point2d(10, 0));
    EXPECT_GT(info.m_backward.y, 0.0); // back up the arch
    EXPECT_LT(info.m_forward.y, 0.0);  // on down into the dip
    path.EvaluateAndRound(0.5, info);
    EXPECT_EQ(info.m_t, 0.5);
    EXPECT_EQ(info.m_point, GR_Point2d(5, 7.5));
}

// The record at t as the path's curves give it, each curve built whole: what the path must reproduce to the bit.
GR_Segment2d::PointInfo EvaluateAndRoundCurveByCurve(const GR_BezierPath2d& path, double t)
{
    const unsigned curves = path.GetNumBezier();
    const double clamped = std::clamp(t, 0.0, static_cast<double>(curves));
    GR_Segment2d::PointInfo info;
    GR_Bezier2d bezier(3, GR_Constants::Closed, GR_Constants::Closed);
    if (std::floor(clamped) == clamped) {
        const unsigned k = static_cast<unsigned>(clamped);
        info.m_point = GR_Grid::Snap(path.GetBoundaryPoint(k));
        if (k >= 1) {
            path.GetBezier(k - 1, bezier);
            info.m_backward = -bezier.GetToTangent();
        }
        if (k < curves) {
            path.GetBezier(k, bezier);
            info.m_forward = bezier.GetFromTangent();
        }
    } else {
        const unsigned k = static_cast<unsigned>(std::floor(clamped));
        path.GetBezier(k, bezier);
        bezier.EvaluateAndRound(clamped - k, info);
    }
    info.m_t = t;
    return info;
}

std::vector<uint64_t> Bits(std::initializer_list<double> values)
{
    std::vector<uint64_t> bits;
    for (double v : values)
        bits.push_back(std::bit_cast<uint64_t>(v));
    return bits;
}

std::vector<uint64_t> Bits(const GR_Segment2d::PointInfo& info)
{
    return Bits({info.m_point.x, info.m_point.y, info.m_backward.x, info.m_backward.y, info.m_forward.x,
                 info.m_forward.y, info.m_t});
}

std::vector<uint64_t> Bits(const GR_Bezier2d& curve)
{
    std::vector<uint64_t> bits = Bits({curve.GetTFrom(), curve.GetTTo(), curve.GetBox().GetMin().x,
                                       curve.GetBox().GetMin().y, curve.GetBox().GetMax().x, curve.GetBox().GetMax().y});
    bits.push_back(curve.GetDegree());
    bits.push_back(curve.GetStartKind());
    bits.push_back(curve.GetEndKind());
    for (unsigned i = 0; i <= curve.GetDegree(); ++i) {
        const std::vector<uint64_t> point = Bits({curve.GetPoint(i).x, curve.GetPoint(i).y});
        bits.insert(bits.end(), point.begin(), point.end());
    }
    return bits;
}

struct EvaluationCase
{
    const char* name;
    GR_BezierPath2d path;
};

// Lines read directly and curves built whole, side by side and at the ends, with coordinates that round.
std::vector<EvaluationCase> EvaluationCases()
{
    // A line, a cubic, a line, a quadratic, a line.
    GR_BezierPath2d mixed;
    const std::pair<GR_Point2d, bool> mixedPoints[] = {
        {{0.1, -3.7}, true},  {{7.3, 2.9}, true},  {{9.1, 8.8}, false}, {{15.2, 8.1}, false}, {{17.9, 1.3}, true},
        {{23.3, -4.1}, true}, {{31.7, 0.6}, false}, {{40.2, 12.9}, true}, {{51.1, 3.3}, true}};
    for (const auto& [point, boundary] : mixedPoints)
        mixed.Append(point, boundary);
    GR_BezierPath2d uniformLines = MakePolyline({{0.3, 0.7}, {101.9, -33.1}, {-17.35, 250.2}, {-17.35, 250.2}});
    uniformLines.OptimizeMemory();
    GR_BezierPath2d uniformCubics = TwoCubics();
    uniformCubics.OptimizeMemory();
    return {
        {"lines", MakePolyline({{0.3, 0.7}, {101.9, -33.1}, {-17.35, 250.2}, {-17.35, 250.2}})},
        {"uniform lines", uniformLines},
        {"lines, a cubic and a quadratic", mixed},
        {"huge line", MakePolyline({{-3.3e7, 1.7e7}, {2.9e7, -1.1e7}})},
        {"cubics", TwoCubics()},
        {"uniform cubics", uniformCubics},
    };
}

TEST(BezierPath, EvaluateAndRoundGivesTheCurvesOwnRecordToTheBit)
{
    for (const EvaluationCase& c : EvaluationCases()) {
        const double curves = c.path.GetNumBezier();
        const double below1 = std::nextafter(1.0, 0.0);
        for (double t : {-1.0, 0.0, 1e-300, 0.1, 1.0 / 3.0, 0.5, below1, 1.0, 1.0 + 1e-9, 1.75, curves - 1e-12,
                         curves, curves + 5.0}) {
            GR_Segment2d::PointInfo info;
            c.path.EvaluateAndRound(t, info);
            EXPECT_EQ(Bits(info), Bits(EvaluateAndRoundCurveByCurve(c.path, t))) << c.name << " at t = " << t;
        }
    }
}

TEST(BezierPath, RangeBezierIsTheCurveWithTheRangeAndKindsAsked)
{
    using GR_Constants::Closed;
    using GR_Constants::Open;
    for (const EvaluationCase& c : EvaluationCases()) {
        for (unsigned k = 0; k < c.path.GetNumBezier(); ++k) {
            for (const auto& [start, end] : {std::pair(Closed, Closed), std::pair(Open, Closed), std::pair(Closed, Open)}) {
                GR_Bezier2d expected(3, Closed, Closed);
                c.path.GetBezier(k, expected);
                expected.SetStartKind(start);
                expected.SetEndKind(end);
                expected.SetRange(k, k + 1.0);
                EXPECT_EQ(Bits(c.path.GetRangeBezier(k, start, end)), Bits(expected)) << c.name << ", curve " << k;
            }
        }
        EXPECT_THROW(c.path.GetRangeBezier(c.path.GetNumBezier(), Closed, Closed), std::out_of_range) << c.name;
    }
}

// True when `ask` throws std::logic_error itself rather than std::out_of_range, which derives from it.
template <typename Ask>
bool RefusesTheDegree(const Ask& ask)
{
    try {
        ask();
    } catch (const std::out_of_range&) {
        return false;
    } catch (const std::logic_error&) {
        return true;
    }
    return false;
}

TEST(BezierPath, CurvesOfMoreThanFourPointsAreRefusedAsIndexedOrUniform)
{
    GR_BezierPath2d indexed = MakeUniformPath(4, {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}, {6, 0}, {7, 1}, {8, 0}});
    GR_BezierPath2d uniform = indexed;
    ASSERT_EQ(uniform.OptimizeMemory(), 4);
    for (const GR_BezierPath2d* path : {&indexed, &uniform}) {
        GR_Bezier2d curve(3, GR_Constants::Closed, GR_Constants::Closed);
        GR_Segment2d::PointInfo info;
        EXPECT_TRUE(RefusesTheDegree([&] { path->GetBezier(1, curve); }));
        EXPECT_TRUE(RefusesTheDegree([&] { path->GetRangeBezier(0, GR_Constants::Closed, GR_Constants::Closed); }));
        EXPECT_TRUE(RefusesTheDegree([&] { path->EvaluateAndRound(1.5, info); }));
        EXPECT_TRUE(RefusesTheDegree([&] { path->EvaluateAndRound(1.0, info); }));
        EXPECT_THROW(path->GetBezier(2, curve), std::out_of_range);
    }
}

TEST(BezierPath, FromTangentSkipsCurvesWithoutDirection)
{
    GR_BezierPath2d path = MakeUniformPath(3, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 2}, {3, 2}, {3, 1}});
    // The second curve is small, so its chord stands for it.
    EXPECT_EQ(path.GetFromTangent(), GR_Vector2d(2, 0));
    EXPECT_EQ(GR_BezierPath2d().GetFromTangent(), GR_Vector2d());
}

TEST(BezierPath, EqualityComparesPointsAndBoundaries)
{
    GR_BezierPath2d uniform = TwoCubics();
    uniform.OptimizeMemory();
    EXPECT_EQ(uniform, TwoCubics());
    GR_BezierPath2d moved = TwoCubics();
    moved.SetPoint(4, {10, -9});
    EXPECT_NE(moved, TwoCubics());
    const GR_BezierPath2d quadratics = MakeUniformPath(2, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {10, -10}});
    const GR_BezierPath2d polyline = MakePolyline({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {10, -10}});
    EXPECT_NE(quadratics, polyline);
}

TEST(BezierPath, LessXYOrdersBySizeThenCoordinatesThenDegrees)
{
    const GR_BezierPath2d::BezierPath2dLessXY less;
    const GR_BezierPath2d shortPath = MakePolyline({{5, 5}, {6, 6}});
    const GR_BezierPath2d longPath = MakePolyline({{0, 0}, {1, 1}, {2, 2}});
    const GR_BezierPath2d quadratic = MakeUniformPath(2, {{0, 0}, {1, 1}, {2, 2}});
    const GR_BezierPath2d higherY = MakePolyline({{0, 0}, {1, 2}, {2, 2}});
    EXPECT_TRUE(less(shortPath, longPath));
    EXPECT_FALSE(less(longPath, shortPath));
    EXPECT_TRUE(less(quadratic, longPath)); // one curve before two
    EXPECT_TRUE(less(longPath, higherY));
    EXPECT_FALSE(less(longPath, longPath));

    std::set<GR_BezierPath2d, GR_BezierPath2d::BezierPath2dLessXY> paths{longPath, shortPath, quadratic, higherY,
                                                                         longPath};
    EXPECT_EQ(paths.size(), 4u);
}

// The store keeps its paths in their compact form (one uniform degree) and compares them with paths as they are
// built (a boundary per curve): the order must not depend on the form.
TEST(BezierPath, LessXYOrdersAPathAlikeInEitherForm)
{
    const std::vector<GR_BezierPath2d> paths = {
        MakePolyline({{0, 0}, {1, 1}, {2, 2}, {3, 3}}),
        MakePolyline({{0, 0}, {1, 1}, {2, 2}, {3, 4}}),
        MakeUniformPath(3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}),
        MakeUniformPath(3, {{0, 0}, {1, 1}, {2, 2}, {3, 4}}),
        MakePolyline({{0, 0}, {1, 1}, {2, 2}}),
        MakeUniformPath(2, {{0, 0}, {1, 1}, {2, 2}}),
        MakeUniformPath(2, {{0, 1}, {1, 1}, {2, 2}}),
        TwoCubics(),
    };
    auto compact = [](GR_BezierPath2d path) {
        path.OptimizeMemory();
        return path;
    };
    const GR_BezierPath2d::BezierPath2dLessXY less;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        for (std::size_t j = 0; j < paths.size(); ++j) {
            SCOPED_TRACE(testing::Message() << "paths " << i << " and " << j);
            const bool built = less(paths[i], paths[j]);
            EXPECT_EQ(less(compact(paths[i]), compact(paths[j])), built);
            EXPECT_EQ(less(compact(paths[i]), paths[j]), built);
            EXPECT_EQ(less(paths[i], compact(paths[j])), built);
        }
    }
    EXPECT_TRUE(less(MakeUniformPath(3, {{5, 5}, {1, 1}, {2, 2}, {3, 3}}), compact(paths[0])));
    EXPECT_FALSE(less(compact(paths[0]), compact(paths[0])));
}

TEST(BezierPath, MatrixProductMapsEveryPoint)
{
    GR_BezierPath2d path = TwoCubics();
    path.OptimizeMemory();
    const GR_BezierPath2d moved = path * GR_Matrix2x3::CreateTranslate({1, 2});
    EXPECT_EQ(moved.GetUniformDegree(), 0);
    EXPECT_EQ(BoundariesOf(moved), (std::vector<unsigned>{0, 3, 6}));
    EXPECT_EQ(moved.GetPoint(5), GR_Point2d(21, -8));
    path *= GR_Matrix2x3::CreateTranslate({1, 2});
    EXPECT_EQ(path, moved);
}

TEST(BezierPath, GrowingPastSixteenBitIndicesIsRefusedWithoutChange)
{
    GR_BezierPath2d path;
    for (unsigned i = 0; i < 65536; ++i)
        path.Append(GR_Point2d(i, 0), true);
    EXPECT_EQ(path.GetBoundaryIndex(65535), 65535u);
    EXPECT_THROW(path.Append(GR_Point2d(0, 1), true), std::length_error);
    EXPECT_THROW(path.Append(MakePolyline({{0, 0}, {1, 1}, {2, 2}})), std::length_error);
    EXPECT_EQ(path.GetNumPoints(), 65536u);
    EXPECT_EQ(path.GetNumBoundaries(), 65536u);
}

// A path keeps few points inside itself and more on the heap: copies, moves, appending a path to itself, splitting
// and reversing come out the same on both sides of that room, and when a path crosses it.
TEST(BezierPath, PathsOnBothSidesOfTheInlineRoomCopyMoveSplitAndGrowAlike)
{
    const unsigned room = GR_BezierPath2d::s_inlinePoints;
    for (const unsigned count : {1u, 2u, room - 1, room, room + 1, 2 * room + 3}) {
        SCOPED_TRACE(count);
        GR_BezierPath2d path;
        std::vector<GR_Point2d> points;
        for (unsigned i = 0; i < count; ++i) {
            points.emplace_back(i, (i * 7) % 5);
            path.Append(points.back(), true);
        }
        const GR_BezierPath2d copy(path);
        GR_BezierPath2d source(path);
        const GR_BezierPath2d moved(std::move(source));
        EXPECT_EQ(copy, path);
        EXPECT_EQ(moved, path);
        EXPECT_EQ(PointsOf(moved), points);

        GR_BezierPath2d twice(path);
        twice.Append(twice);
        std::vector<GR_Point2d> expected = points;
        expected.insert(expected.end(), points.begin() + 1, points.end());
        EXPECT_EQ(PointsOf(twice), expected);
        EXPECT_EQ(twice.GetNumBoundaries(), expected.size());

        GR_BezierPath2d reversed;
        path.GetReverse(reversed);
        EXPECT_EQ(PointsOf(reversed), std::vector<GR_Point2d>(points.rbegin(), points.rend()));

        if (count >= 3) {
            GR_BezierPath2d first;
            GR_BezierPath2d second;
            twice.Split(count - 1, first, second);
            EXPECT_EQ(first, path);
            EXPECT_EQ(PointsOf(second), std::vector<GR_Point2d>(expected.begin() + (count - 1), expected.end()));
            GR_BezierPath2d assigned(twice);
            assigned = first;
            EXPECT_EQ(assigned, path);
            assigned = std::move(twice);
            EXPECT_EQ(PointsOf(assigned), expected);
        }
    }
}

} // namespace
