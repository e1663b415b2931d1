/*
 * Hands out heap-allocated painter canvases and shaders through one shared factory object, which
 * Install() registers; canvases are given back through DestroyCanvas().
 */
#include "render/qpainter/VS_FrameworkCG.h"

#include "render/qpainter/VS_CanvasCG.h"
#include "render/qpainter/VS_GradientShaderCG.h"
#include "render/qpainter/VS_TextureShaderCG.h"

#include <algorithm>

VS_FrameworkCG* VS_FrameworkCG::GetInstance()
{
    static VS_FrameworkCG instance;
    return &instance;
}

void VS_FrameworkCG::Install()
{
    CoreGraphicsFrameworkHook().Install(GetInstance());
}

VS_Canvas* VS_FrameworkCG::CreateCanvas()
{
    return new VS_CanvasCG();
}

VS_Canvas* VS_FrameworkCG::CreatePickingCanvas(long width, long height)
{
    // Negative sizes become 0 before the cast: -1 turned straight into unsigned would wrap to a
    // huge size.
    return new VS_CanvasCG(static_cast<unsigned>(std::max(width, 0L)), static_cast<unsigned>(std::max(height, 0L)),
                           false);
}

VS_Shader* VS_FrameworkCG::CreateGradientShader(CM_Color* color)
{
    return new VS_GradientShaderCG(color);
}

VS_Shader* VS_FrameworkCG::CreateTextureShader(BM_Bitmap const* bitmap)
{
    return new VS_TextureShaderCG(bitmap);
}

void VS_FrameworkCG::DestroyCanvas(VS_Canvas* canvas)
{
    // Matches the new in the canvas creators; the null from CreateBitmapCanvas() may be passed
    // too, as deleting null does nothing.
    delete canvas;
}
