/*
 * Mixes a tint into colours by percentage. The constructor holds the percentage to 0..100, so
 * neither share can turn negative; CM_MapMarkerColors then calls Blend for the marker colours.
 */
#include "graphics/color/CM_TintBlendFunc.h"

#include "graphics/color/CM_MapMarkerColors.h"

#include <algorithm>

namespace {

// Each share is truncated before the sum, so equal inputs can lose one: 255 and 255 at 30 percent
// give 76 + 178 = 254.
std::uint8_t BlendChannel(std::uint8_t tint, std::uint8_t color, std::int32_t percent)
{
    auto const tintShare = static_cast<int>(static_cast<float>(tint) * static_cast<float>(percent) / 100.0f);
    auto const colorShare = static_cast<int>(static_cast<float>(color) * static_cast<float>(100 - percent) / 100.0f);
    return static_cast<std::uint8_t>(std::min(255, tintShare + colorShare));
}

} // namespace

CM_TintBlendFunc::CM_TintBlendFunc(CM_Rgba const& tint, std::int32_t percent, bool keep)
    : m_tint(tint), m_percent(std::clamp(percent, 0, 100)), m_keep(keep)
{
}

CM_Rgba CM_TintBlendFunc::Blend(CM_Rgba const& color) const
{
    // One division after the sum keeps opaque alpha whole: (255 * 30 + 255 * 70) / 100 = 255.
    int const alpha = (m_tint.a * m_percent + color.a * (100 - m_percent)) / 100;
    return CM_Rgba(BlendChannel(m_tint.r, color.r, m_percent), BlendChannel(m_tint.g, color.g, m_percent),
                   BlendChannel(m_tint.b, color.b, m_percent), static_cast<std::uint8_t>(std::min(255, alpha)));
}

void CM_TintBlendFunc::operator()(CM_BaseColorObj* source, CM_BaseColorObj* destination) const
{
    CM_MapMarkerColors(source, destination, m_keep, [this](CM_Rgba const& color) { return Blend(color); });
}
