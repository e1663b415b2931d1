#pragma once

#include <bit>
#include <cstdint>

// The offsets of a tint by offset, as the tint dialog sets them. In mode 0 the three offsets are red, green and blue
// offsets, signed integers; in every other mode they are hue (degrees), saturation and value (fractions of 1)
// offsets, floats. Either way each takes the same 32 bits.
struct CM_TintOffsetParam
{
    std::int32_t m_alphaOffset = 0;
    // Scales every offset (the dialog passes its slider value / 100).
    float m_strength = 1.0f;
    std::uint32_t m_mode = 0;
    std::uint32_t m_offsets[3] = {0, 0, 0};

    static CM_TintOffsetParam RgbOffsets(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha,
                                         float strength)
    {
        return {alpha,
                strength,
                0,
                {std::bit_cast<std::uint32_t>(red), std::bit_cast<std::uint32_t>(green),
                 std::bit_cast<std::uint32_t>(blue)}};
    }
    static CM_TintOffsetParam HsvOffsets(float hue, float saturation, float value, std::int32_t alpha, float strength)
    {
        return {alpha,
                strength,
                1,
                {std::bit_cast<std::uint32_t>(hue), std::bit_cast<std::uint32_t>(saturation),
                 std::bit_cast<std::uint32_t>(value)}};
    }

    std::int32_t IntOffset(int index) const { return std::bit_cast<std::int32_t>(m_offsets[index]); }
    float FloatOffset(int index) const { return std::bit_cast<float>(m_offsets[index]); }
};
