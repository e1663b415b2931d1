/*
 * Lays out a text layer's record stream in lines and answers with line metrics, a bounding box,
 * glyphs, selection boxes, character points or a caret. The public methods fill one output pointer
 * and call frameMaker, which checks that output and runs a GR_TextFrameMaker. A positioning pass
 * first needs the finished lines, from a nested foLines pass or from the caller, and then breaks
 * by their character counts instead of measuring again. Both kinds of pass go through Character,
 * so pen movement and measured widths come from the same kerning and advances. The running layout
 * state sits in the inherited GR_TextLayoutFlow, which lets a mark save it and a later pass resume
 * from it.
 */
#include "graphics/text/GR_TextCursor.h"

#include "graphics/font/FM_const_StrokeIterator.h"
#include "graphics/text/GR_TextGlyphDrawer.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace GR_TextRecords;

namespace {

// Layer units per font point, and the glyph scale per point of size: the font service answers at 72 points in
// 1/64 point, so a character of s points is drawn through a uniform scale of s * kFontScaleFactor.
constexpr double dWorldUnitsPerFontPoint = 5.787037037037037;
// This is dWorldUnitsPerFontPoint / (72 * 64), or 5.787037 / 4608. At 36 points the scale is about
// 0.04521, so 4608 font units become about 208.33 layer units, which equals 36 * 5.787037. Change
// both constants together, or glyphs no longer match tracking, indent and line spacing.
constexpr double dFontScaleFactor = 0.0012558674125514402;
constexpr float kDesignSize = FontManager::kDesignSize;
constexpr double kFreshLineHeight = 100.0;
constexpr double kLineEndHitOffset = 100.0;

// Indexed by bold as 1 plus italic as 2, so bold italic is entry 3. ppcStyle must keep the same
// order, because one index reads both tables.
constexpr FontManager::FontStyle_ pFontStyle[4] = {FontManager::fsRegular, FontManager::fsBold, FontManager::fsItalic,
                                                   FontManager::fsBoldItalic};
constexpr const char* ppcStyle[4] = {"PLAIN", "BOLD", "ITALIC", "BOLD_ITALIC"};

// Counts and widths add up while heights take the maximum. The line-end and trailing-space flags
// are not merged, so the code that closes a line has to set them itself.
void AccumulateLineMetrics(GR_TextLineMetrics& into, const GR_TextLineMetrics& from)
{
    into.m_charCnt += from.m_charCnt;
    into.m_width += from.m_width;
    into.m_ascent = std::max(into.m_ascent, from.m_ascent);
    into.m_descent = std::max(into.m_descent, from.m_descent);
}

// Without a matrix the point stays in layout coordinates.
GR_Point2d Through(const GR_Matrix2x3* matrix, const GR_Point2d& point)
{
    return matrix ? matrix->Transform(point) : point;
}

// All four corners are transformed, since under a rotation or shear the box's min and max corners
// alone need not reach the extremes. An empty box gives an empty result.
GR_Box2d TextLayout_PlacedBox(const GR_Box2d& box, const GR_Matrix2x3& placed)
{
    GR_Box2d result;
    if (box.IsEmpty())
        return result;
    result.AddClosed(placed.Transform(box.GetMin()));
    result.AddClosed(placed.Transform(box.GetMax()));
    result.AddClosed(placed.Transform(GR_Point2d(box.GetMin().x, box.GetMax().y)));
    result.AddClosed(placed.Transform(GR_Point2d(box.GetMax().x, box.GetMin().y)));
    return result;
}

// The comparison is exact, without a tolerance: the smallest difference in placement counts as a
// change.
bool TextLayout_SameMatrix(const GR_Matrix2x3& a, const GR_Matrix2x3& b)
{
    return a.m00 == b.m00 && a.m01 == b.m01 && a.m10 == b.m10 && a.m11 == b.m11 && a.m20 == b.m20 && a.m21 == b.m21;
}

} // namespace

// Compares what decides the drawn shape. The line index and the placed box are left out: a glyph
// that lands at the same place on another line still counts as the same drawing, and the box
// follows from the character, font, style and matrix.
bool GR_TextPlacedGlyph::SameDrawing(const GR_TextPlacedGlyph& other) const
{
    return m_char == other.m_char && m_font == other.m_font && m_style == other.m_style &&
           m_fillColor == other.m_fillColor && TextLayout_SameMatrix(m_placed, other.m_placed);
}

// The style argument is output only: it is overwritten with the requested style before the font
// manager may replace it. A replaced style still answers true, with a message on stderr; false
// means the font manager could not resolve the font at all.
bool GR_TextCursor::fixFontStyle(unsigned font, bool bold, bool italic, FontManager::FontStyle_& style)
{
    const int requested = (bold ? 1 : 0) + (italic ? 2 : 0);
    style = pFontStyle[requested];
    if (FontManager::fixFontStyle(font, style) != FontManager::rcSuccess)
        return false;
    if (style != pFontStyle[requested]) {
        UT_String name;
        FontManager::getFontName(font, name);
        std::fprintf(stderr, "Font %s, style %s not available\n", name.utf8().c_str(), ppcStyle[requested]);
    }
    return true;
}

// One layout pass over the text (see GR_TextCursor::frameMaker); its flow is what a mark keeps.
class GR_TextFrameMaker : private GR_TextLayoutFlow
{
public:
    using Op = GR_TextCursor::_FrameOps;

    // Settings and outputs are kept by reference, so both must outlive the pass.
    GR_TextFrameMaker(const GR_TextCursor& cursor, Op op, const GR_Matrix2x3* matrix, int first, int last,
                      const GR_TextFrameSettings& settings, const GR_TextFrameOutputs& outputs)
        : m_cursor(cursor), m_op(op), m_matrix(matrix), m_first(first), m_last(last), m_settings(settings),
          m_out(outputs)
    {
    }

    bool Run();

private:
    struct Glyph
    {
        // Set when both the box and the strokes were obtained. The box can be filled while this is
        // false, and Character may still derive an advance from it.
        bool has = false;
        GR_Box2d box;
        FM_const_StrokeIterator begin;
        FM_const_StrokeIterator end;
    };

    // Every operation but foLines places characters and therefore needs the finished line table.
    bool Positioning() const { return m_op != GR_TextCursor::foLines; }
    const GR_TextLineMetrics& Line(std::size_t index) const
    {
        // An index past the last line reads as an empty line with no characters and no height, so
        // WrapLine can ask for the next line without a bounds check.
        static const GR_TextLineMetrics s_none;
        return index < m_lines.size() ? m_lines[index] : s_none;
    }
    double AlignedStart(const GR_TextLineMetrics& line) const;
    void WrapLine();
    void StartRun(const GR_TextCursorState& state);
    // The font's ascent and descent at the run's size, in layer units; false without metrics.
    bool FontHeights(double& ascent, double& descent) const;
    bool Character(unsigned short character);
    // Whether a mark is taken before the character: after each finished line in the line pass, before each
    // character that starts a line in a positioning pass. False, with the pass to end, when m_stopAt says so.
    bool PassMark(int index);
    GR_TextLayoutFlow Flow() const;
    void Restore(const GR_TextLayoutFlow& flow);
    void ManageLineMetrix(unsigned short character);
    bool Finish();

    const GR_TextCursor& m_cursor;
    const Op m_op;
    const GR_Matrix2x3* const m_matrix;
    const int m_first;
    const int m_last;
    const GR_TextFrameSettings& m_settings;
    const GR_TextFrameOutputs& m_out;

    // The finished lines a positioning pass follows. A line pass leaves this empty and writes to
    // m_out.m_lines.
    std::vector<GR_TextLineMetrics> m_lines;
    double m_spacing = 0.0;
    int m_index = 0;
    // The character the pass started at (-1: the first) and the lines finished at the last mark of a line pass.
    int m_resumeIndex = -1;
    std::size_t m_linesAtMark = 0;

    // The format is not part of the flow, so a mark does not carry it; a resumed pass rebuilds it
    // by applying the markers from the start of the stream.
    GR_TextCursorState m_state;
    GR_TextCursorState m_lastRunState;
    // The font and style actually used for drawing, after any fallback; they can differ from those
    // in m_state.
    unsigned m_font = 0;
    FontManager::FontStyle_ m_style = FontManager::fsRegular;
    bool m_hasFont = false;
    GR_Matrix2x3 m_glyphMatrix;
};

// With width 600 and a line of 200, centred text starts at 200 and right-aligned text at 400.
// Without a frame width the width counts as 0, so a centred line straddles the origin and a
// right-aligned one ends there. Left and justified lines start at 0.
double GR_TextFrameMaker::AlignedStart(const GR_TextLineMetrics& line) const
{
    const double width = std::max(m_settings.m_width, 0);
    if (m_settings.m_alignment == bfsCenter)
        return (width - line.m_width) * 0.5;
    if (m_settings.m_alignment == bfsRight)
        return width - line.m_width;
    return 0.0;
}

// Moves the pen but leaves m_lineIndex alone, so callers increment it afterwards. With a descent
// of 40, a next ascent of 160 and a spacing of 10, the baseline drops by 210.
void GR_TextFrameMaker::WrapLine()
{
    const GR_TextLineMetrics& current = Line(m_lineIndex);
    const GR_TextLineMetrics& next = Line(m_lineIndex + 1);
    // The horizontal position is assigned, not added. This drops the indent, which applies to the
    // first line alone, and any kerning already applied before the wrapping character.
    m_pen.m20 = AlignedStart(next);
    m_pen.m21 -= current.m_descent + next.m_ascent + m_spacing;
}

void GR_TextFrameMaker::StartRun(const GR_TextCursorState& state)
{
    // The state is remembered as requested, before the fallback, because Finish starts this run
    // again to get the height at the end of the text.
    m_lastRunState = state;
    // Text in a family this machine lacks is drawn in the default font; it keeps its own font id.
    m_font = state.m_font;
    m_hasFont = GR_TextCursor::fixFontStyle(m_font, state.m_bold, state.m_italic, m_style);
    if (!m_hasFont && m_font != GR_TextCursorState::uiDefaultFontID) {
        m_font = GR_TextCursorState::uiDefaultFontID;
        m_hasFont = GR_TextCursor::fixFontStyle(m_font, state.m_bold, state.m_italic, m_style);
    }
    const double scale = state.m_size * dFontScaleFactor;
    m_glyphMatrix = GR_Matrix2x3::CreateScale(GR_Vector2d(scale, scale));
}

// Callers ignore the result and rely on both values being zeroed first: without metrics the text
// simply has no height.
bool GR_TextFrameMaker::FontHeights(double& ascent, double& descent) const
{
    ascent = 0.0;
    descent = 0.0;
    const FontManager::SizeMetrics* metrics = nullptr;
    const FontManager::GenMetrix* general = nullptr;
    if (!m_hasFont || FontManager::getFontInfo(m_font, m_style, metrics, general) != FontManager::rcSuccess)
        return false;
    // Both heights go through one transform as a vector. This works because the glyph matrix is a
    // pure scale, which does not mix x and y. The descender is negative below the baseline and is
    // turned into a positive distance.
    const GR_Vector2d heights = m_glyphMatrix.Transform(GR_Vector2d(metrics->m_descender, metrics->m_ascender));
    descent = heights.x < 0 ? -heights.x : 0.0;
    ascent = heights.y > 0 ? heights.y : 0.0;
    return true;
}

GR_TextLayoutFlow GR_TextFrameMaker::Flow() const
{
    return *this;
}

// Assigns the base part only; the line table, format state and character index stay as they are.
void GR_TextFrameMaker::Restore(const GR_TextLayoutFlow& flow)
{
    static_cast<GR_TextLayoutFlow&>(*this) = flow;
}

bool GR_TextFrameMaker::PassMark(int index)
{
    // The mark a pass resumed from is not reported a second time.
    if ((!m_out.m_marks && !m_out.m_stopAt) || index == m_resumeIndex)
        return true;
    std::size_t lines = 0;
    // This runs before Character folds in the new character, so the three counts cover what is
    // already on the line. With 4 placed on a line of 5, the next one still fits and gives no
    // mark; with 5 placed, it starts a new line and does.
    if (Positioning()) {
        // The character wraps (see Character) when the line holds all its characters already.
        const int onLine = m_line.m_charCnt + m_word.m_charCnt + m_char.m_charCnt;
        if (onLine + 1 <= Line(m_lineIndex).m_charCnt)
            return true;
        lines = m_lineIndex + 1;
    } else {
        // A line pass gives a mark when the line list has grown since the last one. The index is
        // that of the next character to read, which may lie inside a word already pending for the
        // new line; the saved flow holds that word.
        if (m_out.m_lines->size() == m_linesAtMark)
            return true;
        lines = m_linesAtMark = m_out.m_lines->size();
    }
    const GR_TextLayoutMark mark{index, lines, Flow()};
    // The callback is asked before the mark is stored, so the mark that stops the pass is not
    // added to m_marks.
    if (m_out.m_stopAt && m_out.m_stopAt(mark))
        return false;
    if (m_out.m_marks)
        m_out.m_marks->push_back(mark);
    return true;
}

// Prepares the line table and the pen, then walks the stream. Boxes are cleared here, but lines,
// points, glyphs and marks are appended to whatever their vectors already hold. When Character
// ends the pass early, the result is still true and Finish is skipped.
bool GR_TextFrameMaker::Run()
{
    if (Positioning() && m_out.m_knownLines) {
        m_lines = *m_out.m_knownLines;
    } else if (Positioning()) {
        // The nested pass gets the same settings but its own outputs, with just the line list set,
        // so the caller's marks and callback are not passed to it.
        GR_TextFrameOutputs prePass;
        prePass.m_lines = &m_lines;
        GR_TextFrameMaker lines(m_cursor, GR_TextCursor::foLines, m_matrix, m_first, m_last, m_settings, prePass);
        if (!lines.Run())
            return false;
    }
    if (m_out.m_boxes)
        m_out.m_boxes->clear();
    // Distances are cut to whole layer units: 5 points give 28.935, which becomes 28.
    const double indent = std::trunc(m_settings.m_indent * dWorldUnitsPerFontPoint);
    m_spacing = std::trunc(m_settings.m_lineSpacing * dWorldUnitsPerFontPoint);
    m_pen = GR_Matrix2x3::CreateTranslate(GR_Vector2d(indent, 0.0));
    // The indent counts towards the first line's width, so that line wraps earlier and aligns
    // correctly. With width 600, indent 28 and 172 of text, the line measures 200; right alignment
    // starts it at 28 + 400 = 428 and it ends at 600.
    m_line.m_width = static_cast<float>(indent);
    if (Positioning() && !m_lines.empty())
        m_pen.m20 += AlignedStart(m_lines.front());
    if (m_op == GR_TextCursor::foLines)
        m_linesAtMark = m_out.m_lines->size();
    // Must come after the setup above, since the saved flow replaces the starting pen and line.
    if (m_out.m_resume) {
        Restore(m_out.m_resume->m_flow);
        m_resumeIndex = m_out.m_resume->m_index;
        m_linesAtMark = m_out.m_resume->m_lines;
    }

    // Walk the stream from its start: markers change the state, data records give characters.
    const Stream& stream = m_cursor.getStream();
    for (std::size_t offset = 0; offset < stream.size();) {
        const std::size_t length = RecordLength(stream, offset);
        // A damaged tail ends the text like the end of the stream.
        if (length == 0)
            break;
        if (stream[offset] != ctData) {
            m_state.Apply(stream[offset], MarkerValue(stream, offset));
            offset += length;
            continue;
        }
        // Also done for a run that will be skipped entirely, so that m_lastRunState is right when
        // the pass reaches the end.
        StartRun(m_state);
        std::size_t at = offset + kDataHeaderSize;
        // Characters before the one the pass resumes at were laid out by the pass the mark came from.
        if (m_index < m_resumeIndex) {
            const std::size_t skipped =
                std::min<std::size_t>((offset + length - at) / iCharSize, std::size_t(m_resumeIndex - m_index));
            m_index += static_cast<int>(skipped);
            at += skipped * iCharSize;
        }
        for (; at < offset + length; at += iCharSize) {
            // Characters are stored low byte first: bytes 0x41 0x01 give 0x0141.
            const auto character = static_cast<unsigned short>(stream[at] | (stream[at + 1] << 8));
            if (!Character(character))
                return true;
        }
        offset += length;
    }
    return Finish();
}

// Answers false when the pass ends here: the caret was found, or m_stopAt ended it.
bool GR_TextFrameMaker::Character(unsigned short c)
{
    if (!PassMark(m_index))
        return false;
    const int index = m_index++;
    Glyph glyph;
    if (c != GR_TextCursor::usEol && m_hasFont &&
        FontManager::getCharBox(m_font, m_style, c, glyph.box) == FontManager::rcSuccess)
        glyph.has = FontManager::getChar(m_font, m_style, c, glyph.begin, glyph.end) == FontManager::rcSuccess;

    // The previous character joins the word only now. Keeping the newest one apart lets
    // ManageLineMetrix break the line in front of it.
    AccumulateLineMetrics(m_word, m_char);
    m_char = GR_TextLineMetrics{1, 0.0f, 0.0f, 0.0f, false, c == GR_TextCursor::usEol};

    // The other operations take line heights from the line table and do not need them per
    // character.
    if (m_op == GR_TextCursor::foLines || m_op == GR_TextCursor::foCursor) {
        double ascent = 0.0;
        double descent = 0.0;
        FontHeights(ascent, descent);
        m_char.m_ascent = static_cast<float>(ascent);
        m_char.m_descent = static_cast<float>(descent);
    }

    // Pair kerning is asked at the design size and scaled once, by the glyph matrix, like every font value.
    if (m_state.m_kerning && m_previous != 0 && m_hasFont) {
        int32_t horizontal = 0;
        int32_t vertical = 0;
        FontManager::getKerning(m_font, m_style, m_previous, c, kDesignSize, horizontal, vertical);
        const GR_Vector2d kerning = m_glyphMatrix.Transform(GR_Vector2d(horizontal, vertical));
        m_pen.Translate(kerning);
        m_word.m_width += static_cast<float>(kerning.x);
    }
    // Tracking is given in font points, so 3 moves the pen by about 17.36 layer units. It is
    // applied before the character, and so also before the first one.
    if (m_state.m_kerningValue != 0) {
        const double tracking = m_state.m_kerningValue * dWorldUnitsPerFontPoint;
        m_pen.Translate(GR_Vector2d(tracking, 0.0));
        m_word.m_width += static_cast<float>(tracking);
    }

    if (Positioning()) {
        const int onLine = m_line.m_charCnt + m_word.m_charCnt + m_char.m_charCnt;
        const GR_TextLineMetrics& current = Line(m_lineIndex);
        // Justification spreads the free width over the gaps between characters, not just over
        // spaces. It skips lines closed by a line end and the last line.
        if (m_settings.m_alignment == bfsJustify && m_settings.m_width > 0 && onLine >= 2 && !current.m_eolEnded &&
            m_lineIndex + 1 < m_lines.size()) {
            // A trailing space takes no gap. For 11 characters including one, 9 gaps remain; with
            // width 600 and a line of 555, each gets 5 units. The max below keeps a line that is
            // too wide from being squeezed.
            const int gaps = current.m_charCnt - 1 - (current.m_noTrailingSpace ? 0 : 1);
            if (gaps > 0)
                m_pen.m20 += std::max(0.0, (m_settings.m_width - double(current.m_width)) / gaps);
        }
        // The character is one more than the line holds, so it opens the next line. The line's
        // selection box is handed out first, giving at most one box per line. m_char keeps its
        // count of 1, as it is now the first character there.
        if (onLine > current.m_charCnt) {
            if (m_out.m_boxes && !m_selectionBox.IsEmpty())
                m_out.m_boxes->push_back(m_selectionBox);
            m_selectionBox.Clear();
            WrapLine();
            ++m_lineIndex;
            m_line.m_charCnt = 0;
            m_word.m_charCnt = 0;
        }
    }

    // Checked after the wrap, so a caret in front of a line's first character appears on that
    // line, not at the end of the one before. Entry 0 is the bottom and entry 1 the top. A
    // position that no character matches is left to Finish.
    if (m_op == GR_TextCursor::foCursor && index == m_cursor.getCharPos()) {
        m_out.m_caret[0] = Through(m_matrix, GR_Point2d(m_pen.m20, m_pen.m21 - m_char.m_descent));
        m_out.m_caret[1] = Through(m_matrix, GR_Point2d(m_pen.m20, m_pen.m21 + m_char.m_ascent));
        return false;
    }

    // The range is half open: 2 to 5 selects characters 2, 3 and 4, and equal bounds select
    // nothing.
    const bool selected = m_first <= index && index < m_last;
    const bool visible = glyph.has && c != GR_TextCursor::usEol && c != 32;
    if (m_out.m_boxes && visible && selected) {
        double ascent = 0.0;
        double descent = 0.0;
        FontHeights(ascent, descent);
        m_char.m_ascent = static_cast<float>(ascent);
        m_char.m_descent = static_cast<float>(descent);
        const GR_Point2d low = m_glyphMatrix.Transform(glyph.box.GetMin());
        const GR_Point2d high = m_glyphMatrix.Transform(glyph.box.GetMax());
        // The box spans at least the font's descent to its ascent, so low letters do not make it
        // shorter; a glyph that reaches further still enlarges it.
        m_selectionBox.AddClosed(m_pen.Transform(GR_Point2d(low.x, std::min(low.y, -descent))));
        m_selectionBox.AddClosed(m_pen.Transform(GR_Point2d(high.x, std::max(high.y, ascent))));
    }

    if (m_op == GR_TextCursor::foPlainBox && visible) {
        // The plain box is measured in layout coordinates, without m_matrix. Two corners are
        // enough because this matrix only scales and moves.
        const GR_Matrix2x3 placed = m_glyphMatrix * m_pen;
        m_out.m_box->AddClosed(placed.Transform(glyph.box.GetMin()));
        m_out.m_box->AddClosed(placed.Transform(glyph.box.GetMax()));
    }
    if ((m_op == GR_TextCursor::foBuildLayer || (m_op == GR_TextCursor::foBuildSelection && selected)) && glyph.has &&
        c != GR_TextCursor::usEol) {
        // The order matters: scale the glyph, move it to the pen, then apply the caller's matrix.
        // With the first two swapped, the pen position would be scaled as well.
        GR_Matrix2x3 placed = m_glyphMatrix * m_pen;
        if (m_matrix)
            placed *= *m_matrix;
        // A glyph list takes precedence over drawing when both outputs are given.
        if (m_out.m_glyphs)
            m_out.m_glyphs->push_back({m_lineIndex, c, m_font, m_style, m_state.m_fillColor, placed,
                                       TextLayout_PlacedBox(glyph.box, placed)});
        else
            GR_TextGlyphDrawer::Draw(*m_out.m_layer, glyph.begin, glyph.end, placed, m_state.m_fillColor);
    }
    // Gives one baseline point per character, line ends included, taken before the advance.
    if (m_op == GR_TextCursor::foCharPositions)
        m_out.m_points->push_back(Through(m_matrix, GR_Point2d(m_pen.m20, m_pen.m21)));

    // The advance: a line end has none.
    if (c == GR_TextCursor::usEol) {
        // Hit points also come one per character: half the advance for ordinary characters, a
        // fixed distance to the right for a line end, so indexes match the text.
        if (m_op == GR_TextCursor::foHitPoints)
            m_out.m_points->push_back(Through(m_matrix, GR_Point2d(m_pen.m20 + kLineEndHitOffset, m_pen.m21)));
    } else {
        // Without glyph info the advance falls back to the right edge of a non-empty box, so
        // 1523.7 gives 1523. With neither, the character takes no width.
        double advance = 0.0;
        FontManager::GlyphInfo info;
        if (m_hasFont && FontManager::getGlyphInfo(m_font, m_style, c, info) == FontManager::rcSuccess)
            advance = info.m_advance;
        else if (!glyph.box.IsEmpty() &&
                 glyph.box.GetMax().x - glyph.box.GetMin().x + glyph.box.GetMax().y - glyph.box.GetMin().y > 0.0)
            // Whole units, as the glyph tables hold them; floored in floating point, where a box of any size fits.
            advance = std::floor(std::max(glyph.box.GetMax().x, 0.0));
        const GR_Vector2d step = m_glyphMatrix.Transform(GR_Vector2d(advance, 0.0));
        if (m_op == GR_TextCursor::foHitPoints)
            m_out.m_points->push_back(Through(m_matrix, GR_Point2d(m_pen.m20 + step.x * 0.5, m_pen.m21)));
        m_pen.Translate(step);
        m_char.m_width = static_cast<float>(step.x);
    }

    // Line breaking happens here alone; in a positioning pass the counters serve only to count
    // characters against the line table.
    if (m_op == GR_TextCursor::foLines)
        ManageLineMetrix(c);
    m_previous = c;
    return true;
}

// Moves the pending word into the line at a space, closes the line at a line end, and otherwise
// breaks once the width is exceeded. Without a frame width, only line ends break.
void GR_TextFrameMaker::ManageLineMetrix(unsigned short c)
{
    const double width = m_settings.m_width;
    if (c == 32) {
        m_trailingWidth = m_char.m_width;
        // A word that reaches the width stays pending with its space: the line breaks before it.
        if (width > 0 && m_line.m_width + m_word.m_width >= width)
            return;
        AccumulateLineMetrics(m_line, m_word);
        AccumulateLineMetrics(m_line, m_char);
        // Kept so that the width of this space can be removed if the line breaks after it.
        m_lastSpaceWidth = m_char.m_width;
        m_word = GR_TextLineMetrics();
        m_char = GR_TextLineMetrics();
        return;
    }
    if (c == GR_TextCursor::usEol) {
        AccumulateLineMetrics(m_line, m_word);
        AccumulateLineMetrics(m_line, m_char);
        m_line.m_eolEnded = true;
        m_out.m_lines->push_back(m_line);
        m_line = m_word = m_char = GR_TextLineMetrics();
        return;
    }
    // A line that fills the width exactly still fits.
    if (width <= 0 || m_line.m_width + m_word.m_width + m_char.m_width <= width)
        return;
    if (m_line.m_charCnt > 0) {
        // The pending word goes on to the next line; the trailing space stays counted but not measured.
        m_line.m_width -= m_lastSpaceWidth;
        m_out.m_lines->push_back(m_line);
        m_line = GR_TextLineMetrics();
    } else {
        // A word wider than the line breaks before the character that overflows.
        GR_TextLineMetrics broken = m_word;
        broken.m_noTrailingSpace = true;
        m_out.m_lines->push_back(broken);
        m_word = GR_TextLineMetrics();
    }
}

// Handles what follows the last character. It is not reached when the caret was found earlier or
// the callback stopped the pass.
bool GR_TextFrameMaker::Finish()
{
    const GR_TextCursor::_FrameOps op = m_op;
    if (op == GR_TextCursor::foPlainBox || op == GR_TextCursor::foLines || op == GR_TextCursor::foCursor) {
        // The caret at the end takes the height of the last run (of the default state without text).
        StartRun(m_lastRunState);
        double ascent = 0.0;
        double descent = 0.0;
        FontHeights(ascent, descent);
        m_char.m_ascent = static_cast<float>(ascent);
        m_char.m_descent = static_cast<float>(descent);
    }
    if (op == GR_TextCursor::foPlainBox || op == GR_TextCursor::foCursor) {
        const int onLine = m_line.m_charCnt + m_word.m_charCnt + m_char.m_charCnt;
        // After a final line end the position belongs to the fresh line below, which has no
        // characters of its own.
        if (onLine == Line(m_lineIndex).m_charCnt && m_previous == GR_TextCursor::usEol) {
            WrapLine();
            ++m_lineIndex;
        }
        const GR_Point2d bottom(m_pen.m20, m_pen.m21 - m_char.m_descent);
        const GR_Point2d top(m_pen.m20, m_pen.m21 + m_char.m_ascent);
        if (op == GR_TextCursor::foPlainBox) {
            GR_Box2d& box = *m_out.m_box;
            // Extends the box down to the last line's descent. Without a frame width it also
            // reaches the pen, which takes in trailing spaces that draw nothing.
            if (bottom.y < box.GetMin().y)
                box.AddClosed(GR_Point2d(box.GetMin().x, bottom.y));
            if (m_settings.m_width <= 0 && bottom.x > box.GetMax().x)
                box.AddClosed(GR_Point2d(bottom.x, box.GetMax().y));
        } else {
            m_out.m_caret[0] = Through(m_matrix, bottom);
            m_out.m_caret[1] = Through(m_matrix, top);
        }
        return true;
    }
    if (op == GR_TextCursor::foLines) {
        // The last line is added even when empty, so empty text gives one line and text ending in
        // a line end gives an extra one, both with the last run's height. A trailing space is
        // again counted but not measured.
        GR_TextLineMetrics last = m_line;
        AccumulateLineMetrics(last, m_word);
        AccumulateLineMetrics(last, m_char);
        last.m_eolEnded = false;
        last.m_noTrailingSpace = m_previous != 32;
        if (m_previous == 32)
            last.m_width -= m_trailingWidth;
        m_out.m_lines->push_back(last);
    }
    if (m_out.m_boxes && !m_selectionBox.IsEmpty())
        m_out.m_boxes->push_back(m_selectionBox);
    return true;
}

// Rejects a missing output before any layout, then runs the pass.
bool GR_TextCursor::frameMaker(_FrameOps operation, const GR_Matrix2x3* matrix, int first, int last,
                               const GR_TextFrameSettings& settings, const GR_TextFrameOutputs& outputs) const
{
    switch (operation) {
    case foPlainBox:
        if (!outputs.m_box)
            return false;
        outputs.m_box->Clear();
        // These two points give empty text a box of height 100 and give Finish valid bounds to
        // compare with.
        outputs.m_box->AddClosed(GR_Point2d(0.0, 0.0));
        outputs.m_box->AddClosed(GR_Point2d(0.0, kFreshLineHeight));
        break;
    case foBuildLayer:
        if (!outputs.m_layer && !outputs.m_glyphs)
            return false;
        break;
    case foBuildSelection:
        if (!outputs.m_layer)
            return false;
        break;
    case foSelectionBoxes:
        if (!outputs.m_boxes)
            return false;
        break;
    case foLines:
        if (!outputs.m_lines)
            return false;
        break;
    case foCharPositions:
    case foHitPoints:
        if (!outputs.m_points)
            return false;
        break;
    case foCursor:
        if (!outputs.m_caret)
            return false;
        break;
    }
    // The move to the first character is tried on a copy, so this cursor keeps its position, which
    // the caret operation reads.
    GR_TextCursor walker = *this;
    if (!walker.goToFirstChar())
        return false;
    GR_TextFrameMaker maker(*this, operation, matrix, first, last, settings, outputs);
    return maker.Run();
}

bool GR_TextCursor::getPlainBox(GR_Box2d& box, const GR_TextFrameSettings& settings) const
{
    GR_TextFrameOutputs outputs;
    outputs.m_box = &box;
    if (!frameMaker(foPlainBox, nullptr, 0, 0, settings, outputs)) {
        box.Clear();
        return false;
    }
    // A narrower box is widened to the frame: one from 0 to 340 with width 600 ends at 600.
    if (settings.m_width > 0 && box.GetMax().x - box.GetMin().x < settings.m_width)
        box.AddClosed(GR_Point2d(box.GetMin().x + settings.m_width, box.GetMax().y));
    return true;
}

// On failure the width argument is left untouched. The matrix does not affect the result, since
// line metrics stay in layout units.
bool GR_TextCursor::getMaxLineWidth(float& width, const GR_Matrix2x3* matrix,
                                    const GR_TextFrameSettings& settings) const
{
    std::vector<TextMetrix_> lines;
    if (!compLines(&lines, matrix, settings) || lines.empty())
        return false;
    width = 0.0f;
    for (const TextMetrix_& line : lines)
        width = std::max(width, line.m_width);
    return true;
}

bool GR_TextCursor::buildLayer(GR_Layer* layer, const GR_Matrix2x3* matrix, const GR_TextFrameSettings& settings) const
{
    GR_TextFrameOutputs outputs;
    outputs.m_layer = layer;
    return frameMaker(foBuildLayer, matrix, 0, 0, settings, outputs);
}

// Uses the layer operation with a list in place of a layer. No matrix is passed, so placements are
// in layout coordinates.
bool GR_TextCursor::listGlyphs(std::vector<GR_TextPlacedGlyph>* glyphs, const GR_TextFrameSettings& settings) const
{
    GR_TextFrameOutputs outputs;
    outputs.m_glyphs = glyphs;
    return frameMaker(foBuildLayer, nullptr, 0, 0, settings, outputs);
}

bool GR_TextCursor::compCharPos(std::vector<GR_Point2d>* points, const GR_Matrix2x3* matrix,
                                const GR_TextFrameSettings& settings) const
{
    GR_TextFrameOutputs outputs;
    outputs.m_points = points;
    return frameMaker(foCharPositions, matrix, 0, 0, settings, outputs);
}

// The caret argument must point to two points, bottom then top.
bool GR_TextCursor::compCursor(GR_Point2d* caret, const GR_Matrix2x3* matrix,
                               const GR_TextFrameSettings& settings) const
{
    GR_TextFrameOutputs outputs;
    outputs.m_caret = caret;
    return frameMaker(foCursor, matrix, 0, 0, settings, outputs);
}

bool GR_TextCursor::compLines(std::vector<TextMetrix_>* lines, const GR_Matrix2x3* matrix,
                              const GR_TextFrameSettings& settings) const
{
    GR_TextFrameOutputs outputs;
    outputs.m_lines = lines;
    return frameMaker(foLines, matrix, 0, 0, settings, outputs);
}
