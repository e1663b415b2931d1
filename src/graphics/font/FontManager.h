#pragma once

#include "foundation/strings/UT_String.h"

#include <cstdint>
#include <utility>
#include <vector>

class FM_const_StrokeIterator;
class GR_Box2d;

// The system's one view of the installed fonts. A font id is the index of a family in the font list; a style is one
// face of a family. Outlines, boxes, advances and metrics come at the design size of 72 points in integers of 1/64
// point, y up; callers scale them. Failures are result codes, never exceptions.
//
// Every operation forwards to the process's font service (FontManagerWrap::Instance()).
class FontManager
{
public:
    // One face of a family; a family's style set ORs the values of the faces it has (15: all four).
    enum FontStyle_ : unsigned
    {
        fsBold = 1,
        fsItalic = 2,
        fsRegular = 4,
        fsBoldItalic = 8,
    };

    // Result codes.
    enum Result_ : unsigned
    {
        rcSuccess = 0,
        rcNoFace = 1,     // the (family, style) pair has no face
        rcNoFamily = 12,  // the family is not listed, or none of its styles has a face
        rcBadFontId = 14, // the font id is not below the length of the list
        rcNoMetrics = 15, // the font's metrics could not be read
    };

    // The units per em of every font (outlines are scaled to 1/64 point, so this is nominal).
    struct GenMetrix
    {
        uint16_t m_unitsPerEm = 2048;
    };

    // The metrics of a font at one size: both scales are 16.16 factors from font units (2048 per em) to 1/64 point;
    // ascender and descender are 1/64 point, the descender negative below the baseline.
    struct SizeMetrics
    {
        int32_t m_horizontalScale = 0;
        int32_t m_verticalScale = 0;
        int32_t m_ascender = 0;
        int32_t m_descender = 0;
    };

    // The advance width of a character, 1/64 point.
    struct GlyphInfo
    {
        int32_t m_advance = 0;
    };

    // (family display name, style set); the index is the font id.
    using FontList = std::vector<std::pair<UT_String, unsigned>>;

    FontManager() = delete;

    // The list itself; it stays valid for the rest of the process and only grows.
    static void getAvailableFonts(const FontList*& fonts);
    // 1 when the pair was appended, 0 when an equal pair is already listed.
    static unsigned addFont(const UT_String& name, unsigned styleSet);
    // The id of the first family whose name equals name exactly, or rcNoFamily.
    static unsigned getDicoIndex(const UT_String& name, unsigned& fontId);
    static unsigned getFontName(unsigned fontId, UT_String& name);
    // The id of the family the system gives text by default (its "sans-serif"); 0 when it lists no such family.
    static unsigned getDefaultFontId();

    static unsigned getChar(unsigned fontId, FontStyle_ style, unsigned short character, FM_const_StrokeIterator& begin,
                            FM_const_StrokeIterator& end);
    static unsigned getChar(const UT_String& name, FontStyle_ style, unsigned short character,
                            FM_const_StrokeIterator& begin, FM_const_StrokeIterator& end);
    static unsigned getCharBox(unsigned fontId, FontStyle_ style, unsigned short character, GR_Box2d& box);
    static unsigned getCharBox(const UT_String& name, FontStyle_ style, unsigned short character, GR_Box2d& box);
    static unsigned getGlyphInfo(unsigned fontId, FontStyle_ style, unsigned short character, GlyphInfo& info);
    static unsigned getGlyphInfo(const UT_String& name, FontStyle_ style, unsigned short character, GlyphInfo& info);
    static unsigned getFontInfo(unsigned fontId, FontStyle_ style, const SizeMetrics*& sizeMetrics,
                                const GenMetrix*& genMetrics);
    static unsigned getFontInfo(const UT_String& name, FontStyle_ style, const SizeMetrics*& sizeMetrics,
                                const GenMetrix*& genMetrics);
    // The adjustment of the second character against the nominal advance of the first, 1/64 point at size.
    static unsigned getKerning(unsigned fontId, FontStyle_ style, unsigned short first, unsigned short second,
                               float size, int32_t& horizontal, int32_t& vertical);
    static unsigned getKerning(const UT_String& name, FontStyle_ style, unsigned short first, unsigned short second,
                               float size, int32_t& horizontal, int32_t& vertical);
    // Writes back the nearest style the family has (the style itself when it has it), or answers rcNoFamily.
    static unsigned fixFontStyle(unsigned fontId, FontStyle_& style);
    static unsigned fixFontStyle(const UT_String& name, FontStyle_& style);

    // The design size every glyph operation serves.
    static constexpr float kDesignSize = 72.0f;
};
