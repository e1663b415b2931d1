#include "graphics/canvas/VS_CanvasObjManager.h"

#include <cmath>
#include <stdexcept>

VS_CanvasObjManager* VS_CanvasObjManager::Instance()
{
    static VS_CanvasObjManager s_instance;
    return &s_instance;
}

VS_CanvasObjId VS_CanvasObjManager::GetUniqueId()
{
    // Reusing an id would hand one producer's drawables to another.
    if (m_lastId == UINT32_MAX)
        throw std::overflow_error("canvas object ids are exhausted");
    return ++m_lastId;
}

bool VS_CanvasObjManager::AddCanvasObj(VS_CanvasObjId id, SmPtr<VS_Shader> const& shader, float scale)
{
    return m_entries.emplace(Key{id, scale}, shader).second;
}

SmPtr<VS_Shader> VS_CanvasObjManager::GetCanvasObj(VS_CanvasObjId id, float scale, float tolerance) const
{
    auto const lo = m_entries.lower_bound(Key{id, scale / tolerance});
    auto const hi = m_entries.upper_bound(Key{id, scale * tolerance});
    Key const wanted{id, scale};
    auto best = lo;
    for (auto entry = lo; entry != hi; ++entry) {
        if (entry->first == wanted)
            return entry->second;
        if (entry->first.m_id == id && std::fabs(entry->first.m_scale - scale) < std::fabs(best->first.m_scale - scale))
            best = entry;
    }
    if (best != m_entries.end() && best->first.m_id == id && best->first.m_scale <= scale * tolerance)
        return best->second;
    return SmPtr<VS_Shader>();
}

void VS_CanvasObjManager::RemoveCanvasObj(VS_CanvasObjId id)
{
    auto entry = m_entries.lower_bound(Key{id, 0.0f});
    while (entry != m_entries.end() && entry->first.m_id == id)
        entry = m_entries.erase(entry);
}

void VS_CanvasObjManager::DestroyAllCanvasObj(VS_CanvasObjId id)
{
    RemoveCanvasObj(id);
}
