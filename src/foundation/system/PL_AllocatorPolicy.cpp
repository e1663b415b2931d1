#include "foundation/system/PL_AllocatorPolicy.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int kMegabyte = 1024 * 1024;

// Free room at the heap's top is given back only beyond this much. Above what one export or layer build of a large
// drawing frees at once, so the next one reuses the pages instead of faulting them in again; it is also the most
// the adaptive default reaches by itself after a large block was freed, so it costs no memory the default would not
// also keep, only sooner.
constexpr int kTrimThreshold = 64 * kMegabyte;

// Extra room asked for whenever the heap grows, and kept when it is trimmed: fewer system calls, each of which
// flushes the TLB of every thread. Pages never touched cost no memory.
constexpr int kTopPad = 16 * kMegabyte;

// Blocks this large or larger get pages of their own, given back as soon as they are freed: whole frames and
// large bitmaps. Smaller ones come from the heap and are reused. The adaptive default ends here too, but only after
// such a block has been freed once, and moves the trim threshold with it.
constexpr int kMmapThreshold = 32 * kMegabyte;

} // namespace

bool PL_SetAllocatorPolicy()
{
#if defined(__GLIBC__)
    // mallopt answers 1 when it took the setting; a sanitizer's allocator answers 0 and ignores it.
    return mallopt(M_MMAP_THRESHOLD, kMmapThreshold) == 1 && mallopt(M_TRIM_THRESHOLD, kTrimThreshold) == 1 &&
           mallopt(M_TOP_PAD, kTopPad) == 1;
#else
    return false;
#endif
}
