/*
 * Moves a caret through text kept as one byte stream and edits it there. The stream is a row of
 * records: data records (tag byte, four-byte count, two-byte characters) and format markers, which
 * apply to the characters after them. The caret is a record's byte offset plus a character index
 * inside that record, and m_state is the format built up by the markers before it. Markers are
 * applied forwards only, so a longer move back walks again from the start. Typing, deleting and
 * format changes call validate first, then patch the bytes and the counts together.
 */
#include "graphics/text/GR_TextCursor.h"

#include <algorithm>

using namespace GR_TextRecords;

// The cursor keeps a pointer to the caller's stream, so the stream must outlive it. Existing
// content is kept and counted.
GR_TextCursor::GR_TextCursor(Stream& stream) : m_stream(&stream)
{
    reset(false);
    m_charCnt = assessCharCnt();
}

GR_TextCursor& GR_TextCursor::operator=(const GR_TextCursor& other)
{
    if (this == &other)
        return *this;
    // With two different streams the bytes are copied into this cursor's own stream and m_stream
    // still points to it. The offset taken over next then fits the new content.
    if (m_stream != other.m_stream)
        *m_stream = *other.m_stream;
    m_offset = other.m_offset;
    m_state = other.m_state;
    m_charCnt = other.m_charCnt;
    m_charPos = other.m_charPos;
    m_charPosInRec = other.m_charPosInRec;
    m_valid = other.m_valid;
    return *this;
}

// --- Place ---------------------------------------------------------------------------------------------------------

void GR_TextCursor::reset(bool erase)
{
    m_stream->reserve(16);
    if (erase) {
        m_stream->clear();
        m_charCnt = 0;
    }
    m_offset = 0;
    m_charPos = 0;
    m_charPosInRec = 0;
    // m_state has to equal the sum of the markers before m_offset, and before offset 0 there are
    // none.
    m_state.reset();
}

// Steps over one marker and takes its value into m_state. Returns 0 without moving at the end, on
// a data record, or when the marker has no usable length, so loops must stop on 0 or they would
// spin.
int GR_TextCursor::skipRecord()
{
    if (AtEnd() || Tag() == ctData)
        return 0;
    const std::size_t length = RecordLength(*m_stream, m_offset);
    if (length == 0)
        return 0;
    m_state.Apply(Tag(), MarkerValue(*m_stream, m_offset));
    m_offset += length;
    m_charPosInRec = 0;
    return 1;
}

int GR_TextCursor::skipDataRecord()
{
    if (!OnData())
        return 0;
    const std::size_t length = RecordLength(*m_stream, m_offset);
    if (length == 0)
        return 0;
    // Only the characters after the caret are added: in a run of 5 with the caret at index 2, the
    // position grows by 3.
    m_charPos += getCharCntInCurrentRecord() - m_charPosInRec;
    m_offset += length;
    m_charPosInRec = 0;
    return 1;
}

// Returns -1 both when the caret is not on a data record and when the count cannot be read or does
// not fit an int, so callers test for a negative value before using it.
int GR_TextCursor::getCharCntInCurrentRecord() const
{
    if (!OnData())
        return -1;
    uint32_t count = 0;
    if (!readUInt(*m_stream, m_offset + 1, count) || count > uint32_t(INT32_MAX))
        return -1;
    return static_cast<int>(count);
}

// Counts from the record lengths without touching the caret, and stops at the first record that
// has no usable length. An 11-byte data record is a 5-byte header and 3 characters. The sum is
// kept in 64 bits and capped for the int result.
int GR_TextCursor::assessCharCnt() const
{
    long long count = 0;
    std::size_t offset = 0;
    while (offset < m_stream->size()) {
        const std::size_t length = RecordLength(*m_stream, offset);
        if (length == 0)
            break;
        if ((*m_stream)[offset] == ctData)
            count += (length - kDataHeaderSize) / iCharSize;
        offset += length;
    }
    return static_cast<int>(std::min<long long>(count, INT32_MAX));
}

// Drops everything from the first damaged record on and returns true if something was cut. The
// caret is not adjusted and may now lie past the end, so the caller has to walk again, as
// setCursor does.
bool GR_TextCursor::CutAtDamage()
{
    const std::size_t damage = FirstDamage(*m_stream);
    if (damage == m_stream->size())
        return false;
    m_stream->resize(damage);
    m_charCnt = assessCharCnt();
    return true;
}

// Stops at the first data record with the markers before it already applied. An empty stream
// counts as success and leaves the caret's fields alone; 0 means a marker on the way could not be
// stepped over.
int GR_TextCursor::goToFirstChar()
{
    if (m_stream->empty())
        return 1;
    const GR_TextCursor before = *this;
    reset(false);
    m_valid = true;
    while (!AtEnd()) {
        if (Tag() == ctData)
            return 1;
        if (!skipRecord())
            return 0;
    }
    // No character anywhere: the cursor stays where it was (between the markers a format change put there), unless
    // that place is gone; then it stays at the end, after every marker.
    if (before.m_offset <= m_stream->size())
        *this = before;
    return 1;
}

// Ends behind the last character but before any markers that follow it, with the format of that
// last run. For "abc", bold on, bold off, the caret is at index 3 of the run and m_state is not
// bold.
int GR_TextCursor::goToLastChar()
{
    if (!goToFirstChar())
        return 0;
    if (!OnData())
        return 1;
    // Walk everything, remembering the last data record and the state there.
    GR_TextCursor last = *this;
    while (!AtEnd()) {
        if (Tag() == ctData) {
            if (RecordLength(*m_stream, m_offset) == 0)
                break;
            last = *this;
            last.m_charPosInRec = getCharCntInCurrentRecord();
            last.m_charPos = m_charPos + last.m_charPosInRec;
            skipDataRecord();
        } else if (!skipRecord()) {
            break;
        }
    }
    *this = last;
    return 1;
}

int GR_TextCursor::setCursor(int position)
{
    if (!goToFirstChar()) {
        // The stream cannot be walked from its start: what lies before the damage is kept.
        CutAtDamage();
        // If even the shortened stream cannot be walked, the text is emptied so that the move
        // below has a valid start.
        if (!goToFirstChar())
            reset(true);
    }
    return moveNChar(position);
}

int GR_TextCursor::moveNChar(int n)
{
    if (n > 0)
        return advanceNChar(static_cast<unsigned>(n));
    // The value is widened before the sign is turned, because the lowest int has no positive
    // counterpart in an int.
    if (n < 0)
        return backupNChar(static_cast<unsigned>(-static_cast<long long>(n)));
    return 1;
}

// Moves n characters on, passing markers without counting them. A move beyond the text ends behind
// the last character; 0 is returned at a damaged record.
int GR_TextCursor::advanceNChar(unsigned n)
{
    const GR_TextCursor start = *this;
    while (n > 0) {
        if (AtEnd()) {
            *this = start;
            // The start is put back first because goToLastChar leaves the caret where it was when
            // the text has no characters. A caret between two fresh markers thus keeps its place
            // and format.
            return goToLastChar();
        }
        if (Tag() != ctData) {
            if (!skipRecord())
                return 0;
            continue;
        }
        const int count = getCharCntInCurrentRecord();
        if (count < 0 || RecordLength(*m_stream, m_offset) == 0)
            return 0;
        const unsigned remaining = static_cast<unsigned>(count - m_charPosInRec);
        // Equality stops at the end of this run, not at the start of the next. With "abc", a bold
        // marker and "de", moving 3 from the start stays before the marker, so a character typed
        // there is not bold; moving 4 passes it and lands at index 1 of "de".
        if (n <= remaining) {
            m_charPosInRec += static_cast<int>(n);
            m_charPos += static_cast<int>(n);
            return 1;
        }
        skipDataRecord();
        n -= remaining;
    }
    return 1;
}

int GR_TextCursor::backupNChar(unsigned n)
{
    if (n == 0)
        return 1;
    // The comparison is strict: landing exactly on index 0 of the run goes through setCursor
    // instead, which places the caret at the end of the run before.
    if (OnData() && static_cast<long long>(n) < m_charPosInRec) {
        m_charPosInRec -= static_cast<int>(n);
        m_charPos -= static_cast<int>(n);
        return 1;
    }
    return setCursor(static_cast<int>(std::max<long long>(static_cast<long long>(m_charPos) - n, 0)));
}

int GR_TextCursor::goToNextChar()
{
    validate();
    return moveNChar(1);
}

int GR_TextCursor::goToPrevChar()
{
    validate();
    return moveNChar(-1);
}

// Finds the caret again from m_charPos when it was marked invalid or its offset lies past the
// stream's end. The byte offset is worth nothing after such a change, while the character position
// still is.
void GR_TextCursor::validate()
{
    if (m_valid && m_offset <= m_stream->size())
        return;
    m_charCnt = assessCharCnt();
    setCursor(m_charPos);
    // Set here as well because goToFirstChar can return early on an empty stream, or restore a
    // saved copy that still carries the old flag.
    m_valid = true;
}

// --- Editing -------------------------------------------------------------------------------------------------------

void GR_TextCursor::InsertBytes(std::size_t offset, std::initializer_list<unsigned char> bytes)
{
    m_stream->insert(m_stream->begin() + static_cast<std::ptrdiff_t>(offset), bytes.begin(), bytes.end());
}

int GR_TextCursor::insertEmptyDataRecord()
{
    InsertBytes(m_offset, {ctData, 0, 0, 0, 0});
    m_charPosInRec = 0;
    return 1;
}

// Inserts at the caret and moves behind what was inserted. A carriage return is stored as usEol,
// and a tab becomes uiSpaceCntPerTab spaces, so one call can raise the position and the counts by
// more than one.
int GR_TextCursor::insertCharacter(unsigned short character)
{
    if (character == ucCarriageReturn)
        character = usEol;
    validate();
    // On a marker or at the end there is no run to extend, so a new one is made right here and
    // takes the format in force at this place. A caret at the end of a run still extends that run.
    if (AtEnd() || Tag() != ctData)
        insertEmptyDataRecord();
    const int count = getCharCntInCurrentRecord();
    if (count < 0 || RecordLength(*m_stream, m_offset) == 0)
        return 0;
    const bool tab = character == usTab;
    const unsigned units = tab ? uiSpaceCntPerTab : 1;
    const unsigned short unit = tab ? 32 : character;
    std::size_t at = m_offset + kDataHeaderSize + std::size_t(iCharSize) * std::size_t(m_charPosInRec);
    for (unsigned i = 0; i < units; ++i, at += iCharSize)
        insertUShort(*m_stream, at, unit);
    // The header count must match the bytes just inserted, since the walks find the next record
    // from it.
    overwriteUInt(*m_stream, m_offset + 1, static_cast<uint32_t>(count) + units);
    m_charPosInRec += static_cast<int>(units);
    m_charPos += static_cast<int>(units);
    m_charCnt += static_cast<int>(units);
    return 1;
}

int GR_TextCursor::insertCharacter(char character)
{
    // Going through unsigned char avoids sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    return insertCharacter(static_cast<unsigned short>(static_cast<unsigned char>(character)));
}

// A null text inserts nothing and succeeds. On failure the characters already inserted stay.
int GR_TextCursor::insertCString(const char* text)
{
    for (; text && *text; ++text) {
        if (!insertCharacter(*text))
            return 0;
    }
    return 1;
}

int GR_TextCursor::insertString(const UT_String& text)
{
    // Each UTF-16 unit counts as one character, so a surrogate pair takes up two positions.
    for (char16_t unit : text) {
        if (!insertCharacter(static_cast<unsigned short>(unit)))
            return 0;
    }
    return 1;
}

// Brings a caret at the end of a run, or on markers, to the character that follows, applying the
// markers passed. When it returns false the caret may already have moved.
bool GR_TextCursor::SkipToNextCharacter()
{
    while (!AtEnd()) {
        if (Tag() != ctData) {
            if (!skipRecord())
                return false;
            continue;
        }
        const int count = getCharCntInCurrentRecord();
        if (count < 0 || RecordLength(*m_stream, m_offset) == 0)
            return false;
        if (m_charPosInRec < count)
            return true;
        skipDataRecord();
    }
    return false;
}

int GR_TextCursor::deleteChar()
{
    validate();
    if (!SkipToNextCharacter()) {
        goToLastChar();
        return 0;
    }
    const int count = getCharCntInCurrentRecord();
    const std::size_t at = m_offset + kDataHeaderSize + std::size_t(iCharSize) * std::size_t(m_charPosInRec);
    m_stream->erase(m_stream->begin() + static_cast<std::ptrdiff_t>(at),
                    m_stream->begin() + static_cast<std::ptrdiff_t>(at + iCharSize));
    overwriteUInt(*m_stream, m_offset + 1, static_cast<uint32_t>(count - 1));
    --m_charCnt;
    // A run that lost its only character is removed whole. Its count is 0 by now, so
    // deleteDataRecord does not lower m_charCnt a second time.
    if (count == 1)
        deleteDataRecord(true);
    // At the start of a run the caret belongs to the run before it.
    if (m_charPosInRec == 0 && m_charPos != 0)
        setCursor(m_charPos);
    return 1;
}

// Steps back one character and deletes the one then ahead. With "ab", a marker and "c", the caret
// behind "c" goes to the end of "ab"; deleteChar crosses the marker, removes "c" and its emptied
// run, and returns the caret to position 2.
int GR_TextCursor::backSpace()
{
    validate();
    if (m_charPos != 0 && backupNChar(1))
        return deleteChar();
    return 0;
}

int GR_TextCursor::getCharacter(unsigned position, unsigned short& character) const
{
    GR_TextCursor reader = *this;
    // setCursor stops at the end of the text for a position that is too large, so the place
    // reached is compared with the one asked for. A position equal to the text length passes that
    // test, but then no character follows.
    if (!reader.setCursor(static_cast<int>(std::min<unsigned>(position, INT32_MAX))) ||
        reader.m_charPos != static_cast<int>(position) || !reader.SkipToNextCharacter())
        return 0;
    const unsigned char* address = reader.getHerAddress();
    if (!address)
        return 0;
    // Characters are stored low byte first: bytes 0x41, 0x20 give 0x2041.
    character = static_cast<unsigned short>(address[0] | (address[1] << 8));
    return 1;
}

// The pointer leads into the stream's own buffer and is good only until the stream is next
// changed. Null when no character lies at the caret in this record.
const unsigned char* GR_TextCursor::getHerAddress() const
{
    const int count = getCharCntInCurrentRecord();
    if (count < 0 || m_charPosInRec >= count || RecordLength(*m_stream, m_offset) == 0)
        return nullptr;
    return m_stream->data() + m_offset + kDataHeaderSize + std::size_t(iCharSize) * std::size_t(m_charPosInRec);
}

int GR_TextCursor::deleteRecord(bool onlyEmpty)
{
    if (AtEnd())
        return 0;
    if (Tag() == ctData)
        return deleteDataRecord(onlyEmpty);
    const std::size_t length = RecordLength(*m_stream, m_offset);
    if (length == 0)
        return 0;
    // m_state needs no change: a marker at the caret has not been applied yet.
    m_stream->erase(m_stream->begin() + static_cast<std::ptrdiff_t>(m_offset),
                    m_stream->begin() + static_cast<std::ptrdiff_t>(m_offset + length));
    return 1;
}

int GR_TextCursor::deleteDataRecord(bool onlyEmpty)
{
    const int count = getCharCntInCurrentRecord();
    const std::size_t length = RecordLength(*m_stream, m_offset);
    if (count < 0 || length == 0 || (onlyEmpty && count != 0))
        return 0;
    m_stream->erase(m_stream->begin() + static_cast<std::ptrdiff_t>(m_offset),
                    m_stream->begin() + static_cast<std::ptrdiff_t>(m_offset + length));
    m_charCnt -= count;
    // The characters before the caret in this record go too. With position 7 at index 2 of a run
    // of 5, the position becomes 5 and m_charCnt drops by 5.
    m_charPos -= m_charPosInRec;
    m_charPosInRec = 0;
    return 1;
}

// --- Format at the caret ---------------------------------------------------------------------------------------------

int GR_TextCursor::breakUpDataRecord()
{
    if (!OnData())
        return 1;
    const int count = getCharCntInCurrentRecord();
    if (count < 0 || RecordLength(*m_stream, m_offset) == 0)
        return 0;
    if (m_charPosInRec == 0)
        return 1;
    if (m_charPosInRec >= count) {
        m_offset += RecordLength(*m_stream, m_offset);
        m_charPosInRec = 0;
        return 1;
    }
    const std::size_t split = m_offset + kDataHeaderSize + std::size_t(iCharSize) * std::size_t(m_charPosInRec);
    overwriteUInt(*m_stream, m_offset + 1, static_cast<uint32_t>(m_charPosInRec));
    // The rest gets a header of its own right where it starts.
    insertUInt(*m_stream, split, static_cast<uint32_t>(count - m_charPosInRec));
    // The count went in first, so inserting the tag at the same place pushes it back and gives the
    // order tag, count, characters.
    InsertBytes(split, {ctData});
    m_offset = split;
    m_charPosInRec = 0;
    return 1;
}

void GR_TextCursor::insertTag(CharFormatToken_ token)
{
    InsertBytes(m_offset, {token});
    m_offset += 1;
}

void GR_TextCursor::insertTag(CharFormatToken_ token, int value)
{
    // Value first, tag second, both at the same offset, so the tag ends up in front. The caret
    // then passes 1 tag byte and 4 value bytes.
    insertInt(*m_stream, m_offset, value);
    InsertBytes(m_offset, {token});
    m_offset += 5;
}

void GR_TextCursor::insertTag(CharFormatToken_ token, unsigned value)
{
    insertUInt(*m_stream, m_offset, value);
    InsertBytes(m_offset, {token});
    m_offset += 5;
}

void GR_TextCursor::insertTag(CharFormatToken_ token, long long value)
{
    insertInt64(*m_stream, m_offset, value);
    InsertBytes(m_offset, {token});
    m_offset += 9;
}

int GR_TextCursor::toggleMarkerPair(CharFormatToken_ first, CharFormatToken_ second)
{
    insertTag(first);
    insertTag(second);
    // Back over the second marker, so the caret stands between the two: text typed here gets the
    // first marker's format, and the second restores the old one for the text after it.
    m_offset -= 1;
    m_charPosInRec = 0;
    return 1;
}

// Writes the new value, then the old one. Kerning is written as a signed int, the fill colour in
// 64 bits and the other values as unsigned, each matching an insertTag overload.
int GR_TextCursor::toggleMarkerPair(CharFormatToken_ token, long long newValue, long long oldValue)
{
    const std::size_t length = iParamSize[token];
    for (long long value : {newValue, oldValue}) {
        if (token == ctKerning)
            insertTag(token, static_cast<int>(value));
        else if (token == ctFillColor)
            insertTag(token, value);
        else
            insertTag(token, static_cast<unsigned>(value));
    }
    m_offset -= length;
    m_charPosInRec = 0;
    return 1;
}

int GR_TextCursor::SetFormat(CharFormatToken_ on, CharFormatToken_ off, bool value, bool current)
{
    validate();
    // Nothing is inserted when the format already holds, so repeated calls do not pile up markers.
    if (value == current)
        return 1;
    if (!breakUpDataRecord())
        return 0;
    return value ? toggleMarkerPair(on, off) : toggleMarkerPair(off, on);
}

int GR_TextCursor::SetValue(CharFormatToken_ token, long long value, long long current)
{
    validate();
    if (value == current)
        return 1;
    if (!breakUpDataRecord())
        return 0;
    return toggleMarkerPair(token, value, current);
}

int GR_TextCursor::setBold(bool on)
{
    if (!SetFormat(ctBoldOn, ctBoldOff, on, m_state.m_bold))
        return 0;
    // The new marker was inserted behind the caret's back rather than walked over by skipRecord,
    // so m_state has to be set by hand. The other setters do the same.
    m_state.m_bold = on;
    return 1;
}

int GR_TextCursor::setItalic(bool on)
{
    if (!SetFormat(ctItalicOn, ctItalicOff, on, m_state.m_italic))
        return 0;
    m_state.m_italic = on;
    return 1;
}

int GR_TextCursor::setSubscript(bool on)
{
    // Subscript and superscript exclude each other, so the other one is ended first with a pair of
    // its own. The second pair goes inside the first: superscript off, subscript on, caret,
    // subscript off, superscript on. The text after the caret thus stays superscript.
    if (on && m_state.m_superscript) {
        if (!SetFormat(ctSuperscriptOn, ctSuperscriptOff, false, true))
            return 0;
        m_state.m_superscript = false;
    }
    if (!SetFormat(ctSubscriptOn, ctSubscriptOff, on, m_state.m_subscript))
        return 0;
    m_state.m_subscript = on;
    return 1;
}

int GR_TextCursor::setSuperscript(bool on)
{
    if (on && m_state.m_subscript) {
        if (!SetFormat(ctSubscriptOn, ctSubscriptOff, false, true))
            return 0;
        m_state.m_subscript = false;
    }
    if (!SetFormat(ctSuperscriptOn, ctSuperscriptOff, on, m_state.m_superscript))
        return 0;
    m_state.m_superscript = on;
    return 1;
}

int GR_TextCursor::setKerning(bool on)
{
    if (!SetFormat(ctKerningOn, ctKerningOff, on, m_state.m_kerning))
        return 0;
    m_state.m_kerning = on;
    return 1;
}

// The kerning amount has its own marker and state field, apart from the on/off switch above;
// setting one leaves the other as it is.
int GR_TextCursor::setKerning(int value)
{
    if (!SetValue(ctKerning, value, m_state.m_kerningValue))
        return 0;
    m_state.m_kerningValue = value;
    return 1;
}

int GR_TextCursor::setSize(unsigned size)
{
    if (!SetValue(ctSize, size, m_state.m_size))
        return 0;
    m_state.m_size = size;
    return 1;
}

int GR_TextCursor::setFillColor(long long colorId)
{
    if (!SetValue(ctFillColor, colorId, m_state.m_fillColor.Value()))
        return 0;
    // The marker carries the colour as a 64-bit number, while m_state holds a CM_ColorId_t, so the
    // number is turned back here.
    m_state.m_fillColor = CM_ColorId_t::FromValue(colorId);
    return 1;
}

int GR_TextCursor::setFont(unsigned font)
{
    if (!SetValue(ctFont, font, m_state.m_font))
        return 0;
    m_state.m_font = font;
    return 1;
}
