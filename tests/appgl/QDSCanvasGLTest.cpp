/*
 * Checks that the program picks the OpenGL framework when a context can be made, and that a
 * widget's framebuffer shows what its attached view draws. Both tests skip on platforms other than
 * xcb. The shared context and the chosen framework are process-wide, so each test cleans up what
 * it set.
 */
#include "app/views/QDSCanvasGL.h"

#include "app/views/CanvasViewTestSupport.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "graphics/canvas/VS_Framework.h"
#include "render/editor/CCanvas.h"
#include "render/opengl/VS_CanvasGLQt.h"
#include "render/opengl/VS_FrameworkGL.h"

#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

using namespace canvas_test;

namespace {

bool HasOpenGL()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave only the helper and the test would run on.
#define SKIP_WITHOUT_OPENGL()                                                                                          \
    do {                                                                                                               \
        if (!HasOpenGL())                                                                                              \
            GTEST_SKIP() << "no OpenGL here: run under tests/run-under-xvfb";                                          \
    } while (false)

// The shared context for the length of a test, as the application keeps it for its whole run.
struct SharedContext
{
    // A constructor can't use ASSERT, so the result is kept for the test to check. The destructor
    // also runs when a failed ASSERT leaves the test early.
    SharedContext() { made = QDSCanvasGL::CommonContextGLCreate(); }
    ~SharedContext() { QDSCanvasGL::CommonContextGLDestroy(); }
    bool made;
};

} // namespace

TEST(QDSCanvasGL, OpenGLIsChosenWhenAContextCanBeMade)
{
    SKIP_WITHOUT_OPENGL();
    UT_RecordingMessageHandler handler;
    UT_MsgHandlerSetter setter(&handler);
    EXPECT_TRUE(QDSCanvasImplementation::SelectRenderingFramework(0));
    EXPECT_EQ(VS_Framework::m_pInst, static_cast<VS_Framework*>(VS_FrameworkGL::GetInstance()));
    // A successful choice must not report anything to the user, so the recording handler has to
    // stay empty.
    EXPECT_TRUE(handler.GetMessages().empty());
    QDSCanvasGL::CommonContextGLDestroy();
    VS_Framework::m_pInst = VS_Framework::GetNullFramework();
}

TEST(QDSCanvasGL, DrawsTheViewsFrameIntoTheWidget)
{
    SKIP_WITHOUT_OPENGL();
    SharedContext shared;
    ASSERT_TRUE(shared.made);
    {
        // This block closes before shared is destroyed, so the widget and visual go while the
        // context still exists.
        AttachedView<QDSCanvasGL> attached;
        attached.canvas.setFixedSize(64, 48);
        attached.canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&attached.canvas));

        VS_CanvasGLQt visual;
        ASSERT_TRUE(visual.Create(PL_Window(&attached.canvas)));
        visual.SetBackground(VS_RGBA(0, 200, 40, 255));
        attached.window.visual = &visual;
        attached.view.GetCanvas()->SetWindow(PL_Window(&attached.canvas), &visual);
        // Set before the grab, since the grab is what calls for a frame.
        attached.view.onDraw = [&](CGraphicOps& ops) { attached.view.GetCanvas()->Draw(ops); };

        QImage const frame = attached.canvas.grabFramebuffer();
        EXPECT_TRUE(attached.view.IsEnabled());
        ASSERT_FALSE(frame.isNull());
        // Taken from the frame's own size, which may exceed 64 by 48 on a scaled display. A flat
        // background has no edges to blend, so the colours are compared exactly.
        QColor const centre = frame.pixelColor(frame.width() / 2, frame.height() / 2);
        EXPECT_EQ(centre.red(), 0);
        EXPECT_EQ(centre.green(), 200);
        EXPECT_EQ(centre.blue(), 40);
        // Showing the widget may already have painted it, so the count is a lower bound.
        EXPECT_GE(attached.view.draws, 1);

        // The visual was declared after attached and is destroyed first, so the view's canvas must
        // drop its pointer here.
        attached.view.GetCanvas()->SetWindow(PL_Window(), nullptr);
    }
}
