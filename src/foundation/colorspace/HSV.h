#pragma once

// A colour as hue (degrees, 0 up to 360), saturation (0 to 1) and value
// (0 to 1).
struct HSV
{
    float hue = 0.0f;
    float saturation = 0.0f;
    float value = 0.0f;
};
