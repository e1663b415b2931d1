#pragma once

#include "foundation/commands/UT_Command.h"

#include <memory>
#include <vector>

// A group of commands executed as one undo step.
class UT_ComplexCommand : public UT_Command
{
public:
    UT_ComplexCommand();
    ~UT_ComplexCommand() override;

    // Appends the command and takes ownership of it; null and refusals are
    // dropped.
    void AddCommand(UT_Command* command);
    void AddCommand(std::unique_ptr<UT_Command> command);

    // Executes the members from the last added to the first, each in its own
    // context, and returns the group of their inverses (never null). The
    // inverses are gathered in reverse, so executing the result undoes the
    // members first to last and its own result redoes them in their order.
    UT_Command* Execute() override;

    unsigned GetSize() const override;

    // Each member restores its own context while the group executes.
    void RestoreContext() override;

    bool IsEmpty() const { return m_commands.empty(); }
    std::size_t GetCount() const { return m_commands.size(); }
    // The members in the order they were added, for writers of command trees.
    const UT_Command* GetCommand(std::size_t index) const { return m_commands.at(index).get(); }

private:
    std::vector<std::unique_ptr<UT_Command>> m_commands;
};
