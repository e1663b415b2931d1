// Fonts of the SWF object model: faces and their order, glyphs and advances, DefineFont2 as written (offsets,
// wide offsets past 64 KiB, names cut to 255 units) and read back, DefineFont completed by DefineFontInfo, and
// damaged font tags.
#include "SwfTestSupport.h"

#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFont.h"
#include "document/swfmodel/flaGlyphGeometry.h"
#include "document/swfmodel/flaImportFont.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaRead.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using SwfTest::Bytes;

// In pixels. Glyph points are fractions of this width, so one twip is 1 / (20 * 550), or 1 /
// 11000, in their units.
constexpr int kFontTestWidth = 550;

// A glyph of one closed polyline filled on its side 1 (points in frame widths).
flaGlyphGeometry* FontTestGlyph(std::vector<flaPoint> const& points)
{
    // Returned as a bare pointer, which the tests hand straight to addCode; they never delete a
    // glyph themselves.
    auto* glyph = new flaGlyphGeometry();
    flaSubGeometry* const part = glyph->AddChildGeometry();
    flaColor* const fill = part->CreateSolidColour(flaRGBA(0, 0, 0, 255), 0);
    part->AddStroke(std::make_unique<flaStroke>(points.begin(), points.end()),
                    std::make_unique<flaStyle>(true, nullptr, fill, nullptr));
    return glyph;
}

// A closed polygon of n corners around (cx, cy): n straight edges.
std::vector<flaPoint> FontTestPolygon(int corners, float cx, float cy, float radius)
{
    std::vector<flaPoint> points;
    // Runs one step past the last corner to close the outline. The modulo makes that point use
    // angle 0 again, so it equals the first exactly and not just to within rounding of 2 pi.
    for (int corner = 0; corner <= corners; ++corner) {
        double const angle = 2 * std::numbers::pi * (corner % corners) / corners;
        points.emplace_back(cx + radius * static_cast<float>(std::cos(angle)),
                            cy + radius * static_cast<float>(std::sin(angle)));
    }
    return points;
}

// A movie of one empty frame with the fonts the caller adds, as file bytes.
Bytes FontTestFile(flaMovie& movie)
{
    flaDump writer(kFontTestWidth, nullptr);
    movie.DumpMovieToBuffer(writer);
    // The image stays unpacked, which FontTestLatin relies on when it changes a byte in place.
    bool compress = false;
    return writer.GetFileImage(compress);
}

// The points of every stroke of every part, in order.
std::vector<flaPoint> FontTestPoints(flaGeometry const& glyph)
{
    std::vector<flaPoint> points;
    for (std::size_t part = 0; part < glyph.GetPartCount(); ++part)
        for (auto const& stroke : glyph.GetPart(part)->GetStrokes())
            points.insert(points.end(), stroke.GetStroke().begin(), stroke.GetStroke().end());
    return points;
}

// Compares to within one twip, as the file stores coordinates in whole twips and rounding is
// expected. The ASSERT on the counts keeps the loop inside both lists but leaves this helper only,
// not the calling test.
void FontTestExpectSamePoints(flaGeometry const& read, flaGeometry const& written)
{
    float const twip = 1.0f / (20.0f * kFontTestWidth);
    std::vector<flaPoint> const a = FontTestPoints(read);
    std::vector<flaPoint> const b = FontTestPoints(written);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t index = 0; index < a.size(); ++index) {
        EXPECT_NEAR(a[index].x, b[index].x, twip) << index;
        EXPECT_NEAR(a[index].y, b[index].y, twip) << index;
    }
}

// A tag's bytes: header, id, body.
Bytes FontTestTag(int code, std::uint16_t id, Bytes const& body)
{
    // The id is part of the content and so is counted in the header's length.
    Bytes content{static_cast<std::uint8_t>(id & 0xFF), static_cast<std::uint8_t>(id >> 8)};
    content.insert(content.end(), body.begin(), body.end());
    return SwfTest::Join({SwfTest::TagHeader(code, static_cast<std::uint32_t>(content.size())), content});
}

// The glyph shape of one glyph as a font tag holds it: 1 fill bit, 0 line bits, a move to (0, 0) with fill 1, one
// straight edge of (40, 0) twips, then the end record.
Bytes FontTestGlyphShape()
{
    // The width field 0101 is 5 and stands for two bits more, 7. In 7 bits 0101000 is 40 and
    // 1011000 is -40, so the third edge leads back to the start and the outline is closed.
    return SwfTest::FromBits("0001 0000"
                             "0 00101 00001 0 0 1"        // move to (0, 0) with fill 1 = 1
                             "1 1 0101 0 0 0101000"       // straight, 7 bits, horizontal: dx = 40
                             "1 1 0101 0 1 0101000"       // vertical: dy = 40
                             "1 1 0101 1 1011000 1011000" // general: back to (0, 0)
                             "000000");
}

// The file with the language byte of every DefineFont2 set to 1.
Bytes FontTestLatin(Bytes file)
{
    // Works on a copy, as file is passed by value. The change keeps every length, so walking the
    // tags stays valid while bytes are being altered.
    flaRead reader(static_cast<int>(file.size()), file.data());
    // Signature, version and length take 8 bytes; after the frame rectangle, frame rate and frame
    // count take the 4 skipped below.
    reader.SkipBytes(8);
    SRECT frame;
    reader.GetRect(&frame);
    reader.SkipBytes(4);
    for (int code = reader.GetTag(); code != 0; code = reader.GetTag()) {
        // The position is just behind the tag header: two bytes of id and one of flags come before
        // the language byte at offset 3.
        if (code == 48)
            file[reader.GetPosition() + 3] = 1;
        reader.SetPosition(reader.GetTagEnd());
    }
    return file;
}

flaMovie& FontTestRead(flaMovie& movie, Bytes const& file)
{
    EXPECT_TRUE(movie.ReadMovieFromBuffer(file.data(), static_cast<int>(file.size()), nullptr));
    return movie;
}

} // namespace

TEST(SwfFont, FacesOrderByNameThenBoldThenItalic)
{
    struct Row
    {
        fontInfo a;
        fontInfo b;
        bool less;
    };
    // Names are compared by code unit with no regard to language: 'Z' is 0x5A and comes before
    // 'a', 0x61. The last row would turn round if only low bytes were compared, E9 against 00.
    std::vector<Row> const rows = {
        {{UT_String("Arial"), false, false}, {UT_String("Arial"), false, true}, true},
        {{UT_String("Arial"), false, true}, {UT_String("Arial"), true, false}, true},
        {{UT_String("Arial"), true, true}, {UT_String("Arial"), true, true}, false},
        {{UT_String("Arial"), true, true}, {UT_String("Arial Black"), false, false}, true},
        {{UT_String("Zed"), false, false}, {UT_String("arial"), false, false}, true},
        {{UT_String(std::u16string(u"\u00e9")), false, false},
         {UT_String(std::u16string(u"\u0100")), false, false},
         true},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.a.name.utf8() + " / " + row.b.name.utf8());
        EXPECT_EQ(row.a < row.b, row.less);
        // Both directions must not hold at once, or the order could not serve as a key for sorted
        // containers.
        EXPECT_FALSE(row.b < row.a && row.less);
    }
    EXPECT_EQ(fontInfo(UT_String("A"), true, false), fontInfo(UT_String("A"), true, false));
    EXPECT_FALSE(fontInfo(UT_String("A"), true, false) == fontInfo(UT_String("A"), true, true));
}

TEST(SwfFont, FacesApartOnlyInItalicAreTwoFonts)
{
    flaMovie movie;
    flaFont& upright = movie.getFont(fontInfo(UT_String("Sans"), false, false));
    flaFont& italic = movie.getFont(fontInfo(UT_String("Sans"), false, true));
    EXPECT_NE(upright.getId(), italic.getId());
    // The same face asked for again gives the same object. The check on upright further down also
    // needs the reference to survive the adding of a second font.
    EXPECT_EQ(&movie.getFont(fontInfo(UT_String("Sans"), false, true)), &italic);
    EXPECT_EQ(movie.getFont(italic.getId()), &italic);
    // Through a const reference the lookup that creates nothing is chosen; an unknown face then
    // gives null where the other one adds a font.
    flaMovie const& asRead = movie;
    EXPECT_EQ(asRead.getFont(fontInfo(UT_String("Serif"), false, false)), nullptr);
    EXPECT_EQ(asRead.getFont(fontInfo(UT_String("Sans"), false, false)), &upright);
}

TEST(SwfFont, GlyphsAndAdvancesByCode)
{
    flaFont font(7, fontInfo(UT_String("Sans"), false, false));
    // A font without glyphs has no largest advance and answers 0.
    EXPECT_EQ(font.getLargestAdvance(20.0f), 0.0f);
    flaGlyphGeometry* const a = FontTestGlyph(FontTestPolygon(3, 0.1f, 0.1f, 0.05f));
    font.addCode(u'a', a, 0.5f);
    font.addCode(u'b', FontTestGlyph(FontTestPolygon(4, 0.1f, 0.1f, 0.05f)), 0.75f);
    EXPECT_EQ(font.getGlyphCnt(), 2u);
    EXPECT_EQ(font.getGlyph(u'a'), a);
    EXPECT_EQ(font.getGlyphIndex(u'b'), 1);
    EXPECT_EQ(font.getGlyphIndex(u'c'), -1);
    EXPECT_EQ(font.getGlyph(u'c'), nullptr);
    EXPECT_EQ(font.getGlyphByIndex(2), nullptr);
    float advance = -1.0f;
    // For an unknown code the result is 0 and the output is left alone, which the -1 set
    // beforehand makes visible.
    EXPECT_EQ(font.getAdvance(u'c', advance, 10.0f), 0);
    EXPECT_EQ(advance, -1.0f);
    EXPECT_EQ(font.getAdvance(u'b', advance, 10.0f), 1);
    // Advances are kept for size 1 and scaled on request: 0.75 * 10 is 7.5, and for the largest at
    // size 20 it is 15.
    EXPECT_FLOAT_EQ(advance, 7.5f);
    EXPECT_FLOAT_EQ(font.getLargestAdvance(20.0f), 15.0f);
    // A copy shares the glyphs.
    flaFont const copy = font;
    EXPECT_EQ(copy.getGlyph(u'a'), a);
}

TEST(SwfFont, DefineFont2OfThreeGlyphsHasItsOffsetsAndCodeTable)
{
    flaMovie movie;
    movie.SetFrameSize(kFontTestWidth, 400);
    flaFont& font = movie.getFont(fontInfo(UT_String("Sans"), true, false));
    // Triangle, square and pentagon: the shapes differ, so mixed-up glyphs would not look alike.
    for (int glyph = 0; glyph < 3; ++glyph)
        font.addCode(static_cast<unsigned short>(u'x' + glyph),
                     FontTestGlyph(FontTestPolygon(3 + glyph, 0.05f, 0.05f, 0.02f)), 0.5f);
    flaDump writer(kFontTestWidth, nullptr);
    font.DumpCharacterInFile(writer);
    Bytes const& tag = writer.GetBuffer();
    ASSERT_GE(tag.size(), 20u);
    // Reads a little-endian 16-bit value at a byte offset of the tag.
    auto u16 = [&tag](std::size_t at) { return static_cast<unsigned>(tag[at] | tag[at + 1] << 8); };
    EXPECT_EQ(u16(0), 48u * 64 + 63);
    std::size_t const length = u16(2) | std::size_t{u16(4)} << 16;
    // The length leaves out the header itself, 2 bytes of code and 4 of length.
    EXPECT_EQ(length, tag.size() - 6);
    EXPECT_EQ(u16(6), static_cast<unsigned>(font.getId()));
    EXPECT_EQ(tag[8], 0x05); // wide codes and bold
    EXPECT_EQ(tag[9], 0);    // language
    EXPECT_EQ(tag[10], 4);
    EXPECT_EQ(std::string(tag.begin() + 11, tag.begin() + 15), "Sans");
    EXPECT_EQ(u16(15), 3u);
    std::size_t const table = 17;
    // Three glyph offsets, then the code table's, each from the table's start; glyphs follow the table.
    EXPECT_EQ(u16(table), 8u);
    // The fourth entry of the table. Four entries of 2 bytes make the 8 that the first glyph's
    // offset has to be.
    std::size_t const codeTable = u16(table + 6);
    EXPECT_GT(u16(table + 2), u16(table));
    EXPECT_GT(u16(table + 4), u16(table + 2));
    EXPECT_GT(codeTable, u16(table + 4));
    // Three codes of 2 bytes end the tag, so no layout data follow the code table.
    ASSERT_EQ(table + codeTable + 6, tag.size());
    EXPECT_EQ(u16(table + codeTable), unsigned{u'x'});
    EXPECT_EQ(u16(table + codeTable + 4), unsigned{u'z'});
}

TEST(SwfFont, WrittenFontsReadBackWithTheirGlyphsAndIndependentReadersAgree)
{
    struct Row
    {
        char const* what;
        UT_String name;
        int glyphs;
        int corners;
        // Whether the offsets need 32 bits because the glyph data pass what 16 bits can reach.
        bool wide;
    };
    std::vector<Row> const rows = {
        {"three glyphs", UT_String("DejaVu Sans"), 3, 5, false},
        {"a name of 300 units is cut to 255", UT_String(std::u16string(300, u'n')), 2, 3, false},
        {"1200 glyphs pass 64 KiB", UT_String("Many"), 1200, 24, true},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        flaMovie movie;
        movie.SetFrameSize(kFontTestWidth, 400);
        movie.CreateFrames(1);
        flaFont& font = movie.getFont(fontInfo(row.name, false, true));
        // Codes from 0x100 on do not fit one byte and so need the wide code table. Corner count
        // and centre change from glyph to glyph, the centre by 1.1 twips, so a wrong offset leads
        // to a visibly different outline.
        for (int glyph = 0; glyph < row.glyphs; ++glyph)
            font.addCode(static_cast<unsigned short>(0x100 + glyph),
                         FontTestGlyph(FontTestPolygon(row.corners + glyph % 3, 0.3f + 0.0001f * glyph, 0.2f, 0.1f)),
                         0.4f);
        Bytes const file = FontTestFile(movie);

        flaMovie read;
        FontTestRead(read, file);
        ASSERT_EQ(read.GetBloatedFontCount(), 1u);
        flaFont const* const back = read.getBloatedFont(font.getId());
        ASSERT_NE(back, nullptr);
        // The name's length is stored in one byte, hence the limit of 255; the shorter names pass
        // through substr unchanged.
        EXPECT_EQ(back->getName(), UT_String(row.name.substr(0, 255)));
        EXPECT_TRUE(back->isItalic());
        EXPECT_FALSE(back->isBold());
        ASSERT_EQ(back->getGlyphCnt(), static_cast<unsigned>(row.glyphs));
        // Takes samples to save time: 1200 glyphs give a step of 171. For 3 glyphs the division
        // gives 0, and without the max the loop would never end.
        for (int glyph = 0; glyph < row.glyphs; glyph += std::max(1, row.glyphs / 7)) {
            auto const code = static_cast<unsigned short>(0x100 + glyph);
            // ASSERT, since the next line follows the pointer found for this code.
            ASSERT_EQ(back->getGlyphIndex(code), glyph);
            FontTestExpectSamePoints(*back->getGlyph(code), *font.getGlyph(code));
        }

        QTemporaryDir folder;
        QString const path = folder.filePath("font.swf");
        ASSERT_TRUE(SwfTest::WriteFile(path, file));
        // Without this flag a parser that reports no font at all would pass, because the checks
        // sit inside the loop.
        bool parsedFont = false;
        for (auto const& value : SwfTest::ReadWithSwfParser(path)["tags"].toArray()) {
            QJsonObject const tag = value.toObject();
            if (tag["typeName"].toString() != "DefineFont")
                continue;
            parsedFont = true;
            EXPECT_EQ(tag["glyphs"].toArray().size(), row.glyphs);
            EXPECT_EQ(tag["codeUnits"].toArray().size(), row.glyphs);
            EXPECT_EQ(tag["isItalic"].toBool(), true);
        }
        EXPECT_TRUE(parsedFont);
        // yaswfp knows languages 1 to 5 only and refuses the 0 ("none") we write, so it reads a copy saying Latin.
        QString const latin = folder.filePath("latin.swf");
        ASSERT_TRUE(SwfTest::WriteFile(latin, FontTestLatin(file)));
        bool yaswfpFont = false;
        for (auto const& value : SwfTest::ReadWithYaswfp(latin)["tags"].toArray()) {
            QJsonObject const tag = value.toObject();
            if (tag["name"].toString() != "DefineFont2")
                continue;
            yaswfpFont = true;
            EXPECT_EQ(tag["FontFlagsWideOffsets"].toInt(), row.wide ? 1 : 0);
            EXPECT_EQ(tag["NumGlyphs"].toInt(), row.glyphs);
            EXPECT_EQ(tag["CodeTable"].toArray().size(), row.glyphs);
            EXPECT_EQ(tag["GlyphShapeTable"].toArray().size(), row.glyphs);
        }
        EXPECT_TRUE(yaswfpFont);
    }
}

TEST(SwfFont, DefineFontIsCompletedByItsFontInfo)
{
    // Two glyphs: an offset table of 4 bytes, then the shapes.
    Bytes const shape = FontTestGlyphShape();
    // The second shape starts behind the 4 table bytes and the first shape. The table below writes
    // its high byte as 0, so the sum must stay under 256.
    auto const second = static_cast<std::uint8_t>(4 + shape.size());
    // DefineFont has no glyph count of its own: the first offset, 4, divided by the 2 bytes of an
    // entry gives the two glyphs.
    Bytes const defineFont = FontTestTag(10, 5, SwfTest::Join({Bytes{4, 0, second, 0}, shape, shape}));
    // Name "Mono", flags italic and wide codes, codes 'A' and 'B'.
    Bytes const info = FontTestTag(13, 5, Bytes{4, 'M', 'o', 'n', 'o', 0x05, 'A', 0, 'B', 0});
    // Info for a font never defined is dropped.
    Bytes const stray = FontTestTag(62, 9, Bytes{1, 'X', 0x00, 0, 'Q'});
    Bytes const file = SwfTest::Movie(SwfTest::Join({defineFont, info, stray}), 1, 20 * kFontTestWidth, 8000);
    flaMovie movie;
    FontTestRead(movie, file);
    ASSERT_EQ(movie.GetBloatedFontCount(), 1u);
    flaFont const* const font = movie.getBloatedFont(5);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getName(), UT_String("Mono"));
    EXPECT_TRUE(font->isItalic());
    EXPECT_FALSE(font->isBold());
    ASSERT_EQ(font->getGlyphCnt(), 2u);
    EXPECT_EQ(font->getGlyphIndex(u'B'), 1);
    // The triangle's three edges from (0, 0), in frame widths.
    float const twip = 1.0f / (20.0f * kFontTestWidth);
    std::vector<flaPoint> const points = FontTestPoints(*font->getGlyph(u'A'));
    // The starting point and the end of each of the three edges.
    ASSERT_EQ(points.size(), 4u);
    EXPECT_NEAR(points[1].x, 40 * twip, 1e-7f);
    EXPECT_NEAR(points[2].y, 40 * twip, 1e-7f);
    EXPECT_NEAR(points[3].x, 0.0f, 1e-7f);
    EXPECT_EQ(movie.getBloatedFont(9), nullptr);
}

TEST(SwfFont, DamagedFontTagsKeepWhatWasReadAndNeverCrash)
{
    Bytes const shape = FontTestGlyphShape();
    // DefineFont2 body after the id: flags (wide codes), language, name "F", count, offsets, shapes, codes.
    auto body = [&shape](std::uint16_t count, Bytes const& offsets) {
        // The count is passed apart from the offsets so that a row can announce more glyphs than
        // the body has.
        return SwfTest::Join(
            {Bytes{0x04, 0, 1, 'F', static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>(count >> 8)},
             offsets, shape, shape, Bytes{'A', 0, 'B', 0}});
    };
    // Offsets count from the table's start. Its three entries take 6 bytes, so the shapes begin at
    // 6 and the codes follow both shapes.
    auto const end = static_cast<std::uint8_t>(6 + 2 * shape.size());
    auto const mid = static_cast<std::uint8_t>(6 + shape.size());
    Bytes const whole = body(2, Bytes{6, 0, mid, 0, end, 0});
    struct Row
    {
        char const* what;
        Bytes tag;
        unsigned glyphs;
        // Just the sign matters below: negative means that 'B' must not be found, otherwise it
        // must be at index 1.
        int codeOfSecond;
    };
    // The cuts follow from the layout: the last 4 bytes are the two codes, so taking off 2 loses
    // 'B', and taking off 6 reaches into the second shape. The first 8 bytes end after one of the
    // three offsets. FontTestTag counts the shortened body anew, so the tag header stays true.
    std::vector<Row> const rows = {
        {"whole", FontTestTag(48, 3, whole), 2, u'B'},
        {"cut inside the codes", FontTestTag(48, 3, Bytes(whole.begin(), whole.end() - 2)), 2, -1},
        {"cut inside the second glyph", FontTestTag(48, 3, Bytes(whole.begin(), whole.end() - 6)), 1, -1},
        {"cut inside the offsets", FontTestTag(48, 3, Bytes(whole.begin(), whole.begin() + 8)), 0, -1},
        {"a count far past the data", FontTestTag(48, 3, body(65535, Bytes{6, 0, mid, 0, end, 0})), 0, -1},
        {"nothing after the id", FontTestTag(48, 3, Bytes{}), 0, -1},
        {"a DefineFont whose offsets run past the tag", FontTestTag(10, 3, Bytes{0xFE, 0xFF, 1}), 0, -1},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        Bytes const file = SwfTest::Movie(row.tag, 1, 20 * kFontTestWidth, 8000);
        flaMovie movie;
        FontTestRead(movie, file);
        flaFont const* const font = movie.getBloatedFont(3);
        // Even with nothing readable after the id the font exists, with no glyphs, so text that
        // refers to the id still finds one.
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->getGlyphCnt(), row.glyphs);
        EXPECT_EQ(font->getGlyphIndex(u'B'), row.codeOfSecond < 0 ? -1 : 1);
    }
    // Every cut of the whole tag reads without crashing.
    Bytes const tag = FontTestTag(48, 3, whole);
    // Here the header keeps the full length while bytes are missing, so the tag claims more than
    // it has; below 6 bytes the header itself is cut.
    for (std::size_t length = 0; length < tag.size(); ++length) {
        Bytes const file =
            SwfTest::Movie(Bytes(tag.begin(), tag.begin() + static_cast<long>(length)), 1, 20 * kFontTestWidth, 8000);
        flaMovie movie;
        movie.ReadMovieFromBuffer(file.data(), static_cast<int>(file.size()), nullptr);
        // Whether reading reports success is left open; a cut may leave no font or one, but never
        // more.
        EXPECT_LE(movie.GetBloatedFontCount(), 1u);
    }
}

TEST(SwfFont, OnlyFontTagCodesAreKept)
{
    flaMovie movie;
    // A font object under code 11, which is not a font tag, then a font code without an object,
    // then no font at all: none may be kept.
    movie.AddImportFont(new ImportDefineFont2(), 11);
    movie.AddImportFont(nullptr, 48);
    movie.AddFont(nullptr);
    // Building comes after the adding, so a null entry that had been kept would be met here.
    movie.buildBloatedFonts();
    EXPECT_EQ(movie.GetBloatedFontCount(), 0u);
}
