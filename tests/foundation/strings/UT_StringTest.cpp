#include "foundation/strings/UT_String.h"

#include <gtest/gtest.h>

#include <type_traits>

TEST(UT_StringTest, EmptyTextIsEmpty)
{
    EXPECT_TRUE(UT_String("").empty());
    EXPECT_EQ(UT_String().utf8(), "");
}

// The operators must keep results as UT_String and mix with literals of both widths without ambiguity.
TEST(UT_StringTest, OperatorsMixWithLiteralsAndKeepTheType)
{
    UT_String const name("Level");
    static_assert(std::is_same_v<decltype(name + name), UT_String>);
    static_assert(std::is_same_v<decltype(name + u" 2"), UT_String>);
    static_assert(std::is_same_v<decltype(name + " 2"), UT_String>);
    static_assert(std::is_same_v<decltype(u'x' + name), UT_String>);
    static_assert(std::is_same_v<decltype(name.substr(1)), UT_String>);
    EXPECT_EQ(name + " 2", UT_String(u"Level 2"));
    EXPECT_TRUE(name == "Level");
    EXPECT_TRUE("Level" == name);
    EXPECT_TRUE(name == u"Level");
    EXPECT_TRUE(name != std::u16string(u"Leve"));
    EXPECT_TRUE(name < "Levels");
    EXPECT_TRUE(UT_String(u"\xFFFF") > "a");
    UT_String s;
    (s += "a") += u'b';
    s += u"c";
    s += name;
    EXPECT_EQ(s, "abcLevel");
    EXPECT_EQ(name.find(u"vel"), 2u);
    EXPECT_EQ(name.substr(2, 2), "ve");
}
