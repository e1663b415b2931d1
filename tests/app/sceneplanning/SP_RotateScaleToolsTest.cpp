/*
 * Drives the rotate and scale tools with mouse and key events over a real scene and checks the
 * level's values and the undo history afterwards. SetUp finds a peg and an element; a test then
 * builds one view, selects a level, switches the tool on and, before it picks or drags a handle,
 * redraws so that the handles are in the picking image. The DeviceOf helpers turn handle positions
 * into pixels, and Drag sends the events for them. The geometry tests need none of this: they call
 * static functions of the scale tool with plain numbers.
 */
#include "app/sceneplanning/SP_CanvasRotateTool.h"
#include "app/sceneplanning/SP_CanvasScaleTool.h"
#include "app/sceneplanning/SP_RenderingImpl.h"
#include "app/sceneplanning/SP_SceneCanvasAdapter.h"
#include "app/sceneplanning/support/ScenePlanningFixture.h"

#include "document/commands/DC_InteractiveRotateCommand.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/SP_Utils.h"
#include "document/planning/SP_PickableObjects.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/VL_SceneViews.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "graphics/context/CGraphicOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace sceneplanning_test;

namespace {

// The real rotate and scale tools over the new project's scene as the program draws it, in one view of 200 pixels
// a side whose kind the test chooses.
class CanvasRotateScaleToolsTest : public ScenePlanningFixture
{
protected:
    static constexpr int kSide = 200;

    void SetUp() override
    {
        ASSERT_TRUE(Sg_InitSP());
        // The scene as the program's scene views draw it, with the current tool's handles over it.
        m_adapter.emplace(CSceneCanvasObj::Hook(), [](CSceneCanvasObj::Sources const& sources) {
            return std::make_unique<SP_SceneCanvasAdapter>(sources);
        });
        CDopeSheetObj& scene = *m_project->GetCurrentDopeSheet();
        // Takes the first peg and the first element. The loop does not stop at the first hit,
        // because the two may come in either order.
        for (size_t i = 0; i < scene.GetNumberOfLevel(); ++i) {
            AS_DopeSheetLevelObj* level = scene.GetLevelListElem(i).GetLevel();
            if (!peg)
                peg = dynamic_cast<AS_PegLevelObj*>(level);
            if (!element)
                element = dynamic_cast<AS_BaseLevelElement*>(level);
        }
        ASSERT_NE(peg, nullptr);
        ASSERT_NE(element, nullptr);
        cameraView.SetCamera(scene.GetCurrentCamera());
        topView.SetCamera(scene.GetCurrentCamera());
        sideView.SetCamera(scene.GetCurrentCamera());
        // The selection is global to the process, so each test starts by clearing what an earlier
        // one may have left.
        AS_GlobalCellIteratorObservable.SetEmptySelection();
    }

    // The manager with one view of the kind as its current view (and its camera and top view).
    void BuildWith(VL_View* parameters, char const* name) { BuildInView(parameters, name, m_visual, m_picking, kSide); }

    // The order matters: the current cell is taken from the selection, so the selection is set
    // first, and the observers are told last, when level and frame are both final. The frame is 0,
    // the one at which the tests read the peg's values.
    void Select(AS_DopeSheetLevelObj* level)
    {
        AS_GlobalCellIteratorObservable.SetSelection(level);
        AS_GlobalCellIteratorObservable.SetCurrentOnSelection();
        AS_GlobalCellIteratorObservable.SetCurrentFrame(0);
        AS_CellIteratorObserverData data{1, -1};
        AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, data);
    }

    UT_Point DeviceOf(VS_Vector const& world)
    {
        VS_Vector device;
        top->GetGrOps().WorldToDevice(world, device);
        // Rounds to the nearest pixel, 12.6 to 13, so that a pick lands as close to a handle's
        // centre as whole pixels allow.
        return UT_Point(static_cast<int>(std::lround(device.x)), static_cast<int>(std::lround(device.y)));
    }
    // Where a point of the level's own space shows.
    UT_Point DeviceOfLevelPoint(AS_DopeSheetLevelObj* level, VS_Vector const& local)
    {
        VS_Matrix own;
        level->GetMatrix(own, 0);
        VS_Matrix parent;
        SP_Utils::GetParentMatrix(parent, 0, level);
        // The level's own matrix applies first and its parents' after it. Swapped, the point would
        // land elsewhere as soon as the level and a parent are both transformed.
        return DeviceOf((own * parent).TransformVector(local));
    }
    // Leaves a margin of two pixels: with a side of 200, coordinates from 2 to 197 pass.
    static bool OnCanvas(UT_Point const& p) { return p.x >= 2 && p.y >= 2 && p.x < kSide - 2 && p.y < kSide - 2; }

    void Drag(UT_Point from, UT_Point to, PL_Keyboard::Flags flags = PL_Keyboard::Flags())
    {
        // A press that is not handled records a failure but ends this helper alone; the calling
        // test goes on. The move to the midpoint gives the tool an intermediate step, so a drag is
        // more than one jump to its end.
        ASSERT_TRUE(Send(DT_ToolManager::LeftButtonDown, from, flags));
        Send(DT_ToolManager::MouseMove, UT_Point((from.x + to.x) / 2, (from.y + to.y) / 2), flags);
        Send(DT_ToolManager::MouseMove, to, flags);
        Send(DT_ToolManager::LeftButtonUp, to, flags);
    }

    UT_UndoRedoManager& History() { return *m_project->GetUndoRedoManager(); }
    AS_CommonPegLevel::Attributes& Functions() { return peg->GetPegCommon()->GetAttributes(); }

    // Both point into the scene's level list and are not owned here.
    AS_PegLevelObj* peg = nullptr;
    AS_BaseLevelElement* element = nullptr;
    VL_SideView sideView;

    void TearDown() override
    {
        // The view and the manager belong to the base fixture, which is destroyed after this
        // class's members. Without the resets they would outlive the canvases and views declared
        // here. The global selection is emptied as well, so that it does not keep a level of a
        // project about to go; the cast picks the overload for a level.
        top.reset();
        manager.reset();
        AS_GlobalCellIteratorObservable.SetSelection(static_cast<AS_DopeSheetLevelObj*>(nullptr));
    }

private:
    std::optional<UT_Hook<CSceneCanvasObj::Factory>::ScopedOverride> m_adapter;
    VS_CanvasCG m_visual{kSide, kSide, false};
    VS_CanvasCG m_picking{kSide, kSide, false};
};

} // namespace

// --- Rotate ------------------------------------------------------------------------------------------------------

TEST_F(CanvasRotateScaleToolsTest, DraggingTheRotationHandleTurnsThePegAsOneUndoEntry)
{
    BuildWith(&cameraView, "CameraView");
    Select(peg);
    manager->OnRotateTool();
    auto* tool = dynamic_cast<SP_CanvasRotateTool*>(manager->GetCurrentTool());
    ASSERT_NE(tool, nullptr);
    Redraw();
    ASSERT_NE(tool->GetCommand(), nullptr);
    // The positions come from the tool's own command, so the test follows the handle wherever the
    // tool puts it.
    UT_Point const handle = DeviceOf(tool->GetCommand()->GetHandlePosition());
    UT_Point const pivot = DeviceOf(tool->GetCommand()->GetPivotPosition());
    ASSERT_TRUE(OnCanvas(handle) && OnCanvas(pivot)) << handle.x << "," << handle.y;
    EXPECT_EQ(tool->GetCursor(manager->GetToolContext(), top->PerformPicking(handle, true)),
              SP_CanvasRotateTool::s_rotateCursor);

    double const before = peg->GetPegRotationAngleValueAt(0);
    std::size_t const undos = History().GetUndoCount();
    // A quarter turn about the pivot.
    UT_Point const turned(pivot.x + (pivot.y - handle.y), pivot.y - (pivot.x - handle.x));
    Drag(handle, turned);
    EXPECT_FALSE(tool->InInteractiveMode());
    // Asks for more than 45 degrees, not for 90 exactly, since the points are rounded to pixels,
    // and takes either direction of turn.
    EXPECT_GT(std::abs(peg->GetPegRotationAngleValueAt(0) - before), 45.0);
    // Two moves and a release must add up to a single entry.
    EXPECT_EQ(History().GetUndoCount(), undos + 1);
    ASSERT_TRUE(History().Undo());
    EXPECT_DOUBLE_EQ(peg->GetPegRotationAngleValueAt(0), before);
}

TEST_F(CanvasRotateScaleToolsTest, TheRotateToolPicksNothingInTheTopViewAndIgnoresKeys)
{
    BuildWith(&topView, "TopView");
    Select(peg);
    manager->OnRotateTool();
    auto* tool = dynamic_cast<SP_CanvasRotateTool*>(manager->GetCurrentTool());
    ASSERT_NE(tool, nullptr);
    Redraw();
    // Drags from 100,100 to 130,130. The press is still handled, but no undo entry may come of it.
    UT_Point const centre(kSide / 2, kSide / 2);
    std::size_t const undos = History().GetUndoCount();
    Drag(centre, UT_Point(centre.x + 30, centre.y + 30));
    EXPECT_EQ(History().GetUndoCount(), undos);
    EXPECT_FALSE(manager->OnKeyDown(PL_Keyboard::Key(Qt::Key_Up), false, UT_String()));
}

// --- Scale -------------------------------------------------------------------------------------------------------

TEST(CanvasScaleToolGeometryTest, TheCursorFollowsTheScreenAngleInFifteenDegreeSteps)
{
    struct Case
    {
        double degrees;
        int cursor;
    };
    // Each cursor covers 15 degrees, its lower bound included: 51 runs from -7.5 up to but not
    // including 7.5, so 7.5 gives 52 and -7.6 gives 58. Below zero the numbers rise from 58 to 62
    // as the angle steepens, and beyond -82.5 they meet the upright cursor 57, which serves 90 and
    // -90 alike. An angle that is not a number gets the arrow, 1.
    for (Case const& c : {Case{0, 51}, Case{7.5, 52}, Case{-7.5, 51}, Case{-7.6, 58}, Case{22.5, 53}, Case{45, 54},
                          Case{60, 55}, Case{75, 56}, Case{82.5, 57}, Case{90, 57}, Case{-90, 57}, Case{-82.5, 62},
                          Case{-82.6, 57}, Case{-30, 59}, Case{-45, 60}, Case{-60, 61}, Case{std::nan(""), 1}})
        EXPECT_EQ(SP_CanvasScaleTool::GetCursorFromAngle(c.degrees), c.cursor) << c.degrees;
}

TEST(CanvasScaleToolGeometryTest, HandlesSitOnTheSidesAwayFromThePivot)
{
    using Tool = SP_CanvasScaleTool;
    Tool::Box const box{0, 500, 0, 500};
    struct Case
    {
        VS_Vector pivot;
        float x, y; // the corner handle
    };
    // On each axis the handle takes the side farther from the pivot: a pivot at x 400 in a box
    // from 0 to 500 puts it at 0. In the exact middle, 250, the upper side wins.
    for (Case const& c : {Case{VS_Vector(100, 100, 0), 500, 500}, Case{VS_Vector(400, 450, 0), 0, 0},
                          Case{VS_Vector(250, 250, 0), 500, 500}, Case{VS_Vector(100, 400, 0), 500, 0}}) {
        Tool::Handles const h = Tool::SetHdlElementCoordinate(box, c.pivot);
        EXPECT_EQ(h.both, VS_Vector(c.x, c.y, 0)) << c.pivot.x << "," << c.pivot.y;
        // The handles for one direction sit in the middle of a side, so their other coordinate is
        // 250 whatever the pivot.
        EXPECT_EQ(h.vertical, VS_Vector(250, c.y, 0));
        EXPECT_EQ(h.horizontal, VS_Vector(c.x, 250, 0));
    }
}

TEST(CanvasScaleToolGeometryTest, ShiftKeepsTheStartRatioEvenFromAZeroScale)
{
    using Tool = SP_CanvasScaleTool;
    Tool::ScaleInput in;
    in.box = Tool::Box{0, 500, 0, 500};
    in.handle = Tool::s_bothHandle;
    in.shift = true;
    struct Case
    {
        double startHorizontal, startVertical;
        VS_Vector pointer;
    };
    // The last two rows start with a zero scale, where a ratio taken from the raw values would be
    // zero or a division by zero.
    for (Case const& c : {Case{2, 1, VS_Vector(600, 300, 0)}, Case{2, 1, VS_Vector(100, 900, 0)},
                          Case{0, 1, VS_Vector(600, 300, 0)}, Case{1, 0, VS_Vector(600, 300, 0)}}) {
        in.startHorizontal = in.horizontal = c.startHorizontal;
        in.startVertical = in.vertical = c.startVertical;
        in.pointer = c.pointer;
        double vertical = 0;
        double horizontal = 0;
        Tool::ComputeScaleFactor(in, vertical, horizontal);
        ASSERT_TRUE(std::isfinite(vertical) && std::isfinite(horizontal)) << c.startHorizontal;
        EXPECT_GE(std::abs(vertical), Tool::s_smallestScale);
        EXPECT_GE(std::abs(horizontal), Tool::s_smallestScale);
        // A zero start counts as the smallest scale, so the expected ratio stays finite and above
        // zero: 2 to 1 gives 2, while 0 to 1 gives the smallest scale itself.
        double const expected =
            std::max(c.startHorizontal, Tool::s_smallestScale) / std::max(c.startVertical, Tool::s_smallestScale);
        // A factor held at the smallest scale no longer shows the ratio.
        if (std::abs(vertical) > Tool::s_smallestScale && std::abs(horizontal) > Tool::s_smallestScale) {
            // The tolerance is relative because the expected ratios range from very small to very
            // large.
            EXPECT_NEAR(horizontal / vertical, expected, 1e-9 * expected) << c.startHorizontal;
        }
    }
    // Without Shift the corner scales each way on its own; a proportional level keeps equal magnitudes.
    in.shift = false;
    in.startHorizontal = in.horizontal = 2;
    in.startVertical = in.vertical = 1;
    // The pointer is at half of the box's 500, so each factor is halved: 2 becomes 1 and 1 becomes
    // 0.5.
    in.pointer = VS_Vector(250, 250, 0);
    double vertical = 0;
    double horizontal = 0;
    Tool::ComputeScaleFactor(in, vertical, horizontal);
    EXPECT_DOUBLE_EQ(horizontal, 1.0);
    EXPECT_DOUBLE_EQ(vertical, 0.5);
    in.proportional = true;
    Tool::ComputeScaleFactor(in, vertical, horizontal);
    EXPECT_DOUBLE_EQ(horizontal, vertical);
}

TEST_F(CanvasRotateScaleToolsTest, AShiftDragOfTheCornerKeepsTwoToOneAsOneUndoEntry)
{
    BuildWith(&cameraView, "CameraView");
    element->SetScaleEW(2.0);
    element->SetScaleNS(1.0);
    Select(element);
    manager->OnScaleTool();
    ASSERT_NE(dynamic_cast<SP_CanvasScaleTool*>(manager->GetCurrentTool()), nullptr);
    Redraw();
    C3DPoint const p = element->GetScalePivot();
    VS_Vector const pivot(p.GetX(), p.GetY(), 0);
    // Works out the corner with the tool's own box and handle functions, then checks through a
    // pick that a handle really is drawn there.
    SP_CanvasScaleTool::Handles const handles =
        SP_CanvasScaleTool::SetHdlElementCoordinate(SP_CanvasScaleTool::SetExtendedBBox(*element, 0), pivot);
    UT_Point const corner = DeviceOfLevelPoint(element, handles.both);
    ASSERT_TRUE(OnCanvas(corner)) << corner.x << "," << corner.y;
    auto* picked = dynamic_cast<SP_PickableHandle*>(top->PerformPicking(corner, true));
    ASSERT_NE(picked, nullptr) << "the corner handle is drawn and pickable in the camera view";
    EXPECT_EQ(picked->GetHandle(), SP_CanvasScaleTool::s_bothHandle);
    int const cursor = manager->GetCurrentTool()->GetCursor(manager->GetToolContext(), picked);
    EXPECT_TRUE(cursor >= 51 && cursor <= 62) << "a resize cursor along the diagonal, not " << cursor;

    std::size_t const undos = History().GetUndoCount();
    // The modifier is set twice, in the fixture's keyboard state and in the flags of each event,
    // and the state is reset after the drag so that later input is read without Shift.
    keys.modifiers = Qt::ShiftModifier;
    // The move is uneven, 25 across and 5 down, so the ratio does not hold by the pointer's path
    // alone.
    Drag(corner, UT_Point(corner.x + 25, corner.y + 5), PL_Keyboard::Flags(Qt::ShiftModifier));
    keys.modifiers = Qt::NoModifier;
    // Rules out a drag that did nothing, which would pass the ratio check with the starting 2 to
    // 1.
    EXPECT_NE(element->GetScaleEW(), 2.0);
    EXPECT_NEAR(element->GetScaleEW() / element->GetScaleNS(), 2.0, 1e-9);
    EXPECT_EQ(History().GetUndoCount(), undos + 1);
    ASSERT_TRUE(History().Undo());
    EXPECT_DOUBLE_EQ(element->GetScaleEW(), 2.0);
    EXPECT_DOUBLE_EQ(element->GetScaleNS(), 1.0);
}

TEST_F(CanvasRotateScaleToolsTest, HandlesAreDrawnOnlyInTheCameraView)
{
    BuildWith(&topView, "TopView");
    Select(element);
    manager->OnScaleTool();
    Redraw();
    // Looks at every second pixel both ways, 10,000 picks in all; a mark two pixels wide and high
    // cannot slip between them.
    for (int y = 0; y < kSide; y += 2)
        for (int x = 0; x < kSide; x += 2)
            ASSERT_EQ(dynamic_cast<SP_PickableHandle*>(top->PerformPicking(UT_Point(x, y), false)), nullptr)
                << x << "," << y;
}

TEST_F(CanvasRotateScaleToolsTest, UpOnAPegScalesNorthSouthInOneStepInTheTopAndSideViews)
{
    for (VL_View* view : std::initializer_list<VL_View*>{&topView, &sideView}) {
        BuildWith(view, "PlanView");
        // Both scales are keyed anew for each view and proportional scaling is off, so Up may
        // change north-south alone: 1.0 becomes 1.3 and east-west stays at 2.0.
        Functions().scaleNS.Get()->MakeKeyPoint(0, 1.0, false, 0, false);
        Functions().scaleEW.Get()->MakeKeyPoint(0, 2.0, false, 0, false);
        Functions().proportionalScaling = false;
        Select(peg);
        manager->OnScaleTool();
        std::size_t const undos = History().GetUndoCount();
        EXPECT_TRUE(manager->OnKeyDown(PL_Keyboard::Key(Qt::Key_Up), false, UT_String()));
        EXPECT_DOUBLE_EQ(peg->GetPegScaleNSValueAt(0), 1.3);
        EXPECT_DOUBLE_EQ(peg->GetPegScaleEWValueAt(0), 2.0);
        EXPECT_EQ(History().GetUndoCount(), undos + 1);
        EXPECT_EQ(History().GetUndoLabel().utf8(), "Scale Peg");
        ASSERT_TRUE(History().Undo());
        EXPECT_DOUBLE_EQ(peg->GetPegScaleNSValueAt(0), 1.0);
    }
}

TEST_F(CanvasRotateScaleToolsTest, ArrowKeysKeyNoPegOutsideItsFrames)
{
    BuildWith(&topView, "TopView");
    Select(peg);
    manager->OnScaleTool();
    // Select left the current frame at 0, so a peg starting at 5 has no place for a key there. The
    // press must be refused without a new undo entry or key point.
    peg->SetStartFrame(5);
    std::size_t const keys = Functions().scaleNS.Get()->GetConstPointList().size();
    std::size_t const undos = History().GetUndoCount();
    EXPECT_FALSE(manager->OnKeyDown(PL_Keyboard::Key(Qt::Key_Up), false, UT_String()));
    EXPECT_EQ(History().GetUndoCount(), undos);
    EXPECT_EQ(Functions().scaleNS.Get()->GetConstPointList().size(), keys);
}

TEST_F(CanvasRotateScaleToolsTest, ArrowKeysOnAnElementFollowItsProportions)
{
    BuildWith(&cameraView, "CameraView");
    manager->OnScaleTool();
    struct Case
    {
        bool proportional;
        int key;
        double horizontal, vertical;
    };
    // One press multiplies or divides by 1.3. Right turns 2.0 into 2.6 and leaves the vertical
    // scale alone, and Down turns 1.0 into about 0.77. With proportions kept, both end at 1.3, the
    // vertical 1.0 times 1.3.
    for (Case const& c : {Case{true, Qt::Key_Right, 1.3, 1.3}, Case{false, Qt::Key_Right, 2.6, 1.0},
                          Case{false, Qt::Key_Down, 2.0, 1.0 / 1.3}}) {
        // Each row starts again from 2 to 1, since the changes of the row before are not undone.
        element->SetScaleEW(2.0);
        element->SetScaleNS(1.0);
        element->SetProportionalScaling(c.proportional);
        Select(element);
        std::size_t const undos = History().GetUndoCount();
        EXPECT_TRUE(manager->OnKeyDown(PL_Keyboard::Key(c.key), false, UT_String()));
        EXPECT_DOUBLE_EQ(element->GetScaleEW(), c.horizontal) << c.proportional << " " << c.key;
        EXPECT_DOUBLE_EQ(element->GetScaleNS(), c.vertical) << c.proportional << " " << c.key;
        EXPECT_EQ(History().GetUndoCount(), undos + 1);
        EXPECT_EQ(History().GetUndoLabel().utf8(), "Scale Drawing");
    }
    // A key that is not an arrow is left unhandled.
    EXPECT_FALSE(manager->OnKeyDown(PL_Keyboard::Key(Qt::Key_A), false, UT_String()));
}
