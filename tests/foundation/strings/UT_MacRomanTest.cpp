/*
 * Exercises the decoding of MacRoman bytes: ASCII stays as it is, and a NUL inside a string_view
 * is kept because the view carries its length.
 */
#include "foundation/strings/UT_MacRoman.h"

#include <gtest/gtest.h>

TEST(UT_MacRomanTest, DecodesUpperHalfByTheMacRomanTable)
{
    EXPECT_EQ(UT_MacRoman2W("Abc"), "Abc");
    EXPECT_EQ(UT_MacRoman2W("\x8E"), UT_String(u"\u00E9"));
    EXPECT_EQ(UT_MacRoman2W("\x80\xA5\xDB\xF0\xFF"), UT_String(u"\u00C4\u2022\u20AC\uF8FF\u02C7"));
    EXPECT_EQ(UT_MacRoman2W(std::string_view("a\0b", 3)), UT_String(std::u16string(u"a\0b", 3)));
}
