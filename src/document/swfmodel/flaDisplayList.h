#pragma once

#include "document/swfmodel/flaCharacterInfo.h"

#include <vector>

// The placements alive while a movie is read, in the order they were added.
class flaDisplayList
{
public:
    void Add(flaCharacterInfo const& placement) { m_placements.push_back(placement); }
    // The first placement at the depth, or null.
    flaCharacterInfo* Get(std::int32_t depth);
    // Removes the first placement at the depth, if any.
    void Remove(std::int32_t depth);

    std::vector<flaCharacterInfo>& GetPlacements() { return m_placements; }
    std::vector<flaCharacterInfo> const& GetPlacements() const { return m_placements; }

private:
    std::vector<flaCharacterInfo> m_placements;
};
