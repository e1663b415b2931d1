#pragma once

#include "graphics/canvas/VS_Framework.h"

// The factory of painter canvases and their gradient and texture shaders. Install() puts it in VS_Framework's hook
// of this back end; it lives until the process ends.
class VS_FrameworkCG : public VS_Framework
{
public:
    static VS_FrameworkCG* GetInstance();
    // Installs the instance in VS_Framework::CoreGraphicsFrameworkHook().
    static void Install();

    VS_Canvas* CreateCanvas() override;
    // The painter back end has no off-screen canvas of this kind.
    VS_Canvas* CreateBitmapCanvas() override { return nullptr; }
    // A bitmap canvas without anti-aliasing, so that picking colours stay exact.
    VS_Canvas* CreatePickingCanvas(long width, long height) override;
    void DestroyCanvas(VS_Canvas* canvas) override;
    VS_Shader* CreateGradientShader(CM_Color* color) override;
    VS_Shader* CreateTextureShader(BM_Bitmap const* bitmap) override;

private:
    VS_FrameworkCG() = default;
    ~VS_FrameworkCG() override = default;
};
