/*
 * Checks what a path answers about itself and others: containment under both fill rules,
 * crossings, the first or last meeting or gap along it, closest point, polygon measures and boxes.
 * Path parameters tie the tests together: the whole part selects a curve, the fraction a place on
 * it. The directed searches take a from record and a best record; best is the far bound on entry
 * and the result on success. Several tests put one question to the path and to its single curves,
 * or with and without kept boxes, and demand the same answer, so that shortcuts at path level
 * cannot change results.
 */
#include "graphics/vector/GR_BezierPath2d.h"

#include "PathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

const GR_Constants::FillType EvenOdd = GR_Constants::EvenOdd;
const GR_Constants::FillType NonZero = GR_Constants::NonZeroWinding;

// With x0 < x1 and y0 < y1 the square runs counter-clockwise and repeats its first point to close.
// Its curves are bottom 0, right 1, top 2 and left 3, and the parameters expected in later tests
// depend on this order.
GR_BezierPath2d BezierPath2dQueriesSquare(double x0, double y0, double x1, double y1)
{
    return MakePolyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

GR_BezierPath2d Reversed(const GR_BezierPath2d& path)
{
    GR_BezierPath2d reversed;
    path.GetReverse(reversed);
    return reversed;
}

// Four cubics close to a circle of radius 100 around the origin, counter-clockwise.
GR_BezierPath2d BezierPath2dQueriesCircle()
{
    // The handle length is 100 * 4 / 3 * (sqrt(2) - 1), which puts the middle of each cubic on the
    // circle: (4 * 100 + 3 * 55.228) / 8 = 70.71 in both coordinates.
    const double k = 55.228;
    return MakeUniformPath(3, {{100, 0},
                               {100, k},
                               {k, 100},
                               {0, 100},
                               {-k, 100},
                               {-100, k},
                               {-100, 0},
                               {-100, -k},
                               {-k, -100},
                               {0, -100},
                               {k, -100},
                               {100, -k},
                               {100, 0}});
}

// One row of the table: a path, a point, and whether the point counts as contained under the
// even-odd and the non-zero rule.
struct ContainmentCase
{
    std::string name;
    GR_BezierPath2d path;
    GR_Point2d point;
    bool evenOdd;
    bool nonZero;
};

TEST(BezierPathContainment, TableForBothFillRules)
{
    const GR_BezierPath2d square = BezierPath2dQueriesSquare(0, 0, 10, 10);
    // The second lap raises the winding number of the inside to 2, which is even but not zero.
    // This is the row where the two rules must disagree.
    GR_BezierPath2d twice = square;
    twice.Append(square);
    const GR_BezierPath2d diamond = MakePolyline({{-10, 0}, {0, -10}, {10, 0}, {0, 10}, {-10, 0}});
    // Diamond rows put the point level with a corner, where a horizontal ray could count two
    // curves or only touch. (9, 9) is in the diamond's box, but 9 + 9 exceeds 10. For the circle,
    // (70, 70) is about 99.0 from the centre and (72, 72) about 101.8, one on each side of the
    // rim.
    const ContainmentCase cases[] = {
        {"square, centre", square, {5, 5}, true, true},
        {"clockwise square, centre", Reversed(square), {5, 5}, true, true},
        {"square wound twice, centre", twice, {5, 5}, false, true},
        {"square, outside its box", square, {15, 5}, false, false},
        {"square, just inside a side", square, {9.999, 0.001}, true, true},
        {"diamond, ray through a joint", diamond, {0, 0}, true, true},
        {"diamond, ray through a joint from the left", diamond, {-5, 0}, true, true},
        {"diamond, inside its box only", diamond, {9, 9}, false, false},
        {"diamond, ray through the top corner only", diamond, {-9, 10}, false, false},
        {"circle, centre", BezierPath2dQueriesCircle(), {0, 0}, true, true},
        {"circle, near the rim", BezierPath2dQueriesCircle(), {70, 70}, true, true},
        {"circle, box corner", BezierPath2dQueriesCircle(), {72, 72}, false, false},
        {"circle, on the ray through its seam", BezierPath2dQueriesCircle(), {99, 0}, true, true},
        {"empty path", GR_BezierPath2d(), {0, 0}, false, false},
    };
    for (const ContainmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.path.IsContaining(c.point, EvenOdd), c.evenOdd);
        EXPECT_EQ(c.path.IsContaining(c.point, NonZero), c.nonZero);
    }
}

TEST(BezierPathContainment, ARayThroughAJointCountsOneCrossing)
{
    const GR_BezierPath2d diamond = MakePolyline({{-10, 0}, {0, -10}, {10, 0}, {0, 10}, {-10, 0}});
    // The ray leaves the diamond exactly through the corner (10, 0), where curves 1 and 2 meet.
    const GR_Segment2d ray({0, 0}, {21, 0}, GR_Constants::Closed, GR_Constants::Closed);
    // The flag starts true so that the call is seen to reset it. The parameter starts at 2.0,
    // above the range 0 to 1 of the segment, so a real crossing can lower it.
    bool touched = true;
    double minT = 2.0;
    // Both curves at the corner take part, yet together they make up one crossing, which this
    // count expresses as 4. The corner is 10 along a ray of length 21, hence the parameter 10 /
    // 21.
    EXPECT_EQ(diamond.CountDirectedIntersections(ray, touched, minT), 4);
    EXPECT_FALSE(touched);
    EXPECT_DOUBLE_EQ(minT, 10.0 / 21.0);
}

// The path's count skips curves that lie wholly beyond a side of the segment: over seeded random paths of lines,
// quadratics and cubics and random segments (many of them horizontal rays ending on or near control points), the
// count, the touch and the nearest parameter are those of asking every curve in turn.
TEST(BezierPathContainment, CountingAlongAPathIsCountingEachOfItsCurves)
{
    // The fixed seed makes a failure repeatable with the same standard library. Another library
    // may draw other paths, because the standard leaves the algorithm of the distributions open.
    std::mt19937 random(20261231);
    std::uniform_int_distribution<int> grid(-20, 20);
    std::uniform_int_distribution<int> degree(1, 3);
    std::uniform_int_distribution<int> curves(1, 8);
    // Coordinates are multiples of 2.5 from -50 to 50. On such a coarse grid, coinciding points,
    // level lines and segments through joints turn up often, which are the delicate cases for
    // counting.
    const auto point = [&] { return GR_Point2d(2.5 * grid(random), 2.5 * grid(random)); };
    int met = 0;
    for (int round = 0; round < 400; ++round) {
        GR_BezierPath2d path;
        path.Append(point(), true);
        for (int k = curves(random); k > 0; --k) {
            // A curve of degree n has n - 1 handles before its end point: none for a line, one for
            // a quadratic, two for a cubic.
            for (int handle = degree(random) - 1; handle > 0; --handle)
                path.Append(point(), false);
            path.Append(point(), true);
        }
        const GR_Point2d from = point();
        // Odd rounds use a level segment of length 60 to the right, even rounds an arbitrary one
        // that may even shrink to a point.
        const GR_Point2d to = round % 2 ? GR_Point2d(from.x + 60.0, from.y) : point();
        const GR_Segment2d segment(from, to, GR_Constants::Closed, GR_Constants::Closed);
        bool touchedEach = false;
        double minEach = 2.0;
        int each = 0;
        for (unsigned k = 0; k < path.GetNumBezier(); ++k) {
            bool touched = false;
            // The smallest parameter is handed on from curve to curve as a running minimum. The
            // touch flag is set afresh by each call and has to be gathered separately.
            each += path.GetRangeBezier(k, GR_Constants::Closed, GR_Constants::Closed)
                        .RecursiveCountDirectedIntersections(segment, touched, minEach);
            touchedEach = touchedEach || touched;
        }
        bool touched = false;
        double minT = 2.0;
        SCOPED_TRACE(round);
        EXPECT_EQ(path.CountDirectedIntersections(segment, touched, minT), each);
        EXPECT_EQ(touched, touchedEach);
        // The comparison is exact on purpose: skipping a curve may save work, but must not alter
        // the nearest parameter in its last bit.
        EXPECT_EQ(minT, minEach);
        met += minEach < 2.0 ? 1 : 0;
    }
    // Enough of the segments meet their paths for the comparison to weigh.
    EXPECT_GT(met, 100);
}

TEST(BezierPathContainment, InsideAndOutsideOfAnotherPath)
{
    const GR_BezierPath2d big = BezierPath2dQueriesSquare(0, 0, 100, 100);
    const GR_BezierPath2d small = BezierPath2dQueriesSquare(10, 10, 20, 20);
    const GR_BezierPath2d far = BezierPath2dQueriesSquare(200, 200, 210, 210);
    const GR_BezierPath2d crossing = BezierPath2dQueriesSquare(90, 90, 110, 110);
    const GR_BezierPath2d hole = BezierPath2dQueriesSquare(30, 30, 60, 60);
    EXPECT_TRUE(small.IsInside(big, NonZero));
    EXPECT_FALSE(small.IsOutside(big, NonZero));
    EXPECT_TRUE(far.IsOutside(big, NonZero));
    EXPECT_FALSE(far.IsInside(big, NonZero));
    // A path that crosses the border is neither inside nor outside, so one answer being false does
    // not make the other true.
    EXPECT_FALSE(crossing.IsInside(big, NonZero));
    EXPECT_FALSE(crossing.IsOutside(big, NonZero));
    EXPECT_TRUE(small.IsOutside(hole, EvenOdd));
    // An empty path is neither inside nor outside; callers cannot take it as trivially inside.
    EXPECT_FALSE(GR_BezierPath2d().IsInside(big, NonZero));
    EXPECT_FALSE(GR_BezierPath2d().IsOutside(big, NonZero));
}

TEST(BezierPathIntersections, SharedEndsCountOnlyWhenAsked)
{
    const GR_BezierPath2d a = MakePolyline({{0, 0}, {10, 0}});
    const GR_BezierPath2d b = MakePolyline({{10, 0}, {10, 10}});
    std::vector<GR_Segment2d::Intersection> found;
    // The paths have only the point (10, 0) in common, the end of one and the start of the other,
    // and the flag decides whether that counts.
    EXPECT_EQ(a.GetIntersections(b, false, found), 0);
    EXPECT_TRUE(found.empty());
    // Only a positive count is required, so the test leaves open how many records a shared end
    // produces. The first must name the end of one path, 1.0, and the start of the other, 0.0.
    EXPECT_GT(a.GetIntersections(b, true, found), 0);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().m_first.m_point, GR_Point2d(10, 0));
    EXPECT_EQ(found.front().m_first.m_t, 1.0);
    EXPECT_EQ(found.front().m_second.m_t, 0.0);
}

TEST(BezierPathIntersections, CrossingsCarryPathParameters)
{
    const GR_BezierPath2d line = MakePolyline({{0, 0}, {50, 0}, {100, 0}});
    const GR_BezierPath2d u = MakePolyline({{25, 10}, {25, -10}, {75, -10}, {75, 10}});
    std::vector<GR_Segment2d::Intersection> found;
    // The crossings are at (25, 0) and (75, 0). The first is halfway along curve 0 of both paths;
    // the second is halfway along curve 1 of the line and curve 2 of the other path, hence 1.5 and
    // 2.5.
    EXPECT_EQ(line.GetIntersections(u, true, found), 2);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_DOUBLE_EQ(found[0].m_first.m_t, 0.5);
    EXPECT_DOUBLE_EQ(found[0].m_second.m_t, 0.5);
    EXPECT_DOUBLE_EQ(found[1].m_first.m_t, 1.5);
    EXPECT_DOUBLE_EQ(found[1].m_second.m_t, 2.5);
    EXPECT_EQ(GR_BezierPath2d().GetIntersections(u, true, found), 0);
}

TEST(BezierPathIntersections, SelfCrossingIsFoundOnceAndJointsAreNot)
{
    const GR_BezierPath2d bow = MakePolyline({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    // The interval is half open: m_last is one past the last curve, so 0 to 3 covers all three
    // curves.
    GR_BezierPath2d::Interval all;
    all.m_first = 0;
    all.m_last = 3;
    std::vector<GR_Segment2d::Intersection> found;
    // Curves 0 and 2 cross at (5, 5). The pair is reported once, with the earlier parameter first,
    // and the joints at (10, 10) and (10, 0), where neighbours meet, are left out.
    EXPECT_EQ(bow.GetIntersections(all, found), 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].m_first.m_point, GR_Point2d(5, 5));
    EXPECT_DOUBLE_EQ(found[0].m_first.m_t, 0.5);
    EXPECT_DOUBLE_EQ(found[0].m_second.m_t, 2.5);
}

TEST(BezierPathIntersections, SegmentQueries)
{
    const GR_BezierPath2d square = BezierPath2dQueriesSquare(0, 0, 10, 10);
    const GR_Segment2d across({-5, 5}, {15, 5}, GR_Constants::Closed, GR_Constants::Closed);
    const GR_Segment2d away({-5, 20}, {15, 20}, GR_Constants::Closed, GR_Constants::Closed);
    std::vector<GR_Segment2d::Intersection> found;
    // Results follow the path, not the segment. The segment meets the left side first, but the
    // right side is curve 1 and the left side curve 3, so 1.5 comes before 3.5.
    EXPECT_EQ(square.GetIntersections(across, found), 2);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_DOUBLE_EQ(found[0].m_first.m_t, 1.5);
    EXPECT_DOUBLE_EQ(found[1].m_first.m_t, 3.5);
    EXPECT_TRUE(square.IsIntersecting(across));
    EXPECT_FALSE(square.IsIntersecting(away));
}

using GeometryFixtures::At;

TEST(BezierPathSearches, FirstAndLastIntersectionAlongThePath)
{
    const GR_BezierPath2d line = MakePolyline({{0, 0}, {50, 0}, {100, 0}});
    const GR_BezierPath2d u = MakePolyline({{25, 10}, {25, -10}, {75, -10}, {75, 10}});
    // The window runs from the from record to the best record. Here -1.0 lies before the line and
    // 2.0 is its end, so the whole line is searched.
    GR_Segment2d::Intersection best = At(2.0);
    ASSERT_TRUE(line.GetMinIntersection(u, At(-1.0), best));
    EXPECT_DOUBLE_EQ(best.m_first.m_t, 0.5);
    best = At(2.0);
    // A meeting exactly at the from parameter is passed over. This lets a caller step from one
    // crossing to the next by passing the last result as the new from.
    ASSERT_TRUE(line.GetMinIntersection(u, At(0.5), best));
    EXPECT_DOUBLE_EQ(best.m_first.m_t, 1.5);
    // The bound 0.2 comes before the first crossing at 0.5, so the search fails and must leave the
    // record as it was.
    best = At(0.2);
    EXPECT_FALSE(line.GetMinIntersection(u, At(-1.0), best));
    EXPECT_EQ(best.m_first.m_t, 0.2);

    // The backward search mirrors the forward one: from is the upper end of the window and best
    // the lower, so the crossing with the largest parameter wins.
    best = At(0.0);
    ASSERT_TRUE(line.GetMaxIntersection(u, At(3.0), best));
    EXPECT_DOUBLE_EQ(best.m_first.m_t, 1.5);
    best = At(0.0);
    ASSERT_TRUE(line.GetMaxIntersection(u, At(1.5), best));
    EXPECT_DOUBLE_EQ(best.m_first.m_t, 0.5);
}

TEST(BezierPathSearches, ACrossingAtAJointSeesBothCurves)
{
    const GR_BezierPath2d line = MakePolyline({{0, 0}, {50, 0}, {100, 0}});
    const GR_BezierPath2d cut = MakePolyline({{50, 10}, {50, -10}});
    GR_Segment2d::Intersection best = At(2.0);
    ASSERT_TRUE(line.GetMinIntersection(cut, At(-1.0), best));
    EXPECT_EQ(best.m_first.m_t, 1.0);
    EXPECT_EQ(best.m_first.m_point, GR_Point2d(50, 0));
    // At a joint the record needs both neighbours: the backward direction points along the curve
    // that ends there, the forward direction along the one that starts there.
    EXPECT_LT(best.m_first.m_backward.x, 0.0);
    EXPECT_GT(best.m_first.m_forward.x, 0.0);
}

TEST(BezierPathSearches, APathFindsNoGapToItselfNearbyAlongIt)
{
    const GR_Bezier2d::GapTest anyGap;
    // A hairpin: the return leg runs 1.5 below the first leg, but only 1.5 further along the path.
    const GR_BezierPath2d hairpin = MakePolyline({{0, 0}, {20, 0}, {20, -1.5}, {-5, -1.5}});
    GR_Segment2d::Intersection best = At(3.0);
    // The gap of 1.5 is within the limit of 2.0, but so is the length of the short curve between
    // the two legs. They count as neighbours along the path, and the gap is not reported.
    EXPECT_FALSE(hairpin.GetMinGap(hairpin, At(-1.0), 2.0, anyGap, best));

    // A spiral: the same gap, reached only after a long way round.
    const GR_BezierPath2d spiral = MakePolyline({{0, 0}, {20, 0}, {20, -20}, {-5, -20}, {-5, -1.5}, {10, -1.5}});
    best = At(5.0);
    // Here 20 + 25 + 18.5 = 63.5 of path lies between the two legs, far more than the limit, so
    // the gap counts. Its square is 1.5 * 1.5 = 2.25, between curve 0 and curve 4.
    ASSERT_TRUE(spiral.GetMinGap(spiral, At(-1.0), 2.0, anyGap, best));
    EXPECT_GT(best.m_first.m_t, 0.0);
    EXPECT_LT(best.m_first.m_t, 1.0);
    EXPECT_DOUBLE_EQ(best.m_gapSq, 2.25);
    EXPECT_GT(best.m_second.m_t, 4.0);
}

// A search between two single lines answers as the curve search on their one curves does: found or not, and where.
TEST(BezierPathSearches, SearchesBetweenTwoLinesAnswerAsTheCurveSearch)
{
    // One search from the line towards other. The window runs from `from` to `bound`, and `last`
    // selects the backward search, where `from` is the upper end. `t` is read only when `found` is
    // true; otherwise the record must still stand at `bound`.
    struct Case
    {
        std::string name;
        std::vector<GR_Point2d> other;
        bool last;
        double distance; // 0 for a crossing search
        double from;
        double bound;
        bool found;
        double t;
    };
    const GR_BezierPath2d line = MakePolyline({{0, 0}, {10, 0}});
    // The line is 10 long and runs to the right, so a meeting at x has t = x / 10. Rows at the
    // from find nothing, while the gap search accepts a meeting exactly at the bound. Gaps count
    // only on the right of the direction walked: below the line going forward, above it going
    // backward. That is why the wall from (5, 1) to (5, 8) is found by the last search only.
    const std::vector<Case> cases = {
        {"crossing", {{5, 5}, {5, -5}}, false, 0.0, -1.0, 1.0, true, 0.5},
        {"crossing, last", {{5, 5}, {5, -5}}, true, 0.0, 2.0, 0.0, true, 0.5},
        {"crossing behind the from", {{5, 5}, {5, -5}}, false, 0.0, 0.6, 1.0, false, 0.0},
        {"crossing behind the from, last", {{5, 5}, {5, -5}}, true, 0.0, 0.4, 0.0, false, 0.0},
        {"crossing beyond the bound", {{5, 5}, {5, -5}}, false, 0.0, -1.0, 0.4, false, 0.0},
        {"crossing at the bound", {{5, 5}, {5, -5}}, false, 2.0, -1.0, 0.5, true, 0.5},
        {"crossing at the from", {{5, 5}, {5, -5}}, false, 2.0, 0.5, 1.0, false, 0.0},
        {"crossing at the from, last", {{5, 5}, {5, -5}}, true, 2.0, 0.5, 0.0, false, 0.0},
        {"crossing as a gap", {{5, 5}, {5, -5}}, false, 2.0, 0.0, 1.0, true, 0.5},
        {"wall sharing the start", {{0, 0}, {0, 10}}, false, 2.0, 0.0, 1.0, false, 0.0},
        {"wall ending at the start", {{0, 10}, {0, 0}}, false, 2.0, 0.0, 1.0, false, 0.0},
        {"wall sharing the end, last", {{10, 0}, {10, 10}}, true, 2.0, 1.0, 0.0, false, 0.0},
        {"wall sharing the start, crossing", {{0, 0}, {0, 10}}, false, 0.0, 0.0, 1.0, false, 0.0},
        {"near miss", {{5, -1}, {5, -8}}, false, 2.0, 0.0, 1.0, true, 0.5},
        {"near miss, last", {{5, 1}, {5, 8}}, true, 2.0, 1.0, 0.0, true, 0.5},
        {"near miss on the left", {{5, 1}, {5, 8}}, false, 2.0, 0.0, 1.0, false, 0.0},
        {"miss beyond the distance", {{5, -3}, {5, -8}}, false, 2.0, 0.0, 1.0, false, 0.0},
        {"parallel within the distance", {{2, -1}, {8, -1}}, false, 2.0, 0.0, 1.0, true, 0.2},
        {"far apart", {{50, 50}, {60, 60}}, false, 2.0, -1.0, 1.0, false, 0.0},
    };
    const GR_Bezier2d::GapTest anyGap;
    // The same search of a case on paths or on curves, which name their searches alike.
    const auto search = [&anyGap](const Case& c, const auto& first, const auto& second,
                                  GR_Segment2d::Intersection& best) {
        if (c.distance > 0.0)
            return c.last ? first.GetMaxGap(second, At(c.from), c.distance, anyGap, best)
                          : first.GetMinGap(second, At(c.from), c.distance, anyGap, best);
        return c.last ? first.GetMaxIntersection(second, At(c.from), best)
                      : first.GetMinIntersection(second, At(c.from), best);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GR_BezierPath2d other;
        for (const GR_Point2d& p : c.other)
            other.Append(p, true);
        GR_Segment2d::Intersection best = At(c.bound);
        const bool found = search(c, line, other, best);
        EXPECT_EQ(found, c.found);
        EXPECT_DOUBLE_EQ(best.m_first.m_t, c.found ? c.t : c.bound);

        // For the first curve of a path, the curve's own parameter and the path's parameter are
        // the same number, so both records can be compared directly.
        const GR_Bezier2d a = line.GetRangeBezier(0, GR_Constants::Closed, GR_Constants::Closed);
        const GR_Bezier2d b = other.GetRangeBezier(0, GR_Constants::Closed, GR_Constants::Closed);
        GR_Segment2d::Intersection curveBest = At(c.bound);
        const bool curveFound = search(c, a, b, curveBest);
        EXPECT_EQ(curveFound, found);
        if (curveFound && found) {
            EXPECT_DOUBLE_EQ(curveBest.m_first.m_t, best.m_first.m_t);
        }
    }
}

// A walk's best record is the joint ahead, with the walked line's direction there and the direction in which the wall
// it turns onto leaves. The search of the wall sharing that joint meets it again; when the record reads as the joint
// does, the path level answers without the curve search, and must answer as the curve search does.
TEST(BezierPathSearches, SearchesOfAWallSharingTheJointAnswerAsTheCurveSearch)
{
    struct Case
    {
        std::string name;
        std::vector<GR_Point2d> other;
        bool last;       // walked toward the line's start: the joint is at 0
        double distance; // 0 for a crossing search
        // Its length is that of the stretch turned onto, not of the wall searched. A wall half as
        // long in the same direction is still the turn itself and must not be found as something
        // new.
        GR_Vector2d turn;
        bool turnLeavesForward; // the turn leaves the joint along its path, or back along it
        bool found;
    };
    // Walked from 0 to 1 (or back), the joint at (10, 0) (or at the origin).
    const GR_BezierPath2d line = MakePolyline({{0, 0}, {10, 0}});
    // At the joint, the direction furthest to the right of the walk comes first: right, straight
    // on, left, back. Going forward, a wall to the south beats a turn north, and a wall straight
    // on beats a turn north but loses to a turn south. Going backward, right is north, so the
    // answers swap. A wall met before the joint is found whatever the turn is.
    const std::vector<Case> cases = {
        {"the turn itself", {{10, 0}, {10, 10}}, false, 2.0, {0, 10}, true, false},
        {"the turn itself, crossing search", {{10, 0}, {10, 10}}, false, 0.0, {0, 10}, true, false},
        {"the turn ending at the joint", {{10, 10}, {10, 0}}, false, 2.0, {0, 10}, false, false},
        {"the turn itself, last", {{0, 0}, {0, -10}}, true, 2.0, {0, -10}, true, false},
        {"the turn ending at the joint, last", {{0, -10}, {0, 0}}, true, 2.0, {0, -10}, false, false},
        {"the turn at half its length", {{10, 0}, {10, 5}}, false, 2.0, {0, 10}, true, false},
        {"a wall going south, the turn north", {{10, 0}, {10, -10}}, false, 2.0, {0, 10}, true, true},
        {"a wall going south, the turn north, crossing search", {{10, 0}, {10, -10}}, false, 0.0, {0, 10}, true, true},
        {"a wall going north, the turn south", {{10, 0}, {10, 10}}, false, 2.0, {0, -10}, true, false},
        {"a wall going north, the turn south, last", {{0, 0}, {0, 10}}, true, 2.0, {0, -10}, true, true},
        {"a wall going south, the turn north, last", {{0, 0}, {0, -10}}, true, 2.0, {0, 10}, true, false},
        {"a wall straight on", {{10, 0}, {20, 0}}, false, 2.0, {0, 10}, true, true},
        {"a wall straight on, crossing search", {{10, 0}, {20, 0}}, false, 0.0, {0, 10}, true, true},
        {"a wall straight on, the turn south, crossing search", {{10, 0}, {20, 0}}, false, 0.0, {0, -10}, true, false},
        {"a wall straight back, crossing search", {{10, 0}, {5, 0}}, false, 0.0, {0, 10}, true, false},
        {"the turn at half its length, crossing search", {{10, 0}, {10, 5}}, false, 0.0, {0, 10}, true, false},
        {"a wall going north, the turn south, last, crossing", {{0, 0}, {0, 10}}, true, 0.0, {0, -10}, true, true},
        {"a wall crossing before the joint", {{8, 5}, {8, -5}}, false, 0.0, {0, 10}, true, true},
        {"a wall crossing before the joint, last", {{2, 5}, {2, -5}}, true, 0.0, {0, 10}, true, true},
        {"a wall ending on the line off the grid", {{5.0001, -3}, {5.0001, 0}}, false, 0.0, {0, 10}, true, true},
    };
    const GR_Bezier2d::GapTest anyGap;
    const auto search = [&anyGap](const Case& c, const auto& first, const auto& second,
                                  GR_Segment2d::Intersection& best) {
        // The from lies beyond the line on the side the walk comes from, so it excludes nothing
        // and only the joint record limits the search.
        const GR_Segment2d::Intersection from = At(c.last ? 2.0 : -1.0);
        if (c.distance > 0.0)
            return c.last ? first.GetMaxGap(second, from, c.distance, anyGap, best)
                          : first.GetMinGap(second, from, c.distance, anyGap, best);
        return c.last ? first.GetMaxIntersection(second, from, best) : first.GetMinIntersection(second, from, best);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GR_BezierPath2d other;
        for (const GR_Point2d& p : c.other)
            other.Append(p, true);
        GR_Segment2d::Intersection joint = At(c.last ? 0.0 : 1.0);
        joint.m_first.m_point = joint.m_second.m_point = c.last ? GR_Point2d(0, 0) : GR_Point2d(10, 0);
        // The walked line ends at the joint, so only its direction back along the walk is known:
        // backward when walked towards 1, forward when walked towards 0. The vector is as long as
        // the line.
        if (c.last)
            joint.m_first.m_forward = {10, 0};
        else
            joint.m_first.m_backward = {-10, 0};
        if (c.turnLeavesForward)
            joint.m_second.m_forward = c.turn;
        else
            joint.m_second.m_backward = c.turn;

        // The search starts with the joint as its best, so it may succeed only with a meeting that
        // ranks before the joint. Meeting the joint again must not count.
        GR_Segment2d::Intersection best = joint;
        const bool found = search(c, line, other, best);
        EXPECT_EQ(found, c.found);
        const GR_Bezier2d a = line.GetRangeBezier(0, GR_Constants::Closed, GR_Constants::Closed);
        const GR_Bezier2d b = other.GetRangeBezier(0, GR_Constants::Closed, GR_Constants::Closed);
        GR_Segment2d::Intersection curveBest = joint;
        // The loop stops here on a difference, because comparing the two records makes sense only
        // when both searches gave the same answer.
        ASSERT_EQ(search(c, a, b, curveBest), found);
        EXPECT_EQ(curveBest.m_first.m_t, best.m_first.m_t);
        EXPECT_EQ(curveBest.m_first.m_point, best.m_first.m_point);
        EXPECT_EQ(curveBest.m_second.m_point, best.m_second.m_point);
        // Equal parameters and points are not enough: the records must also rank alike when a
        // further search compares against them.
        EXPECT_TRUE(curveBest.HasSameOrderKey(best));
        // A meeting at a line's end carries what the path's own evaluation gives there, to the bit.
        const auto evaluatedByPath = [](const GR_BezierPath2d& path, const GR_Segment2d::PointInfo& info) {
            GR_Segment2d::PointInfo expected;
            path.EvaluateAndRound(info.m_t, expected);
            // Comparing bytes is stricter than comparing numbers: it tells 0.0 from -0.0, which ==
            // treats as equal.
            return std::memcmp(&expected, &info, sizeof info) == 0;
        };
        // A whole parameter means that the meeting is at an end of a curve; other meetings are not
        // held to this rule.
        if (found && std::floor(best.m_first.m_t) == best.m_first.m_t) {
            EXPECT_TRUE(evaluatedByPath(line, best.m_first));
        }
        // The point on the other path is held to the same rule only in crossing searches, so gap
        // searches are left out.
        if (found && c.distance == 0.0 && std::floor(best.m_second.m_t) == best.m_second.m_t) {
            EXPECT_TRUE(evaluatedByPath(other, best.m_second));
        }
    }
}

// The one curve of a path lies at no distance from itself along the path, so a gap search of it against itself, or
// against a path of the same shape, finds nothing, however close it comes to itself (paths of more curves:
// APathFindsNoGapToItselfNearbyAlongIt).
// The searches write their best in place as they go; a record passed as both the from record and the best leaves no
// window, whichever search it is, so it comes back unchanged however many curves of either path meet.
TEST(BezierPathSearches, ARecordThatIsBothFromAndBestComesBackUnchanged)
{
    const GR_BezierPath2d zigzag = MakePolyline({{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 0}, {30, 0}});
    // This path crosses the zigzag in the middle of its two upright curves, at 1.5 and 3.5. The
    // next one crosses them at 1.1 and 3.9 and also runs within 1 of the lower level lines, so the
    // gap searches have something near them.
    const GR_BezierPath2d across = MakePolyline({{-5, 5}, {35, 5}});
    const GR_BezierPath2d beside = MakePolyline({{5, 1}, {25, 1}});
    const GR_Bezier2d::GapTest anyGap;
    // The values are the start of the path, the exact place of a crossing, a joint, and the end of
    // the path.
    for (const double t : {0.0, 1.5, 2.0, 5.0}) {
        for (const GR_BezierPath2d* other : {&across, &beside}) {
            SCOPED_TRACE(t);
            // The untouched copy is needed because the record is both input and output below: a
            // search that wrote to it even briefly could change its own from.
            const GR_Segment2d::Intersection start = At(t);
            GR_Segment2d::Intersection record = start;
            EXPECT_FALSE(zigzag.GetMinIntersection(*other, record, record));
            EXPECT_FALSE(zigzag.GetMaxIntersection(*other, record, record));
            EXPECT_FALSE(zigzag.GetMinGap(*other, record, 2.0, anyGap, record));
            EXPECT_FALSE(zigzag.GetMaxGap(*other, record, 2.0, anyGap, record));
            EXPECT_EQ(std::memcmp(&record, &start, sizeof record), 0);
        }
    }
}

// A walk searches one path against many others and each of those again from other walks, keeping the boxes of the
// ranges it halves the paths into. Every search with kept boxes answers as the search without them, the first ones
// filling the boxes and the later ones reading them; a box kept at the place of another range would hide crossings.
TEST(BezierPathSearches, SearchesWithKeptBoxesAnswerAsWithout)
{
    const GR_BezierPath2d zigzag = MakePolyline({{0, 0},
                                                 {10, 30},
                                                 {20, 0},
                                                 {30, 30},
                                                 {40, 0},
                                                 {50, 30},
                                                 {60, 0},
                                                 {70, 30},
                                                 {80, 0},
                                                 {90, 30},
                                                 {100, 0},
                                                 {110, 30}});
    const GR_BezierPath2d wave = MakeUniformPath(
        3, {{0, 15}, {20, 60}, {30, -30}, {50, 15}, {70, 60}, {80, -30}, {100, 15}, {105, 20}, {110, 10}, {115, 15}});
    const std::vector<GR_BezierPath2d> others = {
        MakePolyline({{15, -5}, {15, 40}}), MakePolyline({{-5, 10}, {120, 10}, {120, 20}, {-5, 20}}),
        MakePolyline({{85, 40}, {85, -5}}), wave,
        MakePolyline({{42, 25}, {58, 25}}),
    };
    for (const GR_BezierPath2d* path : {&zigzag, &wave}) {
        // The store must have the size the path asks for and belongs to that path alone: one for
        // the path searched and a separate one for each of the others.
        std::vector<GR_BezierPath2d::HalvedBox> boxes(path->GetHalvedBoxCount());
        std::vector<std::vector<GR_BezierPath2d::HalvedBox>> otherBoxes;
        for (const GR_BezierPath2d& other : others)
            otherBoxes.emplace_back(other.GetHalvedBoxCount());
        // The stores are kept while the from changes, because the box of a range depends only on
        // the path. The wave has three curves, so the last three values leave nothing to find
        // there, and the searches must agree on that too.
        for (const double from : {-1.0, 0.5, 3.0, 4.5, 8.25}) {
            for (std::size_t i = 0; i < others.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "from " << from << ", other " << i);
                // 100.0 is beyond the end of both paths, so the bound cuts nothing off.
                GR_Segment2d::Intersection expected = At(100.0);
                const bool expectedFound = path->GetMinIntersection(others[i], At(from), expected);
                GR_Segment2d::Intersection found = At(100.0);
                // The two extra arguments are the stores for this path and for the other path, in
                // that order. Swapping them would read the boxes of the wrong path.
                EXPECT_EQ(path->GetMinIntersection(others[i], At(from), found, boxes.data(), otherBoxes[i].data()),
                          expectedFound);
                EXPECT_EQ(std::memcmp(&found, &expected, sizeof found), 0);
            }
        }
    }
}

TEST(BezierPathSearches, AOneCurvePathFindsNoGapToItself)
{
    const GR_Bezier2d::GapTest anyGap;
    const std::vector<GR_BezierPath2d> paths = {
        MakePolyline({{0, 0}, {10, 0}}),
        MakeUniformPath(3, {{0, 0}, {10, 6}, {20, 6}, {30, 0}}),
        // A loop whose ends pass within 1 of each other.
        MakeUniformPath(3, {{0, 0}, {60, 60}, {-60, 60}, {1, 0}}),
    };
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(i);
        const GR_BezierPath2d& path = paths[i];
        // A separate object of the same shape must be treated like the path itself, so a
        // comparison of addresses alone would not do.
        const GR_BezierPath2d copy = path;
        for (const double distance : {0.0, 2.0, 50.0}) {
            // The window covers the whole curve, 0 to 1, so a failure cannot come from the bounds.
            GR_Segment2d::Intersection best = At(1.0);
            EXPECT_FALSE(path.GetMinGap(path, At(-1.0), distance, anyGap, best));
            EXPECT_FALSE(path.GetMinGap(copy, At(-1.0), distance, anyGap, best));
            EXPECT_EQ(best.m_first.m_t, 1.0);
            best = At(0.0);
            EXPECT_FALSE(path.GetMaxGap(path, At(2.0), distance, anyGap, best));
            EXPECT_FALSE(path.GetMaxGap(copy, At(2.0), distance, anyGap, best));
            EXPECT_EQ(best.m_first.m_t, 0.0);
        }
    }
}

TEST(BezierPathMeasures, ClosestPointHonoursTheLimit)
{
    const GR_BezierPath2d square = BezierPath2dQueriesSquare(0, 0, 10, 10);
    // The squared distance is a limit on entry and the result on success. The point is 3 below the
    // bottom side, so the limit of 9 is exactly reached, and that is not enough: the distance must
    // be smaller.
    double distanceSq = 9.0;
    double t = -1.0;
    EXPECT_FALSE(square.GetClosestPoint({5, -3}, distanceSq, t));
    // On failure neither output is touched, so a caller can carry its best result through several
    // paths.
    EXPECT_EQ(distanceSq, 9.0);
    EXPECT_EQ(t, -1.0);

    distanceSq = 100.0;
    ASSERT_TRUE(square.GetClosestPoint({5, -3}, distanceSq, t));
    EXPECT_DOUBLE_EQ(distanceSq, 9.0);
    EXPECT_DOUBLE_EQ(t, 0.5);
    distanceSq = 100.0;
    ASSERT_TRUE(square.GetClosestPoint({13, 6}, distanceSq, t));
    EXPECT_DOUBLE_EQ(distanceSq, 9.0);
    // The nearest point is (10, 6) on the right side, curve 1, at 6 / 10 of its length.
    EXPECT_DOUBLE_EQ(t, 1.6);
}

TEST(BezierPathMeasures, PolygonAreaIsSignedByOrientation)
{
    const GR_BezierPath2d unit = BezierPath2dQueriesSquare(0, 0, 1, 1);
    // Counter-clockwise polygons have positive area. Reversing the path flips the sign, and the
    // clockwise test must agree with it.
    EXPECT_DOUBLE_EQ(unit.GetPolygonArea(), 1.0);
    EXPECT_FALSE(unit.IsClockwisePolygon());
    EXPECT_DOUBLE_EQ(Reversed(unit).GetPolygonArea(), -1.0);
    EXPECT_TRUE(Reversed(unit).IsClockwisePolygon());
    EXPECT_DOUBLE_EQ(unit.GetPolygonLength(), 4.0);
    // There and back along a single line encloses nothing, so the area is exactly 0.
    EXPECT_EQ(MakePolyline({{0, 0}, {1, 1}}).GetPolygonArea(), 0.0);
    EXPECT_EQ(GR_BezierPath2d().GetPolygonLength(), 0.0);
}

TEST(BezierPathMeasures, BoxOfARangeHonoursItsEndKinds)
{
    const GR_BezierPath2d path = MakeUniformPath(2, {{0, 0}, {5, 9}, {10, 0}, {15, -9}, {20, 0}});
    GR_BezierPath2d::Interval first;
    first.m_first = 0;
    first.m_last = 1;
    // Leaving the start open removes only the start point itself from the range.
    first.m_startKind = GR_Constants::Open;
    const GR_Box2d box = path.GetBox(first);
    EXPECT_EQ(box.GetMin(), GR_Point2d(0, 0));
    // The box encloses the control points, not the curve: the handle gives 9, although the curve
    // rises only to 4.5.
    EXPECT_EQ(box.GetMax(), GR_Point2d(10, 9));
    // Only the start has x = 0, and it is open, so the left side is open. The height 0 is also
    // reached by the closed end, so the lower side stays closed and (10, 0) is contained.
    EXPECT_FALSE(box.IsContaining(GR_Point2d(0, 0)));
    EXPECT_TRUE(box.IsContaining(GR_Point2d(10, 0)));
    GR_BezierPath2d::Interval none;
    // A default interval holds no curve and gives an empty box.
    EXPECT_TRUE(path.GetBox(none).IsEmpty());
}

// The range searches leave the box test of two one-curve ranges to the curve search, which tests the boxes of the
// curves it is handed: the two must be the same box, sides and their kinds included, for every end kind.
TEST(BezierPathMeasures, BoxOfAOneCurveRangeIsItsCurvesBox)
{
    // The points form a line, a cubic that returns to its start, a quadratic whose handle sits on
    // its start, and a line of no length.
    GR_BezierPath2d mixed;
    for (const auto& [point, boundary] : std::initializer_list<std::pair<GR_Point2d, bool>>{{{0, 0}, true},
                                                                                            {{4, 4}, true},
                                                                                            {{6, 9}, false},
                                                                                            {{8, -3}, false},
                                                                                            {{4, 4}, true},
                                                                                            {{4, 4}, false},
                                                                                            {{10, 4}, true},
                                                                                            {{10, 4}, true}})
        mixed.Append(point, boundary);
    const std::vector<GR_BezierPath2d> paths = {
        MakePolyline({{0, 0}, {40, 0}, {40, 40}, {-3, 40}, {-3, -1}}),
        // A wall bowed outwards, and end points on the sides the inner points reach.
        MakeUniformPath(3, {{40, 0}, {46, 13.3}, {46, 26.7}, {40, 40}, {40, 50}, {30, 0}, {40, 60}}),
        MakeUniformPath(2, {{0, 0}, {5, 0}, {10, 0}, {10, 0}, {10, 0}, {-1e30, 2}, {3, -0.0}}),
        mixed,
    };
    // The loops below run through all four combinations of open and closed ends for each curve.
    const GR_Constants::Boundary kinds[2] = {GR_Constants::Closed, GR_Constants::Open};
    for (std::size_t p = 0; p < paths.size(); ++p) {
        const GR_BezierPath2d& path = paths[p];
        for (unsigned k = 0; k < path.GetNumBezier(); ++k) {
            for (const GR_Constants::Boundary startKind : kinds) {
                for (const GR_Constants::Boundary endKind : kinds) {
                    SCOPED_TRACE(testing::Message()
                                 << "path " << p << ", curve " << k << ", kinds " << startKind << endKind);
                    GR_BezierPath2d::Interval range;
                    // The interval stores 16-bit indices, hence the casts. A range of one curve is
                    // k to k + 1, because the last index is excluded.
                    range.m_first = static_cast<uint16_t>(k);
                    range.m_last = static_cast<uint16_t>(k + 1);
                    range.m_startKind = startKind;
                    range.m_endKind = endKind;
                    const GR_Box2d ofRange = path.GetBox(range);
                    const GR_Box2d ofCurve = path.GetRangeBezier(k, startKind, endKind).GetBox();
                    // Even a curve shrunk to one point with both ends open must have a box.
                    // Emptiness is checked first, since the sides are compared afterwards.
                    ASSERT_FALSE(ofRange.IsEmpty());
                    ASSERT_FALSE(ofCurve.IsEmpty());
                    EXPECT_EQ(ofRange.GetMin(), ofCurve.GetMin());
                    EXPECT_EQ(ofRange.GetMax(), ofCurve.GetMax());
                    // Equal corners do not make equal boxes: the kind of a side decides whether a
                    // point on it belongs to the box.
                    EXPECT_EQ(ofRange.IsMinXClosed(), ofCurve.IsMinXClosed());
                    EXPECT_EQ(ofRange.IsMinYClosed(), ofCurve.IsMinYClosed());
                    EXPECT_EQ(ofRange.IsMaxXClosed(), ofCurve.IsMaxXClosed());
                    EXPECT_EQ(ofRange.IsMaxYClosed(), ofCurve.IsMaxYClosed());
                }
            }
        }
    }
}

} // namespace
