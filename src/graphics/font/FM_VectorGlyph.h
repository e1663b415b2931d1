#pragma once

#include <map>

class FM_Font;
class FM_VectorGlyphSized;

// One character of a font with its outlines by size. The table does not own the sized glyphs: the font service does.
class FM_VectorGlyph
{
public:
    FM_VectorGlyph(FM_Font* font, unsigned short character) : m_font(font), m_character(character) {}

    FM_Font* getFont() const { return m_font; }
    unsigned short getCharacter() const { return m_character; }

    // The sized glyph of that size (compared exactly), or null.
    FM_VectorGlyphSized* operator[](float size) const;
    // False for null and for a size that already has one (the first stays); else stores it under its size.
    bool addSizedGlyph(FM_VectorGlyphSized* sized);
    // False for null; else whether the entry of its size was removed. The sized glyph itself is left alone.
    bool removeSizedGlyph(FM_VectorGlyphSized* sized);

private:
    FM_Font* m_font;
    unsigned short m_character;
    std::map<float, FM_VectorGlyphSized*> m_sizes;
};
