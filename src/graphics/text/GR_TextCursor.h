#pragma once

#include "foundation/strings/UT_String.h"
#include "graphics/font/FontManager.h"
#include "graphics/text/GR_TextBlockFormat.h"
#include "graphics/text/GR_TextCursorState.h"
#include "graphics/text/GR_TextLineMetrics.h"
#include "graphics/text/GR_TextRecords.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <vector>

class CPersistentStore;
class GR_Layer;
class GR_Point2d;

// A drawn glyph as the layout places it: enough to draw it again and to tell whether a line's glyphs changed.
struct GR_TextPlacedGlyph
{
    std::size_t m_line = 0;
    unsigned short m_char = 0;
    unsigned m_font = 0;
    FontManager::FontStyle_ m_style = FontManager::fsRegular;
    CM_ColorId_t m_fillColor;
    GR_Matrix2x3 m_placed;
    // The glyph's box through m_placed, for telling whether lines overlap.
    GR_Box2d m_box;

    bool SameDrawing(const GR_TextPlacedGlyph& other) const;
};

// What a layout pass carries from one character to the next, apart from the format the walk of the records gives. A
// pass started at a character with the flow an earlier pass had there, over the same characters and formats before
// it, goes on as that pass did.
struct GR_TextLayoutFlow
{
    GR_TextLineMetrics m_line;
    GR_TextLineMetrics m_word;
    GR_TextLineMetrics m_char;
    GR_Matrix2x3 m_pen;
    std::size_t m_lineIndex = 0;
    GR_Box2d m_selectionBox;
    unsigned short m_previous = 0;
    float m_trailingWidth = 0.0f;
    float m_lastSpaceWidth = 0.0f;
};

// A place where a pass can be started again: the flow before a character. In the line pass (foLines) one is taken
// before the first character after each finished line, m_lines counting the lines finished; in a positioning pass
// before each character that starts a line after the first, m_lines being that line's index.
struct GR_TextLayoutMark
{
    int m_index = 0;
    std::size_t m_lines = 0;
    GR_TextLayoutFlow m_flow;
};

// What one layout call produces; each operation needs one of them (see GR_TextCursor::_FrameOps).
struct GR_TextFrameOutputs
{
    GR_Layer* m_layer = nullptr;
    // Instead of m_layer for foBuildLayer: the glyphs listed, not drawn.
    std::vector<GR_TextPlacedGlyph>* m_glyphs = nullptr;
    GR_Box2d* m_box = nullptr;
    std::vector<GR_Box2d>* m_boxes = nullptr;
    std::vector<GR_TextLineMetrics>* m_lines = nullptr;
    std::vector<GR_Point2d>* m_points = nullptr;
    // Two points: the caret's bottom and top.
    GR_Point2d* m_caret = nullptr;

    // Laying out again part of a text (foLines, and foBuildLayer listing glyphs):
    // The lines of the text, for a positioning pass, which then runs no line pass of its own.
    const std::vector<GR_TextLineMetrics>* m_knownLines = nullptr;
    // Where the pass starts instead of at the first character: a mark of an earlier pass of the same operation and
    // settings over the same characters and formats before it (and, for a positioning pass, the same lines up to the
    // mark's). A line pass keeps the lines already in m_lines and appends the ones after the mark's.
    const GR_TextLayoutMark* m_resume = nullptr;
    // Receives the marks the pass passes, after the one it started from.
    std::vector<GR_TextLayoutMark>* m_marks = nullptr;
    // Asked at each mark; true ends the pass there, before the mark's character, without finishing the text.
    std::function<bool(const GR_TextLayoutMark&)> m_stopAt;
};

// A place in a text layer's record stream: the record it stands on (a byte offset, which never dangles), the format
// in effect there and the caret's character position. Every reading and editing of the stream goes through a cursor;
// copies share the stream.
//
// The caret stands inside a data record, possibly at its end: moving forward stops at the end of a run rather than at
// the start of the next one, so the caret at a run boundary belongs to the earlier run and typing there continues its
// format. Operations answer success as an int (0 failure) and never throw.
//
// A stream damaged inside (an unknown tag, a record cut short) is cut at its last complete record wherever a walk
// from its start meets the damage: the text before the damage is kept.
class GR_TextCursor
{
public:
    using TextCursorState = GR_TextCursorState;
    using TextCursorStateDiff = GR_TextCursorStateDiff;
    using TextMetrix_ = GR_TextLineMetrics;
    using CharFormatToken_ = GR_TextRecords::CharFormatToken_;
    using Stream = GR_TextRecords::Stream;

    enum _FrameOps
    {
        foPlainBox = 0,       // the plain box (glyph boxes and caret)
        foBuildLayer = 1,     // every glyph's outline as strokes of the layer
        foBuildSelection = 2, // the outlines of the characters in [first, last), and the selection boxes
        foSelectionBoxes = 3, // only the selection boxes
        foLines = 4,          // one line metrics per line
        foCharPositions = 5,  // every character's origin
        foHitPoints = 6,      // every character's hit-test point
        foCursor = 7,         // the caret at the cursor's character position
    };

    static constexpr unsigned short usEol = 13;
    static constexpr unsigned short usTab = 9;
    static constexpr unsigned short ucLineFeed = 13;
    static constexpr unsigned short ucCarriageReturn = 10;
    static constexpr unsigned uiSpaceCntPerTab = 4;

    explicit GR_TextCursor(Stream& stream);
    GR_TextCursor(const GR_TextCursor& other) = default;
    // Over another stream, that stream's bytes are copied into this cursor's first.
    GR_TextCursor& operator=(const GR_TextCursor& other);

    // --- Place --------------------------------------------------------------------------------------------------
    int getCharCnt() const { return m_charCnt; }
    int getCharPos() const { return m_charPos; }
    int getCharPosInRec() const { return m_charPosInRec; }
    bool isValid() const { return m_valid; }
    std::size_t getOffset() const { return m_offset; }
    const TextCursorState& getState() const { return m_state; }
    Stream& getStream() const { return *m_stream; }

    // To the start with the default state; with erase, the stream is emptied too.
    void reset(bool erase);
    int goToFirstChar();
    int goToLastChar();
    int setCursor(int position);
    int moveNChar(int n);
    int advanceNChar(unsigned n);
    int backupNChar(unsigned n);
    int goToNextChar();
    int goToPrevChar();
    // Re-places the cursor by its character position unless its offset is valid and inside the stream.
    void validate();
    void invalidate() { m_valid = false; }

    // --- Editing ------------------------------------------------------------------------------------------------
    int insertCharacter(unsigned short character);
    int insertCharacter(char character);
    int insertCString(const char* text);
    int insertString(const UT_String& text);
    int deleteChar();
    int backSpace();
    // The character after the caret would stand at position; the cursor is left where it is.
    int getCharacter(unsigned position, unsigned short& character) const;

    // Format changes at the caret: typed characters take the new value, the text after them keeps the old one.
    int setBold(bool on);
    int setItalic(bool on);
    int setSubscript(bool on);
    int setSuperscript(bool on);
    int setKerning(bool on);
    int setKerning(int value);
    int setSize(unsigned size);
    int setFillColor(long long colorId);
    int setFont(unsigned font);

    // Removes empty data records, markers after the last character and markers that change nothing; the formats of
    // the characters stay. True when the stream changed.
    bool cleanUp();
    void getUsedFonts(std::set<unsigned>& fonts) const;
    int swapFonts(const std::map<unsigned, unsigned>& conversion, std::map<unsigned, unsigned>* missing);

    // --- Building blocks ------------------------------------------------------------------------------------------
    int breakUpDataRecord();
    int insertEmptyDataRecord();
    void insertTag(CharFormatToken_ token);
    void insertTag(CharFormatToken_ token, int value);
    void insertTag(CharFormatToken_ token, unsigned value);
    void insertTag(CharFormatToken_ token, long long value);
    // An on/off pair: the first tag, then the second; the cursor stays on the second.
    int toggleMarkerPair(CharFormatToken_ first, CharFormatToken_ second);
    // A value tag with the new value, then with the old one; the cursor stays on the second.
    int toggleMarkerPair(CharFormatToken_ token, long long newValue, long long oldValue);
    // Applies the marker the cursor stands on and steps past it; refuses data, unknown tags and records cut short.
    int skipRecord();
    int skipDataRecord();
    int deleteRecord(bool onlyEmpty);
    int deleteDataRecord(bool onlyEmpty);
    // The count of the data record the cursor stands on, or -1.
    int getCharCntInCurrentRecord() const;
    // The characters of all complete data records up to the first damage.
    int assessCharCnt() const;
    // The character at the caret inside the current data record (two bytes, little-endian), or null.
    const unsigned char* getHerAddress() const;

    // --- Stored form (the cursor's part of a text layer) -------------------------------------------------------------
    void Store(CPersistentStore& store) const;
    // Expects an empty stream. A damaged stream is cut at its last complete record.
    void Load(CPersistentStore& store);

    // --- Layout (on a copy; the cursor does not move)
    // ------------------------------------------------------------------
    bool frameMaker(_FrameOps operation, const GR_Matrix2x3* matrix, int first, int last,
                    const GR_TextFrameSettings& settings, const GR_TextFrameOutputs& outputs) const;
    // In fixed width the box is at least the width wide, from its left edge; empty when layout fails.
    bool getPlainBox(GR_Box2d& box, const GR_TextFrameSettings& settings) const;
    bool getMaxLineWidth(float& width, const GR_Matrix2x3* matrix, const GR_TextFrameSettings& settings) const;
    bool buildLayer(GR_Layer* layer, const GR_Matrix2x3* matrix, const GR_TextFrameSettings& settings) const;
    // The glyphs buildLayer would draw, in its order, each with its line.
    bool listGlyphs(std::vector<GR_TextPlacedGlyph>* glyphs, const GR_TextFrameSettings& settings) const;
    bool compCharPos(std::vector<GR_Point2d>* points, const GR_Matrix2x3* matrix,
                     const GR_TextFrameSettings& settings) const;
    bool compCursor(GR_Point2d* caret, const GR_Matrix2x3* matrix, const GR_TextFrameSettings& settings) const;
    bool compLines(std::vector<TextMetrix_>* lines, const GR_Matrix2x3* matrix,
                   const GR_TextFrameSettings& settings) const;
    // The style of the font's face to draw bold and italic with; fails when the family has none.
    static bool fixFontStyle(unsigned font, bool bold, bool italic, FontManager::FontStyle_& style);

private:
    bool AtEnd() const { return m_offset >= m_stream->size(); }
    unsigned Tag() const { return (*m_stream)[m_offset]; }
    bool OnData() const { return !AtEnd() && Tag() == GR_TextRecords::ctData; }
    // Cuts the stream at its first damage; true when something was cut.
    bool CutAtDamage();
    // Steps past markers and exhausted data records to the next character; false at the end of the stream.
    bool SkipToNextCharacter();
    int SetFormat(CharFormatToken_ on, CharFormatToken_ off, bool value, bool current);
    int SetValue(CharFormatToken_ token, long long value, long long current);
    void InsertBytes(std::size_t offset, std::initializer_list<unsigned char> bytes);
    bool RunCleanUpPass(bool (*pass)(Stream&));
    // Whether the offset is the start of a record (or the end) and the positions fit it.
    bool IsConsistentPlace() const;

    std::size_t m_offset = 0;
    TextCursorState m_state;
    Stream* m_stream;
    int m_charCnt = 0;
    int m_charPos = 0;
    int m_charPosInRec = 0;
    bool m_valid = false;
};
