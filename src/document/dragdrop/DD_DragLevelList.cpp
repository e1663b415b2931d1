/*
 * Stores the dragged levels with the name and ids of their source, and lets the store's file
 * version decide which trailing fields Load reads. Fields are read in the order Store writes them,
 * so a new one belongs at the end behind its own version test.
 */
#include "document/dragdrop/DD_DragLevelList.h"

#include "document/dragdrop/DD_DragLevel.h"
#include "document/dragdrop/DD_PayloadVersions.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_StoreOperators.h"

#include <cstdint>

namespace {

// Versions compare unsigned, as everywhere in the data format.
constexpr std::uint32_t kFirstSourceNameVersion = 45;
constexpr std::uint32_t kFirstSceneIdVersion = 51;
// Other writers' level lists carry no project id.

bool CarriesProjectId(int version)
{
    // The cast turns a negative version into a huge one: -1 becomes 4294967295, which passes both
    // thresholds in Load but fails the upper bound here.
    const auto unsignedVersion = static_cast<std::uint32_t>(version);
    return unsignedVersion >= static_cast<std::uint32_t>(DD_DragLevelList::kFirstProjectIdVersion) &&
           unsignedVersion < kDD_FirstOtherWritersVersion;
}

} // namespace

DD_DragLevelList::DD_DragLevelList() = default;

DD_DragLevelList::DD_DragLevelList(const UT_String& sourceName, const AS_DopeSheetId& sceneId, const UT_Id& projectId)
    : m_sourceName(sourceName), m_sceneId(sceneId), m_projectId(projectId)
{
}

DD_DragLevelList::~DD_DragLevelList() = default;

void DD_DragLevelList::Load(CPersistentStore& store)
{
    m_levels.LoadWithEmptyFlags(store);
    const auto version = static_cast<std::uint32_t>(store.GetFileVersion());
    if (version >= kFirstSourceNameVersion)
        store >> m_sourceName;
    // At version 50 the name is read but the scene id is not; at 51 both are.
    if (version >= kFirstSceneIdVersion)
        store >> m_sceneId;
    if (CarriesProjectId(store.GetFileVersion()))
        store >> m_projectId;
}

void DD_DragLevelList::Store(CPersistentStore& store) const
{
    m_levels.StoreWithEmptyFlags(store);
    store << m_sourceName << m_sceneId;
    // Sharing this test with Load keeps the project id from being written but not read, or read
    // but not written.
    if (CarriesProjectId(store.GetFileVersion()))
        store << m_projectId;
}

void DD_DragLevelList::AddLevel(DD_DragLevel* level, bool owned)
{
    m_levels.Add(level, owned);
}

unsigned int DD_DragLevelList::CountLevel() const
{
    return m_levels.Count();
}

DD_DragLevel* DD_DragLevelList::GetLevel(unsigned int index) const
{
    return m_levels.Get(index);
}

DD_DragLevel* DD_DragLevelList::ChangeOwnership(unsigned int index, bool owned)
{
    return m_levels.ChangeOwnership(index, owned);
}
