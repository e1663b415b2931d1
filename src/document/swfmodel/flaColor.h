#pragma once

#include "document/swfmodel/flaGradientSteps.h"
#include "document/swfmodel/flaMatrix.h"
#include "document/swfmodel/flaRGBA.h"

#include <cstdint>

class flaColorList;
class flaDump;

// One entry of a shape part's fill-style or line-style array: a solid fill, a line, a linear or radial gradient or
// a bitmap fill. Beside what SWF stores it carries the palette colour it was made from and the key that ties it to
// the movie's private palette tag. Line widths are in frame widths (export) or model units (import); 0 is a
// hairline.
class flaColor
{
public:
    enum ColorType
    {
        kSolid = 0,
        kLine = 1,
        kLinearGradient = 2,
        kRadialGradient = 3,
        kBitmap = 4,
    };

    // Widths beyond the 16-bit field of a line style are written as this many twips.
    static constexpr std::int32_t kMaxWidthTwips = 65535;

    // A solid fill.
    flaColor(int characterId, int colourIndex, std::int64_t paletteColourId, ColorType type, flaRGBA const& colour);
    // A line style.
    flaColor(int characterId, int colourIndex, std::int64_t paletteColourId, ColorType type, flaRGBA const& colour,
             float width);
    // A gradient fill.
    flaColor(int characterId, int colourIndex, std::int64_t paletteColourId, ColorType type,
             flaGradientSteps const& steps, flaMatrix const& matrix);
    // A bitmap fill: tiled when `repeat`, clipped otherwise.
    flaColor(int characterId, int colourIndex, std::int64_t paletteColourId, ColorType type, bool repeat,
             std::int32_t bitmapId, flaMatrix const& matrix);

    std::uint32_t GetKey() const { return m_key; }
    // Whether the key names this colour alone: a character id of 16 bits and a style index of 15 (the fields of the
    // key). Any other colour shares its key with another and must not be looked up by it.
    bool HasOwnKey() const { return m_ownKey; }
    std::int64_t GetPaletteColourId() const { return m_paletteColourId; }
    ColorType GetType() const { return m_type; }
    flaMatrix const& GetMatrix() const { return m_matrix; }
    flaGradientSteps const& GetSteps() const { return m_steps; }
    flaRGBA const& GetColor() const { return m_color; }
    float GetWidth() const { return m_width; }
    std::int32_t GetBitmapId() const { return m_bitmapId; }
    bool IsRepeat() const { return m_repeat; }
    bool IsHairLine() const { return m_width == 0; }
    bool IsFill() const { return m_type != kLine; }

    // One FILLSTYLE or LINESTYLE record of DefineShape3 (colours with alpha). A hairline is 1 twip wide; other widths
    // are truncated to twips and clamped to the 16-bit field.
    void DumpColorInFile(flaDump& writer) const;
    // The width of a line in twips as it is written.
    std::int32_t GetWidthInTwips(float twipsPerUnit) const;
    // A line's width grows by the square root of the matrix's scale of area; gradient and bitmap fills take the
    // matrix after their own; solid fills stay.
    void Transform(flaMatrix const& matrix);
    // Same type, palette colour id and content (stops, bitmap or colour bytes; a line's width is not compared).
    bool IsCompatible(flaColor const& other) const;

    // The array's count (one byte below 255, else 255 and 16 bits) and every entry; answers the bits an index into
    // the array needs.
    static int DumpColorList(flaColorList const& list, flaDump& writer);

    // The order that gathers equal colours of an imported movie into one palette colour: by palette colour id, then
    // (both ids 0) by type with lines counted as solid fills, then by content; matrices are ignored.
    struct LessIgnoreMatrix
    {
        bool operator()(flaColor const& x, flaColor const& y) const;
        bool operator()(flaColor const* x, flaColor const* y) const { return (*this)(*x, *y); }
    };

private:
    flaColor(int characterId, int colourIndex, std::int64_t paletteColourId, ColorType type);

    std::uint32_t m_key;
    bool m_ownKey;
    std::int64_t m_paletteColourId;
    ColorType m_type;
    flaMatrix m_matrix;
    flaGradientSteps m_steps;
    flaRGBA m_color;
    float m_width = 0;
    std::int32_t m_bitmapId = -1;
    bool m_repeat = false;
};
