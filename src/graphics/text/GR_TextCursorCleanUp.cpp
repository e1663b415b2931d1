/*
 * Tidies a cursor's record stream without changing its text or the formats its characters show,
 * renumbers the fonts in it, and writes and reads the cursor's stored form. Each cleaning pass
 * turns the stream into a list of records, decides which to keep and joins their bytes again. Byte
 * offsets shift when records go, so the cursor then finds its place again by character position.
 * The order of the passes matters: dropping empty runs joins the marker groups around them and
 * exposes trailing markers to the passes that follow.
 */
#include "graphics/text/GR_TextCursor.h"

#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"

#include <algorithm>
#include <cstdio>

using namespace GR_TextRecords;

namespace {

// Describes a record by its place in the stream and holds none of its data bytes, so a list of
// these is good only while no record in the stream changes length.
struct Record
{
    std::size_t offset = 0;
    std::size_t length = 0;
    unsigned tag = 0;
    // Used for markers only; no pass reads it for a data record.
    long long value = 0;
};

// The complete records of a stream that can be walked from its start.
std::vector<Record> Records(const Stream& stream)
{
    std::vector<Record> records;
    for (std::size_t offset = 0; offset < stream.size();) {
        Record record;
        record.offset = offset;
        record.length = RecordLength(stream, offset);
        // A zero length means no complete record starts here. Stopping is also what ends the loop,
        // since the offset could no longer advance.
        if (record.length == 0)
            break;
        record.tag = stream[offset];
        record.value = MarkerValue(stream, offset);
        records.push_back(record);
        offset += record.length;
    }
    return records;
}

bool IsEmptyData(const Record& record)
{
    return record.tag == ctData && record.length == kDataHeaderSize;
}

// The stream made of the records kept, in their order; true when some record was left out.
bool Rebuild(Stream& stream, const std::vector<Record>& records, const std::vector<bool>& keep)
{
    // Needs one keep entry per record. Bytes behind the last listed record are not copied, which
    // is why cleanUp cuts a damaged tail before any pass runs.
    Stream rebuilt;
    rebuilt.reserve(stream.size());
    bool changed = false;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!keep[i]) {
            changed = true;
            continue;
        }
        rebuilt.insert(rebuilt.end(), stream.begin() + static_cast<std::ptrdiff_t>(records[i].offset),
                       stream.begin() + static_cast<std::ptrdiff_t>(records[i].offset + records[i].length));
    }
    if (changed)
        stream.swap(rebuilt);
    return changed;
}

bool RemoveEmptyRecords(Stream& stream)
{
    const std::vector<Record> records = Records(stream);
    std::vector<bool> keep(records.size(), true);
    for (std::size_t i = 0; i < records.size(); ++i)
        keep[i] = !IsEmptyData(records[i]);
    return Rebuild(stream, records, keep);
}

bool RemoveFormatPastLastCharacter(Stream& stream)
{
    // Counts on the empty data records being gone already. With a run "ab", a bold marker and an
    // empty data record, the empty record would count as the last data and protect the marker;
    // once it is removed, the marker goes here.
    const std::vector<Record> records = Records(stream);
    std::size_t lastData = records.size();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].tag == ctData)
            lastData = i;
    }
    // Without any data record the markers stay, so a text with no characters keeps its format.
    if (lastData == records.size())
        return false;
    std::vector<bool> keep(records.size(), true);
    for (std::size_t i = lastData + 1; i < records.size(); ++i)
        keep[i] = false;
    return Rebuild(stream, records, keep);
}

// Keeps a marker of an attribute that really changes over the group, once.
bool KeepOnce(bool& changed)
{
    const bool keep = changed;
    changed = false;
    return keep;
}

// Keeps the first marker that sets the value the group ends with, provided that value differs from
// the one before the group. Going from size 10 through markers 20, 30, 20, the first 20 stays and
// the other two go; through 20, 10 nothing stays. The comparison must come before KeepOnce,
// because KeepOnce clears the flag: the other way round, a marker with a passing value would use
// it up and the right one would be dropped.
bool KeepMarker(const Record& marker, const GR_TextCursorState& end, GR_TextCursorStateDiff& diff)
{
    switch (marker.tag) {
    case ctBoldOn:
    case ctBoldOff:
        return end.m_bold == (marker.tag == ctBoldOn) && KeepOnce(diff.m_bold);
    case ctItalicOn:
    case ctItalicOff:
        return end.m_italic == (marker.tag == ctItalicOn) && KeepOnce(diff.m_italic);
    case ctKerningOn:
    case ctKerningOff:
        return end.m_kerning == (marker.tag == ctKerningOn) && KeepOnce(diff.m_kerning);
    case ctSubscriptOn:
        return end.m_subscript && !end.m_superscript && KeepOnce(diff.m_subscript);
    case ctSuperscriptOn:
        return end.m_superscript && !end.m_subscript && KeepOnce(diff.m_superscript);
    case ctSubscriptOff:
        return !end.m_subscript && KeepOnce(diff.m_subscript);
    case ctSuperscriptOff:
        return !end.m_superscript && KeepOnce(diff.m_superscript);
    case ctSize:
        return marker.value == end.m_size && KeepOnce(diff.m_size);
    case ctKerning:
        return marker.value == end.m_kerningValue && KeepOnce(diff.m_kerningValue);
    case ctFillColor:
        return marker.value == end.m_fillColor.Value() && KeepOnce(diff.m_fillColor);
    case ctFont:
        return marker.value == end.m_font && KeepOnce(diff.m_font);
    // A tag not handled above is kept, as nothing here can tell whether it is needed.
    default:
        return true;
    }
}

// Each group of markers before a data record keeps at most one marker per attribute, and only when the attribute
// changes over the group. Should the markers kept not give the characters their format (a group that switches one
// script off through the other), the group stays as it was.
bool RemoveUselessFormatTags(Stream& stream)
{
    const std::vector<Record> records = Records(stream);
    std::vector<bool> keep(records.size(), true);
    GR_TextCursorState start;
    std::size_t groupBegin = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].tag != ctData)
            continue;
        // The format the group leads to, with every marker applied, is the reference both for
        // choosing markers and for the check below.
        GR_TextCursorState end = start;
        for (std::size_t m = groupBegin; m < i; ++m)
            end.Apply(records[m].tag, records[m].value);
        GR_TextCursorStateDiff diff = start.getDiff(end);
        GR_TextCursorState check = start;
        for (std::size_t m = groupBegin; m < i; ++m) {
            keep[m] = KeepMarker(records[m], end, diff);
            if (keep[m])
                check.Apply(records[m].tag, records[m].value);
        }
        if (!(check == end)) {
            for (std::size_t m = groupBegin; m < i; ++m)
                keep[m] = true;
        }
        // Holds for a trimmed group and a restored one alike, since both lead to the same format.
        // Markers behind the last data record never reach this point and stay marked as kept.
        start = end;
        groupBegin = i + 1;
    }
    return Rebuild(stream, records, keep);
}

} // namespace

bool GR_TextCursor::IsConsistentPlace() const
{
    if (m_charPos < 0 || m_charPos > m_charCnt || m_charPosInRec < 0)
        return false;
    // Record starts can only be found by walking from the beginning. With records of 5 and 3
    // bytes, offset 5 is met exactly, while offset 6 is overshot to 8 and refused.
    std::size_t offset = 0;
    while (offset < m_offset) {
        const std::size_t length = RecordLength(*m_stream, offset);
        if (length == 0)
            return false;
        offset += length;
    }
    if (offset != m_offset)
        return false;
    if (AtEnd() || Tag() != ctData)
        return m_charPosInRec == 0;
    // Equality is allowed because the caret may stand at the end of a run.
    return m_charPosInRec <= getCharCntInCurrentRecord();
}

bool GR_TextCursor::RunCleanUpPass(bool (*pass)(Stream&))
{
    // The copy shares the stream, so it saves the place and format but not the bytes.
    const GR_TextCursor before = *this;
    if (!pass(*m_stream)) {
        *this = before;
        return false;
    }
    // The passes remove no characters, so the old character position still names the same place
    // although the old offset may not.
    m_charCnt = assessCharCnt();
    setCursor(before.m_charPos);
    return true;
}

bool GR_TextCursor::cleanUp()
{
    // The passes walk complete records only: a damaged tail is cut first, keeping the text before it.
    bool changed = false;
    if (FirstDamage(*m_stream) != m_stream->size()) {
        const int position = m_charPos;
        CutAtDamage();
        setCursor(position);
        changed = true;
    }
    // Joined with |= and not ||, so that each pass runs even when an earlier one has changed
    // something.
    changed |= RunCleanUpPass(RemoveEmptyRecords);
    changed |= RunCleanUpPass(RemoveFormatPastLastCharacter);
    changed |= RunCleanUpPass(RemoveUselessFormatTags);
    return changed;
}

// A font counts only when a data record is met under it: markers for fonts 3 and 5 followed by a
// run add just 5. Text ahead of any font marker adds the default font. The set is added to, not
// cleared.
void GR_TextCursor::getUsedFonts(std::set<unsigned>& fonts) const
{
    GR_TextCursorState state;
    for (const Record& record : Records(*m_stream)) {
        if (record.tag == ctData)
            fonts.insert(state.m_font);
        else
            state.Apply(record.tag, record.value);
    }
}

int GR_TextCursor::swapFonts(const std::map<unsigned, unsigned>& conversion, std::map<unsigned, unsigned>* missing)
{
    const int position = m_charPos;
    // The implicit default font is renumbered like any other.
    Stream& stream = *m_stream;
    // The value goes in first and the tag then in front of it, which makes a complete font marker
    // at offset 0. Text that had no font marker ahead of it can thus be renumbered by the loop.
    insertUInt(stream, 0, GR_TextCursorState::uiDefaultFontID);
    stream.insert(stream.begin(), ctFont);
    for (const Record& record : Records(stream)) {
        if (record.tag != ctFont)
            continue;
        const auto oldId = static_cast<unsigned>(record.value);
        const auto found = conversion.find(oldId);
        // A font without an entry in the map falls back to the default font. With a missing map
        // each such font is reported once and noted there; without one, at every marker.
        unsigned newId = GR_TextCursorState::uiDefaultFontID;
        if (found != conversion.end()) {
            newId = found->second;
        } else if (!missing || missing->count(oldId) == 0) {
            std::fprintf(stderr, "Font %d in textLayer not found in font conversion map\n", static_cast<int>(oldId));
            if (missing)
                (*missing)[oldId] = GR_TextCursorState::uiDefaultFontID;
        }
        // Overwriting in place keeps the record's length, so the offsets of the records still to
        // come stay right.
        overwriteUInt(stream, record.offset + 1, newId);
    }
    m_charCnt = assessCharCnt();
    return setCursor(position);
}

// --- Stored form -----------------------------------------------------------------------------------------------------

void GR_TextCursor::Store(CPersistentStore& store) const
{
    // Load reads these fields in the same order and widths, so a change here needs the same change
    // there.
    store << static_cast<int32_t>(m_stream->size());
    if (!m_stream->empty())
        store.StoreBuffer(m_stream->data(), m_stream->size());
    store << static_cast<uint32_t>(m_offset) << static_cast<int32_t>(m_charCnt) << static_cast<int32_t>(m_charPos)
          << static_cast<int32_t>(m_charPosInRec) << m_valid;
    store << m_state.m_bold << m_state.m_italic << m_state.m_kerning << m_state.m_subscript << m_state.m_superscript
          << static_cast<int32_t>(m_state.m_kerningValue) << static_cast<long long>(m_state.m_fillColor.Value())
          << static_cast<uint32_t>(m_state.m_font) << static_cast<uint32_t>(m_state.m_size);
}

void GR_TextCursor::Load(CPersistentStore& store)
{
    int32_t byteCount = 0;
    store >> byteCount;
    // A negative count must be refused before the casts below, which would turn it into a huge
    // size.
    if (byteCount < 0)
        throw DB_Exception(store.UnexpectedDataMessage());
    store.CheckBytesLeft(static_cast<uint64_t>(byteCount));
    // The bytes are appended, while the stored offset counts from the start of the stream; the two
    // agree only if the stream was empty.
    const std::size_t first = m_stream->size();
    m_stream->resize(first + static_cast<std::size_t>(byteCount));
    if (byteCount > 0)
        store.LoadBuffer(m_stream->data() + first, static_cast<std::size_t>(byteCount));

    uint32_t offset = 0;
    int32_t charCnt = 0;
    int32_t charPos = 0;
    int32_t charPosInRec = 0;
    store >> offset >> charCnt >> charPos >> charPosInRec >> m_valid;
    int32_t kerningValue = 0;
    long long fillColor = 0;
    uint32_t font = 0;
    uint32_t size = 0;
    store >> m_state.m_bold >> m_state.m_italic >> m_state.m_kerning >> m_state.m_subscript >> m_state.m_superscript >>
        kerningValue >> fillColor >> font >> size;
    m_state.m_kerningValue = kerningValue;
    m_state.m_fillColor = CM_ColorId_t::FromValue(fillColor);
    m_state.m_font = font;
    m_state.m_size = size;
    m_offset = offset;
    m_charCnt = charCnt;
    m_charPos = charPos;
    m_charPosInRec = charPosInRec;

    // A stream damaged inside keeps the text before the damage; a place that does not fit the stream is found again
    // by its character position before the first edit.
    const bool damaged = CutAtDamage();
    // The count is compared first, so IsConsistentPlace measures the position against the real
    // number of characters.
    if (damaged || m_charCnt != assessCharCnt() || !IsConsistentPlace()) {
        m_charCnt = assessCharCnt();
        // A stored position of 12 with 8 characters left becomes 8, the end of the text.
        m_charPos = std::clamp(m_charPos, 0, m_charCnt);
        m_offset = 0;
        m_charPosInRec = 0;
        // Makes validate() place the cursor by m_charPos; the zero offset above is only a stand-by
        // until then.
        m_valid = false;
    }
}
