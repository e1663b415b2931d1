/*
 * Tests how GR_TextCursor rewrites a record stream: cleaning up markers, listing fonts and
 * renumbering them. Each test builds a stream from hand-written records and gives it to a cursor,
 * which edits that same stream in place. Results are then compared byte for byte with an expected
 * stream, or decoded again into characters and their formats. The second way shows that the text
 * still looks the same when its records have changed.
 */
#include "graphics/text/GR_TextCursor.h"

#include "../support/TextTestSupport.h"

#include <gtest/gtest.h>

using namespace TextTestSupport;
using namespace GR_TextRecords;

namespace {

// Equal before and after streams mean that cleanUp has nothing to do and must return false.
struct CleanUpCase
{
    const char* what;
    Stream before;
    Stream after;
};

} // namespace

TEST(TextCleanUp, RemovesWhatFormatsNoCharacter)
{
    // With no marker before it, text has size 36 and font 0, which is why a leading size 36 is
    // redundant while a change from font 4 back to 0 is not. Data records left side by side are
    // not joined: "ab" and "cd" stay two records. In the last case both superscript markers must
    // stay, although no character is superscript: without them b would still be subscript.
    const std::vector<CleanUpCase> cases{
        {"a lone marker stays: no character exists", Records({Rec::Value(ctSize, 48)}),
         Records({Rec::Value(ctSize, 48)})},
        {"a marker after the last character goes", Records({Rec::Data(u"a"), Rec::Value(ctSize, 48)}),
         Records({Rec::Data(u"a")})},
        {"empty records go", Records({Rec::Data(u""), Rec::Data(u"a"), Rec::Data(u"")}), Records({Rec::Data(u"a")})},
        {"bold a then plain b", Records({Rec::Tag(ctBoldOn), Rec::Data(u"a"), Rec::Tag(ctBoldOff), Rec::Data(u"b")}),
         Records({Rec::Tag(ctBoldOn), Rec::Data(u"a"), Rec::Tag(ctBoldOff), Rec::Data(u"b")})},
        {"one of on, off, on stays",
         Records({Rec::Data(u"x"), Rec::Tag(ctBoldOn), Rec::Tag(ctBoldOff), Rec::Tag(ctBoldOn), Rec::Data(u"b")}),
         Records({Rec::Data(u"x"), Rec::Tag(ctBoldOn), Rec::Data(u"b")})},
        {"subscript a, then normal b keeps the off marker",
         Records({Rec::Tag(ctSubscriptOn), Rec::Data(u"a"), Rec::Tag(ctSubscriptOff), Rec::Data(u"b")}),
         Records({Rec::Tag(ctSubscriptOn), Rec::Data(u"a"), Rec::Tag(ctSubscriptOff), Rec::Data(u"b")})},
        {"subscript a, then superscript b keeps superscript on",
         Records({Rec::Tag(ctSubscriptOn), Rec::Data(u"a"), Rec::Tag(ctSubscriptOff), Rec::Tag(ctSuperscriptOn),
                  Rec::Data(u"b")}),
         Records({Rec::Tag(ctSubscriptOn), Rec::Data(u"a"), Rec::Tag(ctSubscriptOff), Rec::Tag(ctSuperscriptOn),
                  Rec::Data(u"b")})},
        {"48 then 24: only 24 stays", Records({Rec::Value(ctSize, 48), Rec::Value(ctSize, 24), Rec::Data(u"a")}),
         Records({Rec::Value(ctSize, 24), Rec::Data(u"a")})},
        {"a size already in effect goes", Records({Rec::Value(ctSize, 36), Rec::Data(u"a")}),
         Records({Rec::Data(u"a")})},
        {"a pair around nothing goes",
         Records({Rec::Data(u"ab"), Rec::Tag(ctBoldOn), Rec::Tag(ctBoldOff), Rec::Data(u"cd")}),
         Records({Rec::Data(u"ab"), Rec::Data(u"cd")})},
        {"colour and font values",
         Records({Rec::Value(ctFillColor, 9), Rec::Value(ctFont, 4), Rec::Data(u"a"), Rec::Value(ctFillColor, 9),
                  Rec::Value(ctFont, 0), Rec::Data(u"b")}),
         Records({Rec::Value(ctFillColor, 9), Rec::Value(ctFont, 4), Rec::Data(u"a"), Rec::Value(ctFont, 0),
                  Rec::Data(u"b")})},
        {"a script switched off through the other keeps its markers",
         Records({Rec::Tag(ctSubscriptOn), Rec::Data(u"a"), Rec::Tag(ctSuperscriptOn), Rec::Tag(ctSuperscriptOff),
                  Rec::Data(u"b")}),
         Records({Rec::Tag(ctSubscriptOn), Rec::Data(u"a"), Rec::Tag(ctSuperscriptOn), Rec::Tag(ctSuperscriptOff),
                  Rec::Data(u"b")})},
    };
    for (const CleanUpCase& c : cases) {
        Stream stream = c.before;
        GR_TextCursor cursor(stream);
        // Must be decoded before cleanUp changes the stream.
        const std::vector<FormattedChar> formats = Formatted(stream);
        EXPECT_EQ(cursor.cleanUp(), c.before != c.after) << c.what;
        EXPECT_EQ(stream, c.after) << c.what;
        // Holds the clean-up to its purpose independently of the table: an expected stream that
        // altered a character's format would fail here.
        EXPECT_EQ(Formatted(stream), formats) << c.what << ": every character keeps its format";
    }
}

TEST(TextCleanUp, ADamagedStreamIsCutNotEmptied)
{
    Stream stream = Records({Rec::Data(u"ab"), Rec::Tag(ctBoldOn), Rec::Data(u"cd")});
    // The records before this stray byte are already minimal, so the byte alone makes cleanUp
    // report a change.
    stream.push_back(15);
    GR_TextCursor cursor(stream);
    EXPECT_TRUE(cursor.cleanUp());
    EXPECT_EQ(Text(stream), u"abcd");
    EXPECT_EQ(cursor.getCharCnt(), 4);
}

TEST(TextCleanUp, TheCursorKeepsItsCharacterPosition)
{
    Stream stream =
        Records({Rec::Data(u"ab"), Rec::Data(u""), Rec::Tag(ctBoldOn), Rec::Tag(ctBoldOff), Rec::Data(u"cd")});
    GR_TextCursor cursor(stream);
    // Between c and d. The clean-up removes 7 bytes ahead of this point, 5 of the empty data
    // record and 1 for each bold marker, so a byte offset kept unchanged would be wrong
    // afterwards.
    cursor.setCursor(3);
    cursor.cleanUp();
    EXPECT_EQ(cursor.getCharPos(), 3);
    // Typing shows that the cursor's place in the bytes is right too, not just the position it
    // reports.
    cursor.insertCharacter(static_cast<unsigned short>('X'));
    EXPECT_EQ(Text(stream), u"abcXd");
}

TEST(TextFonts, UsedFontsAreThoseOfTheDataRecords)
{
    struct Case
    {
        Stream stream;
        std::set<unsigned> fonts;
    };
    // An empty data record still counts as using its font: in the last case 5 is listed for that
    // reason, while 7 has no data record after it. An empty stream uses no font, not even the
    // default 0.
    const std::vector<Case> cases{
        {{}, {}},
        {Records({Rec::Data(u"a")}), {0}},
        {Records({Rec::Data(u""), Rec::Value(ctFont, 3)}), {0}},
        {Records(
             {Rec::Value(ctFont, 3), Rec::Data(u"a"), Rec::Value(ctFont, 5), Rec::Data(u""), Rec::Value(ctFont, 7)}),
         {3, 5}},
    };
    for (const Case& c : cases) {
        Stream stream = c.stream;
        std::set<unsigned> fonts;
        GR_TextCursor(stream).getUsedFonts(fonts);
        EXPECT_EQ(fonts, c.fonts);
    }
}

TEST(TextFonts, SwapFontsRenumbersEveryRunAndDefaultsTheUnknown)
{
    // The first run has no font marker, yet its implied font 0 must become 5. Font 9 is not in the
    // map and falls back to 0.
    Stream stream = Records({Rec::Data(u"a"), Rec::Value(ctFont, 3), Rec::Data(u"b"), Rec::Value(ctFont, 9),
                             Rec::Data(u"c"), Rec::Value(ctFont, 9), Rec::Data(u"d")});
    GR_TextCursor cursor(stream);
    std::map<unsigned, unsigned> missing;
    // Capturing has to start before swapFonts, which writes its message to stderr.
    testing::internal::CaptureStderr();
    cursor.swapFonts({{0, 5}, {3, 7}}, &missing);
    const std::string messages = testing::internal::GetCapturedStderr();
    std::vector<unsigned> fonts;
    for (const FormattedChar& c : Formatted(stream))
        fonts.push_back(c.state.m_font);
    EXPECT_EQ(fonts, (std::vector<unsigned>{5, 7, 0, 0}));
    EXPECT_EQ(missing, (std::map<unsigned, unsigned>{{9, 0}}));
    // Font 9 has two markers but is reported once.
    EXPECT_EQ(messages, "Font 9 in textLayer not found in font conversion map\n");
}

TEST(TextFonts, SwapFontsOnAnEmptyStreamLeavesOneMarkerThatStays)
{
    Stream stream;
    GR_TextCursor cursor(stream);
    // Without a marker the stream would mean font 0, so the swap to 4 has to be written down even
    // when there is no text.
    cursor.swapFonts({{0, 4}}, nullptr);
    EXPECT_EQ(stream, Records({Rec::Value(ctFont, 4)}));
    // The marker formats no character, but it survives because the stream has none at all, so text
    // typed later can still take font 4.
    cursor.cleanUp();
    EXPECT_EQ(stream, Records({Rec::Value(ctFont, 4)}));
}
