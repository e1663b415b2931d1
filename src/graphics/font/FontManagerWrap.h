#pragma once

#include "foundation/shared/UT_Hook.h"
#include "graphics/font/FM_FontListBuilder.h"
#include "graphics/font/FontManager.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

class FM_Font;
class FM_FontSystem;
class FM_VectorGlyph;
class FM_VectorGlyphSized;

// The font service: the font list, the dictionary from (family key, style) to the platform's face, and the caches of
// fonts, glyphs, outlines and metrics. Everything it hands out stays valid for its whole life: the caches only grow.
// User interface thread only.
class FontManagerWrap
{
public:
    using FontList = FontManager::FontList;
    using FontStyle_ = FontManager::FontStyle_;

    // With a configuration file, the font system reads only that file (tests pin their fonts so); without one, the
    // system's own configuration.
    explicit FontManagerWrap(const std::string& fontConfigFile = {});
    ~FontManagerWrap();
    FontManagerWrap(const FontManagerWrap&) = delete;
    FontManagerWrap& operator=(const FontManagerWrap&) = delete;

    // The service in use: the one installed in InstanceHook(), else the process's own, made on first use. The fonts
    // are loaded before it is answered.
    static FontManagerWrap& Instance();
    // Where a test puts a service over fonts of its choice for a while.
    static UT_Hook<FontManagerWrap*>& InstanceHook();

    bool initLib() { return true; }
    // Lists the system's families once. A scan that found no usable family is not repeated: the fonts installed while
    // the process runs are not seen anyway.
    bool loadSystemFonts();
    const FM_FontSystem& GetFontSystem() const { return *m_system; }

    void getAvailableFonts(const FontList*& fonts) const { fonts = &m_fonts; }
    unsigned addFont(const UT_String& name, unsigned styleSet);
    unsigned getDicoIndex(const UT_String& name, unsigned& fontId) const;
    unsigned getFontName(unsigned fontId, UT_String& name) const;
    // The id of the system's default family for text (fontconfig's "sans-serif"); 0 when it is not listed.
    unsigned GetDefaultFontId() const;
    // The listed name itself, without a copy; null for an id out of range.
    const UT_String* FontNameOf(unsigned fontId) const;
    unsigned fixFontStyle(const UT_String& name, FontStyle_& style);

    unsigned getChar(const UT_String& name, FontStyle_ style, unsigned short character, float size,
                     FM_const_StrokeIterator& begin, FM_const_StrokeIterator& end);
    unsigned getCharBox(const UT_String& name, FontStyle_ style, unsigned short character, float size, GR_Box2d& box);
    unsigned getGlyphInfo(const UT_String& name, FontStyle_ style, unsigned short character, float size,
                          FontManager::GlyphInfo& info);
    unsigned getFontInfo(const UT_String& name, FontStyle_ style, float size,
                         const FontManager::SizeMetrics*& sizeMetrics, const FontManager::GenMetrix*& genMetrics);
    unsigned getKerning(const UT_String& name, FontStyle_ style, unsigned short first, unsigned short second,
                        float size, int32_t& horizontal, int32_t& vertical);

    // The face of (name, style), any case, and its cached font: 0, or rcNoFace.
    unsigned getStyledFont(const UT_String& name, FontStyle_ style, unsigned& faceId, FM_Font*& font);
    // The cached outline of a character: 0, or the code of getStyledFont.
    unsigned getVectorGlyphSized(const UT_String& name, FontStyle_ style, unsigned short character, float size,
                                 FM_VectorGlyphSized*& sized);

private:
    bool FindFace(const UT_String& name, FontStyle_ style, unsigned& faceId) const;
    // The dictionary key of a name: its lower case, remembered for the name asked last (layout asks for one font
    // character after character).
    const UT_String& FamilyKey(const UT_String& name) const;

    std::unique_ptr<FM_FontSystem> m_system;
    FM_FontListBuilder::Dictionary m_dictionary;
    std::map<unsigned, FM_Font*> m_fontCache;
    bool m_loaded = false;
    bool m_scanned = false;
    FontList m_fonts;
    mutable UT_String m_lastName;
    mutable UT_String m_lastKey;
    // The faces of the name asked last, by style (0 where not looked up yet).
    mutable std::array<std::pair<bool, unsigned>, 9> m_lastFaces{};
    // Kerning by face, pair and size: each pair is shaped once.
    std::map<std::tuple<unsigned, unsigned short, unsigned short, float>, std::pair<int32_t, int32_t>> m_kerning;

    // What the caches point to.
    std::vector<std::unique_ptr<FM_Font>> m_ownedFonts;
    std::vector<std::unique_ptr<FM_VectorGlyph>> m_ownedGlyphs;
    std::vector<std::unique_ptr<FM_VectorGlyphSized>> m_ownedSizedGlyphs;
};
