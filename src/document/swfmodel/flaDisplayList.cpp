/*
 * Looks placements up by depth with a linear search from the oldest, so where several share a
 * depth the earliest added wins.
 */
#include "document/swfmodel/flaDisplayList.h"

#include <algorithm>

flaCharacterInfo* flaDisplayList::Get(std::int32_t depth)
{
    auto const found =
        std::find_if(m_placements.begin(), m_placements.end(),
                     [depth](flaCharacterInfo const& placement) { return placement.GetDepth() == depth; });
    // The pointer aims into the vector, so a later Add or Remove can invalidate it.
    return found == m_placements.end() ? nullptr : &*found;
}

void flaDisplayList::Remove(std::int32_t depth)
{
    auto const found =
        std::find_if(m_placements.begin(), m_placements.end(),
                     [depth](flaCharacterInfo const& placement) { return placement.GetDepth() == depth; });
    if (found != m_placements.end())
        m_placements.erase(found);
}
