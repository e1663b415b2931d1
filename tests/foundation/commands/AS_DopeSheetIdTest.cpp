#include "foundation/commands/AS_DopeSheetId.h"

#include "foundation/strings/UT_String.h"

#include <gtest/gtest.h>

namespace {

TEST(AS_DopeSheetId, DefaultIsNone)
{
    EXPECT_TRUE(AS_DopeSheetId().IsNone());
    EXPECT_EQ(AS_DopeSheetId().GetId(), -1);
    EXPECT_FALSE(AS_DopeSheetId(1).IsNone());
}

TEST(AS_DopeSheetId, TextIsRightAlignedInThreePlaces)
{
    const struct
    {
        int32_t id;
        const char* text;
    } cases[] = {{7, "  7"}, {-1, " -1"}, {123, "123"}, {2147483647, "2147483647"}};
    for (const auto& testCase : cases)
        EXPECT_EQ(AS_DopeSheetId(testCase.id).ToString(), UT_String(testCase.text)) << testCase.id;
}

} // namespace
