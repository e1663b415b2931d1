/*
 * Highlights colours through the shared Hilite step.
 */
#include "graphics/context/GR_GraphicOpsHiliteColorTransform.h"

#include "graphics/context/GR_ColorTransformSteps.h"

GR_GraphicOpsHiliteColorTransform::GR_GraphicOpsHiliteColorTransform(float amount)
    : m_amount(GR_ColorTransformSteps::ClampAmount(amount))
{
}

VS_RGBA GR_GraphicOpsHiliteColorTransform::ApplyColorTransform(VS_RGBA color) const
{
    // The base runs first, so the highlight lifts the alpha that the multipliers and offsets
    // produced.
    return GR_ColorTransformSteps::Hilite(GR_GraphicOpsColorTransform::ApplyColorTransform(color), m_amount);
}
