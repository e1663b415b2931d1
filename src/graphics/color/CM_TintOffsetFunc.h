#pragma once

#include "graphics/color/CM_Rgba.h"
#include "graphics/color/CM_TintOffsetParam.h"

class CM_BaseColorObj;

// Shifts colours by offsets in red, green and blue, or in hue, saturation and value. Applied to pairs (the colour as
// it was before the tint, the colour to change) like CM_TintBlendFunc; only the marker colours change.
class CM_TintOffsetFunc
{
public:
    // The flag is handed to CM_Color::ModifyColorMarker.
    CM_TintOffsetFunc(CM_TintOffsetParam const& param, bool keep);

    // Marker i of the destination takes the offset colour of marker i of the source, for every marker of the
    // source's current value that the destination has too. A pair in which either is not a CM_Color is left alone.
    void operator()(CM_BaseColorObj* source, CM_BaseColorObj* destination) const;

    // Applies the offsets, each scaled by the strength, to one colour. Mode 0: every channel moves by its offset
    // (alpha by the alpha offset), truncated toward zero and held to 0..255. Other modes: the hue moves by whole
    // degrees and wraps around the circle (0 up to 360), saturation and value move and are held to 0..1, and alpha
    // moves as in mode 0.
    void GetRgbaColor(CM_Rgba& color) const;

    // value + delta, held to 0..limit. For int the sum is formed in single precision and truncated toward zero.
    template <class T> static T ComputeValue(T limit, T value, float delta);

private:
    CM_TintOffsetParam m_param;
    bool m_keep;
};

template <> int CM_TintOffsetFunc::ComputeValue<int>(int limit, int value, float delta);
template <> float CM_TintOffsetFunc::ComputeValue<float>(float limit, float value, float delta);
