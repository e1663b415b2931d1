/*
 * Checks the undo and redo history: filing inverses, replaying them, clipping old steps, gathering
 * steps under a mark, joining steps and telling whether the project has unsaved changes. Running a
 * command yields its inverse, which goes on the undo list; undoing runs that inverse and files the
 * inverse it returns for redo. A null inverse means the change was made but cannot be taken back,
 * whereas a refusal means nothing changed, and the two have very different effects on the lists.
 * Saved state is remembered as a position in the history, so many tests make the list as long as
 * it was at the save and check that this alone does not count as saved.
 */
#include "foundation/commands/UT_UndoRedoManager.h"

#include "FakeCommands.h"
#include "foundation/commands/UT_UndoMarkGuard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using UndoRedoManagerLog = std::vector<std::string>;

class UT_UndoRedoManagerTest : public ::testing::Test
{
protected:
    // Runs a reversible edit through the manager, as an action handler would.
    void Edit(int value, const char* label = "Edit", unsigned size = UT_Command::s_defaultSize)
    {
        // The command lives on the stack and is gone when Edit returns. The manager may keep only
        // the inverse that Execute allocated, never this object.
        SetValueCommand command(m_model, value, size);
        // A failing ASSERT in a helper leaves only the helper; the calling test goes on.
        ASSERT_TRUE(m_manager.ExecuteCommand(&command, UT_String(label)));
    }

    // Records an inverse of the given size without running anything.
    void Record(unsigned size, const std::string& label = "Step")
    {
        // Allocated with new because the manager takes the step over and the test does not delete
        // it.
        m_manager.AddUndo(new SetValueCommand(m_model, 0, size), UT_String(label.c_str()));
    }

    // There are two saved positions. IsModified(true) looks at the templates alone, while
    // IsModified(false) needs both to match, so tests that want an unmodified state call both
    // helpers.
    void SaveProject() { m_manager.SetAnimationSetUnmodifiedMarker(); }
    void SaveTemplates() { m_manager.SetGlobalTemplatesUnmodifiedMarker(); }

    // Declared before the manager, and so destroyed after it: the commands in the history hold
    // references to this model.
    FakeModel m_model;
    UT_UndoRedoManager m_manager;
};

TEST_F(UT_UndoRedoManagerTest, StartsEmptyAndUnmodified)
{
    EXPECT_TRUE(m_manager.IsUndoListEmpty());
    EXPECT_TRUE(m_manager.IsRedoListEmpty());
    EXPECT_TRUE(m_manager.GetUndoLabel().empty());
    EXPECT_TRUE(m_manager.GetRedoLabel().empty());
    EXPECT_FALSE(m_manager.IsModified(false));
    EXPECT_FALSE(m_manager.Undo());
    EXPECT_FALSE(m_manager.Redo());
}

TEST_F(UT_UndoRedoManagerTest, UndoAndRedoReplayEditsAndCarryTheirLabels)
{
    Edit(1, "First");
    Edit(2, "Second");
    EXPECT_EQ(m_manager.GetUndoLabel(), UT_String("Second"));

    ASSERT_TRUE(m_manager.Undo());
    EXPECT_EQ(m_model.value, 1);
    EXPECT_EQ(m_manager.GetUndoLabel(), UT_String("First"));
    EXPECT_EQ(m_manager.GetRedoLabel(), UT_String("Second"));

    ASSERT_TRUE(m_manager.Undo());
    EXPECT_EQ(m_model.value, 0);
    EXPECT_TRUE(m_manager.GetUndoLabel().empty());

    ASSERT_TRUE(m_manager.Redo());
    ASSERT_TRUE(m_manager.Redo());
    EXPECT_EQ(m_model.value, 2);
    EXPECT_TRUE(m_manager.IsRedoListEmpty());
}

TEST_F(UT_UndoRedoManagerTest, UndoRestoresTheCommandsContextBeforeExecutingIt)
{
    Edit(5);
    m_model.log.clear();
    m_manager.Undo();
    // Edit(5) started from 0, so its inverse carries 0 in both the context and the set entry.
    EXPECT_EQ(m_model.log, (UndoRedoManagerLog{"context 0", "set 0"}));
}

TEST_F(UT_UndoRedoManagerTest, NewEditEmptiesTheRedoList)
{
    Edit(1);
    Edit(2);
    m_manager.Undo();
    Edit(3);
    EXPECT_TRUE(m_manager.IsRedoListEmpty());
    // The steps for 1 and 3 remain; the undone 2 can no longer be redone.
    EXPECT_EQ(m_manager.GetUndoCount(), 2u);
}

TEST_F(UT_UndoRedoManagerTest, EditWithoutInverseEmptiesBothListsAndLeavesProjectModified)
{
    Edit(1);
    Edit(2);
    m_manager.Undo();
    SaveProject();
    SaveTemplates();

    IrreversibleCommand command(m_model, 9);
    // False here means that no undo step was filed, not that nothing happened: the value is 9
    // afterwards. Older steps would now start from a state they do not know, so both lists are
    // emptied.
    EXPECT_FALSE(m_manager.ExecuteCommand(&command, UT_String("Irreversible")));
    EXPECT_EQ(m_model.value, 9);
    EXPECT_TRUE(m_manager.IsUndoListEmpty());
    EXPECT_TRUE(m_manager.IsRedoListEmpty());
    EXPECT_EQ(m_manager.GetTotalSize(), 0u);
    EXPECT_TRUE(m_manager.IsModified(false));
    EXPECT_TRUE(m_manager.IsModified(true));
}

TEST_F(UT_UndoRedoManagerTest, RefusedEditKeepsBothListsAndTheSavedState)
{
    Edit(1, "First");
    Edit(2, "Second");
    m_manager.Undo();
    SaveProject();
    SaveTemplates();

    RefusingCommand command(m_model);
    // Also false, but the model was not touched, so the steps on both lists still fit it and the
    // saved position still holds.
    EXPECT_FALSE(m_manager.ExecuteCommand(&command, UT_String("Refused")));
    EXPECT_EQ(m_model.value, 1);
    EXPECT_EQ(m_manager.GetUndoLabel(), UT_String("First"));
    EXPECT_EQ(m_manager.GetRedoLabel(), UT_String("Second"));
    EXPECT_FALSE(m_manager.IsModified(false));

    EXPECT_TRUE(m_manager.Redo());
    EXPECT_EQ(m_model.value, 2);
}

TEST_F(UT_UndoRedoManagerTest, RefusalsAreNeitherFiledNorGathered)
{
    Edit(1, "First");
    // The refusal is a marker and not a step to run, so filing it must leave the list alone.
    m_manager.AddUndo(UT_Command::Refused(), UT_String("Refused"));
    EXPECT_EQ(m_manager.GetUndoCount(), 1u);

    m_manager.OpenUndoMark();
    m_manager.AddUndo(UT_Command::Refused(), UT_String("Refused"));
    // The refusal was not gathered either, so the mark closes empty and enters no step.
    m_manager.CloseUndoMark(UT_String("Empty"));
    EXPECT_EQ(m_manager.GetUndoLabel(), UT_String("First"));
}

TEST_F(UT_UndoRedoManagerTest, RefusedUndoStaysOnItsListAndKeepsRedo)
{
    Edit(1, "First");
    m_manager.AddUndo(new RefusingCommand(m_model), UT_String("Gone"));
    Edit(2, "Last");
    m_manager.Undo();

    // The first undo took back "Last". This one meets the refusing step, which changes nothing and
    // therefore stays on top, where a later undo would meet it again.
    EXPECT_FALSE(m_manager.Undo());
    EXPECT_EQ(m_manager.GetUndoLabel(), UT_String("Gone"));
    EXPECT_EQ(m_manager.GetRedoLabel(), UT_String("Last"));
    EXPECT_EQ(m_model.value, 1);
}

TEST_F(UT_UndoRedoManagerTest, ExecuteCommandRefusesNoCommand)
{
    EXPECT_THROW(m_manager.ExecuteCommand(nullptr, UT_String("x")), std::invalid_argument);
}

TEST_F(UT_UndoRedoManagerTest, HistoryPeaksAt1001StepsThenDropsTheOldest200)
{
    // The count is checked before a step is added: 1001 steps can stand, and the next one first
    // drops 200 and then goes on top, 1001 - 200 + 1 = 802.
    for (int i = 0; i < 1001; ++i)
        Record(UT_Command::s_defaultSize, std::to_string(i));
    EXPECT_EQ(m_manager.GetUndoCount(), 1001u);
    SaveProject();
    SaveTemplates();

    Record(UT_Command::s_defaultSize, "new");
    EXPECT_EQ(m_manager.GetUndoCount(), 802u);
    EXPECT_EQ(m_manager.GetTotalSize(), 802u * UT_Command::s_defaultSize);
    // The save was made at position 1001, which the clip moves to 801; the new step makes it 802.
    EXPECT_TRUE(m_manager.IsModified(false));

    // The saved position moved down with the clip: one undo reaches it.
    m_manager.Undo();
    EXPECT_FALSE(m_manager.IsModified(false));
    // After the undo above 801 steps are left, labelled 200 to 1000. Taking back 800 leaves the
    // oldest survivor.
    for (int i = 0; i < 800; ++i)
        m_manager.Undo();
    EXPECT_EQ(m_manager.GetUndoLabel(), UT_String("200"));
}

TEST_F(UT_UndoRedoManagerTest, SavedStateClippedFromTheHistoryStaysModified)
{
    // The save sits at position 100. Of the 902 further steps the last one triggers the clip,
    // which drops the oldest 200 and the saved position with them.
    for (int i = 0; i < 100; ++i)
        Record(UT_Command::s_defaultSize);
    SaveProject();
    SaveTemplates();
    for (int i = 0; i < 902; ++i)
        Record(UT_Command::s_defaultSize);

    EXPECT_EQ(m_manager.GetUndoCount(), 802u);
    // Runs down to the empty list, which now stands for 200 steps after the start and so must not
    // be taken for an unmodified project.
    while (m_manager.Undo())
        EXPECT_TRUE(m_manager.IsModified(false));
}

struct SizeClipCase
{
    const char* name;
    // Sizes of the steps already in the history, oldest first. Together they must not pass the
    // limit, or the history would be clipped before the step under test is added.
    std::vector<unsigned> listed;
    unsigned added;
    std::size_t expectedClipped;
};

class UT_UndoRedoManagerSizeClip : public ::testing::TestWithParam<SizeClipCase>
{
};

TEST_P(UT_UndoRedoManagerSizeClip, DropsOldestStepsUntilTheirSizesPassAFifthOfTheLimit)
{
    const SizeClipCase& testCase = GetParam();
    FakeModel model;
    UT_UndoRedoManager manager;
    // Each step is labelled with its index, so a label found later tells how many steps were
    // dropped before it.
    for (std::size_t i = 0; i < testCase.listed.size(); ++i)
        manager.AddUndo(new SetValueCommand(model, 0, testCase.listed[i]), UT_String(std::to_string(i).c_str()));
    ASSERT_EQ(manager.GetUndoCount(), testCase.listed.size());

    manager.AddUndo(new SetValueCommand(model, 0, testCase.added), UT_String("new"));

    const std::size_t kept = testCase.listed.size() - testCase.expectedClipped;
    EXPECT_EQ(manager.GetUndoCount(), kept + 1);
    // The total has to match the surviving steps plus the new one: in the first case 500 +
    // 14000000 + 1500000 = 15500500.
    uint64_t expectedTotal = testCase.added;
    for (std::size_t i = testCase.expectedClipped; i < testCase.listed.size(); ++i)
        expectedTotal += testCase.listed[i];
    EXPECT_EQ(manager.GetTotalSize(), expectedTotal);
    if (kept > 0) {
        // The list holds the kept steps and the new one, so this many undos leave just the oldest
        // kept step on top.
        for (std::size_t i = 0; i < kept; ++i)
            manager.Undo();
        EXPECT_EQ(manager.GetUndoLabel(), UT_String(std::to_string(testCase.expectedClipped).c_str()));
    }
}

// The limit is 20000000 and a fifth of it is 4000000. In the first case the total would be
// 20500500, so steps are dropped: 3000000 is not enough, 5000000 is, which makes two.
INSTANTIATE_TEST_SUITE_P(Cases, UT_UndoRedoManagerSizeClip,
                         ::testing::Values(
                             // The running sum passes 4000000 at the second entry.
                             SizeClipCase{"PassesFifthAtSecond", {3000000, 2000000, 500, 14000000}, 1500000, 2},
                             // Exactly at the limit is not yet over it.
                             SizeClipCase{"ExactlyAtLimitKeepsEverything", {3000000, 2000000, 500, 14999500}, 0, 0},
                             SizeClipCase{"OneOverTheLimitClips", {3000000, 2000000, 500, 14999500}, 1, 2},
                             // The sum of 4000000 equals the fifth and does not pass it; the next entry does.
                             SizeClipCase{"FifthReachedNotPassed", {4000000, 1, 15000000}, 1000000, 2},
                             // A step larger than the limit takes the whole history with it.
                             SizeClipCase{"HugeStepClipsEverything", {1000, 2000, 3000}, 25000000, 3}),
                         [](const ::testing::TestParamInfo<SizeClipCase>& info) {
                             // Used as part of the test name, so it must be unique and made of
                             // letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST_F(UT_UndoRedoManagerTest, MarkGathersStepsIntoOneUndoneLastFirst)
{
    Edit(1, "Before");
    m_manager.OpenUndoMark();
    Edit(2, "ignored");
    Edit(3, "ignored");
    // While the mark is open, inverses go into it and the list does not grow; the labels given
    // with them are dropped.
    EXPECT_EQ(m_manager.GetUndoCount(), 1u);
    m_manager.CloseUndoMark(UT_String("Action"));

    EXPECT_FALSE(m_manager.IsUndoMarkOpen());
    EXPECT_EQ(m_manager.GetUndoCount(), 2u);
    EXPECT_EQ(m_manager.GetUndoLabel(), UT_String("Action"));

    m_model.log.clear();
    m_manager.Undo();
    // Edit(3) started from 2 and Edit(2) from 1, so going back sets 2 and then 1.
    EXPECT_EQ(m_model.log, (UndoRedoManagerLog{"context 2", "set 2", "context 1", "set 1"}));
    EXPECT_EQ(m_manager.GetRedoLabel(), UT_String("Action"));

    m_manager.Redo();
    EXPECT_EQ(m_model.value, 3);
}

TEST_F(UT_UndoRedoManagerTest, ClosingAnEmptyMarkAddsNothingAndKeepsRedo)
{
    Edit(1);
    m_manager.Undo();
    m_manager.OpenUndoMark();
    m_manager.CloseUndoMark(UT_String("Nothing"));
    EXPECT_TRUE(m_manager.IsUndoListEmpty());
    // An empty mark is no new edit, so the undone step can still be redone.
    EXPECT_EQ(m_manager.GetRedoCount(), 1u);
    EXPECT_FALSE(m_manager.IsUndoMarkOpen());
}

TEST_F(UT_UndoRedoManagerTest, RevertingAMarkTakesItsChangesBackAndKeepsTheHistory)
{
    Edit(1, "Before");
    Edit(5, "Undone");
    m_manager.Undo();
    UT_UndoMarkGuard guard(m_manager);
    Edit(2, "ignored");
    Edit(3, "ignored");
    // Runs the gathered inverses from last to first, 3 to 2 to 1, and files nothing for undo or
    // redo.
    guard.Revert();

    EXPECT_EQ(m_model.value, 1);
    EXPECT_FALSE(m_manager.IsUndoMarkOpen());
    EXPECT_EQ(m_manager.GetUndoCount(), 1u);
    EXPECT_EQ(m_manager.GetUndoLabel(), UT_String("Before"));
    // Nothing was added, so what could be redone still can.
    EXPECT_EQ(m_manager.GetRedoLabel(), UT_String("Undone"));
    // No mark is open any more, so a second revert must change nothing.
    m_manager.RevertUndoMark();
    EXPECT_EQ(m_model.value, 1);
}

TEST_F(UT_UndoRedoManagerTest, ClosingWithoutAnOpenMarkDoesNothing)
{
    Edit(1);
    m_manager.CloseUndoMark(UT_String("Stray"));
    EXPECT_EQ(m_manager.GetUndoCount(), 1u);
}

TEST_F(UT_UndoRedoManagerTest, ReopeningAMarkDiscardsWhatTheFirstGathered)
{
    m_manager.OpenUndoMark();
    Edit(1);
    m_manager.OpenUndoMark();
    Edit(2);
    m_manager.CloseUndoMark(UT_String("Action"));

    m_model.log.clear();
    m_manager.Undo();
    // Only the inverse of Edit(2) was kept, so the undo stops at 1. The inverse that led back to 0
    // went with the first mark.
    EXPECT_EQ(m_model.log, (UndoRedoManagerLog{"context 1", "set 1"}));
}

// Commands gathered in a mark that is then thrown away leave their changes
// done with no way back, so a saved project has unsaved changes afterwards.
enum class Discard
{
    Cancel,
    Reopen,
    GuardLeftOpen
};

class UT_UndoRedoManagerDiscardedMark : public UT_UndoRedoManagerTest, public ::testing::WithParamInterface<Discard>
{
protected:
    // Throws a mark away in the way the parameter names. With gatherSomething the model ends at 7
    // with no step leading back.
    void DiscardMark(bool gatherSomething)
    {
        switch (GetParam()) {
        case Discard::Cancel:
            m_manager.OpenUndoMark();
            if (gatherSomething)
                Edit(7);
            m_manager.CancelUndoMark();
            break;
        case Discard::Reopen:
            m_manager.OpenUndoMark();
            if (gatherSomething)
                Edit(7);
            // Opening again discards what was gathered; the second mark is then closed empty, so
            // it adds no step of its own.
            m_manager.OpenUndoMark();
            m_manager.CloseUndoMark(UT_String("Empty"));
            break;
        case Discard::GuardLeftOpen: {
            // Leaves its scope with neither Close nor Revert, and its destructor cancels the mark.
            UT_UndoMarkGuard guard(m_manager);
            if (gatherSomething)
                Edit(7);
            break;
        }
        }
    }
};

TEST_P(UT_UndoRedoManagerDiscardedMark, LeavesASavedProjectModified)
{
    Edit(1);
    SaveProject();
    SaveTemplates();
    DiscardMark(true);

    EXPECT_FALSE(m_manager.IsUndoMarkOpen());
    EXPECT_EQ(m_model.value, 7);
    // The list is as long as it was at the save, but the model holds 7 instead of 1, so the length
    // alone must not decide.
    EXPECT_EQ(m_manager.GetUndoCount(), 1u);
    EXPECT_TRUE(m_manager.IsModified(false));
    EXPECT_TRUE(m_manager.IsModified(true));
    // Undoing and redoing cannot reach the saved state again.
    m_manager.Undo();
    EXPECT_TRUE(m_manager.IsModified(false));
    m_manager.Redo();
    EXPECT_TRUE(m_manager.IsModified(false));
}

TEST_P(UT_UndoRedoManagerDiscardedMark, EmptyMarkLeavesASavedProjectUnmodified)
{
    Edit(1);
    SaveProject();
    SaveTemplates();
    DiscardMark(false);

    // Nothing was gathered, so nothing was lost and the saved position stays valid.
    EXPECT_FALSE(m_manager.IsModified(false));
}

INSTANTIATE_TEST_SUITE_P(Ways, UT_UndoRedoManagerDiscardedMark,
                         ::testing::Values(Discard::Cancel, Discard::Reopen, Discard::GuardLeftOpen),
                         [](const ::testing::TestParamInfo<Discard>& info) {
                             switch (info.param) {
                             case Discard::Cancel:
                                 return "Cancel";
                             case Discard::Reopen:
                                 return "Reopen";
                             case Discard::GuardLeftOpen:
                                 return "GuardLeftOpen";
                             }
                             return "Unknown";
                         });

TEST_F(UT_UndoRedoManagerTest, GuardClosedEntersOneStep)
{
    {
        UT_UndoMarkGuard guard(m_manager);
        Edit(1);
        Edit(2);
        // After Close the guard's destructor has nothing left to cancel, so the step stays in the
        // history.
        guard.Close(UT_String("Action"));
    }
    EXPECT_EQ(m_manager.GetUndoCount(), 1u);
    EXPECT_EQ(m_manager.GetUndoLabel(), UT_String("Action"));
    EXPECT_FALSE(m_manager.IsUndoMarkOpen());
}

TEST_F(UT_UndoRedoManagerTest, GuardCancelsTheMarkWhenAnActionThrows)
{
    try {
        // The guard is inside the try block so that unwinding destroys it, and thereby cancels the
        // mark, before the checks below run. Edit(1) stays done in the model but has no undo step.
        UT_UndoMarkGuard guard(m_manager);
        Edit(1);
        ThrowingCommand failing;
        m_manager.ExecuteCommand(&failing, UT_String("Failing"));
        guard.Close(UT_String("Action"));
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(m_manager.IsUndoMarkOpen());
    EXPECT_TRUE(m_manager.IsUndoListEmpty());
}

TEST_F(UT_UndoRedoManagerTest, UndoingAndRedoingBackToTheSaveIsUnmodified)
{
    Edit(1);
    Edit(2);
    SaveProject();
    SaveTemplates();

    m_manager.Undo();
    EXPECT_TRUE(m_manager.IsModified(false));
    m_manager.Undo();
    m_manager.Redo();
    // Two undos and two redos lead back to position 2, where both saves were made.
    m_manager.Redo();
    EXPECT_FALSE(m_manager.IsModified(false));
    EXPECT_FALSE(m_manager.IsModified(true));
}

TEST_F(UT_UndoRedoManagerTest, NewEditAfterUndoingPastTheSaveStaysModifiedUntilNextSave)
{
    Edit(1);
    Edit(2);
    SaveProject();
    SaveTemplates();
    m_manager.Undo();
    // The redo steps leading to the saved state are dropped here, so no undo or redo can reach it
    // again, even though the list is again two steps long.
    Edit(3);
    EXPECT_TRUE(m_manager.IsModified(false));
    // The new edit has the same list length as the save had.
    Edit(4);
    m_manager.Undo();
    EXPECT_EQ(m_manager.GetUndoCount(), 2u);
    EXPECT_TRUE(m_manager.IsModified(false));

    SaveProject();
    SaveTemplates();
    EXPECT_FALSE(m_manager.IsModified(false));
}

TEST_F(UT_UndoRedoManagerTest, TemplatesOnlyIgnoresTheProjectMarker)
{
    SaveTemplates();
    Edit(1);
    SaveProject();
    // Templates were saved at position 0 and the project at 1. The current position is 1, so the
    // templates differ, and that alone makes the whole project modified.
    EXPECT_TRUE(m_manager.IsModified(true));
    EXPECT_TRUE(m_manager.IsModified(false));

    m_manager.Undo();
    SaveTemplates();
    // Templates saved here, the project one step later.
    EXPECT_FALSE(m_manager.IsModified(true));
    EXPECT_TRUE(m_manager.IsModified(false));
}

TEST_F(UT_UndoRedoManagerTest, UndoWithoutInverseEmptiesRedoAndKeepsOlderSteps)
{
    Edit(1, "First");
    m_manager.AddUndo(new IrreversibleCommand(m_model, 0), UT_String("One way"));
    Edit(2, "Last");
    m_manager.Undo();
    ASSERT_EQ(m_manager.GetRedoCount(), 1u);

    // True, since the change did run, in contrast to a refused undo. Having no inverse, it cannot
    // be redone, and the redo step that was to follow it goes too; the older undo steps are kept.
    EXPECT_TRUE(m_manager.Undo());
    EXPECT_TRUE(m_manager.IsRedoListEmpty());
    EXPECT_EQ(m_manager.GetUndoLabel(), UT_String("First"));
    // Only "First" is left on either list.
    EXPECT_EQ(m_manager.GetTotalSize(), UT_Command::s_defaultSize);
}

TEST_F(UT_UndoRedoManagerTest, RedoWithoutInverseEmptiesUndoAndLeavesASavedProjectModified)
{
    // The edit's undo can be taken back once; redoing it again cannot be.
    {
        // Two steps of reversibility: running the edit returns an inverse with one left, undoing
        // that returns a redo with none left, and running the redo returns null.
        SetValueCommand command(m_model, 1, UT_Command::s_defaultSize, 2);
        ASSERT_TRUE(m_manager.ExecuteCommand(&command, UT_String("Edit")));
    }
    Edit(2);
    m_manager.Undo();
    m_manager.Undo();
    EXPECT_EQ(m_model.value, 0);
    SaveProject();
    SaveTemplates();

    // The redo changes the model but gives nothing to undo it with: the
    // empty undo list must not be taken for the saved, empty one.
    EXPECT_TRUE(m_manager.Redo());
    EXPECT_EQ(m_model.value, 1);
    EXPECT_TRUE(m_manager.IsUndoListEmpty());
    EXPECT_EQ(m_manager.GetTotalSize(), 0u);
    EXPECT_TRUE(m_manager.IsModified(false));
    EXPECT_TRUE(m_manager.IsModified(true));

    // Moving on through the history must not bring back the saved state by a matching length.
    m_manager.Redo();
    m_manager.Undo();
    EXPECT_TRUE(m_manager.IsModified(false));
}

TEST_F(UT_UndoRedoManagerTest, UndoingAGroupOfIrreversibleStepsLeavesAnEmptyRedoStep)
{
    m_manager.OpenUndoMark();
    m_manager.AddUndo(new IrreversibleCommand(m_model, 1), UT_String());
    m_manager.AddUndo(new IrreversibleCommand(m_model, 2), UT_String());
    m_manager.CloseUndoMark(UT_String("Group"));

    // The group runs 2 first and then 1. Both members return null, yet the group itself answers
    // with an empty group and not with null, so a redo step is filed.
    ASSERT_TRUE(m_manager.Undo());
    EXPECT_EQ(m_model.value, 1);
    EXPECT_EQ(m_manager.GetRedoLabel(), UT_String("Group"));

    m_model.log.clear();
    ASSERT_TRUE(m_manager.Redo());
    // The redo step has no members: it succeeds without running anything.
    EXPECT_TRUE(m_model.log.empty());
    EXPECT_EQ(m_model.value, 1);
}

TEST_F(UT_UndoRedoManagerTest, FailingUndoLosesTheStepAndLeavesASavedProjectModified)
{
    Edit(1);
    SaveProject();
    SaveTemplates();
    m_manager.AddUndo(new ThrowingCommand, UT_String("Broken"));

    // The step is off the undo list before it runs, so when the exception passes through, the step
    // is on neither list. One step remains, as at the save, but a command that failed midway may
    // have changed the model, so the project counts as modified.
    EXPECT_THROW(m_manager.Undo(), std::runtime_error);
    EXPECT_EQ(m_manager.GetUndoCount(), 1u);
    EXPECT_TRUE(m_manager.IsRedoListEmpty());
    EXPECT_TRUE(m_manager.IsModified(false));
}

TEST_F(UT_UndoRedoManagerTest, ClearAllEmptiesBothListsButKeepsTheOpenMark)
{
    Edit(1);
    Edit(2);
    m_manager.Undo();
    m_manager.OpenUndoMark();
    m_manager.ClearAll();
    EXPECT_TRUE(m_manager.IsUndoListEmpty());
    EXPECT_TRUE(m_manager.IsRedoListEmpty());
    EXPECT_TRUE(m_manager.IsUndoMarkOpen());
    // An empty list after ClearAll is not the empty list of a new manager: the edits were made and
    // can no longer be taken back.
    EXPECT_TRUE(m_manager.IsModified(false));
}

// Logs its text when it runs; its inverse logs the text again, marked.
class LogCommand : public UT_Command
{
public:
    LogCommand(FakeModel& model, std::string text) : m_model(model), m_text(std::move(text)) {}

    UT_Command* Execute() override
    {
        m_model.log.push_back(m_text);
        // The text grows by one mark with each inversion, so the log shows whether the step ran as
        // an undo or as a redo.
        return new LogCommand(m_model, m_text + " again");
    }

private:
    FakeModel& m_model;
    std::string m_text;
};

TEST_F(UT_UndoRedoManagerTest, JoinedStepsUndoAsOneNewestFirstThenTheCallersLast)
{
    Edit(1, "Before");
    // Serials identify steps by age, so the steps made since this point can be counted without
    // relying on the list's length.
    const std::uint64_t before = m_manager.GetNewestUndoSerial();
    Edit(2, "Part");
    Edit(3, "Part");
    Edit(4, "Part");
    ASSERT_EQ(m_manager.CountUndoStepsAfter(before), 3u);
    // The extra command is handed over with its ownership and runs after all the joined steps when
    // they are undone.
    ASSERT_TRUE(m_manager.JoinNewestUndoSteps(3, UT_String("Whole"), std::make_unique<LogCommand>(m_model, "last")));
    EXPECT_EQ(m_manager.GetUndoCount(), 2u);
    EXPECT_EQ(m_manager.GetUndoLabel(), UT_String("Whole"));
    EXPECT_EQ(m_manager.CountUndoStepsAfter(before), 1u);

    m_model.log.clear();
    ASSERT_TRUE(m_manager.Undo());
    EXPECT_EQ(m_model.value, 1);
    EXPECT_EQ(m_model.log,
              (UndoRedoManagerLog{"context 3", "set 3", "context 2", "set 2", "context 1", "set 1", "last"}));
    EXPECT_EQ(m_manager.GetUndoLabel(), UT_String("Before"));

    m_model.log.clear();
    ASSERT_TRUE(m_manager.Redo());
    // The redo goes through the inverses in the opposite order: the extra command first, then 2, 3
    // and 4.
    EXPECT_EQ(m_model.value, 4);
    EXPECT_EQ(m_model.log.front(), "last again");
    // A redone step is newer than anything noted before it.
    EXPECT_EQ(m_manager.CountUndoStepsAfter(before), 1u);
    EXPECT_GT(m_manager.GetNewestUndoSerial(), before);
}

// Edits a value and, while it runs as an undo or redo, tries to join the history's steps.
class JoiningCommand : public UT_Command
{
public:
    JoiningCommand(UT_UndoRedoManager& manager, bool& joined) : m_manager(manager), m_joined(joined) {}

    UT_Command* Execute() override
    {
        // Called from within Undo or Redo, while the manager is in the middle of moving a step
        // between its lists, and expected to be turned down.
        m_joined = m_manager.JoinNewestUndoSteps(1, UT_String("Joined"));
        return new JoiningCommand(m_manager, m_joined);
    }

private:
    UT_UndoRedoManager& m_manager;
    // Refers to the test's own flag, which is passed on to the inverse and so must outlive the
    // steps in the history.
    bool& m_joined;
};

TEST_F(UT_UndoRedoManagerTest, StepsAreNotJoinedWhileAnUndoRunsOrAMarkIsOpenOrTooFewAreThere)
{
    Edit(1);
    // Starts true, so a false afterwards shows both that the command ran and that the join was
    // turned down.
    bool joined = true;
    m_manager.AddUndo(new JoiningCommand(m_manager, joined), UT_String("Joining"));
    ASSERT_TRUE(m_manager.Undo());
    EXPECT_FALSE(joined);
    EXPECT_EQ(m_manager.GetUndoCount(), 1u);
    EXPECT_EQ(m_manager.GetRedoLabel(), UT_String("Joining"));

    // Just one step is on the list here, so two are too many; zero is turned down as well. The
    // join inside the mark asks for one step, which is there, so only the open mark can stop it.
    EXPECT_FALSE(m_manager.JoinNewestUndoSteps(2, UT_String("Too many")));
    EXPECT_FALSE(m_manager.JoinNewestUndoSteps(0, UT_String("None")));
    m_manager.OpenUndoMark();
    EXPECT_FALSE(m_manager.JoinNewestUndoSteps(1, UT_String("In a mark")));
    m_manager.CancelUndoMark();
    EXPECT_EQ(m_manager.GetUndoCount(), 1u);
}

// A save made before, among or after the joined steps: whether the project shows modified after the join and after
// undoing the joined step.
struct JoinAroundSave
{
    int savedAfterEdits;
    bool modifiedAfterJoin;
    bool modifiedAfterUndo;
};

class UT_UndoRedoManagerJoinAroundSave : public UT_UndoRedoManagerTest,
                                         public ::testing::WithParamInterface<JoinAroundSave>
{
};

TEST_P(UT_UndoRedoManagerJoinAroundSave, KeepsTheSavedStateWhereAStepStillReachesIt)
{
    const JoinAroundSave& params = GetParam();
    for (int edit = 1; edit <= 3; ++edit) {
        Edit(edit);
        if (edit == params.savedAfterEdits) {
            SaveProject();
            SaveTemplates();
        }
    }
    // Joins edits 2 and 3, leaving the list as edit 1 followed by "Whole".
    ASSERT_TRUE(m_manager.JoinNewestUndoSteps(2, UT_String("Whole")));
    EXPECT_EQ(m_manager.IsModified(false), params.modifiedAfterJoin);
    m_manager.Undo();
    EXPECT_EQ(m_manager.IsModified(false), params.modifiedAfterUndo);
}

// Saved after edit 1, the state is one undo away. Saved after edit 2, it lies inside the joined
// step, where neither undo nor redo stops. Saved after edit 3, it is the present state, which the
// undo then leaves.
INSTANTIATE_TEST_SUITE_P(SavedBeforeAmongOrAfter, UT_UndoRedoManagerJoinAroundSave,
                         ::testing::Values(JoinAroundSave{1, true, false}, JoinAroundSave{2, true, true},
                                           JoinAroundSave{3, false, true}));

} // namespace

// An action that turned out to hold nothing is taken back whole: its change undone, no step to undo or redo, and a
// save made with it done no longer matches the project.
TEST_F(UT_UndoRedoManagerTest, TakingBackTheNewestStepLeavesNeitherItsChangeNorARedo)
{
    Edit(1, "Kept");
    SaveProject();
    SaveTemplates();
    Edit(2, "Taken back");
    // Runs the inverse as an undo would, but files nothing for redo.
    ASSERT_TRUE(m_manager.TakeBackNewestUndoStep());
    EXPECT_EQ(m_model.value, 1);
    EXPECT_EQ(m_manager.GetUndoLabel(), UT_String("Kept"));
    EXPECT_TRUE(m_manager.IsRedoListEmpty());
    EXPECT_FALSE(m_manager.IsModified(false)) << "back at the saved state";

    Edit(3, "Saved with it");
    SaveProject();
    SaveTemplates();
    // The save was made with this step done, at position 2. Taking the step back removes the only
    // way to that state, so Edit(4), which makes the list two long again, does not restore it.
    ASSERT_TRUE(m_manager.TakeBackNewestUndoStep());
    EXPECT_EQ(m_model.value, 1);
    Edit(4, "Another");
    EXPECT_TRUE(m_manager.IsModified(false)) << "the saved state is gone";

    m_manager.OpenUndoMark();
    EXPECT_FALSE(m_manager.TakeBackNewestUndoStep()) << "not while a mark gathers";
    m_manager.CancelUndoMark();
    EXPECT_EQ(m_model.value, 4);
    // "Another" and "Kept" are the two steps left, so a third call finds an empty list and returns
    // false.
    ASSERT_TRUE(m_manager.TakeBackNewestUndoStep());
    ASSERT_TRUE(m_manager.TakeBackNewestUndoStep());
    EXPECT_FALSE(m_manager.TakeBackNewestUndoStep()) << "nothing left";
}
