#pragma once

#include "graphics/color/CM_ColorId_t.h"
#include "graphics/context/GR_GraphicOpsColorTransform.h"

// Highlights one palette colour and washes all others. It needs the palette colour id of what it transforms; played
// without ids, colours are only multiplied and offset.
class GR_GraphicOpsColorHiliteColorTransform : public GR_GraphicOpsColorTransform
{
public:
    GR_GraphicOpsColorHiliteColorTransform(const CM_ColorId_t& id, float hiliteAmount, float washAmount);

    bool NeedColorId() const override;
    using GR_GraphicOpsColorTransform::ApplyColorTransform;
    VS_RGBA ApplyColorTransform(const CM_ColorId_t& id, VS_RGBA color) const override;

    VS_RGBA ApplyHilite(VS_RGBA color) const;
    VS_RGBA ApplyWash(VS_RGBA color) const;

private:
    CM_ColorId_t m_colorId;
    float m_hiliteAmount;
    float m_washAmount;
};
