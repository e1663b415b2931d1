/*
 * Returns the stored colour whatever comes in, bypassing multipliers and offsets.
 */
#include "graphics/context/GR_GraphicOpsConstantColorTransform.h"

VS_RGBA GR_GraphicOpsConstantColorTransform::ApplyColorTransform(VS_RGBA /*color*/) const
{
    return m_color;
}
