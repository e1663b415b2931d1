/*
 * Checks how a drawing level edits its row of cells, and how levels, drawing keys and drawings are
 * copied or stored. The cell tests lay out a row with Expose, where "-" is an empty cell, change
 * it and compare the result with ExposedNames. The stream tests write to a memory file, rewind it
 * and read it back in the same mode and with the same file version.
 */
#include "DrawingLevelTestSupport.h"
#include "SceneTestSupport.h"

#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingKey.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"

#include <gtest/gtest.h>

#include <memory>

using namespace DrawingLevelTestSupport;

namespace {

std::vector<UT_String> Names(std::initializer_list<const char*> names)
{
    std::vector<UT_String> result;
    for (const char* name : names)
        result.emplace_back(name);
    return result;
}

// Each test starts with a new level named Bob that has no cells. Tests that run several cases
// replace it to start from an empty level again.
class DrawingLevelCells : public ::testing::Test
{
protected:
    std::unique_ptr<AS_VectorGraphicLevelObj> m_level{AS_VectorGraphicLevelObj::BuildLevel(UT_String("Bob"), 2001)};
};

} // namespace

TEST_F(DrawingLevelCells, NewLevelSpansNothingAndReadsEmptyCells)
{
    EXPECT_EQ(m_level->Range(), 0);
    EXPECT_EQ(m_level->FirstFrame(), 0);
    EXPECT_EQ(m_level->LastFrame(), 0);
    // Reads outside the cells are allowed: they give -1 for no drawing, null or empty text.
    EXPECT_EQ(m_level->GetCellDrawingId(0), -1);
    EXPECT_EQ(m_level->GetDrawing(7u), nullptr);
    EXPECT_EQ(m_level->GetCellAnnotation(3), UT_String());
}

TEST_F(DrawingLevelCells, CreateAndDeleteCellsGrowAndShrinkAsAsked)
{
    struct Case
    {
        int cells;
        int frame;
        bool insert;
        int count;
        // Without inserting, the row grows just enough to hold the new cells: 3 cells with 4
        // created at frame 2 become 6, and creating 1 at frame 1 leaves 3. Inserting pushes later
        // cells back, so 2 at frame 1 make 5. Inserting 2 at frame 5, past the end, makes 8.
        std::size_t expected;
    } const cases[] = {
        {3, 5, false, 1, 6}, {3, 5, true, 2, 8}, {3, 1, true, 2, 5}, {3, 1, false, 1, 3}, {3, 2, false, 4, 6}};
    for (const Case& c : cases) {
        m_level = std::unique_ptr<AS_VectorGraphicLevelObj>(AS_VectorGraphicLevelObj::BuildLevel(UT_String("B"), 1));
        m_level->SetCellDrawingId(m_level->CreateDrawing(), 0, unsigned(c.cells));
        m_level->CreateCells(c.frame, c.insert, c.count);
        EXPECT_EQ(m_level->GetCellCount(), c.expected) << c.frame << " " << c.insert << " " << c.count;
        // New cells must be empty, including those that took the place of a cell with a drawing.
        for (int f = c.frame; f < c.frame + c.count; ++f)
            EXPECT_EQ(m_level->GetCellDrawingId(unsigned(f)), -1) << f;
    }

    m_level->SetCellDrawingId(1002, 0, 5);
    // The count of 10 reaches past the end and is cut to what is there, which leaves frames 0 and
    // 1. The second call starts right at the end and changes nothing.
    m_level->DeleteCells(2, 10, true);
    EXPECT_EQ(m_level->GetCellCount(), 2u);
    m_level->DeleteCells(2, 10, true);
    EXPECT_EQ(m_level->GetCellCount(), 2u);
}

TEST_F(DrawingLevelCells, ExposuresAndRetimingFollowTheRunsOfCells)
{
    Expose(*m_level, {"A", "A", "B", "B", "B", "C"});
    int frame = 3;
    // Frame 3 lies in the run of B from 2 to 4. The call returns the run's length, 3, and moves
    // the frame passed in back to its start, 2.
    EXPECT_EQ(m_level->GetCurrentExposure(frame), 3);
    EXPECT_EQ(frame, 2);
    std::vector<int> lengths;
    m_level->GetRangeTiming(1, 5, lengths);
    // The range starts in the middle of the run of A, which is still counted in full with 2 cells.
    EXPECT_EQ(lengths, (std::vector<int>{2, 3, 1}));

    int first = 0;
    int end = 0;
    // The run of B at frame 3 is shortened from 3 cells to 2 and C moves up. The changed range
    // comes back as 2 to 4, with the end not included.
    m_level->SetTiming(3, 1, 2, first, end);
    EXPECT_EQ(ExposedNames(*m_level), Names({"A", "A", "B", "B", "C"}));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(end, 4);
    // Asks for 6 frames although 5 are left. Each of the three runs is cut to one cell.
    m_level->SetTiming(0, 6, 1, first, end);
    EXPECT_EQ(ExposedNames(*m_level), Names({"A", "B", "C"}));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(end, 3);
    // Frame 9 lies past the last cell, so nothing changes and both ends are set to -1.
    m_level->SetTiming(9, 1, 2, first, end);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(end, -1);
}

TEST_F(DrawingLevelCells, EmptyCellsCountAsAnExposureOnlyBeforeADrawing)
{
    Expose(*m_level, {"A", "A", "-", "-"});
    int frame = 2;
    // The empty cells at the end have no drawing after them, so each counts alone, as 1. In the
    // next layout the two before B count together, as 2.
    EXPECT_EQ(m_level->GetCurrentExposure(frame), 1);
    Expose(*m_level, {"A", "-", "-", "B"});
    frame = 1;
    EXPECT_EQ(m_level->GetCurrentExposure(frame), 2);
    EXPECT_EQ(frame, 1);
    EXPECT_EQ(m_level->Range(), 4);
    EXPECT_TRUE(m_level->IsEmpty(1, 2));
    // The longer range reaches B at frame 3, so it is not empty.
    EXPECT_FALSE(m_level->IsEmpty(1, 3));
}

TEST_F(DrawingLevelCells, EmptyingKeyCellsLetsThePreviousDrawingRunOn)
{
    DD_DropMode mode;
    mode.m_removeMode = DD_DropMode::eEmptyInPlace;
    mode.m_drawingTiming = true;
    mode.m_autoExtendExposure = true;
    for (bool keyframes : {true, false}) {
        m_level = std::unique_ptr<AS_VectorGraphicLevelObj>(AS_VectorGraphicLevelObj::BuildLevel(UT_String("B"), 1));
        Expose(*m_level, {"A", "A", "B", "B", "B", "C"});
        mode.m_keyframeMode = keyframes;
        // Asked before the deletion, while the cells are still in place. In keyframe mode the
        // single cell at frame 2 stands for the whole run of B, 3 cells; otherwise it is just that
        // cell.
        EXPECT_EQ(m_level->ComputeDeleteCellsRange(2, 1, mode, -1), keyframes ? 3 : 1);
        m_level->DeleteCells(2, 1, mode, -1);
        // The emptied cells are taken over by A before them. C keeps its frame in both cases,
        // because emptying in place never shortens the row.
        EXPECT_EQ(ExposedNames(*m_level),
                  keyframes ? Names({"A", "A", "A", "A", "A", "C"}) : Names({"A", "A", "A", "B", "B", "C"}));
    }
}

TEST_F(DrawingLevelCells, CellNamesExposeDrawingsByNameIgnoringCase)
{
    Expose(*m_level, {"A", "B"});
    // No drawing is called "x", so the two named cells stay empty, but the row still grows from 2
    // cells to 6 to reach them.
    m_level->SetCellName(UT_String("x"), 4, 2);
    EXPECT_EQ(ExposedNames(*m_level), Names({"A", "B", "-", "-", "-", "-"}));
    m_level->SetCellName(UT_String("b"), 0, 1);
    EXPECT_EQ(ExposedNames(*m_level)[0], UT_String("B"));
    EXPECT_EQ(m_level->GetCellName(0u), UT_String("Bob-B"));
    AS_MediaName name;
    m_level->GetCellName(2u, name);
    EXPECT_EQ(name.m_name, UT_String("Bob"));
    // An empty cell still gives the level's name, with one item that is an empty string.
    EXPECT_EQ(name.m_items, Names({""}));
}

TEST_F(DrawingLevelCells, NameColumnSortsNumbersByValue)
{
    std::vector<AS_MediaName> column;
    m_level->GetNameCol(column);
    EXPECT_TRUE(column.empty());
    for (const char* name : {"10", "2", "b", "A"})
        m_level->CreateDrawing(UT_String(name));
    m_level->GetNameCol(column);
    ASSERT_EQ(column.size(), 1u);
    // Names that start with a number come first, by value, so 2 goes before 10 although "10" is
    // smaller as text. The others follow, ignoring case, so A comes before b.
    EXPECT_EQ(column[0].m_items, Names({"2", "10", "A", "b"}));
    EXPECT_TRUE(AS_DrawingLevelObj::DrawingNameSortPred(UT_String("2a"), UT_String("10")));
    EXPECT_TRUE(AS_DrawingLevelObj::DrawingNameSortPred(UT_String("10"), UT_String("abc")));
}

TEST_F(DrawingLevelCells, StoredLevelKeepsCellsAnnotationsAndDrawingContents)
{
    Expose(*m_level, {"A", "-", "B"});
    m_level->SetCellAnnotation(2, UT_String("hold"));
    m_level->GetDrawing(UT_String("A"))->SetDrawingObj(MakeVectorContent(3, 1));
    m_level->SetRotationPivot(C3DPoint{1.0f, 2.0f, 0.0f});
    for (int version : {53}) {
        DB_MemFile stream;
        CPersistentStore writer(stream, true);
        writer.SetFileVersion(version);
        writer.StoreObject(m_level.get());
        // Rewinds the stream, so the reader starts at the first byte written.
        stream.Reset();
        CPersistentStore reader(stream, true);
        reader.SetFileVersion(version);
        std::unique_ptr<CPersistentObjBase> object(reader.LoadDynamic());
        auto* loaded = dynamic_cast<AS_VectorGraphicLevelObj*>(object.get());
        ASSERT_NE(loaded, nullptr) << version;
        EXPECT_EQ(ExposedNames(*loaded), Names({"A", "-", "B"})) << version;
        EXPECT_EQ(loaded->GetCellAnnotation(2), UT_String("hold"));
        EXPECT_EQ(loaded->GetRotationPivot().GetY(), 2.0f);
        AS_DopeSheetDrawingObj* drawing = loaded->GetDrawing(UT_String("A"));
        // The loaded drawing is a different object, so the stored bytes are compared and not the
        // pointers.
        EXPECT_EQ(ContentBytes(drawing->GetDrawingObj()),
                  ContentBytes(m_level->GetDrawing(UT_String("A"))->GetDrawingObj()));
        // From a memory stream the content must still reach its file at the next save.
        EXPECT_TRUE(drawing->IsDrawingModified());
        EXPECT_FALSE(drawing->IsDrawingFileShouldExists());
    }
}

TEST_F(DrawingLevelCells, OldFilesHoldTheCellsBeforeTheElementProperties)
{
    Expose(*m_level, {"A", "-", "A"});
    m_level->SetRotation(30.0);
    DB_MemFile stream;
    CPersistentStore writer(stream, false);
    writer.SetFileVersion(31);
    m_level->StoreWithoutCommon(writer);
    std::vector<unsigned char> const bytes = BytesOf(stream);
    // Level id, annotation, clone number, then the cell count.
    std::size_t const cellsAt = 4 + 4 + 4;
    // Makes sure the count is there before it is read. Only its lowest byte is compared, which is
    // enough for 3 cells.
    ASSERT_GT(bytes.size(), cellsAt + 4);
    EXPECT_EQ(bytes[cellsAt], 3u);

    stream.Reset();
    CPersistentStore reader(stream, false);
    reader.SetFileVersion(31);
    AS_VectorGraphicLevelObj loaded;
    loaded.LoadWithoutCommon(reader);
    // Only the level's own part is stored, without the shared data, so cells are compared by
    // drawing id and not by drawing name.
    EXPECT_EQ(loaded.GetCellDrawingId(2), m_level->GetCellDrawingId(2));
    EXPECT_EQ(loaded.GetRotation(), 30.0);
    // No byte may be left over: a part read in the wrong order or size would show up here even if
    // the values above matched.
    EXPECT_EQ(stream.GetBytesLeft(), 0u);
}

TEST_F(DrawingLevelCells, LoadingIntoALevelThatHasSharedDataReadsThePartsInOrder)
{
    Expose(*m_level, {"A", "B"});
    m_level->SetRotation(45.0);
    DB_MemFile stream;
    CPersistentStore writer(stream, true);
    m_level->Store(writer);
    stream.Reset();
    CPersistentStore reader(stream, true);
    // The target already has shared data of its own, under another name. Loading must put the
    // stored drawings into it, as the names A and B are looked up there afterwards.
    std::unique_ptr<AS_VectorGraphicLevelObj> target(AS_VectorGraphicLevelObj::BuildLevel(UT_String("Old"), 2001));
    target->Load(reader);
    EXPECT_EQ(ExposedNames(*target), Names({"A", "B"}));
    EXPECT_EQ(target->GetRotation(), 45.0);
    EXPECT_EQ(stream.GetBytesLeft(), 0u);
}

TEST(DrawingKey, StoresSceneSharedLevelAndDrawingInThatOrder)
{
    AS_DrawingKey const key(AS_DopeSheetId(3), AS_CommonLevelId(2005), 1002);
    DB_MemFile stream;
    CPersistentStore writer(stream, true);
    writer << key;
    // Each id takes four bytes, lowest first: 3 is 3, 0, 0, 0; 2005 is 0x7D5, so 0xD5, 7; 1002 is
    // 0x3EA, so 0xEA, 3.
    EXPECT_EQ(BytesOf(stream), (std::vector<unsigned char>{3, 0, 0, 0, 0xD5, 7, 0, 0, 0xEA, 3, 0, 0}));
    stream.Reset();
    CPersistentStore reader(stream, true);
    AS_DrawingKey loaded;
    reader >> loaded;
    EXPECT_EQ(loaded, key);
}

TEST(DopeSheetDrawing, CopyTakesTheContentAndTemplateIdsCountAsUnchangedUntilEdited)
{
    AS_DopeSheetDrawingObj source;
    source.SetDrawingObj(MakeVectorContent(1, 1));
    GR_DrawingObj* content = source.GetDrawingObj();
    {
        // Copying moves the content out of the source, which is left with null, so the two never
        // hold the same object.
        AS_DopeSheetDrawingObj copy(source);
        EXPECT_EQ(source.GetDrawingObj(), nullptr);
        EXPECT_EQ(copy.GetDrawingObj(), content);
        EXPECT_TRUE(copy.IsDrawingModifiedSinceCreated());
        // This call and the next differ in the second id alone, and only the next makes the
        // drawing count as unchanged.
        copy.SetTemplateId(UT_Id(), UT_Id(0), UT_Id(0));
        EXPECT_TRUE(copy.IsDrawingModifiedSinceCreated());
        copy.SetTemplateId(UT_Id(), UT_Id(), UT_Id(0));
        EXPECT_FALSE(copy.IsDrawingModifiedSinceCreated());
        // The flag is updated on the content itself and not through the copy, and the copy still
        // reports the change.
        content->UpdateModificationFlags();
        EXPECT_TRUE(copy.IsDrawingModifiedSinceCreated());
    }
}
