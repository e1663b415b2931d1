/*
 * Checks CDRect's corner order, shared edges, zero extents and conversion to a UT_Rect. The double
 * results compared are whole numbers or halves, which doubles hold exactly, so EXPECT_EQ needs no
 * tolerance. The tests share no state, but the union test carries its rectangles from step to
 * step, so its order matters.
 */
#include "graphics/vector/CDRect.h"
#include "foundation/units/UT_Rect.h"
#include "graphics/vector/GR_Vector2d.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(CDRectTest, IntersectRectOfDisjointRectanglesFailsAndEmptiesTheResult)
{
    // Starts away from zero so that a failed call leaving the old value in place would show.
    CDRect r(9, 9, 9, 9);
    EXPECT_FALSE(r.IntersectRect(CDRect(0, 0, 1, 1), CDRect(2, 2, 3, 3)));
    EXPECT_EQ(r, CDRect(0, 0, 0, 0));
}

TEST(CDRectTest, IntersectRectOfOverlappingRectanglesGivesTheOverlap)
{
    CDRect r;
    EXPECT_TRUE(r.IntersectRect(CDRect(0, 0, 2, 2), CDRect(1, 1, 3, 3)));
    EXPECT_EQ(r, CDRect(1, 1, 2, 2));
    // Touching rectangles share a line of zero width.
    EXPECT_TRUE(r.IntersectRect(CDRect(0, 0, 1, 1), CDRect(1, 0, 2, 1)));
    EXPECT_EQ(r, CDRect(1, 0, 1, 1));
}

TEST(CDRectTest, PointTestsAcceptCornersInEitherOrder)
{
    const CDRect reversed(2, 2, 0, 0);
    EXPECT_TRUE(reversed.PtInRect(GR_Vector2d(1, 1)));
    EXPECT_TRUE(reversed.PtInRect(GR_Vector2d(2, 0)));
    EXPECT_FALSE(reversed.PtInRect(GR_Vector2d(2.5, 1)));
    EXPECT_TRUE(CDRect(0, 0, 4, 4).Include(CDRect(1, 1, 4, 4)));
    // Sharing the right and bottom sides is still allowed; only full equality is refused.
    EXPECT_TRUE(CDRect(0, 0, 4, 4).IncludeNotEqual(CDRect(1, 1, 4, 4)));
    EXPECT_FALSE(CDRect(0, 0, 4, 4).IncludeNotEqual(CDRect(0, 0, 4, 4)));
}

TEST(CDRectTest, EmptinessNeedsBothExtentsZero)
{
    EXPECT_FALSE(CDRect(0, 0, 5, 0).IsRectEmpty());
    EXPECT_TRUE(CDRect(3, 3, 3, 3).IsRectEmpty());
    // Extents are second corner minus first and keep their sign: 2 - 5 = -3, 4 - 1 = 3.
    EXPECT_EQ(CDRect(5, 1, 2, 4).Size(), std::make_pair(-3.0, 3.0));
}

TEST(CDRectTest, UnionNormalisesAndShapeOperationsMoveEachSide)
{
    CDRect r;
    r.UnionRect(CDRect(3, 4, 1, 2), CDRect(0, 5, 2, 6));
    EXPECT_EQ(r, CDRect(0, 2, 3, 6));
    r |= CDRect(-1, 0, -2, 0);
    // The operand has no height, yet it still pulls the left side to -2 and the top to 0.
    EXPECT_EQ(r, CDRect(-2, 0, 3, 6));

    CDRect n(4, 3, 1, 0);
    n.NormalizeRect();
    EXPECT_EQ(n, CDRect(1, 0, 4, 3));
    n.InflateRect(1, 2);
    EXPECT_EQ(n, CDRect(0, -2, 5, 5));
    n.OffsetRect(1, -1);
    EXPECT_EQ(n, CDRect(1, -3, 6, 4));
    EXPECT_EQ(n.CenterPoint(), std::make_pair(3.5, 0.5));
    n.SetRect(GR_Vector2d(1, 2), GR_Vector2d(3, 4));
    EXPECT_EQ(n, CDRect(1, 2, 3, 4));
    n.SetRectEmpty();
    EXPECT_EQ(n, CDRect());
}

TEST(CDRectTest, PixelRectFloorsTheFirstCornerAndCeilsTheSecond)
{
    struct Case
    {
        CDRect r;
        UT_Rect expected;
    };
    // Rounding goes by corner, not by size: -0.2 as a second corner becomes 0, and 1e20 is clamped
    // to the int32_t maximum.
    const Case cases[] = {
        {{0.5, 1.5, 2.5, 3.5}, {0, 1, 3, 4}},
        {{-0.5, -1.5, -0.2, 0.0}, {-1, -2, 0, 0}},
        // Reversed corners keep their order.
        {{5.5, 5.5, 1.5, 1.5}, {5, 5, 2, 2}},
        {{1e20, 0, 0, 0}, {std::numeric_limits<int32_t>::max(), 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.r.GetCRect(), c.expected) << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom;
}

} // namespace
