#include "app/drawtools/DT_SelectableObjectManipulator.h"

#include "app/drawtools/DT_UtilTestView.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/units/UT_Point.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/vector/GR_Box2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using Manipulator = DT_SelectableObjectManipulator;

// A 40 x 40 model box about the origin: at zoom 1 its handles sit on the device rectangle (80, 80)-(120, 120).
GR_Box2d ObjectManipulatorBox(double half = 20.0)
{
    GR_Box2d box;
    box.AddClosed(GR_Point2d(-half, -half));
    box.AddClosed(GR_Point2d(half, half));
    return box;
}

GR_Point2d ObjectManipulatorRotated(GR_Point2d p, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    return GR_Point2d(p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a));
}

::testing::AssertionResult ObjectManipulatorNear(GR_Point2d actual, GR_Point2d expected)
{
    if (std::abs(actual.x - expected.x) < 1e-6 && std::abs(actual.y - expected.y) < 1e-6)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") instead of (" << expected.x
                                         << ", " << expected.y << ")";
}

} // namespace

TEST(DT_SelectableObjectManipulator, HandleHitsFollowTheFourPixelZones)
{
    CGraphicOps ops = DT_UtilTestView::MakeView();
    const GR_Box2d box = ObjectManipulatorBox();
    struct Case
    {
        UT_Point point;
        GR_Point2d pivot;
        int handle;
    };
    const GR_Point2d centre(0.0, 0.0);
    const GR_Point2d elsewhere(50.0, 50.0);
    const std::vector<Case> cases{
        // 3 pixels right of the left edge at the height of the top edge (the pointer counts one pixel up).
        {{83, 81}, centre, Manipulator::TopLeft},
        {{84, 81}, centre, Manipulator::NoHandle},
        // The pointer's y is taken one unit up: t + 4 still hits, t + 5 does not.
        {{80, 84}, centre, Manipulator::TopLeft},
        {{80, 85}, centre, Manipulator::NoHandle},
        {{80, 101}, centre, Manipulator::LeftMiddle},
        {{80, 121}, centre, Manipulator::BottomLeft},
        {{100, 81}, centre, Manipulator::TopMiddle},
        {{100, 121}, centre, Manipulator::BottomMiddle},
        {{120, 81}, centre, Manipulator::TopRight},
        {{120, 101}, centre, Manipulator::RightMiddle},
        {{120, 121}, centre, Manipulator::BottomRight},
        // The knob's zone lies strictly between r + 16 and r + 24.
        {{137, 101}, centre, Manipulator::RotateKnob},
        {{140, 101}, centre, Manipulator::RotateKnob},
        {{143, 101}, centre, Manipulator::RotateKnob},
        {{136, 101}, centre, Manipulator::NoHandle},
        {{144, 101}, centre, Manipulator::NoHandle},
        // The middle of the box is the pivot only while the pivot lies there.
        {{100, 101}, centre, Manipulator::PivotHandle},
        {{100, 101}, elsewhere, Manipulator::NoHandle},
        // The pivot is tested first: dragged onto a corner, it is what a press there picks.
        {{80, 81}, GR_Point2d(-20.0, 20.0), Manipulator::PivotHandle},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Manipulator::AnalyzePoint(c.point, ops, box, c.pivot), c.handle) << c.point.x << "," << c.point.y;
}

TEST(DT_SelectableObjectManipulator, ASmallSelectionGetsItsHandlesOnTheEnlargedSquare)
{
    CGraphicOps ops = DT_UtilTestView::MakeView();
    // 10 pixels across, grown to 32 about its centre: (84, 84)-(116, 116).
    const GR_Box2d box = ObjectManipulatorBox(5.0);
    EXPECT_EQ(Manipulator::AnalyzePoint(UT_Point(84, 85), ops, box, GR_Point2d(50.0, 50.0)), Manipulator::TopLeft);
    EXPECT_EQ(Manipulator::AnalyzePoint(UT_Point(116, 117), ops, box, GR_Point2d(50.0, 50.0)),
              Manipulator::BottomRight);
}

TEST(DT_SelectableObjectManipulator, TheHandleBoxGrowsToThirtyTwoDeviceUnits)
{
    GR_Box2d point;
    point.AddClosed(GR_Point2d(3.0, 4.0));
    // Half a model unit per pixel: a 16 x 16 square about the point.
    const GR_Box2d grown = Manipulator::GetApropriateBoundingBox(DT_UtilTestView::MakeView(2.0f), point);
    EXPECT_TRUE(ObjectManipulatorNear(grown.GetMin(), GR_Point2d(-5.0, -4.0)));
    EXPECT_TRUE(ObjectManipulatorNear(grown.GetMax(), GR_Point2d(11.0, 12.0)));
    // At 0.02 model units per pixel the square truncates to nothing and the box stays.
    const GR_Box2d kept = Manipulator::GetApropriateBoundingBox(DT_UtilTestView::MakeView(50.0f), point);
    EXPECT_TRUE(ObjectManipulatorNear(kept.GetMin(), GR_Point2d(3.0, 4.0)));
    EXPECT_TRUE(ObjectManipulatorNear(kept.GetMax(), GR_Point2d(3.0, 4.0)));
}

TEST(DT_SelectableObjectManipulator, ShiftSnapsTheRotationToFifteenDegrees)
{
    CGraphicOps ops = DT_UtilTestView::MakeView();
    const GR_Box2d box = ObjectManipulatorBox();
    struct Case
    {
        double pointerDegrees;
        bool constrain;
        double expectedDegrees;
    };
    // Half way between two multiples goes to the smaller one. The pointer turns a hair past the half-way angle
    // towards the expected side, as an exact half way is at the mercy of rounding in the angle's computation.
    constexpr double hair = 1e-6;
    const std::vector<Case> cases{
        {7.5 - hair, true, 0.0}, {-7.5 - hair, true, -15.0}, {22.0, true, 15.0},
        {23.0, true, 30.0},      {7.5, false, 7.5},          {-100.0, true, -105.0},
    };
    for (const Case& c : cases) {
        Manipulator manipulator;
        // The knob sits level with the pivot at the centre: the press starts along the x axis.
        ASSERT_TRUE(manipulator.GeometricPicking(UT_Point(140, 100), ops, box));
        ASSERT_EQ(manipulator.GetMode(), Manipulator::RotateMode);
        manipulator.SetConstrain(c.constrain);
        CGraphicOps out = ops;
        manipulator.ComputeRotation(out, ObjectManipulatorRotated(GR_Point2d(40.0, 0.0), c.pointerDegrees));
        EXPECT_TRUE(ObjectManipulatorNear(manipulator.TransformPoint(GR_Point2d(10.0, 0.0)),
                                          ObjectManipulatorRotated(GR_Point2d(10.0, 0.0), c.expectedDegrees)))
            << c.pointerDegrees;
    }
}

TEST(DT_SelectableObjectManipulator, ACornerDraggedAcrossTheFixedCornerMirrors)
{
    CGraphicOps ops = DT_UtilTestView::MakeView();
    const GR_Box2d box = ObjectManipulatorBox();
    Manipulator manipulator;
    // The top-right corner scales about the bottom-left one, (-20, -20).
    ASSERT_TRUE(manipulator.GeometricPicking(UT_Point(120, 80), ops, box));
    ASSERT_EQ(manipulator.GetMode(), Manipulator::ScaleBoth);
    EXPECT_TRUE(ObjectManipulatorNear(manipulator.GetWorkingPivot(), GR_Point2d(-20.0, -20.0)));
    CGraphicOps out = ops;
    manipulator.ComputeScaling(out, GR_Point2d(-40.0, -60.0));
    // Factors -0.5 and -1: the top-right corner lands beyond the fixed one.
    EXPECT_TRUE(ObjectManipulatorNear(manipulator.TransformPoint(GR_Point2d(20.0, 20.0)), GR_Point2d(-40.0, -60.0)));
    EXPECT_TRUE(ObjectManipulatorNear(manipulator.TransformPoint(GR_Point2d(-20.0, -20.0)), GR_Point2d(-20.0, -20.0)));
    // Level with the fixed point the factor is 1 / (S - Q), never 0. Each drag step starts from the view's own
    // context, as the drag does.
    out = ops;
    manipulator.ComputeScaling(out, GR_Point2d(-20.0, 20.0));
    EXPECT_TRUE(ObjectManipulatorNear(manipulator.TransformPoint(GR_Point2d(20.0, 20.0)), GR_Point2d(-19.0, 20.0)));
}

TEST(DT_SelectableObjectManipulator, AnOffCentrePivotStaysWhereItWasAfterARotation)
{
    CGraphicOps ops = DT_UtilTestView::MakeView();
    const GR_Box2d box = ObjectManipulatorBox();
    Manipulator manipulator;
    manipulator.SetPivotOffset(GR_Vector2d(10.0, 0.0));
    ASSERT_TRUE(manipulator.GeometricPicking(UT_Point(140, 100), ops, box));
    EXPECT_TRUE(ObjectManipulatorNear(manipulator.GetWorkingPivot(), GR_Point2d(10.0, 0.0)));
    CGraphicOps out = ops;
    manipulator.ComputeRotation(out, GR_Point2d(10.0, 40.0));
    // The box turned a quarter about (10, 0).
    GR_Box2d turned;
    turned.AddClosed(manipulator.TransformPoint(box.GetMin()));
    turned.AddClosed(manipulator.TransformPoint(box.GetMax()));
    manipulator.OnButtonUp(turned);
    EXPECT_EQ(manipulator.GetMode(), Manipulator::Idle);
    const GR_Point2d pivot = turned.GetCenter() + manipulator.GetPivotOffset();
    EXPECT_TRUE(ObjectManipulatorNear(pivot, GR_Point2d(10.0, 0.0)));
}

TEST(DT_SelectableObjectManipulator, APressOffTheHandlesStartsAMoveFromTheIdentity)
{
    CGraphicOps ops = DT_UtilTestView::MakeView();
    Manipulator manipulator;
    manipulator.OnButtonDown(UT_Point(100, 100), nullptr, ops, false);
    EXPECT_EQ(manipulator.GetMode(), Manipulator::MoveMode);
    EXPECT_EQ(manipulator.GetUndoString(), UT_LoadString("IDS_DT_MOVE_OBJECT", "DT_Strings"));
    CGraphicOps out = ops;
    manipulator.OnMouseMove(UT_Point(130, 90), nullptr, ops, ObjectManipulatorBox(), out);
    EXPECT_TRUE(ObjectManipulatorNear(manipulator.TransformPoint(GR_Point2d(0.0, 0.0)), GR_Point2d(30.0, 10.0)));
    // A new press never applies the transform of the last gesture; with nothing selected it stays idle.
    manipulator.OnButtonUp(ObjectManipulatorBox());
    manipulator.OnButtonDown(UT_Point(100, 100), nullptr, ops, true);
    EXPECT_EQ(manipulator.GetMode(), Manipulator::Idle);
    EXPECT_TRUE(manipulator.GetTransform().IsIdentity());
}
