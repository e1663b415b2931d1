#pragma once

#include "foundation/persist/CPersistentStore.h"

#include <cstdint>
#include <vector>

// The lists inside colour bodies: a 32-bit count, then the elements. The count is read as signed, and a count of 0
// or less is an empty list. The list read into is cut or padded with default elements to the count and the elements
// are read in place; lists of lists follow the same rule at every level. A count that the bytes left in the stream
// cannot hold is refused before anything is made for it.
template <class T> void CM_StoreList(CPersistentStore& store, std::vector<T> const& values);
template <class T> void CM_LoadList(CPersistentStore& store, std::vector<T>& values);

namespace CM_StoredListDetail {

template <class T> void StoreElement(CPersistentStore& store, T const& value)
{
    store << value;
}
template <class T> void StoreElement(CPersistentStore& store, std::vector<T> const& values)
{
    CM_StoreList(store, values);
}
template <class T> void LoadElement(CPersistentStore& store, T& value)
{
    store >> value;
}
template <class T> void LoadElement(CPersistentStore& store, std::vector<T>& values)
{
    CM_LoadList(store, values);
}

} // namespace CM_StoredListDetail

template <class T> void CM_StoreList(CPersistentStore& store, std::vector<T> const& values)
{
    DB_StoreDetail::StoreCount(store, values.size());
    for (T const& value : values)
        CM_StoredListDetail::StoreElement(store, value);
}

template <class T> void CM_LoadList(CPersistentStore& store, std::vector<T>& values)
{
    std::int32_t count = 0;
    store >> count;
    if (count <= 0) {
        values.clear();
        return;
    }
    store.CheckBytesLeft(static_cast<std::uint64_t>(count) * DB_MinStoredSize<T>::value);
    values.resize(static_cast<std::size_t>(count));
    for (T& value : values)
        CM_StoredListDetail::LoadElement(store, value);
}
