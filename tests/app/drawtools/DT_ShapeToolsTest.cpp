/*
 * Drags the pencil, rectangle, ellipse and line tools through the same three points and checks the
 * stroke, the layers and the undo entries that result. Each test picks a tool with UseRealTool,
 * sets the cell, draws with MouseDrag and reads the outcome through the fixture.
 */
#include "app/drawtools/DT_ShapeTools.h"

#include "app/drawtools/ShapeToolTestSupport.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "foundation/strings/UT_LoadString.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class DT_ShapeToolsTest : public ShapeToolFixture
{
protected:
    static std::vector<ToolEnum> AllShapeTools()
    {
        return {ToolEnum::Pencil, ToolEnum::Rectangle, ToolEnum::Ellipse, ToolEnum::Line};
    }

    void UseRealTool(ToolEnum number) { Use<CDrawTool>(number); }
};

} // namespace

// Each tool draws into an empty cell as one entry that made the drawing; one undo leaves the cell empty again.
TEST_F(DT_ShapeToolsTest, InAnEmptyCellTheShapeIsTheDrawingsCreation)
{
    for (ToolEnum number : AllShapeTools()) {
        UseRealTool(number);
        GoTo(Ink(), 3);
        ASSERT_EQ(Ink().GetCellDrawingId(3), -1);
        // Counted anew for each tool, so the check is on the one entry this drag adds.
        std::size_t const entries = UndoCount();
        MouseDrag({{20, 20}, {50, 40}, {80, 60}});
        ASSERT_NE(CurrentVectorDrawing(), nullptr) << static_cast<int>(number);
        EXPECT_EQ(LayerCount(), 1) << static_cast<int>(number);
        EXPECT_EQ(UndoCount(), entries + 1) << static_cast<int>(number);
        EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_CREATE_DRAWING", "DT_Strings"));
        ASSERT_TRUE(Undo());
        EXPECT_EQ(Ink().GetCellDrawingId(3), -1) << static_cast<int>(number);
        // The undo must also reach the global observable, or it would go on naming a drawing the
        // cell no longer has.
        EXPECT_EQ(AS_GlobalCellIteratorObservable.GetDrawing(), nullptr);
    }
}

TEST_F(DT_ShapeToolsTest, AZeroThicknessPenDrawsAHairLine)
{
    // Set once before the loop, so all four tools draw with the same pen of size 0.
    GR_GlobalPenStyleObservable().GetPenStyle().SetMaxSize(0);
    for (ToolEnum number : AllShapeTools()) {
        UseRealTool(number);
        MouseDrag({{20, 20}, {50, 40}, {80, 60}});
        GR_VectorStroke const* stroke = TopStroke();
        ASSERT_NE(stroke, nullptr) << static_cast<int>(number);
        EXPECT_EQ(stroke->GetLineStyle().GetLineType(), GR_LineStyle::HairLine) << static_cast<int>(number);
        EXPECT_EQ(stroke->GetLineStyle().GetColorID(), CM_ColorId_t(7));
    }
}

TEST_F(DT_ShapeToolsTest, EachShapeIsOneUndoEntryOfAnExistingDrawing)
{
    int const layersBefore = LayerCount();
    for (ToolEnum number : AllShapeTools()) {
        UseRealTool(number);
        MouseDrag({{20, 20}, {50, 40}, {80, 60}});
    }
    EXPECT_EQ(LayerCount(), layersBefore + 4);
    // An absolute count: the history must be empty when the test starts, and four tools give four
    // entries.
    EXPECT_EQ(UndoCount(), 4u);
    for (int undone = 1; undone <= 4; ++undone) {
        ASSERT_TRUE(Undo());
        // Each undo takes away one shape's layer: after the first, three of the four are left,
        // after the fourth none.
        EXPECT_EQ(LayerCount(), layersBefore + 4 - undone);
    }
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_ShapeToolsTest, NothingIsInsertedWhereNoDrawingCanBeHad)
{
    for (ToolEnum number : AllShapeTools()) {
        UseRealTool(number);
        GoNowhere();
        MouseDrag({{20, 20}, {50, 40}, {80, 60}});
        EXPECT_EQ(UndoCount(), 0u) << static_cast<int>(number);
        // Back to a real cell, so the next tool is chosen there and not in the place without a
        // drawing.
        GoTo(Ink(), 0);
    }
}
