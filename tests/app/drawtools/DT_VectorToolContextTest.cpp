/*
 * Checks the vector tool context as the manager hands it out: which drawing its access follows,
 * what it holds before a view is attached, its paste offsets, and the merging of a new layer into
 * the one below. The fixture builds the manager during set-up, and the tests reach the context
 * through it. The merge tests prepare layers, switch merging on in the manager's tool settings,
 * then run the policy directly or by way of a drawing tool. The layer count of the current drawing
 * shows whether a merge took place.
 */
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/drawtools/DT_ToolsSettings.h"
#include "app/drawtools/support/DrawToolsFixture.h"

#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/renderer/VS_VectorizationCanvas.h"
#include "graphics/support/DrawingTestSupport.h"

using namespace DrawingTestSupport;

namespace {

using ToolEnum = DT_DrawingToolManager::ToolEnum;
using ToolTypeEnum = DT_DrawingToolManager::ToolTypeEnum;

} // namespace

class DT_VectorToolContextTest : public DrawToolsFixture
{
protected:
    void SetUp() override
    {
        DrawToolsFixture::SetUp();
        BuildManager();
    }
    // The cast is to a reference, so a context of another class throws std::bad_cast here instead
    // of passing a null on to the test.
    DT_VectorToolContext& Context()
    {
        return dynamic_cast<DT_VectorToolContext&>(*Manager().GetToolContext(ToolTypeEnum::VectorToolType));
    }
    // Two layers of one square each, side by side, on the current drawing.
    void DrawTwoLayers()
    {
        // A failed ASSERT returns from this helper only; the calling test carries on with fewer
        // layers than it expects.
        GR_DrawingAccess& access = Context().GetCurrentDrawingAccess();
        ASSERT_NE(AddLayerOfPaths(access, {MakeRectanglePath(0, 0, 10, 10)}), nullptr);
        // Both squares cover the area from 5 to 10 on each axis, so a merge has overlapping shapes
        // to combine.
        ASSERT_NE(AddLayerOfPaths(access, {MakeRectanglePath(5, 5, 15, 15)}), nullptr);
        ASSERT_EQ(CountLayers(*CurrentVectorDrawing()), 2);
    }
};

TEST_F(DT_VectorToolContextTest, TheDrawingAccessFollowsTheCurrentCell)
{
    GR_DrawingAccess& access = Context().GetCurrentDrawingAccess();
    EXPECT_EQ(access.GetCurrentDrawing(), CurrentVectorDrawing());
    ASSERT_NE(access.GetCurrentDrawing(), nullptr);
    GR_VectorDrawingObj* first = access.GetCurrentDrawing();

    GoTo(Ink(), 2);
    // The access object stays the same across cells and only the drawing behind it changes, so a
    // drawing pointer taken earlier, like first, does not follow the move.
    EXPECT_EQ(&Context().GetCurrentDrawingAccess(), &access);
    EXPECT_NE(access.GetCurrentDrawing(), first);
    EXPECT_EQ(access.GetCurrentDrawing(), CurrentVectorDrawing());

    // Frame 3 has no drawing, and the access then reports null.
    GoTo(Ink(), 3);
    EXPECT_EQ(Context().GetCurrentDrawingAccess().GetCurrentDrawing(), nullptr);
}

TEST_F(DT_VectorToolContextTest, ANewContextHasNoViewAndItsOwnTracingCanvas)
{
    DT_VectorToolContext& context = Context();
    EXPECT_EQ(context.GetGrOps(), nullptr);
    EXPECT_EQ(context.GetCanvas(), nullptr);
    EXPECT_EQ(context.GetPickingCanvas(), nullptr);
    EXPECT_EQ(context.GetUndoRedoManager(), Project().GetUndoRedoManager());
    // Comparing addresses proves that context and manager share one selection object, not two
    // equal ones.
    EXPECT_EQ(&context.GetSelection(), &Manager().GetSelection());
    ASSERT_NE(context.GetVectCanvas().GetBitmap(), nullptr);
    EXPECT_EQ(context.GetVectCanvas().GetBitmap()->GetWidth(), 2048u);
    EXPECT_EQ(context.GetVectCanvas().GetBitmap()->GetHeight(), 2048u);
    EXPECT_EQ(context.GetCurrentFrame(), 0);
    EXPECT_EQ(context.GetCompositionOrder(), nullptr);
}

TEST_F(DT_VectorToolContextTest, PasteOffsetsAreKeptPerDrawing)
{
    DT_VectorToolContext& context = Context();
    AS_DrawingKey const key(Scene().GetId(), Ink().GetCommonLevelId(), 4);
    AS_DrawingKey const other(Scene().GetId(), Ink().GetCommonLevelId(), 5);
    // The value 9 appears in none of the stored offsets, so a failed lookup that wrote to its
    // output would show.
    DT_VectorToolContext::PasteOffsets const untouched{GR_Vector2d(9, 9), GR_Vector2d(9, 9)};
    DT_VectorToolContext::PasteOffsets out = untouched;
    EXPECT_FALSE(context.GetPasteInfo(key, out));
    EXPECT_EQ(out, untouched);

    context.SetPasteOffsetMap(key, {GR_Vector2d(1, 2), GR_Vector2d(3, 4)});
    // A second store under the same key replaces the first: the lookup below gives (5, 6) and (7,
    // 8), and the entry for drawing 5 leaves it alone.
    context.SetPasteOffsetMap(key, {GR_Vector2d(5, 6), GR_Vector2d(7, 8)});
    context.SetPasteOffsetMap(other, {GR_Vector2d(-1, -1), GR_Vector2d(0, 0)});
    ASSERT_TRUE(context.GetPasteInfo(key, out));
    EXPECT_EQ(out, (DT_VectorToolContext::PasteOffsets{GR_Vector2d(5, 6), GR_Vector2d(7, 8)}));

    context.ClearPasteOffsetMap();
    EXPECT_FALSE(context.GetPasteInfo(other, out));

    UT_Id const before = context.GetPasteId();
    UT_Id const next;
    // The two ids must differ, or the check after SetPasteID would pass even if the setter did
    // nothing.
    EXPECT_NE(before, next);
    context.SetPasteID(next);
    EXPECT_EQ(context.GetPasteId(), next);
    EXPECT_TRUE(context.GetFirstPaste());
    context.UnsetFirstPaste();
    EXPECT_FALSE(context.GetFirstPaste());
}

// Keys order by scene, then level, then drawing, each as a signed number.
TEST_F(DT_VectorToolContextTest, DrawingKeysOrderByTheirThreeIds)
{
    DT_VectorToolContext::DrawingKeyLess const less;
    AS_DrawingKey const none;
    AS_DrawingKey const a(AS_DopeSheetId(1), AS_CommonLevelId(5), 9);
    AS_DrawingKey const b(AS_DopeSheetId(1), AS_CommonLevelId(6), 0);
    AS_DrawingKey const c(AS_DopeSheetId(2), AS_CommonLevelId(0), 0);
    EXPECT_TRUE(less(none, a));
    // An earlier id outweighs the later ones: level 5 against 6 decides here although drawing 9 is
    // greater than 0, and below scene 1 against 2 decides although level 6 is greater than 0.
    EXPECT_TRUE(less(a, b));
    EXPECT_TRUE(less(b, c));
    EXPECT_FALSE(less(c, a));
    // A key must not come before itself, as ordered containers need a strict ordering.
    EXPECT_FALSE(less(a, a));
}

TEST_F(DT_VectorToolContextTest, MergePolicyJoinsTheNewLayerWithTheOneBelowOnlyWhenMergingIsOn)
{
    DrawTwoLayers();
    // The merge setting has not been touched yet, and the policy keeps both layers.
    Context().MergeLastTwoLayersPolicy();
    EXPECT_EQ(CountLayers(*CurrentVectorDrawing()), 2);

    Manager().GrabToolSettings().SetMergeWithTopLayer(true);
    Context().MergeLastTwoLayersPolicy();
    EXPECT_EQ(CountLayers(*CurrentVectorDrawing()), 1);
    // A count of one layer would also result from losing the contents, so some strokes must
    // remain.
    EXPECT_EQ(CountStrokes(*CurrentVectorDrawing()) > 0, true);
    EXPECT_TRUE(CurrentDrawingIsSound());

    // A single layer has nothing below it.
    Context().MergeLastTwoLayersPolicy();
    EXPECT_EQ(CountLayers(*CurrentVectorDrawing()), 1);
}

// The layer below lies inside a group: its position holds three indices, and merging does not reach into groups.
TEST_F(DT_VectorToolContextTest, MergePolicyLeavesALayerInsideAGroupApart)
{
    GR_DrawingAccess& access = Context().GetCurrentDrawingAccess();
    ASSERT_NE(access.CreateGroupNodeAt(Position({0, 0})), nullptr);
    GR_LayerNode* grouped = access.CreateLayerNodeAt(GR_Layer::PencilLayer, Position({0, 0, 0}));
    ASSERT_NE(grouped, nullptr);
    std::vector<GR_StrokeData*> data{
        new GR_StrokeData(MakeStrokeData(MakeRectanglePath(2, 2, 8, 8), {}, {}, MakeHairLine(1)))};
    ASSERT_NE(access.CreateLayerAbove(data, GR_Layer::PencilLayer, grouped->GetLayer()), nullptr);
    ASSERT_NE(AddLayerOfPaths(access, {MakeRectanglePath(0, 0, 10, 10)}), nullptr);
    // Counted instead of written as a fixed number, because the set-up makes layers both inside
    // and outside the group.
    int const layers = CountLayers(*CurrentVectorDrawing());
    GR_LayerNode* below = CurrentVectorDrawing()->GetTopLayerNode()->GetPreviousLayerNode();
    ASSERT_NE(below, nullptr);
    ASSERT_EQ(UT_NodePosition(below).GetIndexes().size(), 3u);
    // The layer below must hold strokes, so that its place in the group is what keeps it apart,
    // not its being empty.
    ASSERT_GT(below->GetLayer()->GetStrokeCount(), 0u);

    Manager().GrabToolSettings().SetMergeWithTopLayer(true);
    Context().MergeLastTwoLayersPolicy();
    EXPECT_EQ(CountLayers(*CurrentVectorDrawing()), layers);
}

TEST_F(DT_VectorToolContextTest, MergePolicyDoesNothingOnAnEmptyCell)
{
    // Merging is on, so the missing drawing is the only reason left to do nothing; the policy must
    // not create one either.
    Manager().GrabToolSettings().SetMergeWithTopLayer(true);
    GoTo(Ink(), 3);
    Context().MergeLastTwoLayersPolicy();
    EXPECT_EQ(CurrentVectorDrawing(), nullptr);
}

TEST_F(DT_VectorToolContextTest, AToolsNewLayerIsMergedAfterItIsInserted)
{
    DrawTwoLayers();
    Manager().GrabToolSettings().SetMergeWithTopLayer(true);
    CDrawTool& brush = *Manager().GetDrawingTool();
    // With no layer passed in, the tool does not merge even though the setting is on.
    brush.UpdateAndDrawLayerObject(nullptr);
    EXPECT_EQ(CountLayers(*CurrentVectorDrawing()), 2);
    brush.UpdateAndDrawLayerObject(LayersOf(*CurrentVectorDrawing()).back());
    EXPECT_EQ(CountLayers(*CurrentVectorDrawing()), 1);
    EXPECT_TRUE(CurrentDrawingIsSound());
}
