/*
 * Checks how a DC_DrawingSelection is stored, loaded and copied, without needing a project or
 * scene. A selection is written in two parts, first the keys with their cells and then the stored
 * content of the drawings, and has to be read in the same order. The helpers build a sample, turn
 * it into bytes and back, and the tests compare, shorten or damage those bytes. Stored content has
 * a single owner, which shapes both the copying rules and the rejection of shared content.
 */
#include "document/commands/DC_DrawingSelection.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using DrawingSelectionBytes = std::vector<unsigned char>;

// The caller gets ownership and passes it on to a selection entry. The number makes the contents
// of different stores distinguishable.
DD_DragDataStore* MakeData(std::int32_t value)
{
    auto* data = new DD_DragDataStore();
    data->GetStore() << value << UT_String("content");
    return data;
}

// Missing content gives an empty vector, so two entries can be compared even if one of them has
// none.
DrawingSelectionBytes DataBytes(const DD_DragDataStore* data)
{
    return data ? DrawingSelectionBytes(data->GetBuffer(), data->GetBuffer() + data->GetStoreSize())
                : DrawingSelectionBytes();
}

// Two drawings, the second with cells in a level and its clone and with stored content.
DC_DrawingSelection MakeSelection()
{
    DC_DrawingSelection selection;
    selection.AddDrawing(AS_DrawingKey(AS_DopeSheetId(3), AS_CommonLevelId(7), 1));
    selection.AddDrawing(AS_DrawingKey(AS_DopeSheetId(3), AS_CommonLevelId(7), 4), MakeData(42));
    auto& second = *(selection.BeginDrawing() + 1);
    // The levels run 7, 9, 7 on purpose: a stream that sorted or grouped cells by level would not
    // give back this order.
    second.cells = {{7, 0}, {9, 5}, {7, 12}};
    return selection;
}

DrawingSelectionBytes Write(const DC_DrawingSelection& selection)
{
    // The file is declared outside the inner block so that the store is finished before the buffer
    // is read.
    DB_MemFile file;
    {
        CPersistentStore store(file, true);
        store << selection;
        selection.StoreDrawings(store);
    }
    return DrawingSelectionBytes(file.GetBuffer(), file.GetBuffer() + file.GetLength());
}

DC_DrawingSelection Read(const DrawingSelectionBytes& bytes)
{
    DB_MemFile file;
    file.Write(bytes.data(), bytes.size());
    // Goes back to the start of the file, because writing has left the position at the end.
    file.Reset();
    CPersistentStore store(file, true);
    DC_DrawingSelection selection;
    store >> selection;
    selection.LoadDrawings(store);
    return selection;
}

// Returns nothing because the ASSERT macros need a void function. The equal counts asserted first
// also keep the second iterator in range, as the loop tests only the first.
void ExpectSameKeysAndCells(const DC_DrawingSelection& read, const DC_DrawingSelection& written)
{
    ASSERT_EQ(read.GetCount(), written.GetCount());
    for (auto a = read.BeginDrawing(), b = written.BeginDrawing(); a != read.EndDrawing(); ++a, ++b) {
        EXPECT_EQ(a->key, b->key);
        ASSERT_EQ(a->cells.size(), b->cells.size());
        for (std::size_t i = 0; i < a->cells.size(); ++i) {
            EXPECT_EQ(a->cells[i].level, b->cells[i].level);
            EXPECT_EQ(a->cells[i].frame, b->cells[i].frame);
        }
    }
}

TEST(DC_DrawingSelectionStream, RoundTripKeepsKeysCellsAndStoredContentInOrder)
{
    const DC_DrawingSelection written = MakeSelection();
    const DrawingSelectionBytes bytes = Write(written);
    const DC_DrawingSelection read = Read(bytes);
    ExpectSameKeysAndCells(read, written);
    EXPECT_EQ(read.BeginDrawing()->GetDrawingData(), nullptr);
    EXPECT_EQ(DataBytes((read.BeginDrawing() + 1)->GetDrawingData()),
              DataBytes((written.BeginDrawing() + 1)->GetDrawingData()));
    // Writing the loaded selection again must give identical bytes, which also covers anything the
    // comparisons above do not look at.
    EXPECT_EQ(Write(read), bytes);
}

TEST(DC_DrawingSelectionStream, KeysAndCellsHaveAFixedStoredSize)
{
    const DC_DrawingSelection selection = MakeSelection();
    DB_MemFile file;
    {
        CPersistentStore store(file, true);
        store << selection;
    }
    // Four bytes for the list, 16 for each drawing and 8 for each cell: 4 + 16 + (16 + 24) = 60.
    // StoreDrawings is not called, so content is not counted.
    EXPECT_EQ(file.GetLength(), 4u + 16u + (16u + 3u * 8u));
}

TEST(DC_DrawingSelectionStream, TruncatedInputThrows)
{
    const DrawingSelectionBytes bytes = Write(MakeSelection());
    // Tries each proper prefix, starting with no bytes at all; the full length is left out because
    // it loads normally.
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_THROW(Read(DrawingSelectionBytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(length))), DB_Exception)
            << length;
}

TEST(DC_DrawingSelectionStream, DamagedCountsAndSharedContentThrow)
{
    // These bytes stand where the number of drawings is read, with nothing after them, so a huge
    // count has to end in an exception.
    EXPECT_THROW(Read(DrawingSelectionBytes{0xff, 0xff, 0xff, 0x7f}), DB_Exception);
    EXPECT_THROW(Read(DrawingSelectionBytes{0xff, 0xff, 0xff, 0xff}), DB_Exception);

    // Content named by two entries would be owned twice.
    DC_DrawingSelection twice;
    twice.AddDrawing(AS_DrawingKey(AS_DopeSheetId(1), AS_CommonLevelId(2), 3));
    twice.AddDrawing(AS_DrawingKey(AS_DopeSheetId(1), AS_CommonLevelId(2), 4));
    DD_DragDataStore shared;
    DB_MemFile file;
    {
        CPersistentStore store(file, true);
        // Follows the layout of Write by hand, the list and then one object per drawing, but names
        // the same object for both drawings.
        store << twice;
        store.StoreRegisteredObj(&shared);
        store.StoreRegisteredObj(&shared);
    }
    EXPECT_THROW(Read(DrawingSelectionBytes(file.GetBuffer(), file.GetBuffer() + file.GetLength())), DB_Exception);
}

TEST(DC_DrawingSelectionStream, CopiesMoveTheStoredContent)
{
    DC_DrawingSelection::DrawingInfo source(AS_DrawingKey(), MakeData(1));
    const DD_DragDataStore* data = source.GetDrawingData();
    DC_DrawingSelection::DrawingInfo copy(source);
    EXPECT_EQ(source.GetDrawingData(), nullptr);
    EXPECT_EQ(copy.GetDrawingData(), data);

    DC_DrawingSelection::DrawingInfo target(AS_DrawingKey(), MakeData(2)); // its own content goes on assignment
    target = copy;
    // Assigning through a second reference makes this a self-assignment, which must neither delete
    // the content nor lose it.
    const auto& same = target;
    target = same;
    EXPECT_EQ(target.GetDrawingData(), data);
    EXPECT_EQ(copy.GetDrawingData(), nullptr);

    DD_DragDataStore* taken = target.GetDrawingData();
    // Releasing gives up ownership without deleting, so the pointer is fetched beforehand and
    // deleted by the test.
    target.ReleaseDrawing();
    EXPECT_EQ(target.GetDrawingData(), nullptr);
    delete taken;
}

TEST(DC_DrawingSelectionStream, CellsOfTheOnlyDrawing)
{
    DC_DrawingSelection selection;
    EXPECT_EQ(selection.BeginCell(), selection.EndCell());
    selection.AddDrawing(AS_DrawingKey(AS_DopeSheetId(1), AS_CommonLevelId(2), 3));
    selection.BeginDrawing()->cells = {{2, 4}};
    ASSERT_EQ(selection.EndCell() - selection.BeginCell(), 1);
    EXPECT_EQ(selection.BeginCell()->frame, 4u);
    selection.AddDrawing(AS_DrawingKey(AS_DopeSheetId(1), AS_CommonLevelId(2), 5));
    // With two drawings there is no single cell list to walk, so the range is empty, just as it is
    // for an empty selection.
    EXPECT_EQ(selection.BeginCell(), selection.EndCell());
}

} // namespace
