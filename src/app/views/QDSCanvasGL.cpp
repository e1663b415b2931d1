#include "app/views/QDSCanvasGL.h"

#include "render/opengl/VS_CanvasGL.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

namespace {

// The context every OpenGL canvas shares with, on a surface of its own so that it can be made current without a
// window. Plain pointers: they must go while the application still runs (CommonContextGLDestroy), never at exit.
struct SharedContext
{
    QOpenGLContext* context = nullptr;
    QOffscreenSurface* surface = nullptr;
};

SharedContext& Shared()
{
    static SharedContext s_shared;
    return s_shared;
}

} // namespace

QDSCanvasGL::QDSCanvasGL(QWidget* parent) : QOpenGLWidget(parent)
{
    setFormat(Format());
}

QDSCanvasGL::~QDSCanvasGL()
{
    // Textures and lists the canvases share are released in the shared context, never in this widget's.
    CommonContextGLSetCurrent();
}

QSurfaceFormat QDSCanvasGL::Format()
{
    return VS_CanvasGL::SurfaceFormat();
}

bool QDSCanvasGL::CommonContextGLCreate()
{
    SharedContext& shared = Shared();
    if (shared.context)
        return true;
    if (!QGuiApplication::instance())
        return false;
    auto* context = new QOpenGLContext;
    context->setFormat(Format());
    context->setShareContext(QOpenGLContext::globalShareContext());
    auto* surface = new QOffscreenSurface;
    bool made = context->create();
    if (made) {
        surface->setFormat(context->format());
        surface->create();
        made = surface->isValid() && context->makeCurrent(surface);
    }
    if (!made) {
        delete context;
        delete surface;
        return false;
    }
    context->doneCurrent();
    shared.context = context;
    shared.surface = surface;
    return true;
}

void QDSCanvasGL::CommonContextGLDestroy()
{
    SharedContext& shared = Shared();
    if (!shared.context)
        return;
    delete shared.context;
    delete shared.surface;
    shared = SharedContext();
}

void QDSCanvasGL::CommonContextGLSetCurrent()
{
    SharedContext const& shared = Shared();
    if (shared.context)
        shared.context->makeCurrent(shared.surface);
}

void QDSCanvasGL::GetDelegate(QObject** delegate)
{
    WriteDelegate(delegate);
}

void QDSCanvasGL::paintGL()
{
    PaintDelegate();
}
