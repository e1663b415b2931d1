/*
 * Checks that the byte record of a selection, written by Store and read by Restore, selects the
 * same things again in a drawing that was left alone, rebuilt or edited. The fixture selects a
 * whole small drawing; Record turns a selection into bytes and Restored turns bytes into a new
 * selection. Snapshots compare by geometry, which still works once the objects have been made
 * anew. The tests of layer moves use StoreStrokes and RestoreStrokes with a ChangeListener, which
 * has to be listening while the edit runs. The last tests feed shortened, altered and hand-written
 * bytes.
 */
#include "app/selection/DT_DrawingSelection.h"

#include "foundation/streams/DB_Exception.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_LayerNode.h"

#include "SelectionTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

using namespace SelectionTestSupport;

namespace {

// This order both sorts the paths within a contour and compares the sorted lists, so contours with
// the same paths give equal lists.
bool PathsLess(const GR_BezierPath2d& a, const GR_BezierPath2d& b)
{
    return GR_BezierPath2d::BezierPath2dLessXY()(a, b);
}

// Two lists are one key when neither sorts before the other, so contours with matching sorted
// paths share an entry of the set.
struct PathListLess
{
    bool operator()(const std::vector<GR_BezierPath2d>& a, const std::vector<GR_BezierPath2d>& b) const
    {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), PathsLess);
    }
};

// What a selection holds, by geometry rather than by address: per layer position, the sorted boundary paths of each
// selected contour and the paths of the selected lines; and the text positions.
struct Snapshot
{
    std::map<UT_NodePosition, std::set<std::vector<GR_BezierPath2d>, PathListLess>> contours;
    std::map<UT_NodePosition, std::set<GR_BezierPath2d, GR_BezierPath2d::BezierPath2dLessXY>> lines;
    // A vector, so the order of the text layers and a text selected twice both show in a
    // comparison.
    std::vector<UT_NodePosition> texts;

    // Member-wise equality compares the paths with their own ==, not with the ordering that the
    // sets use.
    bool operator==(const Snapshot&) const = default;
};

// Reads positions and paths through the selected pointers, so the selected objects must still
// exist when this runs. A layer whose entry holds neither contours nor lines leaves no trace,
// because the maps gain a key only at an insert.
Snapshot SnapshotOf(const DT_DrawingSelection& selection)
{
    Snapshot snapshot;
    for (const auto& [layer, entry] : selection.GetLayers()) {
        const UT_NodePosition position(layer->GetLayerNode());
        for (const GR_Contour* contour : entry.first) {
            GR_StrokeSet boundary;
            contour->GetContourStrokes(boundary);
            std::vector<GR_BezierPath2d> paths;
            for (const GR_VectorStroke* stroke : boundary)
                paths.push_back(stroke->GetPath());
            // Makes the list independent of the order in which the strokes came out of the
            // boundary set.
            std::sort(paths.begin(), paths.end(), PathsLess);
            snapshot.contours[position].insert(paths);
        }
        for (const GR_VectorStroke* stroke : entry.second)
            snapshot.lines[position].insert(stroke->GetPath());
    }
    for (const GR_TextLayerInterface* text : selection.GetTextLayers())
        snapshot.texts.emplace_back(text->GetTextNode());
    return snapshot;
}

// Two layers (a split box below, two filled squares above) and a text layer.
void BuildDrawing(GR_VectorDrawingObj& drawing)
{
    // The order of the calls fixes the indices that the tests rely on: the split box is layer 0
    // and the squares are layer 1.
    AddSplitBox(*AddLayerOnTop(drawing));
    GR_Layer* squares = AddLayerOnTop(drawing);
    AddFilledSquare(*squares, 200, 0, 10, kRed);
    AddFilledSquare(*squares, 220, 0, 10, kGreen);
    AddTextLayerOnTop(drawing, {0, 0}, {5, 5});
}

class DrawingSelectionRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildDrawing(m_drawing);
        m_selection.AddToSelection(*m_drawing.GetLayerAt(0u));
        m_selection.AddToSelection(*m_drawing.GetLayerAt(1u));
        m_selection.AddToSelection(*m_drawing.GetTopTextNode()->GetTextLayer());
    }

    // The context supplies the key that heads the record, so a test that changes the key
    // afterwards makes the record look foreign.
    std::vector<unsigned char> Record(const DT_DrawingSelection& selection)
    {
        DB_MemFile stream;
        CPersistentStore store(stream, true);
        selection.Store(m_context, store);
        return SelectionTestSupport::BytesOf(stream);
    }
    // Restores the record into a fresh selection; the stream must be read to its end.
    DT_DrawingSelection Restored(const std::vector<unsigned char>& bytes, bool expected = true,
                                 const DT_DrawingSelection::LayerTranslate* translate = nullptr)
    {
        const auto stream = SelectionTestSupport::StreamOf(bytes);
        CPersistentStore store(*stream, true);
        DT_DrawingSelection selection;
        // The expected value is what Restore returns, which is separate from whether anything got
        // selected: a record with another key returns true and selects nothing.
        EXPECT_EQ(selection.Restore(m_context, store, translate), expected);
        EXPECT_EQ(stream->GetBytesLeft(), 0u);
        return selection;
    }

    // Selects the layer of squares alone and stores its layer part.
    GR_Layer* SelectAndStoreSquares(CPersistentStore& store)
    {
        // Drops what SetUp selected, so that the stored part names layer 1 and no other.
        m_selection.Clear();
        GR_Layer* squares = m_drawing.GetLayerAt(1u);
        m_selection.AddToSelection(*squares);
        DT_DrawingSelection::ConstStrokeDataMap positionForm;
        // Turns the pointers into the form that is stored: strokes by layer position, and regions
        // that name those strokes by index.
        m_selection.GetSelection(positionForm);
        EXPECT_TRUE(DT_DrawingSelection::StoreStrokes(m_context, store, positionForm));
        return squares;
    }

    // Declared first and so destroyed last, after the context that was given its address and the
    // selection that points at its layers.
    GR_VectorDrawingObj m_drawing;
    FakeSelectionContext m_context{&m_drawing, KeyOf(7)};
    DT_DrawingSelection m_selection;
};

TEST_F(DrawingSelectionRecordTest, RecordRestoresTheSameSelection)
{
    const DT_DrawingSelection restored = Restored(Record(m_selection));
    EXPECT_EQ(SnapshotOf(restored), SnapshotOf(m_selection));
    // The drawing was not touched, so the restored selection must hold the very same pointers, a
    // stricter check than equal geometry.
    EXPECT_EQ(restored.GetLayers(), m_selection.GetLayers());
    EXPECT_EQ(restored.GetTextLayers(), m_selection.GetTextLayers());
}

TEST_F(DrawingSelectionRecordTest, RestoringTwiceAddsNothingTheSecondTime)
{
    const std::vector<unsigned char> bytes = Record(m_selection);
    const auto stream = SelectionTestSupport::StreamOf(bytes);
    DT_DrawingSelection selection;
    for (int pass = 0; pass < 2; ++pass) {
        // Rewinds the stream; without it the second pass would start at the end of the record.
        stream->Reset();
        CPersistentStore store(*stream, true);
        EXPECT_TRUE(selection.Restore(m_context, store));
        // The text positions are the sharpest check here: contours and lines sit in sets, but a
        // text added twice would lengthen the list.
        EXPECT_EQ(SnapshotOf(selection), SnapshotOf(m_selection));
    }
}

TEST_F(DrawingSelectionRecordTest, RecordFindsObjectsRebuiltWithTheSameGeometry)
{
    const std::vector<unsigned char> bytes = Record(m_selection);
    const Snapshot before = SnapshotOf(m_selection);
    // The selection points into the drawing, so it is emptied before those objects go. The
    // snapshot above holds copies of paths and positions and outlives them.
    m_selection.Clear();
    // As an undo step does: every object made anew.
    m_drawing.ClearContent();
    BuildDrawing(m_drawing);
    m_context.SetDrawing(&m_drawing);

    EXPECT_EQ(SnapshotOf(Restored(bytes)), before);
}

TEST_F(DrawingSelectionRecordTest, DeletedStrokeTakesItsContourButLeavesTheOtherObjects)
{
    m_selection.Clear();
    GR_Layer* box = m_drawing.GetLayerAt(0u);
    m_selection.AddToSelection(*box);
    const std::vector<unsigned char> bytes = Record(m_selection);

    // The U-shaped line of the left half goes: the left area loses its boundary.
    GR_VectorStroke* left = nullptr;
    // Looks for the line by its second boundary point, since the layer offers no fixed place for
    // it; the corner (0, 0) is on the left half.
    for (GR_VectorStroke* stroke : box->GetStrokeSnapshot()) {
        if (stroke->GetPath().GetBoundaryPoint(1) == GR_Point2d(0, 0))
            left = stroke;
    }
    ASSERT_NE(left, nullptr);
    ASSERT_TRUE(box->Erase(left));
    // Erase takes the stroke out of the layer without destroying it, which leaves the deletion to
    // the test.
    delete left;

    const DT_DrawingSelection restored = Restored(bytes);
    const auto entry = restored.FindLayer(box);
    ASSERT_NE(entry, restored.GetLayers().end());
    // The right line, and the right half, still bounded as it was; the left half is not.
    EXPECT_EQ(entry->second.second.size(), 1u);
    // The point (75, 50) lies in the right half. Comparing the whole set also proves that no area
    // was selected in place of the left one.
    EXPECT_EQ(entry->second.first, (DT_DrawingSelection::ContourSet{box->FindContainingContour({75, 50})}));
}

TEST_F(DrawingSelectionRecordTest, RecordOfAnotherDrawingIsReadThroughAndSelectsNothing)
{
    const std::vector<unsigned char> bytes = Record(m_selection);
    // The record was written under KeyOf(7). A differing key is not an error: Restore still
    // returns true and reads all the bytes, but selects nothing.
    m_context.SetKey(KeyOf(8));
    EXPECT_TRUE(Restored(bytes).IsEmpty());
}

TEST_F(DrawingSelectionRecordTest, WithoutAVectorDrawingTheRecordIsReadThroughAndRefused)
{
    const std::vector<unsigned char> bytes = Record(m_selection);
    // Without a drawing Restore returns false, yet it must still consume the whole record, so that
    // a reader could go on with whatever follows it.
    m_context.SetDrawing(nullptr);
    EXPECT_TRUE(Restored(bytes, false).IsEmpty());
}

TEST_F(DrawingSelectionRecordTest, TextOnlySelectionStoresNoLayerThenTheTextPositions)
{
    DT_DrawingSelection textOnly;
    textOnly.AddToSelection(*m_drawing.GetTopTextNode()->GetTextLayer());
    const std::vector<unsigned char> bytes = Record(textOnly);
    // Key (3 × i32), layer count 0, one text position [0, 0].
    const std::vector<unsigned char> expected = {1, 0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0,
                                                 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Of the 32 bytes, the low byte comes first in each number: 12 bytes of key, 4 of layer count,
    // 4 of text count (1), 4 for the length of the position (2) and 4 for each of its two indices.
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(SnapshotOf(Restored(bytes)), SnapshotOf(textOnly));
}

TEST_F(DrawingSelectionRecordTest, StoredLayersFollowTheEditThroughTheChangeListener)
{
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    GR_Layer* squares = SelectAndStoreSquares(store);

    // A new layer at the bottom moves the stored layer up by one.
    GR_DrawingAccess& access = m_context.GetCurrentDrawingAccess();
    DT_DrawingSelection::ChangeListener listener;
    // The listener has to be in place before the edit, as it learns of moved layers from the
    // changes it is told about.
    access.AddListener(&listener);
    std::vector<GR_StrokeData*> data{
        new GR_StrokeData(MakeStrokeData(MakeRectanglePath(500, 0, 510, 10), MakeColor(kBlue), {}, MakeHairLine(1)))};
    ASSERT_NE(access.CreateLayerUnder(data, GR_Layer::GeneralLayer, nullptr), nullptr);
    // The listener is a local and the drawing access outlives it, so it must be taken off before
    // the test ends.
    access.RemoveListener(&listener);
    // Confirms the move from index 1 to index 2; the new layer now has index 0 and the split box
    // index 1.
    ASSERT_EQ(m_drawing.GetLayerAt(2u), squares);

    stream.Reset();
    DT_DrawingSelection restored;
    EXPECT_TRUE(restored.RestoreStrokes(m_context, store, &listener));
    EXPECT_EQ(restored.GetLayers(), m_selection.GetLayers());

    // Without the translation the old position names the layer that now lies there instead.
    stream.Reset();
    DT_DrawingSelection untranslated;
    // The stored index 1 now leads to the split box, so the squares must be absent. The return
    // value does not matter here.
    untranslated.RestoreStrokes(m_context, store, nullptr);
    EXPECT_EQ(untranslated.FindLayer(squares), untranslated.GetLayers().end());
}

TEST_F(DrawingSelectionRecordTest, LayerRemovedByTheEditIsSkippedEvenWhenAnotherTakesItsPlace)
{
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    GR_Layer* squares = SelectAndStoreSquares(store);

    // The layer goes, and a layer of the same strokes comes at its place.
    GR_DrawingAccess& access = m_context.GetCurrentDrawingAccess();
    DT_DrawingSelection::ChangeListener listener;
    access.AddListener(&listener);
    ASSERT_TRUE(access.EraseNodeAt(UT_NodePosition(squares->GetLayerNode())));
    std::vector<GR_StrokeData*> data{
        new GR_StrokeData(MakeStrokeData(MakeRectanglePath(200, 0, 210, 10), MakeColor(kRed), {}, MakeHairLine(kBlue))),
        new GR_StrokeData(
            MakeStrokeData(MakeRectanglePath(220, 0, 230, 10), MakeColor(kGreen), {}, MakeHairLine(kBlue)))};
    ASSERT_NE(access.CreateLayerAbove(data, GR_Layer::GeneralLayer, nullptr), nullptr);
    access.RemoveListener(&listener);

    stream.Reset();
    DT_DrawingSelection translated;
    // A stored layer that has gone is no failure: the call returns true and leaves the selection
    // empty.
    EXPECT_TRUE(translated.RestoreStrokes(m_context, store, &listener));
    EXPECT_TRUE(translated.IsEmpty());
    stream.Reset();
    DT_DrawingSelection untranslated;
    untranslated.RestoreStrokes(m_context, store, nullptr);
    // By position alone the new layer is taken for the old one, and its equal paths match: two
    // filled areas and two lines make 4.
    EXPECT_EQ(untranslated.CountPrimaryObjects(), 4u);
}

TEST_F(DrawingSelectionRecordTest, StrokeDescriptionsStoreTheSameRecordAsTheirStrokes)
{
    DT_DrawingSelection::ConstStrokeDataMap strokes;
    m_selection.GetSelection(strokes);
    DT_DrawingSelection::StrokeDataMap descriptions;
    // Keeps the descriptions alive until both records are written, because the map holds bare
    // pointers to them.
    std::vector<std::unique_ptr<GR_StrokeData>> owned;
    for (const auto& [position, container] : strokes) {
        auto& described = descriptions[position];
        for (const GR_VectorStroke* stroke : container.m_strokes) {
            // Built from the path alone, without colours or line style, so equal bytes show that
            // those play no part in the record.
            owned.push_back(std::make_unique<GR_StrokeData>(MakeStrokeData(stroke->GetPath())));
            described.m_strokes.push_back(owned.back().get());
        }
        // Regions name strokes by index, so they can be copied as they are only because the
        // descriptions were added in the order of the strokes.
        described.m_regions = container.m_regions;
    }
    DB_MemFile a;
    DB_MemFile b;
    CPersistentStore storeA(a, true);
    CPersistentStore storeB(b, true);
    DT_DrawingSelection::StoreStrokes(m_context, storeA, strokes);
    DT_DrawingSelection::StoreStrokes(m_context, storeB, descriptions);
    EXPECT_EQ(SelectionTestSupport::BytesOf(a), SelectionTestSupport::BytesOf(b));
}

TEST_F(DrawingSelectionRecordTest, TruncatedRecordFailsWithAReadError)
{
    const std::vector<unsigned char> bytes = Record(m_selection);
    // Tries each proper prefix, from no bytes at all to one byte short; the full length is left
    // out because it restores normally.
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        const auto stream =
            SelectionTestSupport::StreamOf(std::vector<unsigned char>(bytes.begin(), bytes.begin() + length));
        CPersistentStore store(*stream, true);
        DT_DrawingSelection selection;
        EXPECT_THROW(selection.Restore(m_context, store), DB_Exception);
    }
}

TEST_F(DrawingSelectionRecordTest, CorruptedRecordFailsCleanlyOrSelectsOnlyWhatExists)
{
    const std::vector<unsigned char> bytes = Record(m_selection);
    // A fixed seed gives the same sequence in each run, so a failing trial can be repeated.
    std::mt19937 random(62);
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<unsigned char> corrupted = bytes;
        // Cycles through one, two and three writes: trial 0 makes one, trial 2 makes three. Fewer
        // bytes may change, since a write can hit the same place again or put back the same value.
        const int flips = 1 + trial % 3;
        for (int f = 0; f < flips; ++f)
            corrupted[random() % corrupted.size()] = static_cast<unsigned char>(random());
        const auto stream = SelectionTestSupport::StreamOf(corrupted);
        CPersistentStore store(*stream, true);
        // Declared outside the try block so that anything selected before an exception is checked
        // too.
        DT_DrawingSelection selection;
        // These two exception types are accepted outcomes, as is a normal return; another type
        // would escape and fail the test.
        try {
            selection.Restore(m_context, store);
        } catch (const DB_Exception&) {
        } catch (const std::out_of_range&) {
        }
        // Whatever came back is of this drawing.
        for (const auto& [layer, entry] : selection.GetLayers())
            EXPECT_EQ(layer->GetDrawing(), &m_drawing);
    }
}

TEST_F(DrawingSelectionRecordTest, RegionNamingAMissingStrokeIsAnOutOfRangeError)
{
    // Key, one layer at [0, 0] with no stroke and one line region naming stroke 3.
    std::vector<unsigned char> bytes = {1, 0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0,
                                        0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0};
    // After the key and the layer count come the position (length 2, then 0 and 0), the stroke
    // count 0 and the region count 1. The region is one byte for a line, an index count of 1 and
    // the index 3; a text count of 0 ends the record.
    const auto stream = SelectionTestSupport::StreamOf(bytes);
    CPersistentStore store(*stream, true);
    DT_DrawingSelection selection;
    EXPECT_THROW(selection.Restore(m_context, store), std::out_of_range);
}

} // namespace
