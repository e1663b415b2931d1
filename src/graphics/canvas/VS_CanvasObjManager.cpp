/*
 * Keeps built drawables per id in a vector sorted by scale and answers lookups with an exact or
 * nearby scale. Adding or finding an entry goes through Touch, which renews its last use and its
 * share of m_scaledMemory; additions and budget changes then evict until that total fits.
 * Additions, removals and dirty marks also go into a bounded change log, which ChangesSince reads
 * by cursor. The total, m_size and the log must move together whenever an entry comes or goes.
 */
#include "graphics/canvas/VS_CanvasObjManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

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
    // Incremented before it is returned, so the first id is 1 and 0 stays free to mean every entry
    // in the log.
    return ++m_lastId;
}

void VS_CanvasObjManager::Remeasure(Entry& entry, float scale)
{
    // Entries of scale 0 keep m_memory at 0 and never count towards the budget.
    if (!DependsOnScale(scale))
        return;
    const int64_t memory = MemoryOf(entry.m_shader);
    // Only the difference is added: a drawable that went from 100 to 140 bytes raises the total by
    // 40.
    m_scaledMemory += memory - entry.m_memory;
    entry.m_memory = memory;
}

void VS_CanvasObjManager::Touch(Entry& entry, float scale)
{
    // The clock rises on each use, so no two entries tie for the oldest.
    entry.m_lastUse = ++m_useClock;
    // A dirty drawable recorded again may have grown or shrunk since it was added.
    Remeasure(entry, scale);
}

void VS_CanvasObjManager::LogChange(VS_CanvasObjId id)
{
    // Trimming waits for twice s_keptChanges, so the costly erase at the front runs once per 65536
    // changes. At 131072 entries the older half goes and m_logStart moves from 1 to 65537, which
    // leaves the positions of the kept changes as they were.
    if (m_log.size() >= 2 * s_keptChanges) {
        m_log.erase(m_log.begin(), m_log.begin() + static_cast<std::ptrdiff_t>(s_keptChanges));
        m_logStart += s_keptChanges;
    }
    m_log.push_back(id);
}

bool VS_CanvasObjManager::ChangesSince(uint64_t& cursor, std::vector<VS_CanvasObjId>& ids) const
{
    const uint64_t end = LogEnd();
    const uint64_t from = cursor;
    // The cursor moves even when the answer is false, so the next call starts from here. With
    // m_logStart 1 and three logged changes the end is 4: a cursor of 2 yields changes 2 and 3, a
    // cursor of 0 yields false.
    cursor = end;
    if (from < m_logStart || from > end)
        return false;
    ids.reserve(ids.size() + (end - from));
    for (auto change = m_log.begin() + static_cast<std::ptrdiff_t>(from - m_logStart); change != m_log.end();
         ++change) {
        // Ids before the 0 have already been appended, so on false the list may be partly filled.
        if (*change == 0)
            return false;
        ids.push_back(*change);
    }
    return true;
}

namespace {

// The first of the scales not below `scale`.
template <class Scales> auto FirstAtOrAbove(Scales& scales, float scale)
{
    return std::lower_bound(scales.begin(), scales.end(), scale,
                            [](auto const& entry, float wanted) { return entry.m_scale < wanted; });
}

} // namespace

bool VS_CanvasObjManager::AddCanvasObj(VS_CanvasObjId id, SmPtr<VS_Shader> const& shader, float scale)
{
    Scales& scales = m_entries[id];
    auto const at = FirstAtOrAbove(scales, scale);
    if (at != scales.end() && at->m_scale == scale)
        return false;
    // Inserting at the lower bound keeps the scales sorted, which the binary search relies on. The
    // entry starts with 0 bytes so that Touch adds its whole size to the total.
    Entry& entry = scales.insert(at, Scaled{scale, Entry{shader, 0, 0}})->m_entry;
    ++m_size;
    LogChange(id);
    Touch(entry, scale);
    EvictOverBudget(id, scale);
    return true;
}

SmPtr<VS_Shader> VS_CanvasObjManager::GetCanvasObj(VS_CanvasObjId id, float scale, float tolerance)
{
    auto const found = m_entries.find(id);
    if (found == m_entries.end())
        return SmPtr<VS_Shader>();
    Scales& scales = found->second;
    // The window for scale 2 and tolerance 1.5 runs from about 1.33 to 3.
    auto const lo = FirstAtOrAbove(scales, scale / tolerance);
    float const highest = scale * tolerance;
    auto best = lo;
    for (auto entry = lo; entry != scales.end() && !(highest < entry->m_scale); ++entry) {
        if (entry->m_scale == scale) {
            Touch(entry->m_entry, scale);
            return entry->m_entry.m_shader;
        }
        // Strictly less, so a tie keeps the lower scale: for a wanted 2, entries at 1.5 and 2.5
        // give 1.5.
        if (std::fabs(entry->m_scale - scale) < std::fabs(best->m_scale - scale))
            best = entry;
    }
    // When nothing lies in the window, best is still the first entry above it, or the end.
    if (best == scales.end() || best->m_scale > highest)
        return SmPtr<VS_Shader>();
    // Takes the entry's own scale, not the wanted one, since that decides whether its memory
    // counts.
    Touch(best->m_entry, best->m_scale);
    return best->m_entry.m_shader;
}

void VS_CanvasObjManager::RemoveEntry(std::unordered_map<VS_CanvasObjId, Scales>::iterator scales, std::size_t index)
{
    Scaled const& scaled = scales->second[index];
    if (DependsOnScale(scaled.m_scale))
        m_scaledMemory -= scaled.m_entry.m_memory;
    LogChange(scales->first);
    --m_size;
    // The entry leaves the cache before its drawable is deleted, which may reach the cache again.
    SmPtr<VS_Shader> const shader = scaled.m_entry.m_shader;
    scales->second.erase(scales->second.begin() + static_cast<std::ptrdiff_t>(index));
    if (scales->second.empty())
        m_entries.erase(scales);
}

void VS_CanvasObjManager::RemoveCanvasObj(VS_CanvasObjId id)
{
    auto scales = m_entries.find(id);
    if (scales == m_entries.end())
        return;
    Scales removed;
    // Emptied out of the map first, so the drawables are released at the end of the function, when
    // the id is gone and the totals are settled.
    removed.swap(scales->second);
    m_entries.erase(scales);
    for (Scaled const& scaled : removed) {
        if (DependsOnScale(scaled.m_scale))
            m_scaledMemory -= scaled.m_entry.m_memory;
        LogChange(id);
        --m_size;
    }
}

void VS_CanvasObjManager::DestroyAllCanvasObj(VS_CanvasObjId id)
{
    RemoveCanvasObj(id);
}

void VS_CanvasObjManager::SetScaledMemoryBudget(int64_t budget)
{
    m_scaledMemoryBudget = budget;
    // NaN equals no scale, so no entry is exempt from this eviction.
    EvictOverBudget(0, std::numeric_limits<float>::quiet_NaN());
}

void VS_CanvasObjManager::EvictOverBudget(VS_CanvasObjId keepId, float keepScale)
{
    // Each pass scans all entries and removes one, or returns when none may go.
    while (m_scaledMemory > m_scaledMemoryBudget) {
        auto oldestScales = m_entries.end();
        std::size_t oldestIndex = 0;
        Entry const* oldest = nullptr;
        for (auto scales = m_entries.begin(); scales != m_entries.end(); ++scales) {
            for (std::size_t index = 0; index < scales->second.size(); ++index) {
                Scaled const& scaled = scales->second[index];
                if (!DependsOnScale(scaled.m_scale) || (scales->first == keepId && scaled.m_scale == keepScale))
                    continue;
                if (!oldest || scaled.m_entry.m_lastUse < oldest->m_lastUse) {
                    oldest = &scaled.m_entry;
                    oldestScales = scales;
                    oldestIndex = index;
                }
            }
        }
        // What was just added stays even when it alone is over the budget: its producer is about to draw it.
        if (!oldest)
            return;
        RemoveEntry(oldestScales, oldestIndex);
    }
}

template <class Action> void VS_CanvasObjManager::ForEachOfId(VS_CanvasObjId id, Action action)
{
    auto const scales = m_entries.find(id);
    if (scales == m_entries.end())
        return;
    for (Scaled& scaled : scales->second) {
        if (scaled.m_entry.m_shader.IsValid())
            action(*scaled.m_entry.m_shader);
    }
}

void VS_CanvasObjManager::MarkAllCanvasObjAsDirty(VS_CanvasObjId const& id)
{
    // Logged even when the id holds no entries.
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
    for (auto& [id, scales] : m_entries) {
        for (Scaled& scaled : scales) {
            if (scaled.m_entry.m_shader.IsValid())
                action(*scaled.m_entry.m_shader);
        }
    }
}

void VS_CanvasObjManager::MarkAllCanvasObjAsDirty()
{
    // The 0 makes ChangesSince return false to whoever asks from an earlier cursor, so they must
    // treat every id as changed.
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
