#pragma once

struct CM_Rgba;
class CM_Palette;

// What the tint dialog tells its owner in blend mode: the tint and its share in percent, to blend the snapshot of
// the palette taken at opening with, on every change (final false) and once more on OK (final true).
class CUI_TintBlendDlgInterface
{
public:
    virtual ~CUI_TintBlendDlgInterface() = default;
    virtual void OnTintBlend(CM_Palette* snapshot, CM_Rgba const& tint, int percent, bool final) = 0;
};
