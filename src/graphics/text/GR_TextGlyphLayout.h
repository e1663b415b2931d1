#pragma once

#include "graphics/text/GR_TextCursor.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class GR_Layer;
class GR_VectorStroke;

// The layout behind a text layer's glyph drawing, kept so that after an edit only the lines from the first one the
// edit changes to where the lines stop moving are laid out and drawn again. A line pass that reaches, past the
// edit, a place of the remaining text in the state it had there before goes on as before: its lines are the old ones.
// A positioning pass that reaches the start of a line in the place, pen height and state it had before draws the
// rest as before: those lines' strokes are kept.
//
// The strokes come out as a whole build makes them: in text order, with serials growing along the list (the kept
// strokes after the lines drawn again take newer serials, so the rings of their joints stay sorted as a build sorts
// them), the layer's topology and its recordings dropped.
class GR_TextGlyphLayout
{
public:
    // Lays the whole text out and draws every glyph into the layer, which must be empty, as GR_TextCursor::buildLayer
    // does. False when layout fails.
    bool Build(const GR_TextCursor& cursor, const GR_TextFrameSettings& settings, GR_Layer& layer);
    // Brings the layer, drawn by this object and not changed since, to what Build would draw for the cursor's text
    // now. False, with the layer unchanged, when the settings differ or layout fails: the caller builds again.
    bool Update(const GR_TextCursor& cursor, const GR_TextFrameSettings& settings, GR_Layer& layer);

private:
    // The characters and their formats, as layout reads them, and the format of the last run, which gives the caret
    // at the end its height.
    struct Text
    {
        std::vector<unsigned short> m_codes;
        std::vector<uint32_t> m_formatOf;
        std::vector<GR_TextCursorState> m_formats;
        GR_TextCursorState m_endFormat;

        int Size() const { return static_cast<int>(m_codes.size()); }
        bool SameCharacter(int index, const Text& other, int otherIndex) const;
    };
    // The characters [m_first, m_oldEnd) of the old text became [m_first, m_newEnd) of the new one.
    struct Change
    {
        int m_first = 0;
        int m_oldEnd = 0;
        int m_newEnd = 0;
        int Shift() const { return m_newEnd - m_oldEnd; }
    };
    // The positioning pass's result for lines [m_firstLine, m_endLine): their glyphs and marks, the old mark it
    // started from (null: the start) and the one where it joined the old layout (whose line and all after it stay;
    // null when it ran to the end).
    struct Placed
    {
        const GR_TextLayoutMark* m_from = nullptr;
        std::size_t m_firstLine = 0;
        std::size_t m_endLine = 0;
        std::vector<GR_TextPlacedGlyph> m_glyphs;
        std::vector<GR_TextLayoutMark> m_marks;
        const GR_TextLayoutMark* m_joined = nullptr;
    };

    static Text ReadText(const GR_TextCursor& cursor);
    static Change Compare(const Text& before, const Text& after);
    bool LayOutLines(const GR_TextCursor& cursor, const Change& change, std::vector<GR_TextLineMetrics>& lines,
                     std::vector<GR_TextLayoutMark>& marks) const;
    bool PlaceGlyphs(const GR_TextCursor& cursor, const Change& change, const std::vector<GR_TextLineMetrics>& lines,
                     Placed& placed) const;
    // Replaces the strokes of the old lines from placed.m_firstLine to the joined one by those of the placed glyphs.
    void Redraw(GR_Layer& layer, const Placed& placed);
    // Draws the glyphs of lines [firstLine, endLine) into the layer before the strokes kept after them (at the end
    // when there are none), which take newer serials first; answers the strokes drawn per line.
    static std::vector<std::size_t> DrawGlyphs(GR_Layer& layer, const std::vector<GR_TextPlacedGlyph>& glyphs,
                                               std::size_t firstLine, std::size_t endLine,
                                               const std::vector<GR_VectorStroke*>& keptAfter);

    GR_TextFrameSettings m_settings;
    Text m_text;
    std::vector<GR_TextLineMetrics> m_lines;
    std::vector<GR_TextLayoutMark> m_lineMarks;
    std::vector<GR_TextLayoutMark> m_placeMarks;
    // The strokes of each line, which follow one another in the layer's list.
    std::vector<std::size_t> m_strokeCounts;
};
