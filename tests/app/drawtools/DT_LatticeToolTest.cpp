/*
 * Drives the lattice tool with mouse and key events on a drawing and judges the result by the
 * colour at device points, the undo count and the tool's selection. Most tests start with
 * SelectSquare, which adds a red square and clicks it, and then drag the lattice corner at (51,
 * 51). Each finished drag commits one undo entry and leaves the lattice where it was dropped, so
 * the next drag has to start there.
 */
#include "app/drawtools/DT_LatticeTool.h"

#include "app/drawtools/DT_VectorToolContext.h"
#include "app/drawtools/PickingToolFixture.h"
#include "app/drawtools/ShapeToolTestSupport.h"
#include "app/drawtools/support/PaintedZones.h"
#include "app/selection/DT_Selection.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/tree/UT_NodePosition.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "graphics/renderer/VS_PickingCanvas.h"
#include "graphics/support/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Used both to fill the squares and to recognise them in RedAt, so the two must share it.
constexpr int64_t kLatticeToolRed = 21;

// The lattice tool in use on drawing 1 of "Ink", picking on a canvas as the editor window gives it.
class DT_LatticeToolTest : public PickingToolFixture<DT_LatticeTool, DT_DrawingToolManager::ToolEnum::Perspective>
{
protected:
    // A red square with a hair line between two device corners, in a layer of its own.
    GR_Layer* AddSquare(QPoint a, QPoint b)
    {
        const GR_BezierPath2d path = PaintedZones::ModelRectangle(View().GetGrOps(), a, b);
        std::vector<GR_StrokeData*> data{new GR_StrokeData(DrawingTestSupport::MakeStrokeData(
            path, DrawingTestSupport::MakeColor(kLatticeToolRed), {}, DrawingTestSupport::MakeHairLine(1)))};
        GR_Layer* layer = Access().CreateLayerAbove(data, GR_Layer::RectangleLayer, nullptr);
        // Frees the stroke data still in the vector, and only after the layer was made, since the
        // call above works through these pointers.
        for (GR_StrokeData* left : data)
            delete left;
        return layer;
    }

    bool RedAt(QPoint device)
    {
        return PaintedZones::ZoneColorAt(*CurrentVectorDrawing(),
                                         PaintedZones::ModelPoint(View().GetGrOps(), device)) == kLatticeToolRed;
    }

    // The square (20, 20)-(50, 50) selected: its lattice is the 32-pixel square (19, 19)-(51, 51).
    void SelectSquare()
    {
        AddSquare({20, 20}, {50, 50});
        // A drag with a single position is a click, here in the middle of the square.
        MouseDrag({{35, 35}});
        // This ASSERT leaves only the helper; a test whose selection failed still runs on.
        ASSERT_TRUE(Tool().SelectionExist());
    }
};

} // namespace

TEST_F(DT_LatticeToolTest, DraggingACornerDeformsTheSelectionAsOneEntry)
{
    SelectSquare();
    ASSERT_TRUE(Tool().GetManipulator().HasLattice());
    // Outside the square now, but inside once the corner is at (81, 51): the lattice's right side
    // then runs from (51, 19) to (81, 51) and crosses y = 49 near x = 79.
    EXPECT_FALSE(RedAt({62, 49}));
    const std::size_t before = UndoCount();
    MouseDrag({{51, 51}, {61, 51}, {81, 51}});
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_LATICE_TOOL", "DT_Strings"));
    EXPECT_TRUE(RedAt({62, 49}));
    EXPECT_TRUE(RedAt({25, 25}));
    // The deformed copies are the new selection; the lattice stays where it was dragged.
    EXPECT_TRUE(Tool().SelectionExist());
    EXPECT_EQ(Tool().GetDragState(), 3);
    ASSERT_TRUE(Undo());
    EXPECT_FALSE(RedAt({62, 49}));
    EXPECT_TRUE(RedAt({35, 35}));
}

TEST_F(DT_LatticeToolTest, ThreeDragsAreThreeEntriesAndUndoReturnsToTheSecond)
{
    SelectSquare();
    const std::size_t before = UndoCount();
    MouseDrag({{51, 51}, {61, 51}});
    MouseDrag({{61, 51}, {71, 51}});
    MouseDrag({{71, 51}, {81, 51}});
    EXPECT_EQ(UndoCount(), before + 3);
    // At y = 49 the right side lies near x = 60, 70 and 79 after the first, second and third drag.
    // So (74, 49) is red only after the third, (66, 49) from the second on, and (58, 49) from the
    // first on.
    EXPECT_TRUE(RedAt({74, 49}));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(UndoCount(), before + 2);
    EXPECT_TRUE(RedAt({66, 49}));
    EXPECT_FALSE(RedAt({74, 49}));
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(UndoCount(), before);
    EXPECT_TRUE(RedAt({35, 35}));
    EXPECT_FALSE(RedAt({58, 49}));
}

TEST_F(DT_LatticeToolTest, ASmallMoveNeitherMovesCornersNorCommits)
{
    SelectSquare();
    // A copy, so the comparison below is with the corners as they were before the drag.
    const std::vector<GR_Point2d> lattice = Tool().GetManipulator().GetLattice();
    const std::size_t before = UndoCount();
    // Two pixels each way stay under the distance at which a press becomes a drag; the 10-pixel
    // moves in the other tests are beyond it.
    MouseDrag({{51, 51}, {53, 53}});
    EXPECT_EQ(UndoCount(), before);
    EXPECT_EQ(Tool().GetManipulator().GetLattice(), lattice);
    EXPECT_EQ(Tool().GetDragState(), 0);
}

TEST_F(DT_LatticeToolTest, EscapeDropsTheLatticeAndKeepsTheLastCommit)
{
    SelectSquare();
    MouseDrag({{51, 51}, {81, 51}});
    const std::size_t entries = UndoCount();
    // The drag was already committed on release, so Escape has nothing to take back: it ends the
    // selection without adding or removing an undo entry.
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(Tool().SelectionExist());
    EXPECT_FALSE(Tool().GetManipulator().HasLattice());
    EXPECT_EQ(UndoCount(), entries);
    EXPECT_TRUE(RedAt({62, 49}));
}

TEST_F(DT_LatticeToolTest, AClickOnNothingClearsAndARectangleSelects)
{
    SelectSquare();
    MouseDrag({{150, 80}});
    EXPECT_FALSE(Tool().SelectionExist());
    // Starts at (10, 10), clear of the square, and ends at (60, 60), so the rectangle encloses all
    // of (20, 20)-(50, 50).
    MouseDrag({{10, 10}, {30, 30}, {60, 60}});
    EXPECT_TRUE(Tool().SelectionExist());
    EXPECT_TRUE(Tool().GetManipulator().HasLattice());
}

TEST_F(DT_LatticeToolTest, SelectAllTakesEveryLayerAndAnEmptyDrawingNothing)
{
    EXPECT_FALSE(Tool().SelectAll());
    EXPECT_FALSE(Tool().SelectionExist());
    AddSquare({20, 20}, {50, 50});
    AddSquare({60, 20}, {90, 50});
    EXPECT_TRUE(Tool().SelectAll());
    EXPECT_EQ(Tool().GetSelection().GetLayers().size(), 2u);
}

// An edit that is not the tool's own commit takes the selected layer away: the tool starts over instead of
// previewing or committing through what was freed.
TEST_F(DT_LatticeToolTest, ALayerErasedByAnotherEditDropsTheSelection)
{
    SelectSquare();
    MouseDrag({{51, 51}, {61, 51}});
    // Read from the selection after the drag, because the commit replaced the original layer with
    // a deformed copy. The pointer must not be used once the layer is erased.
    GR_Layer* layer = Tool().GetSelection().GetLayers().begin()->first;
    ASSERT_TRUE(Access().EraseNodeAt(UT_NodePosition(layer->GetLayerNode())));
    CGraphicOps ops = View().GetGrOps();
    // Drawing is the tool's first chance to notice the erased layer, and it has to drop the
    // selection before using it for a preview.
    Tool().Draw(ops);
    EXPECT_FALSE(Tool().SelectionExist());
    const std::size_t entries = UndoCount();
    // The same gesture would move the corner if the lattice were still there; the unchanged count
    // shows that nothing is committed.
    MouseDrag({{61, 51}, {81, 51}});
    EXPECT_EQ(UndoCount(), entries);
}
