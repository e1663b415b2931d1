#include "graphics/canvas/VS_CanvasObjManager.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// The change log keeps its last kLogLength changes at least.
constexpr std::size_t kLogLength = 4096;

bool DependsOnScale(float scale)
{
    return scale != 0.0f;
}

int64_t MemoryOf(SmPtr<VS_Shader> const& shader)
{
    return shader.IsValid() ? shader->UsedMemory() : 0;
}

} // namespace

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

void VS_CanvasObjManager::Remeasure(Entry& entry, float scale)
{
    if (!DependsOnScale(scale))
        return;
    const int64_t memory = MemoryOf(entry.m_shader);
    m_scaledMemory += memory - entry.m_memory;
    entry.m_memory = memory;
}

void VS_CanvasObjManager::Touch(Entry& entry, float scale)
{
    entry.m_lastUse = ++m_useClock;
    // A dirty drawable recorded again may have grown or shrunk since it was added.
    Remeasure(entry, scale);
}

void VS_CanvasObjManager::LogChange(VS_CanvasObjId id)
{
    if (m_log.size() >= 2 * kLogLength) {
        m_log.erase(m_log.begin(), m_log.begin() + static_cast<std::ptrdiff_t>(kLogLength));
        m_logStart += kLogLength;
    }
    m_log.push_back(id);
}

bool VS_CanvasObjManager::ChangesSince(uint64_t& cursor, std::vector<VS_CanvasObjId>& ids) const
{
    const uint64_t end = m_logStart + m_log.size();
    const uint64_t from = cursor;
    cursor = end;
    if (from < m_logStart || from > end)
        return false;
    for (auto change = m_log.begin() + static_cast<std::ptrdiff_t>(from - m_logStart); change != m_log.end();
         ++change) {
        if (*change == 0)
            return false;
        ids.push_back(*change);
    }
    return true;
}

bool VS_CanvasObjManager::AddCanvasObj(VS_CanvasObjId id, SmPtr<VS_Shader> const& shader, float scale)
{
    Key const key{id, scale};
    auto const [entry, added] = m_entries.emplace(key, Entry{shader, 0, 0});
    if (!added)
        return false;
    LogChange(id);
    Touch(entry->second, scale);
    EvictOverBudget(key);
    return true;
}

SmPtr<VS_Shader> VS_CanvasObjManager::GetCanvasObj(VS_CanvasObjId id, float scale, float tolerance)
{
    auto const lo = m_entries.lower_bound(Key{id, scale / tolerance});
    // The entries up to the highest key within tolerance follow the lowest: the tree is searched once.
    Key const highest{id, scale * tolerance};
    Key const wanted{id, scale};
    auto best = lo;
    for (auto entry = lo; entry != m_entries.end() && !(highest < entry->first); ++entry) {
        if (entry->first == wanted) {
            Touch(entry->second, scale);
            return entry->second.m_shader;
        }
        if (entry->first.m_id == id && std::fabs(entry->first.m_scale - scale) < std::fabs(best->first.m_scale - scale))
            best = entry;
    }
    if (best == m_entries.end() || best->first.m_id != id || best->first.m_scale > scale * tolerance)
        return SmPtr<VS_Shader>();
    Touch(best->second, best->first.m_scale);
    return best->second.m_shader;
}

VS_CanvasObjManager::iterator VS_CanvasObjManager::RemoveCanvasObj(iterator entry)
{
    if (DependsOnScale(entry->first.m_scale))
        m_scaledMemory -= entry->second.m_memory;
    LogChange(entry->first.m_id);
    return m_entries.erase(entry);
}

void VS_CanvasObjManager::RemoveCanvasObj(VS_CanvasObjId id)
{
    auto entry = m_entries.lower_bound(Key{id, 0.0f});
    while (entry != m_entries.end() && entry->first.m_id == id)
        entry = RemoveCanvasObj(entry);
}

void VS_CanvasObjManager::DestroyAllCanvasObj(VS_CanvasObjId id)
{
    RemoveCanvasObj(id);
}

void VS_CanvasObjManager::SetScaledMemoryBudget(int64_t budget)
{
    m_scaledMemoryBudget = budget;
    EvictOverBudget(Key{0, std::numeric_limits<float>::quiet_NaN()});
}

void VS_CanvasObjManager::EvictOverBudget(Key const& keep)
{
    while (m_scaledMemory > m_scaledMemoryBudget) {
        auto oldest = m_entries.end();
        for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
            if (!DependsOnScale(entry->first.m_scale) || entry->first == keep)
                continue;
            if (oldest == m_entries.end() || entry->second.m_lastUse < oldest->second.m_lastUse)
                oldest = entry;
        }
        // What was just added stays even when it alone is over the budget: its producer is about to draw it.
        if (oldest == m_entries.end())
            return;
        RemoveCanvasObj(oldest);
    }
}

template <class Action> void VS_CanvasObjManager::ForEachOfId(VS_CanvasObjId id, Action action)
{
    for (auto entry = m_entries.lower_bound(Key{id, 0.0f}); entry != m_entries.end() && entry->first.m_id == id;
         ++entry) {
        if (entry->second.m_shader.IsValid())
            action(*entry->second.m_shader);
    }
}

void VS_CanvasObjManager::MarkAllCanvasObjAsDirty(VS_CanvasObjId const& id)
{
    LogChange(id);
    ForEachOfId(id, [](VS_Shader& shader) { shader.SetDirty(true); });
}

void VS_CanvasObjManager::MarkAllCanvasObjColorsDirty(VS_CanvasObjId const& id)
{
    LogChange(id);
    ForEachOfId(id, [](VS_Shader& shader) { shader.SetColorDirty(true); });
}

template <class Action> void VS_CanvasObjManager::ForEachShader(Action action)
{
    for (auto& [key, entry] : m_entries) {
        if (entry.m_shader.IsValid())
            action(*entry.m_shader);
    }
}

void VS_CanvasObjManager::MarkAllCanvasObjAsDirty()
{
    LogChange(0);
    ForEachShader([](VS_Shader& shader) { shader.SetDirty(true); });
}

void VS_CanvasObjManager::MarkAllCanvasObjColorsDirty()
{
    LogChange(0);
    ForEachShader([](VS_Shader& shader) { shader.SetColorDirty(true); });
}

void VS_CanvasObjManager::FlushAllTextures()
{
    LogChange(0);
    ForEachShader([](VS_Shader& shader) { shader.FlushTexture(); });
}

void VS_CanvasObjManager::LoadAllTextures(VS_Canvas* canvas)
{
    LogChange(0);
    ForEachShader([canvas](VS_Shader& shader) { shader.LoadTexture(canvas); });
}
