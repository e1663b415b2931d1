#pragma once

#include "graphics/canvas/VS_Framework.h"

#include <QString>

#include <memory>

// The factory of OpenGL canvases. Install() puts it in VS_Framework's OpenGL hook; choosing OpenGL then starts it,
// which fails, with the reason kept in GetStartError(), when no OpenGL context of the kind the canvases need can be
// made (no display, no OpenGL in the window system, an OpenGL ES only driver).
class VS_FrameworkGL : public VS_Framework
{
public:
    static VS_FrameworkGL* GetInstance();
    // Installs the instance in VS_Framework::OpenGLFrameworkHook().
    static void Install();

    VS_Canvas* CreateCanvas() override;
    VS_Canvas* CreateBitmapCanvas() override;
    void DestroyCanvas(VS_Canvas* canvas) override;
    bool Start() override { return MapGLFunctions(); }

    // Checks that a context of VS_CanvasGL::SurfaceFormat() can be made current and has what the canvases use.
    bool MapGLFunctions();
    // Why the last start failed; empty after a successful one.
    const QString& GetStartError() const { return m_startError; }

private:
    friend struct std::default_delete<VS_FrameworkGL>;
    VS_FrameworkGL() = default;
    ~VS_FrameworkGL() override = default;

    static std::unique_ptr<VS_FrameworkGL> m_pInstance;
    QString m_startError;
};
