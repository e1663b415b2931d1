/*
 * Exercises the select tool in two ways. Some tests send presses, moves and releases at the peg's
 * path in the top view and check the global selection, the peg's offset and the undo count; others
 * call the tool's own methods for offsets, cursors, nudges and selection directly. The selection
 * and the tool factory are global state, so SetUp() clears the one and replaces the other, and
 * TearDown() restores the factory.
 */
#include "app/sceneplanning/SP_CanvasSelectTool.h"
#include "app/sceneplanning/SP_RenderingImpl.h"
#include "app/sceneplanning/support/ScenePlanningFixture.h"

#include "document/motion/C3DFunctionPoint.h"
#include "document/motion/C3DInterpolation.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/context/CGraphicOps.h"

#include <gtest/gtest.h>

using namespace sceneplanning_test;

namespace {

// The project's peg on a straight path along X, seen in the top view, with the real select tool current.
class CanvasSelectToolTest : public ScenePlanningFixture
{
protected:
    static constexpr int kPathFrames = 10;

    void SetUp() override
    {
        ASSERT_TRUE(Sg_InitSP());
        UseRealScene();
        m_saved = Manager::RegisterTool(Manager::kSelect, [] { return std::make_unique<SP_CanvasSelectTool>(); });
        CDopeSheetObj& scene = *m_project->GetCurrentDopeSheet();
        // Stops at the first peg; a level of another type makes the cast give null and the search
        // goes on. A project without a peg is caught by the assertion below.
        for (size_t i = 0; i < scene.GetNumberOfLevel() && !peg; ++i)
            peg = dynamic_cast<AS_PegLevelObj*>(scene.GetLevelListElem(i).GetLevel());
        ASSERT_NE(peg, nullptr);
        ASSERT_TRUE(peg->SetPegDuration(kPathFrames));
        AS_CommonPegLevel::Attributes& motion = peg->GetPegCommon()->GetAttributes();
        // Y and Z stay 0 along the whole path, so any point with X between -4000 and 4000 and Z =
        // 0 lies on it, such as the X = 1200 where the tests press.
        motion.motionPath.Set(
            std::make_unique<C3DInterpolation>(0, C3DPoint(-4000, 0, 0), kPathFrames - 1, C3DPoint(4000, 0, 0), false));
        motion.motionPath.Get()->DiscretizeCurve(true);
        // The selection is global and could still hold something from an earlier test.
        AS_GlobalCellIteratorObservable.SetEmptySelection();
        // A plan view looks along its axis only once it has a camera, as the program's views always do.
        topView.SetCamera(scene.GetCurrentCamera());
        Build();
        ASSERT_TRUE(manager->SelectTool(Manager::kSelect));
        Redraw();
    }
    // Without this, later tests that select kSelect would get the real tool instead of the factory
    // registered before.
    void TearDown() override { Manager::RegisterTool(Manager::kSelect, std::move(m_saved)); }

    UT_Point DeviceOf(double x, double z)
    {
        VS_Vector device;
        top->GetGrOps().WorldToDevice(VS_Vector(static_cast<float>(x), 0.0f, static_cast<float>(z)), device);
        // The casts drop the fraction, so the pixel can lie up to one pixel off the exact point on
        // each axis.
        return UT_Point(static_cast<int>(device.x), static_cast<int>(device.y));
    }

    C3DPoint Offset() const
    {
        AS_PegLevelObj::Attributes const& a = peg->GetAttributes();
        return C3DPoint(static_cast<float>(a.offsetEW), static_cast<float>(a.offsetNS), static_cast<float>(a.offsetFB));
    }

    // Tests compare this with an earlier reading, so entries made during the set-up do not matter.
    std::size_t UndoCount() const { return m_project->GetUndoRedoManager()->GetUndoCount(); }

    void Drag(UT_Point from, UT_Point to, PL_Keyboard::Flags flags = PL_Keyboard::Flags())
    {
        // A failed assertion here ends only this helper; the calling test still runs on to its own
        // checks.
        ASSERT_TRUE(Send(DT_ToolManager::LeftButtonDown, from, flags));
        Send(DT_ToolManager::MouseMove, to, flags);
        Send(DT_ToolManager::LeftButtonUp, to, flags);
    }

    AS_PegLevelObj* peg = nullptr;

private:
    Manager::ToolFactory m_saved;
};

} // namespace

TEST_F(CanvasSelectToolTest, ADragOfAPegInTheTopViewMovesItOnXAndZOnlyAsOneUndoEntry)
{
    UT_Point const on = DeviceOf(1200.0, 0.0);
    std::size_t const before = UndoCount();
    // Moves on both screen axes, so that X and Z must both change while Y, the axis the top view
    // looks along, stays at 0.
    Drag(on, UT_Point(on.x + 20, on.y + 10));

    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr(), peg);
    C3DPoint const moved = Offset();
    EXPECT_GT(std::abs(moved.GetX()), 1.0f);
    EXPECT_GT(std::abs(moved.GetZ()), 1.0f);
    EXPECT_FLOAT_EQ(moved.GetY(), 0.0f) << "the top view never moves north-south";
    // Press, move and release together make one entry, so a single undo takes the peg back to 0.
    EXPECT_EQ(UndoCount(), before + 1);
    ASSERT_TRUE(m_project->GetUndoRedoManager()->Undo());
    EXPECT_FLOAT_EQ(Offset().GetX(), 0.0f);
    EXPECT_FLOAT_EQ(Offset().GetZ(), 0.0f);
}

TEST_F(CanvasSelectToolTest, ShiftKeepsAnAlmostHorizontalDragOnTheHorizontal)
{
    UT_Point const on = DeviceOf(1200.0, 0.0);
    // Six pixels down over forty across is about 8.5 degrees, close enough to the horizontal to
    // snap to it. Without Shift the six pixels would show up as a change in Z.
    Drag(on, UT_Point(on.x + 40, on.y + 6), PL_Keyboard::Flags(Qt::ShiftModifier));
    EXPECT_GT(std::abs(Offset().GetX()), 1.0f);
    EXPECT_NEAR(Offset().GetZ(), 0.0f, 1e-3f) << "snapped to 0 degrees, the drag has no depth component";
}

TEST_F(CanvasSelectToolTest, PressAndReleaseWithoutMotionRecordsNothing)
{
    UT_Point const on = DeviceOf(1200.0, 0.0);
    std::size_t const before = UndoCount();
    ASSERT_TRUE(Send(DT_ToolManager::LeftButtonDown, on));
    Send(DT_ToolManager::LeftButtonUp, on);
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr(), peg) << "the click still selects";
    EXPECT_EQ(UndoCount(), before);
    EXPECT_FALSE(manager->GetCurrentTool()->InInteractiveMode());
}

TEST_F(CanvasSelectToolTest, AClickOnNothingEmptiesTheSelectionAndStartsNoDrag)
{
    // Something has to be selected first, or an empty selection afterwards would prove nothing.
    AS_GlobalCellIteratorObservable.SetSelection(peg);
    UT_Point const off(1, 1);
    // The press counts as handled even though it hits no object.
    ASSERT_TRUE(Send(DT_ToolManager::LeftButtonDown, off));
    EXPECT_TRUE(AS_GlobalCellIteratorObservable.IsEmptySelection());
    EXPECT_FALSE(manager->GetCurrentTool()->InInteractiveMode());
    Send(DT_ToolManager::LeftButtonUp, off);
}

// CalculateOffset() is static and works on its arguments alone, so this test needs no project,
// view or manager.
TEST(CanvasSelectToolOffsetTest, EachViewNudgesAlongItsOwnAxes)
{
    struct Case
    {
        int view;
        int key;
        bool option;
        double dX, dY, dZ;
    };
    double const s = 2.5; // 0.1 x 50 at zoom 2
    // Option changes the axis only in the camera view, where Up turns from +Y into -Z. In the side
    // view Up with Option is still +Y, and Right is -Z because that view looks along X.
    Case const cases[] = {
        {VL_View::CameraView, Qt::Key_Up, false, 0, s, 0},  {VL_View::CameraView, Qt::Key_Up, true, 0, 0, -s},
        {VL_View::CameraView, Qt::Key_Down, true, 0, 0, s}, {VL_View::CameraView, Qt::Key_Left, false, -s, 0, 0},
        {VL_View::SideView, Qt::Key_Up, true, 0, s, 0},     {VL_View::SideView, Qt::Key_Right, false, 0, 0, -s},
        {VL_View::SideView, Qt::Key_Left, false, 0, 0, s},  {VL_View::TopView, Qt::Key_Up, false, 0, 0, -s},
        {VL_View::TopView, Qt::Key_Down, true, 0, 0, s},    {VL_View::TopView, Qt::Key_Right, false, s, 0, 0},
    };
    for (Case const& c : cases) {
        // All three start at 0, so an axis the call leaves alone compares equal to the 0 in the
        // table.
        double dX = 0;
        double dY = 0;
        double dZ = 0;
        // The outputs are passed as dY, dX, dZ. All are doubles, so swapping them would compile
        // and only mix up the axes.
        SP_CanvasSelectTool::CalculateOffset(c.view, PL_Keyboard::Key(c.key), c.option, 0.1 * 50 / 2.0, dY, dX, dZ);
        EXPECT_DOUBLE_EQ(dX, c.dX) << c.view << " key " << c.key;
        EXPECT_DOUBLE_EQ(dY, c.dY) << c.view << " key " << c.key;
        EXPECT_DOUBLE_EQ(dZ, c.dZ) << c.view << " key " << c.key;
    }
}

namespace SP_CanvasSelectToolTestDetail {

// Gives the first level in list order that is an element, or null if the scene has none; the
// caller asserts on that.
AS_BaseLevelElement* FirstElement(CDopeSheetObj& scene)
{
    for (size_t i = 0; i < scene.GetNumberOfLevel(); ++i)
        if (auto* element = dynamic_cast<AS_BaseLevelElement*>(scene.GetLevelListElem(i).GetLevel()))
            return element;
    return nullptr;
}

} // namespace SP_CanvasSelectToolTestDetail

TEST_F(CanvasSelectToolTest, PegOnlyModeSelectsAnElementsParentPegOrNothing)
{
    CDopeSheetObj& scene = *m_project->GetCurrentDopeSheet();
    AS_BaseLevelElement* element = SP_CanvasSelectToolTestDetail::FirstElement(scene);
    ASSERT_NE(element, nullptr);
    AS_SPCompositionOrder& order = *scene.GetSPCompositionOrder();
    auto& tool = dynamic_cast<SP_CanvasSelectTool&>(*manager->GetCurrentTool());
    struct Case
    {
        bool pegOnly;
        // Only the sign is used: 0 stands for the peg and is not an index.
        int parent; // -1: the top level, else under the peg
        AS_DopeSheetLevelObj* selected;
    };
    for (Case const& c : {Case{true, 0, peg}, Case{true, -1, nullptr}, Case{false, 0, element}}) {
        // ChangeParent() takes positions in the composition order, so both are looked up from the
        // level IDs on each pass instead of being kept across a change of parent.
        ASSERT_TRUE(order.ChangeParent(order.GetIdxFromLevelId(element->GetLevelId()),
                                       c.parent < 0 ? -1 : order.GetIdxFromLevelId(peg->GetLevelId())));
        settings.SetPegOnlyMode(c.pegOnly);
        // The element is made the selection first, so in peg-only mode the tool has to replace it
        // with the peg, or empty it when there is no parent peg.
        AS_GlobalCellIteratorObservable.SetSelection(element);
        tool.SetSelectedBaseLevelElement(element);
        SCOPED_TRACE(std::string(c.pegOnly ? "peg-only" : "free") + (c.parent < 0 ? ", at the top" : ", under a peg"));
        if (c.selected) {
            EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr(), c.selected);
            EXPECT_FALSE(AS_GlobalCellIteratorObservable.IsEmptySelection());
        } else {
            EXPECT_TRUE(AS_GlobalCellIteratorObservable.IsEmptySelection());
        }
    }
}

TEST_F(CanvasSelectToolTest, AFramePointOtherThanTheCurrentOneSelectsAndDragsThePeg)
{
    auto& tool = dynamic_cast<SP_CanvasSelectTool&>(*manager->GetCurrentTool());
    // Both calls name the same peg and differ only in the frame, so the selection type is what
    // tells them apart. Frame 3 lies within the path's frames 0 to 9.
    tool.SetSelectedFramePoint(peg, 3);
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetSelectionType(), 2) << "the peg, not the frame point";
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr(), peg);
    tool.SetSelectedFramePoint(peg, AS_CellIterator::CURRENT_FRAME);
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetSelectionType(), 256) << "the current-frame point is a frame point";
}

TEST_F(CanvasSelectToolTest, TheFOVHandleShowsTheHorizontalResizeCursorOtherHandlesTheDragOne)
{
    auto& tool = dynamic_cast<SP_CanvasSelectTool&>(*manager->GetCurrentTool());
    // The argument is the handle's number: 0 is the field-of-view handle, and 2 serves as an
    // example of another one.
    EXPECT_EQ(tool.GetHandleHoverCursor(0), 7);
    EXPECT_EQ(tool.GetHandleHoverCursor(2), 3);
}

// The arrow keys' offset moves the selected key point of the peg's path as one entry; the view's axes and the
// step come from CalculateOffset, checked above.
TEST_F(CanvasSelectToolTest, ANudgeMovesTheSelectedKeyPointOfThePath)
{
    auto& tool = dynamic_cast<SP_CanvasSelectTool&>(*manager->GetCurrentTool());
    C3DFunction* path = peg->GetPegCommon()->GetAttributes().motionPath.Get();
    ASSERT_NE(path->GetFunctionPoint(1), nullptr);
    AS_GlobalCellIteratorObservable.SelectSplinePoint(peg, 1);
    // Copied by value, because the nudge changes the point that the path holds; a reference would
    // show no difference.
    C3DPoint const before = *path->GetFunctionPoint(1);
    std::size_t const entries = UndoCount();
    // The offsets go in as X, Y, Z here, unlike the outputs of CalculateOffset(), where Y comes
    // first.
    EXPECT_TRUE(tool.Nudge(manager->GetToolContext(), 2.5, 0.0, -25.0));
    C3DPoint const after = *path->GetFunctionPoint(1);
    EXPECT_NEAR(after.GetX() - before.GetX(), 2.5, 1e-3);
    EXPECT_NEAR(after.GetY() - before.GetY(), 0.0, 1e-3);
    EXPECT_NEAR(after.GetZ() - before.GetZ(), -25.0, 1e-3);
    EXPECT_EQ(UndoCount(), entries + 1);
    EXPECT_EQ(m_project->GetUndoRedoManager()->GetUndoLabel().utf8(), "Move Point");
    // Also takes the nudge's entry off the count, which is why the last check below expects
    // entries and not entries + 1.
    ASSERT_TRUE(m_project->GetUndoRedoManager()->Undo());
    EXPECT_NEAR(path->GetFunctionPoint(1)->GetX(), before.GetX(), 1e-3);

    // A frame point is not nudged: the key is not used.
    AS_GlobalCellIteratorObservable.SelectFramePoint(peg, AS_CellIterator::CURRENT_FRAME);
    EXPECT_FALSE(tool.Nudge(manager->GetToolContext(), 2.5, 0.0, 0.0));
    EXPECT_EQ(UndoCount(), entries);
}
