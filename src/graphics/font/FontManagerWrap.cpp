/*
 * Finds, builds and caches what FontManager serves. A lowercased family name and a style give a
 * face id through m_dictionary; the id leads to an FM_Font, that to a character's FM_VectorGlyph,
 * and that to one outline per size. Outlines, metrics and kerning missing from a cache come from
 * m_system and are kept for later calls. The m_owned vectors hold the objects, while the lookup
 * tables store plain pointers to them. The fonts must be loaded before any lookup, which Instance
 * sees to.
 */
#include "graphics/font/FontManagerWrap.h"

#include "graphics/font/FM_Font.h"
#include "graphics/font/FM_FontSystem.h"
#include "graphics/font/FM_VectorGlyph.h"
#include "graphics/font/FM_VectorGlyphSized.h"

#include <algorithm>
#include <array>

namespace {

// The order in which fixFontStyle looks for a face the family has.
constexpr std::array<FontManager::FontStyle_, 4> kStyleCycle{FontManager::fsRegular, FontManager::fsItalic,
                                                             FontManager::fsBoldItalic, FontManager::fsBold};

constexpr uint16_t kUnitsPerEm = 2048;

FontManagerWrap& ProcessService()
{
    static FontManagerWrap s_service;
    return s_service;
}

} // namespace

FontManagerWrap::FontManagerWrap(const std::string& fontConfigFile)
    : m_system(std::make_unique<FM_FontSystem>(fontConfigFile))
{
}

FontManagerWrap::~FontManagerWrap() = default;

UT_Hook<FontManagerWrap*>& FontManagerWrap::InstanceHook()
{
    static UT_Hook<FontManagerWrap*> s_hook;
    return s_hook;
}

FontManagerWrap& FontManagerWrap::Instance()
{
    FontManagerWrap* installed = InstanceHook().Get();
    // The process's own service is constructed only when a call finds no installed one.
    FontManagerWrap& service = installed ? *installed : ProcessService();
    service.initLib();
    service.loadSystemFonts();
    return service;
}

bool FontManagerWrap::loadSystemFonts()
{
    if (m_loaded || m_scanned)
        return m_loaded;
    // Set before the scan, so a system without a usable face is not scanned again on every call;
    // m_loaded then stays false and is what later calls return.
    m_scanned = true;
    FM_FontListBuilder builder;
    const std::vector<FM_SystemFace>& faces = m_system->ListFaces();
    for (unsigned id = 0; id < faces.size(); ++id) {
        // The face's position in ListFaces becomes its id, the number that LoadGlyph,
        // GetVerticalMetrics and GetKerning expect.
        if (builder.AddFace(faces[id].m_family, faces[id].m_style, id))
            m_loaded = true;
    }
    m_dictionary = builder.GetDictionary();
    // The system's families come before any added later.
    FontList families(builder.GetFamilies().begin(), builder.GetFamilies().end());
    // Inserting in front shifts the ids of families added before the load: with 40 system
    // families, id 0 becomes 40. Additions after it go to the end and move no id.
    m_fonts.insert(m_fonts.begin(), families.begin(), families.end());
    return m_loaded;
}

unsigned FontManagerWrap::addFont(const UT_String& name, unsigned styleSet)
{
    const std::pair<UT_String, unsigned> entry(name, styleSet);
    // Name and style set must both match, so a listed family with another set gets a second entry,
    // while getDicoIndex keeps finding the first. Only the list grows: m_dictionary gains no face
    // for the name.
    if (std::find(m_fonts.begin(), m_fonts.end(), entry) != m_fonts.end())
        return 0;
    m_fonts.push_back(entry);
    return 1;
}

unsigned FontManagerWrap::getDicoIndex(const UT_String& name, unsigned& fontId) const
{
    // The name must match as listed, whereas FindFace looks up its lowercased form; a name in
    // other letter case can have a face and still get rcNoFamily here.
    const auto found =
        std::find_if(m_fonts.begin(), m_fonts.end(), [&](const auto& entry) { return entry.first == name; });
    if (found == m_fonts.end())
        return FontManager::rcNoFamily;
    fontId = static_cast<unsigned>(found - m_fonts.begin());
    return FontManager::rcSuccess;
}

unsigned FontManagerWrap::GetDefaultFontId() const
{
    unsigned fontId = 0;
    const UT_String& family = m_system->DefaultFamily();
    if (family.empty() || getDicoIndex(family, fontId) != FontManager::rcSuccess)
        return 0;
    return fontId;
}

unsigned FontManagerWrap::getFontName(unsigned fontId, UT_String& name) const
{
    if (fontId >= m_fonts.size())
        return FontManager::rcBadFontId;
    name = m_fonts[fontId].first;
    return FontManager::rcSuccess;
}

unsigned FontManagerWrap::fixFontStyle(const UT_String& name, FontStyle_& style)
{
    unsigned ignored = 0;
    if (getDicoIndex(name, ignored) != FontManager::rcSuccess)
        return FontManager::rcNoFamily;
    const auto start = std::find(kStyleCycle.begin(), kStyleCycle.end(), style);
    // The search starts at the requested style and wraps round. For fsBoldItalic, index 2, it
    // tries bold italic, bold, regular, italic; a value outside the cycle, such as two flags
    // combined, starts at regular.
    const std::size_t first = start == kStyleCycle.end() ? 0 : static_cast<std::size_t>(start - kStyleCycle.begin());
    for (std::size_t step = 0; step < kStyleCycle.size(); ++step) {
        const FontStyle_ candidate = kStyleCycle[(first + step) % kStyleCycle.size()];
        unsigned faceId = 0;
        FM_Font* font = nullptr;
        if (getStyledFont(name, candidate, faceId, font) == FontManager::rcSuccess) {
            // Written only on success, so after rcNoFamily the caller's style is unchanged.
            style = candidate;
            return FontManager::rcSuccess;
        }
    }
    return FontManager::rcNoFamily;
}

const UT_String* FontManagerWrap::FontNameOf(unsigned fontId) const
{
    // Points into m_fonts, so it holds only until the list next grows.
    return fontId < m_fonts.size() ? &m_fonts[fontId].first : nullptr;
}

const UT_String& FontManagerWrap::FamilyKey(const UT_String& name) const
{
    // One name is remembered, to spare repeated lowercasing. A different name must also clear
    // m_lastFaces, or FindFace would return faces of the previous family.
    if (name != m_lastName || m_lastKey.empty()) {
        m_lastName = name;
        m_lastKey = name.lower();
        m_lastFaces.fill({false, 0});
    }
    return m_lastKey;
}

bool FontManagerWrap::FindFace(const UT_String& name, FontStyle_ style, unsigned& faceId) const
{
    const UT_String& key = FamilyKey(name);
    // The style value itself is the index into m_lastFaces; one beyond its size is looked up in
    // the dictionary each time. Misses are not remembered either.
    const bool memo = static_cast<unsigned>(style) < m_lastFaces.size();
    if (memo && m_lastFaces[style].first) {
        faceId = m_lastFaces[style].second;
        return true;
    }
    const auto found = m_dictionary.find({key, static_cast<unsigned>(style)});
    if (found == m_dictionary.end())
        return false;
    faceId = found->second;
    if (memo)
        m_lastFaces[style] = {true, faceId};
    return true;
}

unsigned FontManagerWrap::getStyledFont(const UT_String& name, FontStyle_ style, unsigned& faceId, FM_Font*& font)
{
    if (!FindFace(name, style, faceId))
        return FontManager::rcNoFace;
    // A reference to the cache slot, so the assignment below fills the cache. The key is the face
    // id, so spellings of a name that differ only in case share one FM_Font.
    FM_Font*& cached = m_fontCache[faceId];
    if (!cached) {
        // Each font is a separate heap object, so the plain pointers in the cache stay valid when
        // m_ownedFonts reallocates.
        m_ownedFonts.push_back(std::make_unique<FM_Font>(style, FontManager::GenMetrix{kUnitsPerEm}));
        cached = m_ownedFonts.back().get();
    }
    font = cached;
    return FontManager::rcSuccess;
}

unsigned FontManagerWrap::getVectorGlyphSized(const UT_String& name, FontStyle_ style, unsigned short character,
                                              float size, FM_VectorGlyphSized*& sized)
{
    unsigned faceId = 0;
    FM_Font* font = nullptr;
    if (const unsigned result = getStyledFont(name, style, faceId, font); result != FontManager::rcSuccess)
        return result;
    FM_VectorGlyph*& glyph = (*font)[character];
    if (!glyph) {
        m_ownedGlyphs.push_back(std::make_unique<FM_VectorGlyph>(font, character));
        glyph = m_ownedGlyphs.back().get();
    }
    if (FM_VectorGlyphSized* found = (*glyph)[size]) {
        sized = found;
        return FontManager::rcSuccess;
    }
    // The loaded glyph stays current inside m_system, and the advance, outline and box below are
    // read from it, so no other load may come between. A failure is not cached: the next request
    // tries again.
    if (!m_system->LoadGlyph(faceId, character, size))
        return FontManager::rcNoFace;
    auto made = std::make_unique<FM_VectorGlyphSized>(size, glyph, font, character, m_system->LoadedAdvance());
    m_system->DecomposeLoaded(*made);
    made->setBox(m_system->LoadedBox());
    // The table gets a plain pointer while made still owns the glyph; moving made into
    // m_ownedSizedGlyphs does not change the address.
    glyph->addSizedGlyph(made.get());
    sized = made.get();
    m_ownedSizedGlyphs.push_back(std::move(made));
    return FontManager::rcSuccess;
}

unsigned FontManagerWrap::getChar(const UT_String& name, FontStyle_ style, unsigned short character, float size,
                                  FM_const_StrokeIterator& begin, FM_const_StrokeIterator& end)
{
    FM_VectorGlyphSized* sized = nullptr;
    if (const unsigned result = getVectorGlyphSized(name, style, character, size, sized);
        result != FontManager::rcSuccess)
        return result;
    // Both iterators point into the records of the cached glyph, not into a copy, so they remain
    // usable after the return.
    begin = sized->begin();
    end = sized->end();
    return FontManager::rcSuccess;
}

unsigned FontManagerWrap::getCharBox(const UT_String& name, FontStyle_ style, unsigned short character, float size,
                                     GR_Box2d& box)
{
    FM_VectorGlyphSized* sized = nullptr;
    if (const unsigned result = getVectorGlyphSized(name, style, character, size, sized);
        result != FontManager::rcSuccess)
        return result;
    box = sized->getBox();
    return FontManager::rcSuccess;
}

unsigned FontManagerWrap::getGlyphInfo(const UT_String& name, FontStyle_ style, unsigned short character, float size,
                                       FontManager::GlyphInfo& info)
{
    FM_VectorGlyphSized* sized = nullptr;
    if (const unsigned result = getVectorGlyphSized(name, style, character, size, sized);
        result != FontManager::rcSuccess)
        return result;
    sized->getGlyphInfo(info);
    return FontManager::rcSuccess;
}

unsigned FontManagerWrap::getFontInfo(const UT_String& name, FontStyle_ style, float size,
                                      const FontManager::SizeMetrics*& sizeMetrics,
                                      const FontManager::GenMetrix*& genMetrics)
{
    unsigned faceId = 0;
    FM_Font* font = nullptr;
    if (const unsigned result = getStyledFont(name, style, faceId, font); result != FontManager::rcSuccess)
        return result;
    genMetrics = &font->getMetrics();
    // The assignment is intended: metrics already held for this size end the call here. Otherwise
    // sizeMetrics is null, and remains so if the metrics cannot be read.
    if ((sizeMetrics = font->getSizeMetrics(size)))
        return FontManager::rcSuccess;
    double ascent = 0.0;
    double descent = 0.0;
    if (!m_system->GetVerticalMetrics(faceId, ascent, descent))
        return FontManager::rcNoMetrics;
    // Single-precision products, truncated: the scales are 16.16 factors from 2048 units per em to 1/64 point.
    const auto scale = static_cast<int32_t>(static_cast<float>(size * 64.0f / kUnitsPerEm) * 65536.0f);
    // At 72 points the scale is 72 * 64 / 2048 = 2.25, stored as 147456. An ascent of 0.75 gives
    // 3456 and a descent of -0.25 gives -1152; truncation goes towards zero, hence towards the
    // baseline for both.
    const auto ascender = static_cast<int32_t>(static_cast<float>(ascent) * size * 64.0f);
    const auto descender = static_cast<int32_t>(static_cast<float>(descent) * size * 64.0f);
    font->addMetrics(size, scale, scale, ascender, descender);
    // Read back so that the caller gets a pointer to the font's own entry rather than to a local
    // value.
    sizeMetrics = font->getSizeMetrics(size);
    return sizeMetrics ? FontManager::rcSuccess : FontManager::rcNoMetrics;
}

unsigned FontManagerWrap::getKerning(const UT_String& name, FontStyle_ style, unsigned short first,
                                     unsigned short second, float size, int32_t& horizontal, int32_t& vertical)
{
    unsigned faceId = 0;
    if (!FindFace(name, style, faceId))
        return FontManager::rcNoFace;
    // The order of the characters counts, so A before V and V before A are separate entries. The
    // size belongs to the key because the stored adjustments are in 1/64 point at that size.
    const auto key = std::make_tuple(faceId, first, second, size);
    auto found = m_kerning.find(key);
    if (found == m_kerning.end()) {
        // A face that cannot be shaped has no kerning: the outputs stay 0.
        m_system->GetKerning(faceId, first, second, size, horizontal, vertical);
        found = m_kerning.emplace(key, std::make_pair(horizontal, vertical)).first;
    }
    horizontal = found->second.first;
    vertical = found->second.second;
    return FontManager::rcSuccess;
}
