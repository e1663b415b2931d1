#pragma once

#include "foundation/persist/CPersistentStore.h"
#include "graphics/color/CM_Rgba.h"

#include <cstdint>

// One marker of a gradient (or of a solid colour, which keeps two): a place along the gradient, 0 at its start and
// 1 at its end, and the colour there. The marker id names the marker within its colour, so that editors can follow
// it while markers are added, moved and sorted. Stored in 16 bytes.
struct CM_GradientData
{
    double m_position = 0.0;
    CM_Rgba m_color;
    std::int32_t m_markerId = 0;

    CM_GradientData() = default;
    CM_GradientData(double const& position, CM_Rgba const& color) : m_position(position), m_color(color) {}

    // Markers are the same marker when their ids are: position and colour are what an edit changes.
    bool operator==(CM_GradientData const& other) const { return m_markerId == other.m_markerId; }
};

CPersistentStore& operator<<(CPersistentStore& store, CM_GradientData const& marker);
// A position that is not a number is refused as damaged data: markers are sorted by position.
CPersistentStore& operator>>(CPersistentStore& store, CM_GradientData& marker);

// A stored marker takes 16 bytes: position, colour and marker id.
template <> struct DB_MinStoredSize<CM_GradientData>
{
    static constexpr std::uint64_t value = 16;
};
