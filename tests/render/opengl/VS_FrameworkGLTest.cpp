#include "render/opengl/VS_FrameworkGL.h"

#include "render/opengl/GLTestSupport.h"
#include "render/opengl/VS_CanvasGLQt.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// Puts the framework in use back as it was.
class FrameworkInUse
{
public:
    FrameworkInUse() : m_saved(VS_Framework::m_pInst) {}
    ~FrameworkInUse() { VS_Framework::m_pInst = m_saved; }

private:
    VS_Framework* m_saved;
};

TEST(VS_FrameworkGL, ChoosingOpenGLStartsItAndItMakesWidgetCanvasesOnly)
{
    SKIP_WITHOUT_OPENGL();
    const FrameworkInUse restore;
    UT_Hook<VS_Framework*>::ScopedOverride installed(VS_Framework::OpenGLFrameworkHook(),
                                                     VS_FrameworkGL::GetInstance());
    ASSERT_TRUE(VS_Framework::CreateOpenGLFramework()) << qPrintable(VS_FrameworkGL::GetInstance()->GetStartError());
    EXPECT_EQ(VS_Framework::m_pInst, VS_FrameworkGL::GetInstance());
    EXPECT_TRUE(VS_FrameworkGL::GetInstance()->GetStartError().isEmpty());

    VS_Canvas* canvas = VS_Framework::m_pInst->CreateCanvas();
    EXPECT_NE(dynamic_cast<VS_CanvasGLQt*>(canvas), nullptr);
    VS_Framework::m_pInst->DestroyCanvas(canvas);
    EXPECT_EQ(VS_Framework::m_pInst->CreateBitmapCanvas(), nullptr);
}

// Fault: OpenGL was reported as started where no context can exist, and every view then drew a blank window. Where
// the window system has no OpenGL (Qt's offscreen platform), choosing OpenGL fails with a reason and the framework
// in use stays as it was. Elsewhere the test runs itself again on the offscreen platform without a display.
TEST(VS_FrameworkGL, StartUpFailsWithAReasonWhereThereIsNoOpenGL)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        const FrameworkInUse restore;
        VS_Framework* const before = VS_Framework::m_pInst;
        UT_Hook<VS_Framework*>::ScopedOverride installed(VS_Framework::OpenGLFrameworkHook(),
                                                         VS_FrameworkGL::GetInstance());
        EXPECT_FALSE(VS_Framework::CreateOpenGLFramework());
        EXPECT_EQ(VS_Framework::m_pInst, before);
        EXPECT_FALSE(VS_FrameworkGL::GetInstance()->GetStartError().isEmpty());
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without an X display to borrow, the offscreen platform has no OpenGL at all.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.remove("DISPLAY");
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=VS_FrameworkGL.StartUpFailsWithAReasonWhereThereIsNoOpenGL"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
}

} // namespace
