#pragma once

#include <compare>
#include <cstdint>

class CPersistentStore;
class UT_String;

// The id of a scene. Project scenes count up from 1; the nested scenes of
// library templates count down from the top of the range, in the same id
// space. Ids are never reused.
class AS_DopeSheetId
{
public:
    static constexpr int32_t s_none = -1;

    constexpr AS_DopeSheetId() noexcept = default;
    // Implicit: scene ids are handed out by plain counters.
    constexpr AS_DopeSheetId(int32_t id) noexcept : m_id(id) {}

    constexpr int32_t GetId() const noexcept { return m_id; }
    constexpr bool IsNone() const noexcept { return m_id == s_none; }

    // The id as text, right-aligned in three places ("  7").
    UT_String ToString() const;

    friend constexpr bool operator==(AS_DopeSheetId, AS_DopeSheetId) noexcept = default;
    friend constexpr std::strong_ordering operator<=>(AS_DopeSheetId, AS_DopeSheetId) noexcept = default;

private:
    int32_t m_id = s_none;
};

// Stored as one signed 32-bit integer.
CPersistentStore& operator<<(CPersistentStore& store, AS_DopeSheetId id);
CPersistentStore& operator>>(CPersistentStore& store, AS_DopeSheetId& id);
