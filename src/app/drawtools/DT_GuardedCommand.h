#pragma once

#include "uikit/actions/GUT_ActionTarget.h"

#include <exception>

// Runs a menu or tool-bar command of the drawing tools so that nothing it throws leaves the slot: the user is told
// instead.
template <class Command> void DT_RunGuardedCommand(Command&& command)
{
    try {
        command();
    } catch (std::exception const& error) {
        GUT_ReportCommandFailure(error.what());
    } catch (...) {
        GUT_ReportCommandFailure("The drawing command failed.");
    }
}
