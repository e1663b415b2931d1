#pragma once

#include "document/scene/AS_LevelIds.h"

#include <compare>
#include <cstdint>

// One cell of the exposure-sheet grid as the thumbnail refresh queue names it. Cells order by level, then frame.
struct ColRow
{
    int32_t m_frame = 0;
    DopeSheetLevelId m_levelId = kNoLevelId;

    friend bool operator==(const ColRow&, const ColRow&) = default;
    friend std::strong_ordering operator<=>(const ColRow& a, const ColRow& b)
    {
        if (const auto byLevel = a.m_levelId <=> b.m_levelId; byLevel != 0)
            return byLevel;
        return a.m_frame <=> b.m_frame;
    }
};
