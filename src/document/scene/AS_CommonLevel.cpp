/*
 * Keeps the name, clone counter and id that clones share, and lets subclasses write their own data
 * after this block.
 */
#include "document/scene/AS_CommonLevel.h"

#include "foundation/persist/CPersistentStore.h"

AS_CommonLevel::AS_CommonLevel() = default;

AS_CommonLevel::AS_CommonLevel(const UT_String& name) : m_name(name) {}

AS_CommonLevel::~AS_CommonLevel() = default;

void AS_CommonLevel::Load(CPersistentStore& store)
{
    store >> m_name >> m_lastCloneNumber;
    if (store.GetFileVersion() < 32) {
        // m_id keeps the value it had before the read, which is none in a fresh record.
        std::int32_t dropped = 0;
        store >> dropped;
    } else {
        store >> m_id;
    }
}

void AS_CommonLevel::Store(CPersistentStore& store) const
{
    store << m_name << m_lastCloneNumber << m_id;
}

void AS_CommonLevel::SetLevelName(const UT_String& name)
{
    m_name = name;
}

UT_String AS_CommonLevel::GetLevelName() const
{
    return m_name;
}

void AS_CommonLevel::ClearModifiedFlag(bool) {}

void AS_CommonLevel::StoreLevelProperties(CPersistentStore& store) const
{
    // The qualified call bypasses the subclass override, so a subclass adds its own content
    // exactly once.
    AS_CommonLevel::Store(store);
}

void AS_CommonLevel::LoadLevelProperties(CPersistentStore& store)
{
    AS_CommonLevel discarded;
    discarded.AS_CommonLevel::Load(store);
}
