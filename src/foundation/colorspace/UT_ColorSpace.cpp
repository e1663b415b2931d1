/*
 * Converts packed colours to and from hue-based models, and builds contrasting greys and blends on
 * packed colours. The conversions to a model unpack channels to floats and share Hue; those back
 * end in Pack, which limits each channel. BlendColor works on channel bytes directly and uses
 * neither path.
 */
#include "foundation/colorspace/UT_ColorSpace.h"

#include <algorithm>
#include <cmath>

namespace {

float ChannelToFloat(uint32_t color, int shift)
{
    return static_cast<float>((color >> shift) & 0xFFu) / 255.0f;
}

uint32_t FloatToChannel(float f)
{
    // Held to 0..1 (NaN reads as 0) so that the byte never wraps around.
    const float held = f > 0.0f ? std::min(f, 1.0f) : 0.0f;
    // A byte from ChannelToFloat comes back unchanged: 128 reads as about 0.502, scales to 128.5
    // and is cut to 128.
    return static_cast<uint32_t>(held * 255.99609375f) & 0xFFu;
}

uint32_t Pack(float r, float g, float b)
{
    return FloatToChannel(r) | FloatToChannel(g) << 8 | FloatToChannel(b) << 16;
}

// Hue in degrees from the channels and their extremes; max > min.
float Hue(float r, float g, float b, float max, float min)
{
    const float d = max - min;
    float hue;
    // Exact comparison works because max is a copy of one of the channels. Red 1, green 0, blue
    // 0.5 gives -0.5, so -30 degrees, which becomes 330.
    if (r == max)
        hue = (g - b) / d;
    else if (g == max)
        hue = 2.0f + (b - r) / d;
    else
        hue = 4.0f + (r - g) / d;
    hue *= 60.0f;
    if (hue < 0.0f)
        hue += 360.0f;
    return hue;
}

} // namespace

void RGBtoHSV(uint32_t color, HSV& hsv)
{
    const float r = ChannelToFloat(color, 0);
    const float g = ChannelToFloat(color, 8);
    const float b = ChannelToFloat(color, 16);
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    hsv.value = max;
    hsv.saturation = max > 0.0f ? (max - min) / max : 0.0f;
    // Greys and black have saturation 0 and skip Hue, which would divide by zero for them.
    hsv.hue = hsv.saturation == 0.0f ? 0.0f : Hue(r, g, b, max, min);
}

void HSVtoRGB(const HSV& hsv, uint32_t& color)
{
    const float h6 = hsv.hue / 60.0f;
    // Only sextants -0.x up to 6.x have a colour; the test also keeps huge or
    // NaN hues away from the integer conversion.
    if (!(h6 > -1.0f && h6 < 7.0f)) {
        color = 0;
        return;
    }
    const int i = static_cast<int>(h6);
    const float f = h6 - static_cast<float>(i);
    const float v = hsv.value;
    const float s = hsv.saturation;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (i) {
    case 0:
    // Hues from 360 repeat the first sextant: 390 gives i = 6 and f = 0.5, and 30 gives 0 and 0.5.
    case 6:
        color = Pack(v, t, p);
        return;
    case 1:
        color = Pack(q, v, p);
        return;
    case 2:
        color = Pack(p, v, t);
        return;
    case 3:
        color = Pack(p, q, v);
        return;
    case 4:
        color = Pack(t, p, v);
        return;
    case 5:
        color = Pack(v, p, q);
        return;
    default:
        color = 0;
        return;
    }
}

void RGBtoHLS(uint32_t color, HLS& hls)
{
    const float r = ChannelToFloat(color, 0);
    const float g = ChannelToFloat(color, 8);
    const float b = ChannelToFloat(color, 16);
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    hls.lightness = (max + min) * 0.5f;
    // Returning here keeps black and white from dividing by zero below.
    if (max == min) {
        hls.hue = 0.0f;
        hls.saturation = 0.0f;
        return;
    }
    const float d = max - min;
    hls.saturation = hls.lightness <= 0.5f ? d / (max + min) : d / (2.0f - (max + min));
    hls.hue = Hue(r, g, b, max, min);
}

// Rises from m1 to m2 over the first 60 degrees, holds m2 up to 180, falls back by 240 and then
// stays at m1. Hue 30 gives the midpoint.
float ComputeValue(float m1, float m2, float hue)
{
    if (hue > 360.0f)
        hue -= 360.0f;
    else if (hue < 0.0f)
        hue += 360.0f;
    if (hue < 60.0f)
        return m1 + (m2 - m1) * hue / 60.0f;
    if (hue < 180.0f)
        return m2;
    if (hue < 240.0f)
        return m1 + (m2 - m1) * (240.0f - hue) / 60.0f;
    return m1;
}

void HLStoRGB(const HLS& hls, uint32_t& color)
{
    const float l = hls.lightness;
    const float s = hls.saturation;
    const float m2 = l <= 0.5f ? l + l * s : l + s - l * s;
    const float m1 = 2.0f * l - m2;
    if (s == 0.0f) {
        color = Pack(l, l, l);
        return;
    }
    // Pure red (hue 0, saturation 1, lightness 0.5) has m1 = 0 and m2 = 1; the hues 120, 0 and
    // -120 then give 1, 0 and 0.
    color = Pack(ComputeValue(m1, m2, hls.hue + 120.0f), ComputeValue(m1, m2, hls.hue),
                 ComputeValue(m1, m2, hls.hue - 120.0f));
}

void ExtractTwoGrayIntensity(uint32_t color, uint32_t& first, uint32_t& second)
{
    HSV hsv;
    RGBtoHSV(color, hsv);
    const double v = hsv.value;
    float g1 = 0.0f;
    float g2 = 1.0f;
    if (v < 0.4 || v > 0.6) {
        g1 = 1.0f - hsv.value;
        // Stepping down from 0.4 upwards and up below it keeps the second grey within 0..1. White
        // gives 0 and 0.4.
        g2 = static_cast<double>(g1) >= 0.4 ? g1 - 0.4f : g1 + 0.4f;
    }
    HSVtoRGB(HSV{0.0f, 0.0f, g1}, first);
    HSVtoRGB(HSV{0.0f, 0.0f, g2}, second);
}

void BlendColor(const uint32_t& destination, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, uint32_t& result)
{
    const float ka = static_cast<float>(alpha) / 255.0f;
    const float kd = static_cast<float>(255 - alpha) / 255.0f;
    const auto blend = [&](int shift, uint8_t source) {
        const float d = static_cast<float>((destination >> shift) & 0xFFu);
        // Cutting both products can lose one step: 100 over 100 at alpha 128 gives 49 + 50 = 99.
        const int sum = static_cast<int>(d * kd) + static_cast<int>(static_cast<float>(source) * ka);
        return (static_cast<uint32_t>(sum) & 0xFFu) << shift;
    };
    result = blend(0, red) | blend(8, green) | blend(16, blue);
}
