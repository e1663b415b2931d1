/*
 * Sends mouse and pen events to a drawing view and checks what reaches the manager's current tool.
 * The stubs record kind, point and pressure, and the tests read that record after the gesture.
 * Along the way the manager refuses a change of tool while a button is down and holds input back
 * from a locked drawing unless the tool accepts it.
 */
#include "app/drawtools/support/DrawingViewFixture.h"

#include <string>
#include <vector>

namespace {

using ToolEnum = DT_DrawingToolManager::ToolEnum;
using ToolTypeEnum = DT_DrawingToolManager::ToolTypeEnum;

// Leaves out points and pressures, so a whole gesture can be compared as one list.
std::vector<std::string> Kinds(StubTool const& tool)
{
    std::vector<std::string> kinds;
    for (StubTool::Event const& event : tool.events)
        kinds.push_back(event.kind);
    return kinds;
}

} // namespace

class DT_DrawingViewInputTest : public DrawingViewFixture
{
};

TEST_F(DT_DrawingViewInputTest, TheViewsContextsGetItsCanvasAndDrawingContext)
{
    for (ToolTypeEnum type : {ToolTypeEnum::VectorToolType, ToolTypeEnum::BitmapToolType, ToolTypeEnum::SoundToolType,
                              ToolTypeEnum::MediaToolType}) {
        DT_ToolContext* context = Manager().GetToolContext(type);
        EXPECT_EQ(context->GetCanvas(), View().GetCanvas());
        EXPECT_EQ(context->GetGrOps(), &View().GetGrOps());
        EXPECT_EQ(context->GetPickingCanvas(), View().GetVisualPickingCanvas());
    }
    EXPECT_EQ(Manager().GetViewParameters(), View().GetViewParameters());
    EXPECT_NO_THROW(CurrentStub()->GetCanvas());
}

TEST_F(DT_DrawingViewInputTest, AMouseDragReachesTheCurrentTool)
{
    MouseDrag({{10, 10}, {20, 15}, {30, 20}});
    StubTool& brush = *CurrentStub();
    // Three points give four events: a press at the first, a move to each of the other two, and a
    // release.
    EXPECT_EQ(Kinds(brush), (std::vector<std::string>{"down", "move", "move", "up"}));
    EXPECT_EQ(brush.events[0].point, UT_Point(10, 10));
    EXPECT_EQ(brush.events[2].point, UT_Point(30, 20));
    EXPECT_EQ(Manager().ToolInUse(), nullptr);
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_DrawingViewInputTest, APenStrokeCarriesItsPressures)
{
    PenStroke({{{10, 10}, 0.25}, {{12, 10}, 0.5}, {{14, 11}, 0.75}});
    StubTool& brush = *CurrentStub();
    // A fatal check, because the pressures below are read by index.
    ASSERT_EQ(Kinds(brush), (std::vector<std::string>{"down", "move", "move", "up"}));
    EXPECT_FLOAT_EQ(brush.events[0].pressure, 0.25f);
    EXPECT_FLOAT_EQ(brush.events[1].pressure, 0.5f);
    EXPECT_FLOAT_EQ(brush.events[2].pressure, 0.75f);
}

// While a button is down the tool is in use: choosing another tool then changes nothing, not even the number.
TEST_F(DT_DrawingViewInputTest, SelectingAToolDuringADragChangesNothing)
{
    StubTool* brush = CurrentStub();
    MousePress({10, 10});
    MouseMoveTo({20, 10});
    EXPECT_EQ(Manager().ToolInUse(), brush);
    Manager().SelectTool(ToolEnum::Line);
    EXPECT_EQ(Manager().GetDrawingTool(), brush);
    EXPECT_EQ(Manager().GetRememberedTool(), ToolEnum::Brush);
    EXPECT_EQ(brush->resets, 0);
    MouseRelease({30, 10});
    EXPECT_EQ(Kinds(*brush).back(), "up");
    // The same call now succeeds, which shows that the held button was what blocked it before.
    Manager().SelectTool(ToolEnum::Line);
    EXPECT_EQ(Manager().GetRememberedTool(), ToolEnum::Line);
}

TEST_F(DT_DrawingViewInputTest, ALockedDrawingGetsInputOnlyFromToolsThatAllowIt)
{
    // The final true lets this tool take input on a locked drawing. The fixture already has a
    // manager with the plain stub, so it has to be rebuilt to pick this one up.
    Toolbox().Add(ToolTypeEnum::VectorToolType, ToolEnum::Select, CDrawTool::NoFeature, true);
    RebuildManager();

    Manager().GetDopeSheetDrawingObj()->LockDrawing(true);
    MouseDrag({{10, 10}, {20, 20}});
    EXPECT_TRUE(CurrentStub()->events.empty());

    Manager().SelectTool(ToolEnum::Select);
    MouseDrag({{10, 10}, {20, 20}});
    EXPECT_EQ(Kinds(*CurrentStub()), (std::vector<std::string>{"down", "move", "up"}));
}

TEST_F(DT_DrawingViewInputTest, ResettingTheToolRedrawsTheView)
{
    StubTool* brush = CurrentStub();
    // Set-up may already have caused resets and updates, so the test compares with these counts
    // and not with zero.
    int const resets = brush->resets;
    int const updates = Window().updates;
    Manager().ResetCurrentTool();
    EXPECT_EQ(brush->resets, resets + 1);
    // Only an increase is asked for, since the number of updates per reset is not part of the
    // rule.
    EXPECT_GT(Window().updates, updates);
}

// Hovering asks the current tool for its cursor; a locked drawing shows the plain arrow instead, held by no tool.
TEST_F(DT_DrawingViewInputTest, HoveringGivesTheCursorManagerTheToolsCursor)
{
    EXPECT_EQ(Manager().GetCursorManager().GetWindowsCursor(), RM_CursorManager::NoCursor);
    // A move with no button held is a hover: it sets the cursor but is not recorded as tool input.
    canvas_test::Mouse(Widget(), QEvent::MouseMove, {50, 50}, Qt::NoButton);
    EXPECT_EQ(Manager().GetCursorManager().GetWindowsCursor(), RM_CursorManager::Arrow);

    Manager().GetDopeSheetDrawingObj()->LockDrawing(true);
    canvas_test::Mouse(Widget(), QEvent::MouseMove, {60, 50}, Qt::NoButton);
    EXPECT_EQ(Manager().GetCursorManager().GetWindowsCursor(), RM_CursorManager::NoCursor);
    EXPECT_TRUE(CurrentStub()->events.empty());
}
