#include "uikit/RegisterUikitTypes.h"

#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/scan/GUT_ScanUserInterface.h"

void RegisterUikitTypes()
{
    // Lives to the end of the program, like the hook that points at it.
    static GUT_ScanUserInterface s_scanDialogs;
    UT_ScanUserInterface::Hook().Install(&s_scanDialogs);
    // Update slots take the command state by pointer.
    qRegisterMetaType<GUT_CmdUI*>();
}
