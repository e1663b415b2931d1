#pragma once

#include "graphics/context/GR_GraphicOpsColorTransform.h"

// Blends colours towards one colour: amount of the colour itself and the rest of the blend colour (whose alpha is not
// used). By default half way to mid grey.
class GR_GraphicOpsBlendColorTransform : public GR_GraphicOpsColorTransform
{
public:
    GR_GraphicOpsBlendColorTransform() = default;

    void SetBlendParameters(float amount, VS_RGBA color);

    using GR_GraphicOpsColorTransform::ApplyColorTransform;
    VS_RGBA ApplyColorTransform(VS_RGBA color) const override;

private:
    float m_amount = 0.5f;
    VS_RGBA m_blendColor{128, 128, 128, 255};
};
