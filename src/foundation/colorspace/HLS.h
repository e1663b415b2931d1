#pragma once

// A colour as hue (degrees, 0 up to 360), saturation (0 to 1) and lightness
// (0 to 1).
struct HLS
{
    float hue = 0.0f;
    float saturation = 0.0f;
    float lightness = 0.0f;
};
