/*
 * Supplies the defaults that commands inherit, and the hidden command type that stands for a
 * declined edit.
 */
#include "foundation/commands/UT_Command.h"

UT_Command::~UT_Command() = default;

unsigned UT_Command::GetSize() const
{
    return s_defaultSize;
}

void UT_Command::RestoreContext() {}

void UT_Command::Dump() const {}

bool UT_Command::IsRefusal() const
{
    return false;
}

namespace {

// Executing a refusal refuses again: there is nothing to undo.
class UT_RefusedCommand final : public UT_Command
{
public:
    // Returns a new object rather than this one, because the caller owns the result separately
    // from the command it executed.
    UT_Command* Execute() override { return new UT_RefusedCommand; }
    bool IsRefusal() const override { return true; }
    unsigned GetSize() const override { return 0; }
};

} // namespace

UT_Command* UT_Command::Refused()
{
    return new UT_RefusedCommand;
}
