/*
 * Numbers the objects of one stream so that repeats become indexes. Writing looks objects up in
 * m_storeMap by address; reading looks indexes up in m_loadList by position. The two agree only if
 * objects are registered in the same order on both sides, which is why both register an object
 * after its body. m_keptAlive holds references to counted objects until Clear or destruction.
 */
#include "foundation/persist/DB_RegisterObjList.h"

#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"

DB_RegisterObjList::DB_RegisterObjList()
{
    Clear();
}

DB_RegisterObjList::~DB_RegisterObjList() = default;

void DB_RegisterObjList::Clear()
{
    m_loadList.clear();
    m_storeMap.clear();
    m_keptAlive.clear();
    m_loadList.push_back(LoadEntry{nullptr, true, &typeid(CPersistentObjBase)});
    m_storeMap.emplace(nullptr, 0);
}

unsigned DB_RegisterObjList::RegisterStoreKey(void const* key)
{
    // The size is taken before the insertion, so with just the null entry present the first object
    // gets 1. A known key keeps its index.
    m_storeMap.try_emplace(key, static_cast<unsigned>(m_storeMap.size()));
    return static_cast<unsigned>(m_storeMap.size() - 1);
}

unsigned DB_RegisterObjList::RegisterLoadEntry(LoadEntry const& entry)
{
    m_loadList.push_back(entry);
    return static_cast<unsigned>(m_loadList.size() - 1);
}

bool DB_RegisterObjList::FindStoreIndex(void const* key, unsigned& index) const
{
    auto const found = m_storeMap.find(key);
    if (found == m_storeMap.end())
        return false;
    index = found->second;
    return true;
}

bool DB_RegisterObjList::FindLoadIndex(void const* key, unsigned& index) const
{
    // A linear search from the front, so an object listed twice is found at its lower index.
    for (std::size_t i = 0; i < m_loadList.size(); ++i) {
        if (m_loadList[i].object == key) {
            index = static_cast<unsigned>(i);
            return true;
        }
    }
    return false;
}

void* DB_RegisterObjList::GetRegisteredObj(unsigned index) const
{
    return index < m_loadList.size() ? m_loadList[index].object : nullptr;
}

bool DB_RegisterObjList::ReplaceEntry(unsigned index, LoadEntry const& entry)
{
    if (index >= m_loadList.size())
        return false;
    m_loadList[index] = entry;
    return true;
}

void DB_RegisterObjList::StoreRegisteredObjReference(CPersistentObjBase const* object, CPersistentStore& store) const
{
    unsigned index = 0;
    // An unregistered object is written as index 0 and therefore reads back as null.
    if (!FindStoreIndex(object, index))
        index = 0;
    store << static_cast<std::uint32_t>(index);
}

CPersistentObjBase* DB_RegisterObjList::LoadRegisteredObjReference(CPersistentStore& store) const
{
    std::uint32_t index = 0;
    store >> index;
    return PersistentEntry(index, store);
}

// A back-reference is only good for a persistent object: an index that names a shared path (or anything else kept
// in the same table) is damaged data, not an object to hand out.
CPersistentObjBase* DB_RegisterObjList::PersistentEntry(unsigned index, CPersistentStore& store) const
{
    if (index >= m_loadList.size())
        return nullptr;
    LoadEntry const& entry = m_loadList[index];
    if (!entry.isPersistent)
        throw DB_Exception(store.UnexpectedDataMessage());
    return static_cast<CPersistentObjBase*>(entry.object);
}

void DB_RegisterObjList::StoreRegisteredObj(CPersistentObjBase const* object, CPersistentStore& store)
{
    unsigned index = 0;
    // Null is found at index 0, so it is written as flag 0 and index 0 and never reaches
    // StoreObject.
    if (FindStoreIndex(object, index)) {
        store << static_cast<std::int16_t>(0) << static_cast<std::uint32_t>(index);
        return;
    }
    store << static_cast<std::int16_t>(1);
    store.StoreObject(object);
    // The index is given after the body, so that shared objects inside it are numbered first, as on reading.
    RegisterStore(object);
}

CPersistentObjBase* DB_RegisterObjList::LoadRegisteredObj(CPersistentStore& store)
{
    std::int16_t isNew = 0;
    store >> isNew;
    if (isNew == 0)
        return LoadRegisteredObjReference(store);
    // Loading the body may register shared objects inside it first: if A holds B, B gets 1 and A
    // gets 2, the same numbers as when they were stored.
    CPersistentObjBase* object = store.LoadDynamic();
    RegisterLoad(object);
    if (auto* shared = dynamic_cast<UT_ShareBase*>(object))
        m_keptAlive.emplace_back(shared);
    return object;
}

void DB_RegisterObjList::DiscardUnclaimed(CPersistentObjBase* object)
{
    if (dynamic_cast<UT_ShareBase*>(object))
        return; // the table holds it; it goes when the table does
    // Entries are set to null, not erased, because erasing would shift every later index.
    // Non-persistent entries are passed over, as their pointers are not CPersistentObjBase
    // addresses.
    for (LoadEntry& entry : m_loadList) {
        if (entry.isPersistent && entry.object == object)
            entry.object = nullptr;
    }
    delete object;
}
