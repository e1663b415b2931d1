/*
 * Runs a list of owned commands as one and collects their inverses into a new group, which can be
 * executed in the same way.
 */
#include "foundation/commands/UT_ComplexCommand.h"

#include <limits>

UT_ComplexCommand::UT_ComplexCommand() = default;

UT_ComplexCommand::~UT_ComplexCommand() = default;

void UT_ComplexCommand::AddCommand(UT_Command* command)
{
    AddCommand(std::unique_ptr<UT_Command>(command));
}

void UT_ComplexCommand::AddCommand(std::unique_ptr<UT_Command> command)
{
    if (command && !command->IsRefusal())
        m_commands.push_back(std::move(command));
}

UT_Command* UT_ComplexCommand::Execute()
{
    // Held by a smart pointer until the end, so the inverses gathered so far are freed if a member
    // throws.
    auto inverse = std::make_unique<UT_ComplexCommand>();
    // Members A, B, C run as C, B, A; the result stores their inverses in that order and so runs
    // A's inverse first.
    for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it) {
        (*it)->RestoreContext();
        inverse->AddCommand((*it)->Execute());
    }
    return inverse.release();
}

unsigned UT_ComplexCommand::GetSize() const
{
    // Saturate rather than wrap: a wrapped sum would let a huge group slip
    // under the history's size bound.
    unsigned long long sum = 0;
    for (const auto& command : m_commands)
        sum += command->GetSize();
    constexpr unsigned long long maximum = std::numeric_limits<unsigned>::max();
    return static_cast<unsigned>(sum < maximum ? sum : maximum);
}

void UT_ComplexCommand::RestoreContext() {}
