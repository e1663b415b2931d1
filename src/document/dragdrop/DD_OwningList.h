#pragma once

#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"

#include <cstdint>
#include <memory>
#include <vector>

// The ordered entries of the payload's list classes: pointers (null allowed) with one owner flag each. A null entry
// is never owned. Destruction deletes, in entry order, every entry whose flag is set. Owner flags are never stored;
// whatever is read from a stream is owned.
template <class T> class DD_OwningList
{
public:
    DD_OwningList() = default;
    DD_OwningList(const DD_OwningList&) = delete;
    DD_OwningList& operator=(const DD_OwningList&) = delete;
    ~DD_OwningList() { Clear(); }

    void Add(T* entry, bool owned)
    {
        m_entries.push_back(entry);
        m_owned.push_back(entry != nullptr && owned);
    }
    unsigned int Count() const { return static_cast<unsigned int>(m_entries.size()); }
    // Throws std::out_of_range for an index at or above the count.
    T* Get(unsigned int index) const { return m_entries.at(index); }
    // Taking an entry out: clear its flag and keep the pointer returned.
    T* ChangeOwnership(unsigned int index, bool owned)
    {
        T* entry = m_entries.at(index);
        m_owned[index] = entry != nullptr && owned;
        return entry;
    }

    // The entry count, then each entry as a typed object; a null entry cannot be written.
    void StoreTyped(CPersistentStore& store) const
    {
        store << Count();
        for (const T* entry : m_entries)
            store.StoreObject(entry);
    }
    // Appends the entries read. An entry of a class other than Entry (a T) makes the payload invalid: it is deleted
    // and the read fails, the entries read before it stay.
    template <class Entry = T> void LoadTyped(CPersistentStore& store)
    {
        const std::int32_t count = ReadCount(store, sizeof(std::uint16_t));
        for (std::int32_t i = 0; i < count; ++i) {
            std::unique_ptr<CPersistentObjBase> object(store.LoadDynamic());
            Entry* typed = dynamic_cast<Entry*>(object.get());
            if (!typed)
                throw DB_Exception(store.UnexpectedDataMessage());
            object.release();
            Add(typed, true);
        }
    }

    // The entry count, then for each entry a byte that is 1 for a null entry and 0 for one that follows as a typed
    // object.
    void StoreWithEmptyFlags(CPersistentStore& store) const
    {
        store << Count();
        for (const T* entry : m_entries) {
            store << static_cast<unsigned char>(entry ? 0 : 1);
            if (entry)
                store.StoreObject(entry);
        }
    }
    // Appends the entries read; an object of a class other than T is deleted and appended as a null entry.
    void LoadWithEmptyFlags(CPersistentStore& store)
    {
        const std::int32_t count = ReadCount(store, 1);
        for (std::int32_t i = 0; i < count; ++i) {
            bool empty = false;
            store >> empty;
            if (empty) {
                Add(nullptr, false);
                continue;
            }
            std::unique_ptr<CPersistentObjBase> object(store.LoadDynamic());
            T* typed = dynamic_cast<T*>(object.get());
            if (typed)
                object.release();
            Add(typed, true);
        }
    }

private:
    // A stored count is a signed 32-bit value; a negative one, or one that the bytes left cannot hold at
    // minEntryBytes each, is damage.
    static std::int32_t ReadCount(CPersistentStore& store, std::uint64_t minEntryBytes)
    {
        std::int32_t count = 0;
        store >> count;
        if (count < 0)
            throw DB_Exception(store.UnexpectedDataMessage());
        store.CheckBytesLeft(static_cast<std::uint64_t>(count) * minEntryBytes);
        return count;
    }

    void Clear()
    {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (m_owned[i])
                delete m_entries[i];
        }
        m_entries.clear();
        m_owned.clear();
    }

    std::vector<T*> m_entries;
    std::vector<bool> m_owned;
};
