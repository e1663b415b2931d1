#include "uikit/RegisterUikitTypes.h"

#include "foundation/input/PL_Keyboard.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/scan/GUT_ScanUserInterface.h"
#include "uikit/widgets/UI_QtKeyboardStateProvider.h"
#include "uikit/widgets/UI_QtWidgetAccess.h"

#include <QCoreApplication>

void RegisterUikitTypes()
{
    // Lives to the end of the program, like the hook that points at it.
    static GUT_ScanUserInterface s_scanDialogs;
    UT_ScanUserInterface::Hook().Install(&s_scanDialogs);
    // Update slots take the command state by pointer.
    qRegisterMetaType<GUT_CmdUI*>();

    // The platform layer reaches widgets and the keys held now through these.
    static UI_QtWidgetAccess s_widgetAccess;
    PL_WidgetAccess::Hook().Install(&s_widgetAccess);
    // Registration usually runs before the application object exists; the application then starts the tracking.
    UI_QtKeyboardStateProvider& keyboard = UI_QtKeyboardStateProvider::GetInstance();
    if (QCoreApplication* application = QCoreApplication::instance())
        keyboard.TrackKeys(*application);
    PL_Keyboard::StateProviderHook().Install(&keyboard);
}
