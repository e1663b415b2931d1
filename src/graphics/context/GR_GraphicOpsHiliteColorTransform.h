#pragma once

#include "graphics/context/GR_GraphicOpsColorTransform.h"

// Highlights colours (elements and linked levels in the scene views): more saturated, brighter (or darker when
// already bright) and at least half opaque. The amount is held to 0..1.
class GR_GraphicOpsHiliteColorTransform : public GR_GraphicOpsColorTransform
{
public:
    explicit GR_GraphicOpsHiliteColorTransform(float amount);

    using GR_GraphicOpsColorTransform::ApplyColorTransform;
    VS_RGBA ApplyColorTransform(VS_RGBA color) const override;

    float GetAmount() const { return m_amount; }

private:
    float m_amount;
};
