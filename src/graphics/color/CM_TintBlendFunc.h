#pragma once

#include "graphics/color/CM_Rgba.h"

#include <cstdint>

class CM_BaseColorObj;

// Blends colours toward a tint by a percentage. Applied to pairs (the colour as it was before the tint, the colour to
// change), so that a new percentage is computed from the untouched colours each time rather than compounding. Only
// the marker colours change: positions, marker ids, marker count and type stay the destination's.
class CM_TintBlendFunc
{
public:
    // percent is the tint's share, 0 to 100 (values outside are held to that range). The flag is handed to
    // CM_Color::ModifyColorMarker.
    CM_TintBlendFunc(CM_Rgba const& tint, std::int32_t percent, bool keep);

    // Marker i of the destination takes the blend of marker i of the source, for every marker of the source's
    // current value that the destination has too. A pair in which either is not a CM_Color is left alone.
    void operator()(CM_BaseColorObj* source, CM_BaseColorObj* destination) const;

    // Red, green and blue each take the whole part of the tint's share plus the whole part of the colour's, in
    // single precision, at most 255. Alpha is blended in whole numbers from the exact sum, so that two opaque
    // colours blend to an opaque one.
    CM_Rgba Blend(CM_Rgba const& color) const;

private:
    CM_Rgba m_tint;
    std::int32_t m_percent;
    bool m_keep;
};
