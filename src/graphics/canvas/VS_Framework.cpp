/*
 * Keeps one current factory for canvases and shaders and switches it when a back end is chosen.
 * The pointer begins at a factory that makes nothing, so callers can use it without a null check.
 * A back end puts its framework in a hook; the matching Create call then fetches it, runs its
 * Start and makes it current only on success. Picking canvases take a separate route, through a
 * maker function in a hook of its own.
 */
#include "graphics/canvas/VS_Framework.h"

#include "graphics/canvas/VS_Canvas.h"

#include <cstdio>
#include <cstdlib>

namespace {

class NullFramework final : public VS_Framework
{
public:
    constexpr NullFramework() = default;

    VS_Canvas* CreateCanvas() override { return nullptr; }
    VS_Canvas* CreateBitmapCanvas() override { return nullptr; }
    // It makes only picking canvases, which are plain objects.
    void DestroyCanvas(VS_Canvas* canvas) override { delete canvas; }
    // Nothing can draw a shader yet.
    VS_Shader* CreateGradientShader(CM_Color*) override { return nullptr; }
    VS_Shader* CreateTextureShader(BM_Bitmap const*) override { return nullptr; }
};

constinit NullFramework s_nullFramework;

bool MakeCurrent(VS_Framework* framework)
{
    if (!framework || !framework->Start())
        return false;
    VS_Framework::m_pInst = framework;
    return true;
}

} // namespace

// Both this pointer and the object it names are constant-initialised, so constructors of static
// objects in other source files can already use the factory, whatever order they run in.
constinit VS_Framework* VS_Framework::m_pInst = &s_nullFramework;

VS_Framework::~VS_Framework() = default;

VS_Canvas* VS_Framework::CreatePickingCanvas(long width, long height)
{
    const PickingCanvasMaker& maker = PickingCanvasHook().Get();
    // An empty std::function tests false; calling it would throw std::bad_function_call.
    return maker ? maker(width, height) : nullptr;
}

UT_Hook<VS_Framework::PickingCanvasMaker>& VS_Framework::PickingCanvasHook()
{
    // Built on the first call, so it exists even when a static initialiser elsewhere installs the
    // maker.
    static UT_Hook<PickingCanvasMaker> s_hook;
    return s_hook;
}

// CreateGradientShader and CreateTextureShader are defined beside the generic gradient shader, which reads the
// colour model.

VS_Framework* VS_Framework::GetNullFramework()
{
    return &s_nullFramework;
}

bool VS_Framework::CreateOpenGLFramework()
{
    return MakeCurrent(OpenGLFrameworkHook().Get());
}

bool VS_Framework::CreateCoreGraphicsFramework()
{
    return MakeCurrent(CoreGraphicsFrameworkHook().Get());
}

bool VS_Framework::CreateAGGFramework()
{
    return false;
}

void VS_Framework::CreateDirectXFramework(bool, bool)
{
    std::fputs("no DirectX renderer on this platform\n", stderr);
    std::abort();
}

UT_Hook<VS_Framework*>& VS_Framework::OpenGLFrameworkHook()
{
    static UT_Hook<VS_Framework*> s_hook;
    return s_hook;
}

UT_Hook<VS_Framework*>& VS_Framework::CoreGraphicsFrameworkHook()
{
    static UT_Hook<VS_Framework*> s_hook;
    return s_hook;
}
