#pragma once

#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_TypeIds.h"

// The payload's classes (type ids 50 to 75) as typed objects: << stores the object with its type id, >> loads a
// typed object into an existing object and throws DB_Exception when the stored id is not the object's own.
template <class T>
concept DD_PayloadClass = DB_TypeId<T>
>= 50 && DB_TypeId<T> <= 75;

template <DD_PayloadClass T> CPersistentStore& operator<<(CPersistentStore& store, const T& object)
{
    store.StoreObject(&object);
    return store;
}

template <DD_PayloadClass T> CPersistentStore& operator>>(CPersistentStore& store, T& object)
{
    store.LoadObject(&object);
    return store;
}
