#include "foundation/commands/UT_Command.h"

UT_Command::~UT_Command() = default;

unsigned UT_Command::GetSize() const
{
    return s_defaultSize;
}

void UT_Command::RestoreContext() {}

void UT_Command::Dump() const {}
