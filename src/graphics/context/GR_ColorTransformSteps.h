#pragma once

#include "graphics/canvas/VS_RGBA.h"

// The washing and highlighting steps that several colour transforms share. Colours go through the hue-based model
// of the colour-space conversions.
namespace GR_ColorTransformSteps {

// Value raised by amount and held at 0.9, saturation scaled by 1 - amount; alpha kept.
VS_RGBA Wash(VS_RGBA color, float amount);
// Saturated colours more saturated, bright ones darker and others brighter by amount; alpha halfway to opaque.
VS_RGBA Hilite(VS_RGBA color, float amount);
// amount held to 0..1.
float ClampAmount(float amount);

} // namespace GR_ColorTransformSteps
