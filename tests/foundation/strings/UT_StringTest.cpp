/*
 * Exercises the UTF-16 string class and the free functions around it: UTF-8 in both directions, Qt
 * and system strings, trimming, case, comparison and the reading of numbers. Surrogates without a
 * partner survive the way through UTF-8 and QString, but not the system encoding, which puts a
 * substitute in their place. UTF-8 decoding and encoding run as parameterised tables, and the
 * other tests build their input in place. Tests that change the default QLocale set the saved one
 * again before they end.
 */
#include "foundation/strings/UT_String.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <random>
#include <string>
#include <type_traits>
#include <unordered_set>

namespace {

// Takes ints because a value such as 0xC3 in a braced list of signed chars would be a narrowing
// error; the cast happens here instead.
std::string StringBytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

struct DecodeCase
{
    char const* what;
    std::string utf8;
    std::u16string units;
};

// GoogleTest finds this function through the namespace of its argument and prints the name of the
// case instead of its raw bytes, so it has to stay beside DecodeCase.
void PrintTo(DecodeCase const& c, std::ostream* stream)
{
    *stream << c.what;
}

class UT_StringDecodeTest : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(UT_StringDecodeTest, DecodesUTF8ByTheLenientRules)
{
    DecodeCase const& c = GetParam();
    // The constructor gets a bare pointer and reads up to the NUL, while FromUTF8 gets the whole
    // std::string; both must decode alike.
    EXPECT_EQ(UT_String(c.utf8.c_str()), UT_String(c.units)) << c.what;
    EXPECT_EQ(UT_String::FromUTF8(c.utf8), UT_String(c.units)) << c.what;
}

// The lead byte alone decides how many bytes belong together, and the following ones are not
// checked. A good two-byte sequence carries marker bits worth 0xC0 * 64 + 0x80 = 0x3080; taking
// them off C3 'A' leaves 0xC3 * 64 + 0x41 - 0x3080 = 0x81, the unit expected here. F4 90 80 80
// stands for 0x110000, one above the last code point, and is replaced. A sequence cut off by the
// end of the text yields nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, UT_StringDecodeTest,
    ::testing::Values(DecodeCase{"empty", "", u""}, DecodeCase{"ascii", "Level", u"Level"},
                      DecodeCase{"two bytes", StringBytes({0xC3, 0xA9}), u"\u00E9"},
                      DecodeCase{"three bytes", StringBytes({0xE2, 0x82, 0xAC}), u"\u20AC"},
                      DecodeCase{"four bytes become a pair", StringBytes({0xF0, 0x9F, 0x98, 0x80}), u"\U0001F600"},
                      DecodeCase{"truncated sequence is dropped", StringBytes({0xE2, 0x82}), u""},
                      DecodeCase{"truncated after text", StringBytes({'a', 0xF0, 0x9F}), u"a"},
                      DecodeCase{"lone continuation byte is its own code point", StringBytes({0xA9}), u"\u00A9"},
                      DecodeCase{"above U+10FFFF is replaced", StringBytes({0xF4, 0x90, 0x80, 0x80}), u"\uFFFD"},
                      DecodeCase{"continuation bytes are not checked", StringBytes({0xC3, 'A'}), u"\u0081"},
                      DecodeCase{"encoded surrogate decodes to the unit", StringBytes({0xED, 0xA0, 0x80}),
                                 std::u16string(1, char16_t(0xD800))}));

// Encoding needs a table of its own because decoding is not reversible for every input: C3 'A'
// decodes to U+0081, which is encoded as C2 81.
struct EncodeCase
{
    char const* what;
    std::u16string units;
    std::string utf8;
};

void PrintTo(EncodeCase const& c, std::ostream* stream)
{
    *stream << c.what;
}

class UT_StringEncodeTest : public ::testing::TestWithParam<EncodeCase>
{
};

TEST_P(UT_StringEncodeTest, EncodesUTF8WithLoneSurrogatesKept)
{
    EncodeCase const& c = GetParam();
    EXPECT_EQ(UT_String(c.units).utf8(), c.utf8) << c.what;
}

// The first rows sit on the edges where the length changes, such as U+07FF with two bytes and
// U+0800 with three. A high surrogate followed by a low one is joined into four bytes. Any other
// surrogate is written alone in three, so D800 gives ED A0 80, and a low one before a high one
// gives six bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, UT_StringEncodeTest,
    ::testing::Values(
        EncodeCase{"empty", u"", ""}, EncodeCase{"last one-byte", u"\u007F", StringBytes({0x7F})},
        EncodeCase{"first two-byte", u"\u0080", StringBytes({0xC2, 0x80})},
        EncodeCase{"last two-byte", u"\u07FF", StringBytes({0xDF, 0xBF})},
        EncodeCase{"first three-byte", u"\u0800", StringBytes({0xE0, 0xA0, 0x80})},
        EncodeCase{"last three-byte", u"\uFFFF", StringBytes({0xEF, 0xBF, 0xBF})},
        EncodeCase{"pair joined", u"\U0001F600", StringBytes({0xF0, 0x9F, 0x98, 0x80})},
        EncodeCase{"last code point", u"\U0010FFFF", StringBytes({0xF4, 0x8F, 0xBF, 0xBF})},
        EncodeCase{"lone high surrogate", std::u16string(1, char16_t(0xD800)), StringBytes({0xED, 0xA0, 0x80})},
        EncodeCase{"lone low surrogate", std::u16string(1, char16_t(0xDC00)), StringBytes({0xED, 0xB0, 0x80})},
        EncodeCase{"high surrogate before a letter", std::u16string{char16_t(0xDBFF), u'A'},
                   StringBytes({0xED, 0xAF, 0xBF, 'A'})},
        EncodeCase{"swapped pair stays two units", std::u16string{char16_t(0xDC00), char16_t(0xD800)},
                   StringBytes({0xED, 0xB0, 0x80, 0xED, 0xA0, 0x80})}));

TEST(UT_StringTest, EveryUnitSequenceSurvivesUTF8)
{
    // The fixed seed repeats the same texts on each run with the same library, so a failure can be
    // reproduced.
    std::mt19937 random(12345);
    // Draw often from the surrogate range so that lone and paired surrogates both turn up.
    std::uniform_int_distribution<int> unit(0, 0xFFFF);
    std::uniform_int_distribution<int> surrogate(0xD800, 0xDFFF);
    for (int round = 0; round < 200; ++round) {
        UT_String text;
        // Positions 0, 3, 6 and so on, 17 of the 50, are drawn from the surrogates. A unit of 0
        // may turn up as well, which is why the way back is FromUTF8 and not the constructor that
        // stops at a NUL.
        for (int i = 0; i < 50; ++i)
            text.push_back(static_cast<char16_t>(i % 3 == 0 ? surrogate(random) : unit(random)));
        EXPECT_EQ(UT_String::FromUTF8(text.utf8()), text);
    }
}

TEST(UT_StringTest, LongTextDecodesTheSameAtEveryPosition)
{
    for (char const* character : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
        UT_String const alone(character);
        // Lengths of 63 to 65 move the character across offset 64, and 200 puts it well beyond. A
        // decoder working in blocks would have to carry a sequence over such an edge.
        for (std::size_t prefix : {63u, 64u, 65u, 200u}) {
            UT_String const decoded((std::string(prefix, 'a') + character).c_str());
            // The character adds one unit, or two for the four-byte sequence.
            ASSERT_EQ(decoded.size(), prefix + alone.size());
            EXPECT_EQ(decoded.substr(prefix), alone) << prefix;
        }
    }
    // 1000 pairs make 2000 units and 4000 bytes, all of them in four-byte sequences.
    UT_String many;
    for (int i = 0; i < 1000; ++i)
        many += u"\U0001F600";
    EXPECT_EQ(UT_String(many.utf8().c_str()), many);
}

TEST(UT_StringTest, QStringKeepsUnitsIncludingLoneSurrogates)
{
    // The list has a known length, so the NUL in the middle is an ordinary unit and all four reach
    // the QString.
    UT_String const text(std::u16string{u'a', char16_t(0xD800), u'\0', u'b'});
    QString const q = text.ToQString();
    ASSERT_EQ(q.size(), 4);
    EXPECT_EQ(q.at(1).unicode(), 0xD800);
    EXPECT_EQ(UT_String(q), text);
}

TEST(UT_StringTest, SystemEncodingReplacesWhatItCannotHold)
{
    // E9 announces three bytes, but the dot does not continue the sequence. Unlike the lenient
    // decoding above, this gives one U+FFFD and keeps the dot and what follows.
    EXPECT_EQ(UT_A2W("caf\xE9.txt"), UT_String(u"caf\uFFFD.txt"));
    EXPECT_EQ(UT_A2W("caf\xC3\xA9"), UT_String(u"caf\u00E9"));
    // Each surrogate without a partner becomes one question mark, so a pair in the wrong order
    // gives two.
    EXPECT_EQ(UT_W2S(UT_String(std::u16string{u'a', char16_t(0xD800), u'b'})), "a?b");
    EXPECT_EQ(UT_W2S(UT_String(std::u16string{char16_t(0xDC00), char16_t(0xD800)})), "??");
    EXPECT_EQ(UT_W2S(UT_String(u"\U0001F600")), "\xF0\x9F\x98\x80");
    // The text ends at the first NUL although the std::string holds five bytes.
    EXPECT_EQ(UT_S2W(std::string("ab\0cd", 5)), UT_String("ab"));
    UT_String assigned("old");
    // The form with a target replaces what the target held and does not append to it.
    UT_A2W("new", assigned);
    EXPECT_EQ(assigned, "new");
    std::string bytes;
    UT_W2S(UT_String(u"\u00E9"), bytes);
    EXPECT_EQ(bytes, "\xC3\xA9");
}

TEST(UT_StringTest, TrimsBlanksTabsAndLineFeedsButNotCarriageReturns)
{
    EXPECT_TRUE(UT_String(" \t\n \n").TrimLeft().empty());
    EXPECT_TRUE(UT_String(" \t\n \n").TrimRight().empty());
    // A carriage return is not in the trimmed set and also shields the blank behind it, since
    // trimming stops at the first unit outside the set.
    EXPECT_EQ(UT_String("\r x ").TrimLeft(), "\r x ");
    EXPECT_EQ(UT_String(" x \r").TrimRight(), " x \r");
    EXPECT_EQ(UT_String("\t x \n").TrimLeft().TrimRight(), "x");
}

TEST(UT_StringTest, TrimsUnitsOfAGivenSet)
{
    // The argument is a set and not a prefix: "yx" removes a leading "xy" just as well, and the a
    // ends the trimming.
    EXPECT_EQ(UT_String("xyaxy").TrimLeft(UT_String("yx")), "axy");
    EXPECT_EQ(UT_String("xyaxy").TrimRight(u"yx"), "xya");
    EXPECT_TRUE(UT_String("xyyx").TrimLeft(u"xy").empty());
    EXPECT_TRUE(UT_String("xyyx").TrimRight(UT_String("xy")).empty());
    EXPECT_EQ(UT_String("00100").TrimLeft(u'0'), "100");
    EXPECT_EQ(UT_String("00100").TrimRight(u'0'), "001");
    // With an empty set no unit matches, so the text stays whole.
    EXPECT_EQ(UT_String("abc").TrimLeft(UT_String()), "abc");
}

TEST(UT_StringTest, CaseMappingIgnoresTheUsersLanguage)
{
    QLocale const saved;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    EXPECT_EQ(UT_String("i").upper(), "I");
    EXPECT_EQ(UT_String("I").lower(), "i");
    QLocale::setDefault(saved);
    // The sharp s becomes two letters, so six units grow to seven. The literal is split to keep
    // the e out of the hex escape.
    EXPECT_EQ(UT_String("stra\xC3\x9F"
                        "e")
                  .upper(),
              "STRASSE");
    EXPECT_EQ(UT_String("\xC3\x80"
                        "B")
                  .lower(),
              "\xC3\xA0"
              "b");
}

TEST(UT_StringTest, CompareNoCaseGivesMinusOneZeroOrOne)
{
    // Ignoring case reaches beyond ASCII: the capital and the small accented e count as equal.
    EXPECT_EQ(UT_String("\xC3\x89"
                        "cole")
                  .compare_nocase(UT_String("\xC3\xA9"
                                            "COLE")),
              0);
    EXPECT_EQ(UT_String("abc").compare_nocase(UT_String("ABD")), -1);
    EXPECT_EQ(UT_String("ABD").compare_nocase(UT_String("abc")), 1);
    EXPECT_EQ(UT_String("ab").compare_nocase(UT_String("ABC")), -1);
}

TEST(UT_StringTest, LocalisedComparisonFollowsCollationNotUnits)
{
    QLocale const saved;
    // Collation depends on the locale, so the test sets a known one instead of relying on that of
    // the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // By units "B" comes before "a"; by collation it comes after.
    EXPECT_LT(UT_String("B"), UT_String("a"));
    EXPECT_EQ(UT_Compare(UT_String("a"), UT_String("B")), -1);
    EXPECT_EQ(UT_Compare(UT_String("B"), UT_String("a")), 1);
    // Texts that differ only in case are still told apart here; only the NoCase form answers 0.
    EXPECT_NE(UT_Compare(UT_String("abc"), UT_String("ABC")), 0);
    EXPECT_EQ(UT_CompareNoCase(UT_String("abc"), UT_String("ABC")), 0);
    EXPECT_EQ(UT_CompareNoCase(UT_String("abc"), UT_String("ABD")), -1);
    EXPECT_EQ(UT_Compare(UT_String("same"), UT_String("same")), 0);
    QLocale::setDefault(saved);
}

TEST(UT_StringTest, StandardComparisonIsByUnsignedUnits)
{
    // Compared as signed 16-bit numbers, U+FFFF would be -1 and come before the letter.
    EXPECT_LT(UT_String("a"), UT_String(u"\uFFFF"));
    EXPECT_LT(UT_String("ab"), UT_String("abc"));
    // U+10000 begins with the unit D800, which is just above D7FF.
    EXPECT_LT(UT_String(u"\uD7FF"), UT_String(u"\U00010000"));
}

struct IntCase
{
    std::u16string text;
    int value;
};

TEST(UT_StringTest, W2IntReadsLikeAtoi)
{
    // Leading blanks and tabs are skipped, one sign may follow, and reading ends at the first unit
    // that is no digit, so a blank after the sign gives 0. Numbers out of range stop at INT_MAX or
    // INT_MIN. In the last row U+0100 has a low byte of 0, which ends the number after the 3.
    IntCase const cases[] = {{u"12abc", 12},
                             {u"abc", 0},
                             {u"", 0},
                             {u"  -7", -7},
                             {u"+5", 5},
                             {u"\t42 7", 42},
                             {u"99999999999", INT_MAX},
                             {u"-99999999999", INT_MIN},
                             {u"- 4", 0},
                             // Only the low byte of each unit counts: U+0131 reads as the digit 1.
                             {u"\u0131\u0132", 12},
                             {u"3\u01004", 3}};
    for (IntCase const& c : cases)
        EXPECT_EQ(UT_W2Int(UT_String(c.text)), c.value) << UT_String(c.text);
}

struct FloatCase
{
    std::u16string text;
    double value;
};

TEST(UT_StringTest, W2FloatTakesACommaAsTheDecimalPoint)
{
    // A comma counts as the decimal point, and a second one ends the number: "1,5,6" gives 1.5. An
    // exponent is read and trailing letters are ignored, so " -3e2x" gives -300. The expected
    // values are exact in binary, which makes the plain equality check below sound.
    FloatCase const cases[] = {{u"1,5", 1.5}, {u"2.25", 2.25}, {u" -3e2x", -300.0}, {u"abc", 0.0},
                               {u"", 0.0},    {u"1,5,6", 1.5}, {u"+.5", 0.5},       {u"7", 7.0}};
    for (FloatCase const& c : cases)
        EXPECT_EQ(UT_W2Float(UT_String(c.text)), c.value) << UT_String(c.text);
}

// The operators must keep results as UT_String and mix with literals of both widths without ambiguity.
TEST(UT_StringTest, OperatorsMixWithLiteralsAndKeepTheType)
{
    UT_String const name("Level");
    // Checked when compiling: a result that fell back to std::u16string would have no upper() or
    // TrimLeft() for the next call.
    static_assert(std::is_same_v<decltype(name + name), UT_String>);
    static_assert(std::is_same_v<decltype(name + u" 2"), UT_String>);
    static_assert(std::is_same_v<decltype(name + " 2"), UT_String>);
    static_assert(std::is_same_v<decltype(u'x' + name), UT_String>);
    static_assert(std::is_same_v<decltype(name.substr(1)), UT_String>);
    EXPECT_EQ(name + " 2", UT_String(u"Level 2"));
    EXPECT_EQ("The " + name, "The Level");
    EXPECT_TRUE(name == "Level");
    EXPECT_TRUE("Level" == name);
    EXPECT_TRUE(name == u"Level");
    EXPECT_TRUE(name != std::u16string(u"Leve"));
    EXPECT_TRUE(name < "Levels");
    // Grows by an 8-bit literal, a single unit, a 16-bit literal and another UT_String in turn.
    // Chaining works because += answers the string itself.
    UT_String s;
    (s += "a") += u'b';
    s += u"c";
    s += name;
    EXPECT_EQ(s, "abcLevel");
    EXPECT_EQ(name.find(u"vel"), 2u);
    EXPECT_EQ(name.substr(2, 2), "ve");
    // Equal texts must have equal hashes, so two strings built separately end up as one entry.
    std::unordered_set<UT_String> const set{name, UT_String("Level")};
    EXPECT_EQ(set.size(), 1u);
}

} // namespace
