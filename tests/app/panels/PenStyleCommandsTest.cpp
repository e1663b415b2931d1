#include "app/shell/PenStyleCommands.h"
#include "PenStyleTestSupport.h"
#include "app/shell/CPenStyleEditorDlg.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PenStyleCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetCurrentPen();
        FillPenList(m_list, {{"Pen 1", 2, 10, 1}, {"Pen 2", 4, 20, 3}, {"Pen 3", 6, 30, 5}});
    }

    bool Edit(int index, unsigned minimum, unsigned maximum, unsigned smoothing,
              OB_PenStyleUpdateData::Status status = OB_PenStyleUpdateData::Complete)
    {
        CPenStyle style;
        style.SetMinSize(minimum);
        style.SetMaxSize(maximum);
        style.SetSmoothing(smoothing);
        style.SetName(UT_String("Edited"));
        PenStyleCommand command(style, &m_list, PenStyleCommand::kEdit, index, AS_DopeSheetId(), status);
        return m_manager.ExecuteCommand(&command, UT_String("Edit Pen"));
    }

    bool Rename(int index, const char* name)
    {
        CPenStyle style(*m_list.At(static_cast<unsigned>(index)));
        style.SetName(UT_String(name));
        PenStyleCommand command(style, &m_list, PenStyleCommand::kRename, index, AS_DopeSheetId(),
                                OB_PenStyleUpdateData::Complete);
        return m_manager.ExecuteCommand(&command, UT_String("Rename Pen"));
    }

    bool ListCommand(EditPenListCommand::enCommandListType type, const CPenStyle& pen, int index,
                     CPenStyleEditorDlg* editor = nullptr)
    {
        EditPenListCommand command(pen, &m_list, editor, type, index, AS_DopeSheetId());
        return m_manager.ExecuteCommand(&command, UT_String("Pen List"));
    }

    CPenStyleList m_list;
    UT_UndoRedoManager m_manager;
    PenStyleRecorder m_recorder;
};

TEST_F(PenStyleCommands, UndoingAnEntryEditRestoresItsSizesAndGivesTheCurrentPenItsName)
{
    ASSERT_TRUE(Edit(1, 7, 70, 9));
    const CPenStyle& entry = *m_list.At(1);
    EXPECT_EQ(entry.GetMinSize(), 7u);
    EXPECT_EQ(entry.GetMaxSize(), 70u);
    EXPECT_EQ(entry.GetName(), UT_String("Pen 2")) << "an edit keeps the entry's name";

    ASSERT_TRUE(m_manager.Undo());
    EXPECT_EQ(entry.GetMinSize(), 4u);
    EXPECT_EQ(entry.GetMaxSize(), 20u);
    EXPECT_EQ(entry.GetSmoothing(), 3u);
    const CPenStyle& current = GR_GlobalPenStyleObservable().GetPenStyle();
    EXPECT_EQ(current.GetMaxSize(), 20u);
    EXPECT_EQ(current.GetName(), UT_String("Pen 2"));
}

TEST_F(PenStyleCommands, AnEditOfTheCurrentPenAloneLeavesTheListAndUndoesToThePen)
{
    CPenStyle& current = GR_GlobalPenStyleObservable().GetPenStyle();
    current.SetName(UT_String("Loose"));
    ASSERT_TRUE(Edit(-1, 9, 90, 4));
    EXPECT_EQ(current.GetMaxSize(), 90u);
    EXPECT_EQ(PenNames(m_list), (std::vector<UT_String>{u"Pen 1", u"Pen 2", u"Pen 3"}));
    EXPECT_EQ(m_list.At(0)->GetMaxSize(), 10u);

    ASSERT_TRUE(m_manager.Undo());
    EXPECT_EQ(current.GetMinSize(), 3u);
    EXPECT_EQ(current.GetMaxSize(), 12u);
    EXPECT_EQ(current.GetName(), UT_String("Loose"));
}

TEST_F(PenStyleCommands, UndoAndRedoOfADragStepNotifyAsCompleteEdits)
{
    ASSERT_TRUE(Edit(0, 5, 50, 2, OB_PenStyleUpdateData::FirstDragStep));
    ASSERT_TRUE(m_manager.Undo());
    ASSERT_TRUE(m_manager.Redo());
    EXPECT_EQ(m_recorder.Statuses(), (std::vector<int>{1, 0, 0}));
    for (const OB_PenStyleUpdateData& data : m_recorder.updates) {
        EXPECT_EQ(data.m_updateType, 0);
        EXPECT_EQ(data.m_applyToSelection, 1);
        EXPECT_EQ(data.m_penListMode, 1);
    }
}

TEST_F(PenStyleCommands, UndoingARenameBringsTheOldNameBackWithANameNotification)
{
    ASSERT_TRUE(Rename(2, "Marker"));
    EXPECT_EQ(m_list.At(2)->GetName(), UT_String("Marker"));
    ASSERT_TRUE(m_manager.Undo());
    EXPECT_EQ(m_list.At(2)->GetName(), UT_String("Pen 3"));
    EXPECT_EQ(GR_GlobalPenStyleObservable().GetPenStyle().GetName(), UT_String("Pen 3"));
    ASSERT_EQ(m_recorder.updates.size(), 2u);
    EXPECT_EQ(m_recorder.updates.back().m_updateType, 5);
}

TEST_F(PenStyleCommands, RenamesToAnEmptyOrTakenNameAreRefusedAndChangeNothing)
{
    for (const char* name : {"", "Pen 1", "pen 3", "PEN 1"}) {
        EXPECT_FALSE(Rename(1, name)) << name;
    }
    EXPECT_EQ(PenNames(m_list), (std::vector<UT_String>{u"Pen 1", u"Pen 2", u"Pen 3"}));
    EXPECT_TRUE(m_manager.IsUndoListEmpty());
    EXPECT_TRUE(m_recorder.updates.empty());
}

TEST_F(PenStyleCommands, ARenameMayChangeTheLetterCaseOfTheEntrysOwnName)
{
    EXPECT_TRUE(Rename(1, "PEN 2"));
    EXPECT_EQ(m_list.At(1)->GetName(), UT_String("PEN 2"));
}

TEST_F(PenStyleCommands, AnAddUndoesByRemovingThePenAndRedoesAtTheSameIndex)
{
    CPenStyle pen;
    pen.SetName(UT_String("Fresh"));
    ASSERT_TRUE(ListCommand(EditPenListCommand::kAdd, pen, 1));
    EXPECT_EQ(PenNames(m_list), (std::vector<UT_String>{u"Pen 1", u"Fresh", u"Pen 2", u"Pen 3"}));
    ASSERT_TRUE(m_manager.Undo());
    EXPECT_EQ(PenNames(m_list), (std::vector<UT_String>{u"Pen 1", u"Pen 2", u"Pen 3"}));
    ASSERT_TRUE(m_manager.Redo());
    EXPECT_EQ(PenNames(m_list), (std::vector<UT_String>{u"Pen 1", u"Fresh", u"Pen 2", u"Pen 3"}));
}

TEST_F(PenStyleCommands, UndoingARemovalPutsThePenBackAtItsIndex)
{
    const CPenStyle removed(*m_list.At(1));
    ASSERT_TRUE(ListCommand(EditPenListCommand::kRemove, removed, -1));
    EXPECT_EQ(PenNames(m_list), (std::vector<UT_String>{u"Pen 1", u"Pen 3"}));
    ASSERT_TRUE(m_manager.Undo());
    ASSERT_EQ(m_list.Size(), 3u);
    const CPenStyle& back = *m_list.At(1);
    EXPECT_EQ(back.GetName(), UT_String("Pen 2"));
    EXPECT_EQ(back.GetMinSize(), 4u);
    EXPECT_EQ(back.GetMaxSize(), 20u);
    EXPECT_EQ(back.GetSmoothing(), 3u);
}

TEST_F(PenStyleCommands, RemovingAPenThatIsNoEntryIsRefusedAndTouchesNoEntry)
{
    CPenStyle stranger;
    stranger.SetName(UT_String("Stranger"));
    EXPECT_FALSE(ListCommand(EditPenListCommand::kRemove, stranger, -1));
    EXPECT_EQ(PenNames(m_list), (std::vector<UT_String>{u"Pen 1", u"Pen 2", u"Pen 3"}));
    EXPECT_TRUE(m_manager.IsUndoListEmpty());
}

TEST_F(PenStyleCommands, AListCommandWhoseEditorIsGoneStillChangesTheList)
{
    CAnimationSetObj project;
    FillPenList(*project.GetPenStyles(), {{"Pen 1", 2, 10, 1}, {"Pen 2", 4, 20, 3}});
    auto editor = std::make_unique<CPenStyleEditorDlg>(nullptr, "editor");
    editor->SetWorkingDoc(&project);
    CPenStyle pen;
    pen.SetName(UT_String("Late"));
    EditPenListCommand command(pen, project.GetPenStyles(), editor.get(), EditPenListCommand::kAdd, -1,
                               AS_DopeSheetId());
    editor.reset();
    std::unique_ptr<UT_Command> inverse(command.Execute());
    ASSERT_NE(inverse, nullptr);
    EXPECT_EQ(PenNames(*project.GetPenStyles()), (std::vector<UT_String>{u"Pen 1", u"Pen 2", u"Late"}));
    std::unique_ptr<UT_Command> redo(inverse->Execute());
    EXPECT_EQ(project.GetPenStyles()->Size(), 2u);
}

} // namespace
