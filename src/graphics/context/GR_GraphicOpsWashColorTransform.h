#pragma once

#include "graphics/context/GR_GraphicOpsColorTransform.h"

// Washes colours out (light tables, onion skins, drawings shown for reference): brighter, up to a value of 0.9, and
// less saturated. The multipliers and offsets are not applied.
class GR_GraphicOpsWashColorTransform : public GR_GraphicOpsColorTransform
{
public:
    explicit GR_GraphicOpsWashColorTransform(float amount);

    using GR_GraphicOpsColorTransform::ApplyColorTransform;
    VS_RGBA ApplyColorTransform(VS_RGBA color) const override;

    float GetAmount() const { return m_amount; }

private:
    float m_amount;
};
