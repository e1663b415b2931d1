/*
 * Packs a level's placement, colours, palettes and frame for the exporters, and converts the
 * colour part to 16-bit SWF terms on request. The float values stay unrounded until
 * GetFlaColorTransform.
 */
#include "document/flash/FL_Info.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Towards zero, within the 16-bit range; a term that is not a number counts as 0.
std::int16_t InfoTransformTerm(float value)
{
    // Has to come first: NaN would pass through the clamp, and converting it to an integer is
    // undefined.
    if (std::isnan(value))
        return 0;
    float const truncated = std::trunc(value);
    return static_cast<std::int16_t>(std::clamp(truncated, float{std::numeric_limits<std::int16_t>::min()},
                                                float{std::numeric_limits<std::int16_t>::max()}));
}

} // namespace

FL_Info::FL_Info(float const* offsets, float const* multipliers, VS_Matrix const& matrix,
                 GR_PaletteResolver const* palettes, int frame, int maskCount)
    : m_matrix(matrix), m_maskCount(maskCount), m_palettes(palettes), m_frame(frame)
{
    // Both arrays must hold four values; they are copied, so the caller's may go away afterwards.
    std::copy_n(offsets, 4, m_offsets);
    std::copy_n(multipliers, 4, m_multipliers);
}

flaColorXForm FL_Info::GetFlaColorTransform() const
{
    // A multiplier of 0.999 gives 255.744 and so 255; one of 200 gives 51200, held to 32767.
    return flaColorXForm(InfoTransformTerm(m_multipliers[0] * 256), InfoTransformTerm(m_multipliers[1] * 256),
                         InfoTransformTerm(m_multipliers[2] * 256), InfoTransformTerm(m_multipliers[3] * 256),
                         InfoTransformTerm(m_offsets[0]), InfoTransformTerm(m_offsets[1]),
                         InfoTransformTerm(m_offsets[2]), InfoTransformTerm(m_offsets[3]));
}
