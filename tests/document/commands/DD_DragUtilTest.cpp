/*
 * Checks the way of dragged data through a stream: a payload is stored under a drop mode, read
 * back, split into its level and file parts, and dropped into cells. The stream tests use small
 * hand-made payloads to look at mode merging, versions and refused data. The cell tests copy real
 * cells, drop the bytes into the Ink or Paint level and compare exposure and drawing content
 * before and after undo and redo. Damaged copies of the same bytes show that a drop which fails
 * part of the way leaves the level as it was.
 */
#include "document/commands/DD_DragUtil.h"

#include "CellTestSupport.h"
#include "document/commands/DC_ClipBoardInfo.h"
#include "document/dragdrop/DD_DragFile.h"
#include "document/dragdrop/DD_DragImageFileDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/dragdrop/DD_DragObjectDataList.h"
#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/DrawingLevelTestSupport.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

// A stream holding the payload under the drop mode, written at the store's own version.
std::unique_ptr<DB_MemFile> Stream(const DD_DragObject& payload, const DD_DropMode& mode)
{
    auto stream = std::make_unique<DB_MemFile>();
    {
        // The store lives in a scope of its own, so writing is over before the stream is rewound
        // for the reader.
        CPersistentStore store(*stream, true);
        DD_DragUtil::StoreDragObjectToStore(store, payload, mode);
    }
    stream->Reset();
    return stream;
}

std::unique_ptr<DD_DragObject> CellPayload(int dataVersion)
{
    // One descriptor with an empty level list is enough for tests that look only at the mode, the
    // version and the types of the two parts. Both lists are released into the payload, which
    // takes the raw pointers.
    auto descriptors = std::make_unique<DD_DragLevelDescriptorList>();
    descriptors->AddObjectDescriptor(new DD_DragVectorLevelDescriptor(1), true);
    auto levels = std::make_unique<DD_DragLevelList>();
    return std::make_unique<DD_DragObject>(levels.release(), descriptors.release(), dataVersion);
}

TEST(DD_DragUtilStream, StoredModeIsMergedAsTheOptionsSay)
{
    // The stored mode differs from the caller's in every option the test compares, so each
    // expected value shows which side it came from.
    DD_DropMode stored(true, false, false);
    stored.m_drawingMode = 1;
    stored.m_velocity = false;
    stored.m_updateColors = true;
    stored.m_writeMode = DD_DropMode::eInsert;
    const auto stream = Stream(*CellPayload(53), stored);

    struct Case
    {
        bool keepOptions;
        int callerDrawingMode;
        int drawingMode;
        bool velocity;
        bool updateColors;
    };
    // Without keepOptions the stored drawing mode, velocity and color setting win. With it the
    // caller's velocity and color setting stay, and so does drawing mode 0; a caller's drawing
    // mode of 2, however, still gives way to the stored 1.
    for (const Case c : {Case{false, 1, 1, false, true}, Case{false, 0, 1, false, true}, Case{true, 0, 0, true, false},
                         Case{true, 2, 1, true, false}}) {
        DD_DropMode mode(false, true, false);
        mode.m_drawingMode = c.callerDrawingMode;
        mode.m_writeMode = DD_DropMode::eOverwrite;
        // All cases read the same stream, and the previous read left it further on.
        stream->Reset();
        CPersistentStore store(*stream, true);
        const std::unique_ptr<DD_DragObject> payload(DD_DragUtil::GetDragObjectFromStore(store, mode, c.keepOptions));
        EXPECT_EQ(mode.m_drawingMode, c.drawingMode);
        EXPECT_EQ(mode.m_velocity, c.velocity);
        EXPECT_EQ(mode.m_updateColors, c.updateColors);
        // Move, copy and write mode stay the caller's in each case, whatever keepOptions says:
        // they belong to the drop being made, not to the stored data.
        EXPECT_TRUE(mode.m_move);
        EXPECT_FALSE(mode.m_copy);
        EXPECT_EQ(mode.m_writeMode, DD_DropMode::eOverwrite);
    }
}

TEST(DD_DragUtilStream, ObjectsAreReadAtTheDataVersionAndTheStoreGetsItsOwnBack)
{
    // The payload carries data version 40, while the store around it is written at its current
    // version.
    const auto stream = Stream(*CellPayload(40), DD_DropMode());
    CPersistentStore store(*stream, true);
    DD_DropMode mode;
    const std::unique_ptr<DD_DragObject> payload(DD_DragUtil::GetDragObjectFromStore(store, mode, false));
    EXPECT_EQ(payload->GetDataVersion(), 40);
    // The old version applies only while the objects are read. If it stayed on the store, whatever
    // is read from it next would be taken for the old layout.
    EXPECT_EQ(store.GetFileVersion(), CPersistentStore::kCurrentFileVersion);
}

TEST(DD_DragUtilStream, ADescriptorWhereTheDataBelongsIsRefused)
{
    // Both halves are descriptor lists. Such a payload can be stored without complaint, so the
    // type has to be checked when it is read.
    auto descriptors = std::make_unique<DD_DragLevelDescriptorList>();
    auto notData = std::make_unique<DD_DragLevelDescriptorList>();
    const DD_DragObject payload(notData.release(), descriptors.release(), 53);
    const auto stream = Stream(payload, DD_DropMode());
    CPersistentStore store(*stream, true);
    DD_DropMode mode;
    EXPECT_THROW(DD_DragUtil::GetDragObjectFromStore(store, mode, false), DB_Exception);
    // The version has to be put back on the way out through the exception as well.
    EXPECT_EQ(store.GetFileVersion(), CPersistentStore::kCurrentFileVersion);
}

TEST(DD_DragUtilStream, SplittingFindsTheLevelAndFilePairs)
{
    // GetDragInfo fills these six pointers and leaves null where the payload has no such part.
    // They are never deleted here, and each payload outlives the checks on them.
    DD_DragLevelDescriptorList* levelDescriptors = nullptr;
    DD_DragLevelList* levels = nullptr;
    DD_DragFileDescriptor* fileDescriptor = nullptr;
    DD_DragFile* file = nullptr;
    DD_DragObjectDescriptorList* descriptorList = nullptr;
    DD_DragObjectDataList* dataList = nullptr;

    const auto cells = CellPayload(53);
    DD_DragUtil::GetDragInfo(*cells, levelDescriptors, levels, fileDescriptor, file, descriptorList, dataList);
    EXPECT_NE(levelDescriptors, nullptr);
    EXPECT_NE(levels, nullptr);
    // For plain cells the level descriptors are themselves the descriptor list, so both pointers
    // name one object. The levels are the data directly, without a list around them, hence the
    // null dataList.
    EXPECT_EQ(descriptorList, levelDescriptors);
    EXPECT_EQ(fileDescriptor, nullptr);
    EXPECT_EQ(dataList, nullptr);

    // Here both halves are lists, matched by position: levels come first in each and the file
    // second.
    auto templateDescriptors = std::make_unique<DD_DragObjectDescriptorList>();
    templateDescriptors->AddObjectDescriptor(new DD_DragLevelDescriptorList(), true);
    templateDescriptors->AddObjectDescriptor(new DD_DragImageFileDescriptor(), true);
    auto templateData = std::make_unique<DD_DragObjectDataList>();
    templateData->AddData(new DD_DragLevelList(), true);
    templateData->AddData(new DD_DragFile(), true);
    const DD_DragObject templatePayload(templateData.release(), templateDescriptors.release(), 53);
    // fileDescriptor and dataList were null after the first call, so values in them now come from
    // this payload.
    DD_DragUtil::GetDragInfo(templatePayload, levelDescriptors, levels, fileDescriptor, file, descriptorList, dataList);
    EXPECT_NE(levelDescriptors, nullptr);
    EXPECT_NE(levels, nullptr);
    EXPECT_NE(fileDescriptor, nullptr);
    EXPECT_NE(file, nullptr);
    EXPECT_NE(descriptorList, nullptr);
    EXPECT_NE(dataList, nullptr);
}

class DD_DragUtilCells : public CellCommandTest
{
protected:
    using Bytes = std::vector<unsigned char>;
    using Drawings = std::vector<std::pair<UT_String, Bytes>>;

    // Each drawing of the level, by name, with its content.
    static Drawings DrawingsOf(const AS_DrawingLevelObj& level)
    {
        Drawings drawings;
        for (auto it = level.BeginDrawing(); it != level.EndDrawing(); ++it) {
            // A drawing without loaded content is recorded with no bytes, so it can still be
            // compared and differs from one whose content is there.
            const GR_DrawingObj* content = it->second.GetLoadedDrawingObj();
            drawings.emplace_back(it->second.GetNameSuffix(),
                                  content ? DrawingLevelTestSupport::ContentBytes(content) : Bytes());
        }
        return drawings;
    }
    // Gives the drawings of the level content of their own, different for each seed.
    static void Fill(AS_DrawingLevelObj& level, int seed)
    {
        // The seed is raised before use: Fill(level, 0) starts at 1 and Fill(level, 100) at 101.
        // Two fills of one level differ throughout only if their seeds are further apart than the
        // level has drawings.
        for (auto it = level.BeginDrawing(); it != level.EndDrawing(); ++it)
            it->second.SetDrawingObj(DrawingLevelTestSupport::MakeVectorContent(3, ++seed));
    }
    // The cells of the Ink level with their drawings' content, as copying them stores them.
    static Bytes CopiedInk(const AS_CellIterator& cells)
    {
        // The result is a plain copy of the bytes, so it keeps the content of this moment even
        // when the level is edited afterwards.
        const std::unique_ptr<DB_MemFile> stream(
            DD_DragUtil::StoreSelection(cells, DD_DragMode(), DD_DropMode::GetClipBoardDefault()));
        return BytesOf(*stream);
    }
    // Drops the bytes at the top left of the cells and returns the drop's undo.
    UT_Command* Drop(const Bytes& bytes, AS_CellIterator cells)
    {
        // Stream and store end with this call, so the returned undo has to work without them. The
        // caller owns the command, and a DB_Exception from damaged bytes passes through to it.
        const std::unique_ptr<DB_MemFile> stream = StreamOf(bytes);
        CPersistentStore store(*stream, true);
        unsigned columns = 0;
        unsigned frames = 0;
        return DD_DragUtil::LoadSelection(false, m_project.get(), cells, store, DD_DropMode::GetClipBoardDefault(),
                                          false, true, false, columns, frames);
    }
};

// The mode given by the caller is 1, yet 2 is stored: the choice is fixed when the selection is
// written.
TEST_F(DD_DragUtilCells, StoredSelectionsAlwaysCarryDrawingModeTwo)
{
    DD_DropMode given;
    given.m_drawingMode = 1;
    const std::unique_ptr<DB_MemFile> stream(DD_DragUtil::StoreSelection(Select(*m_ink, 0, 1), DD_DragMode(), given));
    CPersistentStore store(*stream, true);
    // The drop mode stands at the front of the stream, so it can be read without the payload
    // behind it.
    DD_DropMode stored;
    store >> stored;
    EXPECT_EQ(stored.m_drawingMode, 2);
}

// A drawing whose stored content is damaged stops a drop half-way: the cells written before it are taken back.
TEST_F(DD_DragUtilCells, ADropStoppedByDamagedContentLeavesTheCellsAsTheyWere)
{
    int seed = 0;
    for (auto it = m_ink->BeginDrawing(); it != m_ink->EndDrawing(); ++it)
        it->second.SetDrawingObj(DrawingLevelTestSupport::MakeVectorContent(3, ++seed));
    const std::unique_ptr<DB_MemFile> stream(
        DD_DragUtil::StoreSelection(Select(*m_ink, 0, 4), DD_DragMode(), DD_DropMode::GetClipBoardDefault()));
    const std::vector<unsigned char> whole = BytesOf(*stream);
    int thrown = 0;
    // One byte is damaged per round, at every fifth position from a third of the way in. The xor
    // with 0xff flips all eight bits, so the byte is sure to change.
    for (std::size_t at = whole.size() / 3; at < whole.size(); at += 5) {
        std::vector<unsigned char> damaged = whole;
        damaged[at] ^= 0xff;
        const std::unique_ptr<DB_MemFile> bytes = StreamOf(damaged);
        CPersistentStore store(*bytes, true);
        AS_CellIterator target = Select(*m_paint, 0, 0);
        unsigned columns = 0;
        unsigned frames = 0;
        // A damaged byte need not stop the drop. If it does, LoadSelection itself must have taken
        // the cells back before throwing; if it doesn't, the undo does so. Either way the level
        // has to end up the same, and an exception of another type would fail the test.
        try {
            std::unique_ptr<UT_Command> undo(DD_DragUtil::LoadSelection(false, m_project.get(), target, store,
                                                                        DD_DropMode::GetClipBoardDefault(), false,
                                                                        false, false, columns, frames));
            if (undo)
                std::unique_ptr<UT_Command>(undo->Execute());
        } catch (const DB_Exception&) {
            ++thrown;
        }
        // Empty cells left behind the third frame show nothing and are dropped before comparing.
        // The limit of 3 keeps the original cells in the comparison even if they had been emptied.
        std::vector<UT_String> shown = Exposed(*m_paint);
        while (shown.size() > 3 && shown.back() == UT_String("-"))
            shown.pop_back();
        EXPECT_EQ(shown, Names({"A", "B", "B"})) << "byte " << at;
    }
    // Without at least one refused drop, the loop would only have tested undo.
    EXPECT_GT(thrown, 0);
}

// Dropping cells back into the level they came from gives the drawings the dropped content: undo must give back the
// content they had, which the user may have changed since the copy.
TEST_F(DD_DragUtilCells, UndoingADropGivesReplacedDrawingsTheirContentBack)
{
    // Three states are told apart here: the content at the copy, the edited content, and the mix
    // after the drop. Frames 0 to 2 show "1", "1" and "2", so "3" stays out of the copy.
    Fill(*m_ink, 0);
    const Bytes copied = CopiedInk(Select(*m_ink, 0, 2));
    const Drawings atCopy = DrawingsOf(*m_ink);
    Fill(*m_ink, 100);
    const Drawings edited = DrawingsOf(*m_ink);
    // If both fills gave the same content, the later comparisons would pass without the drop
    // having replaced anything.
    ASSERT_NE(edited, atCopy);

    UT_Command* undo = Drop(copied, Select(*m_ink, 0, 0));
    ASSERT_NE(undo, nullptr);
    History().AddUndo(undo, UT_String("Paste"));
    const Drawings dropped = DrawingsOf(*m_ink);
    EXPECT_EQ(dropped[0], atCopy[0]); // "1", exposed in the copied frames, took the copied content
    EXPECT_EQ(dropped[2], edited[2]); // "3" was not copied
    // The cells went back to the frames they came from, so only content changes, not exposure.
    EXPECT_EQ(Exposed(*m_ink), Names({"1", "1", "2", "-", "3"}));

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DrawingsOf(*m_ink), edited);
    EXPECT_EQ(Exposed(*m_ink), Names({"1", "1", "2", "-", "3"}));
    // Undo runs a second time because redo has to save the edited content again; an undo that
    // works only once would pass without this step.
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(DrawingsOf(*m_ink), dropped);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DrawingsOf(*m_ink), edited);
}

// A drop that damaged content stops half-way takes back the drawings it made in another level, and gives the
// drawings whose content it had replaced in the level the cells came from their own content back.
TEST_F(DD_DragUtilCells, ADropStoppedByDamagedContentLeavesTheDrawingsAsTheyWere)
{
    Fill(*m_ink, 0);
    const Bytes whole = CopiedInk(Select(*m_ink, 0, 4));
    // New content after the copy makes a replacement visible: with the old content still in Ink, a
    // drawing that was never given back would look right.
    Fill(*m_ink, 100);
    // The two levels take different paths. In Paint the drop makes new drawings that have to go
    // away again, in Ink it overwrites drawings that have to be restored.
    for (AS_DrawingLevelObj* target : {m_paint, m_ink}) {
        SCOPED_TRACE(target->GetLevelName().utf8());
        // Taken once, ahead of all rounds, so leftovers of one failed drop would show in the
        // following comparisons too.
        const Drawings before = DrawingsOf(*target);
        int thrown = 0;
        for (std::size_t at = whole.size() / 3; at < whole.size(); at += 5) {
            Bytes damaged = whole;
            damaged[at] ^= 0xff;
            try {
                std::unique_ptr<UT_Command> undo(Drop(damaged, Select(*target, 0, 0)));
                // A drop that gets through is undone at once, which brings both outcomes back to
                // the same expected state.
                if (undo)
                    std::unique_ptr<UT_Command>(undo->Execute());
            } catch (const DB_Exception&) {
                ++thrown;
            }
            EXPECT_EQ(DrawingsOf(*target), before) << "byte " << at;
        }
        EXPECT_GT(thrown, 0);
    }
}

// What the level shows, without the empty cells after its last drawing.
std::vector<UT_String> Shown(const AS_DrawingLevelObj& level)
{
    // Gaps between drawings stay in the list as "-", and a level with nothing exposed gives an
    // empty list.
    std::vector<UT_String> shown = DrawingLevelTestSupport::ExposedNames(level);
    while (!shown.empty() && shown.back() == UT_String("-"))
        shown.pop_back();
    return shown;
}

// With drawing timing and auto-extend exposure on, a level that ends before the drop frame has its last exposure
// lengthened up to the dropped cells; undo takes both back.
TEST_F(DD_DragUtilCells, ADropPastTheEndExtendsTheLastExposureWhenTheModeAsks)
{
    const Bytes copied = CopiedInk(Select(*m_ink, 0, 1));
    const std::vector<UT_String> before = Shown(*m_paint);
    struct Case
    {
        int frame;
        bool extend;
        std::vector<UT_String> dropped;
    };
    // The copy holds "1" for two frames. Dropped at 6, it lands in frames 6 and 7, and the gap
    // from 3 to 5 is filled with B or stays empty, depending on the mode. Dropped at 3, it follows
    // directly on the last B, so there is nothing to extend.
    const Case cases[] = {{6, true, Names({"A", "B", "B", "B", "B", "B", "1", "1"})},
                          {6, false, Names({"A", "B", "B", "-", "-", "-", "1", "1"})},
                          {3, true, Names({"A", "B", "B", "1", "1"})}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << " " << c.extend);
        DD_DropMode mode = DD_DropMode::GetClipBoardDefault();
        mode.m_autoExtendExposure = c.extend;
        const std::unique_ptr<DB_MemFile> stream = StreamOf(copied);
        CPersistentStore store(*stream, true);
        AS_CellIterator cells = Select(*m_paint, c.frame, c.frame);
        unsigned columns = 0;
        unsigned frames = 0;
        UT_Command* undo =
            DD_DragUtil::LoadSelection(false, m_project.get(), cells, store, mode, false, true, true, columns, frames);
        ASSERT_NE(undo, nullptr);
        // From here on the command is run through the history, which takes undo and redo in turn.
        History().AddUndo(undo, UT_String("Paste"));
        EXPECT_EQ(Shown(*m_paint), c.dropped);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Shown(*m_paint), before);
        // The drawings the drop made went with it.
        EXPECT_EQ(m_paint->FindDrawing(UT_String("1")), -1);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(Shown(*m_paint), c.dropped);
        // This last undo also gives the next case the level it expects.
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Shown(*m_paint), before);
    }
}

} // namespace
