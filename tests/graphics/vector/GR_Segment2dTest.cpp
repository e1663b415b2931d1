/*
 * Exercises how two segments meet, overlap or pass within a given distance, and how the resulting
 * records are ordered. GetIntersection and GetGap return the number of records they filled, 0 to
 * 2, and each record holds a position on both segments together with the directions leading away
 * from it. Those directions, sorted by angle, let IsLess and IsGreater order records that share a
 * parameter on the first segment. Most coordinates are small exact values, so results are largely
 * compared without a tolerance.
 */
#include "graphics/vector/GR_Segment2d.h"
#include "GeometryFixtures.h"
#include "graphics/vector/GR_Grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

using namespace GeometryFixtures;
using Intersection = GR_Segment2d::Intersection;

namespace {

struct Segment2dTouchCase
{
    GR_Segment2d s1;
    GR_Segment2d s2;
    bool expected;
};

TEST(GR_Segment2dTest, TouchingEndsMeetOnlyWhenBothAreClosed)
{
    // An open end only matters when the meeting happens at that end: the row with both ends open
    // still intersects, because the overlap from 0.5 to 1 has interior points. The last row shows
    // that a zero-length segment meets nothing, even when it lies in the middle of the other one.
    const Segment2dTouchCase cases[] = {
        {Segment({0, 0}, {1, 0}), Segment({1, 0}, {1, 1}), true},
        {Segment({0, 0}, {1, 0}, Closed, Open), Segment({1, 0}, {1, 1}), false},
        {Segment({0, 0}, {1, 0}), Segment({1, 0}, {1, 1}, Open, Closed), false},
        // collinear
        {Segment({0, 0}, {1, 0}), Segment({1, 0}, {2, 0}), true},
        {Segment({0, 0}, {1, 0}, Closed, Open), Segment({1, 0}, {2, 0}), false},
        {Segment({0, 0}, {1, 0}), Segment({1, 0}, {2, 0}, Open, Closed), false},
        {Segment({0, 0}, {1, 0}), Segment({-1, 0}, {0, 0}), true},
        {Segment({0, 0}, {1, 0}, Open, Closed), Segment({-1, 0}, {0, 0}), false},
        {Segment({0, 0}, {1, 0}), Segment({2, 0}, {3, 0}), false},
        {Segment({0, 0}, {1, 0}, Open, Open), Segment({0.5, 0}, {2, 0}), true},
        // parallel apart, and degenerate
        {Segment({0, 0}, {1, 0}), Segment({0, 1}, {1, 1}), false},
        {Segment({0, 0}, {1, 0}), Segment({0.5, 0}, {0.5, 0}), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Segment2dTouchCase& c = cases[i];
        EXPECT_EQ(c.s1.IsIntersecting(c.s2), c.expected) << "case " << i;
        Intersection a, b;
        // Only the sign of the count is compared, since a crossing yields one record and a
        // collinear meeting two; the two queries must agree on whether there is any meeting.
        EXPECT_EQ(c.s1.GetIntersection(c.s2, a, b) > 0, c.expected) << "case " << i;
    }
}

TEST(GR_Segment2dTest, CrossingAtClosedEndsHasExactEndParameters)
{
    Intersection a, b;
    ASSERT_EQ(Segment({0, 0}, {1, 0}).GetIntersection(Segment({1, 0}, {1, 1}), a, b), 1);
    // End parameters must be exactly 0 or 1, with no rounding left over from the division that
    // finds a crossing.
    EXPECT_EQ(a.m_first.m_t, 1.0);
    EXPECT_EQ(a.m_second.m_t, 0.0);
    EXPECT_EQ(a.m_first.m_point, GR_Point2d(1, 0));
    // No way on past an end, no way back before a start.
    EXPECT_EQ(a.m_first.m_forward, GR_Vector2d());
    // The backward vector leads from the meeting towards the segment's start, against the running
    // direction, which is why x is negative.
    EXPECT_EQ(a.m_first.m_backward, GR_Vector2d(-1, 0));
    EXPECT_EQ(a.m_second.m_backward, GR_Vector2d());
    EXPECT_EQ(a.m_second.m_forward, GR_Vector2d(0, 1));
    EXPECT_EQ(a.m_gapSq, 0.0);
}

struct OverlapCase
{
    GR_Segment2d s1;
    GR_Segment2d s2;
    // Parameters of records a and b, first on the first segment and then on the second.
    double firstA, firstB, secondA, secondB;
};

TEST(GR_Segment2dTest, CollinearOverlapGivesItsTwoEndsAlongTheFirstSegment)
{
    // Records are sorted along the first segment, so the second segment's parameters fall when it
    // runs the other way. In the third row the overlap is x = 1 to 2: on the first segment 1/4 and
    // 2/4, while the second, running from 2 to 1, reaches x = 1 at its end (1.0) and x = 2 at its
    // start (0.0).
    const OverlapCase cases[] = {
        {Segment({0, 0}, {2, 0}), Segment({1, 0}, {3, 0}), 0.5, 1.0, 0.0, 0.5},
        {Segment({0, 0}, {2, 0}), Segment({3, 0}, {1, 0}), 0.5, 1.0, 1.0, 0.5},
        {Segment({0, 0}, {4, 0}), Segment({2, 0}, {1, 0}), 0.25, 0.5, 1.0, 0.0},
        {Segment({1, 0}, {2, 0}), Segment({0, 0}, {4, 0}), 0.0, 1.0, 0.25, 0.5},
        {Segment({0, 0}, {1, 0}), Segment({1, 0}, {2, 0}), 1.0, 1.0, 0.0, 0.0}, // a touch: two equal records
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const OverlapCase& c = cases[i];
        Intersection a, b;
        ASSERT_EQ(c.s1.GetIntersection(c.s2, a, b), 2) << "case " << i;
        EXPECT_EQ(a.m_first.m_t, c.firstA) << "case " << i;
        EXPECT_EQ(b.m_first.m_t, c.firstB) << "case " << i;
        EXPECT_EQ(a.m_second.m_t, c.secondA) << "case " << i;
        EXPECT_EQ(b.m_second.m_t, c.secondB) << "case " << i;
        // In each record both positions must carry the identical point, not merely two nearby
        // ones.
        EXPECT_EQ(a.m_first.m_point, a.m_second.m_point) << "case " << i;
        EXPECT_EQ(b.m_first.m_point, b.m_second.m_point) << "case " << i;
    }
}

struct KindCase
{
    GR_Segment2d s1;
    GR_Segment2d s2;
    // The sign is positive when the second segment runs from the right of the first to its left.
    // In these rows the size is 4 when both are met in their interior, 2 when one is met at an end
    // and 1 when both are; a start counts as an end here.
    int kind;
    bool thisAtEnd;
    bool otherAtEnd;
};

TEST(GR_Segment2dTest, NonCollinearCrossingKindWeighsEndsAndSide)
{
    const KindCase cases[] = {
        {Segment({0, 0}, {2, 0}), Segment({1, -1}, {1, 1}), 4, false, false},
        {Segment({0, 0}, {2, 0}), Segment({1, 1}, {1, -1}), -4, false, false},
        {Segment({0, 0}, {2, 0}), Segment({1, -1}, {1, 0}), 2, false, true},
        {Segment({0, 0}, {2, 0}), Segment({1, 0}, {1, -1}), -2, false, true},
        {Segment({0, 0}, {1, 0}), Segment({1, -1}, {1, 1}), 2, true, false},
        {Segment({0, 0}, {1, 0}), Segment({1, -1}, {1, 0}), 1, true, true},
        {Segment({0, 0}, {1, 0}), Segment({1, 0}, {1, -1}), -1, true, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const KindCase& c = cases[i];
        GR_Segment2d::IntersectionType r;
        // Presetting both flags makes a call that only ever sets them fail the rows expecting
        // false.
        r.m_thisAtEnd = r.m_otherAtEnd = true; // cleared by the call
        ASSERT_TRUE(c.s1.GetNonColinearIntersection(c.s2, r)) << "case " << i;
        EXPECT_EQ(r.m_kind, c.kind) << "case " << i;
        EXPECT_EQ(r.m_thisAtEnd, c.thisAtEnd) << "case " << i;
        EXPECT_EQ(r.m_otherAtEnd, c.otherAtEnd) << "case " << i;
    }
}

TEST(GR_Segment2dTest, NonCollinearCrossingRejectsOpenEndsAndParallels)
{
    GR_Segment2d::IntersectionType r;
    // The second segment reaches the first only at its open end, so there is no meeting.
    EXPECT_FALSE(Segment({0, 0}, {2, 0}).GetNonColinearIntersection(Segment({1, -1}, {1, 0}, Closed, Open), r));
    // The lines cross at x = 3, beyond the first segment's end at 2.
    EXPECT_FALSE(Segment({0, 0}, {2, 0}).GetNonColinearIntersection(Segment({3, -1}, {3, 1}), r));
    // A collinear overlap is refused here, although GetIntersection reports it.
    EXPECT_FALSE(Segment({0, 0}, {2, 0}).GetNonColinearIntersection(Segment({0, 0}, {1, 0}), r));
    ASSERT_TRUE(Segment({0, 0}, {4, 0}).GetNonColinearIntersection(Segment({1, 2}, {1, -2}), r));
    // x = 1 is a quarter of the way from 0 to 4, and y = 0 is halfway from 2 to -2.
    EXPECT_EQ(r.m_t1, 0.25);
    EXPECT_EQ(r.m_t2, 0.5);
    EXPECT_EQ(r.m_point, GR_Point2d(1, 0));
}

TEST(GR_Segment2dTest, DistanceToASegmentClampsToItsEnds)
{
    struct Case
    {
        GR_Segment2d s;
        GR_Point2d p;
        double distanceSq;
        // Parameter of the nearest point, held to 0 or 1 when the projection falls outside the
        // segment. A zero-length segment gives 0 and the distance to its single point: (3, 4) away
        // gives 25.
        double t;
    } const cases[] = {
        {Segment({0, 0}, {2, 0}), {-1, 1}, 2, 0},
        {Segment({0, 0}, {2, 0}), {3, -1}, 2, 1},
        {Segment({0, 0}, {2, 0}), {0.5, 2}, 4, 0.25},
        {Segment({1, 1}, {1, 1}), {4, 5}, 25, 0},
    };
    for (const Case& c : cases) {
        // Starts outside the valid range 0 to 1, so a call that leaves it unwritten is noticed.
        double t = -1;
        EXPECT_EQ(c.s.GetDistanceSq(c.p, t), c.distanceSq);
        EXPECT_EQ(t, c.t);
    }
}

TEST(GR_Segment2dTest, GapOfParallelSegmentsBeyondTheEndIsOneRecord)
{
    Intersection a, b;
    // The nearest points are the end (1, 0) and the start (2, 0.5), so the squared gap is 1 + 0.25
    // = 1.25: within the limit of 2.0, but over the 1.0 tried last.
    ASSERT_EQ(Segment({0, 0}, {1, 0}).GetGap(Segment({2, 0.5}, {3, 0.5}), 2.0, a, b), 1);
    EXPECT_EQ(a.m_first.m_t, 1.0);
    EXPECT_EQ(a.m_second.m_t, 0.0);
    EXPECT_EQ(a.m_gapSq, 1.25);
    EXPECT_EQ(a.m_gapVector, GR_Vector2d(1, 0.5));
    EXPECT_EQ(Segment({0, 0}, {1, 0}).GetGap(Segment({2, 0.5}, {3, 0.5}), 1.0, a, b), 0);
}

TEST(GR_Segment2dTest, GapOfParallelSegmentsAlongAStretchGivesBothEnds)
{
    Intersection a, b;
    // The segments face each other from x = 1 to 2, which is 1/4 to 2/4 of the first. Each end of
    // that stretch gets its own record, ordered along the first segment.
    ASSERT_EQ(Segment({0, 0}, {4, 0}).GetGap(Segment({1, 1}, {2, 1}), 2.0, a, b), 2);
    EXPECT_EQ(a.m_first.m_t, 0.25);
    EXPECT_EQ(a.m_second.m_t, 0.0);
    EXPECT_EQ(b.m_first.m_t, 0.5);
    EXPECT_EQ(b.m_second.m_t, 1.0);
    EXPECT_EQ(a.m_gapSq, 1.0);
    EXPECT_EQ(b.m_gapSq, 1.0);
    // The gap vector points from the first segment to the second.
    EXPECT_EQ(a.m_gapVector, GR_Vector2d(0, 1));
}

TEST(GR_Segment2dTest, GapWhereTheLinesCrossBeforeTheSecondSegment)
{
    Intersection a, b;
    // The limit is a squared distance: the gap is 0.1 long, which exceeds 0.02, but its square of
    // about 0.01 does not.
    ASSERT_EQ(Segment({0, 0}, {1, 0}).GetGap(Segment({0.5, 0.1}, {0.5, 1}), 0.02, a, b), 1);
    EXPECT_EQ(a.m_second.m_t, 0.0);
    EXPECT_EQ(a.m_first.m_t, 0.5);
    // Squaring 0.1 rounds, so this value is compared within a few units in the last place.
    EXPECT_DOUBLE_EQ(a.m_gapSq, 0.01);
    EXPECT_LE(a.m_first.m_point.y, 0.0); // on the far side of the first segment
    EXPECT_EQ(a.m_second.m_point, GR_Point2d(0.5, 0.1));
    EXPECT_EQ(a.m_gapVector, a.m_second.m_point - a.m_first.m_point);
    EXPECT_EQ(Segment({0, 0}, {1, 0}).GetGap(Segment({0.5, 0.1}, {0.5, 1}), 0.005, a, b), 0);
}

TEST(GR_Segment2dTest, GapEndInsideASegmentIsPushedOntoTheGridPastIt)
{
    // The second segment's start (1, 1.7) projects onto the first at t = (3 + 1.7) / 10 = 0.47,
    // near (1.41, 0.47). That is strictly inside, so the point has to be moved to a grid position.
    const GR_Segment2d s1 = Segment({0, 0}, {3, 1});
    const GR_Segment2d s2 = Segment({1, 1.7}, {1.3, 5});
    Intersection a, b;
    ASSERT_EQ(s1.GetGap(s2, 10.0, a, b), 1);
    ASSERT_GT(a.m_first.m_t, 0.0);
    ASSERT_LT(a.m_first.m_t, 1.0);
    const GR_Point2d p = a.m_first.m_point;
    // Snapping must not move the point any further, which shows it is already on the grid.
    EXPECT_EQ(GR_Grid::Snap(p), p);
    // The second end lies on one side of the first segment; the pushed first end on the line or the other side.
    const double otherSide = Cross(s1.GetDirection(), a.m_second.m_point - s1.m_start);
    const double ownSide = Cross(s1.GetDirection(), p - s1.m_start);
    // Confirms that the second segment lies to the left; without this the check on the pushed
    // point's side would prove nothing.
    EXPECT_GT(otherSide, 0.0);
    EXPECT_LE(ownSide, 0.0);
    // The vector has to start at the pushed point, not at the exact projection.
    EXPECT_EQ(a.m_gapVector, a.m_second.m_point - p);
}

TEST(GR_Segment2dTest, CrossingSegmentsHaveAZeroGap)
{
    Intersection a, b;
    // Even a limit of zero accepts a true crossing, reported as a gap of zero length.
    ASSERT_EQ(Segment({0, 0}, {2, 0}).GetGap(Segment({1, -1}, {1, 1}), 0.0, a, b), 1);
    EXPECT_EQ(a.m_gapSq, 0.0);
    EXPECT_EQ(a.m_gapVector, GR_Vector2d());
    EXPECT_EQ(a.m_first.m_point, GR_Point2d(1, 0));
}

TEST(GR_Segment2dTest, RecordAtTheFirstSegmentStartHasNoBackwardDirection)
{
    Intersection a, b;
    ASSERT_EQ(Segment({0, 0}, {1, 0}).GetIntersection(Segment({0, -1}, {0, 1}), a, b), 1);
    EXPECT_EQ(a.m_first.m_backward, GR_Vector2d());
    // Zero vectors are left out of the table, so only the first segment's forward arm and the
    // second's two arms remain. Asking for the successor of the missing arm yields NoDirection.
    EXPECT_EQ(a.GetDirectionTable().m_count, 3);
    EXPECT_EQ(a.GetNextDirection(Intersection::FirstBackward), Intersection::NoDirection);
}

// Returns the record where the given segment meets the first one at its middle. The argument has
// to pass through or touch (1, 0), so that every record has parameter 0.5 and comparisons depend
// on direction alone. EXPECT_EQ is used because ASSERT_EQ cannot appear in a function that returns
// a value.
Intersection CrossingAtMiddle(const GR_Segment2d& second)
{
    Intersection a, b;
    EXPECT_EQ(Segment({0, 0}, {2, 0}).GetIntersection(second, a, b), 1);
    return a;
}

TEST(GR_Segment2dTest, DirectionTableIsInSignedAngleOrder)
{
    const Intersection r = CrossingAtMiddle(Segment({1, -1}, {1, 1}));
    const Intersection::DirectionTable table = r.GetDirectionTable();
    // Angles run from -180 to 180 degrees: down is -90, right 0, up 90 and left 180.
    ASSERT_EQ(table.m_count, 4);
    EXPECT_EQ(table.m_entries[0].m_direction, Intersection::SecondBackward); // down
    EXPECT_EQ(table.m_entries[1].m_direction, Intersection::FirstForward);   // right
    EXPECT_EQ(table.m_entries[2].m_direction, Intersection::SecondForward);  // up
    EXPECT_EQ(table.m_entries[3].m_direction, Intersection::FirstBackward);  // left
    // Left is the last entry, so its successor wraps round to the first, down.
    EXPECT_EQ(r.GetNextDirection(Intersection::FirstBackward), Intersection::SecondBackward);
    EXPECT_EQ(r.GetNextDirection(Intersection::SecondForward), Intersection::FirstBackward);
    EXPECT_EQ(r.GetNextDirection(Intersection::NoDirection), Intersection::NoDirection);
}

TEST(GR_Segment2dTest, AlignedDirectionsAreSkipped)
{
    Intersection a, b;
    ASSERT_EQ(Segment({0, 0}, {2, 0}).GetIntersection(Segment({1, 0}, {3, 0}), a, b), 2);
    // The second segment leaves along the first one's forward direction.
    EXPECT_EQ(a.GetNextDirection(Intersection::FirstBackward), Intersection::FirstForward);
    // Both forward arms point right, so the step passes over the whole aligned group and wraps to
    // the left arm. Starting from either member of the group gives the same answer.
    EXPECT_EQ(a.GetNextNonAlignedDirection(Intersection::FirstForward), Intersection::FirstBackward);
    EXPECT_EQ(a.GetNextNonAlignedDirection(Intersection::SecondForward), Intersection::FirstBackward);
    EXPECT_EQ(a.GetNextNonAlignedDirection(Intersection::FirstBackward), Intersection::FirstForward);

    // All four arms point right at different lengths. Alignment ignores length, so the whole table
    // is one group and there is nothing to step to.
    Intersection same;
    same.m_first.m_backward = {1, 0};
    same.m_first.m_forward = {2, 0};
    same.m_second.m_backward = {3, 0};
    same.m_second.m_forward = {0.5, 0};
    EXPECT_EQ(same.GetNextNonAlignedDirection(Intersection::FirstBackward), Intersection::NoDirection);
    // A record whose gap is zero keeps no gap vector in its table, so the lookup finds no starting
    // entry.
    EXPECT_EQ(same.GetNextNonAlignedDirection(Intersection::GapVector), Intersection::NoDirection);
}

TEST(GR_Segment2dTest, RecordsAtOneParameterSortByTheTurnFromTheBackwardDirection)
{
    // Both records have parameter 0.5. Seen from the backward arm, the diagonal's lower-left arm
    // is a turn of 45 degrees and the vertical's lower arm one of 90; from the forward arm the
    // upper arms give the same 45 against 90.
    const Intersection diagonal = CrossingAtMiddle(Segment({0, -1}, {2, 1}));
    const Intersection vertical = CrossingAtMiddle(Segment({1, -1}, {1, 1}));
    // Counter-clockwise from the backward direction (-x) the diagonal's lower-left arm comes first.
    EXPECT_TRUE(diagonal.IsLess(vertical));
    EXPECT_FALSE(vertical.IsLess(diagonal));
    // Counter-clockwise from the forward direction (+x) the diagonal's upper-right arm comes first.
    EXPECT_TRUE(diagonal.IsGreater(vertical));
    EXPECT_FALSE(vertical.IsGreater(diagonal));
    // A plain bound at the same parameter is passed by any crossing.
    EXPECT_TRUE(vertical.IsLess(At(0.5)));
    EXPECT_TRUE(vertical.IsLess(At(0.75)));
    // The parameter is compared before any direction, and 0.5 does not come before 0.25.
    EXPECT_FALSE(vertical.IsLess(At(0.25)));
    // The vertical record is inserted first, so finding the diagonal at the front shows that the
    // comparator, not insertion order, decides. Their forward arms, (0, 1) and (1, 1), tell them
    // apart.
    std::set<Intersection, GR_Segment2d::IntersectionLess> ordered = {vertical, diagonal};
    EXPECT_EQ(ordered.begin()->m_second.m_forward, diagonal.m_second.m_forward);
}

struct SideCase
{
    GR_Segment2d second;
    bool less;    // the record can be a first meeting
    bool greater; // the record can be a last meeting
    // In these rows IsLessFrom holds only where the second segment has a part before the meeting
    // that lies on the right, and IsGreaterFrom only where that part lies on the left.
    bool lessFrom;
    bool greaterFrom;
};

TEST(GR_Segment2dTest, SideOfATouchDecidesWhichSearchSeesIt)
{
    const SideCase cases[] = {
        {Segment({1, 0}, {1, 1}), false, true, false, false},  // leaves to the left
        {Segment({1, 0}, {1, -1}), true, false, false, false}, // leaves to the right
        {Segment({1, -1}, {1, 0}), true, false, true, false},  // arrives from the right
        {Segment({1, 1}, {1, 0}), false, true, false, true},   // arrives from the left
        {Segment({1, -1}, {1, 1}), true, true, true, false},   // crosses
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const SideCase& c = cases[i];
        const Intersection r = CrossingAtMiddle(c.second);
        // The bounds 1 and 0 lie after and before the record's 0.5, so the parameter never rejects
        // it and the side alone decides. IsLess needs an arm of the second segment on the right,
        // reached before the forward arm when turning counter-clockwise from the backward one;
        // IsGreater needs one on the left.
        EXPECT_EQ(r.IsLess(At(1)), c.less) << "case " << i;
        EXPECT_EQ(r.IsGreater(At(0)), c.greater) << "case " << i;
        EXPECT_EQ(r.IsLessFrom(), c.lessFrom) << "case " << i;
        EXPECT_EQ(r.IsGreaterFrom(), c.greaterFrom) << "case " << i;
    }
}

TEST(GR_Segment2dTest, SideOfAGapFollowsTheSwappedRecord)
{
    Intersection toward, away, unused;
    // Both second segments cover the same stretch in opposite directions. The first one ends at
    // the gap and so has a part leading up to it; the other starts there and has none, which makes
    // both of its answers false.
    ASSERT_EQ(Segment({0, 0}, {1, 0}).GetGap(Segment({0.5, 1}, {0.5, 0.1}), 1.0, toward, unused), 1);
    ASSERT_EQ(Segment({0, 0}, {1, 0}).GetGap(Segment({0.5, 0.1}, {0.5, 1}), 1.0, away, unused), 1);
    EXPECT_TRUE(toward.IsLessFrom());
    EXPECT_TRUE(toward.IsGreaterFrom());
    EXPECT_FALSE(away.IsLessFrom());
    EXPECT_FALSE(away.IsGreaterFrom());
}

TEST(GR_Segment2dTest, SwapTwiceRestoresARecordExactly)
{
    Intersection a, b;
    ASSERT_EQ(Segment({0, 0}, {1, 0}).GetGap(Segment({0.5, 0.1}, {0.5, 1}), 1.0, a, b), 1);
    Intersection swapped = a;
    swapped.Swap();
    EXPECT_EQ(swapped.m_first.m_point, a.m_second.m_point);
    // Exchanging the two positions reverses the gap vector, while its squared length stays the
    // same.
    EXPECT_EQ(swapped.m_gapVector, -a.m_gapVector);
    EXPECT_EQ(swapped.m_gapSq, a.m_gapSq);
    swapped.Swap();
    // Comparing bytes is stricter than ==, which would accept a zero coordinate that came back
    // with the other sign.
    EXPECT_EQ(std::memcmp(&swapped.m_first, &a.m_first, sizeof a.m_first), 0);
    EXPECT_EQ(std::memcmp(&swapped.m_second, &a.m_second, sizeof a.m_second), 0);
    EXPECT_EQ(std::memcmp(&swapped.m_gapVector, &a.m_gapVector, sizeof a.m_gapVector), 0);
}

TEST(GR_Segment2dTest, PointIntersectionsClosedAndOpen)
{
    GR_Point2d out;
    // The second segment passes through (2, 0), the very end of the first: a meeting for the
    // closed test, none for the open one.
    EXPECT_TRUE(GR_Point2d::GetNonColinearClosedIntersection({0, 0}, {2, 0}, {2, -1}, {2, 1}, out));
    EXPECT_EQ(out, GR_Point2d(2, 0));
    EXPECT_FALSE(GR_Point2d::GetNonColinearOpenIntersection({0, 0}, {2, 0}, {2, -1}, {2, 1}, out));
    EXPECT_TRUE(GR_Point2d::GetNonColinearOpenIntersection({0, 0}, {2, 0}, {1, -1}, {1, 1}, out));
    EXPECT_EQ(out, GR_Point2d(1, 0));
    EXPECT_FALSE(GR_Point2d::GetNonColinearClosedIntersection({0, 0}, {2, 0}, {0, 1}, {2, 1}, out));
}

struct CommonPartCase
{
    GR_Point2d q1, q2;
    bool found;
    // Expected common part; these values are only read when found is true.
    GR_Point2d start, end;
};

TEST(GR_Segment2dTest, ClosedIntersectionOfCollinearSegmentsRunsLikeTheFirst)
{
    const GR_Point2d p1(0, 0), p2(4, 0);
    // The result follows the direction from p1 to p2 whichever way the second segment runs, so (5,
    // 0) to (3, 0) gives (3, 0) to (4, 0). A touch at (4, 0) or a plain crossing gives a
    // zero-length segment, whereas a parallel or an off-line zero-length segment gives none.
    const CommonPartCase cases[] = {
        {{-2, 0}, {-1, 0}, false, {}, {}},       {{-1, 0}, {5, 0}, true, {0, 0}, {4, 0}},
        {{-1, 0}, {2, 0}, true, {0, 0}, {2, 0}}, {{5, 0}, {6, 0}, false, {}, {}},
        {{5, 0}, {-1, 0}, true, {0, 0}, {4, 0}}, {{5, 0}, {3, 0}, true, {3, 0}, {4, 0}},
        {{1, 0}, {-1, 0}, true, {0, 0}, {1, 0}}, {{1, 0}, {6, 0}, true, {1, 0}, {4, 0}},
        {{1, 0}, {3, 0}, true, {1, 0}, {3, 0}},  {{3, 0}, {1, 0}, true, {1, 0}, {3, 0}},
        {{4, 0}, {5, 0}, true, {4, 0}, {4, 0}},  {{0, 1}, {4, 1}, false, {}, {}},
        {{1, -1}, {1, 1}, true, {1, 0}, {1, 0}}, {{2, 2}, {2, 2}, false, {}, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const CommonPartCase& c = cases[i];
        GR_Segment2d out;
        ASSERT_EQ(GR_Point2d::GetClosedIntersection(p1, p2, c.q1, c.q2, out), c.found) << "case " << i;
        if (!c.found)
            continue;
        EXPECT_EQ(out.m_start, c.start) << "case " << i;
        EXPECT_EQ(out.m_end, c.end) << "case " << i;
    }
}

} // namespace
