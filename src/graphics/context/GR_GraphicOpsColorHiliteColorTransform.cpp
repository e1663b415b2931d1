/*
 * Runs the base multipliers and offsets, then compares the palette id to choose between the shared
 * Hilite and Wash steps.
 */
#include "graphics/context/GR_GraphicOpsColorHiliteColorTransform.h"

#include "graphics/context/GR_ColorTransformSteps.h"

// Only the highlight amount is held to 0..1; the wash amount is stored as given.
GR_GraphicOpsColorHiliteColorTransform::GR_GraphicOpsColorHiliteColorTransform(const CM_ColorId_t& id,
                                                                               float hiliteAmount, float washAmount)
    : m_colorId(id), m_hiliteAmount(GR_ColorTransformSteps::ClampAmount(hiliteAmount)), m_washAmount(washAmount)
{
}

bool GR_GraphicOpsColorHiliteColorTransform::NeedColorId() const
{
    // Tells callers to use the overload with an id, since the choice between highlight and wash is
    // made only there.
    return true;
}

VS_RGBA GR_GraphicOpsColorHiliteColorTransform::ApplyColorTransform(const CM_ColorId_t& id, VS_RGBA color) const
{
    const VS_RGBA c = GR_GraphicOpsColorTransform::ApplyColorTransform(color);
    return id == m_colorId ? ApplyHilite(c) : ApplyWash(c);
}

VS_RGBA GR_GraphicOpsColorHiliteColorTransform::ApplyHilite(VS_RGBA color) const
{
    return GR_ColorTransformSteps::Hilite(color, m_hiliteAmount);
}

VS_RGBA GR_GraphicOpsColorHiliteColorTransform::ApplyWash(VS_RGBA color) const
{
    return GR_ColorTransformSteps::Wash(color, m_washAmount);
}
