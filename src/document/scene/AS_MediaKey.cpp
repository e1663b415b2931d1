/*
 * Saves and restores a media key field by field, in the same order both ways, with the stream
 * operators forwarding to the members.
 */
#include "document/scene/AS_MediaKey.h"

#include "foundation/persist/CPersistentStore.h"

#include <cstdint>

void AS_MediaKey::Load(CPersistentStore& store)
{
    // The signed id travels as unsigned and is cast back.
    unsigned long long id = 0;
    store >> id >> m_name >> m_flag;
    m_id = UT_Id::FromValue(static_cast<std::int64_t>(id));
}

void AS_MediaKey::Store(CPersistentStore& store) const
{
    store << static_cast<unsigned long long>(m_id.Value()) << m_name << m_flag;
}

CPersistentStore& operator<<(CPersistentStore& store, const AS_MediaKey& key)
{
    key.Store(store);
    return store;
}

CPersistentStore& operator>>(CPersistentStore& store, AS_MediaKey& key)
{
    key.Load(store);
    return store;
}
