#pragma once

#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/shared/UT_ShareBase.h"
#include "foundation/shared/UT_SharedPtr.h"

#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

// The objects shared within one stream: written once, then referred to by index. The store side maps an object to
// the index it was written under, the load side lists the objects in the order they were read. Both sides hold the
// null pointer at index 0, so the first object registered gets index 1 and a null reference is index 0.
//
// Persistent objects are keyed by their CPersistentObjBase part, so a pointer to a derived class and a pointer to
// its base find the same entry. Other pointers (shared stroke paths) may share the table; the load side remembers
// what was registered so that a back-reference can never hand one kind of object out as another.
//
// Shared objects that count their references (UT_ShareBase) are held by the table while it lives: a later
// back-reference in the same stream must find the object alive even when its first holder has let it go meanwhile.
class DB_RegisterObjList
{
public:
    DB_RegisterObjList();
    ~DB_RegisterObjList();
    DB_RegisterObjList(DB_RegisterObjList const&) = delete;
    DB_RegisterObjList& operator=(DB_RegisterObjList const&) = delete;

    // Enters the object under the next index when it is new; returns the number of entries minus one, which is the
    // new index for a new object (use GetRegisteredIdStore to find the index of a known one).
    template <class T> unsigned RegisterStore(T const* object) { return RegisterStoreKey(StoreKey(object)); }
    // Appends the object to the load list, also when it is there already; returns its index.
    template <class T> unsigned RegisterLoad(T* object) { return RegisterLoadEntry(MakeEntry(object)); }
    template <class T> bool IsRegistered(T const* object) const { return m_storeMap.count(StoreKey(object)) != 0; }
    template <class T> bool GetRegisteredIdStore(T const* object, unsigned& index) const
    {
        return FindStoreIndex(StoreKey(object), index);
    }
    // The first position of the object in the load list.
    template <class T> bool GetRegisteredIdLoad(T const* object, unsigned& index) const
    {
        return FindLoadIndex(StoreKey(object), index);
    }

    // The number of load-list entries, the null one at index 0 included.
    std::size_t CountLoaded() const { return m_loadList.size(); }
    // The load-list entry, or null past the end.
    void* GetRegisteredObj(unsigned index) const;
    // The load-list entry when it was registered as a T (or, for persistent classes, is a T); otherwise null.
    template <class T> T* GetRegisteredObj(unsigned index) const
    {
        if (index >= m_loadList.size())
            return nullptr;
        LoadEntry const& entry = m_loadList[index];
        if constexpr (std::is_base_of_v<CPersistentObjBase, T>) {
            if (!entry.isPersistent)
                return nullptr;
            return dynamic_cast<T*>(static_cast<CPersistentObjBase*>(entry.object));
        } else {
            if (entry.isPersistent || *entry.type != typeid(T))
                return nullptr;
            return static_cast<T*>(entry.object);
        }
    }
    // Later back-references to the index resolve to the new object; false past the end.
    template <class T> bool ReplaceRegisteredObject(unsigned index, T* object)
    {
        return ReplaceEntry(index, MakeEntry(object));
    }

    // The object's index as unsigned 32-bit, 0 when it is not registered.
    void StoreRegisteredObjReference(CPersistentObjBase const* object, CPersistentStore& store) const;
    // Reads an index; the load-list entry, or null past the end.
    CPersistentObjBase* LoadRegisteredObjReference(CPersistentStore& store) const;

    // A new object: the flag 1 (signed 16-bit) and the typed object; a known one: the flag 0 and its index.
    void StoreRegisteredObj(CPersistentObjBase const* object, CPersistentStore& store);
    // The object a shared reference names: new from the stream, or one read before. The table does not own it.
    CPersistentObjBase* LoadRegisteredObj(CPersistentStore& store);

    // Reads a shared reference for a holder of class T. A new object of another class is one nobody will own:
    // unless the table keeps it alive, it is deleted and its entry becomes null. Null for another class.
    template <class T> T* LoadRegisteredObjAs(CPersistentStore& store)
    {
        std::size_t const loadedBefore = m_loadList.size();
        CPersistentObjBase* object = LoadRegisteredObj(store);
        T* typed = dynamic_cast<T*>(object);
        if (!typed && object && m_loadList.size() > loadedBefore)
            DiscardUnclaimed(object);
        return typed;
    }

    // Empties both sides and registers the null pointer again on both.
    void Clear();

private:
    struct LoadEntry
    {
        void* object = nullptr;
        // Persistent objects are stored as their CPersistentObjBase part; other pointers keep their static type.
        bool isPersistent = true;
        std::type_info const* type = nullptr;
    };

    template <class T> static void const* StoreKey(T const* object)
    {
        if constexpr (std::is_base_of_v<CPersistentObjBase, T>)
            return static_cast<CPersistentObjBase const*>(object);
        else
            return object;
    }
    template <class T> static LoadEntry MakeEntry(T* object)
    {
        if constexpr (std::is_base_of_v<CPersistentObjBase, T>)
            return LoadEntry{static_cast<CPersistentObjBase*>(object), true, &typeid(CPersistentObjBase)};
        else
            return LoadEntry{const_cast<std::remove_const_t<T>*>(object), false, &typeid(T)};
    }

    unsigned RegisterStoreKey(void const* key);
    unsigned RegisterLoadEntry(LoadEntry const& entry);
    bool FindStoreIndex(void const* key, unsigned& index) const;
    bool FindLoadIndex(void const* key, unsigned& index) const;
    bool ReplaceEntry(unsigned index, LoadEntry const& entry);
    CPersistentObjBase* PersistentEntry(unsigned index, CPersistentStore& store) const;
    void DiscardUnclaimed(CPersistentObjBase* object);

    std::vector<LoadEntry> m_loadList;
    std::unordered_map<void const*, unsigned> m_storeMap;
    std::vector<UT_SharedPtr<UT_ShareBase>> m_keptAlive;
};
