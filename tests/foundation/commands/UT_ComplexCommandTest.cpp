/*
 * Checks a command that groups others and runs them as one undo step. Execute walks the members
 * from last to first, restores each one's context just before running it, and gathers the inverses
 * into a new group. Because that group also runs last to first, its order comes out reversed
 * again.
 */
#include "foundation/commands/UT_ComplexCommand.h"

#include "FakeCommands.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Log = std::vector<std::string>;

TEST(UT_ComplexCommand, UndoesMembersLastFirstEachInItsContextAndItsInverseRedoesInOrder)
{
    // The inverses of three edits that took the value from 0 to 3, gathered
    // in the order the edits were made.
    FakeModel model;
    model.value = 3;
    UT_ComplexCommand group;
    group.AddCommand(new SetValueCommand(model, 0));
    group.AddCommand(new SetValueCommand(model, 1));
    group.AddCommand(new SetValueCommand(model, 2));

    std::unique_ptr<UT_Command> redo(group.Execute());
    EXPECT_EQ(model.log, (Log{"context 2", "set 2", "context 1", "set 1", "context 0", "set 0"}));
    EXPECT_EQ(model.value, 0);

    model.log.clear();
    std::unique_ptr<UT_Command> undo(redo->Execute());
    // The first run gathered inverses holding 3, 2 and 1 in that order, so running them from the
    // back counts up.
    EXPECT_EQ(model.log, (Log{"context 1", "set 1", "context 2", "set 2", "context 3", "set 3"}));
    EXPECT_EQ(model.value, 3);

    model.log.clear();
    std::unique_ptr<UT_Command> redoAgain(undo->Execute());
    EXPECT_EQ(model.log, (Log{"context 2", "set 2", "context 1", "set 1", "context 0", "set 0"}));
    EXPECT_EQ(model.value, 0);
}

TEST(UT_ComplexCommand, SkipsNullMembersAndNullInverses)
{
    FakeModel model;
    UT_ComplexCommand group;
    group.AddCommand(static_cast<UT_Command*>(nullptr));
    EXPECT_TRUE(group.IsEmpty());
    group.AddCommand(new IrreversibleCommand(model, 4));
    group.AddCommand(new SetValueCommand(model, 5));

    std::unique_ptr<UT_Command> inverse(group.Execute());
    ASSERT_NE(inverse, nullptr);
    // Only the member that sets 5 returned an inverse; the irreversible one returned null and is
    // left out.
    EXPECT_EQ(static_cast<UT_ComplexCommand&>(*inverse).GetCount(), 1u);
}

TEST(UT_ComplexCommand, SizeIsTheSumOfItsMembers)
{
    FakeModel model;
    UT_ComplexCommand group;
    EXPECT_EQ(group.GetSize(), 0u);
    group.AddCommand(new SetValueCommand(model, 1, 1000));
    group.AddCommand(new SetValueCommand(model, 2));
    // 1000 from the first member plus the default size of 500.
    EXPECT_EQ(group.GetSize(), 1500u);
}

} // namespace
