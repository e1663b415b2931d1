#include "document/scene/AS_CompositionOrder.h"

#include "document/scene/AS_DopeSheetLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/persist/CPersistentStore.h"

#include <algorithm>
#include <cstdint>

namespace {

// An entry takes an i32 id and a one-byte flag.
constexpr std::uint64_t kStoredEntrySize = 5;

} // namespace

AS_CompositionOrder::AS_CompositionOrder() = default;

AS_CompositionOrder::~AS_CompositionOrder() = default;

void AS_CompositionOrder::Load(CPersistentStore& store)
{
    std::uint32_t count = 0;
    store >> count;
    store.CheckBytesLeft(count * kStoredEntrySize);
    std::vector<Entry> entries(count);
    for (Entry& entry : entries)
        store >> entry.id >> entry.sceneVisible;
    m_entries = std::move(entries);
    m_frameRangeValid = false;
}

void AS_CompositionOrder::Store(CPersistentStore& store) const
{
    store << static_cast<std::uint32_t>(m_entries.size());
    for (const Entry& entry : m_entries)
        store << entry.id << entry.sceneVisible;
}

void AS_CompositionOrder::AddLevel(DopeSheetLevelId id, bool sceneVisible)
{
    if (!FindEntry(id))
        m_entries.push_back(Entry{id, sceneVisible});
    m_frameRangeValid = false;
}

bool AS_CompositionOrder::DeleteLevel(DopeSheetLevelId id)
{
    auto const found = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
    if (found == m_entries.end())
        return false;
    m_entries.erase(found);
    m_frameRangeValid = false;
    return true;
}

AS_DopeSheetLevelObj* AS_CompositionOrder::GetLevelPtr(std::size_t index) const
{
    return m_dopeSheet ? m_dopeSheet->GetLevelPtr(GetLevelId(index)) : nullptr;
}

bool AS_CompositionOrder::IsInOrder(DopeSheetLevelId id) const
{
    return FindEntry(id) != nullptr;
}

void AS_CompositionOrder::SetSceneVisible(DopeSheetLevelId id, bool visible)
{
    for (Entry& entry : m_entries) {
        if (entry.id == id)
            entry.sceneVisible = visible;
    }
}

bool AS_CompositionOrder::IsSceneVisible(DopeSheetLevelId id) const
{
    Entry const* entry = FindEntry(id);
    return entry && entry->sceneVisible;
}

void AS_CompositionOrder::GetFrameRange(int& first, int& last)
{
    if (!m_frameRangeValid) {
        m_lastFrame = 0;
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (AS_DopeSheetLevelObj* level = GetLevelPtr(i))
                m_lastFrame = std::max(m_lastFrame, level->LastDrawableFrame());
        }
        m_frameRangeValid = true;
    }
    first = 0;
    last = m_lastFrame;
}

const AS_CompositionOrder::Entry* AS_CompositionOrder::FindEntry(DopeSheetLevelId id) const
{
    auto const found = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
    return found == m_entries.end() ? nullptr : &*found;
}
