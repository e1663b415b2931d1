#include "graphics/color/CM_ColorMap.h"

#include "graphics/color/CM_BaseColorObj.h"

bool CM_ColorMap::AddColor(CM_BaseColorObj* color)
{
    if (!color)
        return false;
    CM_ColorId_t const id = color->GetColorID();
    auto const [entry, inserted] = m_map.emplace(id, color);
    if (inserted)
        return true;
    if (entry->second == color)
        return false;
    auto const [first, last] = m_standIns.equal_range(id);
    for (auto it = first; it != last; ++it)
        if (it->second == color)
            return false;
    m_standIns.emplace_hint(last, id, color);
    return false;
}

std::size_t CM_ColorMap::RemoveColor(CM_BaseColorObj const* color)
{
    if (!color)
        return 0;
    CM_ColorId_t const id = color->GetColorID();
    auto const entry = m_map.find(id);
    if (entry != m_map.end() && entry->second == color) {
        RemoveAnswering(entry);
        return 1;
    }
    if (RemoveStandIn(color, id))
        return 1;
    // The colour's id may have changed since it was entered; its old entry must not be left pointing at it.
    return RemoveAnywhere(color) ? 1 : 0;
}

CM_BaseColorObj* CM_ColorMap::Find(CM_ColorId_t const& id) const
{
    auto const entry = m_map.find(id);
    return entry == m_map.end() ? nullptr : entry->second;
}

void CM_ColorMap::RemoveAnswering(Map::iterator entry)
{
    auto const standIn = m_standIns.find(entry->first);
    if (standIn == m_standIns.end()) {
        m_map.erase(entry);
        return;
    }
    entry->second = standIn->second;
    m_standIns.erase(standIn);
}

bool CM_ColorMap::RemoveStandIn(CM_BaseColorObj const* color, CM_ColorId_t const& id)
{
    auto const [first, last] = m_standIns.equal_range(id);
    for (auto it = first; it != last; ++it) {
        if (it->second == color) {
            m_standIns.erase(it);
            return true;
        }
    }
    return false;
}

bool CM_ColorMap::RemoveAnywhere(CM_BaseColorObj const* color)
{
    for (auto it = m_map.begin(); it != m_map.end(); ++it) {
        if (it->second == color) {
            RemoveAnswering(it);
            return true;
        }
    }
    for (auto it = m_standIns.begin(); it != m_standIns.end(); ++it) {
        if (it->second == color) {
            m_standIns.erase(it);
            return true;
        }
    }
    return false;
}
