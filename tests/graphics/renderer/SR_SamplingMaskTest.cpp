/*
 * Checks the 16 by 16 bit masks that stand for the covered part of a pixel, along with the tables
 * and counters behind them. A mask carries a state beside its rows: Empty and Full stand for the
 * whole pixel, and Partial means the row bits count. The first tests pin down the pattern tables
 * from which transparent masks are made, and later ones combine masks, turn edge counters into
 * bits and collect masks into a row. Expected values are mostly bit patterns, with bit c of a row
 * standing for sub-column c.
 */
#include "graphics/renderer/SR_SamplingMask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <set>
#include <vector>

namespace {

// Adds up the bits of a level's 16 patterns of 16 bits, so 256 is the highest possible count.
int LevelBits(int level)
{
    int bits = 0;
    for (int p = 0; p < 16; ++p)
        bits += std::popcount(unsigned(SR_ScreenDoorPattern(level, p)));
    return bits;
}

// Copies the rows out so that two masks can be compared or sorted without regard to their state.
std::vector<uint16_t> Rows(const SR_SamplingMask& mask)
{
    std::vector<uint16_t> rows;
    for (int r = 0; r < 16; ++r)
        rows.push_back(mask.Row(r));
    return rows;
}

// Rows that are not listed stay clear.
SR_SamplingMask PartialMask(std::initializer_list<std::pair<int, uint16_t>> rows)
{
    SR_SamplingMask mask;
    mask.state = SR_SamplingMask::Partial;
    for (auto [r, value] : rows)
        mask.SetRow(r, value);
    return mask;
}

} // namespace

TEST(SR_SamplingMaskTables, EveryLevelHoldsExactlyItsNumberOfBits)
{
    for (int level = 0; level <= 256; ++level)
        EXPECT_EQ(LevelBits(level), level) << "level " << level;
}

TEST(SR_SamplingMaskTables, KnownPatternsAreKept)
{
    struct Case
    {
        int level;
        int pattern;
        uint16_t value;
    };
    // Level 1 has a single bit, found in pattern 12, so its pattern 0 is empty. Level 255 lacks a
    // single bit, the one missing from 0xfffb in pattern 1.
    const Case cases[] = {{0, 0, 0x0000}, {1, 12, 0x0020},  {1, 0, 0x0000},   {2, 7, 0x4000},    {2, 9, 0x0800},
                          {2, 0, 0x0000}, {255, 1, 0xfffb}, {255, 0, 0xffff}, {255, 15, 0xffff}, {256, 3, 0xffff}};
    for (const Case& c : cases)
        EXPECT_EQ(SR_ScreenDoorPattern(c.level, c.pattern), c.value) << c.level << "/" << c.pattern;
}

TEST(SR_SamplingMaskTables, LevelsAreNotNestedAndSpreadOverRowsAndColumns)
{
    for (int level = 1; level < 256; ++level) {
        // A level is nested if none of its bits is missing from the next level. Level 255 always
        // is, because level 256 has every bit.
        bool nested = true;
        for (int p = 0; p < 16; ++p)
            nested = nested && (SR_ScreenDoorPattern(level, p) & ~SR_ScreenDoorPattern(level + 1, p)) == 0;
        if (level != 255) { // the level below full may only drop one bit more
            EXPECT_FALSE(nested) << "level " << level;
        }
        for (int p = 0; p < 16; ++p) {
            const int rowBits = std::popcount(unsigned(SR_ScreenDoorPattern(level, p)));
            // Both sides are scaled by 16 to stay in integers: a pattern may be 2 bits away from
            // the average of level / 16. At level 128 the average is 8, so 6 to 10 bits pass.
            EXPECT_LE(std::abs(rowBits * 16 - level), 16 * 2) << "level " << level << " pattern " << p;
        }
        for (int c = 0; c < 16; ++c) {
            int columnBits = 0;
            for (int p = 0; p < 16; ++p)
                columnBits += (SR_ScreenDoorPattern(level, p) >> c) & 1;
            // Columns get a little more room, 3 bits either way.
            EXPECT_LE(std::abs(columnBits * 16 - level), 16 * 3) << "level " << level << " column " << c;
        }
    }
}

TEST(SR_SamplingMaskTables, OrdersAreDistinctPermutations)
{
    const std::array<uint8_t, 16> first = {9, 13, 5, 14, 12, 15, 4, 10, 0, 7, 6, 11, 1, 8, 2, 3};
    const std::array<uint8_t, 16> second = {7, 0, 12, 1, 6, 15, 3, 9, 5, 8, 2, 10, 4, 14, 11, 13};
    EXPECT_TRUE(std::equal(first.begin(), first.end(), SR_PatternOrder(0)));
    EXPECT_TRUE(std::equal(second.begin(), second.end(), SR_PatternOrder(1)));
    std::set<std::vector<uint8_t>> orders;
    for (int n = 0; n < 256; ++n) {
        std::vector<uint8_t> order(SR_PatternOrder(n), SR_PatternOrder(n) + 16);
        // Sorting a permutation of 0 to 15 must give each index its own value; a repeated or
        // absent entry breaks that. The unsorted copy goes into the set, which would shrink if two
        // orders were equal.
        std::vector<uint8_t> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(sorted[i], i) << "order " << n;
        orders.insert(order);
    }
    EXPECT_EQ(orders.size(), 256u);
}

TEST(SR_SamplingMaskTables, LastColumnMaskHasTheLowBitsInBothHalves)
{
    EXPECT_EQ(SR_LastColumnMask(0), 0u);
    // Three columns are the low bits 0x0007, repeated in the upper 16 bits so that two rows can be
    // masked at once.
    EXPECT_EQ(SR_LastColumnMask(3), 0x00070007u);
    EXPECT_EQ(SR_LastColumnMask(16), 0xffffffffu);
}

TEST(SR_SamplingMask, ScreenDoorMasksHaveTheirDensityAndChangeArrangement)
{
    // Equal densities give equal sets of rows in a different order, which is why the rows differ
    // as they stand but agree once sorted. The density is 0.5 * 256 = 128 bits.
    const SR_SamplingMask a(0.5f);
    const SR_SamplingMask b(0.5f);
    EXPECT_EQ(a.state, SR_SamplingMask::Partial);
    EXPECT_EQ(a.Area(), 128);
    EXPECT_EQ(b.Area(), 128);
    auto rowsA = Rows(a);
    auto rowsB = Rows(b);
    EXPECT_NE(rowsA, rowsB);
    std::sort(rowsA.begin(), rowsA.end());
    std::sort(rowsB.begin(), rowsB.end());
    EXPECT_EQ(rowsA, rowsB);

    // 0.001 * 256 is below one bit, so no bit is set, yet the state is Partial and not Empty. Code
    // that needs to know whether anything is covered can't rely on the state alone.
    const SR_SamplingMask faint(0.001f);
    EXPECT_EQ(faint.state, SR_SamplingMask::Partial);
    EXPECT_EQ(faint.Area(), 0);
    EXPECT_EQ(SR_SamplingMask(1.0f).state, SR_SamplingMask::Full);
    EXPECT_EQ(SR_SamplingMask(0.0f).state, SR_SamplingMask::Empty);
}

TEST(SR_SamplingMask, TransparencyThinsAFullMaskToItsDensity)
{
    for (float alpha : {0.25f, 0.5f, 0.75f}) {
        SR_SamplingMask mask;
        mask.state = SR_SamplingMask::Full;
        mask.SetTransparancy(alpha);
        EXPECT_EQ(mask.Area(), int(alpha * 256)) << alpha;
    }
    SR_SamplingMask half;
    half.SetLastColumn(8);
    half.SetTransparancy(0.5f);
    // Only an upper bound holds here: how many of the 128 bits survive depends on how the pattern
    // falls on the left half.
    EXPECT_LE(half.Area(), 128);
}

// A pixel cut by a vertical edge at x = f: the mask's coverage against the exact area.
TEST(SR_SamplingMask, ColumnCoverageMatchesTheExactArea)
{
    const float fractions[] = {0.0f, 0.03f, 0.25f, 0.3f, 0.5f, 0.77f, 0.99f, 1.0f};
    for (float f : fractions) {
        SR_SamplingMask left;
        left.SetLastColumn(int(f * 16));
        SR_SamplingMask right;
        right.SetLastColumnRight(int(f * 16));
        // The fraction is cut down to whole sub-columns: 0.3 * 16 = 4.8 becomes 4, a coverage of
        // 0.25. The error stays below one sub-column, and both sides use the same cut, so they add
        // up to exactly 1.
        EXPECT_NEAR(left.Coverage(), f, 1.0 / 16) << f;
        EXPECT_NEAR(right.Coverage(), 1.0f - f, 1.0 / 16) << f;
        EXPECT_FLOAT_EQ(left.Coverage() + right.Coverage(), 1.0f) << f;
    }
}

TEST(SR_SamplingMask, ColumnRangesAddAndClear)
{
    SR_SamplingMask mask;
    // Bits 4 to 15 are set and bits 12 to 15 cleared again, leaving 8 columns of 16 sub-rows, or
    // 128 bits.
    mask.AddLastColumnRight(4);
    mask.ClearLastColumnRight(12);
    EXPECT_EQ(mask.Area(), 128);
    for (int r = 0; r < 16; ++r)
        EXPECT_EQ(mask.Row(r), 0x0ff0);

    SR_SamplingMask full;
    // Starting at column 0 covers the whole pixel, so the mask must report full and, after the
    // clearing, empty.
    full.AddLastColumnRight(0);
    EXPECT_TRUE(full.IsFull());
    full.ClearLastColumnRight(0);
    EXPECT_TRUE(full.IsEmpty());
}

TEST(SR_SamplingMask, SetOperationsFollowTheStates)
{
    const SR_SamplingMask lower = PartialMask({{0, 0x00ff}, {1, 0x00ff}});
    const SR_SamplingMask upper = PartialMask({{0, 0xff00}, {1, 0x0ff0}});
    SR_SamplingMask empty;
    SR_SamplingMask full;
    full.state = SR_SamplingMask::Full;

    SR_SamplingMask m = lower;
    // ClipWith takes the other mask's bits away, so an empty one changes nothing. Intersect keeps
    // the common bits, so a full one changes nothing.
    m.ClipWith(empty);
    EXPECT_EQ(Rows(m), Rows(lower));
    m.Intersect(full);
    EXPECT_EQ(Rows(m), Rows(lower));
    m.Add(upper);
    EXPECT_EQ(m.Row(0), 0xffff);
    EXPECT_EQ(m.Row(1), 0x0fff);
    // Row 1 shows the subtraction: 0x0fff without the bits of 0x0ff0 leaves 0x000f.
    m.ClipWith(upper);
    EXPECT_EQ(m.Row(0), 0x00ff);
    EXPECT_EQ(m.Row(1), 0x000f);
    m.Intersect(upper);
    EXPECT_EQ(m.Area(), 0);
    m.Add(lower);
    m.Invert();
    // The mask was bare before lower was added, so 16 bits were set and inverting leaves the other
    // 240.
    EXPECT_EQ(m.Area(), 256 - 16);

    SR_SamplingMask e;
    e.Add(lower);
    EXPECT_EQ(Rows(e), Rows(lower));
    e.ClipWith(full);
    EXPECT_TRUE(e.IsEmpty());
    SR_SamplingMask f = full;
    // A full mask has to take over the other mask's rows here, whatever its own rows held.
    f.Intersect(upper);
    EXPECT_EQ(Rows(f), Rows(upper));
    f.Add(full);
    EXPECT_TRUE(f.IsFull());
}

TEST(SR_WideSamplingMask, CountersSetAndClearBits)
{
    SR_WideSamplingMask wide;
    SR_SamplingMask mask = PartialMask({{2, 0x000f}});
    // Counters that are zero leave the mask's bits as they were.
    wide.CombineWithMask(mask);
    EXPECT_EQ(mask.state, SR_SamplingMask::Partial);
    EXPECT_EQ(mask.Row(2), 0x000f);

    // A negative counter clears its bit, turning 0x000f into 0x000e, and a positive one sets it,
    // whatever its size.
    wide.At(2, 0) = -1; // row 2, column 0
    wide.At(3, 5) = 2;  // row 3, column 5
    wide.CombineWithMask(mask);
    EXPECT_EQ(mask.Row(2), 0x000e);
    EXPECT_EQ(mask.Row(3), 0x0020);
    // Converted on its own, the negative counter has nothing to clear, so just the positive one
    // gives a bit.
    const SR_SamplingMask converted = wide.ToMask();
    EXPECT_EQ(converted.Area(), 1);
    EXPECT_EQ(converted.Row(3), 0x0020);
}

// An edge counts into the sub-rows below its crossing in each sub-column: column c takes the step in sub-rows 0 to
// heights[c] - 1, and the 8-bit counters wrap.
TEST(SR_WideSamplingMask, AddColumnsCountsTheSubRowsBelowEachColumnsHeight)
{
    const int8_t heights[16] = {0, 1, 2, 3, 16, 15, 8, 0, 4, 4, 16, 1, 0, 9, 12, 7};
    SR_WideSamplingMask wide;
    wide.AddColumns(heights, 1);
    wide.AddColumns(heights, 1);
    const int8_t lower[16] = {0, 0, 0, 0, 16, 16, 16, 16, 0, 0, 0, 0, 0, 0, 0, 0};
    wide.AddColumns(lower, -1);
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16; ++column) {
            // Column 4 has height 16 in both lists and ends at 2 - 1 = 1 in every row. Column 5 in
            // row 15 is past its height of 15 and gets only the step down, -1.
            const int expected = (row < heights[column] ? 2 : 0) - (row < lower[column] ? 1 : 0);
            EXPECT_EQ(wide.At(row, column), expected) << row << " " << column;
        }
    }
    SR_WideSamplingMask wrapping;
    for (int i = 0; i < 130; ++i)
        wrapping.AddColumns(heights, 1);
    // 130 steps pass the 8-bit limit of 127 and come out as 130 - 256 = -126. Column 0 has height
    // 0 and never counts.
    EXPECT_EQ(wrapping.At(0, 4), -126);
    EXPECT_EQ(wrapping.At(0, 0), 0);
    // Positive counters become bits, in every row they reach; wrapped ones count as negative.
    SR_SamplingMask mask = wide.ToMask();
    // In row 0 the columns 0, 7 and 12 have height 0 and stay clear. In row 15 only columns 4 and
    // 10, both of height 16, are left.
    EXPECT_EQ(mask.Row(0), 0xef7e);
    EXPECT_EQ(mask.Row(15), 0b0000010000010000);
    EXPECT_EQ(wrapping.ToMask().Row(0), 0);
}

TEST(SR_MaskLine, ResetClearsTheTouchedRangeAndThresholdCutsAtHalf)
{
    SR_MaskLine line(8, 0);
    EXPECT_FALSE(line.IsTouched());
    line[2].SetLastColumn(8); // area 128
    // Seven full rows and one of 15 bits make 7 * 16 + 15 = 127, one bit short of half. Pixel 2
    // has exactly 128, so the pair shows that half itself counts as covered.
    line[3].state = SR_SamplingMask::Partial;
    line[3].SetRow(0, 0xffff);
    for (int r = 1; r < 8; ++r)
        line[3].SetRow(r, 0xffff);
    line[3].SetRow(7, 0x7fff); // area 127
    // Touch records the range of pixels written by hand; adding the other line then widens it from
    // 2..3 to 2..6.
    line.Touch(2, 3);
    line.Threshold(0.5f);
    EXPECT_TRUE(line[2].IsFull());
    EXPECT_TRUE(line[3].IsEmpty());

    SR_MaskLine other(8, 0);
    other[6].state = SR_SamplingMask::Full;
    other.Touch(6, 6);
    line.Add(other);
    EXPECT_EQ(line.GetMin(), 2);
    EXPECT_EQ(line.GetMax(), 6);
    EXPECT_TRUE(line[6].IsFull());

    line.Reset(1);
    EXPECT_EQ(line.GetRow(), 1);
    EXPECT_FALSE(line.IsTouched());
    EXPECT_TRUE(line[2].IsEmpty());
    EXPECT_TRUE(line[6].IsEmpty());
}
