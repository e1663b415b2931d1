#pragma once

class BM_Bitmap;
class CM_Color;
class VS_Shader;

// The factory through which the colour model obtains shaders from the rendering back end in use. The back end
// installs its own factory in m_pInst at start-up; until then (and in programs without a renderer) m_pInst is a
// factory that makes no shaders, so colours and textures register empty entries in the canvas-object cache.
class VS_Framework
{
public:
    constexpr VS_Framework() = default;
    VS_Framework(VS_Framework const&) = delete;
    VS_Framework& operator=(VS_Framework const&) = delete;
    virtual ~VS_Framework();

    // A new shader bound to the colour: it reads the colour's type and values whenever it draws, so it must not
    // outlive the colour. The caller owns the result; null when the back end has none.
    virtual VS_Shader* CreateGradientShader(CM_Color* color);
    // A new shader that draws the bitmap; it keeps the pointer, so the bitmap must outlive it. The caller owns the
    // result; null when the back end has none.
    virtual VS_Shader* CreateTextureShader(BM_Bitmap const* bitmap);

    // The factory in use; never null. Set it back to GetNullFramework() before an installed factory goes away.
    static VS_Framework* m_pInst;
    // The factory that makes no shaders.
    static VS_Framework* GetNullFramework();
};
