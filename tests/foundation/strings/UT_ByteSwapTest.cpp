/*
 * Exercises the reversal of bytes in place, for arrays of 32-bit unsigned, signed and float values
 * with a count of elements.
 */
#include "foundation/strings/UT_ByteSwap.h"

#include <gtest/gtest.h>

#include <bit>

TEST(UT_ByteSwapTest, ReversesEachWordAndLeavesTheRest)
{
    std::uint32_t words[] = {0x11223344u, 0xA1B2C3D4u, 0xDEADBEEFu};
    UT_ByteSwapUlong(words, 2);
    EXPECT_EQ(words[0], 0x44332211u);
    EXPECT_EQ(words[1], 0xD4C3B2A1u);
    EXPECT_EQ(words[2], 0xDEADBEEFu);

    std::int32_t ints[] = {1, -2};
    UT_ByteSwapInt(ints, 2);
    EXPECT_EQ(ints[0], 0x01000000);
    // -2 is stored as 0xFFFFFFFE, which reversed is 0xFEFFFFFF.
    EXPECT_EQ(static_cast<std::uint32_t>(ints[1]), 0xFEFFFFFFu);

    float floats[] = {1.0f};
    UT_ByteSwapFloat(floats, 1);
    // 1.0f has the bits 0x3F800000; bit_cast reads the swapped bits without converting the number.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(floats[0]), 0x0000803Fu);
}

TEST(UT_ByteSwapTest, ZeroOrNegativeCountChangesNothing)
{
    std::uint32_t words[] = {0x11223344u};
    UT_ByteSwapUlong(words, 0);
    UT_ByteSwapUlong(words, -3);
    EXPECT_EQ(words[0], 0x11223344u);
}
