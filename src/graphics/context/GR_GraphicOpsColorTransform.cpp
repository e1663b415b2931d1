/*
 * Turns palette objects, packed values and single or arrayed colours into display colours. These
 * paths lead to the virtual single-colour ApplyColorTransform, so a derived class that overrides
 * it changes them all, except for the array copy under the identity.
 */
#include "graphics/context/GR_GraphicOpsColorTransform.h"

#include "graphics/color/CM_Color.h"

#include <cstdint>

namespace {

uint8_t TransformChannel(uint8_t input, float multiplier, float offset)
{
    const float x = static_cast<float>(input) * multiplier + offset;
    if (!(x >= 0.0f)) // also a NaN from a NaN multiplier: nothing better than 0 to draw
        return 0;
    if (x > 255.0f)
        return 255;
    // Truncates, does not round: 101 times 0.5 is 50.5 and gives 50.
    return static_cast<uint8_t>(x);
}

} // namespace

GR_GraphicOpsColorTransform::~GR_GraphicOpsColorTransform() = default;

const CM_BaseColorObj* GR_GraphicOpsColorTransform::GetColorObj(const CM_ColorId_t& /*id*/)
{
    return nullptr;
}

VS_RGBA GR_GraphicOpsColorTransform::GetColor(const CM_BaseColorObj* color)
{
    if (const auto* plain = dynamic_cast<const CM_Color*>(color))
        return ApplyColorTransform(static_cast<VS_RGBA>(plain->GetColor()));
    return VS_RGBA(0, 0, 0, 255);
}

VS_RGBA GR_GraphicOpsColorTransform::GetColor(int value)
{
    // Red is the lowest byte: 0x00FF8000 becomes red 0, green 128, blue 255.
    return ApplyColorTransform(VS_RGBA(static_cast<uint8_t>(value & 255), static_cast<uint8_t>((value >> 8) & 255),
                                       static_cast<uint8_t>((value >> 16) & 255), 255));
}

bool GR_GraphicOpsColorTransform::NeedColorId() const
{
    return false;
}

bool GR_GraphicOpsColorTransform::ShadeTextures() const
{
    return !IsIdentityColorTransform();
}

VS_RGBA GR_GraphicOpsColorTransform::ApplyColorTransform(VS_RGBA color) const
{
    // The cache is keyed by the input colour alone, so multipliers and offsets must be set before
    // the first call; a later change would not show for the cached colour.
    if (m_cacheValid && m_cachedInput == color)
        return m_cachedOutput;
    m_cacheValid = true;
    m_cachedInput = color;
    m_cachedOutput = VS_RGBA(TransformChannel(color.r, m_multipliers[0], m_offsets[0]),
                             TransformChannel(color.g, m_multipliers[1], m_offsets[1]),
                             TransformChannel(color.b, m_multipliers[2], m_offsets[2]),
                             TransformChannel(color.a, m_multipliers[3], m_offsets[3]));
    return m_cachedOutput;
}

void GR_GraphicOpsColorTransform::ApplyColorTransform(const VS_RGBA* in, const VS_RGBA* end, VS_RGBA* out) const
{
    // The identity needs no arithmetic, so the colours are copied straight across.
    if (IsIdentityColorTransform()) {
        for (; in != end; ++in, ++out)
            *out = *in;
        return;
    }
    for (; in != end; ++in, ++out)
        *out = ApplyColorTransform(*in);
}

VS_RGBA GR_GraphicOpsColorTransform::ApplyColorTransform(const CM_ColorId_t& /*id*/, VS_RGBA color) const
{
    return ApplyColorTransform(color);
}

bool GR_GraphicOpsColorTransform::IsNormalColorTransform() const
{
    return false;
}

bool GR_GraphicOpsColorTransform::IsIdentityColorTransform() const
{
    // A transform that is not normal may override the colour step, so default multipliers and
    // offsets do not prove that it changes nothing.
    if (!IsNormalColorTransform())
        return false;
    for (int k = 0; k < 4; ++k) {
        if (m_multipliers[k] != 1.0f || m_offsets[k] != 0.0f)
            return false;
    }
    return true;
}
