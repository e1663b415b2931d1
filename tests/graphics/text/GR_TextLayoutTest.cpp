/*
 * Checks where layout puts characters, lines, carets, boxes and glyph strokes, with FreeType and
 * HarfBuzz as an independent source of expected numbers. Reference measures DejaVu Sans at 72
 * points in 1/64 point, and the text size times kFontScale turns those measures into layer units.
 * The TextLayout fixture builds the layers and sums the advances; Plain switches kerning off so
 * that such sums hold. Positions are in the layer's own coordinates with y upwards, so later lines
 * lie at lower y, and a line end takes a character index of its own.
 */
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/vector/GR_Box2d.h"

#include "../support/PinnedFonts.h"
#include "../support/TextTestSupport.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace TextTestSupport;

namespace {

constexpr char kTextLayoutDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr double kUnitsPerPoint = 5.787037037037037;
// This equals kUnitsPerPoint / (72 * 64), so the two must change together. One em is 4608
// reference units; at size 36 it becomes 4608 * 36 * kFontScale = 208.33 layer units, the same as
// 36 * kUnitsPerPoint.
constexpr double kFontScale = 0.0012558674125514402;

// FreeType and HarfBuzz on DejaVu Sans at the design size: advances, kerning, outlines, metrics in 1/64 point.
class Reference
{
public:
    Reference()
    {
        FT_Init_FreeType(&m_library);
        FT_New_Face(m_library, kTextLayoutDejaVuSans, 0, &m_face);
        // A width of 0 means the same as the height. At 72 dots per inch a pixel is a point, so
        // outline coordinates come out in 1/64 point.
        FT_Set_Char_Size(m_face, 0, 72 * 64, 72, 72);
        m_blob = hb_blob_create_from_file(kTextLayoutDejaVuSans);
        m_hbFace = hb_face_create(m_blob, 0);
        m_font = hb_font_create(m_hbFace);
        // The same 4608 units per em as FreeType uses, so kerning and advances can be added
        // without conversion.
        hb_font_set_scale(m_font, 72 * 64, 72 * 64);
    }
    ~Reference()
    {
        // What uses something goes before the thing it uses. The FreeType face must go before its
        // library, because FT_Done_FreeType also frees faces that are still open and would leave
        // m_face stale.
        hb_font_destroy(m_font);
        hb_face_destroy(m_hbFace);
        hb_blob_destroy(m_blob);
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }

    double Advance(char16_t c)
    {
        FT_Load_Glyph(m_face, FT_Get_Char_Index(m_face, c), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
        // The linear advance is in 1/65536 pixel, and dividing by 1024 gives 1/64 pixel. The
        // division is on integers, so the remainder is dropped before the result becomes a double:
        // 50.5 pixels are 3309568, which gives 3232.
        return double(m_face->glyph->linearHoriAdvance / 1024);
    }

    double Kerning(char16_t first, char16_t second)
    {
        hb_buffer_t* buffer = hb_buffer_create();
        const uint16_t pair[2] = {first, second};
        hb_buffer_add_utf16(buffer, pair, 2, 0, 2);
        // Shaping needs a direction and a script, which are worked out here from the two
        // characters.
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(m_font, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
        // The pair is shaped together and the first glyph's plain advance is taken away, which
        // leaves the adjustment alone. It may sit in the first advance or in the second glyph's
        // offset, so both count. After shaping, codepoint holds a glyph index, as the advance
        // lookup needs. A negative result pulls the pair together.
        const double kerning =
            positions[0].x_advance + positions[1].x_offset - hb_font_get_glyph_h_advance(m_font, infos[0].codepoint);
        // infos and positions point into the buffer, so it can go only once the sum is done.
        hb_buffer_destroy(buffer);
        return kerning;
    }

    // The on-curve points of the glyph's outline, contour by contour.
    std::vector<std::vector<GR_Point2d>> OnCurvePoints(char16_t c)
    {
        FT_Load_Glyph(m_face, FT_Get_Char_Index(m_face, c), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
        std::vector<std::vector<GR_Point2d>> contours;
        // The zeroing matters: shift and delta must be 0 for coordinates to arrive unchanged. The
        // callbacks are plain C functions and cannot capture, so the contour list reaches them
        // through user.
        FT_Outline_Funcs funcs{};
        funcs.move_to = [](const FT_Vector* to, void* user) {
            auto& all = *static_cast<std::vector<std::vector<GR_Point2d>>*>(user);
            // FreeType begins each contour with a move, so the other callbacks can rely on back()
            // being the current one.
            all.push_back({GR_Point2d(double(to->x), double(to->y))});
            return 0;
        };
        funcs.line_to = [](const FT_Vector* to, void* user) {
            static_cast<std::vector<std::vector<GR_Point2d>>*>(user)->back().emplace_back(double(to->x), double(to->y));
            return 0;
        };
        // The control point is left out and only the segment's end is kept. Between two control
        // points in a row FreeType passes their midpoint as the end, so such implied points are in
        // the list too.
        funcs.conic_to = [](const FT_Vector*, const FT_Vector* to, void* user) {
            static_cast<std::vector<std::vector<GR_Point2d>>*>(user)->back().emplace_back(double(to->x), double(to->y));
            return 0;
        };
        funcs.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector* to, void* user) {
            static_cast<std::vector<std::vector<GR_Point2d>>*>(user)->back().emplace_back(double(to->x), double(to->y));
            return 0;
        };
        FT_Outline_Decompose(&m_face->glyph->outline, &funcs, &contours);
        return contours;
    }

    // Ascent and descent of the face at size in layer units.
    std::pair<double, double> Heights(unsigned size) const
    {
        const double scale = size * kFontScale;
        // The height is cut to a whole 1/64 point before scaling. An ascender of 0.9 em gives
        // 4147.2, kept as 4147, which at size 36 is about 187.49 layer units.
        const auto ascender = int32_t(float(double(m_face->ascender) / m_face->units_per_EM) * 72.0f * 64.0f);
        const auto descender = int32_t(float(double(m_face->descender) / m_face->units_per_EM) * 72.0f * 64.0f);
        // FreeType gives the descender as negative below the baseline; the sign is turned so that
        // the descent is a positive length.
        return {ascender * scale, -descender * scale};
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    hb_blob_t* m_blob = nullptr;
    hb_face_t* m_hbFace = nullptr;
    hb_font_t* m_font = nullptr;
};

class TextLayout : public ::testing::Test
{
protected:
    unsigned Sans() const { return FontId("DejaVu Sans"); }

    // Advance widths of the characters of a text at size, in layer units, without kerning.
    double Width(const std::u16string& text, unsigned size)
    {
        double width = 0.0;
        for (char16_t c : text)
            width += m_reference.Advance(c) * size * kFontScale;
        return width;
    }

    // Makes a text whose positions are plain sums of advances, as Width computes them. Kerning is
    // switched off for a selection of the whole text, which is then emptied. Tests that need the
    // cursor at a certain character call setCursor themselves.
    void Plain(GR_TextLayer& layer, const std::u16string& text, unsigned size = 36)
    {
        MakeText(layer, text, Sans(), size);
        layer.setSelection(0, layer.getSelection().getCursor().getCharCnt());
        layer.setKerning(false);
        layer.setSelection(0, 0);
    }

    std::vector<GR_TextLineMetrics> Lines(const GR_TextLayer& layer)
    {
        std::vector<GR_TextLineMetrics> lines;
        EXPECT_TRUE(layer.getSelection().getCursor().compLines(&lines, nullptr, layer.getFrameSettings()));
        return lines;
    }

    Reference m_reference;
};

} // namespace

TEST_F(TextLayout, CharacterPositionsAreTheAdvancesPlusTheKerning)
{
    const std::u16string text = u"AVATAR To Wa";
    for (unsigned size : {12u, 36u, 144u}) {
        GR_TextLayer layer;
        MakeText(layer, text, Sans(), size);
        std::vector<GR_Point2d> positions;
        ASSERT_TRUE(layer.compCharPos(&positions));
        ASSERT_EQ(positions.size(), text.size());
        const double scale = size * kFontScale;
        double x = 0.0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Kerning belongs between two characters, so it is added before the second one is
            // checked, and the first character stays at 0.
            if (i > 0)
                x += m_reference.Kerning(text[i - 1], text[i]) * scale;
            EXPECT_NEAR(positions[i].x, x, 1e-9) << "size " << size << " character " << i;
            EXPECT_EQ(positions[i].y, 0.0);
            x += m_reference.Advance(text[i]) * scale;
        }
        // Guards the test itself: in a font without kerning the positions would match even if
        // layout ignored it.
        EXPECT_LT(m_reference.Kerning(u'A', u'V'), 0.0) << "the text is kerned";
    }
}

TEST_F(TextLayout, GlyphStrokesAreTheOutlinesPlacedOnThePen)
{
    const std::u16string text = u"Ob8";
    const unsigned size = 72;
    GR_TextLayer layer;
    MakeText(layer, text, Sans(), size);
    GR_VectorDrawingObj* drawing = layer.getDrawing(nullptr);
    ASSERT_NE(drawing, nullptr);
    ASSERT_EQ(drawing->GetLayerCount(), 1);
    const GR_Layer* glyphs = drawing->GetTopLayer();
    std::vector<GR_Point2d> positions;
    layer.compCharPos(&positions);
    const double scale = size * kFontScale;
    std::vector<std::vector<GR_Point2d>> expected;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Strokes are compared by index, so the expected contours must be in the same order: by
        // character, then by contour within the glyph.
        for (const std::vector<GR_Point2d>& contour : m_reference.OnCurvePoints(text[i])) {
            std::vector<GR_Point2d> placed;
            for (const GR_Point2d& p : contour)
                placed.emplace_back(p.x * scale + positions[i].x, p.y * scale + positions[i].y);
            expected.push_back(placed);
        }
    }
    const std::vector<GR_VectorStroke*> strokes = glyphs->GetStrokeSnapshot();
    ASSERT_EQ(strokes.size(), expected.size());
    for (std::size_t s = 0; s < strokes.size(); ++s) {
        const GR_BezierPath2d& path = strokes[s]->GetPath();
        EXPECT_LE(path.GetNumBoundaries(), expected[s].size()) << "stroke " << s;
        // Every boundary of the stroke is an on-curve point of the outline (a straightened path may drop some).
        for (unsigned b = 0; b < path.GetNumBoundaries(); ++b) {
            const GR_Point2d at = path.GetBoundaryPoint(b);
            // Boundaries are matched to the nearest outline point and not by index, because
            // dropped points shift the numbering.
            double nearest = 1e9;
            for (const GR_Point2d& p : expected[s])
                nearest = std::min(nearest, std::hypot(p.x - at.x, p.y - at.y));
            EXPECT_LT(nearest, 2.0 / 1024) << "stroke " << s << " boundary " << b;
        }
        // The glyph's inside is filled: the colour sits on exactly one side.
        EXPECT_NE(strokes[s]->GetColor(GR_VectorStroke::StrokeSide(0)).Get() == nullptr,
                  strokes[s]->GetColor(GR_VectorStroke::StrokeSide(1)).Get() == nullptr);
    }
}

TEST_F(TextLayout, AnEmptyTextHasTheDefaultFontsCaretAndBox)
{
    // Without a character the caret takes the default state: font 0 at 36 points.
    FontManager::FontStyle_ style = FontManager::fsRegular;
    ASSERT_TRUE(GR_TextCursor::fixFontStyle(0, false, false, style));
    const FontManager::SizeMetrics* metrics = nullptr;
    const FontManager::GenMetrix* general = nullptr;
    ASSERT_EQ(FontManager::getFontInfo(0u, style, metrics, general), 0u);
    const double ascent = metrics->m_ascender * 36 * kFontScale;
    const double descent = -metrics->m_descender * 36 * kFontScale;
    GR_TextLayer layer;
    // This font must not show in the results: with no character to carry it, the expected numbers
    // below still come from font 0.
    layer.setFont(Sans());
    GR_Point2d caret[2];
    ASSERT_TRUE(layer.getSelection().getCursor().compCursor(caret, nullptr, layer.getFrameSettings()));
    EXPECT_NEAR(caret[0].x, 0.0, 1e-9);
    EXPECT_NEAR(caret[0].y, -descent, 1e-4);
    EXPECT_NEAR(caret[1].y, ascent, 1e-4);
    const GR_Box2d box = layer.getPlainBox();
    EXPECT_NEAR(box.GetMin().y, -descent, 1e-4);
    // The box of an empty text has no width, yet its top is at exactly 100 and not at the caret's
    // ascent.
    EXPECT_EQ(box.GetMax().y, 100.0);
    EXPECT_EQ(box.GetMin().x, 0.0);
    EXPECT_EQ(box.GetMax().x, 0.0);
    const std::vector<GR_TextLineMetrics> lines = Lines(layer);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].m_charCnt, 0);
}

TEST_F(TextLayout, AnIndentMovesTheFirstLineOnly)
{
    GR_TextLayer layer;
    Plain(layer, u"ab\rcd");
    layer.setIndent(10);
    std::vector<GR_Point2d> positions;
    layer.compCharPos(&positions);
    // The indent is cut to a whole unit: 10 * 5.787 = 57.87 becomes 57. Character 2 is the line
    // end, so character 3 is the c that starts the second line.
    EXPECT_NEAR(positions[0].x, std::trunc(10 * kUnitsPerPoint), 1e-9);
    EXPECT_NEAR(positions[3].x, 0.0, 1e-9);
    // The line's width counts the indent as well as the characters.
    EXPECT_NEAR(Lines(layer)[0].m_width, std::trunc(10 * kUnitsPerPoint) + Width(u"ab", 36), 1e-3);
}

TEST_F(TextLayout, FreeWidthAlignsOnTheOrigin)
{
    struct Case
    {
        GR_TextBlockFormat alignment;
        double start;
    };
    GR_TextLayer probe;
    Plain(probe, u"word");
    const double width = Width(u"word", 36);
    // With no fixed width the origin is the anchor: the text starts there, is centred on it or
    // ends at it. A word 400 wide would start at 0, -200 or -400.
    for (const Case& c : {Case{bfsLeft, 0.0}, Case{bfsCenter, -width / 2}, Case{bfsRight, -width}}) {
        GR_TextLayer layer;
        Plain(layer, u"word");
        layer.setAlignment(c.alignment);
        layer.setTransform(GR_Matrix2x3());
        std::vector<GR_Point2d> positions;
        layer.compCharPos(&positions);
        EXPECT_NEAR(positions[0].x, c.start, 1e-3) << c.alignment;
    }
}

TEST_F(TextLayout, LinesBreakAtTheWidth)
{
    const double word = Width(u"ab", 36);
    const double space = Width(u" ", 36);
    struct Case
    {
        const char* what;
        std::u16string text;
        double width;
        std::vector<int> counts;
        std::vector<bool> noTrailingSpace;
    };
    // A line's count includes the space or line end that closes it. In ab ab ab the first line has
    // 6 characters, two words and both spaces, although the width has room only for 5. The closing
    // space or line end turns m_noTrailingSpace false.
    const std::vector<Case> cases{
        {"words ending exactly at the width stay at the end of the text", u"ab ab", 2 * word + space, {5}, {true}},
        {"a space and another word break before the last word", u"ab ab ab", 2 * word + space, {6, 2}, {false, true}},
        {"a word wider than the line breaks inside", u"abababab", 2 * word + 1, {4, 4}, {true, true}},
        {"line ends always break", u"ab\rab", 1000, {3, 2}, {false, true}},
    };
    for (const Case& c : cases) {
        GR_TextLayer layer;
        Plain(layer, c.text);
        layer.setFixedWidth(true);
        // Layout works with a whole-number width, so a fraction is rounded up. Words 421.3 wide
        // would not fit in 421 and would break a line too early.
        layer.setTextWidth(std::ceil(c.width) == c.width ? c.width : std::ceil(c.width));
        const std::vector<GR_TextLineMetrics> lines = Lines(layer);
        std::vector<int> counts;
        std::vector<bool> trailing;
        for (const GR_TextLineMetrics& line : lines) {
            counts.push_back(line.m_charCnt);
            trailing.push_back(line.m_noTrailingSpace);
        }
        EXPECT_EQ(counts, c.counts) << c.what;
        EXPECT_EQ(trailing, c.noTrailingSpace) << c.what;
    }
}

TEST_F(TextLayout, JustifiedLinesSpreadTheSpareWidthButNotTheLast)
{
    GR_TextLayer layer;
    Plain(layer, u"ab ab ab\rab");
    layer.setAlignment(bfsJustify);
    layer.setFixedWidth(true);
    // Just wide enough for two words and a space, so the text falls into lines of 6, 3 and 2
    // characters starting at indices 0, 6 and 9.
    const int width = int(std::ceil(2 * Width(u"ab", 36) + Width(u" ", 36)));
    layer.setTextWidth(width);
    const std::vector<GR_TextLineMetrics> lines = Lines(layer);
    ASSERT_EQ(lines.size(), 3u);
    std::vector<GR_Point2d> positions;
    layer.compCharPos(&positions);
    // The first line's 6 characters include its trailing space. The 5 visible ones have 4 gaps
    // between them, hence the 2 taken off. Every gap gets a share, also those inside a word.
    const double gap = (width - lines[0].m_width) / (lines[0].m_charCnt - 2);
    EXPECT_NEAR(positions[1].x - positions[0].x, Width(u"a", 36) + gap, 1e-3);
    EXPECT_NEAR(positions[4].x - positions[3].x, Width(u"a", 36) + gap, 1e-3);
    // The line before a line end and the last line are not stretched.
    EXPECT_NEAR(positions[7].x - positions[6].x, Width(u"a", 36), 1e-3);
    EXPECT_NEAR(positions[10].x - positions[9].x, Width(u"a", 36), 1e-3);
}

TEST_F(TextLayout, TheCaretFollowsTheText)
{
    GR_TextLayer layer;
    Plain(layer, u"ab\r");
    const auto [ascent, descent] = m_reference.Heights(36);
    GR_Point2d caret[2];
    // Read straight after Plain, with no setCursor, and expected behind the line end.
    layer.compCursor(caret);
    EXPECT_NEAR(caret[0].x, 0.0, 1e-9) << "after a line end, at the start of the empty last line";
    // caret[1] is the upper end, so a negative y puts the whole caret below the first baseline.
    EXPECT_LT(caret[1].y, 0.0);
    layer.setCursor(1);
    layer.compCursor(caret);
    EXPECT_NEAR(caret[0].x, Width(u"a", 36), 1e-6);
    EXPECT_NEAR(caret[0].y, -descent, 1e-4);
    EXPECT_NEAR(caret[1].y, ascent, 1e-4);
}

TEST_F(TextLayout, HitTestsFindTheCharacterUnderThePoint)
{
    GR_TextLayer layer;
    Plain(layer, u"ab\rcd");
    std::vector<GR_Point2d> positions;
    layer.compCharPos(&positions);
    // Character 2 is the line end, so its position is where the visible part of the first line
    // stops.
    const double lineEnd = positions[2].x;
    const double y = 1.0;
    const double nextLine = positions[3].y + 1.0;
    struct Case
    {
        const char* what;
        GR_Point2d point;
        int caret;
    };
    // The caret goes before or after a character depending on which half is hit. The line end can
    // be hit too: 50 units past the text is still before it (2), 150 units is behind it (3), which
    // is also the start of the next line.
    const std::vector<Case> cases{
        {"left of the middle of a", {1.0, y}, 0},
        {"right of the middle of a", {Width(u"a", 36) * 0.75, y}, 1},
        {"right of b, before the line end", {lineEnd + 50.0, y}, 2},
        {"far right of the line", {lineEnd + 150.0, y}, 3},
        {"on the next line", {1.0, nextLine}, 3},
        {"right of the end of the text", {1000.0, nextLine}, 5},
    };
    for (const Case& c : cases) {
        // Starting from 0 each time makes the caret depend on this click alone.
        layer.setCursor(0);
        ASSERT_TRUE(layer.setCursorUnderMouse(c.point, true)) << c.what;
        EXPECT_EQ(layer.getSelection().getCursor().getCharPos(), c.caret) << c.what;
    }
    layer.setCursor(4);
    EXPECT_FALSE(layer.setCursorUnderMouse(GR_Point2d(1.0, positions[3].y - 500.0), true)) << "below the last line";
    // A miss must leave the cursor where it was.
    EXPECT_EQ(layer.getSelection().getCursor().getCharPos(), 4);

    layer.setCursorUnderMouse(GR_Point2d(1.0, y), true);
    // Passing true starts afresh at the point, while false keeps the origin and extends from it:
    // from 0 to 2 selects two characters.
    layer.setCursorUnderMouse(GR_Point2d(lineEnd + 50.0, y), false);
    EXPECT_EQ(layer.getSelectionCnt(), 2);
    layer.setCursorUnderMouse(GR_Point2d(1.0, y), false);
    EXPECT_EQ(layer.getSelectionCnt(), 0) << "a drag back to the origin clears the selection";
}

TEST_F(TextLayout, BoxesAndPlacement)
{
    GR_TextLayer layer;
    Plain(layer, u"ab");
    const GR_Box2d box = layer.getPlainBox();
    layer.applyTransform(GR_Matrix2x3::CreateScale(GR_Vector2d(2.0, 2.0)));
    layer.translate(GR_Vector2d(10.0, 20.0));
    GR_Point2d corners[4];
    layer.getTransfoBox(corners);
    EXPECT_NEAR(corners[0].x, 2 * box.GetMin().x + 10.0, 1e-9);
    EXPECT_NEAR(corners[2].y, 2 * box.GetMax().y + 20.0, 1e-9);
    EXPECT_EQ(layer.getLocation(), GR_Point2d(10.0, 20.0));
    layer.setTextWidth(50.0);
    // The width is given in placed units and kept in the layer's own, so a scale of 2 turns 50
    // into 25.
    EXPECT_EQ(layer.getTextWidth(), 25.0);
    layer.setTransform(GR_Matrix2x3::CreateScale(GR_Vector2d(0.0005, 1.0)));
    // Dividing here would give 80 / 0.0005 = 160000, but at this scale the call is ignored and 25
    // remains.
    layer.setTextWidth(80.0);
    EXPECT_EQ(layer.getTextWidth(), 25.0) << "a matrix that shrinks lengths to nothing keeps the width";
}

TEST_F(TextLayout, AlignmentInFreeWidthKeepsTheGlyphsInPlace)
{
    for (auto [from, to] :
         {std::pair{bfsLeft, bfsCenter}, std::pair{bfsCenter, bfsRight}, std::pair{bfsRight, bfsJustify}}) {
        GR_TextLayer layer;
        Plain(layer, u"keep");
        layer.applyTransform(GR_Matrix2x3::CreateRotate(0.4));
        layer.setAlignment(from);
        std::vector<GR_Point2d> before;
        layer.compCharPos(&before);
        // Copied before the change, because setAlignment changes the matrix too. Going from left
        // to centre moves the first character from 0 to minus half the width, and the placement
        // has to shift by as much along the rotated line. Only positions put through their own
        // matrix can be compared.
        const GR_Matrix2x3 matrixBefore = layer.getTransform();
        layer.setAlignment(to);
        std::vector<GR_Point2d> after;
        layer.compCharPos(&after);
        const GR_Point2d a = matrixBefore.Transform(before[0]);
        const GR_Point2d b = layer.getTransform().Transform(after[0]);
        EXPECT_NEAR(a.x, b.x, 1e-6);
        EXPECT_NEAR(a.y, b.y, 1e-6);
    }
}

TEST_F(TextLayout, RunsForExportEndAtLineEndsAndFormatChanges)
{
    GR_TextLayer layer;
    Plain(layer, u"ab\rcd");
    // Selects only character 4, the d, so that c and d differ in format.
    layer.setSelection(4, 1);
    layer.setBold(true);
    layer.setSelection(0, 0);
    GR_TextCursor cursor = layer.getTraversalCursor();
    std::vector<std::pair<std::u16string, unsigned>> runs;
    UT_String text;
    GR_TextCursorState state;
    unsigned position = 0;
    // getData moves the cursor on with each run and returns false when none is left. The line end
    // ends a run without being part of it, which is why the second run starts at 3 and not 2.
    while (layer.getData(cursor, text, state, position))
        runs.emplace_back(std::u16string(text), position);
    EXPECT_EQ(runs, (std::vector<std::pair<std::u16string, unsigned>>{{u"ab", 0}, {u"c", 3}, {u"d", 4}}));

    layer.setAlignment(bfsJustify);
    // The first loop used the cursor up, so a new one is needed.
    cursor = layer.getTraversalCursor();
    runs.clear();
    while (layer.getData(cursor, text, state, position))
        runs.emplace_back(std::u16string(text), position);
    EXPECT_EQ(runs.size(), 4u) << "justified text gives one run per character";
}

TEST_F(TextLayout, KerningIsScaledOnceAtEverySize)
{
    // At 144 both advance and kerning must be four times those at 36. A scale applied twice to the
    // kerning, or left out, could not match at both sizes.
    for (unsigned size : {36u, 144u}) {
        GR_TextLayer layer;
        MakeText(layer, u"AV", Sans(), size);
        std::vector<GR_Point2d> positions;
        layer.compCharPos(&positions);
        const double scale = size * kFontScale;
        EXPECT_NEAR(positions[1].x, (m_reference.Advance(u'A') + m_reference.Kerning(u'A', u'V')) * scale, 1e-9)
            << size;
    }
}

TEST_F(TextLayout, AFamilyWithoutFacesIsDrawnInTheDefaultFont)
{
    // Makes the family known by name without giving it a face, so it has an id but nothing to draw
    // with.
    FontManager::addFont(UT_String("Layout Missing Family"), 15);
    GR_TextLayer missing;
    MakeText(missing, u"ab", FontId("Layout Missing Family"), 36);
    GR_TextLayer fallback;
    MakeText(fallback, u"ab", 0, 36);
    std::vector<GR_Point2d> a;
    std::vector<GR_Point2d> b;
    missing.compCharPos(&a);
    fallback.compCharPos(&b);
    ASSERT_EQ(a.size(), 2u);
    // Equality is exact, since both layers should be measured with the very same font, id 0.
    EXPECT_EQ(a, b);
    EXPECT_GT(a[1].x, 0.0) << "the text does not vanish";
    // Only the drawing falls back: the record keeps the family that was asked for.
    EXPECT_EQ(Formatted(missing.getRecords())[0].state.m_font, FontId("Layout Missing Family"));
    EXPECT_GT(missing.getDrawing(nullptr)->GetTopLayer()->GetStrokeCount(), 0);
}
