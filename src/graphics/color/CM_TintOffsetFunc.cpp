/*
 * Shifts colours by strength-scaled offsets, either per channel or by way of hue, saturation and
 * value. CM_MapMarkerColors feeds the source's colours to GetRgbaColor, whose results pass through
 * ComputeValue or a clamp before they are packed back into bytes.
 */
#include "graphics/color/CM_TintOffsetFunc.h"

#include "foundation/colorspace/UT_ColorSpace.h"
#include "graphics/color/CM_MapMarkerColors.h"

#include <algorithm>
#include <cmath>

// With limit 255, 250 + 10 gives 255, and 100 + 12.5 gives 112.
template <> int CM_TintOffsetFunc::ComputeValue<int>(int limit, int value, float delta)
{
    float const sum = static_cast<float>(value) + delta;
    // Held to the range before the conversion, which a sum out of the int range (or not a number) would break.
    if (!(sum >= 0.0f))
        return 0;
    if (sum >= static_cast<float>(limit))
        return limit;
    return static_cast<int>(sum);
}

template <> float CM_TintOffsetFunc::ComputeValue<float>(float limit, float value, float delta)
{
    float const sum = value + delta;
    // The negated test also catches a sum that is not a number, which fails every comparison and
    // so becomes 0.
    if (!(sum >= 0.0f))
        return 0.0f;
    return sum > limit ? limit : sum;
}

CM_TintOffsetFunc::CM_TintOffsetFunc(CM_TintOffsetParam const& param, bool keep) : m_param(param), m_keep(keep) {}

void CM_TintOffsetFunc::GetRgbaColor(CM_Rgba& color) const
{
    float const strength = m_param.m_strength;
    // Alpha is worked out before the mode is looked at, because both branches replace the whole
    // colour at their end and need it.
    auto const alpha = static_cast<std::uint8_t>(
        ComputeValue<int>(255, color.a, static_cast<float>(m_param.m_alphaOffset) * strength));
    if (m_param.m_mode == 0) {
        auto channel = [strength](std::uint8_t value, std::int32_t offset) {
            return static_cast<std::uint8_t>(ComputeValue<int>(255, value, static_cast<float>(offset) * strength));
        };
        color = CM_Rgba(channel(color.r, m_param.IntOffset(0)), channel(color.g, m_param.IntOffset(1)),
                        channel(color.b, m_param.IntOffset(2)), alpha);
        return;
    }

    HSV hsv;
    // The conversion takes red in the low byte, then green, then blue; the unpacking after
    // HSVtoRGB relies on the same order.
    RGBtoHSV(static_cast<std::uint32_t>(color.r) | static_cast<std::uint32_t>(color.g) << 8 |
                 static_cast<std::uint32_t>(color.b) << 16,
             hsv);
    // Whole degrees, wrapped once around the circle.
    float hue = std::fmod(std::trunc(hsv.hue + m_param.FloatOffset(0) * strength), 360.0f);
    // fmod keeps the sign of its first argument: hue 10 with a scaled offset of -30 gives -20,
    // which becomes 340.
    if (hue < 0.0f)
        hue += 360.0f;
    hsv.hue = hue;
    hsv.saturation = std::clamp(hsv.saturation + m_param.FloatOffset(1) * strength, 0.0f, 1.0f);
    hsv.value = ComputeValue<float>(1.0f, hsv.value, m_param.FloatOffset(2) * strength);

    std::uint32_t packed = 0;
    HSVtoRGB(hsv, packed);
    color = CM_Rgba(static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 8),
                    static_cast<std::uint8_t>(packed >> 16), alpha);
}

void CM_TintOffsetFunc::operator()(CM_BaseColorObj* source, CM_BaseColorObj* destination) const
{
    // The lambda takes its colour by value because GetRgbaColor changes it in place; the source's
    // colour stays as it was.
    CM_MapMarkerColors(source, destination, m_keep, [this](CM_Rgba color) {
        GetRgbaColor(color);
        return color;
    });
}
