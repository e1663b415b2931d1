#pragma once

#include "graphics/context/GR_GraphicOpsColorTransform.h"

#include <cstdint>

// Tints every colour to one washed colour (coloured onion skins), keeping each colour's own transparency. The colour
// is 0x00BBGGRR.
class GR_GraphicOpsColorWashColorTransform : public GR_GraphicOpsColorTransform
{
public:
    GR_GraphicOpsColorWashColorTransform(float amount, uint32_t color);

    using GR_GraphicOpsColorTransform::ApplyColorTransform;
    VS_RGBA ApplyColorTransform(VS_RGBA color) const override;

private:
    uint32_t m_color;
    float m_amount;
};
