#include "render/opengl/VS_CanvasGLQt.h"

#include "graphics/platform/PL_DeviceContext.h"

#include <QOpenGLContext>
#include <QOpenGLWidget>

#include <GL/gl.h>

bool VS_CanvasGLQt::Create(const PL_Window& window)
{
    auto* widget = qobject_cast<QOpenGLWidget*>(window.GetQWidget());
    if (!widget)
        return false;
    m_widget = widget;
    BindWindow(window);
    return true;
}

bool VS_CanvasGLQt::GetDC(PL_DeviceContext& context) const
{
    if (!m_widget)
        return false;
    context.Create(PL_Window(m_widget));
    return true;
}

bool VS_CanvasGLQt::Current()
{
    m_pCurrentCanvas = this;
    if (!m_widget)
        return false;
    // An OpenGL widget has a context only once it has been shown; until then there is nothing to draw into.
    m_widget->makeCurrent();
    QOpenGLContext* context = m_widget->context();
    return context && context->isValid() && QOpenGLContext::currentContext() == context;
}

bool VS_CanvasGLQt::BeginDraw(bool backBuffer, bool clear)
{
    if (IsDrawing())
        return false;
    m_frontOnly = !backBuffer;
    if (!Current())
        return false;
    Initialize();
    return VS_CanvasGL::BeginDraw(backBuffer, clear);
}

void VS_CanvasGLQt::EndDraw(bool backBuffer)
{
    VS_CanvasGL::EndDraw(backBuffer);
    m_backEqFront = backBuffer || m_frontOnly;
    // The framebuffer object is the widget's back buffer: the frame is presented when the widget composes it, so
    // the canvas only sends what it queued.
    glFlush();
    m_pCurrentCanvas = nullptr;
}
