/*
 * Writes a static text as a tag of glyph entries and turns an imported text tag into a drawing of
 * glyph outlines. For export, the setters gather text, kerning, box and colour, and
 * DumpCharacterInFile writes the header before handing over to DumpTextRecordInFile. Both take
 * their entries from TextEntries with the same arguments, so the field widths measured for the
 * header fit what the records hold. For import, the constructor sets up a reader of the tag's
 * remaining bytes, and BuildBloated runs it through ReadTextRecord whenever the drawing is wanted.
 */
#include "document/swfmodel/flaTextGeometry.h"

#include "document/swfmodel/SRECT.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFont.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaPalette.h"
#include "document/swfmodel/flaRead.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <stdexcept>

namespace {

constexpr int kTextDefineText = 11;
constexpr int kTextDefineText2 = 33;
// A text record counts its glyph entries in one byte.
constexpr std::size_t kTextMostEntries = 255;
// Text height in twips per unit of font size.
constexpr double kTextHeightFactor = 0.5785 * 20.0;

struct TextGlyphEntry
{
    std::uint32_t index;
    std::int32_t advance;
};

// The entries of the characters the font has, with their advances in twips: (W / 500) × (advance at the size +
// the kerning stored for the next position), truncated.
std::vector<TextGlyphEntry> TextEntries(UT_String const& text, std::vector<int> const& kerning, flaFont const& font,
                                        unsigned int size, int frameWidth)
{
    std::vector<TextGlyphEntry> entries;
    double const unit = frameWidth / 500.0;
    for (std::size_t position = 0; position < text.size(); ++position) {
        unsigned short const code = text[position];
        float advance = 0.0f;
        if (!font.getAdvance(code, advance, static_cast<float>(size)))
            continue;
        // Kerning is looked up by position in the text, so characters the font lacks still use up
        // their slot. The value at index 1 changes the advance of character 0, and the last
        // character gets none.
        int const k = position + 1 < kerning.size() ? kerning[position + 1] : 0;
        // With a frame width of 10000 the unit is 20, so an advance of 12.5 with kerning 1 gives
        // 270.
        entries.push_back({static_cast<std::uint32_t>(font.getGlyphIndex(code)),
                           static_cast<std::int32_t>(std::trunc(unit * (advance + k)))});
    }
    return entries;
}

flaFont const& TextFontOf(int fontId)
{
    flaFont const* const font = flaMovie::pCurrentMovie ? flaMovie::pCurrentMovie->getFont(fontId) : nullptr;
    if (!font)
        throw std::logic_error("a text's font must be in the movie before the text is written");
    return *font;
}

std::int32_t TextTwips(double value, double twipsPerUnit)
{
    return static_cast<std::int32_t>(std::trunc(value * twipsPerUnit));
}

} // namespace

flaTextGeometry::flaTextGeometry(std::int32_t id) : flaCharacterBase(id) {}

// The kept reader begins at the outer reader's current position, so rewinding it leads back to the
// bounds rectangle and not to the tag's header.
flaTextGeometry::flaTextGeometry(std::int32_t id, flaRead& reader, bool alpha)
    : flaCharacterBase(id), m_reader(std::make_unique<flaRead>(static_cast<int>(reader.GetBytesLeftInTag()),
                                                               reader.GetData() + reader.GetPosition())),
      m_alpha(alpha)
{
    m_reader->SetUnitScale(reader.GetUnitScale());
    // Moves the outer reader past the tag, so its owner can go on there. This has to follow the
    // initialisers, which use the old position.
    reader.SetPosition(reader.GetTagEnd());
}

flaTextGeometry::~flaTextGeometry() = default;

void flaTextGeometry::setFontSize(unsigned int size)
{
    if (size != 0)
        m_fontSize = size;
}

void flaTextGeometry::setColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha)
{
    m_colour = flaRGBA(red, green, blue, alpha);
}

void flaTextGeometry::getColor(unsigned char& red, unsigned char& green, unsigned char& blue,
                               unsigned char& alpha) const
{
    red = m_colour.r;
    green = m_colour.g;
    blue = m_colour.b;
    alpha = m_colour.a;
}

std::uint32_t flaTextGeometry::GetColourKey(int styleIndex) const
{
    return flaPalette::CreateFlashKey(GetId(), styleIndex, false);
}

void flaTextGeometry::setKerning(unsigned int index, int value)
{
    // The index is widened before 1 is added, so where size_t is the wider type the largest
    // unsigned index does not wrap to 0.
    if (m_kerning.size() <= index)
        m_kerning.resize(std::size_t{index} + 1, 0);
    m_kerning[index] = value;
}

// Magnitudes are compared so that a strong negative kerning also counts when DumpCharacterInFile
// estimates the advance width.
int flaTextGeometry::getLargestKerning() const
{
    int largest = 0;
    for (int const value : m_kerning)
        largest = std::max(largest, std::abs(value));
    return largest;
}

void flaTextGeometry::setRecordOffset(flaPoint const& offset, flaPoint const& nativeOffset)
{
    m_recordOffset = offset;
    m_nativeRecordOffset = nativeOffset;
}

// Only stores the matrix. The drawing changes at the next BuildBloated, and a second call replaces
// the first matrix instead of adding to it.
void flaTextGeometry::SetTransformation(flaMatrix const& matrix)
{
    m_matrix = matrix;
    m_transformed = true;
}

void flaTextGeometry::DumpCharacterInFile(flaDump& writer) const
{
    // Looked up before the tag is begun, so a missing font throws while nothing of this text has
    // been written.
    flaFont const& font = TextFontOf(m_fontId);
    bool const alpha = m_colour.a != 255;
    std::int32_t const lengthPosition = writer.BeginLongTag(alpha ? kTextDefineText2 : kTextDefineText);
    writer.DataU16(static_cast<std::uint16_t>(GetId()));

    double const twips = writer.GetTwipsPerUnit();
    // The sides are in the order x low, x high, y low, y high. The low y stays 0 and the high y is
    // the box's height: at 20 twips per unit, a box from -30 to 10 gives 0 and 800. An empty box
    // leaves four zeros.
    std::int32_t bounds[4] = {};
    if (!m_box.IsEmpty()) {
        bounds[0] = TextTwips(m_box.xmin, twips);
        bounds[1] = TextTwips(m_box.xmax, twips);
        bounds[3] = TextTwips(m_box.ymax - m_box.ymin, twips);
    }
    std::int32_t largest = 0;
    for (std::int32_t const side : bounds)
        largest = std::max(largest, std::abs(side));
    // The four sides share one width, set by the largest magnitude, with one more bit for the
    // sign.
    int const boundBits = flaDump::GetBitNumber(largest) + 1;
    writer.Bits(boundBits, 5);
    for (std::int32_t const side : bounds)
        writer.Bits(side, boundBits);
    writer.PadLastByte();
    flaMatrix().DumpInFile(writer);

    int const frameWidth = writer.GetFrameWidth();
    // Sized from the font's glyph count, not from the indexes in use, so every index below that
    // count fits.
    auto const glyphBits = static_cast<unsigned>(flaDump::GetBitNumber(static_cast<std::int32_t>(font.getGlyphCnt())));
    // A first estimate for the whole font, cut to a whole number before it is scaled, while
    // TextEntries cuts after scaling. With a frame width of 10000, an advance of 12.875 counts as
    // 240 here but is written as 257, which takes one bit more.
    double const widest =
        std::max(0.0, std::trunc(double{font.getLargestAdvance(static_cast<float>(m_fontSize))} + getLargestKerning()));
    int advanceBits = flaDump::GetBitNumber(static_cast<std::int32_t>(std::trunc(frameWidth / 500.0 * widest))) + 1;
    // Every advance written must fit its field, also one that the truncation of the widest advance left out.
    for (TextGlyphEntry const& entry : TextEntries(m_text, m_kerning, font, m_fontSize, frameWidth))
        advanceBits = std::max(advanceBits, flaDump::GetBitNumber(std::abs(entry.advance)) + 1);
    writer.DataU8(static_cast<std::uint8_t>(glyphBits));
    writer.DataU8(static_cast<std::uint8_t>(advanceBits));
    DumpTextRecordInFile(writer, glyphBits, static_cast<unsigned>(advanceBits), alpha);
    // A zero byte in place of a record's flags ends the list; ReadTextRecord stops at it because
    // the top bit is clear.
    writer.DataU8(std::uint8_t{0});
    writer.FixLength32(lengthPosition);
}

void flaTextGeometry::DumpTextRecordInFile(flaDump& writer, unsigned glyphBits, unsigned advanceBits, bool alpha) const
{
    flaFont const& font = TextFontOf(m_fontId);
    double const twips = writer.GetTwipsPerUnit();
    std::vector<TextGlyphEntry> const entries =
        TextEntries(m_text, m_kerning, font, m_fontSize, writer.GetFrameWidth());
    std::int32_t x = TextTwips(m_recordOffset.x, twips);
    // The same for all records of the text; only x moves on from one to the next.
    std::int32_t const y = TextTwips((m_box.IsEmpty() ? 0.0 : m_box.ymax) + m_recordOffset.y, twips);
    // The default size of 32 gives 32 × 11.57 = 370.24, written as 370.
    auto const height = static_cast<std::uint16_t>(std::trunc(m_fontSize * kTextHeightFactor));
    std::size_t first = 0;
    // The body runs at least once, so an empty text still writes one record with no entries. A
    // text of 300 glyphs writes records of 255 and 45.
    do {
        std::size_t const last = std::min(entries.size(), first + kTextMostEntries);
        // These eight bits form the flags byte that ReadTextRecord tests. The y flag comes before
        // the x flag, yet the x value is written before the y value.
        writer.Bit(true);
        writer.Bits(0, 3);
        writer.Bit(true);
        writer.Bit(true);
        writer.Bit(y != 0);
        writer.Bit(x != 0);
        writer.DataU16(static_cast<std::uint16_t>(m_fontId));
        writer.DataU8(m_colour.r);
        writer.DataU8(m_colour.g);
        writer.DataU8(m_colour.b);
        if (alpha)
            writer.DataU8(m_colour.a);
        if (x != 0)
            writer.DataU16(static_cast<std::uint16_t>(x));
        if (y != 0)
            writer.DataU16(static_cast<std::uint16_t>(y));
        writer.DataU16(height);
        writer.DataU8(static_cast<std::uint8_t>(last - first));
        for (std::size_t index = first; index < last; ++index) {
            writer.Bits(entries[index].index, static_cast<int>(glyphBits));
            writer.Bits(entries[index].advance, static_cast<int>(advanceBits));
            // The next record starts where this one's advances end.
            x += entries[index].advance;
        }
        // Glyph entries are packed bits, so the record is filled up to a whole byte before the
        // next flags byte or the closing zero.
        writer.PadLastByte();
        first = last;
    } while (first < entries.size());
}

// Returns false at the closing zero byte or when no flags can be read. A record cut off later
// still returns true with the entries read in full, and the caller's loop then ends on the
// reader's failure.
bool flaTextGeometry::ReadTextRecord(flaRead& reader, unsigned glyphBits, unsigned advanceBits,
                                     TextRecord_& record) const
{
    std::uint8_t const flags = reader.GetByte();
    if (reader.Failed() || !(flags & 0x80))
        return false;
    record.hasFont = (flags & 0x08) != 0;
    record.hasColour = (flags & 0x04) != 0;
    record.hasYOffset = (flags & 0x02) != 0;
    record.hasXOffset = (flags & 0x01) != 0;
    if (record.hasFont)
        record.fontId = reader.GetWord();
    if (record.hasColour) {
        std::array<std::uint8_t, 4> const rgba = reader.GetColor(m_alpha);
        record.colour = flaRGBA(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
    if (record.hasXOffset)
        record.xOffset = reader.GetSWord();
    if (record.hasYOffset)
        record.yOffset = reader.GetSWord();
    // The height depends on the font flag but is stored after the offsets, so it can't be read
    // together with the font id.
    if (record.hasFont)
        record.height = reader.GetWord();
    for (std::size_t count = reader.GetByte(); count > 0 && !reader.Failed(); --count) {
        TextRecord_::GlyphEntry_ entry;
        entry.index = reader.GetBits(static_cast<long>(glyphBits));
        entry.advance = reader.GetSBits(static_cast<long>(advanceBits));
        if (reader.Failed())
            break;
        record.entries.push_back(entry);
    }
    return true;
}

// Can be called again: old records and drawing are dropped and the reader is rewound. A text made
// for export has no reader and ends up with neither.
void flaTextGeometry::BuildBloated(flaMovie const& movie)
{
    m_records.clear();
    m_drawing.DestroyBloated();
    if (!m_reader)
        return;
    flaRead& reader = *m_reader;
    reader.Rewind();
    SRECT bounds;
    reader.GetRect(&bounds);
    flaMatrix textMatrix;
    textMatrix.ReadFromFile(reader);
    unsigned const glyphBits = reader.GetByte();
    unsigned const advanceBits = reader.GetByte();
    float const scale = reader.GetUnitScale();
    // Font, height and colour carry over to later records that don't set them. Offsets do not: a
    // record without one is placed at 0.
    int fontId = -1;
    int height = -1;
    flaRGBA colour(0, 0, 0, 255);
    // A damaged tag may hold many records: their colours are numbered through a map.
    std::map<flaRGBA, int> colours;
    TextRecord_ record;
    // Each pass starts from a fresh record, so no entries or flags of the previous one remain.
    while (!reader.Failed() && ReadTextRecord(reader, glyphBits, advanceBits, record = TextRecord_())) {
        if (!record.hasFont) {
            record.fontId = fontId;
            record.height = height;
        }
        if (!record.hasColour)
            record.colour = colour;
        // An existing colour keeps its number, and a new one gets the count before insertion: red,
        // blue, red are numbered 0, 1, 0. These are the style numbers GetColourKey expects.
        int const style = colours.emplace(record.colour, static_cast<int>(colours.size())).first->second;
        float const size = static_cast<float>(record.height) / static_cast<float>(flaFont::uiSwfEmSize);
        flaMatrix place(size, 0, 0, size, scale * record.xOffset, scale * record.yOffset);
        if (flaFont const* const font = movie.getBloatedFont(record.fontId)) {
            for (TextRecord_::GlyphEntry_ const& entry : record.entries) {
                // An index past the font's glyphs draws nothing.
                if (flaGlyphGeometry const* const glyph = font->getGlyphByIndex(entry.index)) {
                    flaMatrix onText;
                    onText.Multiply(place, textMatrix);
                    m_drawing.copyStrokeData(*glyph, &onText, &record.colour, GetId(), style);
                }
                // Moves on even when the glyph is missing, so the glyphs after it keep their
                // places.
                place.tx += scale * static_cast<float>(entry.advance);
            }
        }
        // Saved after the inherited values were filled in, so they pass through several records in
        // a row.
        fontId = record.fontId;
        height = record.height;
        colour = record.colour;
        m_records.push_back(record);
    }
    // Applied once to the whole drawing, after every record has been added.
    if (m_transformed)
        m_drawing.Transform(m_matrix);
}
