/*
 * Passes the incoming colour straight to the shared Wash step, with the amount stored as given.
 */
#include "graphics/context/GR_GraphicOpsWashColorTransform.h"

#include "graphics/context/GR_ColorTransformSteps.h"

GR_GraphicOpsWashColorTransform::GR_GraphicOpsWashColorTransform(float amount) : m_amount(amount) {}

VS_RGBA GR_GraphicOpsWashColorTransform::ApplyColorTransform(VS_RGBA color) const
{
    return GR_ColorTransformSteps::Wash(color, m_amount);
}
