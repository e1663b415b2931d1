/*
 * Exercises a box that is grown point by point and whose four sides are each closed or open on
 * their own. ClosedBox supplies the plain all-closed boxes; tests that need an open side call
 * AddOpen and AddClosed themselves, choosing coordinates so that only the side under test changes.
 * The resulting boxes are then queried for containment, intersection, union, distance, clipping
 * and conversion to rectangles, with the empty box tried against most of these operations.
 */
#include "graphics/vector/GR_Box2d.h"
#include "foundation/units/UT_Rect.h"
#include "graphics/vector/GR_Rect2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

GR_Box2d ClosedBox(GR_Point2d min, GR_Point2d max)
{
    GR_Box2d box;
    box.AddClosed(min);
    box.AddClosed(max);
    return box;
}

TEST(GR_Box2dTest, OnePointClosedContainsItOpenContainsNothing)
{
    GR_Box2d closed;
    closed.AddClosed({1, 2});
    EXPECT_TRUE(closed.IsContaining(GR_Point2d(1, 2)));
    GR_Box2d open;
    open.AddOpen({1, 2});
    // Min and max are both (1, 2) here, so the box has no extent and holds no point, yet it does
    // not count as empty.
    EXPECT_FALSE(open.IsEmpty());
    EXPECT_FALSE(open.IsContaining(GR_Point2d(1, 2)));
}

TEST(GR_Box2dTest, AddOpenOnAClosedSideKeepsItClosedAndAddClosedOnAnOpenSideClosesIt)
{
    GR_Box2d box = ClosedBox({0, 0}, {1, 1});
    // A tie with the closed side x = 1; y = 0.5 lies inside the range, so no other side is
    // involved.
    box.AddOpen({1, 0.5});
    EXPECT_TRUE(box.IsMaxXClosed());
    EXPECT_TRUE(box.IsContaining(GR_Point2d(1, 0.5)));

    // Moving past the old side replaces its kind as well as its position, so the closed side at 1
    // becomes an open one at 2.
    box.AddOpen({2, 0.5});
    EXPECT_FALSE(box.IsMaxXClosed());
    EXPECT_EQ(box.GetMax().x, 2.0);
    EXPECT_FALSE(box.IsContaining(GR_Point2d(2, 0.5)));
    box.AddClosed({2, 0.25});
    EXPECT_TRUE(box.IsMaxXClosed());
    EXPECT_TRUE(box.IsContaining(GR_Point2d(2, 0.5)));
}

struct TouchCase
{
    bool leftMaxClosed;
    bool rightMinClosed;
    bool expected;
};

TEST(GR_Box2dTest, TouchingBoxesIntersectOnlyWhenBothTouchingSidesAreClosed)
{
    const TouchCase cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
    for (const TouchCase& c : cases) {
        GR_Box2d left;
        left.AddClosed({0, 0});
        left.AddClosed({0.5, 1});
        // The last point alone sets the side at x = 1. Its y of 0.5 is strictly between 0 and 1,
        // so the y sides stay closed and cannot influence the result.
        c.leftMaxClosed ? left.AddClosed({1, 0.5}) : left.AddOpen({1, 0.5});
        GR_Box2d right;
        right.AddClosed({2, 0});
        right.AddClosed({1.5, 1});
        c.rightMinClosed ? right.AddClosed({1, 0.5}) : right.AddOpen({1, 0.5});
        EXPECT_EQ(left.IsIntersecting(right), c.expected) << c.leftMaxClosed << c.rightMinClosed;
        EXPECT_EQ(right.IsIntersecting(left), c.expected) << c.leftMaxClosed << c.rightMinClosed;
    }
    EXPECT_FALSE(ClosedBox({0, 0}, {1, 1}).IsIntersecting(GR_Box2d()));
}

TEST(GR_Box2dTest, UnionWithEmptyChangesNothingAndUnionIntoEmptyCopiesSideKinds)
{
    GR_Box2d box = ClosedBox({0, 0}, {1, 1});
    box.Add(GR_Box2d());
    EXPECT_EQ(box.GetMin(), GR_Point2d(0, 0));
    EXPECT_EQ(box.GetMax(), GR_Point2d(1, 1));

    GR_Box2d open;
    open.AddOpen({3, 4});
    GR_Box2d empty;
    empty.Add(open);
    EXPECT_FALSE(empty.IsEmpty());
    EXPECT_FALSE(empty.IsMinXClosed());
    EXPECT_FALSE(empty.IsMaxYClosed());
    EXPECT_EQ(empty.GetMin(), GR_Point2d(3, 4));
}

TEST(GR_Box2dTest, UnionTieClosesWithAClosedSideOnly)
{
    GR_Box2d openSided;
    openSided.AddOpen({0, 0});
    openSided.AddClosed({1, 1});
    // Both minimum corners are open at (0, 0), so this tie must leave the side open; the closed
    // union that follows must close it.
    GR_Box2d openTie;
    openTie.AddOpen({0, 0});
    openTie.AddClosed({0.5, 0.5});
    openSided.Add(openTie);
    EXPECT_FALSE(openSided.IsMinXClosed());
    openSided.Add(ClosedBox({0, 0}, {0.5, 0.5}));
    EXPECT_TRUE(openSided.IsMinXClosed());
    EXPECT_TRUE(openSided.IsMinYClosed());
    // A single open point at x = -1 lies beyond the closed side at 0, so the union takes over its
    // open kind too.
    GR_Box2d wider;
    wider.AddOpen({-1, 0.5});
    openSided.Add(wider);
    EXPECT_EQ(openSided.GetMin().x, -1.0);
    EXPECT_FALSE(openSided.IsMinXClosed());
}

TEST(GR_Box2dTest, BoxContainmentKeepsClosedSidesOffOpenOnes)
{
    GR_Box2d outer;
    outer.AddOpen({0, 0});
    outer.AddClosed({2, 2});
    // The inner box owns points at x = 0, which the outer box with its open side there does not.
    EXPECT_FALSE(outer.IsContaining(ClosedBox({0, 0.5}, {1, 1})));
    EXPECT_TRUE(outer.IsContaining(ClosedBox({0.5, 0.5}, {2, 2})));
    GR_Box2d innerOpen;
    innerOpen.AddOpen({0, 0});
    innerOpen.AddClosed({1, 1});
    EXPECT_TRUE(outer.IsContaining(innerOpen));
    EXPECT_FALSE(outer.IsContaining(GR_Box2d()));
}

TEST(GR_Box2dTest, DistanceToABoxByRegion)
{
    // Outside a corner both axes count: (5, 5) is 3 past x = 2 and 4 past y = 1, giving 9 + 16 =
    // 25.
    const GR_Box2d box = ClosedBox({0, 0}, {2, 1});
    struct Case
    {
        GR_Point2d p;
        double distanceSq;
    } const cases[] = {
        {{1, 0.5}, 0}, {{-3, 0.5}, 9}, {{5, 1}, 9}, {{1, -2}, 4}, {{1, 4}, 9}, {{-3, -4}, 25}, {{5, 5}, 25},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.GetDistanceSq(c.p), c.distanceSq) << c.p.x << "," << c.p.y;
        EXPECT_EQ(box.GetDistance(c.p), std::sqrt(c.distanceSq)) << c.p.x << "," << c.p.y;
    }
    EXPECT_EQ(ClosedBox({0, 0}, {0, 0}).GetDistance({3, 4}), 5.0);
    // An empty box reports distance 0, the same as a box containing the point, so the result alone
    // cannot tell the two apart.
    EXPECT_EQ(GR_Box2d().GetDistance({3, 4}), 0.0);
}

TEST(GR_Box2dTest, ClipCenterAndRect)
{
    const GR_Box2d box = ClosedBox({0.1, 0}, {2, 1});
    EXPECT_EQ(box.GetClip({5, -1}), GR_Point2d(2, 0));
    EXPECT_EQ(GR_Box2d().GetClip({5, -1}), GR_Point2d(5, -1));
    EXPECT_EQ(box.GetCenter(), GR_Point2d(1.05, 0.5));
    const GR_Rect2d rect = box.GetRect();
    // The rectangle's coordinates pass through float, so 0.1 comes back as the nearest float
    // widened to double. The corner (2, 1) is exact in float and survives unchanged.
    EXPECT_EQ(rect.m_min.x, static_cast<double>(0.1f));
    EXPECT_NE(rect.m_min.x, 0.1);
    EXPECT_EQ(rect.m_max, GR_Point2d(2, 1));
    const GR_Box2d back = GR_Rect2d({0, 0}, {2, 1}).GetBox();
    EXPECT_TRUE(back.IsContaining(GR_Point2d(2, 1)));
    EXPECT_TRUE(back.IsMinXClosed());
}

TEST(GR_Box2dTest, IntegerRectEnclosesTheBoxOutwards)
{
    // Minimums round down and maximums up: 0.1 and -0.1 become 0 and -1, while 2.0 stays 2 and 1.5
    // becomes 2.
    EXPECT_EQ(ClosedBox({0.1, -0.1}, {2.0, 1.5}).GetIntegerRect(), UT_Rect(0, -1, 2, 2));
    EXPECT_EQ(ClosedBox({-2.5, 3.0}, {-1.2, 3.0}).GetIntegerRect(), UT_Rect(-3, 3, -1, 3));
    // Coordinates beyond the int32_t range are clamped to its limits.
    EXPECT_EQ(ClosedBox({-1e20, 0}, {1e20, 0}).GetIntegerRect(),
              UT_Rect(std::numeric_limits<int32_t>::min(), 0, std::numeric_limits<int32_t>::max(), 0));
}

} // namespace
