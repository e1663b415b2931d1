/*
 * Runs the commands that lock, rename, clear and remove drawings against a small scene, and checks
 * the drawings, exposed cells, notifications and undo history they leave behind. The shared
 * fixture supplies a level with four exposed frames and a cell iterator that selects them; a
 * command turns that iterator, or a ready DC_DrawingSelection, into the drawings it edits. Tests
 * usually capture names or content bytes, run the command, then step through undo and redo and
 * compare with the capture. Content and selection have to be set up before a command is
 * constructed from them, and the recorder is cleared wherever exact notifications are compared.
 */
#include "document/commands/DC_DrawingCommand.h"

#include "document/commands/CommandTestSupport.h"
#include "document/commands/DC_DrawingSelection.h"
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/DrawingLevelTestSupport.h"
#include "foundation/persist/CPersistentStore.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorDrawingRecord.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace DrawingLevelTestSupport;
using Kind = AS_DopeSheetUpdateData;
using DrawingCommandBytes = std::vector<unsigned char>;
// Forms the group half of each column index here; the other half is the level's position in the
// composition order.
constexpr auto kDrawingCommandAll = AS_COVisIdx::kAllLevelsGroup;

// Holds the scene, the level and the iterator that the tests share. Both pointers are borrowed
// from objects reached through m_project, so nothing here deletes them.
class DC_DrawingCommands : public CommandTest
{
protected:
    // A level at the front of the first scene's order exposes "1", "2", "1", "3" and is selected as a whole.
    void SetUp() override
    {
        // The base set-up has to come first, because m_project is used on the very next line.
        CommandTest::SetUp();
        m_scene = m_project->GetDopeSheetAt(0);
        const DopeSheetLevelId id = m_scene->GetNextLevelId();
        m_scene->AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String("Ink"), id));
        m_level = dynamic_cast<AS_DrawingLevelObj*>(m_scene->GetLevelPtr(id));
        DrawingLevelTestSupport::Expose(*m_level, {"1", "2", "1", "3"});
        m_project->SetCurrentDopeSheet(m_scene->GetId());
        m_iterator = AS_CellIterator(m_scene, m_scene->GetSPCompositionOrder());
        const AS_COVisIdx column(kDrawingCommandAll, m_scene->GetSPCompositionOrder()->GetIdxFromLevelId(id));
        // Frames 0 to 3 cover all four exposures, so the default selection has four cells but only
        // three different drawings.
        m_iterator.SetSelection(0, column, 3, column);
        // Drops whatever building the level has reported, so that a test can compare the full list
        // of kinds with what its own command sends.
        m_recorder.kinds.clear();
    }

    // Gives null once the drawing is gone, which the removal tests check for. Lock, Key and
    // Content use the result unchecked, so they may only be called with the name of a drawing that
    // exists.
    AS_DopeSheetDrawingObj* Drawing(const char* name) { return m_level->GetDrawing(UT_String(name)); }
    std::vector<bool> Locks() { return {Lock("1"), Lock("2"), Lock("3")}; }
    bool Lock(const char* name) { return Drawing(name)->IsDrawingLocked(); }

    AS_DrawingKey Key(const char* name)
    {
        return {m_scene->GetId(), m_level->GetCommonLevelId(), Drawing(name)->GetDrawingId()};
    }
    // A drawing without loaded content yields an empty vector, so before and after states can be
    // compared without a separate null case.
    DrawingCommandBytes Content(const char* name)
    {
        const GR_DrawingObj* content = Drawing(name)->GetLoadedDrawingObj();
        return content ? ContentBytes(content) : DrawingCommandBytes();
    }
    // A clone of the level that exposes "3", "2", "-".
    AS_DrawingLevelObj* AddClone()
    {
        const DopeSheetLevelId id = m_scene->CloneLevel(m_level->GetLevelId(), kNoLevelId, false);
        auto* clone = dynamic_cast<AS_DrawingLevelObj*>(m_scene->GetLevelPtr(id));
        // The clone's cells are set with drawing ids taken from m_level, so one drawing is exposed
        // by both levels. Tests use this to see whether a command reaches cells outside the
        // selected level.
        clone->SetCellDrawingId(Drawing("3")->GetDrawingId(), 0);
        clone->SetCellDrawingId(Drawing("2")->GetDrawingId(), 1);
        return clone;
    }
    void SelectFrames(int top, int bottom)
    {
        // The column is looked up again on each call, because a level's index in the composition
        // order can shift when another level, such as the clone, is added.
        const AS_COVisIdx column(kDrawingCommandAll,
                                 m_scene->GetSPCompositionOrder()->GetIdxFromLevelId(m_level->GetLevelId()));
        m_iterator.SetSelection(top, column, bottom, column);
    }

    CDopeSheetObj* m_scene = nullptr;
    AS_DrawingLevelObj* m_level = nullptr;
    AS_CellIterator m_iterator;
};

// Four selected cells give three entries, since "1" is exposed at frames 0 and 2. Its entry comes
// first and carries both cells, so cells[1] is the one at frame 2.
TEST_F(DC_DrawingCommands, SelectionListsEachDrawingOnceWithItsCells)
{
    DC_DrawingSelection selection;
    selection.BuildSelectionFromIterator(m_iterator, true);
    ASSERT_EQ(selection.GetCount(), 3u);
    const auto& first = *selection.BeginDrawing();
    EXPECT_EQ(first.key.GetDrawingId(), Drawing("1")->GetDrawingId());
    ASSERT_EQ(first.cells.size(), 2u);
    EXPECT_EQ(first.cells[1].frame, 2u);
    EXPECT_EQ(first.cells[1].level, m_level->GetLevelId());
}

TEST_F(DC_DrawingCommands, UndoingALockLeavesTheDrawingsLockedBeforeLocked)
{
    // One drawing is locked beforehand so that undo has a mixed state to restore: false, true,
    // false. An undo that simply unlocked everything would fail here.
    Drawing("2")->LockDrawing(true);
    DC_LockDrawingCommand command(m_project.get(), true, true, m_iterator, m_scene->GetId());
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(Locks(), (std::vector<bool>{true, true, true}));
    // Three drawings are covered by the command, yet a single notification is expected for the
    // whole step.
    EXPECT_EQ(m_recorder.kinds, std::vector<int>{Kind::kDrawingLockChanged});

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Locks(), (std::vector<bool>{false, true, false}));
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Locks(), (std::vector<bool>{true, true, true}));
}

TEST_F(DC_DrawingCommands, RenameAndUndo)
{
    // The id is kept because the name changes during the test; looking the drawing up by "2" after
    // the rename would not find it under its new name.
    const DopeSheetDrawingId id = Drawing("2")->GetDrawingId();
    DC_RenameDrawingCommand command(m_project.get(), true, m_scene->GetId(), m_level->GetLevelId(), id, UT_String("2b"),
                                    m_iterator, m_scene->GetId());
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(m_level->GetDrawing(id)->GetNameSuffix(), UT_String("2b"));
    EXPECT_EQ(m_recorder.kinds, std::vector<int>{Kind::kDrawingRenamed});
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(m_level->GetDrawing(id)->GetNameSuffix(), UT_String("2"));
}

// A refused edit changes nothing, tells nobody and leaves the history as it was.
TEST_F(DC_DrawingCommands, RefusedDrawingEditsKeepTheHistory)
{
    FileEarlierSteps();
    // Cleared after the earlier steps are filed, so the final check sees only what the refused
    // commands send.
    m_recorder.kinds.clear();
    // With all three drawings locked already, a command that locks them has nothing to change and
    // is expected to refuse.
    for (const char* name : {"1", "2", "3"})
        Drawing(name)->LockDrawing(true);
    DC_LockDrawingCommand lockLocked(m_project.get(), true, true, m_iterator, m_scene->GetId());
    // Id 9999 matches no drawing of the level, and 99999 in the next command matches no level, so
    // the two lookups fail at different stages.
    DC_RenameDrawingCommand renameGone(m_project.get(), true, m_scene->GetId(), m_level->GetLevelId(), 9999,
                                       UT_String("x"), m_iterator, m_scene->GetId());
    DC_RenameDrawingCommand levelGone(m_project.get(), true, m_scene->GetId(), 99999, Drawing("1")->GetDrawingId(),
                                      UT_String("x"), m_iterator, m_scene->GetId());
    for (UT_Command* command : std::vector<UT_Command*>{&lockLocked, &renameGone, &levelGone}) {
        EXPECT_FALSE(Run(*command));
        // Checked after each command, not once at the end, so a failure shows up at the command
        // that disturbed the history.
        ExpectEarlierStepsKept();
    }
    EXPECT_EQ(Drawing("1")->GetNameSuffix(), UT_String("1"));
    EXPECT_TRUE(m_recorder.kinds.empty());
}

} // namespace

namespace {

TEST_F(DC_DrawingCommands, SelectionOfOneDrawingListsItsCellsInEveryClone)
{
    AS_DrawingLevelObj* clone = AddClone();
    DC_DrawingSelection selection;
    selection.BuildSelectionFromDrawing(m_project.get(), Key("2"));
    // The scene id 9999 does not exist. This second call must add no entry and must leave the one
    // from the first call in place, hence the count of 1.
    selection.BuildSelectionFromDrawing(
        m_project.get(), AS_DrawingKey(AS_DopeSheetId(9999), Key("2").GetCommonLevelId(), Key("2").GetDrawingId()));
    ASSERT_EQ(selection.GetCount(), 1u);
    std::vector<std::pair<DopeSheetLevelId, unsigned>> cells;
    // BeginCell and EndCell span cells only while the selection holds exactly one drawing, which
    // is why the count is asserted first.
    for (auto cell = selection.BeginCell(); cell != selection.EndCell(); ++cell)
        cells.emplace_back(cell->level, cell->frame);
    EXPECT_EQ(cells, (std::vector<std::pair<DopeSheetLevelId, unsigned>>{{m_level->GetLevelId(), 1},
                                                                         {clone->GetLevelId(), 1}}));
}

TEST_F(DC_DrawingCommands, CellsOfASelectedDrawingIncludeUnselectedOnesAndTheClones)
{
    AS_DrawingLevelObj* clone = AddClone();
    SelectFrames(2, 2); // "1", also shown at frame 0
    DC_DrawingSelection selection;
    selection.BuildSelectionFromIterator(m_iterator, true);
    std::vector<std::pair<DopeSheetLevelId, unsigned>> cells;
    for (auto cell = selection.BeginCell(); cell != selection.EndCell(); ++cell)
        cells.emplace_back(cell->level, cell->frame);
    EXPECT_EQ(cells, (std::vector<std::pair<DopeSheetLevelId, unsigned>>{{m_level->GetLevelId(), 0},
                                                                         {m_level->GetLevelId(), 2}}));
    SelectFrames(1, 1); // "2", also shown in the clone
    // Building again adds to the selection instead of replacing it: "1" stays as the first entry
    // and "2" becomes the second, so the count is 2.
    selection.BuildSelectionFromIterator(m_iterator, true);
    ASSERT_EQ(selection.GetCount(), 2u);
    EXPECT_EQ((selection.BeginDrawing() + 1)->cells.back().level, clone->GetLevelId());
}

TEST_F(DC_DrawingCommands, ClearingEmptiesEachDrawingOnceAndUndoPutsTheContentBack)
{
    Drawing("1")->SetDrawingObj(MakeVectorContent(3, 1));
    Drawing("2")->SetDrawingObj(MakeBitmapContent(2));
    const DrawingCommandBytes one = Content("1");
    const DrawingCommandBytes two = Content("2");
    // The flag is reset so that the later check proves the undo itself marks the drawing as
    // modified.
    Drawing("1")->ClearDrawingModifiedFlag();
    const std::vector<UT_String> exposed = ExposedNames(*m_level);

    DC_ClearDrawingCommand command(m_project.get(), true, m_iterator, m_scene->GetId());
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(Drawing("1")->GetLoadedDrawingObj(), nullptr);
    EXPECT_EQ(Drawing("2")->GetLoadedDrawingObj(), nullptr);
    EXPECT_EQ(ExposedNames(*m_level), exposed);
    // One announcement is sent for each of the three drawings, including "3", which has no
    // content, and then one for the finished step. "1" is announced once although two cells show
    // it.
    EXPECT_EQ(m_recorder.kinds, (std::vector<int>{Kind::kDrawingAboutToBeCleared, Kind::kDrawingAboutToBeCleared,
                                                  Kind::kDrawingAboutToBeCleared, Kind::kDrawingsCleared}));

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Content("1"), one);
    EXPECT_EQ(Content("2"), two);
    EXPECT_TRUE(Drawing("1")->IsDrawingModified());
    EXPECT_EQ(Drawing("3")->GetLoadedDrawingObj(), nullptr); // had nothing, gets nothing
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Drawing("1")->GetLoadedDrawingObj(), nullptr);
    // A second undo shows that the redo has kept the content again, so the command can go back and
    // forth repeatedly.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Content("2"), two);
}

TEST_F(DC_DrawingCommands, UndoingAClearSkipsADrawingDeletedMeanwhile)
{
    Drawing("1")->SetDrawingObj(MakeVectorContent(3, 1));
    Drawing("2")->SetDrawingObj(MakeVectorContent(2, 2));
    const DrawingCommandBytes two = Content("2");
    DC_ClearDrawingCommand command(m_project.get(), true, m_iterator, m_scene->GetId());
    ASSERT_TRUE(Run(command));
    // Deletes the drawing directly on the level, outside the history, so the command's undo meets
    // a drawing it can no longer find. It must still succeed and restore "2".
    m_level->DeleteDrawing(Drawing("1")->GetDrawingId());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Drawing("1"), nullptr);
    EXPECT_EQ(Content("2"), two);
}

TEST_F(DC_DrawingCommands, AddingADrawingOfTheCurrentLevel)
{
    const AS_COVisIdx column(kDrawingCommandAll,
                             m_scene->GetSPCompositionOrder()->GetIdxFromLevelId(m_level->GetLevelId()));
    // The selection takes the scene and level from the iterator's current position, so that has to
    // be set before only a drawing id is passed.
    m_iterator.SetCurrentPos(1, column);
    DC_DrawingSelection selection;
    selection.AddDrawing(m_iterator, Drawing("3")->GetDrawingId());
    ASSERT_EQ(selection.GetCount(), 1u);
    EXPECT_EQ(selection.BeginDrawing()->key, Key("3"));
}

// The fixture exposes drawings but gives them no content, so all three selected drawings are
// already empty and the command has nothing to do.
TEST_F(DC_DrawingCommands, NothingToClearIsRefusedAndKeepsTheHistory)
{
    FileEarlierSteps();
    m_recorder.kinds.clear();
    DC_ClearDrawingCommand command(m_project.get(), true, m_iterator, m_scene->GetId());
    EXPECT_FALSE(Run(command));
    ExpectEarlierStepsKept();
    EXPECT_TRUE(m_recorder.kinds.empty());
}

TEST_F(DC_DrawingCommands, RemovalEmptiesEveryCellOfTheDrawingsAndUndoRestoresThemExactly)
{
    AS_DrawingLevelObj* clone = AddClone();
    Drawing("2")->SetDrawingObj(MakeVectorContent(4, 7));
    m_level->SetCellAnnotation(1, UT_String("note"));
    const DrawingCommandBytes two = Content("2");
    const DopeSheetDrawingId twoId = Drawing("2")->GetDrawingId();
    const std::vector<UT_String> exposed = ExposedNames(*m_level);
    const std::vector<UT_String> clonedExposed = ExposedNames(*clone);
    SelectFrames(1, 2); // "2" and "1"

    DC_RemoveDrawingCommand command(m_project.get(), true, m_iterator, m_scene->GetId());
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(Drawing("1"), nullptr);
    EXPECT_EQ(Drawing("2"), nullptr);
    // Frame 0 is outside the selected frames 1 to 2 but shows "1", so it is emptied too: 1, 2, 1,
    // 3 becomes -, -, -, 3.
    EXPECT_EQ(ExposedNames(*m_level),
              (std::vector<UT_String>{UT_String("-"), UT_String("-"), UT_String("-"), UT_String("3")}));
    EXPECT_EQ(ExposedNames(*clone), (std::vector<UT_String>{UT_String("3"), UT_String("-")}));
    // The note belongs to the cell at frame 1 and goes when that cell is emptied; the undo has to
    // bring it back along with the exposure.
    EXPECT_EQ(m_level->GetCellAnnotation(1), UT_String());
    EXPECT_EQ(m_recorder.kinds.back(), Kind::kTimingChanged);

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(ExposedNames(*m_level), exposed);
    EXPECT_EQ(ExposedNames(*clone), clonedExposed);
    EXPECT_EQ(m_level->GetCellAnnotation(1), UT_String("note"));
    ASSERT_NE(Drawing("2"), nullptr);
    // The drawing must return under its old id, because cells and keys refer to it by id; a fresh
    // id would leave them pointing at nothing.
    EXPECT_EQ(Drawing("2")->GetDrawingId(), twoId);
    EXPECT_EQ(Content("2"), two);

    ASSERT_TRUE(History().Redo()); // the drawings the undo brought back go again
    EXPECT_EQ(Drawing("2"), nullptr);
    EXPECT_EQ(ExposedNames(*clone), (std::vector<UT_String>{UT_String("3"), UT_String("-")}));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(ExposedNames(*m_level), exposed);
}

// The drawing edits undone and redone around a removal or a clearing name the drawing's strokes by serial: a drawing
// put back must hold the strokes they name, not new ones of the same shape.
TEST_F(DC_DrawingCommands, ADrawingPutBackGivesItsStrokesTheirSerialsBack)
{
    // Gives an empty list both when the drawing is missing and when it has no vector content, so
    // the same check after redo fits removal and clearing.
    const auto serials = [this] {
        AS_DopeSheetDrawingObj* drawing = Drawing("2");
        const auto* content =
            drawing ? dynamic_cast<const GR_VectorDrawingObj*>(drawing->GetLoadedDrawingObj()) : nullptr;
        return content ? GR_VectorDrawingRecord::StrokeSerials(*content->GetConstRootnode())
                       : std::vector<std::uint64_t>();
    };
    // Commands are made through functions because each one needs the content and the frame
    // selection of its own pass, which are set up inside the loop.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<UT_Command>()>>> commands{
        {"removal",
         [this] {
             return std::make_unique<DC_RemoveDrawingCommand>(m_project.get(), true, m_iterator, m_scene->GetId());
         }},
        {"clearing",
         [this] {
             return std::make_unique<DC_ClearDrawingCommand>(m_project.get(), true, m_iterator, m_scene->GetId());
         }},
    };
    for (const auto& [what, make] : commands) {
        SCOPED_TRACE(what);
        Drawing("2")->SetDrawingObj(MakeVectorContent(5, 3));
        const std::vector<std::uint64_t> drawn = serials();
        ASSERT_EQ(drawn.size(), 5u);
        const DrawingCommandBytes two = Content("2");
        SelectFrames(1, 1);
        const std::unique_ptr<UT_Command> command = make();
        ASSERT_TRUE(Run(*command));
        // Two rounds are run because the second undo restores a drawing that redo took away, not
        // the one the first run took.
        for (int round = 1; round <= 2; ++round) {
            ASSERT_TRUE(History().Undo());
            EXPECT_EQ(serials(), drawn) << "put back " << round;
            EXPECT_EQ(Content("2"), two);
            ASSERT_TRUE(History().Redo());
            EXPECT_TRUE(serials().empty());
        }
        // Ends the pass with "2" in place, since the next pass starts by setting content on it.
        ASSERT_TRUE(History().Undo());
    }
}

TEST_F(DC_DrawingCommands, RemovalWithContentReplacesTheDrawingAndStillEmptiesItsCells)
{
    Drawing("1")->SetDrawingObj(MakeVectorContent(2, 3));
    const DrawingCommandBytes before = Content("1");
    std::unique_ptr<GR_VectorDrawingObj> replacement(MakeVectorContent(6, 5));
    const DrawingCommandBytes after = ContentBytes(replacement.get());
    // Not deleted here: the selection entry owns the store once AddDrawing has received it.
    auto* data = new DD_DragDataStore();
    data->GetStore().StoreRegisteredObj(replacement.get());
    DC_DrawingSelection selection;
    selection.AddDrawing(Key("1"), data);
    // AddDrawing records only the key and the content. This call fills in the cells that show the
    // drawing, which the command needs in order to empty them.
    DC_DrawingSelection::BuildSelectionFromDrawing(m_scene, *selection.BeginDrawing());
    const std::vector<UT_String> exposed = ExposedNames(*m_level);

    DC_RemoveDrawingCommand command(m_project.get(), selection, true, m_iterator, m_scene->GetId());
    ASSERT_TRUE(Run(command));
    ASSERT_NE(Drawing("1"), nullptr);
    EXPECT_EQ(Content("1"), after);
    // Only the cells of "1" are emptied, so 1, 2, 1, 3 becomes -, 2, -, 3, while the drawing
    // itself stays with its new content.
    EXPECT_EQ(ExposedNames(*m_level),
              (std::vector<UT_String>{UT_String("-"), UT_String("2"), UT_String("-"), UT_String("3")}));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Content("1"), before);
    EXPECT_EQ(ExposedNames(*m_level), exposed);
}

TEST_F(DC_DrawingCommands, RemovingADrawingThatHasGoneIsRefusedAndChangesNothing)
{
    DC_DrawingSelection selection;
    // The selection is built while "2" still exists, so its key and cells outlive the drawing that
    // is deleted next.
    selection.BuildSelectionFromDrawing(m_project.get(), Key("2"));
    m_level->DeleteDrawing(Drawing("2")->GetDrawingId());
    const std::vector<UT_String> exposed = ExposedNames(*m_level);
    FileEarlierSteps();
    m_recorder.kinds.clear();

    DC_RemoveDrawingCommand command(m_project.get(), selection, true, m_iterator, m_scene->GetId());
    EXPECT_FALSE(Run(command));
    ExpectEarlierStepsKept();
    EXPECT_EQ(ExposedNames(*m_level), exposed);
    EXPECT_TRUE(m_recorder.kinds.empty());
}

TEST_F(DC_DrawingCommands, WithoutNotifyNothingIsSentAndTheGlobalSelectionStays)
{
    // The global selection is put at frame 0 and the command works on frames 1 to 3, so a command
    // that moved the global selection would change its top frame.
    AS_GlobalCellIteratorObservable.SetSelection(0, AS_COVisIdx(kDrawingCommandAll, 0), 0,
                                                 AS_COVisIdx(kDrawingCommandAll, 0));
    const int top = AS_GlobalCellIteratorObservable.GetTopFrame();
    SelectFrames(1, 3);
    DC_RemoveDrawingCommand command(m_project.get(), false, m_iterator, m_scene->GetId());
    ASSERT_TRUE(Run(command));
    ASSERT_TRUE(History().Undo());
    EXPECT_TRUE(m_recorder.kinds.empty());
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetTopFrame(), top);
}

} // namespace
