#pragma once

#include "render/opengl/VS_CanvasGL.h"

class PL_DeviceContext;
class QOpenGLWidget;

// The OpenGL canvas of an editor window, bound to the window's OpenGL widget. The widget draws into a framebuffer
// object that keeps its last frame, so the picture is composed into the window when the widget next paints.
class VS_CanvasGLQt : public VS_CanvasGL
{
public:
    VS_CanvasGLQt() = default;

    // False, binding nothing, when the window's widget is not an OpenGL widget: a canvas without a context would
    // only ever draw a blank window.
    bool Create(const PL_Window& window) override;
    bool Create(unsigned /*width*/, unsigned /*height*/, unsigned /*depth*/) override { return false; }
    bool BeginDraw(bool backBuffer, bool clear) override;
    void EndDraw(bool backBuffer) override;
    bool IsBackEqFront() override { return m_backEqFront; }
    bool Current() override;

    // A device context on the widget; false without a widget.
    virtual bool GetDC(PL_DeviceContext& context) const;
    virtual void ReleaseDC(PL_DeviceContext& /*context*/) {}

    QOpenGLWidget* GetWidget() const { return m_widget; }

private:
    QOpenGLWidget* m_widget = nullptr;
    bool m_backEqFront = false;
    bool m_frontOnly = false;
};
