/*
 * Turns stored font tags into fonts, or adds names, styles and codes to a font that has its
 * glyphs. ReadFromFile must come first, since the builds read through the m_reader it creates.
 * They read it strictly forward and do not rewind it, so the order of reads follows the tag
 * layout.
 */
#include "document/swfmodel/flaImportFont.h"

#include "document/swfmodel/flaFont.h"
#include "document/swfmodel/flaGlyphGeometry.h"
#include "document/swfmodel/flaRead.h"

#include <algorithm>

namespace {

// A name byte becomes one 16-bit unit, sign-extended.
UT_String ImportFontName(flaRead& reader)
{
    UT_String name;
    // Bytes from 0x80 up land at the top of the 16-bit range: 0xE9 becomes 0xFFE9, while 0x41
    // stays 0x41.
    for (std::size_t length = reader.GetByte(); length > 0 && !reader.Failed(); --length)
        name += static_cast<char16_t>(static_cast<std::int16_t>(static_cast<std::int8_t>(reader.GetByte())));
    return name;
}

// Glyph shapes one after another from the font's reader, until the count or a read past the tag.
void ImportFontGlyphs(flaFont& font, flaRead& reader, std::size_t count)
{
    for (std::size_t index = 0; index < count && !reader.Failed(); ++index) {
        auto glyph = std::make_shared<flaGlyphGeometry>();
        glyph->setFlaReader(&reader);
        glyph->buildBloated();
        // Once detached, a later buildBloated on the glyph returns at once and keeps its parts.
        glyph->setFlaReader(nullptr);
        // A glyph whose records ran past the data is dropped, so the font gets only those read in
        // full.
        if (reader.Failed())
            break;
        font.addGlyph(std::move(glyph));
    }
}

void ImportFontCodes(flaFont& font, flaRead& reader, bool wideCodes)
{
    // The number of codes follows the glyphs the font holds, not a count in the tag; a font
    // without glyphs takes none.
    for (unsigned int index = 0; index < font.getGlyphCnt(); ++index) {
        unsigned short const code = wideCodes ? reader.GetWord() : reader.GetByte();
        if (reader.Failed())
            break;
        font.addGlyphCode(code);
    }
}

} // namespace

ImportFont::~ImportFont() = default;

int ImportFont::ReadFromFile(flaRead& reader)
{
    m_id = reader.GetWord();
    // The copy starts right after the id, so the id has to be read before it is made.
    m_reader = std::make_shared<flaRead>(static_cast<int>(reader.GetBytesLeftInTag()),
                                         reader.GetData() + reader.GetPosition());
    m_reader->SetUnitScale(reader.GetUnitScale());
    reader.SetPosition(reader.GetTagEnd());
    return 1;
}

std::unique_ptr<flaFont> ImportDefineFont::buildBloated()
{
    auto font = std::make_unique<flaFont>();
    font->setId(m_id);
    font->setReader(m_reader);
    flaRead& reader = *m_reader;
    // The first 16-bit offset is also the size of the offset table: 6 means three glyphs, with 4
    // more bytes of offsets to skip. The zero check below keeps the unsigned count - 1 from
    // wrapping.
    std::size_t const count = reader.GetWord() / 2;
    reader.SkipBytes(count > 0 ? 2 * (count - 1) : 0);
    ImportFontGlyphs(*font, reader, count);
    return font;
}

std::unique_ptr<flaFont> ImportDefineFont2::buildBloated()
{
    auto font = std::make_unique<flaFont>();
    font->setId(m_id);
    font->setReader(m_reader);
    flaRead& reader = *m_reader;
    reader.GetBits(4); // layout, Shift-JIS, small text, ANSI
    bool const wideOffsets = reader.GetBits(1) != 0;
    bool const wideCodes = reader.GetBits(1) != 0;
    bool const italic = reader.GetBits(1) != 0;
    bool const bold = reader.GetBits(1) != 0;
    font->setStyle(bold, italic);
    reader.GetByte(); // language
    font->appendName(ImportFontName(reader));
    std::size_t const count = reader.GetWord();
    // One entry more than there are glyphs, the last being the offset of the code table: three
    // glyphs with narrow offsets skip 8 bytes.
    reader.SkipBytes((count + 1) * (wideOffsets ? 4 : 2));
    ImportFontGlyphs(*font, reader, count);
    ImportFontCodes(*font, reader, wideCodes);
    return font;
}

void ImportDefineFontInfo::buildBloated(flaFont& font)
{
    flaRead& reader = *m_reader;
    font.appendName(ImportFontName(reader));
    reader.GetBits(5); // reserved, small text, Shift-JIS, ANSI
    bool const italic = reader.GetBits(1) != 0;
    bool const bold = reader.GetBits(1) != 0;
    // Here the wide-code flag comes after italic and bold, whereas DefineFont2 has it before them.
    bool const wideCodes = reader.GetBits(1) != 0;
    font.setStyle(bold, italic);
    // The virtual call consumes the language byte where the tag has one; without it the codes
    // would start one byte early.
    bloatLanguage();
    ImportFontCodes(font, reader, wideCodes);
}

void ImportDefineFontInfo2::bloatLanguage()
{
    m_reader->GetByte();
}
