// The order of meeting records along the first curve, against a reference that builds the direction table and reads
// the order tests exactly as the first version of the searches did: one insertion per direction through GetVector,
// and the sides of both records worked out at every test. The searches now build the table in one pass and keep the
// sides of their best record between candidates; every answer must stay the same, on vectors chosen to be hard:
// axes, diagonals, one direction at several lengths, exact opposites, near misses that rounding may or may not
// separate, products that underflow or overflow, the zero vector and non-finite ones.

#include "graphics/vector/GR_Segment2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using Intersection = GR_Segment2d::Intersection;
using Direction = Intersection::Direction;

namespace {

using ReferenceTable = Intersection::DirectionTable;

void ReferenceInsert(const Intersection& record, ReferenceTable& table, Direction direction)
{
    const GR_Vector2d v = record.GetVector(direction);
    if ((v.x == 0.0 && v.y == 0.0) || table.m_count >= 4)
        return;
    const GR_Vector2d::VectorLessSignedAngle less;
    int index = table.m_count;
    while (index > 0 && !less(record.GetVector(table.m_entries[index - 1].m_direction), v)) {
        table.m_entries[index] = table.m_entries[index - 1];
        --index;
    }
    table.m_entries[index].m_direction = direction;
    table.m_entries[index].m_alignedWithNext = false;
    if (index < table.m_count) {
        const GR_Vector2d next = record.GetVector(table.m_entries[index + 1].m_direction);
        table.m_entries[index].m_alignedWithNext = Cross(next, v) == 0.0 && Dot(next, v) >= 0.0;
    }
    ++table.m_count;
}

ReferenceTable ReferenceDirections(const Intersection& record)
{
    ReferenceTable table;
    if (record.m_gapSq > 0.0) {
        ReferenceInsert(record, table, Intersection::GapVector);
    } else {
        ReferenceInsert(record, table, Intersection::SecondForward);
        ReferenceInsert(record, table, Intersection::SecondBackward);
    }
    ReferenceInsert(record, table, Intersection::FirstForward);
    ReferenceInsert(record, table, Intersection::FirstBackward);
    return table;
}

Direction ReferenceNextNonAligned(const Intersection& record, Direction direction)
{
    const ReferenceTable table = ReferenceDirections(record);
    const int last = table.m_count - 1;
    bool unalignedBefore = false;
    for (int i = 0; i < table.m_count; ++i) {
        if (table.m_entries[i].m_direction == direction) {
            int stop = i;
            while (stop < last && table.m_entries[stop].m_alignedWithNext)
                ++stop;
            if (stop == last && !unalignedBefore)
                return Intersection::NoDirection;
            return table.m_entries[(stop + 1) % table.m_count].m_direction;
        }
        if (!table.m_entries[i].m_alignedWithNext)
            unalignedBefore = true;
    }
    return Intersection::NoDirection;
}

bool IsSecondCurve(Direction d)
{
    return d == Intersection::SecondBackward || d == Intersection::SecondForward || d == Intersection::GapVector;
}

// IsLess when `before`, IsGreater otherwise: the same test with the parameter order and the first curve's direction
// turned round.
bool ReferenceOrder(const Intersection& a, const Intersection& b, bool before)
{
    const double ta = before ? a.m_first.m_t : -a.m_first.m_t;
    const double tb = before ? b.m_first.m_t : -b.m_first.m_t;
    const Direction along = before ? Intersection::FirstBackward : Intersection::FirstForward;
    if (ta > tb)
        return false;
    const Direction mine = ReferenceNextNonAligned(a, along);
    if (!IsSecondCurve(mine))
        return false;
    if (ta < tb)
        return true;
    const Direction theirs = ReferenceNextNonAligned(b, along);
    if (!IsSecondCurve(theirs))
        return true;
    return GR_Vector2d::VectorInBetweenAngle()(a.GetVector(along), a.GetVector(mine), b.GetVector(theirs));
}

std::vector<GR_Vector2d> HardVectors()
{
    const double inf = std::numeric_limits<double>::infinity();
    return {
        {0, 0},
        {1, 0},
        {2, 0},
        {-1, 0},
        {-1, -0.0},
        {0, 1},
        {0, -3},
        {1, 1},
        {3, 3},
        {-1, -1},
        {1, -1},
        {3, 1},
        {-3, -1},
        {1, 1 + 0x1p-52},
        {0.1, 0.3},
        {1, 3},
        {0.7, 2.1},
        {-1, 1e-300},
        {1, -1e-300},
        {1e-170, 1e-170},
        {-1e-170, -1e-170},
        {1e-170, -1e-170},
        {1, 5e-324},
        {-1e-10, 0},
        {1e300, 1e300},
        {-1e300, 1e300},
        {inf, 1},
        {std::nan(""), 1},
    };
}

// A few of the hard vectors: enough for records compared in pairs, where the full set would give billions.
std::vector<GR_Vector2d> FewVectors()
{
    return {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {1, 1}, {-2, -2}, {1, 1 + 0x1p-52}, {-1, 1e-300}};
}

// Every crossing record with its four directions drawn from `vectors`, then every gap record with its three.
std::vector<Intersection> Records(const std::vector<GR_Vector2d>& vectors)
{
    std::vector<Intersection> records;
    Intersection crossing;
    for (const GR_Vector2d& fb : vectors)
        for (const GR_Vector2d& ff : vectors)
            for (const GR_Vector2d& sb : vectors)
                for (const GR_Vector2d& sf : vectors) {
                    crossing.m_first.m_backward = fb;
                    crossing.m_first.m_forward = ff;
                    crossing.m_second.m_backward = sb;
                    crossing.m_second.m_forward = sf;
                    records.push_back(crossing);
                }
    Intersection gap;
    gap.m_gapSq = 1.0;
    gap.m_second.m_backward = {0, 1}; // not part of a gap's fan
    for (const GR_Vector2d& fb : vectors)
        for (const GR_Vector2d& ff : vectors)
            for (const GR_Vector2d& g : vectors) {
                gap.m_first.m_backward = fb;
                gap.m_first.m_forward = ff;
                gap.m_gapVector = g;
                records.push_back(gap);
            }
    return records;
}

const Direction s_allDirections[] = {
    Intersection::FirstBackward, Intersection::FirstForward, Intersection::SecondBackward,
    Intersection::SecondForward, Intersection::GapVector,    Intersection::NoDirection,
};

bool SameEntries(const Intersection::DirectionTable& table, const ReferenceTable& expected)
{
    bool same = table.m_count == expected.m_count;
    for (int i = 0; same && i < expected.m_count; ++i)
        same = table.m_entries[i].m_direction == expected.m_entries[i].m_direction &&
               table.m_entries[i].m_alignedWithNext == expected.m_entries[i].m_alignedWithNext;
    return same;
}

::testing::AssertionResult SameTable(const Intersection& record)
{
    const ReferenceTable expected = ReferenceDirections(record);
    if (SameEntries(record.GetDirectionTable(), expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "table differs for FB (" << record.m_first.m_backward.x << ", "
                                         << record.m_first.m_backward.y << ") FF (" << record.m_first.m_forward.x
                                         << ", " << record.m_first.m_forward.y << ") SB ("
                                         << record.m_second.m_backward.x << ", " << record.m_second.m_backward.y
                                         << ") SF (" << record.m_second.m_forward.x << ", "
                                         << record.m_second.m_forward.y << ") gap (" << record.m_gapVector.x << ", "
                                         << record.m_gapVector.y << ")";
}

TEST(GR_Segment2dOrderTest, DirectionTableAndNextDirectionMatchTheReferenceOnEveryCombination)
{
    int mismatches = 0;
    for (const Intersection& record : Records(HardVectors())) {
        const ::testing::AssertionResult table = SameTable(record);
        bool same = static_cast<bool>(table);
        for (const Direction from : s_allDirections)
            same = same && record.GetNextNonAlignedDirection(from) == ReferenceNextNonAligned(record, from);
        if (!same && ++mismatches <= 10)
            ADD_FAILURE() << (table ? "next direction differs" : table.message());
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(GR_Segment2dOrderTest, AddedDirectionGoesWhereTheReferencePutsIt)
{
    int mismatches = 0;
    for (const Intersection& record : Records(FewVectors())) {
        // The table of the first curve's directions, then the second curve's forward direction added to it.
        ReferenceTable expected;
        ReferenceInsert(record, expected, Intersection::FirstForward);
        ReferenceInsert(record, expected, Intersection::FirstBackward);
        Intersection::DirectionTable table = expected;
        ReferenceInsert(record, expected, Intersection::SecondForward);
        record.AddDirection(table, Intersection::SecondForward);
        if (!SameEntries(table, expected))
            ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
}

// Candidates before, at and after the parameter of the record they are compared with; the sides of that record are
// kept across all candidates, as a search keeps those of its best.
TEST(GR_Segment2dOrderTest, OrderTestsWithKeptSidesMatchTheReference)
{
    const std::vector<Intersection> records = Records(FewVectors());
    std::vector<Intersection> others;
    for (std::size_t i = 0; i < records.size(); i += 97)
        others.push_back(records[i]);
    const double parameters[] = {0.25, 0.5, 0.75};
    int mismatches = 0;
    for (Intersection other : others) {
        other.m_first.m_t = 0.5;
        Intersection::OrderSides kept;
        for (Intersection candidate : records) {
            for (const double t : parameters) {
                candidate.m_first.m_t = t;
                const bool less = ReferenceOrder(candidate, other, true);
                const bool greater = ReferenceOrder(candidate, other, false);
                const bool same = candidate.IsLess(other) == less && candidate.IsGreater(other) == greater &&
                                  candidate.IsLess(other, kept) == less && candidate.IsGreater(other, kept) == greater;
                if (!same && ++mismatches <= 10)
                    ADD_FAILURE() << "order differs at t = " << t;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// A vector with every zero coordinate of the other sign.
GR_Vector2d WithZerosFlipped(const GR_Vector2d& v)
{
    return {v.x == 0.0 ? -v.x : v.x, v.y == 0.0 ? -v.y : v.y};
}

// What the order tests do not read: the points, the second curve's parameter, the size of a gap, the vectors a
// record's kind leaves out of its table; and the sign of every zero coordinate.
Intersection ReadingAlike(const Intersection& record)
{
    Intersection alike = record;
    alike.m_first.m_point = {7, -3};
    alike.m_second.m_point = {-2, 9};
    alike.m_second.m_t = record.m_second.m_t + 0.5;
    alike.m_first.m_backward = WithZerosFlipped(record.m_first.m_backward);
    alike.m_first.m_forward = WithZerosFlipped(record.m_first.m_forward);
    if (record.m_gapSq > 0.0) {
        alike.m_gapSq = 2.0 * record.m_gapSq;
        alike.m_gapVector = WithZerosFlipped(record.m_gapVector);
        alike.m_second.m_backward = {3, 3};
        alike.m_second.m_forward = {-3, 1};
    } else {
        alike.m_gapVector = {5, 5};
        alike.m_second.m_backward = WithZerosFlipped(record.m_second.m_backward);
        alike.m_second.m_forward = WithZerosFlipped(record.m_second.m_forward);
    }
    return alike;
}

// Records that read alike are answered without their tables; records that differ in one thing the tables read are
// not taken for alike. Either way the answers are the reference's, with sides kept or not.
TEST(GR_Segment2dOrderTest, RecordsThatReadAlikeAnswerAsTheReference)
{
    std::vector<GR_Vector2d> vectors = FewVectors();
    vectors.push_back({-0.0, 1});
    vectors.push_back({1, -0.0});
    vectors.push_back({-0.0, -0.0});
    vectors.push_back({std::nan(""), 1});
    int mismatches = 0;
    const auto check = [&mismatches](const Intersection& a, const Intersection& b, bool alike) {
        const Intersection::OrderSides kept;
        const bool same = a.HasSameOrderKey(b) == alike && b.HasSameOrderKey(a) == alike &&
                          a.IsLess(b) == ReferenceOrder(a, b, true) && a.IsGreater(b) == ReferenceOrder(a, b, false) &&
                          a.IsLess(b, kept) == ReferenceOrder(a, b, true) &&
                          a.IsGreater(b, kept) == ReferenceOrder(a, b, false);
        if (!same && ++mismatches <= 10)
            ADD_FAILURE() << "alike " << alike << ", less " << a.IsLess(b) << ", greater " << a.IsGreater(b);
    };
    const auto hasNaN = [](const GR_Vector2d& v) { return std::isnan(v.x) || std::isnan(v.y); };
    for (Intersection record : Records(vectors)) {
        record.m_first.m_t = 0.5;
        // NaN equals nothing, not even itself: a record that reads one is never taken for alike.
        const bool readsNaN =
            hasNaN(record.m_first.m_backward) || hasNaN(record.m_first.m_forward) ||
            (record.m_gapSq > 0.0 ? hasNaN(record.m_gapVector)
                                  : hasNaN(record.m_second.m_backward) || hasNaN(record.m_second.m_forward));
        const Intersection alike = ReadingAlike(record);
        check(record, alike, !readsNaN);
        check(alike, record, !readsNaN);
        Intersection later = alike;
        later.m_first.m_t = 0.75;
        check(record, later, false);
        check(later, record, false);
        Intersection turned = alike;
        turned.m_first.m_forward = {0, 2};
        check(record, turned, false);
        Intersection otherKind = record;
        otherKind.m_gapSq = record.m_gapSq > 0.0 ? 0.0 : 1.0;
        check(record, otherKind, false);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(GR_Segment2dOrderTest, SidesAreThoseOfTheRecordUntilForgotten)
{
    Intersection up;
    up.m_first.m_backward = {-1, 0};
    up.m_first.m_forward = {1, 0};
    up.m_second.m_forward = {0, 1};
    Intersection down = up;
    down.m_second.m_forward = {0, -1};
    const Direction upSide = up.GetNextNonAlignedDirection(Intersection::FirstBackward);
    const Direction downSide = down.GetNextNonAlignedDirection(Intersection::FirstBackward);
    ASSERT_NE(upSide, downSide);
    Intersection::OrderSides sides;
    EXPECT_EQ(sides.GetLessSide(up), upSide);
    EXPECT_EQ(sides.GetLessSide(down), upSide); // kept for the record first asked about
    sides.Forget();
    EXPECT_EQ(sides.GetLessSide(down), downSide);
    EXPECT_EQ(sides.GetGreaterSide(down), down.GetNextNonAlignedDirection(Intersection::FirstForward));
}

} // namespace
