#include "document/commands/DC_DrawingCommand.h"

#include "document/commands/CommandTestSupport.h"
#include "document/commands/DC_DrawingSelection.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/DrawingLevelTestSupport.h"

namespace {

using Kind = AS_DopeSheetUpdateData;
constexpr auto kAll = AS_COVisIdx::kAllLevelsGroup;

class DC_DrawingCommands : public CommandTest
{
protected:
    // A level at the front of the first scene's order exposes "1", "2", "1", "3" and is selected as a whole.
    void SetUp() override
    {
        CommandTest::SetUp();
        m_scene = m_project->GetDopeSheetAt(0);
        const DopeSheetLevelId id = m_scene->GetNextLevelId();
        m_scene->AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String("Ink"), id));
        m_level = dynamic_cast<AS_DrawingLevelObj*>(m_scene->GetLevelPtr(id));
        DrawingLevelTestSupport::Expose(*m_level, {"1", "2", "1", "3"});
        m_project->SetCurrentDopeSheet(m_scene->GetId());
        m_iterator = AS_CellIterator(m_scene, m_scene->GetSPCompositionOrder());
        const AS_COVisIdx column(kAll, m_scene->GetSPCompositionOrder()->GetIdxFromLevelId(id));
        m_iterator.SetSelection(0, column, 3, column);
        m_recorder.kinds.clear();
    }

    AS_DopeSheetDrawingObj* Drawing(const char* name) { return m_level->GetDrawing(UT_String(name)); }
    std::vector<bool> Locks() { return {Lock("1"), Lock("2"), Lock("3")}; }
    bool Lock(const char* name) { return Drawing(name)->IsDrawingLocked(); }

    CDopeSheetObj* m_scene = nullptr;
    AS_DrawingLevelObj* m_level = nullptr;
    AS_CellIterator m_iterator;
};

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
    Drawing("2")->LockDrawing(true);
    DC_LockDrawingCommand command(m_project.get(), true, true, m_iterator, m_scene->GetId());
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(Locks(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(m_recorder.kinds, std::vector<int>{Kind::kDrawingLockChanged});

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Locks(), (std::vector<bool>{false, true, false}));
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Locks(), (std::vector<bool>{true, true, true}));
}

TEST_F(DC_DrawingCommands, RenameAndUndo)
{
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
    m_recorder.kinds.clear();
    for (const char* name : {"1", "2", "3"})
        Drawing(name)->LockDrawing(true);
    DC_LockDrawingCommand lockLocked(m_project.get(), true, true, m_iterator, m_scene->GetId());
    DC_RenameDrawingCommand renameGone(m_project.get(), true, m_scene->GetId(), m_level->GetLevelId(), 9999,
                                       UT_String("x"), m_iterator, m_scene->GetId());
    DC_RenameDrawingCommand levelGone(m_project.get(), true, m_scene->GetId(), 99999, Drawing("1")->GetDrawingId(),
                                      UT_String("x"), m_iterator, m_scene->GetId());
    for (UT_Command* command : std::vector<UT_Command*>{&lockLocked, &renameGone, &levelGone}) {
        EXPECT_FALSE(Run(*command));
        ExpectEarlierStepsKept();
    }
    EXPECT_EQ(Drawing("1")->GetNameSuffix(), UT_String("1"));
    EXPECT_TRUE(m_recorder.kinds.empty());
}

} // namespace
