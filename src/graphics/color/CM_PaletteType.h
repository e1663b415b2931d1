#pragma once

#include "foundation/persist/CPersistentStore.h"
#include "foundation/strings/UT_String.h"

#include <cstdint>

// One style of a palette: a named set of values, one per colour of the palette. The style number is the style's
// index in its palette. Stored as the number (unsigned 32-bit), then the name.
struct CM_PaletteType
{
    std::uint32_t m_number = 0;
    UT_String m_name;

    CM_PaletteType() = default;
    CM_PaletteType(std::uint32_t number, UT_String const& name) : m_number(number), m_name(name) {}

    friend bool operator==(CM_PaletteType const&, CM_PaletteType const&) = default;
};

CPersistentStore& operator<<(CPersistentStore& store, CM_PaletteType const& style);
CPersistentStore& operator>>(CPersistentStore& store, CM_PaletteType& style);

// The number and at least the count of the name.
template <> struct DB_MinStoredSize<CM_PaletteType>
{
    static constexpr std::uint64_t value = 8;
};
