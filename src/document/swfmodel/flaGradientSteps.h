#pragma once

#include "document/swfmodel/flaRGBA.h"

#include <array>
#include <cstdint>

// The colour stops of a gradient: at most 8, each a colour and a ratio (0 to 255, its place along the gradient).
// Copies and comparisons take only the stops in use.
class flaGradientSteps
{
public:
    static constexpr int kMaxSteps = 8;

    flaGradientSteps() = default;
    flaGradientSteps(flaGradientSteps const& other) { *this = other; }
    flaGradientSteps& operator=(flaGradientSteps const& other);

    // Appends a stop; refused (false) once 8 are in use.
    bool AddStep(std::uint8_t ratio, flaRGBA const& colour);
    int GetCount() const { return m_count; }
    std::uint8_t GetRatio(int index) const { return m_ratios[static_cast<std::size_t>(index)]; }
    flaRGBA const& GetColor(int index) const { return m_colors[static_cast<std::size_t>(index)]; }

    bool operator==(flaGradientSteps const& other) const;
    bool operator!=(flaGradientSteps const& other) const { return !(*this == other); }

private:
    std::array<flaRGBA, kMaxSteps> m_colors{};
    std::array<std::uint8_t, kMaxSteps> m_ratios{};
    std::int32_t m_count = 0;
};
