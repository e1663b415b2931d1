/*
 * Builds an outline by appending each segment, its kind followed by its coordinates, to one flat
 * integer array; every add method goes through Append, which also refreshes the end iterator.
 */
#include "graphics/font/FM_VectorGlyphSized.h"

FM_VectorGlyphSized::FM_VectorGlyphSized(float size, FM_VectorGlyph* glyph, FM_Font* font, unsigned short character,
                                         int32_t advance)
    : FM_VectorGlyph(font, character), m_size(size), m_glyph(glyph), m_advance(advance)
{
    m_records.reserve(1);
}

void FM_VectorGlyphSized::addMoveRec(int32_t x, int32_t y)
{
    Append({FM_const_StrokeIterator::stMove, x, y});
}

void FM_VectorGlyphSized::addLineRec(int32_t x, int32_t y)
{
    Append({FM_const_StrokeIterator::stLine, x, y});
}

void FM_VectorGlyphSized::addConicRec(int32_t cx, int32_t cy, int32_t x, int32_t y)
{
    Append({FM_const_StrokeIterator::stConic, cx, cy, x, y});
}

void FM_VectorGlyphSized::addCubicRec(int32_t c1x, int32_t c1y, int32_t c2x, int32_t c2y, int32_t x, int32_t y)
{
    Append({FM_const_StrokeIterator::stCubic, c1x, c1y, c2x, c2y, x, y});
}

FM_const_StrokeIterator FM_VectorGlyphSized::begin() const
{
    // Without records the position is null, which equals the default m_end, so a walk over a blank
    // character such as a space ends at once.
    return FM_const_StrokeIterator(m_records.empty() ? nullptr : m_records.data());
}

void FM_VectorGlyphSized::Append(std::initializer_list<int32_t> record)
{
    m_records.insert(m_records.end(), record);
    // Appending may move the array: the end is taken again after every record.
    m_end = FM_const_StrokeIterator::Behind(m_records.data() + m_records.size());
}
