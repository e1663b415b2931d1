/*
 * Sends new and delete of the recogniser's objects to its current allocator. A null block is
 * turned into an exception, so no constructor runs on null.
 */
#include "document/lipsync/LipsyncMemoryManagerObject.h"

#include "document/lipsync/LS_Shell.h"
#include "document/lipsync/LipsyncMemoryManager.h"

void* LipsyncMemoryManagerObject::operator new(std::size_t size)
{
    void* const block = LipsyncMemoryManager::malloc(size);
    if (!block)
        LS::Error(2, "LipsyncMemoryManagerObject: Cannot allocate %lu bytes", static_cast<unsigned long>(size));
    return block;
}

void LipsyncMemoryManagerObject::operator delete(void* p) noexcept
{
    LipsyncMemoryManager::free(p);
}
