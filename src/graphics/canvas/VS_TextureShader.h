#pragma once

#include "graphics/canvas/VS_Shader.h"

// A shader that fills shapes with a bitmap. The back end decides how; the colour model only switches between
// repeating the picture over the filled area and stretching one copy across it.
class VS_TextureShader : public VS_Shader
{
public:
    // true repeats the picture, false stretches it.
    virtual void SetTile(bool tile) = 0;
};
