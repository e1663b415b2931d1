/*
 * Exercises the converters between UTF-8, UTF-16 and 32-bit values, which work on buffers of the
 * caller. Each call moves the source and target positions past what it has finished and reports
 * success, a full target or an incomplete source. Since it stops between characters, a caller can
 * go on from the same source position with a fresh target.
 */
#include "foundation/strings/UT_ConvertUTF.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<UT_UTF8> ConvertUTFBytes(std::string const& text)
{
    return std::vector<UT_UTF8>(text.begin(), text.end());
}

TEST(UT_ConvertUTFTest, FullTargetStopsBeforeTheCharacterAndASecondCallContinues)
{
    // The literal is split because "\x80c" would be read as one longer hex escape.
    std::vector<UT_UTF8> const source = ConvertUTFBytes("ab\xF0\x9F\x98\x80"
                                                        "c");
    UT_UTF8 const* sourcePos = source.data();
    UT_UTF16 first[3];
    UT_UTF16* target = first;
    // Room for "ab" and half of the pair: the pair must not be split.
    EXPECT_EQ(ConvertUTF8toUTF16(&sourcePos, source.data() + source.size(), &target, first + 3), targetExhausted);
    // Two units are written and two bytes read; the third slot stays unused because U+1F600 needs
    // two units.
    EXPECT_EQ(target, first + 2);
    EXPECT_EQ(sourcePos, source.data() + 2);
    UT_UTF16 second[8];
    // Only the target is replaced. The source position still points at the four-byte sequence,
    // where the second call takes over.
    target = second;
    EXPECT_EQ(ConvertUTF8toUTF16(&sourcePos, source.data() + source.size(), &target, second + 8), conversionOK);
    EXPECT_EQ(std::u16string(second, target), u"\U0001F600c");
    EXPECT_EQ(sourcePos, source.data() + source.size());
}

TEST(UT_ConvertUTFTest, SourceEndingInsideASequenceLeavesItUnread)
{
    // E2 announces three bytes, but only two are present.
    std::vector<UT_UTF8> const source = ConvertUTFBytes("a\xE2\x82");
    UT_UTF8 const* sourcePos = source.data();
    UT_UTF16 units[4];
    UT_UTF16* target = units;
    EXPECT_EQ(ConvertUTF8toUTF16(&sourcePos, source.data() + source.size(), &target, units + 4), sourceExhausted);
    EXPECT_EQ(target, units + 1);
    EXPECT_EQ(sourcePos, source.data() + 1);
}

TEST(UT_ConvertUTFTest, UTF16ToUTF8StopsBeforeACharacterThatDoesNotFit)
{
    std::u16string const source = u"a\u20AC";
    UT_UTF16 const* sourcePos = source.data();
    UT_UTF8 bytes[3];
    UT_UTF8* target = bytes;
    // The letter takes one byte, which leaves two, while U+20AC needs three.
    EXPECT_EQ(ConvertUTF16toUTF8(&sourcePos, source.data() + source.size(), &target, bytes + 3), targetExhausted);
    EXPECT_EQ(target, bytes + 1);
    EXPECT_EQ(sourcePos, source.data() + 1);
}

TEST(UT_ConvertUTFTest, UCS4RoutinesCarrySurrogatePairsAsTwoValues)
{
    std::vector<UT_UTF8> const utf8 = ConvertUTFBytes("\xF0\x9F\x98\x80");
    UT_UTF8 const* utf8Pos = utf8.data();
    UT_UCS4 values[4];
    UT_UCS4* valuesEnd = values;
    // U+1F600 arrives here as its two surrogates in two 32-bit values, whereas ConvertUTF16toUCS4
    // gives one value for it.
    EXPECT_EQ(ConvertUTF8toUCS4(&utf8Pos, utf8.data() + utf8.size(), &valuesEnd, values + 4), conversionOK);
    ASSERT_EQ(valuesEnd - values, 2);
    EXPECT_EQ(values[0], 0xD83Du);
    EXPECT_EQ(values[1], 0xDE00u);

    UT_UCS4 const* valuesPos = values;
    UT_UTF8 back[8];
    UT_UTF8* backEnd = back;
    // The way back joins both values into the one four-byte sequence instead of writing three
    // bytes for each.
    EXPECT_EQ(ConvertUCS4toUTF8(&valuesPos, valuesEnd, &backEnd, back + 8), conversionOK);
    EXPECT_EQ(std::vector<UT_UTF8>(back, backEnd), utf8);
}

TEST(UT_ConvertUTFTest, UTF16AndUCS4MapPairsToOneValue)
{
    std::u16string const units = u"x\U0001F600";
    UT_UTF16 const* unitsPos = units.data();
    UT_UCS4 values[4];
    UT_UCS4* valuesEnd = values;
    EXPECT_EQ(ConvertUTF16toUCS4(&unitsPos, units.data() + units.size(), &valuesEnd, values + 4), conversionOK);
    // Three UTF-16 units become two values, since the pair counts as one.
    EXPECT_EQ(std::u32string(values, valuesEnd), U"x\U0001F600");

    // The second value is one above the last code point, 0x10FFFF. It is replaced by U+FFFD and
    // the result is still conversionOK.
    UT_UCS4 const tooLarge[] = {0x1F600, 0x110000};
    UT_UCS4 const* tooLargePos = tooLarge;
    UT_UTF16 back[4];
    UT_UTF16* backEnd = back;
    EXPECT_EQ(ConvertUCS4toUTF16(&tooLargePos, tooLarge + 2, &backEnd, back + 4), conversionOK);
    EXPECT_EQ(std::u16string(back, backEnd), u"\U0001F600\uFFFD");
}

} // namespace
