// Static texts of the SWF object model: the DefineText record as written (height, offsets, kerning, glyph counts of
// long runs and missing characters), texts read back and expanded into glyph outlines, and damaged text tags.
#include "SwfTestSupport.h"

#include "document/swfmodel/flaCharacterInfo.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFont.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaGlyphGeometry.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaPalette.h"
#include "document/swfmodel/flaTextGeometry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using SwfTest::Bytes;

constexpr int kTextTestWidth = 550;
constexpr float kTextTestTwip = 1.0f / (20.0f * kTextTestWidth);

// A movie of one frame whose font "Sans" has A, B and C: triangles of advances 0.6, 0.5 and 0.7 per unit of size.
struct TextTestMovie
{
    TextTestMovie()
    {
        movie.SetFrameSize(kTextTestWidth, 400);
        movie.CreateFrames(1);
        font = &movie.getFont(fontInfo(UT_String("Sans"), false, false));
        float advance = 0.6f;
        for (unsigned short const code : {u'A', u'B', u'C'}) {
            SwfTest::AddTriangleGlyph(*font, code, advance);
            advance = code == u'A' ? 0.5f : 0.7f;
        }
    }

    // A text of the font at size 20 in red, its box from (0, 0.1) to (0.2, 0.3), its record offset (1/64, -0.3),
    // placed in the frame.
    flaTextGeometry& AddText(UT_String const& text)
    {
        auto added = std::make_unique<flaTextGeometry>(movie.GetNewCharacterId());
        flaTextGeometry& made = *added;
        made.setText(text);
        made.setFontId(font->getId());
        made.setFontSize(20);
        made.setColor(200, 10, 20, 255);
        made.UpdateBBox(0.0f, 0.1f);
        made.UpdateBBox(0.2f, 0.3f);
        made.setRecordOffset(flaPoint(0.015625f, -0.3f), flaPoint(78.125f, -1500));
        movie.AddNewCharacter(std::move(added));
        movie.GetFrame(0)->PlaceNewCharacterInFrame(flaCharacterInfo(&made, 1));
        return made;
    }

    Bytes File()
    {
        flaDump writer(kTextTestWidth, nullptr);
        movie.DumpMovieToBuffer(writer);
        bool compress = false;
        return writer.GetFileImage(compress);
    }

    flaMovie movie;
    flaFont* font = nullptr;
};

flaTextGeometry* TextTestFirstText(flaMovie const& movie)
{
    for (std::size_t index = 0; index < movie.GetCharacterCount(); ++index)
        if (auto* text = dynamic_cast<flaTextGeometry*>(movie.GetCharacterAt(index)))
            return text;
    return nullptr;
}

// The advance the record holds: (W / 500) × (advance at size 20 + kerning), truncated.
std::int32_t TextTestAdvance(float perUnit, int kerning = 0)
{
    return static_cast<std::int32_t>(std::trunc(kTextTestWidth / 500.0 * (perUnit * 20.0f + kerning)));
}

} // namespace

TEST(SwfText, TheRecordHoldsHeightOffsetsAndKernedAdvances)
{
    TextTestMovie made;
    flaTextGeometry& text = made.AddText(UT_String("AB"));
    text.setKerning(1, 10);
    EXPECT_EQ(text.getLargestKerning(), 10);
    Bytes const file = made.File();

    flaMovie read;
    ASSERT_TRUE(read.ReadMovieFromBuffer(file.data(), static_cast<int>(file.size()), nullptr));
    flaTextGeometry* const back = TextTestFirstText(read);
    ASSERT_NE(back, nullptr);
    back->BuildBloated(read);
    ASSERT_EQ(back->GetRecords().size(), 1u);
    flaTextGeometry::TextRecord_ const& record = back->GetRecords()[0];
    EXPECT_TRUE(record.hasFont);
    EXPECT_EQ(record.fontId, made.font->getId());
    EXPECT_EQ(record.height, 231); // 20 × 0.5785 × 20 = 231.4
    EXPECT_TRUE(record.hasXOffset);
    EXPECT_EQ(record.xOffset, 171); // 11000 twips / 64, truncated
    // The offset cancels the box's top: y is 0 and not written.
    EXPECT_FALSE(record.hasYOffset);
    EXPECT_EQ(record.colour, flaRGBA(200, 10, 20, 255));
    ASSERT_EQ(record.entries.size(), 2u);
    EXPECT_EQ(record.entries[0].index, 0u);
    // The kerning stored at index 1 widens the first character's advance.
    EXPECT_EQ(record.entries[0].advance, TextTestAdvance(0.6f, 10));
    EXPECT_EQ(record.entries[1].advance, TextTestAdvance(0.5f));

    // Two glyphs drawn at 231/1024 of their size, the second after the first's advance, and moved as the reader
    // moves a text always placed alike: the frame's centre to the origin. A second expansion reads the records
    // again from the start.
    flaPoint const centre(0.5f, 0.5f * 400 / kTextTestWidth);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        back->BuildBloated(read);
        flaGlyphGeometry const& drawing = *back->getDrawing();
        ASSERT_EQ(drawing.GetPartCount(), 2u);
        float const scale = 231.0f / 1024.0f;
        for (std::size_t part = 0; part < 2; ++part) {
            flaPoint const& corner = drawing.GetPart(part)->GetStrokes().front().GetStroke()[1];
            float const start = (171 + (part == 1 ? record.entries[0].advance : 0)) * kTextTestTwip - centre.x;
            // The glyph's corner (0.05, 0) read back in twips, then scaled and moved.
            EXPECT_NEAR(corner.x, start + scale * std::round(0.05f / kTextTestTwip) * kTextTestTwip, 1e-6f);
            EXPECT_NEAR(corner.y, -centre.y, 1e-6f);
        }
        flaStyle const& style = drawing.GetPart(0)->GetStrokes().front().GetStyle();
        ASSERT_NE(style.GetFill1(), nullptr);
        EXPECT_EQ(style.GetFill1()->GetColor(), flaRGBA(200, 10, 20, 255));
    }
}

TEST(SwfText, ALongRunGoesOnInFurtherRecordsAndMissingCharactersAreNotCounted)
{
    TextTestMovie made;
    std::u16string characters;
    for (int index = 0; index < 600; ++index)
        characters += static_cast<char16_t>(u'A' + index % 3);
    characters.insert(5, 1, u'Z'); // not in the font
    made.AddText(UT_String(characters));
    Bytes const file = made.File();

    flaMovie read;
    ASSERT_TRUE(read.ReadMovieFromBuffer(file.data(), static_cast<int>(file.size()), nullptr));
    flaTextGeometry* const back = TextTestFirstText(read);
    ASSERT_NE(back, nullptr);
    back->BuildBloated(read);
    std::vector<flaTextGeometry::TextRecord_> const& records = back->GetRecords();
    ASSERT_EQ(records.size(), 3u);
    std::vector<std::size_t> counts;
    std::int32_t x = 171;
    for (auto const& record : records) {
        counts.push_back(record.entries.size());
        EXPECT_EQ(record.xOffset, x);
        for (auto const& entry : record.entries)
            x += entry.advance;
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{255, 255, 90}));
    EXPECT_EQ(back->getDrawing()->GetPartCount(), 600u);

    QTemporaryDir folder;
    QString const path = folder.filePath("text.swf");
    ASSERT_TRUE(SwfTest::WriteFile(path, file));
    std::vector<int> parsed;
    for (auto const& value : SwfTest::ReadWithSwfParser(path)["tags"].toArray()) {
        QJsonObject const tag = value.toObject();
        if (tag["typeName"].toString() == "DefineText")
            for (auto const& record : tag["records"].toArray())
                parsed.push_back(static_cast<int>(record.toObject()["entries"].toArray().size()));
    }
    EXPECT_EQ(parsed, (std::vector<int>{255, 255, 90}));
    bool yaswfpText = false;
    for (auto const& value : SwfTest::ReadWithYaswfp(path)["tags"].toArray())
        if (value.toObject()["name"].toString() == "DefineText") {
            yaswfpText = true;
            EXPECT_EQ(value.toObject()["kind"].toString(), "DefineText");
            EXPECT_EQ(value.toObject()["TextRecords"].toArray().size(), 3);
        }
    EXPECT_TRUE(yaswfpText);
}

TEST(SwfText, ATextWhoseFontIsNotInTheMovieIsRefused)
{
    TextTestMovie made;
    flaTextGeometry text(90);
    text.setText(UT_String("AB"));
    text.setFontId(77);
    flaDump writer(kTextTestWidth, nullptr);
    EXPECT_THROW(text.DumpCharacterInFile(writer), std::logic_error);
    EXPECT_EQ(writer.GetSize(), 0u);
}

TEST(SwfText, AMovieWritesItsTextsAfterAnotherMovieWasMadeOrDestroyed)
{
    // Texts find their fonts in the movie being written, not in whichever movie was made last.
    for (bool const keepOther : {true, false}) {
        SCOPED_TRACE(keepOther ? "another movie alive" : "another movie destroyed");
        TextTestMovie made;
        made.AddText(UT_String("AB"));
        auto other = std::make_unique<flaMovie>();
        if (!keepOther)
            other.reset();
        Bytes file;
        ASSERT_NO_THROW(file = made.File());
        flaMovie read;
        ASSERT_TRUE(read.ReadMovieFromBuffer(file.data(), static_cast<int>(file.size()), nullptr));
        flaTextGeometry* const text = TextTestFirstText(read);
        ASSERT_NE(text, nullptr);
        text->BuildBloated(read);
        ASSERT_EQ(text->GetRecords().size(), 1u);
        EXPECT_EQ(text->GetRecords()[0].entries.size(), 2u);
    }
}

TEST(SwfText, RecordsInheritFontAndHeightAndDrawOnlyWhatTheFontHolds)
{
    // DefineFont2 of our writer with glyphs A, B, C (ids 1); then a DefineText by hand.
    TextTestMovie made;
    flaDump fontWriter(kTextTestWidth, nullptr);
    made.font->DumpCharacterInFile(fontWriter);
    int const fontId = made.font->getId();
    // Body after the id: empty bounds, identity matrix, glyph bits 2, advance bits 8; then records.
    std::string bits = "00001 0 0 0 0" + std::string(3, '0') + "0 0 00000" + std::string(2, '0');
    Bytes body = SwfTest::FromBits(bits);
    auto add = [&body](Bytes const& more) { body.insert(body.end(), more.begin(), more.end()); };
    add({2, 8});
    // Record 1: font, no colour, x 40, height 1024; two glyphs (index 1, advance 100; index 3, past the font).
    add({0x89, static_cast<std::uint8_t>(fontId), 0, 40, 0, 0, 4, 2});
    add(SwfTest::FromBits("01 01100100 11 01100100"));
    // Record 2: no font (inherited), colour, no offsets: x starts at 0; one glyph (index 2).
    add({0x84, 0, 255, 0, 1});
    add(SwfTest::FromBits("10 00000000"));
    // Record 3: a font never defined: nothing drawn.
    add({0x88, 99, 0, 0, 4, 1});
    add(SwfTest::FromBits("00 00000000"));
    add({0});
    Bytes content{7, 0};
    content.insert(content.end(), body.begin(), body.end());
    Bytes const tags = SwfTest::Join({Bytes(fontWriter.GetBuffer()), SwfTest::TagHeader(11, content.size()), content});
    Bytes const file = SwfTest::Movie(tags, 1, 20 * kTextTestWidth, 8000);

    flaMovie read;
    ASSERT_TRUE(read.ReadMovieFromBuffer(file.data(), static_cast<int>(file.size()), nullptr));
    flaTextGeometry* const text = TextTestFirstText(read);
    ASSERT_NE(text, nullptr);
    text->BuildBloated(read);
    std::vector<flaTextGeometry::TextRecord_> const& records = text->GetRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].fontId, fontId);
    EXPECT_EQ(records[1].height, 1024);
    EXPECT_EQ(records[1].xOffset, 0);
    // Glyph 1 of record 1 and glyph 2 of record 2: the index past the font and the unknown font draw nothing.
    flaGlyphGeometry const& drawing = *text->getDrawing();
    ASSERT_EQ(drawing.GetPartCount(), 2u);
    EXPECT_NEAR(drawing.GetPart(0)->GetStrokes().front().GetStroke()[0].x, 40 * kTextTestTwip, 1e-7f);
    EXPECT_NEAR(drawing.GetPart(1)->GetStrokes().front().GetStroke()[0].x, 0.0f, 1e-7f);
    EXPECT_EQ(drawing.GetPart(0)->GetStrokes().front().GetStyle().GetFill1()->GetColor(), flaRGBA(0, 0, 0, 255));
    EXPECT_EQ(drawing.GetPart(1)->GetStrokes().front().GetStyle().GetFill1()->GetColor(), flaRGBA(0, 255, 0, 255));
    // Each distinct colour of the records is a style of the text, numbered in the order met: the key under which
    // a movie's palette information names it.
    EXPECT_EQ(drawing.GetPart(0)->GetStrokes().front().GetStyle().GetFill1()->GetKey(), text->GetColourKey(0));
    EXPECT_EQ(drawing.GetPart(1)->GetStrokes().front().GetStyle().GetFill1()->GetKey(), text->GetColourKey(1));
    EXPECT_EQ(text->GetColourKey(1), flaPalette::CreateFlashKey(7, 1, false));

    // Every cut of the text tag reads and expands without crashing.
    Bytes const textTag = SwfTest::Join({SwfTest::TagHeader(11, content.size()), content});
    for (std::size_t length = 0; length < textTag.size(); ++length) {
        Bytes const cut = SwfTest::Movie(
            SwfTest::Join({Bytes(fontWriter.GetBuffer()), Bytes(textTag.begin(), textTag.begin() + long(length))}), 1,
            20 * kTextTestWidth, 8000);
        flaMovie damaged;
        damaged.ReadMovieFromBuffer(cut.data(), static_cast<int>(cut.size()), nullptr);
        if (flaTextGeometry* const partial = TextTestFirstText(damaged))
            partial->BuildBloated(damaged);
    }
}

// An opaque text is a DefineText, whose records hold red, green and blue; a translucent one a DefineText2, whose
// records hold alpha too: the colour reads back whole, and its glyphs fill with it.
TEST(SwfText, ATranslucentTextKeepsItsAlphaThroughTheMovie)
{
    for (std::uint8_t const alpha : {std::uint8_t{255}, std::uint8_t{96}}) {
        SCOPED_TRACE(int(alpha));
        TextTestMovie made;
        made.AddText(UT_String("AB")).setColor(200, 10, 20, alpha);
        Bytes const file = made.File();
        flaMovie read;
        ASSERT_TRUE(read.ReadMovieFromBuffer(file.data(), static_cast<int>(file.size()), nullptr));
        EXPECT_EQ(read.GetUnsupported().GetUnsupportedElementCount(), 0u);
        flaTextGeometry* const back = TextTestFirstText(read);
        ASSERT_NE(back, nullptr);
        back->BuildBloated(read);
        ASSERT_EQ(back->GetRecords().size(), 1u);
        EXPECT_EQ(back->GetRecords()[0].colour, flaRGBA(200, 10, 20, alpha));
        flaStyle const& style = back->getDrawing()->GetPart(0)->GetStrokes().front().GetStyle();
        ASSERT_NE(style.GetFill1(), nullptr);
        EXPECT_EQ(style.GetFill1()->GetColor(), flaRGBA(200, 10, 20, alpha));
    }
}
