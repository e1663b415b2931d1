/*
 * Forwards every font request to the current FontManagerWrap. Glyph, metrics, kerning and style
 * requests come in pairs: the version taking a font id turns it into a family name through
 * ByFontId and calls the version taking a name, which calls the service. No state is held here, so
 * caching and the lifetime of returned pointers and iterators are the service's concern.
 */
#include "graphics/font/FontManager.h"

#include "graphics/font/FontManagerWrap.h"

namespace {

// Fetched anew for each request, because Instance() answers another service once one is installed
// in its hook, and because it makes sure the fonts are loaded.
FontManagerWrap& Service()
{
    return FontManagerWrap::Instance();
}

// Runs a by-name operation for a font id; an id outside the list answers rcBadFontId.
template <class Operation> unsigned ByFontId(unsigned fontId, Operation&& operation)
{
    // The pointer leads into the service's font list and is passed on by reference, so an
    // operation must not add fonts while it still uses the name.
    const UT_String* name = Service().FontNameOf(fontId);
    return name ? operation(*name) : unsigned(FontManager::rcBadFontId);
}

} // namespace

void FontManager::getAvailableFonts(const FontList*& fonts)
{
    Service().getAvailableFonts(fonts);
}

unsigned FontManager::addFont(const UT_String& name, unsigned styleSet)
{
    return Service().addFont(name, styleSet);
}

unsigned FontManager::getDicoIndex(const UT_String& name, unsigned& fontId)
{
    return Service().getDicoIndex(name, fontId);
}

unsigned FontManager::getDefaultFontId()
{
    // This is the id itself, not a result code: 0 means the first family in the list, not
    // rcSuccess.
    return Service().GetDefaultFontId();
}

unsigned FontManager::getFontName(unsigned fontId, UT_String& name)
{
    return Service().getFontName(fontId, name);
}

unsigned FontManager::getChar(unsigned fontId, FontStyle_ style, unsigned short character,
                              FM_const_StrokeIterator& begin, FM_const_StrokeIterator& end)
{
    // Only the name survives this step. Two list entries with the same name but different style
    // sets therefore lead to the same face for a given style.
    return ByFontId(fontId, [&](const UT_String& name) { return getChar(name, style, character, begin, end); });
}

unsigned FontManager::getChar(const UT_String& name, FontStyle_ style, unsigned short character,
                              FM_const_StrokeIterator& begin, FM_const_StrokeIterator& end)
{
    // Outlines are served at 72 points only; to set text at 18 points a caller multiplies the
    // coordinates by 18 / 72 = 0.25.
    return Service().getChar(name, style, character, kDesignSize, begin, end);
}

unsigned FontManager::getCharBox(unsigned fontId, FontStyle_ style, unsigned short character, GR_Box2d& box)
{
    return ByFontId(fontId, [&](const UT_String& name) { return getCharBox(name, style, character, box); });
}

unsigned FontManager::getCharBox(const UT_String& name, FontStyle_ style, unsigned short character, GR_Box2d& box)
{
    return Service().getCharBox(name, style, character, kDesignSize, box);
}

unsigned FontManager::getGlyphInfo(unsigned fontId, FontStyle_ style, unsigned short character, GlyphInfo& info)
{
    return ByFontId(fontId, [&](const UT_String& name) { return getGlyphInfo(name, style, character, info); });
}

unsigned FontManager::getGlyphInfo(const UT_String& name, FontStyle_ style, unsigned short character, GlyphInfo& info)
{
    return Service().getGlyphInfo(name, style, character, kDesignSize, info);
}

unsigned FontManager::getFontInfo(unsigned fontId, FontStyle_ style, const SizeMetrics*& sizeMetrics,
                                  const GenMetrix*& genMetrics)
{
    return ByFontId(fontId, [&](const UT_String& name) { return getFontInfo(name, style, sizeMetrics, genMetrics); });
}

unsigned FontManager::getFontInfo(const UT_String& name, FontStyle_ style, const SizeMetrics*& sizeMetrics,
                                  const GenMetrix*& genMetrics)
{
    return Service().getFontInfo(name, style, kDesignSize, sizeMetrics, genMetrics);
}

unsigned FontManager::getKerning(unsigned fontId, FontStyle_ style, unsigned short first, unsigned short second,
                                 float size, int32_t& horizontal, int32_t& vertical)
{
    // Unlike outlines and metrics, kerning is asked for at the caller's own size, so the result
    // must not be scaled from 72 points again.
    return ByFontId(fontId, [&](const UT_String& name) {
        return getKerning(name, style, first, second, size, horizontal, vertical);
    });
}

unsigned FontManager::getKerning(const UT_String& name, FontStyle_ style, unsigned short first, unsigned short second,
                                 float size, int32_t& horizontal, int32_t& vertical)
{
    return Service().getKerning(name, style, first, second, size, horizontal, vertical);
}

unsigned FontManager::fixFontStyle(unsigned fontId, FontStyle_& style)
{
    return ByFontId(fontId, [&](const UT_String& name) { return fixFontStyle(name, style); });
}

unsigned FontManager::fixFontStyle(const UT_String& name, FontStyle_& style)
{
    return Service().fixFontStyle(name, style);
}
