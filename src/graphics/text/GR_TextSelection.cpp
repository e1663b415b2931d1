/*
 * Keeps a selected range on top of a text cursor and turns caret moves, typing and format changes
 * into edits of the record stream that cursor works on. The range is an anchor plus a signed
 * count, both in UTF-16 code units, so format markers in the stream do not shift it. Without a
 * selection the movement, editing and format calls pass straight to the cursor. With one, movement
 * collapses it, typing removes it first, and the format setters go through toggleMarkerPair to
 * ApplyToRange, which rewrites the markers around and inside the range.
 */
#include "graphics/text/GR_TextSelection.h"

#include "foundation/persist/CPersistentStore.h"

#include <cstdlib>

using namespace GR_TextRecords;

GR_TextSelection& GR_TextSelection::operator=(const GR_TextSelection& other)
{
    m_cursor = other.m_cursor;
    m_origin = other.m_origin;
    m_count = other.m_count;
    return *this;
}

// Stores the range as given and leaves the caret alone. A negative count reaches back from the
// origin: setSelection(8, -3) covers characters 5, 6 and 7.
void GR_TextSelection::setSelection(int origin, int count)
{
    m_origin = origin;
    m_count = count;
}

void GR_TextSelection::incrementSelection()
{
    // The caret is the anchor for keyboard selection, so a range set from elsewhere is measured
    // from the caret from here on.
    m_origin = m_cursor.getCharPos();
    // With 10 characters and the caret at 4, count 5 gives 9 and may still grow to 6; then 10 < 10
    // stops it at the end of the text. Compared as unsigned, a negative sum becomes huge and does
    // not grow.
    if (static_cast<unsigned>(m_origin + m_count) < static_cast<unsigned>(m_cursor.getCharCnt()))
        ++m_count;
}

void GR_TextSelection::decrementSelection()
{
    m_origin = m_cursor.getCharPos();
    // The moving end may pass the caret and go on to the left with a negative count, until it
    // reaches character 0.
    if (m_origin + m_count > 0)
        --m_count;
}

void GR_TextSelection::selectToFirstChar()
{
    m_origin = m_cursor.getCharPos();
    // With the caret at 4 the count becomes -4, which covers characters 0 to 3.
    m_count = -m_origin;
}

void GR_TextSelection::selectToLastChar()
{
    m_origin = m_cursor.getCharPos();
    m_count = m_cursor.getCharCnt() - m_origin;
}

// Anchors at 0 without moving the caret, so origin and caret can differ until a call that anchors
// at the caret again.
void GR_TextSelection::selectAll()
{
    m_origin = 0;
    m_count = m_cursor.getCharCnt();
}

// Clearing zeroes the count and leaves the origin as it was; with count 0 the origin selects
// nothing.
int GR_TextSelection::setCursor(int position, bool clear)
{
    if (clear)
        m_count = 0;
    return m_cursor.setCursor(position);
}

int GR_TextSelection::goToNextChar()
{
    if (m_count == 0)
        return m_cursor.goToNextChar();
    // The end has to be read before the count is zeroed, since it is derived from it. The caret
    // lands on the edge of the range and does not step one further.
    const int end = getSelectionEnd();
    m_count = 0;
    return m_cursor.setCursor(end);
}

int GR_TextSelection::goToPrevChar()
{
    if (m_count == 0)
        return m_cursor.goToPrevChar();
    const int start = getSelectionStart();
    m_count = 0;
    return m_cursor.setCursor(start);
}

int GR_TextSelection::goToFirstChar()
{
    m_count = 0;
    return m_cursor.goToFirstChar();
}

int GR_TextSelection::goToLastChar()
{
    m_count = 0;
    return m_cursor.goToLastChar();
}

// --- Editing -------------------------------------------------------------------------------------------------------

int GR_TextSelection::insertCharacter(unsigned short character)
{
    // backSpace leaves the caret at the start of the removed range, which is where the new
    // character belongs.
    if (m_count != 0)
        backSpace();
    return m_cursor.insertCharacter(character);
}

int GR_TextSelection::insertCharacter(char character)
{
    if (m_count != 0)
        backSpace();
    return m_cursor.insertCharacter(character);
}

int GR_TextSelection::insertCString(const char* text)
{
    if (m_count != 0)
        backSpace();
    return m_cursor.insertCString(text);
}

int GR_TextSelection::insertString(const UT_String& text)
{
    if (m_count != 0)
        backSpace();
    return m_cursor.insertString(text);
}

// With a selection both delete keys do the same; without one they remove on different sides of the
// caret, so the cursor has a call for each.
int GR_TextSelection::deleteChar()
{
    return m_count != 0 ? backSpace() : m_cursor.deleteChar();
}

int GR_TextSelection::backSpace()
{
    if (m_count == 0)
        return m_cursor.backSpace();
    // Start and length are taken first because setCursor clears the count they come from.
    const int start = getSelectionStart();
    if (start < 0)
        return 0;
    const int length = std::abs(m_count);
    setCursor(start, true);
    // The caret stays at the start while the following text moves up to it, so deleting at one
    // place length times removes the range. A deletion that fails ends the loop with 0, and the
    // selection is already gone by then.
    for (int i = 0; i < length; ++i) {
        if (!m_cursor.deleteChar())
            return 0;
    }
    return 1;
}

UT_String GR_TextSelection::getSelectedText() const
{
    UT_String text;
    const int start = getSelectionStart();
    for (int i = 0; i < std::abs(m_count); ++i) {
        unsigned short character = 0;
        // A range reaching outside the text yields the part read up to the first position without
        // a character; a negative start yields an empty string.
        if (start + i < 0 || !m_cursor.getCharacter(static_cast<unsigned>(start + i), character))
            break;
        text += static_cast<char16_t>(character);
    }
    return text;
}

void GR_TextSelection::invalidate()
{
    m_count = 0;
    m_cursor.invalidate();
}

// --- Formatting --------------------------------------------------------------------------------------------------

int GR_TextSelection::ApplyToRange(CharFormatToken_ setting, CharFormatToken_ restoring, bool isPair, long long value)
{
    const int start = getSelectionStart();
    if (start < 0)
        return 0;
    const int length = std::abs(m_count);
    m_cursor.validate();
    const int caret = m_cursor.getCharPos();
    // Tells whether the state at the cursor already has the wanted value, in which case no marker
    // is needed there. Kerning is read signed and colour as 64 bits, as their records hold them.
    auto hasValue = [&](const GR_TextCursorState& state) {
        if (isPair)
            return state.isState(setting);
        if (setting == ctFillColor) {
            int64_t current = 0;
            state.getStateMember(setting, current);
            return current == value;
        }
        if (setting == ctKerning) {
            int current = 0;
            state.getStateMember(setting, current);
            return current == value;
        }
        unsigned current = 0;
        state.getStateMember(setting, current);
        return current == value;
    };
    // The type of the argument selects the insertTag overload, hence the casts: signed for
    // kerning, 64 bits for colour, unsigned for size and font.
    auto insertMarker = [&](CharFormatToken_ token, long long markerValue) {
        if (token == ctKerning)
            m_cursor.insertTag(token, static_cast<int>(markerValue));
        else if (token == ctFillColor)
            m_cursor.insertTag(token, markerValue);
        else if (isPair)
            m_cursor.insertTag(token);
        else
            m_cursor.insertTag(token, static_cast<unsigned>(markerValue));
    };
    // Tries the overloads in turn and takes the first that reports success for this tag.
    auto currentValue = [&](const GR_TextCursorState& state) -> long long {
        int64_t wide = 0;
        int narrow = 0;
        unsigned number = 0;
        if (state.getStateMember(setting, wide))
            return wide;
        if (state.getStateMember(setting, narrow))
            return narrow;
        state.getStateMember(setting, number);
        return number;
    };

    // The end of the range gets back what it had, then the start takes the new value.
    m_cursor.setCursor(start + length);
    if (!hasValue(m_cursor.getState())) {
        const long long restored = isPair ? 0 : currentValue(m_cursor.getState());
        // A marker can stand only between records, so a data record that spans the position is
        // split there.
        if (!m_cursor.breakUpDataRecord())
            return 0;
        insertMarker(restoring, restored);
    }
    m_cursor.setCursor(start);
    if (!hasValue(m_cursor.getState())) {
        if (!m_cursor.breakUpDataRecord())
            return 0;
        insertMarker(setting, value);
    }
    // Markers of the attribute inside the range would change it again: they go.
    GR_TextCursor::Stream& stream = m_cursor.getStream();
    std::size_t offset = m_cursor.getOffset();
    // When no split was needed, the start may lie inside a data record. Three characters into a
    // record of ten, passed begins at -3 and is 7 after it, so just the characters in the range
    // count.
    long long passed = -m_cursor.getCharPosInRec();
    // Stops as soon as the range's characters are passed, which leaves the restoring marker behind
    // them in place.
    while (passed < length) {
        const std::size_t recordLength = RecordLength(stream, offset);
        if (recordLength == 0)
            return 0;
        const unsigned tag = stream[offset];
        if (tag == ctData) {
            passed += static_cast<long long>((recordLength - kDataHeaderSize) / iCharSize);
            offset += recordLength;
        } else if (tag == setting || tag == restoring) {
            // The offset stays, because the next record slides into the gap.
            stream.erase(stream.begin() + static_cast<std::ptrdiff_t>(offset),
                         stream.begin() + static_cast<std::ptrdiff_t>(offset + recordLength));
        } else {
            offset += recordLength;
        }
    }
    // The caret stays where it was, with the format the stream now gives it there.
    m_cursor.setCursor(caret);
    return 1;
}

// Despite the name nothing is flipped: the range gets first, and the text after it gets second
// where it did not already have first. Tokens that are not the two halves of one pair are refused
// with 0.
int GR_TextSelection::toggleMarkerPair(CharFormatToken_ first, CharFormatToken_ second)
{
    static constexpr std::pair<unsigned, unsigned> kPairs[] = {{ctBoldOn, ctBoldOff},
                                                               {ctItalicOn, ctItalicOff},
                                                               {ctSubscriptOn, ctSubscriptOff},
                                                               {ctSuperscriptOn, ctSuperscriptOff},
                                                               {ctKerningOn, ctKerningOff}};
    bool matching = false;
    for (auto [on, off] : kPairs)
        matching = matching || (first == on && second == off) || (first == off && second == on);
    if (!matching)
        return 0;
    return ApplyToRange(first, second, true, 0);
}

int GR_TextSelection::toggleMarkerPair(CharFormatToken_ token, long long value)
{
    if (token != ctSize && token != ctFont && token != ctKerning && token != ctFillColor)
        return 0;
    return ApplyToRange(token, token, false, value);
}

int GR_TextSelection::setBold(bool on)
{
    if (m_count == 0)
        return m_cursor.setBold(on);
    return on ? toggleMarkerPair(ctBoldOn, ctBoldOff) : toggleMarkerPair(ctBoldOff, ctBoldOn);
}

int GR_TextSelection::setItalic(bool on)
{
    if (m_count == 0)
        return m_cursor.setItalic(on);
    return on ? toggleMarkerPair(ctItalicOn, ctItalicOff) : toggleMarkerPair(ctItalicOff, ctItalicOn);
}

// A range turned to one script first loses the other, so that no marker of the other inside the range turns it off
// again.
int GR_TextSelection::setSubscript(bool on)
{
    if (m_count == 0)
        return m_cursor.setSubscript(on);
    if (on && !toggleMarkerPair(ctSuperscriptOff, ctSuperscriptOn))
        return 0;
    return on ? toggleMarkerPair(ctSubscriptOn, ctSubscriptOff) : toggleMarkerPair(ctSubscriptOff, ctSubscriptOn);
}

int GR_TextSelection::setSuperscript(bool on)
{
    if (m_count == 0)
        return m_cursor.setSuperscript(on);
    if (on && !toggleMarkerPair(ctSubscriptOff, ctSubscriptOn))
        return 0;
    return on ? toggleMarkerPair(ctSuperscriptOn, ctSuperscriptOff)
              : toggleMarkerPair(ctSuperscriptOff, ctSuperscriptOn);
}

// The on/off pair is an attribute of its own, apart from the kerning value that the int overload
// sets.
int GR_TextSelection::setKerning(bool on)
{
    if (m_count == 0)
        return m_cursor.setKerning(on);
    return on ? toggleMarkerPair(ctKerningOn, ctKerningOff) : toggleMarkerPair(ctKerningOff, ctKerningOn);
}

int GR_TextSelection::setKerning(int value)
{
    return m_count == 0 ? m_cursor.setKerning(value) : toggleMarkerPair(ctKerning, value);
}

int GR_TextSelection::setSize(unsigned size)
{
    return m_count == 0 ? m_cursor.setSize(size) : toggleMarkerPair(ctSize, static_cast<long long>(size));
}

int GR_TextSelection::setFillColor(long long colorId)
{
    return m_count == 0 ? m_cursor.setFillColor(colorId) : toggleMarkerPair(ctFillColor, colorId);
}

int GR_TextSelection::setFont(unsigned font)
{
    return m_count == 0 ? m_cursor.setFont(font) : toggleMarkerPair(ctFont, static_cast<long long>(font));
}

// --- Stored form -----------------------------------------------------------------------------------------------------

void GR_TextSelection::Store(CPersistentStore& store) const
{
    m_cursor.Store(store);
    store << static_cast<int32_t>(m_origin) << static_cast<int32_t>(m_count);
}

void GR_TextSelection::Load(CPersistentStore& store)
{
    m_cursor.Load(store);
    int32_t origin = 0;
    int32_t count = 0;
    store >> origin >> count;
    m_origin = origin;
    m_count = count;
}
