/*
 * Runs the level commands (reorder, show and hide, rename, notes) on a project's scene and checks
 * what each one changes, which update notices it sends, and what undo and redo bring back. The
 * fixture fills the first scene with named levels and then empties the list of recorded notices,
 * so a test can compare that list exactly. Most tests take the state before, run the command, and
 * compare again after undo. Levels are followed by id, since their position in the order and their
 * column change as commands run.
 */
#include "document/commands/DC_LevelCommand.h"

#include "document/commands/CommandTestSupport.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/DrawingLevelTestSupport.h"

#include <string>
#include <tuple>

namespace {

using Kind = AS_DopeSheetUpdateData;
// Column numbers in these tests count within this group, so a hidden level has none. Positions
// from GetIdxFromLevelId run over the whole order and belong with the group below.
constexpr auto kExposure = AS_COVisIdx::kExposureGroup;
constexpr auto kLevelCommandAll = AS_COVisIdx::kAllLevelsGroup;

class DC_LevelCommands : public CommandTest
{
protected:
    // The first scene gets seven more drawing levels, "L1" to "L7"; each new level goes to the front of the order.
    void SetUp() override
    {
        // The base set-up comes first, as the scene is taken from the project it provides.
        CommandTest::SetUp();
        m_scene = m_project->GetDopeSheetAt(0);
        for (int i = 1; i <= 7; ++i) {
            const std::string name = "L" + std::to_string(i);
            // The id is read before AddLevel and used for both the list and the new level, so
            // m_levels[0] is the id of "L1".
            m_levels.push_back(m_scene->GetNextLevelId());
            m_scene->AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String::FromUTF8(name), m_levels.back()));
        }
        m_project->SetCurrentDopeSheet(m_scene->GetId());
        // Cleared last, so that no notice from building the scene counts in a test's exact
        // comparison.
        m_recorder.kinds.clear();
    }

    AS_SPCompositionOrder& Order() { return *m_scene->GetSPCompositionOrder(); }
    AS_CellIterator Iterator() { return AS_CellIterator(m_scene, &Order()); }
    AS_DopeSheetId SceneId() const { return m_scene->GetId(); }
    // Counts from 1 like the names: Level(7) reads m_levels[6] and gives "L7". Numbers outside 1
    // to 7 make at() throw.
    DopeSheetLevelId Level(int n) const { return m_levels.at(static_cast<std::size_t>(n - 1)); }

    // Every entry as (level, depth, collapsed, column shown, scene-visible).
    using Entry = std::tuple<DopeSheetLevelId, int, bool, bool, bool>;
    // Copies the values out, so a result taken before a command can still be compared after the
    // order has changed.
    std::vector<Entry> Entries()
    {
        std::vector<Entry> entries;
        for (int i = 0; i < Order().GetSize(); ++i)
            entries.emplace_back(Order().GetLevelId(i), Order().GetLevelDepth(i), Order().IsCollapsed(i),
                                 Order().IsLevelVisible(i), Order().IsSceneVisible(i));
        return entries;
    }
    // Gives -1 while the level is hidden.
    int ColumnOf(DopeSheetLevelId level) { return Order().GetVisIdxFromLevelId(kExposure, level).GetIndex(); }
    int CurrentColumn() { return AS_GlobalCellIteratorObservable.GetCurrentLevelIdx(kExposure).GetIndex(); }

    CDopeSheetObj* m_scene = nullptr;
    std::vector<DopeSheetLevelId> m_levels;
};

TEST_F(DC_LevelCommands, UndoOfAReorderRestoresTheWholeOrderWithItsFlags)
{
    // Nesting, collapsing and hiding come before the snapshot so that depth and flags vary between
    // entries. An undo that put back only the sequence of ids would then fail. Each index is
    // looked up again from the id, because an earlier step may have moved the entry.
    ASSERT_TRUE(Order().ChangeParent(Order().GetIdxFromLevelId(Level(1)), Order().GetIdxFromLevelId(Level(2))));
    Order().SetCollapsed(Order().GetIdxFromLevelId(Level(2)), true);
    Order().SetSceneVisible(Order().GetIdxFromLevelId(Level(3)), false);
    const std::vector<Entry> before = Entries();

    // New levels go to the front, so L7 and L6 are the first two entries of the order.
    const std::vector<DopeSheetLevelId> moved{Level(7), Level(6)};
    DC_SwitchLevelCommand command(m_project.get(), true, Iterator(), moved, 0, 4, nullptr, SceneId());
    ASSERT_TRUE(Run(command));
    const std::vector<Entry> after = Entries();
    // Without this check a command that moved nothing would pass the undo comparison as well.
    EXPECT_NE(after, before);
    // The list was last cleared in SetUp, so this also expects no notice from the three direct
    // edits of the order above.
    EXPECT_EQ(m_recorder.kinds, std::vector<int>{Kind::kCompositionOrderChanged});

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Entries(), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Entries(), after);
}

TEST_F(DC_LevelCommands, ReorderUndoneInItsSceneAfterAnotherSceneBecameCurrent)
{
    const std::vector<Entry> before = Entries();
    DC_SwitchLevelCommand command(m_project.get(), false, Iterator(), {Level(7)}, 0, 2, nullptr, SceneId());
    ASSERT_TRUE(Run(command));
    // Built with false, the reorder is expected to send no notice; the one in the test above,
    // built with true, sends one.
    EXPECT_TRUE(m_recorder.kinds.empty());
    AddScene("Other");
    m_project->SetCurrentDopeSheet(m_project->GetDopeSheetAt(1)->GetId());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(m_project->GetCurrentDopeSheet(), m_scene);
    EXPECT_EQ(Entries(), before);
    // Nothing was cleared since the run, so switching scenes and undoing together leave exactly
    // one notice, for the scene change and not for the order.
    EXPECT_EQ(m_recorder.kinds, std::vector<int>{Kind::kCurrentSceneChanged});
}

TEST_F(DC_LevelCommands, HidingLandsTwoColumnsBeforeTheFirstHiddenAndUndoShowsThem)
{
    const DopeSheetLevelId hidden = Order().GetVisibleLevelId(kExposure, 5);
    DC_ShowLevelCommand command(m_project.get(), false, {hidden}, false, Iterator(), SceneId());
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(ColumnOf(hidden), -1);
    // The first hidden column is 5, so the current column becomes 5 - 2 = 3. Undo selects the
    // level that came back, at 5 again.
    EXPECT_EQ(CurrentColumn(), 3);
    EXPECT_EQ(m_recorder.kinds, std::vector<int>{Kind::kCompositionOrderChanged});

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(ColumnOf(hidden), 5);
    EXPECT_EQ(CurrentColumn(), 5);
}

TEST_F(DC_LevelCommands, HidingFromTheFirstColumnsSelectsTheFirst)
{
    // Two columns before 0 or 1 would be -2 or -1, so the result has to stop at 0. The undo at the
    // end of each round gives the next one the full set of columns.
    for (int column : {0, 1}) {
        const DopeSheetLevelId hidden = Order().GetVisibleLevelId(kExposure, column);
        DC_ShowLevelCommand command(m_project.get(), false, {hidden}, false, Iterator(), SceneId());
        ASSERT_TRUE(Run(command));
        EXPECT_EQ(CurrentColumn(), 0) << column;
        ASSERT_TRUE(History().Undo());
    }
}

TEST_F(DC_LevelCommands, HidingAllButOneColumnSelectsIt)
{
    std::vector<DopeSheetLevelId> others;
    // The ids are gathered before the command runs, since the remaining columns move up as others
    // disappear. The first hidden column is 1, and 1 - 2 is again held at 0.
    for (int column = 1; column < Order().GetVisibleSize(kExposure); ++column)
        others.push_back(Order().GetVisibleLevelId(kExposure, column));
    DC_ShowLevelCommand command(m_project.get(), false, others, false, Iterator(), SceneId());
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(Order().GetVisibleSize(kExposure), 1);
    EXPECT_EQ(CurrentColumn(), 0);
}

TEST_F(DC_LevelCommands, RenameReachesTheClonesAndUndoGivesThemTheOldName)
{
    const DopeSheetLevelId clone = m_scene->CloneLevel(Level(2), -1, false);
    // Ends the test here when no clone was made, because the pointer looked up from this id is
    // dereferenced below.
    ASSERT_NE(clone, -1);
    DC_RenameLevelCommand command(m_project.get(), true, Level(2), UT_String("Hero"), SceneId());
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(m_scene->GetLevelPtr(clone)->GetLevelName(), UT_String("Hero"));
    // Two levels change their name, yet one notice is expected.
    EXPECT_EQ(m_recorder.kinds, std::vector<int>{Kind::kLevelRenamed});
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(m_scene->GetLevelPtr(Level(2))->GetLevelName(), UT_String("L2"));
    EXPECT_EQ(m_scene->GetLevelPtr(clone)->GetLevelName(), UT_String("L2"));
}

// A refused edit changes nothing, tells nobody and leaves the history as it was.
TEST_F(DC_LevelCommands, RefusedLevelEditsKeepTheHistory)
{
    FileEarlierSteps();
    m_recorder.kinds.clear();
    constexpr DopeSheetLevelId gone = 99999;
    // Differs from the existing "L3" only in case, which is enough for the name to count as taken.
    DC_RenameLevelCommand nameInUse(m_project.get(), true, Level(2), UT_String("l3"), SceneId());
    DC_RenameLevelCommand renameGone(m_project.get(), true, gone, UT_String("Hero"), SceneId());
    DC_ModifyElementNoteCommand noteGone(m_project.get(), UT_String("note"), gone, SceneId());
    DC_RenameLevelCommand sceneGone(m_project.get(), true, Level(2), UT_String("Hero"), AS_DopeSheetId(999));
    for (UT_Command* command : std::vector<UT_Command*>{&nameInUse, &renameGone, &noteGone, &sceneGone}) {
        EXPECT_FALSE(Run(*command));
        // Checked after each command rather than once at the end, so a failure appears in the
        // round of the command that caused it.
        ExpectEarlierStepsKept();
    }
    EXPECT_EQ(m_scene->GetLevelPtr(Level(2))->GetLevelName(), UT_String("L2"));
    EXPECT_TRUE(m_recorder.kinds.empty());
}

TEST_F(DC_LevelCommands, ElementNoteUndoRestoresTheEmptyNote)
{
    DC_ModifyElementNoteCommand command(m_project.get(), UT_String("walk cycle"), Level(4), SceneId());
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(m_scene->GetLevelPtr(Level(4))->GetAnnotation(), UT_String("walk cycle"));
    EXPECT_EQ(m_recorder.kinds, std::vector<int>{Kind::kLevelAnnotationChanged});
    ASSERT_TRUE(History().Undo());
    // The level had no note before, so undo must write the empty text back and not treat it as
    // nothing to restore.
    EXPECT_TRUE(m_scene->GetLevelPtr(Level(4))->GetAnnotation().empty());
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(m_scene->GetLevelPtr(Level(4))->GetAnnotation(), UT_String("walk cycle"));
}

TEST_F(DC_LevelCommands, CellNoteAndUndo)
{
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(m_scene->GetLevelPtr(Level(7)));
    ASSERT_NE(level, nullptr);
    // Two cells, at frames 0 and 1; the note goes on the second. It starts as "old", so undo has a
    // text to bring back.
    DrawingLevelTestSupport::Expose(*level, {"1", "2"});
    level->SetCellAnnotation(1, UT_String("old"));
    AS_CellIterator cell = Iterator();
    const AS_COVisIdx column(kLevelCommandAll, Order().GetIdxFromLevelId(Level(7)));
    // The command gets no level id, only this iterator, so selection and current position both
    // name the one cell to be changed.
    cell.SetSelection(1, column, 1, column);
    cell.SetCurrentPos(1, column);

    DC_ModifyCellNoteCommand command(m_project.get(), UT_String("new"), cell, SceneId());
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(level->GetCellAnnotation(1), UT_String("new"));
    EXPECT_EQ(m_recorder.kinds, std::vector<int>{Kind::kCellAnnotationChanged});
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(level->GetCellAnnotation(1), UT_String("old"));
}

} // namespace
