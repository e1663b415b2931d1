/*
 * Exercises the lookup of display texts by key and table, given as one packed literal or as two
 * arguments. When the key or its table is not found, the key itself comes back, so there is still
 * something to show.
 */
#include "foundation/strings/UT_LoadString.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Key and table name share one array, parted by a NUL; the closing NUL of the literal ends the
// table name.
char const kFrames[] = "IDS_TIME_UNIT_FRAMES\0UT_Strings";
char const kAbsentKey[] = "IDS_NO_SUCH_KEY\0UT_Strings";
char const kAbsentTable[] = "IDS_TIME_UNIT_FRAMES\0No_Such_Strings";
// The written NUL ends the key and the literal adds another, so looking for a table name behind
// the key stays inside the array.
char const kDefaultTable[] = "IDS_NO_SUCH_KEY\0";

TEST(UT_LoadStringTest, PackedIdReadsItsTable)
{
    EXPECT_EQ(UT_LoadString(kFrames), "Frames");
    EXPECT_EQ(UT_LoadString(UT_String("IDS_TIME_UNIT_FRAMES"), "UT_Strings"), "Frames");
}

TEST(UT_LoadStringTest, MissingTextComesBackAsTheKey)
{
    EXPECT_EQ(UT_LoadString(kAbsentKey), "IDS_NO_SUCH_KEY");
    EXPECT_EQ(UT_LoadString(kAbsentTable), "IDS_TIME_UNIT_FRAMES");
    EXPECT_EQ(UT_LoadString(kDefaultTable), "IDS_NO_SUCH_KEY");
    EXPECT_EQ(UT_LoadString(UT_String("IDS_NO_SUCH_KEY"), nullptr), "IDS_NO_SUCH_KEY");
}

TEST(UT_LoadStringTest, EveryFoundationKeyHasAText)
{
    for (char const* key :
         {"IDS_TIME_UNIT_FRAMES", "IDS_TIME_UNIT_FEET_AND_FRAMES", "IDS_QT_INIT_ERROR", "IDS_OUT_OF_MEM_SCAN"}) {
        UT_String const text = UT_LoadString(UT_String(key), "UT_Strings");
        // A lookup that fails answers the key, so a result equal to the key means that the text is
        // missing.
        EXPECT_NE(text, key);
        EXPECT_FALSE(text.empty()) << key;
    }
}

TEST(UT_LoadStringTest, ThreadsShareTheTablesSafely)
{
    std::vector<std::thread> threads;
    // Sized before any thread starts, so no element moves while the threads write, each to its own
    // index.
    std::vector<UT_String> results(8);
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back(
            [&results, i] { results[i] = UT_LoadString(UT_String("IDS_OUT_OF_MEM_SCAN"), "UT_Strings"); });
    for (std::thread& thread : threads)
        thread.join();
    for (UT_String const& result : results)
        EXPECT_EQ(result, results.front());
}

} // namespace
