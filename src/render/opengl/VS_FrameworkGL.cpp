/*
 * Hands out OpenGL canvases and tests on a throwaway context whether the driver can serve them.
 * Install only registers the shared instance; Start runs the test in MapGLFunctions. That stops at
 * the first unmet need and keeps its reason in m_startError.
 */
#include "render/opengl/VS_FrameworkGL.h"

#include "render/opengl/VS_CanvasGL.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

std::unique_ptr<VS_FrameworkGL> VS_FrameworkGL::m_pInstance;

VS_FrameworkGL* VS_FrameworkGL::GetInstance()
{
    if (!m_pInstance)
        m_pInstance.reset(new VS_FrameworkGL);
    return m_pInstance.get();
}

void VS_FrameworkGL::Install()
{
    OpenGLFrameworkHook().Install(GetInstance());
}

VS_Canvas* VS_FrameworkGL::CreateCanvas()
{
    return VS_CanvasGL::CreateCanvas();
}

VS_Canvas* VS_FrameworkGL::CreateBitmapCanvas()
{
    return VS_CanvasGL::CreateBitmapCanvas();
}

void VS_FrameworkGL::DestroyCanvas(VS_Canvas* canvas)
{
    delete canvas;
}

bool VS_FrameworkGL::MapGLFunctions()
{
    m_startError.clear();
    if (!QGuiApplication::instance()) {
        m_startError = QStringLiteral("OpenGL needs the application's window system, which is not running");
        return false;
    }
    QOpenGLContext context;
    context.setFormat(VS_CanvasGL::SurfaceFormat());
    if (!context.create()) {
        m_startError = QStringLiteral("no OpenGL context can be made on the \"%1\" window system")
                           .arg(QGuiApplication::platformName());
        return false;
    }
    // The requested format is only a wish, so the checks below read what was actually made.
    const QSurfaceFormat made = context.format();
    // OpenGL ES and core profiles lack the fixed-function and immediate-mode calls the canvases
    // draw with.
    if (context.isOpenGLES() || made.profile() == QSurfaceFormat::CoreProfile) {
        m_startError = QStringLiteral("the OpenGL driver offers no compatibility context (version %1.%2)")
                           .arg(made.majorVersion())
                           .arg(made.minorVersion());
        return false;
    }
    // A context needs a surface to become current, and this one needs no window.
    QOffscreenSurface surface;
    surface.setFormat(made);
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) {
        m_startError = QStringLiteral("the OpenGL context cannot be made current");
        return false;
    }
    context.doneCurrent();
    // 16 depth bits pass although 24 are requested; 8 stencil bits give eight nested mask levels.
    if (made.stencilBufferSize() < 8 || made.depthBufferSize() < 16) {
        m_startError = QStringLiteral("the OpenGL driver offers %1 stencil and %2 depth bits; 8 and 16 are needed")
                           .arg(made.stencilBufferSize())
                           .arg(made.depthBufferSize());
        return false;
    }
    return true;
}
