/*
 * These tests drive the transform and skew tools of the scene planning canvas in two ways. The
 * geometry tests hand a drag straight to the static matrix functions and compare numbers. The
 * fixture tests build a view, select a peg, make a tool current, find its handles by picking at
 * pixels and send mouse events there. They then read the result back from the peg's values, from
 * where points of its drawings land in the world, and from the undo history. Handles are looked up
 * in the picking image, so a test redraws after changing what the tool shows and before it picks.
 */
#include "app/sceneplanning/SP_CanvasSkewTool.h"
#include "app/sceneplanning/SP_CanvasTransformTool.h"
#include "app/sceneplanning/support/BoxElement.h"
#include "app/sceneplanning/support/SceneToolsFixture.h"

#include "document/commands/DC_InteractiveTransformCommand.h"
#include "document/motion/CFunctionBase.h"
#include "document/planning/SP_PickableObjects.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/canvas/VS_LiveEdit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

using namespace sceneplanning_test;

namespace {

using TransformToolTest_Tool = SP_CanvasTransformTool;

// The transform and skew tools in a 200-pixel view over the new project's peg, which carries two box elements;
// more pegs come when a test asks for them.
class CanvasTransformToolTest : public SceneToolsFixture
{
protected:
    // The two drawings side by side show 80 by 40 pixels at zoom 1.
    static constexpr double kHalfWidth = 1000;
    static constexpr double kHalfHeight = 500;
    // The same half sizes as floats, because VS_Vector is built from floats while BoxOf is given
    // the doubles.
    static constexpr float kW = static_cast<float>(kHalfWidth);
    static constexpr float kH = static_cast<float>(kHalfHeight);

    void SetUp() override
    {
        SceneToolsFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone. Without this check
        // the lines below would go on with a scene that is only partly set up.
        if (HasFatalFailure())
            return;
        peg->SetPegDuration(100);
        // The boxes meet at x = 0 and together span -1000 to 1000 by -500 to 500. The selection's
        // right edge and right corners therefore belong to second, the left ones to first, and the
        // middle of its top edge lies on the seam between them.
        first = AddBox(peg, BoxOf(-kHalfWidth, -kHalfHeight, 0, kHalfHeight));
        second = AddBox(peg, BoxOf(0, -kHalfHeight, kHalfWidth, kHalfHeight));
    }

    CDopeSheetObj& Scene() { return *m_project->GetCurrentDopeSheet(); }
    AS_SPCompositionOrder& Order() { return *Scene().GetSPCompositionOrder(); }
    // The order works with indices, which can shift as levels come in, so the index is looked up
    // from the level's id at the moment it is needed.
    int IndexOf(AS_DopeSheetLevelObj* level) { return Order().GetIdxFromLevelId(level->GetLevelId()); }

    BoxElement* AddBox(AS_PegLevelObj* parent, GR_Box2d const& box) { return AddBoxElement(Scene(), parent, box); }
    // The peg joins the scene before it is given a parent, because ChangeParent takes indices in
    // the composition order and a level has one only once it is added. A null parent leaves the
    // peg where AddLevel put it.
    AS_PegLevelObj* AddPeg(AS_PegLevelObj* parent)
    {
        AS_PegLevelObj* added = AS_PegLevelObj::BuildPeg(UT_String("Peg"), Scene().GetNextLevelId(), 100);
        EXPECT_TRUE(Scene().AddLevel(added));
        if (parent) {
            EXPECT_TRUE(Order().ChangeParent(IndexOf(added), IndexOf(parent)));
        }
        return added;
    }
    // The clone gets a level id of its own and is added to the scene, but no drawings. A test that
    // needs it to have children adds them itself.
    AS_PegLevelObj* AddClone(AS_PegLevelObj* source)
    {
        auto* clone = static_cast<AS_PegLevelObj*>(source->Clone(Scene().GetNextLevelId(), false));
        EXPECT_TRUE(Scene().AddLevel(clone));
        return clone;
    }

    // Goes through the manager's command, as a user would, and then checks that the current tool
    // is of the expected class. The redraw at the end puts the tool's handles into the picture, so
    // a test can pick them at once.
    TransformToolTest_Tool& UseTransformTool()
    {
        manager->OnTransformTool();
        auto* tool = dynamic_cast<TransformToolTest_Tool*>(manager->GetCurrentTool());
        EXPECT_NE(tool, nullptr);
        Redraw();
        return *tool;
    }

    // The world point of a point of the level's own space, and where it shows.
    VS_Vector WorldOf(AS_DopeSheetLevelObj* level, VS_Vector const& local)
    {
        // Measured at frame 0 whatever the current frame is, so results taken before and after a
        // frame change can be compared.
        return TransformToolTest_Tool::LevelToWorld(level, 0).TransformVector(local);
    }
    // The handle the picking image holds at the pixel; -2 for anything else.
    int HandleAt(UT_Point const& point)
    {
        // The cast gives null both for an empty pixel and for a pickable that is no handle, such
        // as a drawing, so both end up as -2.
        auto* handle = dynamic_cast<SP_PickableHandle*>(top->PerformPicking(point, false));
        return handle ? handle->GetHandle() : -2;
    }
    // The pixels of the row through the point that pick the handle.
    int WidthOfHandle(UT_Point const& centre, int handle)
    {
        // Counts matching pixels up to 20 on either side of the centre. That leaves room to notice
        // a handle far wider than the expected 8, yet stays clear of a handle centred 40 pixels
        // away.
        int width = 0;
        for (int x = centre.x - 20; x <= centre.x + 20; ++x)
            width += HandleAt(UT_Point(x, centre.y)) == handle ? 1 : 0;
        return width;
    }
    // A set, because the tests compare which levels are selected and not their order. It also
    // hides duplicates, so a test that cares about those has to look at the size of SelectedLevels
    // itself.
    std::set<AS_DopeSheetLevelObj*> Selected()
    {
        std::vector<AS_DopeSheetLevelObj*> const levels = TransformToolTest_Tool::SelectedLevels();
        return std::set<AS_DopeSheetLevelObj*>(levels.begin(), levels.end());
    }
    // Scaling, flipping and skewing are all expected to put this one label on the undo history.
    UT_String TransformLabel() { return UT_LoadString(UT_String("IDS_SC_TRANSFORM"), "SceneCmd_Strings"); }
    void ZoomTo(int step)
    {
        // Starting from the reset zoom makes the step absolute: 5 means five steps in from the
        // default and -2 two steps out, whatever the zoom was before. A step of 0 is the default
        // itself.
        cameraView.ResetZoom();
        for (int i = 0; i < std::abs(step); ++i)
            step > 0 ? cameraView.ZoomIn() : cameraView.ZoomOut();
    }

    BoxElement* first = nullptr;
    BoxElement* second = nullptr;
};

constexpr double TransformToolTest_RadiansPerDegree = std::numbers::pi / 180.0;

// The pointer turned by degrees (counterclockwise positive, world Y up) from a press at (100, 0) about the origin.
TransformToolTest_Tool::DragInput TransformToolTest_Turned(double degrees, bool shift)
{
    // The pivot is left as a new DragInput has it, and the turns are worked out about the origin.
    TransformToolTest_Tool::DragInput in;
    in.handle = TransformToolTest_Tool::kRotation;
    in.down = VS_Vector(100, 0, 0);
    // World Y points up, so a positive sine moves the pointer counterclockwise: 90 degrees takes
    // it from (100, 0) to (0, 100). The pointer stays 100 from the origin, so the turn alone can
    // carry the press point onto it.
    in.pointer = VS_Vector(static_cast<float>(100 * std::cos(degrees * TransformToolTest_RadiansPerDegree)),
                           static_cast<float>(100 * std::sin(degrees * TransformToolTest_RadiansPerDegree)), 0);
    in.shift = shift;
    return in;
}

} // namespace

// --- The matrix of each handle -----------------------------------------------------------------------------------

TEST(CanvasTransformToolGeometryTest, ShiftTurnsDownToTheNextLowerMultipleOfFifteen)
{
    struct Case
    {
        double pointerTurn; // counterclockwise, degrees
        double angle;
    };
    // A pointer turned clockwise gives a positive angle, which turns the selection clockwise.
    for (Case const& c : {Case{-29, 15}, Case{29, -30}, Case{1, -15}, Case{-15, 15}, Case{0, 0}}) {
        // The snap rounds down and not towards zero. A pointer turned by -29 asks for an angle of
        // 29 and gets 15, while one turned by 29 asks for -29 and gets -30. The -15 case guards an
        // exact multiple: the pointer passes through floats, so the measured angle may come out a
        // hair under 15 and must not fall to 0.
        double angle = 0;
        TransformToolTest_Tool::HandleMatrix(TransformToolTest_Turned(c.pointerTurn, true), angle);
        EXPECT_NEAR(angle, c.angle, 1e-3) << c.pointerTurn;
    }
    // Without Shift the selection follows the pointer: the press point lands on the pointer's direction.
    double angle = 0;
    // The sign flips here too: 40 degrees counterclockwise is reported as -40. Mapping the press
    // point then shows that the matrix really turns the same way as the pointer, which the angle
    // by itself would not prove.
    TransformToolTest_Tool::DragInput const free = TransformToolTest_Turned(40, false);
    VS_Matrix const turn = TransformToolTest_Tool::HandleMatrix(free, angle);
    EXPECT_NEAR(angle, -40, 1e-3);
    VS_Vector const moved = turn.TransformVector(free.down);
    EXPECT_NEAR(moved.x, free.pointer.x, 1e-3);
    EXPECT_NEAR(moved.y, free.pointer.y, 1e-3);
}

// A ratio is the pointer's offset from the pivot divided by the press's offset, taken per axis.
// With the press at (10, 20), a pointer at (20, -20) gives 2 and -1. Shift takes the larger size,
// 2, for both axes and keeps their signs, hence (2, -2).
TEST(CanvasTransformToolGeometryTest, ScaleRatiosKeepAwayFromZeroAndShiftMakesTheCornerUniform)
{
    struct Case
    {
        int handle;
        bool shift;
        VS_Vector pointer; // the press is at (10, 20) about a pivot at (0, 0)
        double x, y;
    };
    // In the third case the raw ratios are 0.00005 and -0.00005. Both are expected as 0.0001, so
    // below that limit the sign is given up as well. The edge handles leave the other axis at 1:
    // (30, 40) gives y = 2 for the vertical handle and x = 3 for the horizontal one.
    for (Case const& c :
         {Case{TransformToolTest_Tool::kCornerScale, true, VS_Vector(20, -20, 0), 2, -2},
          Case{TransformToolTest_Tool::kOtherCornerScale, false, VS_Vector(20, -20, 0), 2, -1},
          Case{TransformToolTest_Tool::kCornerScale, false, VS_Vector(0.0005f, -0.001f, 0), 0.0001, 0.0001},
          Case{TransformToolTest_Tool::kVerticalScale, false, VS_Vector(30, 40, 0), 1, 2},
          Case{TransformToolTest_Tool::kHorizontalScale, false, VS_Vector(30, 40, 0), 3, 1}}) {
        TransformToolTest_Tool::DragInput in;
        in.handle = c.handle;
        in.shift = c.shift;
        in.down = VS_Vector(10, 20, 0);
        in.pointer = c.pointer;
        double x = 0;
        double y = 0;
        TransformToolTest_Tool::ScaleFactors(in, x, y);
        EXPECT_NEAR(x, c.x, 1e-6) << c.handle << " " << c.pointer.x;
        EXPECT_NEAR(y, c.y, 1e-6) << c.handle << " " << c.pointer.x;
    }
    // A press level with the pivot on an axis keeps that axis at 1 instead of dividing by zero.
    TransformToolTest_Tool::DragInput level;
    // Shift stays off here, otherwise the ratio of 3 on X would be carried over to Y and hide what
    // the level axis does by itself.
    level.handle = TransformToolTest_Tool::kCornerScale;
    level.down = VS_Vector(10, 0, 0);
    level.pointer = VS_Vector(30, 50, 0);
    double x = 0;
    double y = 0;
    TransformToolTest_Tool::ScaleFactors(level, x, y);
    EXPECT_DOUBLE_EQ(x, 3);
    EXPECT_DOUBLE_EQ(y, 1);
    double angle = 0;
    // The factors feed the matrix, so a division by the zero offset on Y would show up as an
    // infinite or undefined entry in it.
    VS_Matrix const m = TransformToolTest_Tool::HandleMatrix(level, angle);
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(std::isfinite(m[i]));
}

// The skew angle is measured from the vertical through the pivot and is positive when the upper
// side leans right. Dragging the upper handle from (0, 100) to (100, 100) gives 45 degrees.
// Dragging the lower one the same way pushes the upper side left and gives -45.
TEST(CanvasTransformToolGeometryTest, SkewHandlesTurnTheAxisTowardsThePointerAndStayFiniteAtThePivotHeight)
{
    VS_Vector const pivot(0, 0, 0);
    // The handle above the pivot dragged right leans the vertical right; the one below, dragged right, left.
    double upper = 0;
    double lower = 0;
    SP_CanvasSkewTool::SkewMatrix(pivot, VS_Vector(0, 100, 0), VS_Vector(100, 100, 0), &upper);
    SP_CanvasSkewTool::SkewMatrix(pivot, VS_Vector(0, -100, 0), VS_Vector(100, -100, 0), &lower);
    EXPECT_NEAR(upper, std::numbers::pi / 4, 1e-6);
    EXPECT_NEAR(lower, -upper, 1e-9);
    // The press point goes to the pointer.
    VS_Matrix const skew = SP_CanvasSkewTool::SkewMatrix(pivot, VS_Vector(0, 100, 0), VS_Vector(30, 60, 0));
    // The height goes from 100 to 60, which a lean along X cannot do, so the matrix has to carry a
    // stretch as well as the angle.
    VS_Vector const moved = skew.TransformVector(VS_Vector(0, 100, 0));
    EXPECT_NEAR(moved.x, 30, 1e-3);
    EXPECT_NEAR(moved.y, 60, 1e-3);
    // A pointer on R, at the pivot's height below the press: no angle.
    double onR = 1;
    // Starting onR at 1 means the check below fails if the angle is left unwritten in this case.
    SP_CanvasSkewTool::SkewMatrix(pivot, VS_Vector(0, 100, 0), VS_Vector(0, 0, 0), &onR);
    EXPECT_EQ(onR, 0.0);
    // A press at the pivot's height stretches by 1.
    VS_Matrix const flat = SP_CanvasSkewTool::SkewMatrix(pivot, VS_Vector(50, 0, 0), VS_Vector(80, 40, 0));
    // Here the press is on the pivot itself, so neither axis offers a distance to divide by. The
    // previous matrix covers the milder case of a press beside the pivot at the same height.
    VS_Matrix const sideways = TransformToolTest_Tool::SkewingHandle(TransformToolTest_Tool::DragInput{
        pivot, VS_Vector(0, 0, 0), VS_Vector(40, 30, 0), TransformToolTest_Tool::kHorizontalSkew, false});
    for (int i = 0; i < 16; ++i) {
        ASSERT_TRUE(std::isfinite(flat[i]));
        ASSERT_TRUE(std::isfinite(sideways[i]));
    }
    // The transform tool's skew handles: the lower one gives the opposite lean, the vertical handle skews along Y.
    TransformToolTest_Tool::DragInput in{pivot, VS_Vector(0, 100, 0), VS_Vector(100, 100, 0),
                                         TransformToolTest_Tool::kHorizontalSkew, false};
    // Mapping the press point tests the direction without depending on the sign of an angle: above
    // or below the pivot, the pressed point must move 100 to the right with the pointer.
    EXPECT_NEAR(TransformToolTest_Tool::SkewingHandle(in).TransformVector(VS_Vector(0, 100, 0)).x, 100, 1e-3);
    in.down = VS_Vector(0, -100, 0);
    in.pointer = VS_Vector(100, -100, 0);
    EXPECT_NEAR(TransformToolTest_Tool::SkewingHandle(in).TransformVector(VS_Vector(0, -100, 0)).x, 100, 1e-3);
    in = TransformToolTest_Tool::DragInput{pivot, VS_Vector(100, 0, 0), VS_Vector(100, 50, 0),
                                           TransformToolTest_Tool::kVerticalSkew, false};
    VS_Vector const leaned = TransformToolTest_Tool::SkewingHandle(in).TransformVector(VS_Vector(100, 0, 0));
    EXPECT_NEAR(leaned.y, 50, 1e-3);
    // A vertical skew moves points along Y alone, so the pressed point's X has to stay at 100.
    EXPECT_NEAR(leaned.x, 100, 1e-3);
}

// --- Through the camera view -------------------------------------------------------------------------------------

TEST_F(CanvasTransformToolTest, AShiftCornerDragScalesTheDrawingsAboutThePivotAsOneUndoEntry)
{
    BuildWith(&cameraView, "CameraView");
    Select(peg);
    TransformToolTest_Tool& tool = UseTransformTool();
    ASSERT_FALSE(tool.GetBoundingBox().IsEmpty());
    VS_Vector const pivot = tool.GetWorldPivot();
    // The upper right corner of second is also that of the box around both drawings, which is
    // where the corner handle is expected.
    VS_Vector const corner = WorldOf(second, VS_Vector(kW, kH, 0));
    UT_Point const down = DeviceOf(corner);
    ASSERT_TRUE(OnCanvas(down)) << down.x << "," << down.y;
    ASSERT_EQ(HandleAt(down), TransformToolTest_Tool::kCornerScale);
    EXPECT_EQ(tool.GetCursor(manager->GetToolContext(), top->PerformPicking(down, true)), 54);

    // Followed on the far corner of first, which nobody touches: it can only reach its new place
    // if the scale applies to the whole peg about the pivot.
    VS_Vector const before = WorldOf(first, VS_Vector(-kW, -kH, 0));
    std::size_t const undos = History().GetUndoCount();
    // Twice the offset from the pivot across, once down: Shift makes it (2, -2).
    UT_Point const pivotPixel = DeviceOf(pivot);
    UT_Point const to(pivotPixel.x + 2 * (down.x - pivotPixel.x), pivotPixel.y - (down.y - pivotPixel.y));
    // Shift is set both as the keyboard's state and in the flags of the mouse events, so the tool
    // sees it whichever it reads. The state outlasts the drag and has to be put back before
    // anything else runs.
    keys.modifiers = Qt::ShiftModifier;
    Drag(down, to, PL_Keyboard::Flags(Qt::ShiftModifier));
    keys.modifiers = Qt::NoModifier;
    EXPECT_FALSE(tool.InInteractiveMode());
    // The drag must come out as one entry however many steps it had. This is an ASSERT because the
    // Undo below would otherwise test some other entry.
    ASSERT_EQ(History().GetUndoCount(), undos + 1);
    EXPECT_EQ(History().GetUndoLabel(), TransformLabel());
    VS_Vector const after = WorldOf(first, VS_Vector(-kW, -kH, 0));
    // The mouse moves by whole pixels, which are 25 units wide here (2000 units over 80 pixels).
    // For a point 1000 from the pivot the tolerance is 32, just over one pixel.
    double const tolerance = 0.03 * std::abs(before.x - pivot.x) + 2;
    EXPECT_NEAR(after.x - pivot.x, 2 * (before.x - pivot.x), tolerance);
    EXPECT_NEAR(after.y - pivot.y, -2 * (before.y - pivot.y), tolerance);
    // Once the peg has taken the edit, the tool's own matrix must be back to that of a new
    // VS_Matrix. Anything left in it would count on top of the edited peg.
    EXPECT_TRUE(tool.GetTransform() == VS_Matrix());

    ASSERT_TRUE(History().Undo());
    VS_Vector const undone = WorldOf(first, VS_Vector(-kW, -kH, 0));
    // Undo restores stored values and does not go through pixels, so it is held to a far tighter
    // tolerance than the drag.
    EXPECT_NEAR(undone.x, before.x, 1e-2);
    EXPECT_NEAR(undone.y, before.y, 1e-2);
}

// The views draw for speed while the drag's steps follow the pointer, and in full once it ends, by its release or by
// the tool being reset; the drag's edit is the same either way.
TEST_F(CanvasTransformToolTest, ADragsStepsDrawForSpeedUntilTheDragEnds)
{
    BuildWith(&cameraView, "CameraView");
    Select(peg);
    TransformToolTest_Tool& tool = UseTransformTool();
    std::size_t const undos = History().GetUndoCount();
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "released");
        // Worked out anew in each round, because the first round's drag has already scaled the
        // drawings and moved the corner.
        UT_Point const down = DeviceOf(WorldOf(second, VS_Vector(kW, kH, 0)));
        ASSERT_EQ(HandleAt(down), TransformToolTest_Tool::kCornerScale);
        ASSERT_TRUE(Send(DT_ToolManager::LeftButtonDown, down, PL_Keyboard::Flags()));
        EXPECT_FALSE(VS_LiveEdit::IsOn()) << "a press moves nothing yet";
        Send(DT_ToolManager::MouseMove, UT_Point(down.x + 10, down.y - 6), PL_Keyboard::Flags());
        EXPECT_TRUE(VS_LiveEdit::IsOn());
        if (reset)
            tool.ResetTool(manager->GetToolContext());
        else
            Send(DT_ToolManager::LeftButtonUp, UT_Point(down.x + 10, down.y - 6), PL_Keyboard::Flags());
        EXPECT_FALSE(VS_LiveEdit::IsOn());
        EXPECT_FALSE(tool.InInteractiveMode());
    }
    // One entry per round: a reset in the middle of a drag keeps the edit as a release does, and
    // does not throw it away.
    EXPECT_EQ(History().GetUndoCount(), undos + 2);
}

// The tool has to use the moved pivot for the turn and must not fall back to another point once
// the turn is recorded. If it did, a second turn would run about a different centre than the user
// sees.
TEST_F(CanvasTransformToolTest, AfterATurnAboutAMovedPivotThePivotStaysWhereItWas)
{
    BuildWith(&cameraView, "CameraView");
    Select(peg);
    TransformToolTest_Tool& tool = UseTransformTool();
    UT_Point const pivot = DeviceOf(tool.GetWorldPivot());
    ASSERT_EQ(HandleAt(pivot), TransformToolTest_Tool::kPivot);
    UT_Point const moved(pivot.x - 20, pivot.y + 10);
    std::size_t const undos = History().GetUndoCount();
    C3DPoint const own = peg->GetPegPivotPointValueAt(0, false);
    Drag(pivot, moved);
    // The moved pivot is the peg's own, for the other tools and the exports, in one undo step.
    ASSERT_EQ(History().GetUndoCount(), undos + 1) << "moving the pivot is no edit of the peg";
    EXPECT_NE(peg->GetPegPivotPointValueAt(0, false).GetX(), own.GetX());
    VS_Vector const world = tool.GetWorldPivot();
    // Compared as exact pixels, because the drag started on the pivot's own pixel and went a whole
    // number of pixels.
    EXPECT_EQ(DeviceOf(world).x, moved.x);
    EXPECT_EQ(DeviceOf(world).y, moved.y);

    // The rotation handle sits 40 pixels right of the middle of the box's right edge.
    Redraw();
    UT_Point const edge = DeviceOf(WorldOf(second, VS_Vector(kW, 0, 0)));
    UT_Point const handle(edge.x + 40, edge.y);
    ASSERT_EQ(HandleAt(handle), TransformToolTest_Tool::kRotation);
    double const rotation = peg->GetPegRotationAngleValueAt(0);
    // A quarter turn counterclockwise about the moved pivot.
    UT_Point const turned(moved.x + (handle.y - moved.y), moved.y - (handle.x - moved.x));
    Drag(handle, turned);
    ASSERT_EQ(History().GetUndoCount(), undos + 2);
    // The size of the change is checked and its direction left open. The 3 degrees allow for whole
    // pixels: at an arm of 100 pixels, one pixel is about 0.6 degrees.
    EXPECT_NEAR(std::abs(peg->GetPegRotationAngleValueAt(0) - rotation), 90, 3);
    VS_Vector const kept = tool.GetWorldPivot();
    EXPECT_NEAR(kept.x, world.x, 0.5);
    EXPECT_NEAR(kept.y, world.y, 0.5);
    // Undone, the turn and then the pivot go back.
    History().Undo();
    History().Undo();
    EXPECT_NEAR(peg->GetPegRotationAngleValueAt(0), rotation, 1e-6);
    EXPECT_NEAR(peg->GetPegPivotPointValueAt(0, false).GetX(), own.GetX(), 1e-4);
    EXPECT_NEAR(peg->GetPegPivotPointValueAt(0, false).GetY(), own.GetY(), 1e-4);
}

TEST_F(CanvasTransformToolTest, HandlesAreEightPixelsAndTheArmFortyAtAnyZoomAndOptionSwapsTheSets)
{
    for (int step : {-2, 0, 5}) {
        ZoomTo(step);
        // The drawings keep their size on screen: only the world length of a pixel changes.
        double const k = 1 / cameraView.GetCurrentZoomFactor();
        first->m_box = BoxOf(-kHalfWidth * k, -kHalfHeight * k, 0, kHalfHeight * k);
        second->m_box = BoxOf(0, -kHalfHeight * k, kHalfWidth * k, kHalfHeight * k);
        auto const scaled = [k](float x, float y) {
            return VS_Vector(x * static_cast<float>(k), y * static_cast<float>(k), 0);
        };
        BuildWith(&cameraView, "CameraView");
        Select(peg);
        UseTransformTool();
        UT_Point const corner = DeviceOf(WorldOf(second, scaled(kW, kH)));
        // The left corner of second is the middle of the top edge of both drawings together, so
        // this is an edge handle and no corner.
        UT_Point const topMiddle = DeviceOf(WorldOf(second, scaled(0, kH)));
        UT_Point const edge = DeviceOf(WorldOf(second, scaled(kW, 0)));
        // The extra 44 pixels are the arm of 40 plus half of the 8-pixel handle, so the whole
        // rotation handle has to fit in the view.
        ASSERT_TRUE(OnCanvas(corner) && OnCanvas(UT_Point(edge.x + 44, edge.y))) << step;
        EXPECT_NEAR(WidthOfHandle(corner, TransformToolTest_Tool::kCornerScale), 8, 1) << step;
        EXPECT_NEAR(WidthOfHandle(UT_Point(edge.x + 40, edge.y), TransformToolTest_Tool::kRotation), 8, 1) << step;
        EXPECT_EQ(HandleAt(UT_Point(edge.x + 40, edge.y)), TransformToolTest_Tool::kRotation) << step;
        EXPECT_EQ(HandleAt(topMiddle), TransformToolTest_Tool::kVerticalScale) << step;

        // No event is sent here. The tool picks its set of handles when it draws, so the redraw is
        // what makes the held key count.
        keys.modifiers = Qt::AltModifier;
        Redraw();
        EXPECT_EQ(HandleAt(topMiddle), TransformToolTest_Tool::kHorizontalSkew) << step;
        EXPECT_EQ(HandleAt(edge), TransformToolTest_Tool::kVerticalSkew) << step;
        EXPECT_NE(HandleAt(corner), TransformToolTest_Tool::kCornerScale) << step;
        EXPECT_NE(HandleAt(UT_Point(edge.x + 40, edge.y)), TransformToolTest_Tool::kRotation) << step;
        // Released again, or the next zoom step would start with the skew handles showing.
        keys.modifiers = Qt::NoModifier;
    }
}

TEST_F(CanvasTransformToolTest, TheTopViewIgnoresTheMouseAndShowsNoHandles)
{
    BuildWith(&topView, "TopView");
    Select(peg);
    TransformToolTest_Tool& tool = UseTransformTool();
    std::size_t const undos = History().GetUndoCount();
    Drag(UT_Point(kSide / 2, kSide / 2), UT_Point(kSide / 2 + 30, kSide / 2 + 20));
    EXPECT_EQ(History().GetUndoCount(), undos);
    EXPECT_FALSE(tool.InInteractiveMode());
    // Every second pixel is enough, since a handle 8 pixels wide cannot fall between two samples.
    // ASSERT ends the scan at the first hit and avoids thousands of failures.
    for (int y = 0; y < kSide; y += 2)
        for (int x = 0; x < kSide; x += 2)
            ASSERT_EQ(HandleAt(UT_Point(x, y)), -2) << x << "," << y;
}

TEST_F(CanvasTransformToolTest, TheBandSelectsThePegOfTheDrawingsItMeetsOnceAndAShortBandNothing)
{
    AS_PegLevelObj* other = AddPeg(nullptr);
    // Lies from 1500 to 2000 in height, well above the drawings of the first peg, which end at
    // 500, so the band drawn below cannot touch it.
    AddBox(other, BoxOf(-500, 1500, 500, 2000));
    BuildWith(&cameraView, "CameraView");
    // With nothing selected there are no handles or selection box for the press to grab, so the
    // drag draws a band.
    AS_GlobalCellIteratorObservable.SetEmptySelection();
    UseTransformTool();
    // Over both drawings of the peg and nothing of the other.
    UT_Point const a = DeviceOf(WorldOf(first, VS_Vector(-kW * 3 / 4, -kH / 2, 0)));
    UT_Point const b = DeviceOf(WorldOf(second, VS_Vector(kW * 3 / 4, kH / 2, 0)));
    Drag(UT_Point(a.x, a.y + 2), UT_Point(b.x, b.y + 2));
    EXPECT_EQ(Selected(), std::set<AS_DopeSheetLevelObj*>{peg}) << "the other peg: " << other;
    // The band meets two drawings of one peg. The set above would hide a peg listed twice, so the
    // plain list is counted here.
    EXPECT_EQ(TransformToolTest_Tool::SelectedLevels().size(), 1u);

    // A band of three pixels selects nothing and leaves the empty selection the press made.
    Drag(UT_Point(5, 5), UT_Point(7, 7));
    EXPECT_TRUE(Selected().empty());
}

TEST_F(CanvasTransformToolTest, AFlipMirrorsTheSelectionAboutThePivotAsOneEntry)
{
    BuildWith(&cameraView, "CameraView");
    Select(peg);
    TransformToolTest_Tool& tool = UseTransformTool();
    VS_Vector const pivot = tool.GetWorldPivot();
    VS_Vector const before = WorldOf(second, VS_Vector(kW, kH, 0));
    std::size_t const undos = History().GetUndoCount();
    // A flip is a menu command without any drag, yet it has to work about the tool's pivot and
    // leave the same kind of undo entry as a drag.
    manager->OnElementFlipHorizontal();
    ASSERT_EQ(History().GetUndoCount(), undos + 1);
    EXPECT_EQ(History().GetUndoLabel(), TransformLabel());
    VS_Vector const after = WorldOf(second, VS_Vector(kW, kH, 0));
    // The offset from the pivot changes sign on X and Y stays as it was: a corner 1000 to the
    // right ends up 1000 to the left.
    EXPECT_NEAR(after.x - pivot.x, -(before.x - pivot.x), 0.5);
    EXPECT_NEAR(after.y, before.y, 0.5);
    ASSERT_TRUE(History().Undo());
    EXPECT_NEAR(WorldOf(second, VS_Vector(kW, kH, 0)).x, before.x, 1e-2);
}

// --- Selection rules, through picked objects at chosen pixels ----------------------------------------------------

TEST_F(CanvasTransformToolTest, ShiftClicksAddAndRemovePegsButRefuseRelativesClonesAndChildlessPegs)
{
    AS_PegLevelObj* other = AddPeg(nullptr);
    // The pegs other, under and clone get a drawing so that having no children cannot be the
    // reason a click on them is refused. Just one peg is left childless, to test that rule alone.
    AddBox(other, BoxOf(0, 0, 10, 10));
    AS_PegLevelObj* childless = AddPeg(nullptr);
    AS_PegLevelObj* under = AddPeg(peg);
    AddBox(under, BoxOf(0, 0, 10, 10));
    AS_PegLevelObj* clone = AddClone(peg);
    AddBox(clone, BoxOf(0, 0, 10, 10));
    // The pickable scene: each object at its own pixel, the tool's own drawing left out.
    m_adapter.reset();
    pickables = {{10, 10, [this] { return new SP_PickablePegLevelObj(peg, 0); }},
                 {20, 10, [other] { return new SP_PickablePegLevelObj(other, 0); }},
                 {30, 10, [childless] { return new SP_PickablePegLevelObj(childless, 0); }},
                 {40, 10, [under] { return new SP_PickablePegLevelObj(under, 0); }},
                 {50, 10, [clone] { return new SP_PickablePegLevelObj(clone, 0); }},
                 {60, 10, [this] { return new SP_PickableBaseLevelObj(first); }}};
    BuildWith(&cameraView, "CameraView");
    AS_GlobalCellIteratorObservable.SetEmptySelection();
    UseTransformTool();
    using Set = std::set<AS_DopeSheetLevelObj*>;
    PL_Keyboard::Flags const shift(Qt::ShiftModifier);
    // Redraws before the press because the previous click may have changed the selection, and with
    // it what lies under the pixel. Press and release share one pixel, so no band or drag starts.
    auto click = [&](int x, PL_Keyboard::Flags flags = PL_Keyboard::Flags()) {
        Redraw();
        Send(DT_ToolManager::LeftButtonDown, UT_Point(x, 10), flags);
        Send(DT_ToolManager::LeftButtonUp, UT_Point(x, 10), flags);
    };
    // The rows run as one session, each starting from the selection the row before it left. Moving
    // or removing a row changes what the later ones mean.
    struct Step
    {
        int x;
        bool shift;
        Set selected;
    };
    for (Step const& step : {Step{60, false, Set{peg}},        // a drawing stands for its peg
                             Step{20, true, Set{peg, other}},  // Shift adds
                             Step{30, true, Set{peg, other}},  // a peg without children
                             Step{40, true, Set{peg, other}},  // a peg under a selected one
                             Step{50, true, Set{peg, other}},  // a clone of a selected one
                             Step{150, true, Set{peg, other}}, // Shift on empty space keeps it
                             Step{20, true, Set{peg}},         // Shift on a selected peg removes it
                             Step{40, false, Set{peg}},        // alone, still under a selected peg
                             // The peg's drawings fill the camera, so every pixel lies inside the box around the
                             // selection: a press there that picks no other peg grabs the selection.
                             Step{150, false, Set{peg}}, Step{30, false, Set{peg}}}) { // a childless peg is never taken
        click(step.x, step.shift ? shift : PL_Keyboard::Flags());
        EXPECT_EQ(Selected(), step.selected) << step.x << (step.shift ? " with Shift" : "");
    }
}

// --- Skew tool ---------------------------------------------------------------------------------------------------

TEST_F(CanvasTransformToolTest, TheSkewToolLeansThePegFromEitherHandleAsOneEntry)
{
    BuildWith(&cameraView, "CameraView");
    Select(peg);
    manager->OnSkewTool();
    auto* tool = dynamic_cast<SP_CanvasSkewTool*>(manager->GetCurrentTool());
    ASSERT_NE(tool, nullptr);
    C3DPoint const p = peg->GetPegPivotPointValueAt(0, false);
    double const skew = peg->GetPegSkewingAngleValueAt(0);
    double leans[2] = {0, 0};
    // The first round drags the handle above the pivot and the second the one below, both 15
    // pixels to the right. Each round ends with an undo, so both start from the same peg and their
    // leans can be compared.
    for (int i = 0; i < 2; ++i) {
        float const height = i == 0 ? 250.0f : -250.0f;
        Redraw();
        UT_Point const handle = DeviceOf(WorldOf(peg, VS_Vector(p.GetX(), p.GetY() + height, 0)));
        ASSERT_TRUE(OnCanvas(handle)) << handle.x << "," << handle.y;
        ASSERT_EQ(HandleAt(handle), SP_CanvasSkewTool::kSkewHandle) << i;
        EXPECT_EQ(tool->GetCursor(manager->GetToolContext(), top->PerformPicking(handle, true)), 51);
        std::size_t const undos = History().GetUndoCount();
        Drag(handle, UT_Point(handle.x + 15, handle.y));
        ASSERT_EQ(History().GetUndoCount(), undos + 1) << i;
        EXPECT_EQ(History().GetUndoLabel(), TransformLabel());
        leans[i] = peg->GetPegSkewingAngleValueAt(0) - skew;
        ASSERT_TRUE(History().Undo());
        EXPECT_NEAR(peg->GetPegSkewingAngleValueAt(0), skew, 1e-6);
    }
    // Without this check two leans of zero would pass as opposites in the next line.
    EXPECT_GT(std::abs(leans[0]), 1.0);
    EXPECT_NEAR(leans[1], -leans[0], 1e-3);
}

// The handle stays under the pointer: the drag leans the axis through the pivot towards the pointer and stretches it
// to the pointer's distance. What the drag shows is what the release keeps, and undo and redo give both back.
TEST_F(CanvasTransformToolTest, TheSkewToolKeepsTheStretchItShowsThroughReleaseUndoAndRedo)
{
    BuildWith(&cameraView, "CameraView");
    Select(peg);
    manager->OnSkewTool();
    ASSERT_NE(dynamic_cast<SP_CanvasSkewTool*>(manager->GetCurrentTool()), nullptr);
    C3DPoint const p = peg->GetPegPivotPointValueAt(0, false);
    VS_Vector const handleOnPeg(p.GetX(), p.GetY() + 250.0f, 0);
    // Follows one fixed point of the peg through the peg's present transform, so a later call
    // tells where the drag, release, undo or redo has carried it.
    auto const handleShown = [&] { return DeviceOf(WorldOf(peg, handleOnPeg)); };
    Redraw();
    UT_Point const handle = handleShown();
    ASSERT_EQ(HandleAt(handle), SP_CanvasSkewTool::kSkewHandle);
    auto const expectHandleAt = [&](UT_Point const& at, char const* when) {
        UT_Point const shown = handleShown();
        EXPECT_NEAR(shown.x, at.x, 1) << when;
        EXPECT_NEAR(shown.y, at.y, 1) << when;
    };
    double const scaleNS = peg->GetPegScaleNSValueAt(0);
    std::size_t const undos = History().GetUndoCount();
    // Up and to the right: leaned and stretched to half as long again.
    UT_Point const pointer(handle.x + 10, handle.y - 10);

    // The press, move and release are sent one by one instead of through Drag, so that the peg can
    // be read while the button is still down.
    ASSERT_TRUE(Send(DT_ToolManager::LeftButtonDown, handle, PL_Keyboard::Flags()));
    Send(DT_ToolManager::MouseMove, pointer, PL_Keyboard::Flags());
    expectHandleAt(pointer, "during the drag");
    VS_Matrix shown;
    // Read from the peg itself in the middle of the drag, so what the drag shows must already be
    // in the peg and not just in the tool's drawing.
    peg->GetMatrix(shown, 0);
    Send(DT_ToolManager::LeftButtonUp, pointer, PL_Keyboard::Flags());
    VS_Matrix kept;
    peg->GetMatrix(kept, 0);
    // Compared exactly: the release has to keep the very transform on show. Working it out again
    // with slightly different rounding would make the picture jump.
    EXPECT_TRUE(kept == shown) << "the release keeps another transform than the drag showed";
    expectHandleAt(pointer, "after the release");
    // The stretch has to arrive in the peg's north-south scale value. The skewing angle alone
    // would lean the peg but lose the added length.
    EXPECT_GT(peg->GetPegScaleNSValueAt(0), scaleNS * 1.05) << "no stretch was kept";
    ASSERT_EQ(History().GetUndoCount(), undos + 1);

    ASSERT_TRUE(History().Undo());
    expectHandleAt(handle, "after undo");
    EXPECT_NEAR(peg->GetPegScaleNSValueAt(0), scaleNS, 1e-9);
    ASSERT_TRUE(History().Redo());
    expectHandleAt(pointer, "after redo");
    VS_Matrix redone;
    peg->GetMatrix(redone, 0);
    EXPECT_TRUE(redone == kept);
}

// Each pass leaves one reason for drawing nothing. In the camera view the current level has no peg
// to refer to; in the top view the peg is a proper choice but the view is not the camera's.
TEST_F(CanvasTransformToolTest, TheSkewToolDrawsNothingWithoutAReferencePegOrOutsideTheCameraView)
{
    AS_BaseLevelElement* loose = AddBox(nullptr, BoxOf(-50, -50, 50, 50));
    for (bool camera : {true, false}) {
        // The two views are of different classes, so one branch is cast to the common base to give
        // the conditional expression a single type.
        BuildWith(camera ? static_cast<VL_View*>(&cameraView) : &topView, "View");
        Select(peg);
        if (camera) {
            // The peg stays selected, but the current level is a drawing on no peg.
            AS_GlobalCellIteratorObservable.SetCurrentPos(0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, IndexOf(loose)));
        }
        manager->OnSkewTool();
        Redraw();
        for (int y = 0; y < kSide; y += 2)
            for (int x = 0; x < kSide; x += 2)
                ASSERT_EQ(HandleAt(UT_Point(x, y)), -2) << x << "," << y << (camera ? " camera" : " top");
    }
}

TEST_F(CanvasTransformToolTest, AClickOnAHandleRecordsNothing)
{
    BuildWith(&cameraView, "CameraView");
    Select(peg);
    TransformToolTest_Tool& tool = UseTransformTool();
    std::size_t const undos = History().GetUndoCount();
    UT_Point const corner = DeviceOf(WorldOf(second, VS_Vector(kW, kH, 0)));
    ASSERT_EQ(HandleAt(corner), TransformToolTest_Tool::kCornerScale);
    // A corner handle and the middle of the top edge, so both a two-axis and a one-axis scale are
    // tried. A press and release without a move in between must not leave an empty entry in the
    // undo history.
    for (UT_Point const& at : {corner, DeviceOf(WorldOf(second, VS_Vector(0, kH, 0)))}) {
        Send(DT_ToolManager::LeftButtonDown, at);
        Send(DT_ToolManager::LeftButtonUp, at);
        EXPECT_FALSE(tool.InInteractiveMode());
        EXPECT_EQ(History().GetUndoCount(), undos) << at.x << "," << at.y;
        Redraw();
    }
    // The press has to be taken by the handle. If it fell through to the selection, it could start
    // a band or clear what was selected.
    EXPECT_EQ(Selected(), std::set<AS_DopeSheetLevelObj*>{peg});
}

TEST_F(CanvasTransformToolTest, TheMovedPivotStaysAcrossFramesAndGoesWithAnotherCurrentLevel)
{
    AS_PegLevelObj* other = AddPeg(nullptr);
    AddBox(other, BoxOf(-500, -500, 500, 500));
    BuildWith(&cameraView, "CameraView");
    Select(peg);
    TransformToolTest_Tool& tool = UseTransformTool();
    UT_Point const pivot = DeviceOf(tool.GetWorldPivot());
    Drag(pivot, UT_Point(pivot.x - 20, pivot.y + 10));
    VS_Vector const moved = tool.GetWorldPivot();
    // Makes sure the pivot has really left the peg's origin, otherwise the checks below could pass
    // without a moved pivot. The drag of 20 pixels is about 500 units, so 100 is a loose limit.
    ASSERT_GT(std::abs(moved.x - WorldOf(peg, VS_Vector()).x), 100.0f);

    AS_GlobalCellIteratorObservable.SetCurrentFrame(3);
    // The observers are told of the change outright, since this is the moment at which a tool
    // could wrongly go back to its starting pivot.
    AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{0, -1});
    EXPECT_NEAR(tool.GetWorldPivot().x, moved.x, 0.5);
    EXPECT_NEAR(tool.GetWorldPivot().y, moved.y, 0.5);

    // The moved pivot belonged to the first peg's selection. With another peg current, the tool
    // must take that peg's own pivot and carry nothing over.
    Select(other);
    C3DPoint const own = other->GetPegPivotPointValueAt(0, false);
    VS_Vector const expected = WorldOf(other, VS_Vector(own.GetX(), own.GetY(), own.GetZ()));
    EXPECT_NEAR(tool.GetWorldPivot().x, expected.x, 0.5);
    EXPECT_NEAR(tool.GetWorldPivot().y, expected.y, 0.5);
}

// In the skew tool too, a drag of the pivot handle changes the peg's own pivot value and makes one
// undo entry, as it does in the transform tool.
TEST_F(CanvasTransformToolTest, TheSkewToolMovesThePegsPivotThroughTheRotateManipulator)
{
    BuildWith(&cameraView, "CameraView");
    Select(peg);
    manager->OnSkewTool();
    auto* tool = dynamic_cast<SP_CanvasSkewTool*>(manager->GetCurrentTool());
    ASSERT_NE(tool, nullptr);
    Redraw();
    C3DPoint const before = peg->GetPegPivotPointValueAt(0, false);
    UT_Point const pivot = DeviceOf(WorldOf(peg, VS_Vector(before.GetX(), before.GetY(), before.GetZ())));
    ASSERT_EQ(HandleAt(pivot), SP_CanvasSkewTool::kPivotHandle);
    std::size_t const undos = History().GetUndoCount();
    Drag(pivot, UT_Point(pivot.x + 25, pivot.y));
    EXPECT_FALSE(tool->InInteractiveMode());
    ASSERT_EQ(History().GetUndoCount(), undos + 1);
    // Only the direction and rough size are checked: 25 pixels to the right are about 625 units
    // here, far above the limit of 100.
    EXPECT_GT(peg->GetPegPivotPointValueAt(0, false).GetX() - before.GetX(), 100.0f);
    ASSERT_TRUE(History().Undo());
    EXPECT_NEAR(peg->GetPegPivotPointValueAt(0, false).GetX(), before.GetX(), 1e-3);
}
