/*
 * Checks the sheet id as a value: its empty state of -1, its padded text and its stored form. The
 * storage tests write through a persistent store into a memory stream, then rewind and read back.
 */
#include "foundation/commands/AS_DopeSheetId.h"

#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_String.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(AS_DopeSheetId, DefaultIsNone)
{
    EXPECT_TRUE(AS_DopeSheetId().IsNone());
    EXPECT_EQ(AS_DopeSheetId().GetId(), -1);
    EXPECT_FALSE(AS_DopeSheetId(1).IsNone());
}

TEST(AS_DopeSheetId, TextIsRightAlignedInThreePlaces)
{
    // Three is a minimum width: longer numbers are written whole, not cut.
    const struct
    {
        int32_t id;
        const char* text;
    } cases[] = {{7, "  7"}, {-1, " -1"}, {123, "123"}, {2147483647, "2147483647"}};
    for (const auto& testCase : cases)
        EXPECT_EQ(AS_DopeSheetId(testCase.id).ToString(), UT_String(testCase.text)) << testCase.id;
}

TEST(AS_DopeSheetId, StoresAsOneLittleEndianInt32AndReadsBack)
{
    DB_MemFile stream;
    {
        CPersistentStore store(stream, true);
        store << AS_DopeSheetId(2147483647) << AS_DopeSheetId();
    }
    // Four bytes for each id, with no header or type tag.
    ASSERT_EQ(stream.GetLength(), 8u);
    // 2147483647 is 0x7FFFFFFF, stored lowest byte first; -1 is four 0xFF bytes.
    const unsigned char expected[] = {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_TRUE(std::equal(expected, expected + 8, stream.GetBuffer()));

    stream.Reset();
    CPersistentStore store(stream, true);
    AS_DopeSheetId top;
    // Starts as 5 so that an id which was not read would show.
    AS_DopeSheetId none(5);
    store >> top >> none;
    EXPECT_EQ(top, AS_DopeSheetId(2147483647));
    EXPECT_TRUE(none.IsNone());
}

TEST(AS_DopeSheetId, TruncatedIdFailsToRead)
{
    DB_MemFile stream;
    const unsigned char bytes[] = {1, 0, 0};
    stream.Write(bytes, sizeof bytes);
    CPersistentStore store(stream, true);
    AS_DopeSheetId id(3);
    EXPECT_THROW(store >> id, DB_Exception);
}

} // namespace
