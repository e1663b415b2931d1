/*
 * Exercises a selection holder's backup: select whole layers of a small drawing, call Backup,
 * Clear and then Restore, and compare the layer map with a copy taken beforehand. Between those
 * steps the tests flush the backup, switch to another drawing or edit the strokes, to pin down
 * when Restore brings the selection back and when it leaves the holder empty. The last test skips
 * the holder's own backup and passes the selection to a second holder through a memory stream.
 */
#include "app/selection/DT_Selection.h"

#include "foundation/streams/DB_Exception.h"

#include "SelectionTestSupport.h"

#include <gtest/gtest.h>

using namespace SelectionTestSupport;

namespace {

class SelectionHolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_box = AddLayerOnTop(m_drawing);
        AddSplitBox(*m_box);
        m_squares = AddLayerOnTop(m_drawing);
        AddFilledSquare(*m_squares, 200, 0, 10, kRed);
    }
    // Refers to the holder's live map, so a test that compares across Clear copies it first.
    const DT_DrawingSelection::LayerMap& Selected() const { return m_holder.GetPaintedZoneSelection().GetLayers(); }

    // Declared before the context that points to it, so it is destroyed after the context and the
    // holder.
    GR_VectorDrawingObj m_drawing;
    GR_Layer* m_box = nullptr;
    GR_Layer* m_squares = nullptr;
    FakeSelectionContext m_context{&m_drawing, KeyOf(7)};
    DT_Selection m_holder;
};

TEST_F(SelectionHolderTest, ClearedSelectionComesBackFromTheBackupAsOftenAsAsked)
{
    m_holder.GetPaintedZoneSelection().AddToSelection(*m_box);
    const DT_DrawingSelection::LayerMap before = Selected();
    m_holder.Backup(m_context);
    // The second pass shows that Restore leaves the backup in place.
    for (int pass = 0; pass < 2; ++pass) {
        m_holder.Clear();
        EXPECT_TRUE(m_holder.Empty());
        m_holder.Restore(m_context);
        EXPECT_EQ(Selected(), before);
    }
    // Restoring into the restored selection changes nothing.
    m_holder.Restore(m_context);
    EXPECT_EQ(Selected(), before);
}

TEST_F(SelectionHolderTest, FlushedOrEmptyBackupBringsNothingBack)
{
    m_holder.GetPaintedZoneSelection().AddToSelection(*m_box);
    m_holder.Backup(m_context);
    m_holder.Clear();
    m_holder.FlushBackup();
    m_holder.Restore(m_context);
    EXPECT_TRUE(m_holder.Empty());

    // A backup of an empty selection deletes the previous backup.
    m_holder.GetPaintedZoneSelection().AddToSelection(*m_box);
    m_holder.Backup(m_context);
    m_holder.Clear();
    m_holder.Backup(m_context);
    m_holder.Restore(m_context);
    EXPECT_TRUE(m_holder.Empty());
}

TEST_F(SelectionHolderTest, BackupRestoredInAnotherDrawingSelectsNothingAndStaysForTheFirst)
{
    m_holder.GetPaintedZoneSelection().AddToSelection(*m_squares);
    const DT_DrawingSelection::LayerMap before = Selected();
    m_holder.Backup(m_context);
    m_holder.Clear();

    GR_VectorDrawingObj other;
    // Same place, size and colour as the selected square, so matching content in another drawing
    // is not enough to select it.
    AddFilledSquare(*AddLayerOnTop(other), 200, 0, 10, kRed);
    FakeSelectionContext otherContext(&other, KeyOf(8));
    m_holder.Restore(otherContext);
    EXPECT_TRUE(m_holder.Empty());
    // The key is the backup's own here; only the drawing is missing.
    FakeSelectionContext noDrawing(nullptr, KeyOf(7));
    m_holder.Restore(noDrawing);
    EXPECT_TRUE(m_holder.Empty());

    m_holder.Restore(m_context);
    EXPECT_EQ(Selected(), before);
}

TEST_F(SelectionHolderTest, BackupForgetsAStrokeDeletedMeanwhileAndTheContourItBounded)
{
    m_holder.GetPaintedZoneSelection().AddToSelection(*m_squares);
    m_holder.GetPaintedZoneSelection().AddToSelection(*m_box);
    m_holder.Backup(m_context);
    m_holder.Clear();
    // Fetched before the green square is added, while the red one is the layer's only stroke.
    GR_VectorStroke* square = *m_squares->GetStrokeSnapshot().begin();
    // Keeps the layer from being empty, so its absence after Restore comes from the lost stroke.
    AddFilledSquare(*m_squares, 300, 0, 10, kGreen);
    ASSERT_TRUE(m_squares->Erase(square));
    delete square;

    m_holder.Restore(m_context);
    EXPECT_EQ(m_holder.GetPaintedZoneSelection().FindLayer(m_squares), Selected().end());
    EXPECT_NE(m_holder.GetPaintedZoneSelection().FindLayer(m_box), Selected().end());
}

// A restore that found nothing is tried again once the drawing has changed: an undo that brings the strokes back
// renews the drawing's stamp, as every edit does.
TEST_F(SelectionHolderTest, RestoreThatFoundNothingFindsTheStrokesOnceTheDrawingChanged)
{
    m_holder.GetPaintedZoneSelection().AddToSelection(*m_squares);
    m_holder.Backup(m_context);
    m_holder.Clear();
    GR_VectorStroke* square = *m_squares->GetStrokeSnapshot().begin();
    ASSERT_TRUE(m_squares->Erase(square));
    delete square;
    m_drawing.UpdateModificationFlags();
    for (int pass = 0; pass < 2; ++pass) {
        m_holder.Restore(m_context);
        EXPECT_TRUE(m_holder.Empty()) << "pass " << pass;
    }

    // Plays the undo with a new stroke object, so Restore has to recognise it by something other
    // than the old object.
    AddFilledSquare(*m_squares, 200, 0, 10, kRed);
    m_drawing.UpdateModificationFlags();
    m_holder.Restore(m_context);
    EXPECT_NE(m_holder.GetPaintedZoneSelection().FindLayer(m_squares), Selected().end());
}

TEST_F(SelectionHolderTest, SelectionTravelsThroughACallersStore)
{
    m_holder.GetPaintedZoneSelection().AddToSelection(*m_box);
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    EXPECT_TRUE(m_holder.Store(m_context, store));
    // Writing moved the stream on; it goes back to the start before the same store reads it.
    stream.Reset();
    // Has no backup of its own, so what it selects can only come from the stream.
    DT_Selection other;
    EXPECT_TRUE(other.Restore(m_context, store));
    EXPECT_EQ(other.GetPaintedZoneSelection().GetLayers(), Selected());
}

} // namespace
