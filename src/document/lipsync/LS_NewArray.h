#pragma once

#include "document/lipsync/LS_Shell.h"
#include "document/lipsync/LipsyncMemoryManager.h"

namespace LS {

// A cleared array of `count` elements from the recogniser's allocator; status 2 with the message when there is no
// memory for it.
template <typename T> T* NewArray(unsigned long count, char const* message)
{
    auto* const block = static_cast<T*>(LipsyncMemoryManager::calloc(count, sizeof(T)));
    if (!block)
        Error(2, "%s", message);
    return block;
}

} // namespace LS
