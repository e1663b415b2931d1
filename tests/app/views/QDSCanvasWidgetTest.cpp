/*
 * Checks how the painter canvas widget and the view attached to it work together, and which widget
 * and framework the canvas implementation picks for a renderer. The widget tests attach a view,
 * act, and then detach it with SetCanvasView(nullptr) to see what is left. The renderer test
 * writes the static framework pointer, so it puts the null framework back when it is done.
 */
#include "app/views/QDSCanvasWidget.h"

#include "app/views/CanvasViewTestSupport.h"
#include "app/views/QDSCanvasGL.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "graphics/canvas/VS_Framework.h"
#include "render/qpainter/VS_FrameworkCG.h"

#include <QMetaObject>
#include <gtest/gtest.h>

using namespace canvas_test;

namespace {

// What the chain of command does to find a widget's delegate.
QObject* AskDelegate(QObject& widget)
{
    QObject* delegate = nullptr;
    // The slot is found by name at run time, and the direct connection runs it before the call
    // returns, while the local it writes to still exists.
    bool const asked =
        QMetaObject::invokeMethod(&widget, "GetDelegate", Qt::DirectConnection, Q_ARG(QObject**, &delegate));
    // Tells a slot that answered null from one that was not found, since both leave the delegate
    // null.
    EXPECT_TRUE(asked);
    return delegate;
}

} // namespace

TEST(QDSCanvasWidget, NamesItsViewAsDelegateOnlyWhileAttached)
{
    AttachedView<QDSCanvasWidget> attached;
    EXPECT_EQ(AskDelegate(attached.canvas), &attached.view);
    EXPECT_EQ(attached.canvas.GetWidget(), &attached.canvas);

    attached.canvas.SetCanvasView(nullptr);
    EXPECT_EQ(AskDelegate(attached.canvas), nullptr);
}

TEST(QDSCanvasWidget, PaintsThroughItsViewAndNothingWithoutOne)
{
    AttachedView<QDSCanvasWidget> attached;
    attached.Paint();
    // The number of paints is not fixed beyond one, so the count so far is the baseline for the
    // repaint without a view.
    int const draws = attached.view.draws;
    EXPECT_GE(draws, 1);

    attached.canvas.SetCanvasView(nullptr);
    attached.canvas.Repaint();
    EXPECT_EQ(attached.view.draws, draws);
    attached.canvas.MakeCurrent(); // the painter widget has no context: nothing happens
}

TEST(QDSCanvasWidget, PaintSetsTheWindowScaleOfTheView)
{
    AttachedView<QDSCanvasWidget> attached;
    // 300 by 150 gives the ratio 2.0 expected after the paint.
    attached.canvas.resize(300, 150);
    attached.Paint();
    EXPECT_DOUBLE_EQ(attached.viewParameters.GetAspectRatio(), 2.0);
}

TEST(QDSCanvasImplementation, BuildsTheWidgetOfTheChosenRenderer)
{
    std::unique_ptr<QDSCanvasImplementation> painter(QDSCanvasImplementation::Create(false, nullptr));
    EXPECT_NE(dynamic_cast<QDSCanvasWidget*>(painter.get()), nullptr);
    std::unique_ptr<QDSCanvasImplementation> gl(QDSCanvasImplementation::Create(true, nullptr));
    EXPECT_NE(dynamic_cast<QDSCanvasGL*>(gl.get()), nullptr);
}

// The offscreen platform offers no OpenGL: the painter renderer takes over and says so.
TEST(QDSCanvasImplementation, WithoutOpenGLThePainterDrawsAndTheUserIsTold)
{
    if (QDSCanvasGL::CommonContextGLCreate()) {
        QDSCanvasGL::CommonContextGLDestroy();
        GTEST_SKIP() << "this platform has OpenGL";
    }
    UT_RecordingMessageHandler handler;
    UT_MsgHandlerSetter setter(&handler);
    EXPECT_FALSE(QDSCanvasImplementation::SelectRenderingFramework(0));
    EXPECT_EQ(VS_Framework::m_pInst, static_cast<VS_Framework*>(VS_FrameworkCG::GetInstance()));
    ASSERT_EQ(handler.GetMessages().size(), 1u);
    EXPECT_EQ(handler.GetMessages()[0].type, UT_MessageHandler::kWarning);

    // Empties the log so that the next check sees the second call alone.
    handler.Clear();
    EXPECT_FALSE(QDSCanvasImplementation::SelectRenderingFramework(13)); // asked for: no message
    EXPECT_TRUE(handler.GetMessages().empty());
    VS_Framework::m_pInst = VS_Framework::GetNullFramework();
}

TEST(QDSCanvasGL, SharedContextCallsAreHarmlessWithoutOne)
{
    // The first call makes sure no shared context is left over, and the last one repeats the
    // release.
    QDSCanvasGL::CommonContextGLDestroy();
    QDSCanvasGL::CommonContextGLSetCurrent();
    QDSCanvasGL::CommonContextGLDestroy();
}
