#pragma once

#include "foundation/shared/UT_ShareBase.h"

#include <concepts>
#include <cstdint>

// A pointer that shares an object derived from UT_ShareBase. The count lives in
// the object; the object is deleted through its virtual destructor when the
// last pointer lets go.
template <class T> class UT_SharedPtr
{
public:
    UT_SharedPtr() = default;

    UT_SharedPtr(T* object) : m_object(object) { Acquire(m_object); }

    UT_SharedPtr(const UT_SharedPtr& other) : m_object(other.m_object) { Acquire(m_object); }

    ~UT_SharedPtr() { Release(m_object); }

    // The new object is acquired before the old one is released, so assigning
    // a pointer its own object never deletes it.
    UT_SharedPtr& operator=(T* object)
    {
        Acquire(object);
        T* old = m_object;
        m_object = object;
        Release(old);
        return *this;
    }

    UT_SharedPtr& operator=(const UT_SharedPtr& other) { return *this = other.m_object; }

    T& operator*() const { return *m_object; }
    T* operator->() const { return m_object; }
    T* Get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    bool operator==(const UT_SharedPtr& other) const { return m_object == other.m_object; }
    bool operator!=(const UT_SharedPtr& other) const { return m_object != other.m_object; }

    // Orders by creation serial, the empty pointer first: a stable key for
    // ordered maps whose iteration order must not depend on heap addresses.
    bool operator<(const UT_SharedPtr& other) const { return OrderKey() < other.OrderKey(); }

private:
    static void Acquire(T* object)
    {
        static_assert(std::derived_from<T, UT_ShareBase>, "shared objects derive from UT_ShareBase");
        if (object)
            object->IncrementRefCount();
    }

    static void Release(T* object)
    {
        if (object && object->DecrementRefCount() == 0)
            delete object;
    }

    uint64_t OrderKey() const { return m_object ? m_object->GetCreationSerial() : 0; }

    T* m_object = nullptr;
};
