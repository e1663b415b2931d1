/*
 * Supplies the neutral defaults for drawables: no known stencil limit, no textures to drop or
 * upload, and dirty flags that are stored without further effect.
 */
#include "graphics/canvas/VS_Shader.h"

VS_Shader::~VS_Shader() = default;

bool VS_Shader::GetStencilRegion(VS_Vector const& /*min*/, VS_Vector const& /*max*/, VS_Vector& /*regionMin*/,
                                 VS_Vector& /*regionMax*/) const
{
    return false;
}

void VS_Shader::SetDirty(bool dirty)
{
    m_dirty = dirty;
}

void VS_Shader::SetColorDirty(bool dirty)
{
    m_colorDirty = dirty;
}

void VS_Shader::FlushTexture() {}

void VS_Shader::LoadTexture(VS_Canvas* /*canvas*/) {}
