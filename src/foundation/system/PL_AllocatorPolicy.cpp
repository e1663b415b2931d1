#include "foundation/system/PL_AllocatorPolicy.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int kMegabyte = 1024 * 1024;

// Free room at the heap's top is given back only beyond this much, so that what an export, layer build or edit of a
// large drawing frees at its end is reused by the next one instead of faulted in again. It is also the most the
// adaptive default reaches by itself once a large block has been freed: it keeps no more memory than the default
// comes to keep, only from the start.
constexpr int kTrimThreshold = 64 * kMegabyte;

// Extra room asked for whenever the heap grows, and kept when it is trimmed: fewer system calls, each of which
// flushes the TLB of every thread. Pages never touched cost no memory.
constexpr int kTopPad = 16 * kMegabyte;

// Blocks this large or larger get pages of their own, given back as soon as they are freed. Smaller ones, whole
// 1080p frames and movie pictures included, come from the heap and are reused. The adaptive default ends here too,
// but only after blocks of each size on the way have been mapped, faulted in and given back once.
constexpr int kMmapThreshold = 32 * kMegabyte;

} // namespace

bool PL_SetAllocatorPolicy()
{
#if defined(QD_HAVE_JEMALLOC)
    // glibc's settings would only tune an allocator nothing calls. jemalloc keeps what is freed for reuse by itself
    // and gives pages back only after they have stayed unused for seconds.
    return false;
#elif defined(__GLIBC__)
    // mallopt answers 1 when it took the setting; a sanitizer's allocator answers 0 and ignores it.
    return mallopt(M_MMAP_THRESHOLD, kMmapThreshold) == 1 && mallopt(M_TRIM_THRESHOLD, kTrimThreshold) == 1 &&
           mallopt(M_TOP_PAD, kTopPad) == 1;
#else
    return false;
#endif
}
