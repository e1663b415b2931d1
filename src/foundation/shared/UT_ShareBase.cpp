#include "foundation/shared/UT_ShareBase.h"

#include <atomic>

UT_ShareBase::UT_ShareBase() : m_creationSerial(NextCreationSerial()) {}

UT_ShareBase::UT_ShareBase(const UT_ShareBase& /*other*/) : m_creationSerial(NextCreationSerial()) {}

UT_ShareBase& UT_ShareBase::operator=(const UT_ShareBase& /*other*/)
{
    return *this;
}

UT_ShareBase::~UT_ShareBase() = default;

uint64_t UT_ShareBase::NextCreationSerial()
{
    // Serials start at 1 so that 0 can stand for "no object" in orderings.
    // Atomic only so that objects made on a worker thread cannot share a serial.
    static std::atomic<uint64_t> s_nextSerial{1};
    return s_nextSerial.fetch_add(1, std::memory_order_relaxed);
}
