/*
 * Takes only the alpha from the incoming colour; red, green and blue come from the stored colour,
 * passed through the base and then washed.
 */
#include "graphics/context/GR_GraphicOpsColorWashColorTransform.h"

#include "graphics/context/GR_ColorTransformSteps.h"

GR_GraphicOpsColorWashColorTransform::GR_GraphicOpsColorWashColorTransform(float amount, uint32_t color)
    : m_color(color), m_amount(amount)
{
}

VS_RGBA GR_GraphicOpsColorWashColorTransform::ApplyColorTransform(VS_RGBA color) const
{
    const uint8_t alpha = GR_GraphicOpsColorTransform::ApplyColorTransform(color).a;
    const VS_RGBA tint = GR_GraphicOpsColorTransform::ApplyColorTransform(
        VS_RGBA(static_cast<uint8_t>(m_color & 255), static_cast<uint8_t>((m_color >> 8) & 255),
                static_cast<uint8_t>((m_color >> 16) & 255), 255));
    VS_RGBA washed = GR_ColorTransformSteps::Wash(tint, m_amount);
    // Wash kept the tint's alpha, so the incoming colour's transformed alpha replaces it here.
    washed.a = alpha;
    return washed;
}
