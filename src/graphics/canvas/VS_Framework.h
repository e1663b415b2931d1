#pragma once

#include "foundation/shared/UT_Hook.h"

#include <functional>

class BM_Bitmap;
class CM_Color;
class VS_Canvas;
class VS_Shader;

// The factory of canvases and shaders of the rendering back end in use. The application chooses the back end once at
// start-up (CreateOpenGLFramework or CreateCoreGraphicsFramework); until then, and in programs without a renderer,
// m_pInst is a factory that makes nothing, so colours and textures register empty entries in the canvas-object
// cache. The back ends live in a higher layer: each installs its framework in its hook at start-up.
class VS_Framework
{
public:
    constexpr VS_Framework() = default;
    VS_Framework(VS_Framework const&) = delete;
    VS_Framework& operator=(VS_Framework const&) = delete;
    virtual ~VS_Framework();

    // A window canvas and an off-screen canvas; every canvas made here goes back through DestroyCanvas.
    virtual VS_Canvas* CreateCanvas() = 0;
    virtual VS_Canvas* CreateBitmapCanvas() = 0;
    // A picking canvas of the given size, made by the picking-canvas maker installed in PickingCanvasHook (the
    // software picking canvas lives above this folder); null while none is installed. Goes back through
    // DestroyCanvas.
    virtual VS_Canvas* CreatePickingCanvas(long width, long height);
    virtual void DestroyCanvas(VS_Canvas* canvas) = 0;
    // A new shader bound to the colour: it reads the colour's type and values whenever it draws, so it must not
    // outlive the colour. The caller owns the result. The base makes the generic VS_GradientShader, the factory that
    // makes nothing returns null.
    virtual VS_Shader* CreateGradientShader(CM_Color* color);
    // A new shader that draws the bitmap; it keeps the pointer, so the bitmap must outlive it. The caller owns the
    // result. The base makes the generic VS_TextureShader, the factory that makes nothing returns null.
    virtual VS_Shader* CreateTextureShader(BM_Bitmap const* bitmap);

    // Checks that the back end can draw, when it is chosen. False when it cannot (the back end says why): choosing
    // it then fails and the factory in use stays as it was.
    virtual bool Start() { return true; }

    // The factory in use; never null. Set it back to GetNullFramework() before an installed factory goes away.
    static VS_Framework* m_pInst;
    // The factory that makes nothing.
    static VS_Framework* GetNullFramework();

    // Make the back end's framework the one in use. False, with m_pInst unchanged, when the back end has not
    // installed its framework or its Start fails.
    static bool CreateOpenGLFramework();
    static bool CreateCoreGraphicsFramework();
    // There is no such back end: always false.
    static bool CreateAGGFramework();
    // Not available on this platform: calling it is a programming error and ends the process.
    [[noreturn]] static void CreateDirectXFramework(bool, bool);

    // Where the back ends install their frameworks (not owned; they live until exit).
    static UT_Hook<VS_Framework*>& OpenGLFrameworkHook();
    static UT_Hook<VS_Framework*>& CoreGraphicsFrameworkHook();
    // The maker behind CreatePickingCanvas.
    using PickingCanvasMaker = std::function<VS_Canvas*(long width, long height)>;
    static UT_Hook<PickingCanvasMaker>& PickingCanvasHook();
};
