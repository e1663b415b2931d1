#pragma once

#include "graphics/canvas/VS_CanvasObjId.h"
#include "graphics/canvas/VS_RGBA.h"

#include <cstdint>

// One recolouring order for a recorded object: the flat objects carrying the reference value take the colour, and
// their colour references the shader id.
struct VS_ColorRef
{
    uint32_t m_reference = 0;
    VS_RGBA m_color;
    VS_CanvasObjId m_shaderId = 0;
};
