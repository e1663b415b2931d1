// A drawing edited in the drawing view and the edit undone from another view, whose tool manager is not the drawing
// view's: the drawing view's tools and selection holder must let go of what the undo took away.
#include "app/drawtools/support/DrawingViewFixture.h"

#include "app/selection/DT_Selection.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "graphics/color/CM_ColorId_t.h"
#include "graphics/context/GR_PenStyleObservable.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"

#include <vector>

namespace {

using ToolEnum = DT_DrawingToolManager::ToolEnum;
using ToolTypeEnum = DT_DrawingToolManager::ToolTypeEnum;

} // namespace

// The drawing view with every tool the application registers in the vector context.
class DT_UndoElsewhereTest : public DrawingViewFixture
{
protected:
    void SetUp() override
    {
        DrawingViewFixture::SetUp();
        UseEveryRealVectorTool();
        // A pen of its own: earlier tests leave theirs in the program's one pen style.
        CPenStyle& pen = GR_GlobalPenStyleObservable().GetPenStyle();
        pen = CPenStyle();
        pen.SetMinSize(0);
        pen.SetMaxSize(1);
        pen.SetColorID(CM_ColorId_t(CM_kDefaultColorId));
    }

    UT_UndoRedoManager& History() { return *Project().GetUndoRedoManager(); }

    // A press, a few moves and a release, then a double click where a tool waits for one to finish.
    void Gesture()
    {
        MouseDrag({{60, 40}, {90, 60}, {120, 45}, {140, 50}});
        DoubleClick({140, 50});
    }
};

TEST_F(DT_UndoElsewhereTest, EveryToolPressedAfterAnUndoFromAnotherViewWorksOnTheDrawingAsItIsNow)
{
    // A brush stroke in the drawing view, held by the selection holder and by the contour editor's selection.
    Manager().SelectTool(ToolEnum::Brush);
    MouseDrag({{40, 50}, {80, 52}, {120, 50}, {160, 48}});
    GR_VectorDrawingObj* drawing = CurrentVectorDrawing();
    ASSERT_NE(drawing, nullptr);
    ASSERT_EQ(drawing->GetLayerCount(), 1);
    std::size_t const entries = UndoCount();
    Manager().SelectTool(ToolEnum::ContourEditor);
    MouseDrag({{30, 30}, {170, 70}});
    Manager().GetSelection().GetPaintedZoneSelection().AddToSelection(*drawing->GetTopLayer());

    // Undone from the camera view: the drawing tool manager is not the current one, nothing but the undo tells it.
    Host().drawingViewInFocus = false;
    ASSERT_EQ(UndoCount(), entries);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(CurrentVectorDrawing()->GetLayerCount(), 0);
    EXPECT_TRUE(Manager().GetSelection().Empty());
    Widget().repaint();

    // Back in the drawing view, every tool works on the drawing as it is now.
    Host().drawingViewInFocus = true;
    for (ToolEnum tool : DT_DrawingToolManager::GetVectorToolOrder()) {
        Manager().SelectTool(tool);
        if (Manager().GetRememberedTool() != tool || !Manager().GetDrawingTool())
            continue;
        SCOPED_TRACE(static_cast<int>(tool));
        Gesture();
        Widget().repaint();
        EXPECT_TRUE(CurrentDrawingIsSound());
    }
    // And what they did undoes and redoes.
    while (UndoCount() > 0 && History().Undo()) {
    }
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_UndoElsewhereTest, ARedoFromAnotherViewIsHeardToo)
{
    Manager().SelectTool(ToolEnum::Brush);
    MouseDrag({{40, 50}, {80, 52}, {120, 50}});
    Host().drawingViewInFocus = false;
    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(History().Redo());
    GR_VectorDrawingObj* drawing = CurrentVectorDrawing();
    ASSERT_EQ(drawing->GetLayerCount(), 1);
    Manager().GetSelection().GetPaintedZoneSelection().AddToSelection(*drawing->GetTopLayer());
    ASSERT_TRUE(History().Undo());
    EXPECT_TRUE(Manager().GetSelection().Empty());
    Host().drawingViewInFocus = true;
    Manager().SelectTool(ToolEnum::Paint);
    Gesture();
    Widget().repaint();
    EXPECT_TRUE(CurrentDrawingIsSound());
}
