#pragma once

// Containers and shared pointers in the data file format. Included by CPersistentStore.h.

#include "foundation/files/PL_FileSpec.h"
#include "foundation/files/UT_RelPath.h"
#include "foundation/ids/UT_Id.h"
#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_RegisterObjList.h"
#include "foundation/shared/UT_SharedPtr.h"
#include "foundation/streams/DB_Exception.h"

#include <bit>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

// The fewest bytes one stored value of T takes. A stored element count is checked against the bytes left in the
// stream times this before anything is allocated. Every stored value takes at least one byte.
template <class T> struct DB_MinStoredSize
{
    static constexpr std::uint64_t value = std::is_arithmetic_v<T> ? sizeof(T) : 1;
};
template <> struct DB_MinStoredSize<UT_String>
{
    static constexpr std::uint64_t value = 4;
};
template <class T, class A> struct DB_MinStoredSize<std::vector<T, A>>
{
    static constexpr std::uint64_t value = 4;
};
template <class T, class A> struct DB_MinStoredSize<std::list<T, A>>
{
    static constexpr std::uint64_t value = 4;
};
template <class K, class V, class C, class A> struct DB_MinStoredSize<std::map<K, V, C, A>>
{
    static constexpr std::uint64_t value = 4;
};
template <> struct DB_MinStoredSize<UT_Id>
{
    static constexpr std::uint64_t value = 8;
};
template <class T> struct DB_MinStoredSize<UT_SharedPtr<T>>
{
    static constexpr std::uint64_t value = 2;
};

namespace DB_StoreDetail {

inline void StoreCount(CPersistentStore& store, std::size_t count)
{
    if (count > UINT32_MAX)
        throw DB_Exception("Too many elements to be stored");
    store << static_cast<std::uint32_t>(count);
}

// A stored count of elements that take at least minElementSize bytes each, checked against the stream.
inline std::uint32_t LoadCount(CPersistentStore& store, std::uint64_t minElementSize)
{
    std::uint32_t count = 0;
    store >> count;
    store.CheckBytesLeft(count * minElementSize);
    return count;
}

// Numbers whose stored form is their memory form on this machine go to and from the stream as one block. bool is not
// one of them: any non-zero byte must read as true.
template <class T>
inline constexpr bool kIsRawBlock = (std::endian::native == std::endian::little) && std::is_arithmetic_v<T> &&
                                    !std::is_same_v<T, bool> && !std::is_same_v<T, long> &&
                                    !std::is_same_v<T, unsigned long>;

// Room for the elements is made as they are read, never for a whole stored count at once: an element's memory can
// be much larger than its stored form.
constexpr std::uint32_t kReserveLimit = 4096;

} // namespace DB_StoreDetail

// An id: its signed 64-bit value.
inline CPersistentStore& operator<<(CPersistentStore& store, UT_Id id)
{
    return store << static_cast<long long>(id.Value());
}

inline CPersistentStore& operator>>(CPersistentStore& store, UT_Id& id)
{
    long long value = 0;
    store >> value;
    id = UT_Id::FromValue(value);
    return store;
}

// A file reference's alias record: its length as an unsigned 32-bit word in big-endian order (the one big-endian
// number of the format), then the bytes.
CPersistentStore& operator<<(CPersistentStore& store, PL_FileSpec::SavableID const& record);
CPersistentStore& operator>>(CPersistentStore& store, PL_FileSpec::SavableID& record);
// A file as the alias record of its absolute path; a file that does not exist is stored as an empty record and
// reads back as an empty specification.
CPersistentStore& operator<<(CPersistentStore& store, PL_FileSpec const& spec);
CPersistentStore& operator>>(CPersistentStore& store, PL_FileSpec& spec);
// A path inside a project folder as its text; reading cleans the text as any assignment does.
CPersistentStore& operator<<(CPersistentStore& store, UT_RelPath const& path);
CPersistentStore& operator>>(CPersistentStore& store, UT_RelPath& path);

// A vector: a 32-bit count, then each element. Reading resizes the vector to the count (cutting it or adding default
// elements) and reads each element in place.
template <class T, class A> CPersistentStore& operator<<(CPersistentStore& store, std::vector<T, A> const& values)
{
    DB_StoreDetail::StoreCount(store, values.size());
    if constexpr (DB_StoreDetail::kIsRawBlock<T>) {
        store.StoreBuffer(reinterpret_cast<unsigned char const*>(values.data()), values.size() * sizeof(T));
    } else {
        for (auto const& value : values)
            store << value;
    }
    return store;
}

template <class T, class A> CPersistentStore& operator>>(CPersistentStore& store, std::vector<T, A>& values)
{
    std::uint32_t const count = DB_StoreDetail::LoadCount(store, DB_MinStoredSize<T>::value);
    if constexpr (DB_StoreDetail::kIsRawBlock<T>) {
        // The count was checked against the stream, and the elements take in memory what they take stored.
        values.resize(count);
        store.LoadBuffer(reinterpret_cast<unsigned char*>(values.data()), values.size() * sizeof(T));
    } else {
        if (count < values.size())
            values.resize(count);
        std::size_t const kept = values.size();
        values.reserve(std::min<std::size_t>(count, kept + DB_StoreDetail::kReserveLimit));
        for (std::size_t i = 0; i < count; ++i) {
            if (i >= kept)
                values.emplace_back();
            store >> values[i];
        }
    }
    return store;
}

// A list: a 32-bit count, then each element. Reading appends each element to the list, which is not emptied.
template <class T, class A> CPersistentStore& operator<<(CPersistentStore& store, std::list<T, A> const& values)
{
    DB_StoreDetail::StoreCount(store, values.size());
    for (auto const& value : values)
        store << value;
    return store;
}

template <class T, class A> CPersistentStore& operator>>(CPersistentStore& store, std::list<T, A>& values)
{
    std::uint32_t const count = DB_StoreDetail::LoadCount(store, DB_MinStoredSize<T>::value);
    for (std::uint32_t i = 0; i < count; ++i) {
        values.emplace_back();
        store >> values.back();
    }
    return store;
}

// A map: a 32-bit count, then per entry in key order the key and the value. Reading reads each value into the map's
// entry for its key, made with a default value when absent.
template <class K, class V, class C, class A>
CPersistentStore& operator<<(CPersistentStore& store, std::map<K, V, C, A> const& values)
{
    DB_StoreDetail::StoreCount(store, values.size());
    for (auto const& [key, value] : values)
        store << key << value;
    return store;
}

template <class K, class V, class C, class A>
CPersistentStore& operator>>(CPersistentStore& store, std::map<K, V, C, A>& values)
{
    std::uint32_t const count =
        DB_StoreDetail::LoadCount(store, DB_MinStoredSize<K>::value + DB_MinStoredSize<V>::value);
    for (std::uint32_t i = 0; i < count; ++i) {
        K key{};
        store >> key;
        store >> values[key];
    }
    return store;
}

// A shared object: written once per stream, then by back-reference (CPersistentStore::StoreRegisteredObj). Reading
// gives null for an object of another class.
template <class T> CPersistentStore& operator<<(CPersistentStore& store, UT_SharedPtr<T> const& pointer)
{
    store.StoreRegisteredObj(pointer.Get());
    return store;
}

template <class T> CPersistentStore& operator>>(CPersistentStore& store, UT_SharedPtr<T>& pointer)
{
    pointer = store.GetRegisterObjList().LoadRegisteredObjAs<T>(store);
    return store;
}

// Owned objects whose class the reader knows: a count, then each body without type id. The owner reads them back
// element by element.
template <class T, class A> void DB_StoreVector(CPersistentStore& store, std::vector<T*, A> const& objects)
{
    DB_StoreDetail::StoreCount(store, objects.size());
    for (T const* object : objects) {
        if (!object)
            throw DB_Exception("A null object cannot be stored");
        object->Store(store);
    }
}

// Owned objects of any registered class: a count, then each as a typed object.
template <class T, class A> void DB_StoreDynamicVector(CPersistentStore& store, std::vector<T*, A> const& objects)
{
    DB_StoreDetail::StoreCount(store, objects.size());
    for (T const* object : objects)
        store.StoreObject(object);
}

// Appends each object read; an object of another class than T is deleted and appended as null.
template <class T, class A> void DB_LoadDynamicVector(CPersistentStore& store, std::vector<T*, A>& objects)
{
    std::uint32_t const count = DB_StoreDetail::LoadCount(store, sizeof(std::uint16_t));
    for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<CPersistentObjBase> object(store.LoadDynamic());
        T* const typed = dynamic_cast<T*>(object.get());
        if (typed)
            object.release();
        objects.push_back(typed);
    }
}

// A count, then per entry in key order the key and the object as a typed object.
template <class K, class T, class C, class A>
void DB_StoreDynamicMap(CPersistentStore& store, std::map<K, T*, C, A> const& objects)
{
    DB_StoreDetail::StoreCount(store, objects.size());
    for (auto const& [key, object] : objects) {
        store << key;
        store.StoreObject(object);
    }
}

// Sets the map's entry for each key read; an object of another class than T is deleted and its entry skipped. When
// the stream gives a key twice, the object read first for it is deleted: nothing else holds it.
template <class K, class T, class C, class A>
void DB_LoadDynamicMap(CPersistentStore& store, std::map<K, T*, C, A>& objects)
{
    std::uint32_t const count = DB_StoreDetail::LoadCount(store, DB_MinStoredSize<K>::value + sizeof(std::uint16_t));
    std::map<K, bool, C> readHere;
    for (std::uint32_t i = 0; i < count; ++i) {
        K key{};
        store >> key;
        std::unique_ptr<CPersistentObjBase> object(store.LoadDynamic());
        if (T* const typed = dynamic_cast<T*>(object.get())) {
            object.release();
            T*& entry = objects[key];
            if (readHere[key])
                delete entry;
            entry = typed;
            readHere[key] = true;
        }
    }
}
