#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

// Asking for memory ahead of its use. The contours and strokes of a large layer, and what they lead to (components,
// paths, colours, table slots), lie far apart in memory; a loop over them that waits for each first read stalls on
// main memory once per element, where a loop that asks for the data of the elements a few places ahead overlaps
// those waits with its work.
//
// The prefetch instruction is written as an asm statement on x86-64: GCC 12 was seen to drop __builtin_prefetch
// behind a branch, or in a loop of nothing else, as code without effect. A prefetch never faults, so an address that
// is null or past an object is harmless.

constexpr std::size_t GR_CacheLineBytes = 64;

inline void GR_PrefetchLine(std::uintptr_t address)
{
#if defined(__x86_64__)
    asm volatile("prefetcht0 (%0)" : : "r"(address));
#else
    __builtin_prefetch(reinterpret_cast<const void*>(address));
#endif
}

inline void GR_PrefetchLine(const void* address)
{
    GR_PrefetchLine(reinterpret_cast<std::uintptr_t>(address));
}

// Every line that an object of that size at address lies on.
template <std::size_t Bytes> void GR_PrefetchObject(const void* address)
{
    const auto start = reinterpret_cast<std::uintptr_t>(address);
    [start]<std::size_t... Line>(std::index_sequence<Line...>)
    {
        (GR_PrefetchLine(start + Line * GR_CacheLineBytes), ...);
    }
    (std::make_index_sequence<(Bytes + GR_CacheLineBytes - 1) / GR_CacheLineBytes>());
    GR_PrefetchLine(start + Bytes - 1);
}
