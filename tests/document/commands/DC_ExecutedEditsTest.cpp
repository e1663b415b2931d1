/*
 * Runs small counter commands through DC_ExecutedEdits and checks what the undo history holds once
 * that object has left its scope. AddCommand returns its own inverse, so a single Undo that brings
 * the counter back to 0 shows that the inverses were gathered into one step. The inner scopes
 * matter, since the history is read after they close.
 */
#include "document/commands/DC_ExecutedEdits.h"

#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/commands/UT_UndoRedoManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace DC_ExecutedEditsTestNs {

// Adds its amount to a counter; throws instead when told to.
class AddCommand : public UT_Command
{
public:
    AddCommand(int& counter, int amount, bool fails = false) : m_counter(counter), m_amount(amount), m_fails(fails) {}
    UT_Command* Execute() override
    {
        if (m_fails)
            throw std::runtime_error("disk full");
        m_counter += m_amount;
        // The inverse shares the counter by reference and leaves m_fails at false, so undoing +10
        // runs -10 without taking the throwing branch.
        return new AddCommand(m_counter, -m_amount);
    }

private:
    int& m_counter;
    int m_amount;
    bool m_fails;
};

TEST(DC_ExecutedEdits, WhatRanBeforeAThrowIsStillUndoable)
{
    UT_UndoRedoManager history;
    int counter = 0;
    try {
        DC_ExecutedEdits edits(history, UT_String("Add Keyframe"));
        AddCommand first(counter, 1), second(counter, 10), third(counter, 100, true);
        edits.Execute(first);
        edits.Execute(second);
        edits.Execute(third);
        FAIL() << "the third edit throws";
    } catch (const std::runtime_error&) {
    }
    // The exception destroyed the edits object on its way out of the try block, so its step is
    // already filed. The counter shows 1 + 10, the throwing command having added nothing.
    EXPECT_EQ(counter, 11);
    EXPECT_EQ(history.GetUndoLabel(), UT_String("Add Keyframe"));
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(counter, 0);
    EXPECT_FALSE(history.Undo());
}

TEST(DC_ExecutedEdits, RecordsOneStepOrNothing)
{
    UT_UndoRedoManager history;
    int counter = 0;
    {
        DC_ExecutedEdits nothing(history, UT_String("Nothing"));
    }
    EXPECT_FALSE(history.Undo());
    {
        DC_ExecutedEdits edits(history, UT_String("Both"));
        AddCommand first(counter, 1), second(counter, 2);
        edits.Execute(first);
        edits.Execute(second);
        edits.Adopt(nullptr);
        edits.Adopt(std::unique_ptr<UT_Command>(UT_Command::Refused()));
    }
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(counter, 0);
    EXPECT_FALSE(history.Undo());
}

TEST(DC_ExecutedEdits, ReleasedInversesAreTheCallers)
{
    UT_UndoRedoManager history;
    int counter = 0;
    std::unique_ptr<UT_ComplexCommand> inverses;
    {
        DC_ExecutedEdits edits(history, UT_String("Kept"));
        AddCommand first(counter, 5);
        edits.Execute(first);
        inverses = edits.Release();
        EXPECT_TRUE(edits.IsEmpty());
    }
    EXPECT_FALSE(history.Undo());
    // Running the released inverses takes the 5 off again and hands back a redo command, which the
    // test must own.
    std::unique_ptr<UT_Command> redo(inverses->Execute());
    EXPECT_EQ(counter, 0);
}

} // namespace DC_ExecutedEditsTestNs
