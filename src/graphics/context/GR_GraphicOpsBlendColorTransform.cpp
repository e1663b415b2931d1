/*
 * Applies the base multipliers and offsets first, then mixes red, green and blue with the blend
 * colour, leaving the base's alpha.
 */
#include "graphics/context/GR_GraphicOpsBlendColorTransform.h"

namespace {

uint8_t BlendTransformChannel(uint8_t own, uint8_t toward, float amount)
{
    // With amount 0.5, 200 towards 128 gives 164. The amount is not limited, so 2 gives 272, which
    // the test below holds to 255.
    const int x = static_cast<int>(static_cast<float>(own) * amount + static_cast<float>(toward) * (1.0f - amount));
    if (x > 254)
        return 255;
    if (x < 1)
        return 0;
    return static_cast<uint8_t>(x);
}

} // namespace

void GR_GraphicOpsBlendColorTransform::SetBlendParameters(float amount, VS_RGBA color)
{
    m_amount = amount;
    m_blendColor = color;
}

VS_RGBA GR_GraphicOpsBlendColorTransform::ApplyColorTransform(VS_RGBA color) const
{
    const VS_RGBA c = GR_GraphicOpsColorTransform::ApplyColorTransform(color);
    return VS_RGBA(BlendTransformChannel(c.r, m_blendColor.r, m_amount),
                   BlendTransformChannel(c.g, m_blendColor.g, m_amount),
                   BlendTransformChannel(c.b, m_blendColor.b, m_amount), c.a);
}
