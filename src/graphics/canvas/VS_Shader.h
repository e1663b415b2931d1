#pragma once

// The base of every drawable the canvas-object cache keeps (gradient and texture shaders, recorded layers). The
// rendering back ends derive their drawables from it; the cache and the colour model only hold and release them.
class VS_Shader
{
public:
    VS_Shader() = default;
    VS_Shader(VS_Shader const&) = delete;
    VS_Shader& operator=(VS_Shader const&) = delete;
    virtual ~VS_Shader();
};
