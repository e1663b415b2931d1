#pragma once

#include "graphics/font/FontManager.h"

#include <map>

class FM_VectorGlyph;

// One face of a font as the font service caches it: its characters and its metrics by size. The tables do not own
// what they point to: the font service does.
class FM_Font
{
public:
    FM_Font(FontManager::FontStyle_ style, const FontManager::GenMetrix& metrics) : m_style(style), m_metrics(metrics)
    {
    }

    FontManager::FontStyle_ getStyle() const { return m_style; }

    // The character's glyph, or null.
    const FM_VectorGlyph* operator[](unsigned short character) const;
    // The character's slot, made empty when missing.
    FM_VectorGlyph*& operator[](unsigned short character) { return m_glyphs[character]; }

    // False when the size already has metrics (they stay); else stores them.
    bool addMetrics(float size, int32_t horizontalScale, int32_t verticalScale, int32_t ascender, int32_t descender);
    const FontManager::GenMetrix& getMetrics() const { return m_metrics; }
    // The metrics stored for that size (compared exactly), or null.
    const FontManager::SizeMetrics* getSizeMetrics(float size) const;

private:
    FontManager::FontStyle_ m_style;
    FontManager::GenMetrix m_metrics;
    std::map<unsigned short, FM_VectorGlyph*> m_glyphs;
    std::map<float, FontManager::SizeMetrics> m_sizes;
};
