#pragma once

#include "foundation/strings/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

class flaDump;
class flaGlyphGeometry;
class flaRead;

// A face key: name, bold and italic. Keys order by name (16-bit units as unsigned values, a name before the longer
// ones it begins), then bold, then italic, false before true.
struct fontInfo
{
    fontInfo() = default;
    fontInfo(UT_String faceName, bool isBold, bool isItalic) : name(std::move(faceName)), bold(isBold), italic(isItalic)
    {
    }

    friend bool operator==(fontInfo const&, fontInfo const&) = default;
    friend bool operator<(fontInfo const& a, fontInfo const& b)
    {
        if (a.name != b.name)
            return a.name < b.name;
        if (a.bold != b.bold)
            return !a.bold;
        return !a.italic && b.italic;
    }

    UT_String name;
    bool bold = false;
    bool italic = false;
};

// An SWF font: its glyph shapes in glyph-index order with the character code of each and, for export, the advance
// of each per unit of font size. Copies share the glyphs and the tag they were read from; the last copy frees them.
// Written as a DefineFont2 tag without layout.
class flaFont
{
public:
    // The side of the SWF glyph em square.
    static constexpr unsigned uiSwfEmSize = 1024;

    flaFont() = default;
    flaFont(int id, fontInfo const& face);

    int getId() const { return m_id; }
    void setId(int id) { m_id = id; }
    UT_String const& getName() const { return m_name; }
    void appendName(UT_String const& name) { m_name += name; }
    bool isBold() const { return m_bold; }
    bool isItalic() const { return m_italic; }
    void setStyle(bool bold, bool italic);

    // The glyph index of a code; -1 when the font lacks it.
    int getIndex(unsigned short code) const;
    int getGlyphIndex(unsigned short code) const { return getIndex(code); }
    // Null when the font lacks the code, or the index is past the glyphs.
    flaGlyphGeometry* getGlyph(unsigned short code) const;
    flaGlyphGeometry* getGlyphByIndex(unsigned int index) const;
    unsigned int getGlyphCnt() const { return static_cast<unsigned int>(m_glyphs.size()); }
    unsigned short getCodeByIndex(unsigned int index) const { return index < m_codes.size() ? m_codes[index] : 0; }
    // The advance at the font size; returns 0 (advance untouched) for a code the font lacks or that has no advance.
    int getAdvance(unsigned short code, float& advance, float size) const;
    // The largest advance times the size; 0 without advances.
    float getLargestAdvance(float size) const;
    // Appends the code, the glyph (the font takes it) and its advance per unit of size; returns 1.
    int addCode(unsigned short code, flaGlyphGeometry* glyph, float advance);

    // Import: the tag body the glyphs are read from, a glyph read from it, and a code for the next glyph.
    void setReader(std::shared_ptr<flaRead> reader) { m_reader = std::move(reader); }
    flaRead* getReader() const { return m_reader.get(); }
    void addGlyph(std::shared_ptr<flaGlyphGeometry> glyph) { m_glyphs.push_back(std::move(glyph)); }
    void addGlyphCode(unsigned short code) { m_codes.push_back(code); }

    // The DefineFont2 tag: 32-bit offsets once the glyph data would put an offset past 16 bits, the name cut to
    // 255 units (the low byte of each).
    void DumpCharacterInFile(flaDump& writer) const;

private:
    int m_id = -1;
    UT_String m_name;
    bool m_bold = false;
    bool m_italic = false;
    std::shared_ptr<flaRead> m_reader;
    std::vector<std::shared_ptr<flaGlyphGeometry>> m_glyphs;
    std::vector<float> m_advances;
    std::vector<unsigned short> m_codes;
};
