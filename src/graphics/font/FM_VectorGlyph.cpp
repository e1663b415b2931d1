/*
 * Keeps one character's outlines in a map keyed by exact float size; adding never replaces an
 * entry, and removal goes by size alone, whichever sized glyph is passed.
 */
#include "graphics/font/FM_VectorGlyph.h"

#include "graphics/font/FM_VectorGlyphSized.h"

FM_VectorGlyphSized* FM_VectorGlyph::operator[](float size) const
{
    const auto found = m_sizes.find(size);
    return found == m_sizes.end() ? nullptr : found->second;
}

bool FM_VectorGlyph::addSizedGlyph(FM_VectorGlyphSized* sized)
{
    if (!sized)
        return false;
    return m_sizes.emplace(sized->getSize(), sized).second;
}

bool FM_VectorGlyph::removeSizedGlyph(FM_VectorGlyphSized* sized)
{
    if (!sized)
        return false;
    return m_sizes.erase(sized->getSize()) > 0;
}
