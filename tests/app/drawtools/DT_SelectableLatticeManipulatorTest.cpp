/*
 * Exercises a four-corner lattice that warps a selection: corner order, handle hits, dragging,
 * point mapping and its inverse, and the backup swap. The dragging tests build a lattice from a
 * view and a box, select a handle by number, move it and read the corners back. Corner i has
 * handle 2i + 1 and the edge from it to the next corner has handle 2i + 2, so 1 to 8 run around
 * the lattice and 0 means no hit. Two tests pass hand-written corners straight to the static
 * CalculateVAndU.
 */
#include "app/drawtools/DT_SelectableLatticeManipulator.h"

#include "app/drawtools/DT_UtilTestView.h"
#include "foundation/units/UT_Point.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/vector/GR_Box2d.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Lattice = DT_SelectableLatticeManipulator;

// A 40 x 40 model box about the origin: at zoom 1 its device corners are (80, 80) and (120, 120).
GR_Box2d LatticeTestBox()
{
    GR_Box2d box;
    box.AddClosed(GR_Point2d(-20.0, -20.0));
    box.AddClosed(GR_Point2d(20.0, 20.0));
    return box;
}

::testing::AssertionResult LatticeTestNear(GR_Point2d actual, GR_Point2d expected, double tolerance = 1e-9)
{
    // The tolerance is inclusive and applies to x and y separately. A NaN coordinate fails,
    // because a comparison with NaN is false.
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") instead of (" << expected.x
                                         << ", " << expected.y << ")";
}

} // namespace

TEST(DT_SelectableLatticeManipulator, TheLatticeRunsFromTheBoxsTopLeftCornerDownAndAround)
{
    const CGraphicOps ops = DT_UtilTestView::MakeView();
    Lattice lattice;
    lattice.Initialize(ops, LatticeTestBox());
    // Model y points up and device y down, so the top-left corner (-20, 20) appears at (80, 80).
    // The other tests rely on this order of indices.
    const std::vector<GR_Point2d> expected{{-20, 20}, {-20, -20}, {20, -20}, {20, 20}};
    ASSERT_EQ(lattice.GetLattice().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(LatticeTestNear(lattice.GetLattice()[i], expected[i], 1e-4)) << i;
    EXPECT_EQ(lattice.GetInitialLattice(), lattice.GetLattice());
    lattice.Reset();
    EXPECT_FALSE(lattice.HasLattice());
}

TEST(DT_SelectableLatticeManipulator, AnUnmovedLatticeMapsPointsOntoThemselves)
{
    const CGraphicOps ops = DT_UtilTestView::MakeView();
    Lattice lattice;
    // Without a lattice points only land on the grid.
    EXPECT_EQ(lattice.TransformPoint(GR_Point2d(1.0 / 4096.0, 3.0)), GR_Point2d(0.0, 3.0));
    lattice.Initialize(ops, LatticeTestBox());
    // The last point lies outside the box, so the mapping has to extrapolate: from corner 0 it is
    // 80 / 40 = 2 box heights down and 75 / 40 = 1.875 widths across. The tolerance leaves room
    // for results landing on the grid.
    for (const GR_Point2d p : {GR_Point2d(0, 0), GR_Point2d(-20, 20), GR_Point2d(7.5, -3.25), GR_Point2d(55, -60)})
        EXPECT_TRUE(LatticeTestNear(lattice.TransformPoint(p), p, 1.0 / 1024.0)) << p.x << ", " << p.y;
}

TEST(DT_SelectableLatticeManipulator, MovingCornerTwoPullsTheCentreByAQuarter)
{
    const CGraphicOps ops = DT_UtilTestView::MakeView();
    Lattice lattice;
    lattice.Initialize(ops, LatticeTestBox());
    const std::vector<GR_Point2d> before = lattice.GetLattice();
    ASSERT_TRUE(lattice.Select(5));
    ASSERT_TRUE(lattice.MoveSelection(GR_Vector2d(10.0, 0.0), false));
    for (std::size_t i : {0u, 1u, 3u})
        EXPECT_EQ(lattice.GetLattice()[i], before[i]);
    EXPECT_TRUE(LatticeTestNear(lattice.GetLattice()[2], before[2] + GR_Vector2d(10.0, 0.0)));
    // The centre sits at u = v = 0.5, where corner 2 has the weight u * v = 0.25, so a move of 10
    // carries it 2.5. At corner 0 that weight is 0, so the point there stays.
    EXPECT_TRUE(LatticeTestNear(lattice.TransformPoint(GR_Point2d(0, 0)), GR_Point2d(2.5, 0), 1.0 / 1024.0));
    EXPECT_TRUE(LatticeTestNear(lattice.TransformPoint(before[0]), before[0], 1.0 / 1024.0));
    // The drag's total since the press counts, not its steps.
    ASSERT_TRUE(lattice.MoveSelection(GR_Vector2d(4.0, 0.0), false));
    EXPECT_TRUE(LatticeTestNear(lattice.GetLattice()[2], before[2] + GR_Vector2d(4.0, 0.0)));
    lattice.FlushSelection();
    EXPECT_FALSE(lattice.MoveSelection(GR_Vector2d(4.0, 0.0), false));
}

TEST(DT_SelectableLatticeManipulator, AParallelogramIsInvertedThroughTheLinearBranch)
{
    // Corner 0 at the origin, a = (0, 2), b = (4, 1): a parallelogram, so no quadratic term.
    const std::vector<GR_Point2d> parallelogram{{0, 0}, {0, 2}, {4, 3}, {4, 1}};
    double v = -1.0;
    double u = -1.0;
    // The point works out as (2, 1). Here c = corner 2 - corner 1 - b is (0, 0), so the equation
    // for u loses its squared term and the quadratic formula would divide by zero. Note that v
    // comes before u in the arguments.
    Lattice::CalculateVAndU(parallelogram, GR_Point2d(0.0, 0.0) + 0.25 * GR_Vector2d(0, 2) + 0.5 * GR_Vector2d(4, 1), v,
                            u);
    EXPECT_DOUBLE_EQ(u, 0.25);
    EXPECT_DOUBLE_EQ(v, 0.5);
}

TEST(DT_SelectableLatticeManipulator, OfTwoRootsAsNearTheMiddleTheSecondWins)
{
    // a = (0, 1), b = (1, 0), c = (2, 1): the roots of u are 0.25 and 0.75 for this point.
    const std::vector<GR_Point2d> lattice{{0, 0}, {0, 1}, {3, 2}, {1, 0}};
    double v = 0.0;
    double u = 0.0;
    // Both roots reproduce the point: u = 0.25 with v = -2.5 and u = 0.75 with v = -1.5 each give
    // x = v * (1 + 2u) = -3.75 and y = u + u * v = -0.375. Both lie 0.25 from 0.5, so only the tie
    // rule decides.
    Lattice::CalculateVAndU(lattice, GR_Point2d(-3.75, -0.375), v, u);
    EXPECT_DOUBLE_EQ(u, 0.75);
    EXPECT_DOUBLE_EQ(v, -1.5);
    // A point inside the lattice takes the root that lies in [0, 1].
    Lattice::CalculateVAndU(lattice, GR_Point2d(1.0, 1.0), v, u);
    // For (1, 1) the equation reduces to 2 * u * u = 1, so u is 0.7071 or -0.7071; the first gives
    // v = 1 / (1 + 2u) = 0.4142.
    EXPECT_GE(u, 0.0);
    EXPECT_LE(u, 1.0);
    const GR_Vector2d a(0, 1), b(1, 0), c(2, 1);
    const GR_Point2d back = GR_Point2d(0, 0) + u * a + v * (b + u * c);
    EXPECT_TRUE(LatticeTestNear(back, GR_Point2d(1.0, 1.0), 1e-9));
}

TEST(DT_SelectableLatticeManipulator, HandlesHitWithinSevenPixels)
{
    const CGraphicOps ops = DT_UtilTestView::MakeView();
    Lattice lattice;
    EXPECT_EQ(lattice.IsOverAManipulator(ops, UT_Point(80, 80)), 0u);
    lattice.Initialize(ops, LatticeTestBox());
    struct Case
    {
        UT_Point point;
        unsigned handle;
    };
    // The distance is Euclidean, not per axis: (85, 85) is only 5 off in x and in y, yet sqrt(50)
    // = 7.07 is too far.
    const std::vector<Case> cases{
        {{80, 80}, 1},
        {{80, 100}, 2},
        {{80, 120}, 3},
        {{100, 120}, 4},
        {{120, 120}, 5},
        {{120, 100}, 6},
        {{120, 80}, 7},
        {{100, 80}, 8},
        {{100, 100}, 0},
        // 6.4 pixels away hits, 7.1 misses.
        {{85, 84}, 1},
        {{85, 85}, 0},
        {{124, 105}, 6},
        {{125, 106}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lattice.IsOverAManipulator(ops, c.point), c.handle) << c.point.x << ", " << c.point.y;
}

// Handles 10 pixels apart have overlapping 7-pixel zones, so the order of testing decides which
// one a press picks.
TEST(DT_SelectableLatticeManipulator, BetweenACornerAndAnEdgeTheHigherHandleWins)
{
    // A 20-pixel lattice puts each corner 10 pixels from the middle of its edges.
    const CGraphicOps ops = DT_UtilTestView::MakeView();
    GR_Box2d box;
    box.AddClosed(GR_Point2d(-10.0, -10.0));
    box.AddClosed(GR_Point2d(10.0, 10.0));
    Lattice lattice;
    lattice.Initialize(ops, box);
    // 5 pixels from corner 0 (90, 90) and from the middle of edge 0-1 (90, 100): the edge is tested first.
    EXPECT_EQ(lattice.IsOverAManipulator(ops, UT_Point(90, 95)), 2u);
    // 5 pixels from corner 1 (90, 110) and from the same middle: corner 1 comes before edge 0-1.
    EXPECT_EQ(lattice.IsOverAManipulator(ops, UT_Point(90, 105)), 3u);
}

TEST(DT_SelectableLatticeManipulator, SelectingAHandleTakesItsCorners)
{
    const CGraphicOps ops = DT_UtilTestView::MakeView();
    Lattice lattice;
    lattice.Initialize(ops, LatticeTestBox());
    const std::vector<GR_Point2d> before = lattice.GetLattice();
    // Valid handles are 1 to 8; the numbers on either side are refused and leave no corner
    // selected.
    EXPECT_FALSE(lattice.Select(0));
    EXPECT_FALSE(lattice.Select(9));
    EXPECT_FALSE(lattice.HasSelectedCorners());
    // Edge 3-0 moves corners 3 and 0.
    ASSERT_TRUE(lattice.Select(8));
    ASSERT_TRUE(lattice.MoveSelection(GR_Vector2d(0.0, 5.0), false));
    EXPECT_TRUE(LatticeTestNear(lattice.GetLattice()[0], before[0] + GR_Vector2d(0, 5)));
    EXPECT_TRUE(LatticeTestNear(lattice.GetLattice()[3], before[3] + GR_Vector2d(0, 5)));
    EXPECT_EQ(lattice.GetLattice()[1], before[1]);
    EXPECT_EQ(lattice.GetLattice()[2], before[2]);
}

TEST(DT_SelectableLatticeManipulator, AMirroredEdgeTurnsAboutItsMiddle)
{
    const CGraphicOps ops = DT_UtilTestView::MakeView();
    Lattice lattice;
    lattice.Initialize(ops, LatticeTestBox());
    const std::vector<GR_Point2d> before = lattice.GetLattice();
    // Corners 1 and 2 span the bottom edge, so the middle is (0, -20). The first mirrored move
    // puts corner 2 at (0, -17) and corner 1 at (0, -23), which keeps the same middle for the
    // second.
    const GR_Point2d middle = before[1] + (before[2] - before[1]) * 0.5;
    // Edge 1-2: corner 2 goes to middle + d, corner 1 to middle - d.
    ASSERT_TRUE(lattice.Select(4));
    ASSERT_TRUE(lattice.MoveSelection(GR_Vector2d(0.0, 3.0), true));
    EXPECT_TRUE(LatticeTestNear(lattice.GetLattice()[2], middle + GR_Vector2d(0, 3), 1e-6));
    EXPECT_TRUE(LatticeTestNear(lattice.GetLattice()[1], middle - GR_Vector2d(0, 3), 1e-6));
    // Mirror moves keep no displacement of their own: the next step is again measured from zero.
    ASSERT_TRUE(lattice.MoveSelection(GR_Vector2d(6.0, 0.0), true));
    EXPECT_TRUE(LatticeTestNear(lattice.GetLattice()[2], middle + GR_Vector2d(6, 0), 1e-6));
    EXPECT_TRUE(LatticeTestNear(lattice.GetLattice()[1], middle - GR_Vector2d(6, 0), 1e-6));
    // A single corner ignores the mirror.
    lattice.FlushSelection();
    const GR_Point2d corner0 = lattice.GetLattice()[0];
    ASSERT_TRUE(lattice.Select(1));
    ASSERT_TRUE(lattice.MoveSelection(GR_Vector2d(1.0, 1.0), true));
    EXPECT_TRUE(LatticeTestNear(lattice.GetLattice()[0], corner0 + GR_Vector2d(1, 1)));
}

TEST(DT_SelectableLatticeManipulator, TheBackupSwapsWithTheCurrentLattice)
{
    const CGraphicOps ops = DT_UtilTestView::MakeView();
    Lattice lattice;
    lattice.Initialize(ops, LatticeTestBox());
    // The backup has to be taken before the drag, so that it holds the corners to return to.
    lattice.BackupCurrentLattice();
    const std::vector<GR_Point2d> before = lattice.GetLattice();
    lattice.Select(1);
    lattice.MoveSelection(GR_Vector2d(2.0, 0.0), false);
    const std::vector<GR_Point2d> moved = lattice.GetLattice();
    // A swap exchanges the two lattices instead of overwriting one, so the first call takes the
    // move back and the second restores it.
    lattice.SwapBackupWithCurrentLattice();
    EXPECT_EQ(lattice.GetLattice(), before);
    lattice.SwapBackupWithCurrentLattice();
    EXPECT_EQ(lattice.GetLattice(), moved);
}
