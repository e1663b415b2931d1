#pragma once

#include <cstdint>

// Base of objects that count their own references, so that any raw pointer to
// one can be wrapped in a UT_SharedPtr at any time. The count is a plain
// integer: shared objects stay on the thread that uses them.
//
// Every object also receives a creation serial number. Shared pointers order
// by it instead of by address, so that containers keyed by shared objects
// iterate the same way in every run.
class UT_ShareBase
{
public:
    UT_ShareBase();
    // A copy is a new object: it starts unshared and gets a serial of its own.
    UT_ShareBase(const UT_ShareBase& other);
    // The count belongs to the object, not to its value.
    UT_ShareBase& operator=(const UT_ShareBase& other);
    virtual ~UT_ShareBase();

    int32_t GetRefCount() const { return m_refCount; }
    uint64_t GetCreationSerial() const { return m_creationSerial; }

    // Counting does not change the object's value, so it works through const
    // pointers too.
    void IncrementRefCount() const { ++m_refCount; }
    // Returns the count left after the decrement; the caller deletes the
    // object when it reaches 0.
    int32_t DecrementRefCount() const { return --m_refCount; }

private:
    static uint64_t NextCreationSerial();

    mutable int32_t m_refCount = 0;
    uint64_t m_creationSerial;
};
