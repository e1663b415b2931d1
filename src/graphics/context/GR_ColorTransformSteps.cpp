/*
 * Adjusts colours by converting them to hue, saturation and value, changing the last two and
 * converting back. Alpha has no place in that model, so each step carries it around the
 * conversion.
 */
#include "graphics/context/GR_ColorTransformSteps.h"

#include "foundation/colorspace/UT_ColorSpace.h"

#include <cstdint>

namespace {

constexpr float kWashCeiling = 0.9f;
constexpr float kHiliteSaturationFloor = 0.1f;
constexpr float kHiliteBright = 0.85f;
constexpr float kHiliteDarkening = 0.15f;

HSV ToHSV(VS_RGBA c)
{
    HSV hsv;
    // Red goes in the lowest byte, the same layout that FromHSV unpacks.
    RGBtoHSV(static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b) << 16, hsv);
    return hsv;
}

VS_RGBA FromHSV(const HSV& hsv, uint8_t alpha)
{
    uint32_t packed = 0;
    HSVtoRGB(hsv, packed);
    return VS_RGBA(static_cast<uint8_t>(packed & 255), static_cast<uint8_t>((packed >> 8) & 255),
                   static_cast<uint8_t>((packed >> 16) & 255), alpha);
}

} // namespace

namespace GR_ColorTransformSteps {

VS_RGBA Wash(VS_RGBA color, float amount)
{
    HSV hsv = ToHSV(color);
    hsv.value += amount;
    // The ceiling also lowers bright input: value 1.0 with amount 0 comes out as 0.9, and 0.5 with
    // amount 0.6 stops there too.
    if (hsv.value > kWashCeiling)
        hsv.value = kWashCeiling;
    hsv.saturation *= 1.0f - amount;
    return FromHSV(hsv, color.a);
}

VS_RGBA Hilite(VS_RGBA color, float amount)
{
    HSV hsv = ToHSV(color);
    // Greys stay grey.
    if (hsv.saturation >= kHiliteSaturationFloor)
        hsv.saturation += (1.0f - hsv.saturation) * amount;
    // The step down keeps bright colours distinguishable from their highlight: 0.9 becomes 0.75,
    // while 0.5 with amount 0.5 rises to 0.75.
    if (hsv.value >= kHiliteBright)
        hsv.value -= kHiliteDarkening;
    else
        hsv.value += (1.0f - hsv.value) * amount;
    // Alpha 100 gives 177.5, truncated to 177; alpha 0 gives 127.
    const float alpha = static_cast<float>(255 - color.a) * 0.5f + static_cast<float>(color.a);
    return FromHSV(hsv, static_cast<uint8_t>(alpha));
}

float ClampAmount(float amount)
{
    if (amount < 0.0f)
        return 0.0f;
    if (amount > 1.0f)
        return 1.0f;
    return amount;
}

} // namespace GR_ColorTransformSteps
