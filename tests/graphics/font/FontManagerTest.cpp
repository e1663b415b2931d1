/*
 * Runs the static FontManager calls on fonts picked by a font configuration and compares the
 * answers with FreeType and HarfBuzz called directly on font files. Outlines are compared as flat
 * lists of integers: FreeTypeFace writes FreeType's outline in the service's record layout, and
 * Walk writes out what the service's iterators meet. The fixture holds a ScopedFonts with the
 * pinned configuration while a test runs; the tests without the fixture make their own with other
 * configurations.
 */
#include "graphics/font/FontManager.h"
#include "graphics/font/FM_FontSystem.h"
#include "graphics/font/FM_const_StrokeIterator.h"
#include "graphics/font/FontManagerWrap.h"
#include "graphics/vector/GR_Box2d.h"

#include "../support/PinnedFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The reference values are read from these paths, so they must be the very files the service picks
// for the family and style, or the comparisons would be between different fonts.
constexpr char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr char kDejaVuSansBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr char kFreeSans[] = "/usr/share/fonts/opentype/freefont/FreeSans.otf";

using OutlineRecords = std::vector<int32_t>;

// FreeType itself, loading a face the way the font service should: unhinted, 72 points at 72 dots per inch.
class FreeTypeFace
{
public:
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow. A failure is therefore reported but does not stop the object from being used.
    explicit FreeTypeFace(const char* file)
    {
        EXPECT_EQ(FT_Init_FreeType(&m_library), 0);
        EXPECT_EQ(FT_New_Face(m_library, file, 0, &m_face), 0) << file;
        // The size is given in 1/64 point, and a width of 0 means the same as the height. At 72
        // dots per inch a point is a pixel, so the em measures 72 * 64 = 4608 units.
        EXPECT_EQ(FT_Set_Char_Size(m_face, 0, 72 * 64, 72, 72), 0);
    }
    ~FreeTypeFace()
    {
        // The face has to go first: closing the library also discards the faces opened from it.
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }

    // The face has a single glyph slot, so each load replaces the previous outline and advance.
    // Outline and LinearAdvance speak of the character loaded last. A failing ASSERT leaves only
    // this function, not the calling test.
    void Load(unsigned short character)
    {
        ASSERT_EQ(FT_Load_Glyph(m_face, FT_Get_Char_Index(m_face, character), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP),
                  0);
    }

    OutlineRecords Outline()
    {
        OutlineRecords records;
        // FreeType takes plain function pointers, so the lambdas capture nothing and get the
        // vector through the user pointer. The zeroed shift and delta leave the coordinates as
        // they are, and a return value other than 0 would end the decomposition.
        FT_Outline_Funcs funcs{};
        funcs.move_to = [](const FT_Vector* to, void* user) {
            static_cast<OutlineRecords*>(user)->insert(static_cast<OutlineRecords*>(user)->end(),
                                                       {0, int32_t(to->x), int32_t(to->y)});
            return 0;
        };
        funcs.line_to = [](const FT_Vector* to, void* user) {
            static_cast<OutlineRecords*>(user)->insert(static_cast<OutlineRecords*>(user)->end(),
                                                       {1, int32_t(to->x), int32_t(to->y)});
            return 0;
        };
        // Control point first, then end point: the order must match the service's records, because
        // the lists are compared integer by integer.
        funcs.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* user) {
            static_cast<OutlineRecords*>(user)->insert(
                static_cast<OutlineRecords*>(user)->end(),
                {2, int32_t(c->x), int32_t(c->y), int32_t(to->x), int32_t(to->y)});
            return 0;
        };
        funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
            static_cast<OutlineRecords*>(user)->insert(
                static_cast<OutlineRecords*>(user)->end(),
                {3, int32_t(c1->x), int32_t(c1->y), int32_t(c2->x), int32_t(c2->y), int32_t(to->x), int32_t(to->y)});
            return 0;
        };
        FT_Outline_Decompose(&m_face->glyph->outline, &funcs, &records);
        return records;
    }

    // FreeType gives this advance in 1/65536 pixel, and dividing by 1024 turns it into 1/64 pixel.
    // An advance of 44 pixels is 2883584, which becomes 2816 = 44 * 64. The remainder is dropped.
    int32_t LinearAdvance() const { return int32_t(m_face->glyph->linearHoriAdvance / 1024); }
    // The face still belongs to this object and is gone once the object is destroyed.
    FT_Face Face() const { return m_face; }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// The records a walk of the service's outline meets, one after the other.
OutlineRecords Walk(FM_const_StrokeIterator begin, const FM_const_StrokeIterator& end)
{
    OutlineRecords records;
    while (!(begin == end)) {
        begin.fillBuf(begin.getPosition());
        records.push_back(begin.getKind());
        // RecordLength includes the kind itself: a cubic has length 7 and so (7 - 1) / 2 = 3
        // points, a line has length 3 and so 1 point.
        const int points = (FM_const_StrokeIterator::RecordLength(begin.getKind()) - 1) / 2;
        for (int i = 0; i < points; ++i)
            records.insert(records.end(), {begin.getX(i), begin.getY(i)});
        ++begin;
    }
    return records;
}

// HarfBuzz itself: the offset of the second glyph of the pair against the first one's nominal advance.
int32_t HarfBuzzKerning(const char* file, unsigned short first, unsigned short second, float size)
{
    hb_blob_t* blob = hb_blob_create_from_file(file);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(face);
    // The scale is the em in 1/64 point, so that offsets come out in the unit of the outlines: 12
    // points give 768.
    const int scale = int(size * 64);
    hb_font_set_scale(font, scale, scale);
    hb_buffer_t* buffer = hb_buffer_create();
    const uint16_t text[2] = {first, second};
    hb_buffer_add_utf16(buffer, text, 2, 0, 2);
    // Shaping needs a direction and a script, which are derived here from the two characters.
    hb_buffer_guess_segment_properties(buffer);
    // With no feature list HarfBuzz applies its defaults, and these include kerning.
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    // A font may kern by changing the first advance or by shifting the second glyph, so both are
    // added up before the nominal advance is taken off. A nominal advance of 800, a shaped one of
    // 750 and no offset give -50.
    const int32_t kerning =
        positions[0].x_advance + positions[1].x_offset - hb_font_get_glyph_h_advance(font, infos[0].codepoint);
    // The infos and positions lie inside the buffer, so it may only be released once the kerning
    // is computed.
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return kerning;
}

class FontService : public ::testing::Test
{
protected:
    // GoogleTest makes a new fixture object for each test, so each test starts with its own
    // ScopedFonts.
    ScopedFonts m_fonts{PinnedFontConfig()};

    // The lookup is case-sensitive, so the name must be spelled as listed. An unknown name is
    // reported, but the caller carries on with whatever id holds.
    unsigned FontId(const char* name)
    {
        unsigned id = 0;
        EXPECT_EQ(FontManager::getDicoIndex(UT_String(name), id), 0u) << name;
        return id;
    }
};

// The file must hold the face that family and style name, and curveKind is a record kind that has
// to turn up at least once among the characters tried.
struct OutlineCase
{
    const char* family;
    FontManager::FontStyle_ style;
    const char* file;
    int32_t curveKind;
};

} // namespace

TEST_F(FontService, ListsThePinnedFamiliesWithTheirStyles)
{
    const FontManager::FontList* fonts = nullptr;
    FontManager::getAvailableFonts(fonts);
    ASSERT_NE(fonts, nullptr);
    const std::vector<std::pair<const char*, unsigned>> expected{
        {"DejaVu Sans", 15}, {"DejaVu Sans Mono", 15}, {"FreeMono", 15}, {"FreeSans", 15}, {"FreeSerif", 15},
    };
    for (const auto& [name, styles] : expected) {
        const unsigned id = FontId(name);
        // This stops the test before the list is indexed with an id that lies outside it.
        ASSERT_LT(id, fonts->size());
        EXPECT_EQ((*fonts)[id].second, styles) << name;
        UT_String listed;
        EXPECT_EQ(FontManager::getFontName(id, listed), 0u);
        EXPECT_EQ(listed, UT_String(name));
    }
    // The comparison is strict, so it also rules out two system families of the same name.
    // Starting at 1 keeps i - 1 valid, and an empty list compares nothing.
    for (std::size_t i = 1; i < fonts->size(); ++i)
        EXPECT_LT((*fonts)[i - 1].first, (*fonts)[i].first) << "the list is in name order";
}

TEST_F(FontService, IdsAreListIndicesAndAddedFamiliesFollow)
{
    const FontManager::FontList* fonts = nullptr;
    FontManager::getAvailableFonts(fonts);
    // The pointer leads to the live list, not to a snapshot: the size is read again below without
    // asking for the list a second time, and it has grown by two.
    const std::size_t systemFamilies = fonts->size();
    // The result is the number of entries added: 1 for a new one, 0 when name and style set are
    // both there already.
    EXPECT_EQ(FontManager::addFont(UT_String("Missing Family"), 15), 1u);
    EXPECT_EQ(FontManager::addFont(UT_String("Missing Family"), 15), 0u);
    EXPECT_EQ(FontManager::addFont(UT_String("DejaVu Sans"), 5), 1u) << "another style set is another entry";
    EXPECT_EQ(fonts->size(), systemFamilies + 2);
    EXPECT_EQ(FontId("Missing Family"), systemFamilies);
    EXPECT_LT(FontId("DejaVu Sans"), systemFamilies) << "the first entry of a name keeps being found";

    UT_String name;
    // Ids run from 0 to size - 1, so the size itself is the smallest bad id.
    EXPECT_EQ(FontManager::getFontName(unsigned(fonts->size()), name), unsigned(FontManager::rcBadFontId));
    unsigned id = 0;
    EXPECT_EQ(FontManager::getDicoIndex(UT_String("dejavu sans"), id), unsigned(FontManager::rcNoFamily));
}

TEST_F(FontService, ResultCodes)
{
    const unsigned sans = FontId("DejaVu Sans");
    // Listed with a bold face only: the font system serves none of its faces.
    FontManager::addFont(UT_String("Bold Only"), FontManager::fsBold);
    const unsigned boldOnly = FontId("Bold Only");
    const unsigned outOfRange = 100000;
    GR_Box2d box;
    FontManager::GlyphInfo info;
    FM_const_StrokeIterator begin;
    FM_const_StrokeIterator end;
    const FontManager::SizeMetrics* sizeMetrics = nullptr;
    const FontManager::GenMetrix* genMetrics = nullptr;
    int32_t h = 0;
    int32_t v = 0;
    struct Case
    {
        const char* what;
        unsigned result;
        unsigned expected;
    };
    // The calls run in the written order while this list is built, and only their results are kept
    // for the loop below. A result of 1 means that no face serves the request, whether the family
    // is unknown or lacks the style, and 14 that the id is not in the list. Lookup by name works
    // here in any case of the letters.
    const std::vector<Case> cases{
        {"box", FontManager::getCharBox(sans, FontManager::fsRegular, 'a', box), 0},
        {"box, any case of the name", FontManager::getCharBox(UT_String("DEJAVU SANS"), FontManager::fsBold, 'a', box),
         0},
        {"box of a face the family lacks", FontManager::getCharBox(boldOnly, FontManager::fsItalic, 'a', box), 1},
        {"box of an id out of range", FontManager::getCharBox(outOfRange, FontManager::fsRegular, 'a', box), 14},
        {"outline of an unknown family",
         FontManager::getChar(UT_String("Nothing"), FontManager::fsRegular, 'a', begin, end), 1},
        {"advance", FontManager::getGlyphInfo(sans, FontManager::fsRegular, 'a', info), 0},
        {"metrics", FontManager::getFontInfo(sans, FontManager::fsRegular, sizeMetrics, genMetrics), 0},
        {"metrics of a face the family lacks",
         FontManager::getFontInfo(boldOnly, FontManager::fsBoldItalic, sizeMetrics, genMetrics), 1},
        {"kerning", FontManager::getKerning(sans, FontManager::fsRegular, 'A', 'V', 72, h, v), 0},
        {"kerning of a face the family lacks",
         FontManager::getKerning(boldOnly, FontManager::fsItalic, 'A', 'V', 72, h, v), 1},
        {"kerning of an id out of range",
         FontManager::getKerning(outOfRange, FontManager::fsRegular, 'A', 'V', 72, h, v), 14},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST_F(FontService, FixFontStyleFindsTheNearestFaceTheFamilyHas)
{
    FontManager::addFont(UT_String("Nowhere"), 15);
    struct Case
    {
        const char* family;
        unsigned requested;
        unsigned result;
        unsigned style;
    };
    // Style 3 sets the bold and italic bits at once, which is no single face, so it ends as
    // regular, 4. The name has to match exactly: "dejavu sans" gives 12, as an unlisted family
    // does. "Nowhere" is listed with 15, but no font stands behind it, so it gives 12 as well.
    // With 12 the style stays as requested.
    const std::vector<Case> cases{
        {"FreeSerif", 1, 0, 1},   {"FreeSerif", 8, 0, 8},   {"DejaVu Sans", 4, 0, 4}, {"DejaVu Sans", 1, 0, 1},
        {"DejaVu Sans", 2, 0, 2}, {"DejaVu Sans", 8, 0, 8}, {"DejaVu Sans", 3, 0, 4}, {"dejavu sans", 4, 12, 4},
        {"Unlisted", 4, 12, 4},   {"Nowhere", 2, 12, 2},
    };
    for (const Case& c : cases) {
        // The style is both input and output of the call, so each case needs a fresh variable.
        auto style = FontManager::FontStyle_(c.requested);
        EXPECT_EQ(FontManager::fixFontStyle(UT_String(c.family), style), c.result) << c.family << " " << c.requested;
        EXPECT_EQ(unsigned(style), c.style) << c.family << " " << c.requested;
    }
}

TEST_F(FontService, OutlinesAreFreeTypesPointForPoint)
{
    const std::vector<OutlineCase> cases{
        {"DejaVu Sans", FontManager::fsRegular, kDejaVuSans, FM_const_StrokeIterator::stConic},
        {"DejaVu Sans", FontManager::fsBold, kDejaVuSansBold, FM_const_StrokeIterator::stConic},
        {"FreeSans", FontManager::fsRegular, kFreeSans, FM_const_StrokeIterator::stCubic},
    };
    for (const OutlineCase& c : cases) {
        FreeTypeFace reference(c.file);
        const unsigned id = FontId(c.family);
        bool sawCurve = false;
        // These are the printable ASCII characters, the space included. Its outline is empty on
        // both sides, yet its box is still expected not to be empty.
        for (unsigned short character = 32; character < 127; ++character) {
            SCOPED_TRACE(std::string(c.family) + " '" + char(character) + "'");
            reference.Load(character);
            FM_const_StrokeIterator begin;
            FM_const_StrokeIterator end;
            ASSERT_EQ(FontManager::getChar(id, c.style, character, begin, end), 0u);
            // Walk moves its own copy, so begin can be used for the second walk below.
            const OutlineRecords records = Walk(begin, end);
            EXPECT_EQ(records, reference.Outline());

            GR_Box2d box;
            ASSERT_EQ(FontManager::getCharBox(id, c.style, character, box), 0u);
            EXPECT_FALSE(box.IsEmpty());
            // The box has to enclose the control points too, not just the points the curve passes
            // through.
            for (FM_const_StrokeIterator it = begin; !(it == end); ++it) {
                it.fillBuf(it.getPosition());
                // Many characters consist of lines only, so the flag is gathered over the whole
                // range. It shows that cubic curves are not turned into conic ones or the reverse.
                sawCurve = sawCurve || it.getKind() == c.curveKind;
                for (int i = 0; i < (FM_const_StrokeIterator::RecordLength(it.getKind()) - 1) / 2; ++i)
                    EXPECT_TRUE(box.IsContaining(GR_Point2d(it.getX(i), it.getY(i))));
            }

            FontManager::GlyphInfo info;
            ASSERT_EQ(FontManager::getGlyphInfo(id, c.style, character, info), 0u);
            EXPECT_EQ(info.m_advance, reference.LinearAdvance());
        }
        EXPECT_TRUE(sawCurve) << c.family << " keeps its own kind of curve";
    }
}

TEST_F(FontService, ASpaceHasAnAdvanceAndNoRecords)
{
    FM_const_StrokeIterator begin;
    FM_const_StrokeIterator end;
    ASSERT_EQ(FontManager::getChar(FontId("DejaVu Sans"), FontManager::fsRegular, ' ', begin, end), 0u);
    // An empty outline is still a success: the call returns 0 and the iterators are equal from the
    // start, so a walk must compare them before it reads.
    EXPECT_TRUE(begin == end);
    EXPECT_EQ(begin.getPosition(), nullptr);
    EXPECT_EQ(begin.getKind(), -1);
    FontManager::GlyphInfo info;
    FontManager::getGlyphInfo(FontId("DejaVu Sans"), FontManager::fsRegular, ' ', info);
    EXPECT_GT(info.m_advance, 0);
}

TEST_F(FontService, KerningIsHarfBuzzsPairAdjustment)
{
    const unsigned sans = FontId("DejaVu Sans");
    for (float size : {12.0f, 72.0f, 144.0f}) {
        for (auto [first, second] : {std::pair{'A', 'V'}, std::pair{'T', 'o'}, std::pair{'l', 'l'}}) {
            // Both start at 1, so a 0 found afterwards was written by the call.
            int32_t h = 1;
            int32_t v = 1;
            ASSERT_EQ(FontManager::getKerning(sans, FontManager::fsRegular, first, second, size, h, v), 0u);
            EXPECT_EQ(h, HarfBuzzKerning(kDejaVuSans, first, second, size)) << first << second << " at " << size;
            EXPECT_EQ(v, 0);
            // Equality with HarfBuzz alone would also hold if both sides gave 0 for each pair. The
            // sign checks make sure that real kerning took place, and that a pair without kerning
            // gets exactly 0.
            if (first == 'l')
                EXPECT_EQ(h, 0) << "an unkerned pair";
            else
                EXPECT_LT(h, 0) << first << second << " moves closer at " << size;
        }
    }
}

TEST_F(FontService, MetricsAreThoseOfTheFaceAtTheDesignSize)
{
    const FontManager::SizeMetrics* metrics = nullptr;
    const FontManager::GenMetrix* general = nullptr;
    ASSERT_EQ(FontManager::getFontInfo(FontId("DejaVu Sans"), FontManager::fsRegular, metrics, general), 0u);
    FreeTypeFace reference(kDejaVuSans);
    const FT_Face face = reference.Face();
    EXPECT_EQ(general->m_unitsPerEm, 2048);
    // The scale turns font units into 1/64 point, in 1/65536 steps: 72 * 64 * 65536 / 2048 = 72 *
    // 64 * 32 = 147456.
    EXPECT_EQ(metrics->m_horizontalScale, 72 * 64 * 32);
    EXPECT_EQ(metrics->m_verticalScale, metrics->m_horizontalScale);
    // The division is done in double, the product in float, and the cast cuts towards zero. The
    // same steps are needed here for an exact match, since another order of rounding could differ
    // by one. A quarter of the em would give 0.25 * 72 * 64 = 1152.
    EXPECT_EQ(metrics->m_ascender, int32_t(float(double(face->ascender) / face->units_per_EM) * 72.0f * 64.0f));
    EXPECT_EQ(metrics->m_descender, int32_t(float(double(face->descender) / face->units_per_EM) * 72.0f * 64.0f));
    EXPECT_LT(metrics->m_descender, 0);
}

TEST_F(FontService, EverythingHandedOutIsCachedAndStays)
{
    const unsigned sans = FontId("DejaVu Sans");
    FM_const_StrokeIterator begin1, end1, begin2, end2;
    FontManager::getChar(sans, FontManager::fsRegular, 'g', begin1, end1);
    // Loading 26 more glyphs gives the caches a reason to grow. Outlines handed out before must
    // not move, because callers hold plain pointers into them.
    for (unsigned short c = 'a'; c <= 'z'; ++c) {
        FM_const_StrokeIterator b, e;
        FontManager::getChar(sans, FontManager::fsBold, c, b, e);
    }
    FontManager::getChar(UT_String("dejavu sans"), FontManager::fsRegular, 'g', begin2, end2);
    EXPECT_EQ(begin1.getPosition(), begin2.getPosition());
    EXPECT_EQ(end1.getPosition(), end2.getPosition());

    const FontManager::SizeMetrics* metrics1 = nullptr;
    const FontManager::SizeMetrics* metrics2 = nullptr;
    const FontManager::GenMetrix* general = nullptr;
    FontManager::getFontInfo(sans, FontManager::fsRegular, metrics1, general);
    FontManager::getFontInfo(sans, FontManager::fsRegular, metrics2, general);
    // The addresses are compared, not the values: the second call must return the same object.
    EXPECT_EQ(metrics1, metrics2);

    unsigned face1 = 0, face2 = 0;
    FM_Font* font1 = nullptr;
    FM_Font* font2 = nullptr;
    FontManagerWrap& service = m_fonts.Service();
    ASSERT_EQ(service.getStyledFont(UT_String("DejaVu Sans"), FontManager::fsRegular, face1, font1), 0u);
    // Another spelling of the name must lead to the same font object and face id, not to a second
    // copy.
    ASSERT_EQ(service.getStyledFont(UT_String("DEJAVU SANS"), FontManager::fsRegular, face2, font2), 0u);
    EXPECT_EQ(font1, font2);
    EXPECT_EQ(face1, face2);
}

TEST(FontServiceDefaultFamily, IsTheFamilyTheSystemResolvesSansSerifTo)
{
    ScopedFonts fonts(TestFontConfig("serif-default"));
    unsigned freeSerif = 0;
    ASSERT_EQ(FontManager::getDicoIndex(UT_String("FreeSerif"), freeSerif), 0u);
    ASSERT_NE(freeSerif, 0u) << "the default family would be the first anyway";
    EXPECT_EQ(FontManager::getDefaultFontId(), freeSerif);
    // The lookups above together cost one scan of the system fonts.
    EXPECT_EQ(fonts.Service().GetFontSystem().GetScanCount(), 1u);

    // The first object is still alive at this point, and the calls now answer from the newer one.
    // Without families the default is 0, although 0 is no valid id then.
    ScopedFonts none(TestFontConfig("none"));
    EXPECT_EQ(FontManager::getDefaultFontId(), 0u);
}

TEST(FontServiceWithoutFonts, ScansOnceAndAnswersEveryCallWithoutAFace)
{
    ScopedFonts fonts(TestFontConfig("none"));
    const FontManager::FontList* list = nullptr;
    FontManager::getAvailableFonts(list);
    EXPECT_TRUE(list->empty());
    // Failing lookups are repeated on purpose: a miss must not set off another scan, so the count
    // below is still 1 after 52 of them. By id the answer is rcBadFontId, by name it is 1.
    for (unsigned short c = 'a'; c <= 'z'; ++c) {
        GR_Box2d box;
        EXPECT_EQ(FontManager::getCharBox(0, FontManager::fsRegular, c, box), unsigned(FontManager::rcBadFontId));
        EXPECT_EQ(FontManager::getCharBox(UT_String("DejaVu Sans"), FontManager::fsRegular, c, box), 1u);
    }
    EXPECT_FALSE(fonts.Service().loadSystemFonts());
    EXPECT_EQ(fonts.Service().GetFontSystem().GetScanCount(), 1u);
}
