/*
 * Overrides the single-colour step with a stored colour; the base's array, palette id and packed
 * value forms call it and yield the same.
 */
#pragma once

#include "graphics/context/GR_GraphicOpsColorTransform.h"

// Replaces every colour, alpha included, by one colour.
class GR_GraphicOpsConstantColorTransform : public GR_GraphicOpsColorTransform
{
public:
    explicit GR_GraphicOpsConstantColorTransform(VS_RGBA color) : m_color(color) {}

    using GR_GraphicOpsColorTransform::ApplyColorTransform;
    VS_RGBA ApplyColorTransform(VS_RGBA color) const override;

private:
    VS_RGBA m_color;
};
