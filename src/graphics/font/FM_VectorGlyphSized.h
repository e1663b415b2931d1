#pragma once

#include "graphics/font/FM_VectorGlyph.h"
#include "graphics/font/FM_const_StrokeIterator.h"
#include "graphics/font/FontManager.h"
#include "graphics/vector/GR_Box2d.h"

#include <cstdint>
#include <vector>

// The outline of one character at one size, as a flat list of integer records (see FM_const_StrokeIterator), with
// its box and advance. Complete when the font service hands it out; it never changes afterwards.
class FM_VectorGlyphSized : public FM_VectorGlyph
{
public:
    FM_VectorGlyphSized(float size, FM_VectorGlyph* glyph, FM_Font* font, unsigned short character, int32_t advance);

    float getSize() const { return m_size; }
    FM_VectorGlyph* getGlyph() const { return m_glyph; }
    const GR_Box2d& getBox() const { return m_box; }
    void setBox(const GR_Box2d& box) { m_box = box; }
    void getGlyphInfo(FontManager::GlyphInfo& info) const { info.m_advance = m_advance; }
    bool operator<(const FM_VectorGlyphSized& other) const { return m_size < other.m_size; }

    void addMoveRec(int32_t x, int32_t y);
    void addLineRec(int32_t x, int32_t y);
    void addConicRec(int32_t cx, int32_t cy, int32_t x, int32_t y);
    void addCubicRec(int32_t c1x, int32_t c1y, int32_t c2x, int32_t c2y, int32_t x, int32_t y);

    // The first record (no position without records) and the place behind the last.
    FM_const_StrokeIterator begin() const;
    const FM_const_StrokeIterator& end() const { return m_end; }
    const std::vector<int32_t>& getRecords() const { return m_records; }

private:
    void Append(std::initializer_list<int32_t> record);

    float m_size;
    FM_VectorGlyph* m_glyph;
    GR_Box2d m_box;
    int32_t m_advance;
    std::vector<int32_t> m_records;
    FM_const_StrokeIterator m_end;
};
