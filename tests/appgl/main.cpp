#include "app/RegisterAppTypes.h"
#include "app/views/QDSCanvasGL.h"
#include "document/RegisterDocumentTypes.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/support/EndTestProcess.h"
#include "foundation/support/ScratchHome.h"
#include "foundation/system/PL_AllocatorPolicy.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "uikit/RegisterUikitTypes.h"

#include <QApplication>
#include <QStandardPaths>
#include <QSurfaceFormat>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    PL_SetAllocatorPolicy();
    ::testing::InitGoogleTest(&argc, argv);
    // Run through tests/run-under-xvfb the platform is xcb on a virtual server; run by hand without a display, the
    // OpenGL tests skip themselves.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    ScratchHome::GiveTheProcessItsOwn();
    QStandardPaths::setTestModeEnabled(true);
    // As the application does: every canvas widget shares one kind of context.
    QSurfaceFormat::setDefaultFormat(QDSCanvasGL::Format());
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    RegisterUikitTypes();
    RegisterAppTypes();
    const int result = RUN_ALL_TESTS();
    // As in the rendering tests: the leak check runs while the application lives, before the X platform and the
    // OpenGL driver unload their libraries.
    CheckLeaksNow();
    return result;
}
