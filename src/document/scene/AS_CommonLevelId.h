#pragma once

#include "document/scene/AS_LevelIds.h"

#include <compare>

class CPersistentStore;

// The id of a level's shared data: clones share it. It holds the id of the level that made the data; -1 means none.
// A type of its own, so that a level id is never taken for a common id by overload.
class AS_CommonLevelId
{
public:
    constexpr AS_CommonLevelId() noexcept = default;
    constexpr explicit AS_CommonLevelId(DopeSheetLevelId id) noexcept : m_id(id) {}

    constexpr DopeSheetLevelId GetId() const noexcept { return m_id; }
    constexpr bool IsNone() const noexcept { return m_id == kNoLevelId; }

    friend constexpr bool operator==(AS_CommonLevelId, AS_CommonLevelId) noexcept = default;
    friend constexpr std::strong_ordering operator<=>(AS_CommonLevelId, AS_CommonLevelId) noexcept = default;

private:
    DopeSheetLevelId m_id = kNoLevelId;
};

// Stored as one signed 32-bit integer.
CPersistentStore& operator<<(CPersistentStore& store, AS_CommonLevelId id);
CPersistentStore& operator>>(CPersistentStore& store, AS_CommonLevelId& id);
