#include "foundation/system/PL_AllocatorPolicy.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

struct BurstOfBlocks
{
    size_t size;
    int count;
};

// Small enough for the heap under the allocator's defaults, whose top was then trimmed once the burst was freed;
// and large enough to get pages of its own under those defaults.
constexpr BurstOfBlocks kBursts[] = {{96 * 1024, 64}, {1024 * 1024, 8}};

} // namespace

// With the allocator's adaptive defaults, a burst of blocks freed at the heap's top was given back to the system
// and faulted in again by the next burst of the same size; a 1 MB block got pages of its own each time.
TEST(PL_AllocatorPolicyTest, BurstsOfLargeBlocksComeFromTheHeapAndStayWithItWhenFreed)
{
    if (!PL_SetAllocatorPolicy())
        GTEST_SKIP() << "the allocator in use (a sanitizer's, or jemalloc) does not take the policy";
    for (BurstOfBlocks const& burst : kBursts) {
        SCOPED_TRACE(burst.size);
        size_t const mappedBefore = mallinfo2().hblkhd;
        std::vector<void*> blocks;
        for (int i = 0; i < burst.count; ++i) {
            blocks.push_back(malloc(burst.size));
            ASSERT_NE(blocks.back(), nullptr);
            std::memset(blocks.back(), 1, burst.size);
        }
        EXPECT_EQ(mallinfo2().hblkhd, mappedBefore);
        void* const heapEnd = sbrk(0);
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
            free(*it);
        EXPECT_EQ(sbrk(0), heapEnd);
    }
}
