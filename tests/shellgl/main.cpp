#include "app/RegisterAppTypes.h"
#include "document/RegisterDocumentTypes.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/support/ScratchHome.h"
#include "foundation/system/PL_AllocatorPolicy.h"
#include "foundation/system/PL_EndProcess.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "uikit/RegisterUikitTypes.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

// Each test makes its own application object. Run through tests/run-under-xvfb the platform is xcb on a virtual
// server; run by hand without a display, the offscreen platform stands in.
int main(int argc, char** argv)
{
    PL_SetAllocatorPolicy();
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    ScratchHome::GiveTheProcessItsOwn();
    QStandardPaths::setTestModeEnabled(true);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    RegisterUikitTypes();
    RegisterAppTypes();
    // Every test's application, and all it owned, is gone by now: the program's own end follows.
    PL_EndProcess(RUN_ALL_TESTS());
}
