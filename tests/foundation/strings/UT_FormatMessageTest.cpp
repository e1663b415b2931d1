/*
 * Exercises printf-like formatting into a UT_String, where each argument is checked against the
 * conversion that uses it. A fitting argument is written out, while a conversion without a fitting
 * one stays in the text as it was typed. Two tests run tables of such calls; the others check
 * which types are accepted, that the numeric locale has no influence, and that a loaded text can
 * serve as the format.
 */
#include "foundation/strings/UT_FormatMessage.h"

#include "foundation/strings/UT_LoadString.h"
#include "foundation/strings/UT_String.h"
#include "foundation/support/ScopedNumericLocale.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// One row of a table. Holding the call as a function lets rows with different argument types share
// one vector, and the name in what identifies a row that fails.
struct FormatCase
{
    char const* what;
    std::function<UT_String()> format;
    std::u16string expected;
};

// %S takes 16-bit text and %s takes 8-bit text, read as UTF-8; null text counts as empty. Hex
// output of a negative int has 32 bits, so -1 gives ffffffff, yet a 64-bit 4000000000 given to %d
// is written whole and does not turn negative. For "%5.1f", 2.26 is rounded to 2.3 and filled with
// two blanks to reach five characters.
TEST(UT_FormatMessageTest, ConversionsOfTheProgramsFormats)
{
    UT_String const level("Level");
    int const negative = -1;
    std::int32_t const word = 0xabc;
    // Some rows capture the locals above by reference, so the table may not be used after this
    // test returns.
    std::vector<FormatCase> const cases = {
        {"name and number", [&] { return UT_FormatMessage("%S %d", level.c_str(), 3); }, u"Level 3"},
        {"UT_String for %S", [&] { return UT_FormatMessage("%S %d", level, 3); }, u"Level 3"},
        {"zero-filled hex", [] { return UT_FormatMessage("%02x", 10); }, u"0a"},
        {"zero-filled decimal", [] { return UT_FormatMessage("%03d", 7); }, u"007"},
        {"width", [] { return UT_FormatMessage("%2d|%i", 5, -12); }, u" 5|-12"},
        {"long pair", [&] { return UT_FormatMessage("%08lx%08lx", std::int32_t(0x12), word); }, u"0000001200000abc"},
        {"negative hex is 32-bit", [&] { return UT_FormatMessage("%x", negative); }, u"ffffffff"},
        {"%ld takes a 32-bit value", [] { return UT_FormatMessage("%ld", std::int32_t(-5)); }, u"-5"},
        {"precision", [] { return UT_FormatMessage("%.2f", 3.14159); }, u"3.14"},
        {"width and precision", [] { return UT_FormatMessage("%5.1f", 2.26); }, u"  2.3"},
        {"integer for %f", [] { return UT_FormatMessage("%.1f", 2); }, u"2.0"},
        {"8-bit text", [] { return UT_FormatMessage("<%s>", "caf\xC3\xA9"); }, u"<caf\u00E9>"},
        {"std::string text", [] { return UT_FormatMessage("%s", std::string("abc")); }, u"abc"},
        {"per cent", [] { return UT_FormatMessage("%d%%", 50); }, u"50%"},
        {"padded text", [] { return UT_FormatMessage("%-4S|%4S", u"ab", u"cd"); }, u"ab  |  cd"},
        {"text precision", [] { return UT_FormatMessage("%.2S", u"abcdef"); }, u"ab"},
        {"unsigned", [] { return UT_FormatMessage("%u %d", 7u, std::uint64_t(4000000000u)); }, u"7 4000000000"},
        {"16-bit format", [] { return UT_FormatMessage(u"\U0001F600 %S", u"x"); }, u"\U0001F600 x"},
        {"null text", [] { return UT_FormatMessage("[%S]", static_cast<char16_t const*>(nullptr)); }, u"[]"},
        {"no conversions", [] { return UT_FormatMessage("plain"); }, u"plain"},
    };
    for (FormatCase const& c : cases)
        EXPECT_EQ(c.format(), UT_String(c.expected)) << c.what;
}

// A known or unknown conversion uses up its argument even when it cannot write it, which keeps the
// later ones in step: "%d %S" with the texts x and y gives "%d y", and "%q %d" with 1 and 2 gives
// "%q 2". When the arguments run out, the remaining conversions stay visible; surplus arguments
// are dropped.
TEST(UT_FormatMessageTest, FaultyFormatsKeepTheirConversionsVisible)
{
    std::vector<FormatCase> const cases = {
        {"text for %d", [] { return UT_FormatMessage("n=%d", u"x"); }, u"n=%d"},
        {"number for %S", [] { return UT_FormatMessage("%S!", 3); }, u"%S!"},
        {"floating for %d", [] { return UT_FormatMessage("%d", 1.5); }, u"%d"},
        {"8-bit text for %S", [] { return UT_FormatMessage("%S", "abc"); }, u"%S"},
        {"missing argument", [] { return UT_FormatMessage("%S and %S", u"x"); }, u"x and %S"},
        {"wrong kind keeps later arguments in place", [] { return UT_FormatMessage("%d %S", u"x", u"y"); }, u"%d y"},
        {"per cent at the end", [] { return UT_FormatMessage("100%", 1); }, u"100%"},
        {"unknown conversion", [] { return UT_FormatMessage("%q %d", 1, 2); }, u"%q 2"},
        {"absurd width", [] { return UT_FormatMessage("%99999999999d", 1); }, u"%99999999999d"},
        {"extra arguments are ignored", [] { return UT_FormatMessage("%d", 1, 2); }, u"1"},
    };
    for (FormatCase const& c : cases)
        EXPECT_EQ(c.format(), UT_String(c.expected)) << c.what;
}

// These rules hold at compile time: a call with an int pointer, a QString or a bare nullptr does
// not build. A null pointer of a text type is still accepted and is written as empty text.
TEST(UT_FormatMessageTest, OnlyNumbersAndTextsAreArguments)
{
    static_assert(std::is_constructible_v<UT_FormatArgument, int>);
    static_assert(std::is_constructible_v<UT_FormatArgument, UT_String>);
    static_assert(std::is_constructible_v<UT_FormatArgument, char const*>);
    static_assert(!std::is_constructible_v<UT_FormatArgument, int*>);
    static_assert(!std::is_constructible_v<UT_FormatArgument, QString>);
    static_assert(!std::is_constructible_v<UT_FormatArgument, std::nullptr_t>);
}

// Formatted numbers go into palette files and onto the clipboard, and typed ones are read back: a user's decimal
// comma changes neither.
TEST(UT_FormatMessageTest, NumbersKeepTheDecimalPointUnderALocaleWithADecimalComma)
{
    ScopedNumericLocale const german(ScopedNumericLocale::kDecimalComma);
    // Without such a locale the checks below would pass even if formatting followed the locale, so
    // the test is skipped rather than counted as passed.
    if (!german.IsSet())
        GTEST_SKIP() << ScopedNumericLocale::kDecimalComma << " is not installed (scripts/setup makes it)";
    // Makes sure that the comma is really in force before the checks rely on it.
    ASSERT_EQ(ScopedNumericLocale::PrintfOf(0.1), "0,1000") << "the locale does not write a decimal comma";

    // 12.5 takes four characters and gets one blank for the width of 5. %g drops trailing zeros,
    // and %G writes a capital E.
    EXPECT_EQ(UT_FormatMessage("%.4f|%5.1f|%g|%e|%G", 0.1, 12.5, 0.25, 1.5, 2.5e-7),
              UT_String("0.1000| 12.5|0.25|1.500000e+00|2.5E-07"));
    // Reading accepts both signs whatever the locale says, so 2.75 and 2,75 give the same number.
    EXPECT_EQ(UT_W2Float(UT_String("2.75")), 2.75);
    EXPECT_EQ(UT_W2Float(UT_String("2,75")), 2.75);
}

TEST(UT_FormatMessageTest, FormatsALocalisedText)
{
    // The wording belongs to the string table, so the checks only look for the inserted word and
    // for a %S left behind.
    UT_String const format = UT_LoadString(UT_String("IDS_QT_INIT_ERROR"), "UT_Strings");
    UT_String const message = UT_FormatMessage(format.c_str(), u"Sound");
    EXPECT_NE(message.find(u"Sound"), UT_String::npos);
    EXPECT_EQ(message.find(u"%S"), UT_String::npos);
}

} // namespace
