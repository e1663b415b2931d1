/*
 * Looks up glyphs and size metrics in ordered maps without adding entries; a new size enters
 * through addMetrics.
 */
#include "graphics/font/FM_Font.h"

const FM_VectorGlyph* FM_Font::operator[](unsigned short character) const
{
    const auto found = m_glyphs.find(character);
    return found == m_glyphs.end() ? nullptr : found->second;
}

bool FM_Font::addMetrics(float size, int32_t horizontalScale, int32_t verticalScale, int32_t ascender,
                         int32_t descender)
{
    return m_sizes.emplace(size, FontManager::SizeMetrics{horizontalScale, verticalScale, ascender, descender}).second;
}

const FontManager::SizeMetrics* FM_Font::getSizeMetrics(float size) const
{
    const auto found = m_sizes.find(size);
    // The pointer survives later insertions, since std::map does not move its nodes.
    return found == m_sizes.end() ? nullptr : &found->second;
}
