/*
 * Checks how contour edits are committed: which strokes enter and leave each layer, and that one
 * edit makes one undo entry. Some tests go through the editor's own operations, such as adding an
 * anchor, while others hand UpdateEachLayer a list of strokes to erase and a list of replacements.
 * Stored bytes of the drawing, taken before and after an edit, are compared to prove that undo and
 * redo restore it exactly. An edit replaces strokes, so stroke pointers are fetched again after
 * each one.
 */
#include "ContourEditingTestSupport.h"

#include "foundation/strings/UT_LoadString.h"

#include <memory>

using namespace DrawingTestSupport;

class DT_ContourEditingCommitTest : public ContourEditingFixture
{
protected:
    static UT_String EditLabel() { return UT_LoadString("IDS_DT_CONTOUR_EDITING", "DT_Strings"); }

    // The layer hands out const strokes while the editor takes mutable ones, hence the cast. The
    // result is valid only until the next edit of that layer, so call it again rather than keep
    // it.
    static GR_VectorStroke* OnlyStroke(GR_Layer* layer)
    {
        EXPECT_EQ(layer->GetStrokeCount(), 1);
        return const_cast<GR_VectorStroke*>(*layer->GetStrokes().begin());
    }
};

TEST_F(DT_ContourEditingCommitTest, InsertingOnSharedGeometryAddsTheAnchorInBothLayersAsOneEntry)
{
    const GR_BezierPath2d line = MakePolylinePath({{0, 0}, {100, 0}});
    GR_Layer* ink = AddLayer({line}, MakeHairLine(1));
    GR_Layer* paint = AddLayer({line}, MakeThickLine(2, 3.0f));
    // Only the ink layer is selected and edited. The paint layer has to follow because it holds
    // the same geometry.
    SelectFirstComponent(ink);
    const Bytes before = StoredDrawing();
    const std::size_t entries = UndoCount();

    // A quarter of the way along a line from 0 to 100 puts the new anchor at (25, 0).
    Editor().AddAnAnchorPoint(OnlyStroke(ink), 0.25);

    EXPECT_EQ(UndoCount(), entries + 1);
    EXPECT_EQ(LastUndoLabel(), EditLabel());
    for (GR_Layer* layer : {ink, paint}) {
        GR_VectorStroke const* stroke = OnlyStroke(layer);
        EXPECT_EQ(stroke->GetPath().GetNumBoundaries(), 3u);
        EXPECT_EQ(stroke->GetPath().GetBoundaryPoint(1), GR_Point2d(25, 0));
    }
    // The geometry is shared but the style is not: each replacement keeps the line style of the
    // stroke it came from.
    EXPECT_EQ(OnlyStroke(ink)->GetLineStyle(), MakeHairLine(1));
    EXPECT_EQ(OnlyStroke(paint)->GetLineStyle(), MakeThickLine(2, 3.0f));
    // The selection comes back on the new strokes, with the new anchor.
    EXPECT_EQ(Editor().GetAnchors().size(), 3u);
    EXPECT_TRUE(CurrentDrawingIsSound());

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(StoredDrawing(), before);
    EXPECT_TRUE(CurrentDrawingIsSound());
}

// Select, edit, undo, redo, go to another cell and back, and edit again: the anchors hold handles into the
// drawing, so every step must leave nothing pointing at strokes that are gone.
TEST_F(DT_ContourEditingCommitTest, EditUndoRedoCellChangeAndEditAgainStayConsistent)
{
    GR_Layer* layer = AddLayer({MakeRectanglePath(0, 0, 100, 100)});
    SelectFirstComponent(layer);
    // This anchor is flagged so that the test can see the flag survive the replacement of the
    // stroke under it.
    SelectAnchor({100, 100});
    const Bytes before = StoredDrawing();

    Editor().AddAnAnchorPoint(OnlyStroke(layer), 0.5);
    const Bytes after = StoredDrawing();
    // Without a real change, the undo and redo comparisons below would pass trivially.
    ASSERT_NE(after, before);
    // The four corners of the rectangle and the new point halfway along its first side.
    EXPECT_EQ(Editor().GetAnchors().size(), 5u);
    EXPECT_EQ(Editor().GetSelectedAnchors(), (Tool::PointSet{{100, 100}}));

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(StoredDrawing(), before);
    EXPECT_EQ(Editor().GetAnchors().size(), 4u);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(StoredDrawing(), after);

    // Leaving the cell and coming back, after which everything is selected afresh. The deletion
    // then works on strokes that were put back by redo.
    GoTo(Ink(), 2);
    GoTo(Ink(), 0);
    Editor().SelectAll();
    Editor().DeleteSelection(UT_String());
    EXPECT_EQ(CountStrokes(Drawing()), 0);
    ASSERT_TRUE(History().Undo());
    // Undo takes back the deletion alone, so the drawing returns to the state with the added
    // anchor and not to the original rectangle.
    EXPECT_EQ(StoredDrawing(), after);
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_ContourEditingCommitTest, EditingTwoLayersInOneCommitIsOneEntryAndUndoRestoresBoth)
{
    GR_Layer* lower = AddLayer({MakePolylinePath({{0, 0}, {100, 0}})});
    GR_Layer* upper = AddLayer({MakePolylinePath({{0, 50}, {100, 50}})});
    const Bytes before = StoredDrawing();
    Tool::StrokesToErase toErase = {{lower, OnlyStroke(lower)}, {upper, OnlyStroke(upper)}};
    Tool::NewStrokes newStrokes;
    // The stroke data is built from the old stroke and a new path, so this has to happen before
    // the update erases that stroke.
    newStrokes.emplace_back(
        lower, std::make_unique<GR_StrokeData>(*OnlyStroke(lower), MakePolylinePath({{0, 0}, {50, 10}, {100, 0}})));
    newStrokes.emplace_back(
        upper, std::make_unique<GR_StrokeData>(*OnlyStroke(upper), MakePolylinePath({{0, 50}, {50, 60}, {100, 50}})));
    const std::size_t entries = UndoCount();
    Editor().UpdateEachLayer(toErase, newStrokes);
    EXPECT_EQ(UndoCount(), entries + 1);
    EXPECT_EQ(LastUndoLabel(), EditLabel());
    // The update takes over the new strokes and leaves the caller's list empty.
    EXPECT_TRUE(newStrokes.empty());
    // Each layer shows its own new stroke; the other layer's geometry, if it stays at all, stays invisible there.
    for (auto [layer, own] : {std::pair{lower, 10.0}, std::pair{upper, 60.0}}) {
        int visible = 0;
        for (GR_VectorStroke const* stroke : layer->GetStrokes()) {
            // Boundary lines are the invisible ones, so they do not count as a second stroke.
            if (stroke->GetLineStyle().GetLineType() == GR_LineStyle::BoundaryLine)
                continue;
            ++visible;
            EXPECT_EQ(stroke->GetPath().GetPoint(1).y, own);
        }
        EXPECT_EQ(visible, 1);
    }
    EXPECT_TRUE(CurrentDrawingIsSound());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(StoredDrawing(), before);
}

TEST_F(DT_ContourEditingCommitTest, ANewStrokeRunningBackAlongAKeptStrokeIsDropped)
{
    GR_Layer* layer = AddLayer({MakePolylinePath({{0, 0}, {100, 0}}), MakePolylinePath({{0, 50}, {100, 50}})});
    ASSERT_EQ(layer->GetStrokeCount(), 2);
    Tool::NewStrokes newStrokes;
    // The same segment as the first line, drawn from right to left. Its different hairline would
    // show up in the loop below if it got in.
    newStrokes.emplace_back(layer, std::make_unique<GR_StrokeData>(
                                       MakeStrokeData(MakePolylinePath({{100, 0}, {0, 0}}), {}, {}, MakeHairLine(5))));
    // Nothing is erased, so both existing strokes count as kept.
    Editor().UpdateEachLayer({}, newStrokes);
    EXPECT_EQ(layer->GetStrokeCount(), 2);
    for (GR_VectorStroke const* stroke : layer->GetStrokes())
        EXPECT_EQ(stroke->GetLineStyle(), MakeHairLine(1));
}

// The stroke an edit erases does not count as already there: its reversed replacement goes in, so the edit never
// leaves a hole where it erased a stroke.
TEST_F(DT_ContourEditingCommitTest, AReversedReplacementOfAnErasedStrokeGoesIn)
{
    GR_Layer* layer = AddLayer({MakePolylinePath({{0, 0}, {100, 0}})});
    GR_VectorStroke* stroke = OnlyStroke(layer);
    GR_BezierPath2d reversed;
    stroke->GetPath().GetReverse(reversed);
    Tool::NewStrokes newStrokes;
    newStrokes.emplace_back(layer, std::make_unique<GR_StrokeData>(*stroke, reversed));
    Editor().UpdateEachLayer({{layer, stroke}}, newStrokes);
    ASSERT_EQ(CountStrokes(Drawing()), 1);
    // Path equality depends on direction, so this fails if the original stroke had stayed instead
    // of its replacement.
    EXPECT_EQ(AllStrokes().front()->GetPath(), reversed);
}
