/*
 * Exercises the recogniser's allocator through its static entry points and through the objects
 * that draw on it. Constructing a manager makes it the current one, which the static calls then
 * use, and destroying it returns the blocks and leaves no current allocator. That state is shared
 * by the whole process, so the tests keep their manager in a local scope, and some start or end by
 * checking that none is current.
 */
#include "LipSyncTestSupport.h"

#include "document/lipsync/LS_FrontEnd.h"
#include "document/lipsync/LS_SigP.h"
#include "document/lipsync/LS_SpeechIO.h"
#include "document/lipsync/SVector.h"
#include "document/lipsync/Vector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace LipsyncMemoryManagerTest {

TEST(LipsyncMemoryManager, BlocksNeverFreedAreAllReturnedAtTeardown)
{
    {
        LipsyncMemoryManager memory;
        EXPECT_EQ(LipsyncMemoryManager::Current(), &memory);
        for (int i = 0; i < 100000; ++i) {
            // Sizes run from 1 to 97 and start over, so the alignment check below also covers
            // sizes that aren't multiples of 16.
            void* const block = LipsyncMemoryManager::malloc(static_cast<unsigned long>(i % 97 + 1));
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
        }
        EXPECT_EQ(memory.BlockCount(), 100000u);
    }
    // The leak check of the test program proves the blocks went; the current allocator went with them.
    EXPECT_EQ(LipsyncMemoryManager::Current(), nullptr);
}

TEST(LipsyncMemoryManager, FreeSearchesTheListAndNullIsNothing)
{
    LipsyncMemoryManager memory;
    void* const first = memory.Alloc(10);
    void* const second = memory.Alloc(20);
    void* const third = memory.Alloc(30);
    EXPECT_EQ(memory.GetPtrSize(second), 20u);
    LipsyncMemoryManager::free(second); // from the middle of the list
    LipsyncMemoryManager::free(nullptr);
    EXPECT_EQ(memory.GetPtrSize(nullptr), 0u);
    EXPECT_EQ(memory.BlockCount(), 2u);
    EXPECT_EQ(memory.GetPtrSize(first), 10u);
    EXPECT_EQ(memory.GetPtrSize(third), 30u);
}

TEST(LipsyncMemoryManager, ReallocKeepsTheSmallerPartAndCallocClears)
{
    LipsyncMemoryManager memory;
    auto* const zeros = static_cast<unsigned char*>(LipsyncMemoryManager::calloc(8, 4));
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(zeros[i], 0);
    auto* const fresh = static_cast<char*>(LipsyncMemoryManager::realloc(nullptr, 6));
    EXPECT_EQ(memory.GetPtrSize(fresh), 6u);
    std::memcpy(fresh, "abcdef", 6);
    auto* const shrunk = static_cast<char*>(LipsyncMemoryManager::realloc(fresh, 3));
    EXPECT_EQ(std::memcmp(shrunk, "abc", 3), 0);
    // Only the three bytes that survived the shrink are compared; the other 97 have no promised
    // content.
    auto* const grown = static_cast<char*>(LipsyncMemoryManager::realloc(shrunk, 100));
    EXPECT_EQ(std::memcmp(grown, "abc", 3), 0);
    EXPECT_EQ(memory.BlockCount(), 2u); // the cleared block and the grown one
}

TEST(LipsyncMemoryManager, AllocatingWithoutAnAllocatorThrows)
{
    ASSERT_EQ(LipsyncMemoryManager::Current(), nullptr);
    ExpectRecogniserError([] { LipsyncMemoryManager::malloc(4); }, 2, "No recogniser allocator");
    // The vector gets its memory from the same allocator, so `new` throws before there is anything
    // to delete.
    ExpectRecogniserError([] { delete new LS::Vector(3); }, 2, "No recogniser allocator");
    LipsyncMemoryManager::free(nullptr);
}

TEST(LipsyncMemoryManager, RecogniserObjectsLiveInTheAllocator)
{
    LipsyncMemoryManager memory;
    auto* const shared = new LS::SVector(4);
    EXPECT_EQ(memory.BlockCount(), 2u); // the object and its elements
    // Two users are counted, so the first DecUse below must leave both blocks in place.
    shared->IncUse();
    shared->IncUse();
    LS::Shared* const part = shared;
    part->DecUse();
    EXPECT_EQ(memory.BlockCount(), 2u);
    part->DecUse(); // the last user deletes the whole vector through its shared part
    EXPECT_EQ(memory.BlockCount(), 0u);
}

TEST(LipsyncMemoryManagerDeathTest, AForeignPointerIsNeverFreed)
{
    // The threadsafe style runs the test program anew for the dying statement instead of only
    // forking.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    LipsyncMemoryManager memory;
    // Two elements, 16 bytes, lie in front of the pointer passed in. In a build with NDEBUG the
    // statement simply runs in this process and must survive.
    static std::uint64_t foreign[4];
    EXPECT_DEBUG_DEATH(memory.Dealloc(&foreign[2]), "does not hold");
}

TEST(LipsyncMemoryManager, TeardownResetsEveryModule)
{
    {
        LipSyncRun run;
        static char const* const arguments[] = {"other"};
        // Replaces the "nul" that the run has just set, so finding "nul" after the scope proves a
        // reset.
        LS::InitShell(1, arguments);
        LS::SetFormat(LS::NIST);
        LS::SetCoerceKind(LS::MFCC);
        LS::Vector window(100);
        LS::Ham(window);
        short const samples[400] = {};
        LS::DataFile features;
        // The size is in bytes: 400 samples of two bytes give 800.
        LS::LipSyncEnc(samples, sizeof samples, &features);
        EXPECT_EQ(LS::TotalFrames(), 3);
    }
    EXPECT_STREQ(LS::ProgramName(), "nul");
    EXPECT_EQ(LS::GetFormat(), LS::HMM);
    EXPECT_EQ(LS::GetCoerceKind(), LS::ANON);
    EXPECT_EQ(LS::TotalFrames(), 0);
    EXPECT_EQ(LipsyncMemoryManager::Current(), nullptr);
}

} // namespace LipsyncMemoryManagerTest
