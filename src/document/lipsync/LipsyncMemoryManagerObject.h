#pragma once

#include <cstddef>

// The base of the recogniser's classes: their objects live in the current recogniser allocator, so they go with it
// when a run ends, whatever was deleted before.
class LipsyncMemoryManagerObject
{
public:
    // Throws LS_RecogniserError (status 2) when there is no allocator or no memory.
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;
};
