#pragma once

struct CM_TintOffsetParam;
class CM_Palette;

// What the tint dialog tells its owner in offset mode: the offsets to apply to the snapshot of the palette taken at
// opening, on every change (final false) and once more on OK (final true).
class CUI_TintOffsetDlgInterface
{
public:
    virtual ~CUI_TintOffsetDlgInterface() = default;
    virtual void OnTintOffset(CM_Palette* snapshot, CM_TintOffsetParam& param, bool final) = 0;
};
