/*
 * Lays text out in two passes, one that finds the lines and one that places glyphs on them, and
 * draws the placed glyphs as strokes. Both passes leave marks, snapshots of their state at
 * character positions. After an edit the old and new texts are compared, each pass resumes from a
 * mark at or before the change and stops where it meets an old mark in a matching state, and the
 * strokes of the lines between are replaced. This rests on m_strokeCounts matching the layer's
 * stroke list line by line, so the list must not change between Build and Update.
 */
#include "graphics/text/GR_TextGlyphLayout.h"

#include "graphics/canvas/VS_CanvasObjManager.h"
#include "graphics/drawing/GR_CreationSerial.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/font/FM_const_StrokeIterator.h"
#include "graphics/text/GR_TextGlyphDrawer.h"

#include <algorithm>
#include <memory>

using namespace GR_TextRecords;

namespace {

// The figures are compared exactly, with no tolerance: a needless mismatch merely costs more
// layout, while a loose match would keep lines that have moved.
bool SameLine(const GR_TextLineMetrics& a, const GR_TextLineMetrics& b)
{
    return a.m_charCnt == b.m_charCnt && a.m_width == b.m_width && a.m_ascent == b.m_ascent &&
           a.m_descent == b.m_descent && a.m_noTrailingSpace == b.m_noTrailingSpace && a.m_eolEnded == b.m_eolEnded;
}

// Whether the lines from a and from b on are the same lines.
bool SameLinesFrom(const std::vector<GR_TextLineMetrics>& a, std::size_t fromA,
                   const std::vector<GR_TextLineMetrics>& b, std::size_t fromB)
{
    if (fromA > a.size() || fromB > b.size() || a.size() - fromA != b.size() - fromB)
        return false;
    return std::equal(a.begin() + static_cast<std::ptrdiff_t>(fromA), a.end(),
                      b.begin() + static_cast<std::ptrdiff_t>(fromB), SameLine);
}

std::size_t CommonLines(const std::vector<GR_TextLineMetrics>& a, const std::vector<GR_TextLineMetrics>& b)
{
    const std::size_t count = std::min(a.size(), b.size());
    // Counts equal lines from the front and stops at the first difference: lines A B C against A B
    // D C give 2, although both end in C.
    std::size_t same = 0;
    while (same < count && SameLine(a[same], b[same]))
        ++same;
    return same;
}

// The line pass reads of its flow the accumulators, the previous character and the space widths; its pen only
// moves.
bool SameLineFlow(const GR_TextLayoutFlow& a, const GR_TextLayoutFlow& b)
{
    return SameLine(a.m_line, b.m_line) && SameLine(a.m_word, b.m_word) && SameLine(a.m_char, b.m_char) &&
           a.m_previous == b.m_previous && a.m_trailingWidth == b.m_trailingWidth &&
           a.m_lastSpaceWidth == b.m_lastSpaceWidth;
}

// Before the character that starts a line, a positioning pass has counted the previous line's characters; the line
// start sets the pen's x by the alignment and lowers its y from where it is. The widths it accumulates are not read.
bool SamePlaceFlow(const GR_TextLayoutFlow& a, const GR_TextLayoutFlow& b)
{
    // Just the total matters, not how the characters are split between line, word and character: 5
    // + 2 + 1 equals 8 + 0 + 0.
    const auto counted = [](const GR_TextLayoutFlow& flow) {
        return flow.m_line.m_charCnt + flow.m_word.m_charCnt + flow.m_char.m_charCnt;
    };
    return counted(a) == counted(b) && a.m_previous == b.m_previous && a.m_pen.m00 == b.m_pen.m00 &&
           a.m_pen.m01 == b.m_pen.m01 && a.m_pen.m10 == b.m_pen.m10 && a.m_pen.m11 == b.m_pen.m11 &&
           a.m_pen.m21 == b.m_pen.m21;
}

// The old mark at the character index and with the same flow; null when there is none.
template <class Same>
const GR_TextLayoutMark* FindMark(const std::vector<GR_TextLayoutMark>& marks, int index, const GR_TextLayoutFlow& flow,
                                  Same same)
{
    // The binary search needs the marks sorted by m_index. Several marks may share an index, so
    // each of them is tried until one has a matching flow.
    auto at = std::lower_bound(marks.begin(), marks.end(), index,
                               [](const GR_TextLayoutMark& mark, int value) { return mark.m_index < value; });
    for (; at != marks.end() && at->m_index == index; ++at) {
        if (same(at->m_flow, flow))
            return &*at;
    }
    return nullptr;
}

// The last mark at or before the character index that passes the test; null when none does.
template <class Test>
const GR_TextLayoutMark* LastMarkUpTo(const std::vector<GR_TextLayoutMark>& marks, int index, Test usable)
{
    // Starts just past the last mark at the index and walks back. With marks at 0, 4, 4, 9 and
    // index 5, the second 4 is tried first, then the first 4, then 0.
    auto after = std::upper_bound(marks.begin(), marks.end(), index,
                                  [](int value, const GR_TextLayoutMark& mark) { return value < mark.m_index; });
    while (after != marks.begin()) {
        --after;
        if (usable(*after))
            return &*after;
    }
    return nullptr;
}

// Old marks from `from` on, moved to the new text: by the shift of the characters and of the lines.
void AppendShifted(std::vector<GR_TextLayoutMark>& marks, const std::vector<GR_TextLayoutMark>& old,
                   const GR_TextLayoutMark* from, int characterShift, std::size_t newLine, bool shiftLineIndex)
{
    const std::size_t oldLine = from->m_lines;
    for (auto it = old.begin() + (from - old.data()); it != old.end(); ++it) {
        GR_TextLayoutMark mark = *it;
        mark.m_index += characterShift;
        mark.m_lines = mark.m_lines - oldLine + newLine;
        if (shiftLineIndex)
            mark.m_flow.m_lineIndex = mark.m_flow.m_lineIndex - oldLine + newLine;
        marks.push_back(mark);
    }
}

} // namespace

bool GR_TextGlyphLayout::Text::SameCharacter(int index, const Text& other, int otherIndex) const
{
    // Format numbers have meaning within one Text only: the same format may be entry 0 in one and
    // entry 2 in the other, so the formats themselves are compared.
    return m_codes[std::size_t(index)] == other.m_codes[std::size_t(otherIndex)] &&
           m_formats[m_formatOf[std::size_t(index)]] == other.m_formats[other.m_formatOf[std::size_t(otherIndex)]];
}

GR_TextGlyphLayout::Text GR_TextGlyphLayout::ReadText(const GR_TextCursor& cursor)
{
    // The walk of layout: markers change the format, data records give characters, a damaged tail ends the text.
    Text text;
    GR_TextCursorState state;
    const Stream& stream = cursor.getStream();
    for (std::size_t offset = 0; offset < stream.size();) {
        const std::size_t length = RecordLength(stream, offset);
        if (length == 0)
            break;
        if (stream[offset] != ctData) {
            state.Apply(stream[offset], MarkerValue(stream, offset));
            offset += length;
            continue;
        }
        // Taken at data records only, so markers after the last data record leave the end format
        // as it was.
        text.m_endFormat = state;
        // A new entry is made only when the format differs from the latest one. Formats A, B, A
        // give three entries, which is harmless because comparison goes by value.
        if (text.m_formats.empty() || !(text.m_formats.back() == state))
            text.m_formats.push_back(state);
        const auto format = static_cast<uint32_t>(text.m_formats.size() - 1);
        // Characters are stored low byte first: the bytes 0x41 0x00 give the code 0x0041.
        for (std::size_t at = offset + kDataHeaderSize; at < offset + length; at += iCharSize) {
            text.m_codes.push_back(static_cast<unsigned short>(stream[at] | (stream[at + 1] << 8)));
            text.m_formatOf.push_back(format);
        }
        offset += length;
    }
    return text;
}

GR_TextGlyphLayout::Change GR_TextGlyphLayout::Compare(const Text& before, const Text& after)
{
    // For "abcd" turned into "abXcd", two characters match in front and two at the back, so
    // m_first is 2, m_oldEnd 2, m_newEnd 3 and the shift 1.
    const int common = std::min(before.Size(), after.Size());
    Change change;
    while (change.m_first < common && before.SameCharacter(change.m_first, after, change.m_first))
        ++change.m_first;
    int same = 0;
    // The last run's format reaches past the last character: a change of it changes the end.
    if (before.m_endFormat == after.m_endFormat) {
        // The limit keeps the matching tail from overlapping the matching front. For "aa" turned
        // into "aaa" the front takes both old characters, the tail gets none, and the change is an
        // insertion at 2.
        while (same < common - change.m_first &&
               before.SameCharacter(before.Size() - 1 - same, after, after.Size() - 1 - same))
            ++same;
    }
    change.m_oldEnd = before.Size() - same;
    change.m_newEnd = after.Size() - same;
    return change;
}

bool GR_TextGlyphLayout::Build(const GR_TextCursor& cursor, const GR_TextFrameSettings& settings, GR_Layer& layer)
{
    // Settings, text, lines and marks are kept together because Update compares against them and
    // resumes from them; leftovers of an earlier build would give it wrong starting points.
    m_settings = settings;
    m_text = ReadText(cursor);
    m_lines.clear();
    m_lineMarks.clear();
    m_placeMarks.clear();
    m_strokeCounts.clear();
    GR_TextFrameOutputs lines;
    lines.m_lines = &m_lines;
    lines.m_marks = &m_lineMarks;
    if (!cursor.frameMaker(GR_TextCursor::foLines, nullptr, 0, 0, settings, lines))
        return false;
    std::vector<GR_TextPlacedGlyph> glyphs;
    GR_TextFrameOutputs placing;
    placing.m_glyphs = &glyphs;
    // The second pass takes the lines just found as given, so it has to run after the first has
    // succeeded.
    placing.m_knownLines = &m_lines;
    placing.m_marks = &m_placeMarks;
    const bool placed = cursor.frameMaker(GR_TextCursor::foBuildLayer, nullptr, 0, 0, settings, placing);
    // A glyph may sit on a line beyond those in m_lines, so the range is widened to give each
    // glyph's line a stroke count.
    std::size_t endLine = m_lines.size();
    for (const GR_TextPlacedGlyph& glyph : glyphs)
        endLine = std::max(endLine, glyph.m_line + 1);
    m_strokeCounts = DrawGlyphs(layer, glyphs, 0, endLine, {});
    return placed;
}

bool GR_TextGlyphLayout::LayOutLines(const GR_TextCursor& cursor, const Change& change,
                                     std::vector<GR_TextLineMetrics>& lines,
                                     std::vector<GR_TextLayoutMark>& marks) const
{
    // A mark is taken only after the characters before it were read, so any mark up to the change holds.
    const GR_TextLayoutMark* from = LastMarkUpTo(m_lineMarks, change.m_first, [](const auto&) { return true; });
    // The kept part ends with the resume mark itself, hence the + 1, and the pass appends its own
    // lines and marks after it. Without a mark both lists start empty and the pass runs from the
    // beginning.
    if (from) {
        lines.assign(m_lines.begin(), m_lines.begin() + static_cast<std::ptrdiff_t>(from->m_lines));
        marks.assign(m_lineMarks.begin(), m_lineMarks.begin() + (from - m_lineMarks.data()) + 1);
    }
    const GR_TextLayoutMark* joined = nullptr;
    std::size_t joinedAt = 0;
    GR_TextFrameOutputs outputs;
    outputs.m_lines = &lines;
    outputs.m_marks = &marks;
    outputs.m_resume = from;
    // Joining is possible only once the changed characters are behind. With m_newEnd 3 and a shift
    // of 1, a mark at new index 3 is looked up at old index 2.
    outputs.m_stopAt = [&](const GR_TextLayoutMark& mark) {
        if (mark.m_index < change.m_newEnd)
            return false;
        joined = FindMark(m_lineMarks, mark.m_index - change.Shift(), mark.m_flow, SameLineFlow);
        joinedAt = mark.m_lines;
        return joined != nullptr;
    };
    if (!cursor.frameMaker(GR_TextCursor::foLines, nullptr, 0, 0, m_settings, outputs))
        return false;
    // The rest of the old lines follows unchanged. Their marks move by the character shift and
    // from the old line number to the new one, while the line index inside their flow is left as
    // it is.
    if (joined) {
        lines.insert(lines.end(), m_lines.begin() + static_cast<std::ptrdiff_t>(joined->m_lines), m_lines.end());
        AppendShifted(marks, m_lineMarks, joined, change.Shift(), joinedAt, false);
    }
    return true;
}

bool GR_TextGlyphLayout::PlaceGlyphs(const GR_TextCursor& cursor, const Change& change,
                                     const std::vector<GR_TextLineMetrics>& lines, Placed& placed) const
{
    // A positioning mark holds where the characters and the lines before it are the same (the lines including
    // whether its line follows them).
    const std::size_t common = CommonLines(m_lines, lines);
    const GR_TextLayoutMark* from = LastMarkUpTo(m_placeMarks, change.m_first, [&](const GR_TextLayoutMark& mark) {
        return mark.m_lines <= common && mark.m_lines < lines.size() && mark.m_lines < m_lines.size();
    });
    placed.m_from = from;
    placed.m_firstLine = from ? from->m_lines : 0;
    GR_TextFrameOutputs outputs;
    outputs.m_glyphs = &placed.m_glyphs;
    outputs.m_knownLines = &lines;
    outputs.m_marks = &placed.m_marks;
    outputs.m_resume = from;
    outputs.m_stopAt = [&](const GR_TextLayoutMark& mark) {
        if (mark.m_index < change.m_newEnd)
            return false;
        // The flow test covers the state at the line start; the line test below it then covers the
        // previous line and all the lines to the end, since the strokes of everything after the
        // join are kept.
        const GR_TextLayoutMark* old =
            FindMark(m_placeMarks, mark.m_index - change.Shift(), mark.m_flow, SamePlaceFlow);
        // The line start lowers the pen by the previous line's descent and places the line by its own metrics.
        if (!old || !SameLinesFrom(lines, mark.m_lines - 1, m_lines, old->m_lines - 1))
            return false;
        placed.m_joined = old;
        placed.m_endLine = mark.m_lines;
        return true;
    };
    if (!cursor.frameMaker(GR_TextCursor::foBuildLayer, nullptr, 0, 0, m_settings, outputs))
        return false;
    // Without a join the range runs to the end of the text, widened for glyphs past the last known
    // line just as in Build.
    if (!placed.m_joined) {
        placed.m_endLine = std::max(lines.size(), placed.m_firstLine);
        for (const GR_TextPlacedGlyph& glyph : placed.m_glyphs)
            placed.m_endLine = std::max(placed.m_endLine, glyph.m_line + 1);
    }
    return true;
}

bool GR_TextGlyphLayout::Update(const GR_TextCursor& cursor, const GR_TextFrameSettings& settings, GR_Layer& layer)
{
    // The kept lines and marks hold for these settings alone, so a difference in any of them rules
    // out resuming.
    const GR_TextFrameSettings& kept = m_settings;
    if (kept.m_width != settings.m_width || kept.m_alignment != settings.m_alignment ||
        kept.m_leftMargin != settings.m_leftMargin || kept.m_rightMargin != settings.m_rightMargin ||
        kept.m_indent != settings.m_indent || kept.m_lineSpacing != settings.m_lineSpacing)
        return false;
    Text text = ReadText(cursor);
    const Change change = Compare(m_text, text);
    // For equal texts the front match takes every character, so all three positions equal the
    // text's size. The end format is checked too, because an empty change can still alter it.
    if (change.m_first == change.m_oldEnd && change.m_first == change.m_newEnd &&
        m_text.m_endFormat == text.m_endFormat)
        return true;
    std::vector<GR_TextLineMetrics> lines;
    std::vector<GR_TextLayoutMark> lineMarks;
    Placed placed;
    // Both passes write to locals, so a failure here leaves the layer and the kept layout as they
    // were.
    if (!LayOutLines(cursor, change, lines, lineMarks) || !PlaceGlyphs(cursor, change, lines, placed))
        return false;
    Redraw(layer, placed);

    // The new list is put together before m_placeMarks is replaced, because m_from and m_joined
    // point into the old one.
    std::vector<GR_TextLayoutMark> placeMarks;
    if (placed.m_from)
        placeMarks.assign(m_placeMarks.begin(), m_placeMarks.begin() + (placed.m_from - m_placeMarks.data()) + 1);
    placeMarks.insert(placeMarks.end(), placed.m_marks.begin(), placed.m_marks.end());
    if (placed.m_joined)
        AppendShifted(placeMarks, m_placeMarks, placed.m_joined, change.Shift(), placed.m_endLine, true);
    m_text = std::move(text);
    m_lines = std::move(lines);
    m_lineMarks = std::move(lineMarks);
    m_placeMarks = std::move(placeMarks);
    return true;
}

void GR_TextGlyphLayout::Redraw(GR_Layer& layer, const Placed& placed)
{
    const auto countBefore = [this](std::size_t line) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < std::min(line, m_strokeCounts.size()); ++i)
            count += m_strokeCounts[i];
        return count;
    };
    const std::size_t oldEndLine = placed.m_joined ? placed.m_joined->m_lines : m_strokeCounts.size();
    const std::size_t first = countBefore(placed.m_firstLine);
    const std::size_t end = countBefore(oldEndLine);
    // Working on a copy of the list keeps the positions steady while strokes are erased from the
    // layer.
    std::vector<GR_VectorStroke*> strokes = layer.GetStrokeSnapshot();
    for (std::size_t i = first; i < end && i < strokes.size(); ++i) {
        layer.Erase(strokes[i]);
        delete strokes[i];
    }
    // Still read from the snapshot: the entries from end on were not deleted, so their pointers
    // remain valid.
    const std::vector<GR_VectorStroke*> keptAfter(
        strokes.begin() + static_cast<std::ptrdiff_t>(std::min(end, strokes.size())), strokes.end());
    std::vector<std::size_t> drawn =
        DrawGlyphs(layer, placed.m_glyphs, placed.m_firstLine, placed.m_endLine, keptAfter);

    std::vector<std::size_t> counts(
        m_strokeCounts.begin(),
        m_strokeCounts.begin() + static_cast<std::ptrdiff_t>(std::min(placed.m_firstLine, m_strokeCounts.size())));
    counts.resize(placed.m_firstLine, 0);
    counts.insert(counts.end(), drawn.begin(), drawn.end());
    if (oldEndLine < m_strokeCounts.size())
        counts.insert(counts.end(), m_strokeCounts.begin() + static_cast<std::ptrdiff_t>(oldEndLine),
                      m_strokeCounts.end());
    m_strokeCounts = std::move(counts);

    // As a build of a new layer would: no topology of the old strokes, no recording of them.
    layer.ResetTopology();
    VS_CanvasObjManager::Instance()->DestroyAllCanvasObj(layer.GetCanvasObjId());
    if (GR_VectorDrawingObj* drawing = layer.GetDrawing())
        drawing->UpdateModificationFlags();
}

std::vector<std::size_t> GR_TextGlyphLayout::DrawGlyphs(GR_Layer& layer, const std::vector<GR_TextPlacedGlyph>& glyphs,
                                                        std::size_t firstLine, std::size_t endLine,
                                                        const std::vector<GR_VectorStroke*>& keptAfter)
{
    std::vector<GR_StrokeData> strokes;
    std::vector<std::size_t> lineOf;
    for (const GR_TextPlacedGlyph& glyph : glyphs) {
        FM_const_StrokeIterator begin;
        FM_const_StrokeIterator end;
        // A glyph the font cannot supply adds no strokes and does not stop the rest from being
        // drawn.
        if (FontManager::getChar(glyph.m_font, glyph.m_style, glyph.m_char, begin, end) != FontManager::rcSuccess)
            continue;
        GR_TextGlyphDrawer::Contours(strokes, begin, end, glyph.m_placed, glyph.m_fillColor);
        // Growing the list fills only the entries added for this glyph, so every stroke knows its
        // line even when a glyph gives several strokes or none.
        lineOf.resize(strokes.size(), glyph.m_line);
    }
    // Serials grow along the list: the new strokes' before those of the strokes kept after them.
    std::vector<uint64_t> serials(strokes.size());
    for (uint64_t& serial : serials)
        serial = GR_CreationSerial::Next();
    for (GR_VectorStroke* kept : keptAfter)
        kept->TakeNewerSerial(GR_CreationSerial::Next());
    // Each new stroke goes in before this same one, which leaves the new strokes in text order.
    const GR_VectorStroke* next = keptAfter.empty() ? nullptr : keptAfter.front();
    std::vector<std::size_t> counts(endLine > firstLine ? endLine - firstLine : 0, 0);
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        auto stroke = std::make_unique<GR_VectorStroke>(strokes[i], &layer, serials[i]);
        // A stroke the layer refuses is freed by its unique_ptr and not counted, so the counts
        // still match the list. One it takes belongs to the layer, hence the release.
        if (!layer.InsertBefore(stroke.get(), next))
            continue;
        stroke.release();
        // Counts are relative to firstLine, so no glyph may lie on an earlier line.
        const std::size_t line = lineOf[i] - firstLine;
        if (line >= counts.size())
            counts.resize(line + 1, 0);
        ++counts[line];
    }
    return counts;
}
