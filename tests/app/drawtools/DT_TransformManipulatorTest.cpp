/*
 * Checks how gradient and texture frames answer to handle drags, and how their handles are found
 * on screen. A frame is a matrix holding an x axis, a y axis and an origin, and the tests compare
 * whole matrices or single axis components. The drag tests work in frame coordinates alone,
 * passing a handle id with a start and an end point; the hit, angle and knob tests also need the
 * view's graphics context to relate units to pixels. Ids are plain numbers: 1 moves, 2 rotates, 3
 * to 7 reshape the frame, and 0 means no handle was hit.
 */
#include "app/drawtools/DT_TransformManipulator.h"

#include "app/drawtools/DT_UtilTestView.h"
#include "foundation/units/UT_Point.h"
#include "graphics/context/CGraphicOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using Frame = DT_TransformManipulator;

::testing::AssertionResult FrameTestEqual(const GR_Matrix2x3& actual, const GR_Matrix2x3& expected)
{
    // Both arrays list x axis, y axis, origin, in the order the failure message reads them by
    // index.
    const double a[] = {actual.m00, actual.m01, actual.m10, actual.m11, actual.m20, actual.m21};
    const double e[] = {expected.m00, expected.m01, expected.m10, expected.m11, expected.m20, expected.m21};
    for (int i = 0; i < 6; ++i)
        if (std::abs(a[i] - e[i]) > 1e-9)
            return ::testing::AssertionFailure()
                   << "x (" << a[0] << ", " << a[1] << ") y (" << a[2] << ", " << a[3] << ") o (" << a[4] << ", "
                   << a[5] << ") instead of x (" << e[0] << ", " << e[1] << ") y (" << e[2] << ", " << e[3] << ") o ("
                   << e[4] << ", " << e[5] << ")";
    return ::testing::AssertionSuccess();
}

GR_Matrix2x3 FrameTestAxes(GR_Vector2d x, GR_Vector2d y, GR_Point2d o = GR_Point2d(0, 0))
{
    return GR_Matrix2x3(x, y, o);
}

// The point lies one unit from the centre, so a drag between two such points changes the angle but
// not the distance.
GR_Point2d FrameTestPolar(GR_Point2d centre, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    return GR_Point2d(centre.x + std::cos(a), centre.y + std::sin(a));
}

} // namespace

TEST(DT_TransformManipulator, TheLinearHandlesMoveRotateAndSetTheLength)
{
    const DT_LinearGradientManipulator linear{GR_Matrix2x3()};
    struct Case
    {
        Frame::Id id;
        GR_Point2d from;
        GR_Point2d to;
        GR_Matrix2x3 expected;
    };
    // A move adds the drag: (3.5, -1) minus (0.5, 0) gives origin (3, -1). Handle 3 takes only the
    // part along the axis, so (2, 5) gives length 2, and y scales with x; a target of -1 turns
    // both axes round. A linear frame does not react to id 7.
    const std::vector<Case> cases{
        {1, {0.5, 0}, {3.5, -1}, FrameTestAxes({1, 0}, {0, 1}, {3, -1})},
        {3, {1, 0}, {2, 5}, FrameTestAxes({2, 0}, {0, 2})},
        {3, {1, 0}, {-1, 0}, FrameTestAxes({-1, 0}, {0, -1})},
        // Onto the origin the axis would vanish: the frame stays.
        {3, {1, 0}, {0, 0}, GR_Matrix2x3()},
        {7, {1, 0}, {5, 5}, GR_Matrix2x3()},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(FrameTestEqual(linear.MoveManipulator({c.id}, c.from, c.to, false), c.expected)) << c.id;
}

TEST(DT_TransformManipulator, ShiftSnapsARotationToFifteenDegreesAboutTheAxisMiddle)
{
    const DT_LinearGradientManipulator linear{GR_Matrix2x3()};
    const GR_Point2d centre(0.5, 0.0);
    // The switch lies at 22.5 degrees: 22 / 15 is 1.47 and rounds to one step, 23 / 15 is 1.53 and
    // rounds to two.
    for (const auto& [degrees, snapped] : std::vector<std::pair<double, double>>{{22.0, 15.0}, {23.0, 30.0}}) {
        const GR_Matrix2x3 m =
            linear.MoveManipulator({2}, FrameTestPolar(centre, 0.0), FrameTestPolar(centre, degrees), true);
        const double a = snapped * std::numbers::pi / 180.0;
        EXPECT_NEAR(m.m00, std::cos(a), 1e-9) << degrees;
        EXPECT_NEAR(m.m01, std::sin(a), 1e-9) << degrees;
        // The middle of the axis stays put.
        const GR_Point2d middle = m.Transform(GR_Point2d(0.5, 0.0));
        EXPECT_NEAR(middle.x, 0.5, 1e-9);
        EXPECT_NEAR(middle.y, 0.0, 1e-9);
    }
    const GR_Matrix2x3 free =
        linear.MoveManipulator({2}, FrameTestPolar(centre, 0.0), FrameTestPolar(centre, 22.0), false);
    EXPECT_NEAR(free.m01, std::sin(22.0 * std::numbers::pi / 180.0), 1e-9);
}

TEST(DT_TransformManipulator, TheTextureHandlesScaleAndShearTheFrame)
{
    const DT_TextureManipulator texture{GR_Matrix2x3()};
    struct Case
    {
        Frame::Id id;
        GR_Point2d to;
        bool shift;
        GR_Matrix2x3 expected;
    };
    // Each drag starts at (1, 1), yet the target alone sets the result. Handle 6 sits at (0.5, 1),
    // the middle of the upper edge, so y becomes the target minus (0.5, 0): (1.5, 1) shears it to
    // (1, 1). With shift the corner uses the larger length, 3, for both axes.
    const std::vector<Case> cases{
        {5, {2, 3}, false, FrameTestAxes({2, 0}, {0, 3})},
        {5, {2, 3}, true, FrameTestAxes({3, 0}, {0, 3})},
        {6, {0.5, 2}, false, FrameTestAxes({1, 0}, {0, 2})},
        {6, {1.5, 1}, false, FrameTestAxes({1, 0}, {1, 1})},
        {7, {2, 0.5}, false, FrameTestAxes({2, 0}, {0, 1})},
        {3, {4, 7}, false, FrameTestAxes({4, 0}, {0, 1})},
        {4, {7, -2}, false, FrameTestAxes({1, 0}, {0, -2})},
        // A corner dragged onto an axis would flatten the frame: it stays.
        {5, {2, 0}, false, GR_Matrix2x3()},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(FrameTestEqual(texture.MoveManipulator({c.id}, {1, 1}, c.to, c.shift), c.expected))
            << c.id << " to " << c.to.x << ", " << c.to.y;
    // A texture turns about its origin.
    const GR_Matrix2x3 turned = texture.MoveManipulator({2}, {1, 0}, {0, 1}, false);
    // A quarter turn with the origin kept at (0, 0); turning about the axis middle, as a linear
    // frame does, would shift it.
    EXPECT_TRUE(FrameTestEqual(turned, FrameTestAxes({0, 1}, {-1, 0})));
}

TEST(DT_TransformManipulator, HandlesHitWithinThreePixelsInTheirOrder)
{
    const CGraphicOps ops = DT_UtilTestView::MakeView();
    // A 40-unit texture frame: origin at device (100, 100), x end at (140, 100), rotate knob at (155, 100).
    const DT_TextureManipulator texture{FrameTestAxes({40, 0}, {0, 40})};
    struct Case
    {
        UT_Point point;
        Frame::Id id;
    };
    // Device y grows downwards, so the y end is at 100 - 40 = 60. The reach counts per axis: (143,
    // 103) is 3 off both ways and still hits, while 4 off in one direction misses.
    const std::vector<Case> cases{
        {{100, 100}, 1}, {{140, 100}, 3}, {{155, 100}, 2}, {{140, 80}, 7}, {{140, 60}, 5},  {{120, 60}, 6},
        {{100, 60}, 4},  {{143, 103}, 3}, {{144, 100}, 0}, {{140, 96}, 0}, {{120, 100}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texture.IsOverManipulator(c.point, ops), c.id) << c.point.x << ", " << c.point.y;
    // A 2-unit linear frame puts the scale handle 1 pixel from the move handle: the scale handle wins.
    const DT_LinearGradientManipulator linear{FrameTestAxes({2, 0}, {0, 2})};
    // This point is within reach of both the origin at 100 and the axis end at 102, so only
    // precedence decides.
    EXPECT_EQ(linear.IsOverManipulator(UT_Point(101, 100), ops), 3);
    EXPECT_EQ(linear.IsOverManipulator(UT_Point(117, 100), ops), 2);
}

TEST(DT_TransformManipulator, TheCornerHandleFacesFortyFiveDegreesOnScreen)
{
    const CGraphicOps ops = DT_UtilTestView::MakeView();
    const DT_TextureManipulator texture{GR_Matrix2x3()};
    EXPECT_NEAR(texture.GetAngleInDegreeForManipulator(5, ops), 45.0, 1e-6);
    EXPECT_NEAR(texture.GetAngleInDegreeForManipulator(3, ops), 0.0, 1e-6);
    EXPECT_NEAR(texture.GetAngleInDegreeForManipulator(4, ops), 90.0, 1e-6);
    // The move handle has no direction, so the result is exactly zero.
    EXPECT_EQ(texture.GetAngleInDegreeForManipulator(1, ops), 0.0);
}

TEST(DT_TransformManipulator, TheRotateKnobLiesFifteenPixelsBeyondTheAxisEnd)
{
    const CGraphicOps ops = DT_UtilTestView::MakeView();
    const GR_Point2d knob = Sg_CalculateAddedDeltaPoint(GR_Point2d(0, 0), GR_Point2d(10, 0), ops);
    EXPECT_NEAR(knob.x, 25.0, 1e-4);
    EXPECT_NEAR(knob.y, 0.0, 1e-4);
    // Equal points give no direction to extend along, so the point itself comes back.
    EXPECT_EQ(Sg_CalculateAddedDeltaPoint(GR_Point2d(3, 3), GR_Point2d(3, 3), ops), GR_Point2d(3, 3));
    EXPECT_TRUE(Sg_CloseToPoint(UT_Point(3, -3), UT_Point(0, 0)));
    EXPECT_FALSE(Sg_CloseToPoint(UT_Point(4, 0), UT_Point(0, 0)));
}
