#pragma once

#include "graphics/text/GR_TextCursor.h"

class GR_Layer;

// A cursor with a selected range: the characters from origin + min(count, 0) up to origin + max(count, 0). Count 0
// is no selection. Selecting with the keyboard keeps the caret where it is and moves only the count.
class GR_TextSelection
{
public:
    using CharFormatToken_ = GR_TextRecords::CharFormatToken_;

    explicit GR_TextSelection(GR_TextCursor::Stream& stream) : m_cursor(stream) {}
    GR_TextSelection(const GR_TextSelection& other) = default;
    GR_TextSelection& operator=(const GR_TextSelection& other);

    GR_TextCursor& getCursor() { return m_cursor; }
    const GR_TextCursor& getCursor() const { return m_cursor; }
    int getSelCharId() const { return m_origin; }
    int getSelectionCnt() const { return m_count; }
    // The first selected character and the one after the last.
    int getSelectionStart() const { return m_origin + std::min(m_count, 0); }
    int getSelectionEnd() const { return m_origin + std::max(m_count, 0); }

    void setSelection(int origin, int count);
    void incrementSelection();
    void decrementSelection();
    void selectToFirstChar();
    void selectToLastChar();
    void selectAll();
    // With clear, the selection goes; then the cursor is placed.
    int setCursor(int position, bool clear);
    int goToNextChar();
    int goToPrevChar();
    int goToFirstChar();
    int goToLastChar();

    // Typing replaces the selection.
    int insertCharacter(unsigned short character);
    int insertCharacter(char character);
    int insertCString(const char* text);
    int insertString(const UT_String& text);
    int deleteChar();
    int backSpace();

    // With a selection the whole range takes the format; without one, what is typed at the caret next.
    int setBold(bool on);
    int setItalic(bool on);
    int setSubscript(bool on);
    int setSuperscript(bool on);
    int setKerning(bool on);
    int setKerning(int value);
    int setSize(unsigned size);
    int setFillColor(long long colorId);
    int setFont(unsigned font);

    // Sets a whole range to one value of an attribute: an on/off pair, or a value tag with its new value.
    int toggleMarkerPair(CharFormatToken_ first, CharFormatToken_ second);
    int toggleMarkerPair(CharFormatToken_ token, long long value);

    UT_String getSelectedText() const;
    bool cleanUp() { return m_cursor.cleanUp(); }
    void invalidate();

    void Store(CPersistentStore& store) const;
    void Load(CPersistentStore& store);

    // The outlines of the selected characters into the layer, and the selection boxes (one per line) when asked.
    bool buildSelectionLayer(GR_Layer* layer, const GR_Matrix2x3* matrix, std::vector<GR_Box2d>* boxes,
                             const GR_TextFrameSettings& settings) const;
    // Places the caret (click) or extends the selection (drag) to the character nearest the point.
    int setCursorUnderMouse(unsigned& found, const GR_Matrix2x3* matrix, const GR_TextFrameSettings& settings,
                            const GR_Point2d& point, bool click);

private:
    int ApplyToRange(CharFormatToken_ setting, CharFormatToken_ restoring, bool isPair, long long value);

    GR_TextCursor m_cursor;
    int m_origin = 0;
    int m_count = 0;
};
