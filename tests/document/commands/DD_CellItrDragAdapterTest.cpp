/*
 * Checks how a selection of columns and frames becomes a drag payload, travels through a memory
 * stream and lands in a scene, either as new levels or as cells in columns that are there. The
 * first tests compare the strings of three-letter level codes that decide whether a drop is
 * allowed. The fixture tests then build a source scene holding one level of each kind, store it,
 * reload it and compare whole scene records before the drop, after it, and after undo and redo.
 * Failure tests hold the adapter to one rule: a refused or interrupted drop leaves the scene
 * record as it was. The last group drops cells of one drawing level into another and checks
 * timing, length, notifications and the modes of the undo command.
 */
#include "document/commands/DD_CellItrDragAdapter.h"

#include "CellTestSupport.h"
#include "DragDropTestSupport.h"
#include "document/commands/DC_CellCommand.h"
#include "document/commands/DD_DragUtil.h"
#include "document/dragdrop/DD_DragBitmapLevelDescriptor.h"
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragLevel.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragPegLevelDescriptor.h"
#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/DrawingLevelTestSupport.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace DragDropTest;
using Bytes = std::vector<unsigned char>;
using Kind = AS_DopeSheetUpdateData;

std::vector<UT_String> Texts(std::initializer_list<const char*> texts)
{
    std::vector<UT_String> result;
    for (const char* text : texts)
        result.emplace_back(text);
    return result;
}

// --- Compare codes and the drop test --------------------------------------------------------------------------

TEST(DD_CellItrDragAdapterCodes, TheDropTestComparesCodesFromTheColumnOn)
{
    // The first flag alone is set here, and drops in this mode pass whenever the codes fit.
    const DD_DropMode copy(true, false, false);
    // Each code takes three characters, so column n starts at character 3n. Column 1 leaves
    // "VECSNDVEC", which begins with "VECSND" and accepts it; column 2 leaves "SNDVEC", which does
    // not. At column 3 the remaining "VEC" is too short for two codes but enough for the single
    // "VEC" of the last case.
    const std::string target = "PEGVECSNDVEC";
    struct Case
    {
        std::string dragged;
        int column;
        bool drops;
    };
    const Case cases[] = {
        {"VECSND", 1, true},   {"VECSND", 0, false},
        {"VECSND", 2, false},  {"VECSND", 3, false}, // the target ends after one more code
        {"VECSND", 4, false},                        // no character left
        {"VECSND", -1, false},                       // no column before the first
        {"", 1, false},                              // nothing dragged drops nothing
        {"VEC", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragged + " at " + std::to_string(c.column));
        EXPECT_EQ(DD_CellItrDragAdapter::CanDrop(copy, c.dragged, target, DragColumn(c.column)).IsDrop(), c.drops);
    }
    // Without a column the comparison starts at the first code: "PEG" fits there, while "VEC" is
    // refused although the target holds it further on.
    EXPECT_TRUE(DD_CellItrDragAdapter::CanDrop(copy, "PEG", target).IsDrop());
    EXPECT_FALSE(DD_CellItrDragAdapter::CanDrop(copy, "VEC", target).IsDrop());
    // Two characters are less than one code, so a target cut short has to be refused without
    // reading past its end.
    EXPECT_FALSE(DD_CellItrDragAdapter::CanDrop(copy, "VEC", "VE", DragColumn(0)).IsDrop());
    // These codes fit at column 1, as the first case shows, so the refusal comes from the mode
    // alone.
    EXPECT_FALSE(
        DD_CellItrDragAdapter::CanDrop(DD_DropMode(false, false, true), "VECSND", target, DragColumn(1)).IsDrop());
    // The given mode comes back whole.
    DD_DropMode asked(false, true, false);
    asked.m_writeMode = DD_DropMode::eInsert;
    asked.m_drawingMode = 1;
    EXPECT_EQ(DD_CellItrDragAdapter::CanDrop(asked, "VECSND", target, DragColumn(1)), asked);
}

TEST(DD_CellItrDragAdapterCodes, TheColumnListTestJoinsTheListedColumnsAndRefusesOnesTheTargetLacks)
{
    const DD_DropMode copy(true, false, false);
    // Columns 0, 1 and 2 stand for VEC, BMP and SND. The codes are joined in the order of the
    // list, not of the target: {2, 0} gives "SNDVEC" and matches, {2, 1} gives "SNDBMP" and does
    // not. The listed columns need not be neighbours.
    const std::string target = "VECBMPSND";
    struct Case
    {
        std::string dragged;
        AS_COVisIdxCol columns;
        bool drops;
    };
    const Case cases[] = {
        {"SNDVEC", {DragColumn(2), DragColumn(0)}, true},
        {"SNDVEC", {DragColumn(2), DragColumn(1)}, false},
        {"SNDVEC", {DragColumn(2)}, false},                 // shorter than the dragged codes
        {"SND", {DragColumn(2), DragColumn(7)}, true},      // enough before the column the target lacks
        {"SNDVEC", {DragColumn(2), DragColumn(7)}, false},  // a column beyond the target is refused, not thrown
        {"SNDVEC", {DragColumn(2), DragColumn(-3)}, false}, // so is one before it
        {"", {DragColumn(0)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragged + " over " + std::to_string(c.columns.size()) + " columns");
        EXPECT_EQ(DD_CellItrDragAdapter::CanDrop(copy, c.dragged, target, c.columns).IsDrop(), c.drops);
    }
    // The code fits column 0, so again it is the mode that refuses.
    EXPECT_FALSE(
        DD_CellItrDragAdapter::CanDrop(DD_DropMode(false, false, true), "VEC", target, {DragColumn(0)}).IsDrop());
    EXPECT_FALSE(DD_CellItrDragAdapter::CanDrop(copy, "VEC", "", {DragColumn(0)}).IsDrop());
}

// --- Building ---------------------------------------------------------------------------------------------------

class DD_CellItrDragAdapterTest : public DragDropCommandTest
{
protected:
    // The ids come back in display order, so m_ids[i] belongs to column i; m_ids[1], for example,
    // is the level named Ink. Tests rely on this to go from a column to its level object.
    void SetUp() override
    {
        DragDropCommandTest::SetUp();
        m_source = AddEmptyScene("Source");
        m_ids = AddEveryKind(*m_source);
    }

    AS_SPCompositionOrder& Order(CDopeSheetObj& scene) { return *scene.GetSPCompositionOrder(); }
    // Needs a payload that was really built, because the pointer is dereferenced before the cast.
    // A payload refused by its constructor has null here, so the test for that case compares the
    // raw pointers instead. A descriptor of another type makes the reference cast throw
    // std::bad_cast, which fails the test.
    static const DD_DragLevelDescriptorList& Descriptors(const DD_DragObject& payload)
    {
        return dynamic_cast<const DD_DragLevelDescriptorList&>(*payload.GetDragObjectDescriptor());
    }
    static const DD_DragLevelList& Levels(const DD_DragObject& payload)
    {
        return dynamic_cast<const DD_DragLevelList&>(*payload.GetDragDataObject());
    }
    // Depths are listed in dragged order and count from 1 for a level without a dragged parent.
    static std::vector<int> Depths(const DD_DragObject& payload)
    {
        std::vector<int> depths;
        const DD_DragLevelDescriptorList& descriptors = Descriptors(payload);
        for (unsigned i = 0; i < descriptors.CountObjectDescriptor(); ++i)
            depths.push_back(
                dynamic_cast<const DD_DragLevelDescriptor&>(*descriptors.GetObjectDescriptor(i)).GetDepth());
        return depths;
    }
    // Every column of the source over frames 0 to 5, with content, as a clipboard stream.
    std::unique_ptr<DB_MemFile> StoreEverything()
    {
        // StoreSelection returns a raw pointer that the caller must own, and it may be null, as it
        // is for an empty column list. Tests that depend on the stream check it or use it straight
        // away.
        return std::unique_ptr<DB_MemFile>(DD_DragUtil::StoreSelection(*m_source, Order(*m_source),
                                                                       AllColumns(*m_source), 0, 5, DD_DragMode(),
                                                                       DD_DropMode::GetClipBoardDefault()));
    }
    // The payload of the stream dropped as new levels at the position.
    UT_Command* DropAsLevels(DB_MemFile& stream, CDopeSheetObj& scene, AS_COVisIdx at, bool asChild = false,
                             int frame = 0)
    {
        DD_DropMode mode = DD_DropMode::GetClipBoardDefault();
        const std::unique_ptr<DD_DragObject> payload = ReadPayload(stream, mode);
        // Both parts are released from the payload before the adapter gets them, so that the
        // payload's destructor does not delete what the adapter now holds.
        auto* descriptors = dynamic_cast<DD_DragLevelDescriptorList*>(payload->ReleaseDragObjectDescriptor());
        auto* levels = dynamic_cast<DD_DragLevelList*>(payload->ReleaseDragDataObject());
        // The adapter lives only until this function returns, while callers undo and redo the
        // returned command later. The command therefore has to work without the payload. Reading
        // damaged data can throw DB_Exception from here, and callers that feed such data must
        // catch it.
        const DD_CellItrDragAdapter adapter(levels, descriptors);
        return adapter.DropToDopsheetObject(scene, Order(scene), mode, true, at, frame, asChild, m_project.get(), false,
                                            true);
    }

    CDopeSheetObj* m_source = nullptr;
    std::vector<DopeSheetLevelId> m_ids;
};

TEST_F(DD_CellItrDragAdapterTest, EveryKindHasItsCodeAndDescriptor)
{
    // Two ways to the same string: from the composition order with explicit columns, and from an
    // iterator. The iterator below gets no selection, yet has to report the codes of all columns.
    EXPECT_EQ(DD_CellItrDragAdapter::CreateCompareInfo(Order(*m_source), AllColumns(*m_source)), s_kinds);
    AS_CellIterator cells(m_source, &Order(*m_source));
    EXPECT_EQ(DD_CellItrDragAdapter::CreateCellItrCompareInfo(cells), s_kinds);
    // A missing level still yields a code of three letters, so the other codes in a joined string
    // keep their positions. The descriptor for it is null.
    EXPECT_STREQ(DD_CellItrDragAdapter::GetInfoForLevel(nullptr), "UNK");
    EXPECT_EQ(DD_CellItrDragAdapter::GetLevelDescriptor(nullptr, 1), nullptr);

    const DD_CellItrDragAdapter payload(*m_source, Order(*m_source), AllColumns(*m_source), 0, 5, DD_DragMode());
    EXPECT_EQ(Descriptors(payload).GetDragCompareInfo(), s_kinds);
    // Column 0 is a peg with columns 1 and 2 below it, columns 3 to 6 stand at the top, and column
    // 7 hangs under column 6.
    EXPECT_EQ(Depths(payload), (std::vector<int>{1, 2, 2, 1, 1, 1, 1, 2}));
    // The scene and project ids travel with the payload, so that a later paste can tell whether
    // the cells return to where they came from.
    EXPECT_EQ(Levels(payload).GetSceneId(), m_source->GetId());
    EXPECT_EQ(Levels(payload).GetProjectId(), m_project->GetSessionId());
    EXPECT_EQ(payload.GetDataVersion(), DD_DragObject::kCurrentDataVersion);
    // The vector level is the first element after the peg: the block goes by its name.
    EXPECT_EQ(Levels(payload).GetName(), UT_String("Ink"));
}

TEST_F(DD_CellItrDragAdapterTest, TheBlockIsNamedAfterTheFirstLaterElementAndNestsUnderDraggedParentsOnly)
{
    const AS_SPCompositionOrder& order = Order(*m_source);
    struct Case
    {
        // The search for a name starts behind the first column: {0, 1, 2} passes over Rig and
        // finds Ink. With {0} nothing follows, so the block takes the name of its single column.
        // Depths count dragged ancestors only: columns 1 and 2 have depth 2 with their peg and
        // depth 1 without it.
        AS_COVisIdxCol columns;
        const char* name;
        std::vector<int> depths;
    };
    const Case cases[] = {
        {{DragColumn(0), DragColumn(1), DragColumn(2)}, "Ink", {1, 2, 2}},
        {{DragColumn(1), DragColumn(3)}, "Scan", {1, 1}}, // a vector level, then a bitmap level: the bitmap's name
        {{DragColumn(1), DragColumn(2)}, "Ink", {1, 1}},  // their peg is not dragged
        {{DragColumn(0)}, "Rig", {1}},
        {{DragColumn(6), DragColumn(7)}, "Tint", {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DD_CellItrDragAdapter payload(*m_source, order, c.columns, 0, 2, DD_DragMode());
        EXPECT_EQ(Levels(payload).GetName(), UT_String(c.name));
        EXPECT_EQ(Depths(payload), c.depths);
    }
}

TEST_F(DD_CellItrDragAdapterTest, RunsFollowTheFrameRangeAndColumnRunsSkipLevelsWithout)
{
    // The frame range is inclusive, so 10 to 12 gives one run with start 10 and length 3. Ink has
    // its last drawing at frame 4, which shows that runs follow the requested range and not the
    // exposed cells.
    const DD_CellItrDragAdapter three(*m_source, Order(*m_source), {DragColumn(1), DragColumn(2), DragColumn(3)}, 10,
                                      12, DD_DragMode());
    const DD_DragLevelDescriptorList& descriptors = Descriptors(three);
    ASSERT_EQ(descriptors.CountObjectDescriptor(), 3u);
    for (unsigned i = 0; i < 3; ++i) {
        const auto& descriptor = dynamic_cast<const DD_DragLevelDescriptor&>(*descriptors.GetObjectDescriptor(i));
        ASSERT_EQ(descriptor.CountSequences(), 1u);
        long start = 0;
        long length = 0;
        descriptor.GetSequence(0, start, length);
        EXPECT_EQ(start, 10);
        EXPECT_EQ(length, 3);
        EXPECT_EQ(Levels(three).GetLevel(i)->CountSequences(), 1u);
    }
    // The list of descriptors has runs of its own, counted over columns: three neighbouring
    // columns with levels form one run of 3 with no gap before it.
    ASSERT_EQ(descriptors.CountSequences(), 1u);
    long gap = 0;
    long count = 0;
    descriptors.GetSequence(0, gap, count);
    EXPECT_EQ(gap, 0);
    EXPECT_EQ(count, 3);

    // No frames: properties only.
    const DD_CellItrDragAdapter none(*m_source, Order(*m_source), {DragColumn(1), DragColumn(2)}, 5, 4, DD_DragMode());
    // A bottom frame just above the top one means an empty range: 4 - 5 + 1 = 0 frames. No level
    // has a run, so there is no run of columns either, but the levels and their properties are
    // still in the payload.
    EXPECT_EQ(Descriptors(none).CountSequences(), 0u);
    for (unsigned i = 0; i < 2; ++i) {
        EXPECT_EQ(
            dynamic_cast<const DD_DragLevelDescriptor&>(*Descriptors(none).GetObjectDescriptor(i)).CountSequences(),
            0u);
        EXPECT_NE(Levels(none).GetLevel(i)->GetProperties(), nullptr);
        EXPECT_EQ(Levels(none).GetLevel(i)->CountSequences(), 0u);
    }
}

TEST_F(DD_CellItrDragAdapterTest, AColumnWithoutLevelBuildsNoPayload)
{
    // Column 1 is valid, but column 40 has no level, and one such column voids the whole payload.
    // A constructor cannot return null, so callers recognise the refusal by both getters returning
    // null.
    const DD_CellItrDragAdapter payload(*m_source, Order(*m_source), {DragColumn(1), DragColumn(40)}, 0, 2,
                                        DD_DragMode());
    EXPECT_EQ(payload.GetDragObjectDescriptor(), nullptr);
    EXPECT_EQ(payload.GetDragDataObject(), nullptr);
    // With no columns at all there is no stream either, so callers must test the result before
    // reading from it.
    EXPECT_EQ(DD_DragUtil::StoreSelection(*m_source, Order(*m_source), {}, 0, 2, DD_DragMode(), DD_DropMode()),
              nullptr);
}

// --- Store and reload -------------------------------------------------------------------------------------------

// Every kind dropped as new levels into an empty scene comes back as it was: the new scene hands out the same level
// ids, so each level's whole record compares. Undo and redo take the scene to its stored states.
TEST_F(DD_CellItrDragAdapterTest, EveryKindDroppedAsNewLevelsIsRebuiltAsItWas)
{
    const std::unique_ptr<DB_MemFile> stream = StoreEverything();
    ASSERT_NE(stream, nullptr);
    CDopeSheetObj* target = AddEmptyScene("Target");
    const Bytes empty = LiveSceneRecord(*target);
    // Cleared after the set-up, whose own changes may have been recorded, so that the check below
    // sees just what the drop sends: one notification for all eight levels together.
    m_recorder.kinds.clear();

    UT_Command* undo = DropAsLevels(*stream, *target, DragColumn(0));
    ASSERT_NE(undo, nullptr);
    History().AddUndo(undo, UT_String("Drop"));
    EXPECT_EQ(m_recorder.kinds, std::vector<int>{Kind::kLevelsAdded});
    ASSERT_EQ(Order(*target).GetSize(), Order(*m_source).GetSize());
    for (int i = 0; i < Order(*target).GetSize(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Order(*target).GetLevelId(i), m_ids[std::size_t(i)]);
        EXPECT_EQ(Order(*target).GetLevelDepth(i), Order(*m_source).GetLevelDepth(i));
        // The ids of the source are used to look up levels in the target. That works because both
        // scenes started empty and numbered their levels alike.
        const AS_DopeSheetLevelObj* level = target->GetLevelPtr(m_ids[std::size_t(i)]);
        ASSERT_NE(level, nullptr);
        const Bytes rebuilt = Record(*level);
        const Bytes original = Record(*m_source->GetLevelPtr(m_ids[std::size_t(i)]));
        EXPECT_EQ(rebuilt, original) << level->GetLevelName().utf8() << " " << Difference(rebuilt, original);
    }
    const Bytes dropped = LiveSceneRecord(*target);

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(LiveSceneRecord(*target), empty);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(LiveSceneRecord(*target), dropped);
}

// The same cells pasted over like columns, after the cells they came from; undo gives the scene its stored bytes
// back. (The scene is current first: making it current for the undo would give it its default camera.)
TEST_F(DD_CellItrDragAdapterTest, EveryKindPastedIntoLikeColumnsIsUndoneToTheSameBytes)
{
    const std::unique_ptr<DB_MemFile> stream = StoreEverything();
    ASSERT_TRUE(m_project->SetCurrentDopeSheet(m_source->GetId()));
    const Bytes before = Record(*m_source);

    stream->Reset();
    CPersistentStore store(*stream, true);
    AS_CellIterator at(m_source, &Order(*m_source));
    // A selection of one cell marks the top left corner of the paste. Its extent comes from the
    // stream and is reported through the last two arguments: eight columns, and six frames for the
    // stored range 0 to 5.
    at.SetSelection(7, DragColumn(0), 7, DragColumn(0));
    at.SetCurrentPos(7, DragColumn(0));
    unsigned columns = 0;
    unsigned frames = 0;
    UT_Command* undo = DD_DragUtil::LoadSelection(false, m_project.get(), at, store, DD_DropMode::GetClipBoardDefault(),
                                                  false, true, false, columns, frames);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(columns, 8u);
    EXPECT_EQ(frames, 6u);
    History().AddUndo(undo, UT_String("Paste"));
    // Cells that come back to their own level show the very drawings they name.
    const auto* ink = dynamic_cast<AS_DrawingLevelObj*>(m_source->GetLevelPtr(m_ids[1]));
    // Ink ends at frame 4 and the paste starts at frame 7, so frames 5 and 6 turn into empty cells
    // and frames 7 to 11 repeat the five originals. The sixth stored cell is empty and would fall
    // on frame 12, where it adds nothing to the list.
    EXPECT_EQ(DrawingLevelTestSupport::ExposedNames(*ink),
              Texts({"1", "1", "2", "-", "3", "-", "-", "1", "1", "2", "-", "3"}));
    const Bytes pasted = Record(*m_source);
    EXPECT_NE(pasted, before);

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Record(*m_source), before) << Difference(Record(*m_source), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Record(*m_source), pasted) << Difference(Record(*m_source), pasted);
    // A second undo after the redo shows that the redone paste can be taken back just as fully as
    // the first one.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Record(*m_source), before);
}

// Scenes of two projects carry the same small ids: a paste into the other project must never take its drawings for
// the ones the cells came from.
TEST_F(DD_CellItrDragAdapterTest, APasteIntoAnotherProjectWithEqualIdsMakesNewDrawings)
{
    auto* ink = dynamic_cast<AS_DrawingLevelObj*>(m_source->GetLevelPtr(m_ids[1]));
    const std::unique_ptr<DB_MemFile> stream(DD_DragUtil::StoreSelection(
        *m_source, Order(*m_source), {DragColumn(1)}, 0, 2, DD_DragMode(), DD_DropMode::GetClipBoardDefault()));
    // The bytes are kept because they are read twice, once for each project, through a new stream
    // each time.
    const Bytes copied = BytesOf(*stream);

    // The other project: same scene id, same level ids, drawings of the same names with content of their own.
    auto other = std::make_unique<CAnimationSetObj>();
    other->InitializeEmptyAnim(UT_String());
    auto* scene = new CDopeSheetObj();
    scene->Initialize(m_source->GetId(), UT_String("Source"), other->GetMainPaletteList());
    other->AddDopeSheet(scene, -1);
    // Scene id, level ids and drawing names all agree between the two projects, so the session id
    // is what remains to tell them apart.
    ASSERT_NE(other->GetSessionId(), m_project->GetSessionId());
    std::vector<DopeSheetLevelId> ids = AddEveryKind(*scene);
    ASSERT_EQ(ids, m_ids);
    auto* theirs = dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevelPtr(m_ids[1]));
    // Each drawing gets content from its own seed, 51 upwards. A cell wrongly tied to the drawing
    // of the same name would then show in the compared content.
    int seed = 50;
    for (auto it = theirs->BeginDrawing(); it != theirs->EndDrawing(); ++it)
        it->second.SetDrawingObj(DrawingLevelTestSupport::MakeVectorContent(4, ++seed));
    const Bytes theirContent =
        DrawingLevelTestSupport::ContentBytes(theirs->GetDrawing(UT_String("1"))->GetDrawingObj());

    const std::unique_ptr<DB_MemFile> bytes = StreamOf(copied);
    CPersistentStore store(*bytes, true);
    AS_CellIterator at(scene, scene->GetSPCompositionOrder());
    at.SetSelection(0, DragColumn(1), 0, DragColumn(1));
    at.SetCurrentPos(0, DragColumn(1));
    unsigned columns = 0;
    unsigned frames = 0;
    std::unique_ptr<UT_Command> undo(DD_DragUtil::LoadSelection(
        false, other.get(), at, store, DD_DropMode::GetClipBoardDefault(), false, false, false, columns, frames));
    ASSERT_NE(undo, nullptr);
    // Their own drawing "1" must keep its content. The pasted cell shows a drawing under another
    // name, whose content equals that of "1" in the source.
    EXPECT_EQ(DrawingLevelTestSupport::ContentBytes(theirs->GetDrawing(UT_String("1"))->GetDrawingObj()), theirContent);
    const std::vector<UT_String> shown = DrawingLevelTestSupport::ExposedNames(*theirs);
    EXPECT_NE(shown[0], UT_String("1"));
    EXPECT_EQ(DrawingLevelTestSupport::ContentBytes(theirs->GetDrawing(shown[0])->GetDrawingObj()),
              DrawingLevelTestSupport::ContentBytes(ink->GetDrawing(UT_String("1"))->GetDrawingObj()));

    // Back into its own project the cells name the very drawings again.
    const Bytes inkBefore = DrawingLevelTestSupport::ContentBytes(ink->GetDrawing(UT_String("1"))->GetDrawingObj());
    const std::unique_ptr<DB_MemFile> again = StreamOf(copied);
    CPersistentStore home(*again, true);
    AS_CellIterator back(m_source, &Order(*m_source));
    back.SetSelection(3, DragColumn(1), 3, DragColumn(1));
    back.SetCurrentPos(3, DragColumn(1));
    std::unique_ptr<UT_Command> undoHome(DD_DragUtil::LoadSelection(
        false, m_project.get(), back, home, DD_DropMode::GetClipBoardDefault(), false, false, false, columns, frames));
    ASSERT_NE(undoHome, nullptr);
    // Frames 0 to 2 of Ink show 1, 1, 2. Pasted at frame 3 they replace the empty cell and drawing
    // 3 and add one more frame. No new names appear, since the cells are back in the project and
    // level they were taken from.
    EXPECT_EQ(DrawingLevelTestSupport::ExposedNames(*ink), Texts({"1", "1", "2", "1", "1", "2"}));
    EXPECT_EQ(DrawingLevelTestSupport::ContentBytes(ink->GetDrawing(UT_String("1"))->GetDrawingObj()), inkBefore);
    // The command was made for a scene of the other project, so it is destroyed before that
    // project is.
    undo.reset();
    other.reset();
    // This static pointer is shared by all projects. After a second one was created and destroyed,
    // it is set back to the fixture's project for whatever runs next.
    CAnimationSetObj::s_pAS = m_project.get();
}

// --- Drops as new levels that cannot be finished --------------------------------------------------------------

// A payload of one bare (kind-less) level descriptor after good ones: the scene refuses to build it.
std::unique_ptr<DB_MemFile> WithKindlessLevel(DB_MemFile& good)
{
    DD_DropMode mode;
    std::unique_ptr<DD_DragObject> payload = ReadPayload(good, mode);
    // The parts are only borrowed here, because the payload must still own them when it is stored
    // below.
    auto* descriptors = dynamic_cast<DD_DragLevelDescriptorList*>(payload->GetDragObjectDescriptor());
    auto* levels = dynamic_cast<DD_DragLevelList*>(payload->GetDragDataObject());
    // Descriptors and levels are matched by index, so each added descriptor needs a level added at
    // the same place.
    descriptors->AddObjectDescriptor(new DD_DragLevelDescriptor(1), true);
    levels->AddLevel(new DD_DragLevel(), true);
    auto stream = std::make_unique<DB_MemFile>();
    {
        // The inner scope ends the store before the stream it writes to is handed to the caller.
        CPersistentStore store(*stream, true);
        DD_DragUtil::StoreDragObjectToStore(store, *payload, mode);
    }
    return stream;
}

TEST_F(DD_CellItrDragAdapterTest, ANewLevelDropThatFailsPartWayTakesEveryLevelBack)
{
    const std::unique_ptr<DB_MemFile> good = StoreEverything();
    CDopeSheetObj* target = AddEmptyScene("Target");
    AddEveryKind(*target);
    const Bytes before = Record(*target);
    // Every scene filled by AddEveryKind has this many entries, so the number also serves for the
    // scenes made in the loop.
    const int entries = Order(*target).GetSize();

    // A level the scene cannot build: refused, nothing kept.
    const std::unique_ptr<DB_MemFile> kindless = WithKindlessLevel(*good);
    // The level without a kind comes last, behind eight that can be built, so a refusal has to
    // remove those eight as well.
    EXPECT_EQ(DropAsLevels(*kindless, *target, DragColumn(3)), nullptr);
    EXPECT_EQ(Record(*target), before);

    // Damaged level data: the DB_Exception goes on, nothing kept. Each damaged copy goes to a scene of its own.
    const Bytes whole = BytesOf(*good);
    int thrown = 0;
    // Steps of 97 bytes through the second half of the stream give a sample of damage at many
    // places without a scene for each byte.
    for (std::size_t at = whole.size() / 2; at < whole.size(); at += 97) {
        Bytes damaged = whole;
        // XOR with a mask other than zero changes the byte whatever its value, so no copy is
        // accidentally left whole.
        damaged[at] ^= 0x5a;
        CDopeSheetObj* scene = AddEmptyScene("Damaged");
        AddEveryKind(*scene);
        const Bytes sceneBefore = Record(*scene);
        const std::unique_ptr<DB_MemFile> stream = StreamOf(damaged);
        try {
            std::unique_ptr<UT_Command> undo(DropAsLevels(*stream, *scene, DragColumn(3)));
            // A damaged byte can end in three ways. The drop may still succeed, with a changed
            // value, and is then undone; it may be refused with null; or it may throw. The last
            // two must leave the record byte for byte as it was.
            if (undo) {
                EXPECT_GT(Order(*scene).GetSize(), entries) << "byte " << at;
                // Execute returns a further command, which the temporary takes over and deletes at
                // once.
                std::unique_ptr<UT_Command>(undo->Execute());
            } else {
                EXPECT_EQ(Record(*scene), sceneBefore)
                    << "byte " << at << " " << Difference(Record(*scene), sceneBefore);
            }
        } catch (const DB_Exception&) {
            ++thrown;
            EXPECT_EQ(Record(*scene), sceneBefore) << "byte " << at << " " << Difference(Record(*scene), sceneBefore);
        }
        // Holds for all three outcomes; after a drop that was undone, this count is what is
        // compared.
        EXPECT_EQ(Order(*scene).GetSize(), entries) << "byte " << at;
    }
    // Without at least one exception the catch branch would not have been tested at all.
    EXPECT_GT(thrown, 0);
}

// A payload whose depths skip a level, or a drop position out of range, is refused before anything changes.
TEST_F(DD_CellItrDragAdapterTest, DamagedDepthsAndPositionsAreRefusedBeforeAnyChange)
{
    CDopeSheetObj* target = AddEmptyScene("Target");
    AddEveryKind(*target);
    struct Case
    {
        std::vector<int> depths;
        AS_COVisIdx at;
        bool asChild;
        bool drops;
    };
    // The target has eight visible entries, 0 to 7, so 8 is the last position allowed. Depths must
    // start at 1 and may grow by at most one per level: 1, 2, 2 passes, while 1, 3 fails because 3
    // is more than 1 + 1. In the last case index 1 would be in range, and it is the group that is
    // refused.
    const Case cases[] = {
        {{1, 2, 2}, DragColumn(2), false, true}, {{2, 3}, DragColumn(2), false, false}, // a first depth other than 1
        {{1, 3}, DragColumn(2), false, false},  // deeper than the one before + 1
        {{1, 0}, DragColumn(2), false, false},  // no depth 0
        {{1, -4}, DragColumn(2), false, false}, // nor below it
        {{1, 2}, DragColumn(8), false, true},   // the visible size itself: after all entries
        {{1, 2}, DragColumn(9), false, false},  // past the end
        {{1, 2}, DragColumn(-1), false, false}, // -1 only under asChild
        {{1, 2}, DragColumn(-1), true, true},   // after all entries, under nothing
        {{1, 2}, DragColumn(-2), true, false},   {{1, 2}, AS_COVisIdx(AS_COVisIdx::eVisGroup(5), 1), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depths.size() << " levels at " << c.at.GetGroup() << "," << c.at.GetIndex()
                                        << (c.asChild ? " as child" : ""));
        const Bytes before = Record(*target);
        auto descriptors = std::make_unique<DD_DragLevelDescriptorList>();
        auto levels = std::make_unique<DD_DragLevelList>(UT_String("P"), AS_DopeSheetId(99));
        for (const int depth : c.depths) {
            // The descriptor decides what is built: a peg descriptor is enough to make a level
            // even though the level data added next to it is bare.
            descriptors->AddObjectDescriptor(new DD_DragPegLevelDescriptor(depth), true);
            levels->AddLevel(new DD_DragLevel(), true);
        }
        const DD_CellItrDragAdapter adapter(levels.release(), descriptors.release());
        std::unique_ptr<UT_Command> undo(adapter.DropToDopsheetObject(*target, Order(*target),
                                                                      DD_DropMode::GetClipBoardDefault(), true, c.at, 0,
                                                                      c.asChild, m_project.get(), false, true));
        EXPECT_EQ(undo != nullptr, c.drops);
        // An accepted drop is undone at once so that the next case meets eight entries again. Left
        // in place, the three levels of the first case would bring position 9 into range.
        if (undo)
            std::unique_ptr<UT_Command>(undo->Execute());
        else
            EXPECT_EQ(Record(*target), before);
    }
}

// --- Drops into columns -----------------------------------------------------------------------------------------

class DD_CellItrColumnDrop : public CellCommandTest
{
protected:
    // The cells of Ink over the frames as a payload.
    std::unique_ptr<DD_CellItrDragAdapter> Payload(int top, int bottom) const
    {
        return std::make_unique<DD_CellItrDragAdapter>(Select(*m_ink, top, bottom), DD_DragMode());
    }
};

TEST_F(DD_CellItrColumnDrop, WithoutUndoTheCellsAreWrittenAndNothingIsReturned)
{
    const std::unique_ptr<DD_CellItrDragAdapter> payload = Payload(0, 2);
    m_recorder.kinds.clear();
    // The last argument asks for an undo command. With false the cells are written directly, the
    // result is null, and no notification is sent, so a caller using this form has to announce the
    // change itself.
    const std::unique_ptr<UT_Command> undo(
        payload->DropToDopsheetObject(m_project.get(), *m_scene, *m_scene->GetSPCompositionOrder(),
                                      DD_DropMode::GetClipBoardDefault(), {Column(*m_paint)}, 4, false, false));
    EXPECT_EQ(undo, nullptr);
    // Paint has cells on frames 0 to 2. A drop at frame 4 fills the gap at frame 3 with an empty
    // cell and puts 1, 1, 2 on frames 4 to 6.
    EXPECT_EQ(Exposed(*m_paint), Names({"A", "B", "B", "-", "1", "1", "2"}));
    EXPECT_TRUE(m_recorder.kinds.empty());
}

TEST_F(DD_CellItrColumnDrop, TheIteratorFormDropsAtTheSelectionsTopFrame)
{
    const std::unique_ptr<DD_CellItrDragAdapter> payload = Payload(0, 1);
    // The selection covers frame 1 alone, yet both payload cells are written, to frames 1 and 2:
    // it gives the position and not the size.
    UT_Command* undo = payload->DropToDopsheetObject(m_project.get(), Select(*m_paint, 1, 1),
                                                     DD_DropMode::GetClipBoardDefault(), false, true);
    ASSERT_NE(undo, nullptr);
    History().AddUndo(undo, UT_String("Drop"));
    EXPECT_EQ(Exposed(*m_paint), Names({"A", "1", "1"}));
    EXPECT_EQ(m_recorder.kinds.back(), Kind::kTimingChanged);
    ExpectUndoRedo(*m_paint, {"A", "B", "B"}, {"A", "1", "1"});

    AS_CellIterator nothing(m_scene, m_scene->GetSPCompositionOrder());
    // An empty selection has no top frame to drop at, so the result is null even though undo was
    // asked for.
    nothing.SetEmptySelection();
    EXPECT_EQ(payload->DropToDopsheetObject(m_project.get(), nothing, DD_DropMode::GetClipBoardDefault(), false, true),
              nullptr);
}

// An overwrite that runs past a level's end lengthens it; undo gives it its old length, not trailing empty cells.
TEST_F(DD_CellItrColumnDrop, UndoingAnOverwritePastTheEndGivesTheLevelItsLengthBack)
{
    const std::unique_ptr<DD_CellItrDragAdapter> payload = Payload(0, 4);
    // Five cells from frame 1 on reach frame 5, so the level grows from three frames to six. The
    // last frame is remembered and checked on its own after each undo, in addition to the list of
    // cells.
    const int last = m_paint->LastFrame();
    UT_Command* undo =
        payload->DropToDopsheetObject(m_project.get(), *m_scene, *m_scene->GetSPCompositionOrder(),
                                      DD_DropMode::GetClipBoardDefault(), {Column(*m_paint)}, 1, false, true);
    ASSERT_NE(undo, nullptr);
    History().AddUndo(undo, UT_String("Drop"));
    EXPECT_EQ(Exposed(*m_paint), Names({"A", "1", "1", "2", "-", "3"}));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Exposed(*m_paint), Names({"A", "B", "B"}));
    EXPECT_EQ(m_paint->LastFrame(), last);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Exposed(*m_paint), Names({"A", "1", "1", "2", "-", "3"}));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(m_paint->LastFrame(), last);
}

// The drop at one column undoes a keyframe-mode drop by reversing both modes; the column list reflects the write.
TEST_F(DD_CellItrColumnDrop, TheUndoModeFollowsTheFormAndTheKeyframeFlag)
{
    struct Case
    {
        bool keyframes;
        bool atOneColumn;
        // All cases drop with eInsert for writing and eEmptyInPlace for removing. Reversing both
        // turns the removal into eOverwrite for the undo. Reflecting just the write gives eNoCell,
        // because taking back an insert writes no cells. The first result needs both the keyframe
        // flag and the form for one column.
        int undoWrite;
    };
    for (const Case c : {Case{true, true, DD_DropMode::eOverwrite}, Case{false, true, DD_DropMode::eNoCell},
                         Case{true, false, DD_DropMode::eNoCell}}) {
        SCOPED_TRACE(testing::Message() << c.keyframes << c.atOneColumn);
        DD_DropMode mode = DD_DropMode::GetClipBoardDefault();
        mode.m_writeMode = DD_DropMode::eInsert;
        mode.m_removeMode = DD_DropMode::eEmptyInPlace;
        mode.m_keyframeMode = c.keyframes;
        mode.m_drawingTiming = false;
        const std::unique_ptr<DD_CellItrDragAdapter> payload = Payload(0, 1);
        // The two overloads differ in argument order: the form for one column starts with the
        // scene, the form for a column list with the project. The false after the mode asks for
        // cells in an existing column, where DropAsLevels passes true for new levels.
        std::unique_ptr<UT_Command> undo(
            c.atOneColumn ? payload->DropToDopsheetObject(*m_scene, *m_scene->GetSPCompositionOrder(), mode, false,
                                                          Column(*m_paint), 0, false, m_project.get(), false, true)
                          : payload->DropToDopsheetObject(m_project.get(), *m_scene, *m_scene->GetSPCompositionOrder(),
                                                          mode, {Column(*m_paint)}, 0, false, true));
        // The cast gives null both for a missing command and for one of another type, so the
        // assertion below covers both.
        const auto* replace = dynamic_cast<const DC_ReplaceCellsCommand*>(undo.get());
        ASSERT_NE(replace, nullptr);
        EXPECT_EQ(replace->GetDropMode().m_writeMode, c.undoWrite);
        // All cases use the same column, so each drop is taken back before the next one starts.
        std::unique_ptr<UT_Command>(undo->Execute());
    }
}

} // namespace
