#include "foundation/RegisterFoundationTypes.h"
#include "foundation/support/EndTestProcess.h"
#include "foundation/support/ScratchHome.h"
#include "foundation/system/PL_AllocatorPolicy.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "render/opengl/VS_CanvasGL.h"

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
    // As the application does: every OpenGL widget shares one kind of context.
    QSurfaceFormat::setDefaultFormat(VS_CanvasGL::SurfaceFormat());
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    const int result = RUN_ALL_TESTS();
    // The leak check runs here, once, while the application lives: every test has freed what it made by now. As
    // the application goes, the X platform and the OpenGL driver unload their libraries, and one of them leaves two
    // blocks behind whose stack then names no module that a suppression could match.
    CheckLeaksNow();
    return result;
}
