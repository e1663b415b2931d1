/*
 * Keeps a font's codes, glyphs and advances in parallel lists joined by glyph index, and writes
 * the font as one tag. A lookup by code first finds the index and then reads the other lists with
 * it, checking the range, since a font filled through addGlyph and addGlyphCode has no advances.
 * For writing, the shapes go into a buffer of their own first, because the offset table that
 * precedes them depends on their sizes.
 */
#include "document/swfmodel/flaFont.h"

#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaGlyphGeometry.h"

#include <algorithm>

namespace {

constexpr int kFontDefineFont2 = 48;
// The name's length is one byte.
constexpr std::size_t kFontLongestName = 255;

} // namespace

flaFont::flaFont(int id, fontInfo const& face) : m_id(id), m_name(face.name), m_bold(face.bold), m_italic(face.italic)
{
}

void flaFont::setStyle(bool bold, bool italic)
{
    m_bold = bold;
    m_italic = italic;
}

int flaFont::getIndex(unsigned short code) const
{
    // With a duplicate code the first entry wins.
    auto const found = std::find(m_codes.begin(), m_codes.end(), code);
    return found == m_codes.end() ? -1 : static_cast<int>(found - m_codes.begin());
}

flaGlyphGeometry* flaFont::getGlyph(unsigned short code) const
{
    int const index = getIndex(code);
    return index < 0 ? nullptr : getGlyphByIndex(static_cast<unsigned int>(index));
}

flaGlyphGeometry* flaFont::getGlyphByIndex(unsigned int index) const
{
    return index < m_glyphs.size() ? m_glyphs[index].get() : nullptr;
}

int flaFont::getAdvance(unsigned short code, float& advance, float size) const
{
    int const index = getIndex(code);
    if (index < 0 || static_cast<std::size_t>(index) >= m_advances.size())
        return 0;
    advance = size * m_advances[static_cast<std::size_t>(index)];
    return 1;
}

float flaFont::getLargestAdvance(float size) const
{
    if (m_advances.empty())
        return 0.0f;
    return size * *std::max_element(m_advances.begin(), m_advances.end());
}

int flaFont::addCode(unsigned short code, flaGlyphGeometry* glyph, float advance)
{
    m_codes.push_back(code);
    // The shared pointer made here owns the glyph, so nothing else may delete it. All three lists
    // grow together to keep their indexes in step.
    m_glyphs.emplace_back(glyph);
    m_advances.push_back(advance);
    return 1;
}

void flaFont::DumpCharacterInFile(flaDump& writer) const
{
    std::int32_t const lengthPosition = writer.BeginLongTag(kFontDefineFont2);
    writer.DataU16(static_cast<std::uint16_t>(m_id));

    // The glyph shapes first, apart, so that the offsets and their width are known before the table.
    flaDump glyphs(writer.GetFrameWidth(), nullptr);
    std::vector<std::size_t> starts;
    for (auto const& glyph : m_glyphs) {
        starts.push_back(glyphs.GetSize());
        // A null glyph is written as an empty geometry so that the glyphs after it keep their
        // index and offset entry.
        if (glyph)
            glyph->DumpCharacterInFile(glyphs);
        else
            flaGlyphGeometry().DumpCharacterInFile(glyphs);
    }
    std::size_t const count = m_glyphs.size();
    // Offsets count from the table's start; the code table's offset is the largest.
    bool const wide = 2 * count + 2 + glyphs.GetSize() > 0xFFFF;
    // The width test uses the narrow table's size, 2 bytes per entry. With 100 glyphs that is 202
    // bytes, so 65333 bytes of shapes still fit and one more switches to 4-byte entries, giving a
    // table of 404.
    std::size_t const table = (wide ? 4 : 2) * (count + 1);

    // The eight flag bits up to bold fill one byte, so the aligned writes that follow add no
    // padding.
    writer.Bits(0, 4); // no layout, no Shift-JIS, no small text, no ANSI
    writer.Bit(wide);
    writer.Bit(true); // wide codes
    writer.Bit(m_italic);
    writer.Bit(m_bold);
    writer.DataU8(std::uint8_t{0}); // language
    std::size_t const nameLength = std::min(m_name.size(), kFontLongestName);
    writer.DataU8(static_cast<std::uint8_t>(nameLength));
    for (std::size_t index = 0; index < nameLength; ++index)
        writer.DataU8(static_cast<std::uint8_t>(m_name[index] & 0xFF));
    writer.DataU16(static_cast<std::uint16_t>(count));
    auto offset = [&writer, wide](std::size_t value) {
        if (wide)
            writer.DataU32(static_cast<std::uint32_t>(value));
        else
            writer.DataU16(static_cast<std::uint16_t>(value));
    };
    for (std::size_t const start : starts)
        offset(table + start);
    // The last entry points past the shapes, to the code table.
    offset(table + glyphs.GetSize());
    // The separate shape buffer has no size callback, so the shape bits are charged once, here.
    writer.ChunkDump(glyphs.GetBuffer().data(), glyphs.GetSize());
    for (unsigned short const code : m_codes)
        writer.DataU16(code);
    writer.FixLength32(lengthPosition);
}
