#pragma once

#include "document/swfmodel/flaColor.h"
#include "document/swfmodel/flaColorList.h"
#include "document/swfmodel/flaStroke.h"
#include "document/swfmodel/flaStyle.h"

#include <cstdint>
#include <memory>
#include <vector>

class flaDump;
class flaGeometry;
class flaRead;

// One part of a shape: its own fill-style and line-style arrays and its strokes in writing order. A later part
// draws above the earlier ones. Every colour of a shape has its own running index: a part's fill and line bases
// count the styles of all the parts before it.
class flaSubGeometry
{
public:
    // A stroke with its style and the 1-based positions of its colours in the part's lists (0 for none).
    class StrokeStyle
    {
    public:
        StrokeStyle(std::unique_ptr<flaStroke> stroke, std::unique_ptr<flaStyle> style)
            : m_stroke(std::move(stroke)), m_style(std::move(style))
        {
        }
        StrokeStyle(StrokeStyle const& other);
        StrokeStyle& operator=(StrokeStyle const& other);
        StrokeStyle(StrokeStyle&&) noexcept = default;
        StrokeStyle& operator=(StrokeStyle&&) noexcept = default;

        flaStroke& GetStroke() { return *m_stroke; }
        flaStroke const& GetStroke() const { return *m_stroke; }
        flaStyle const& GetStyle() const { return *m_style; }
        void SetStyle(std::unique_ptr<flaStyle> style) { m_style = std::move(style); }

        std::int32_t fill0Index = 0;
        std::int32_t fill1Index = 0;
        std::int32_t lineIndex = 0;

    private:
        std::unique_ptr<flaStroke> m_stroke;
        std::unique_ptr<flaStyle> m_style;
    };

    // A part of the shape, chained after the previous part (bases from it), or the first (bases 0).
    flaSubGeometry(flaGeometry& owner, flaSubGeometry const* previous);
    flaSubGeometry(flaSubGeometry const&) = delete;
    flaSubGeometry& operator=(flaSubGeometry const&) = delete;

    // The entry of these contents when the part has one, otherwise a new one keyed by the shape's id and the next
    // running index.
    flaColor* CreateSolidColour(flaRGBA const& colour, std::int64_t paletteColourId);
    flaColor* CreateLineColour(float width, flaRGBA const& colour, std::int64_t paletteColourId);
    flaColor* CreateGradientColour(flaColor::ColorType type, flaMatrix const& matrix, flaGradientSteps const& steps,
                                   std::int64_t paletteColourId);
    // The repeat flag is not compared: a new entry takes the one given.
    flaColor* CreateBitmapColour(bool repeat, std::int32_t bitmapId, flaMatrix const& matrix,
                                 std::int64_t paletteColourId);

    // Takes both; finds the style's colours in the part's lists and widens the shape's box with the points.
    void AddStroke(std::unique_ptr<flaStroke> stroke, std::unique_ptr<flaStyle> style);
    // Room for a count of strokes known ahead (a layer's strokes), so adding them moves none.
    void ReserveStrokes(std::size_t count) { m_strokes.reserve(m_strokes.size() + count); }
    // None for 0 and for an index past the list; otherwise entry i − 1.
    flaColor* GetFillColorByIndex(std::int32_t index) const;
    flaColor* GetLineColorByIndex(std::int32_t index) const;

    void Transform(flaMatrix const& matrix);

    // The sizes of the lists, and the bit count of each in 4 bits (the glyph shapes of fonts).
    void DumpStyleBits(flaDump& writer, int& fillCount, int& lineCount, bool unused) const;
    // The fill-style and line-style arrays and the two index widths in 4 bits each.
    void DumpFillStyleArray(flaDump& writer, int& fillBits, int& lineBits) const;
    // The strokes as style changes and edges, from the origin.
    void DumpStrokeList(flaDump& writer, int fillBits, int lineBits) const;
    // A further part: a style change with new styles (indexes 0 in the previous part's widths, a move to the
    // origin), this part's arrays and its strokes.
    void Dump(flaDump& writer, int previousFillBits, int previousLineBits, int& fillBits, int& lineBits) const;

    void releaseStrokeMem() { m_strokes.clear(); }
    // Deep copies of the other part's strokes, indexes included; colours are not copied.
    void copyStrokeData(flaSubGeometry const& other) { m_strokes = other.m_strokes; }
    // New solid fills of the colour, not shared with equal ones: the fills a glyph's records select by index.
    void AddPlainFills(int count, flaRGBA const& colour);
    // One solid fill of the colour (opaque black without one) that every stroke has on its side 1.
    void resetColor(flaRGBA const* colour);
    // The same, the fill keyed as style `styleIndex` of another character (a text whose glyphs the part draws).
    void resetColor(flaRGBA const* colour, std::int32_t keyCharacterId, int styleIndex);

    // Import: a fill-style array and a line-style array; the reader's failure stops them.
    void ParseShapeStyle(bool alpha, flaRead& reader, std::int32_t characterId);

    std::vector<StrokeStyle> const& GetStrokes() const { return m_strokes; }
    flaColorList const& GetFillStyles() const { return m_fills; }
    flaColorList const& GetLineStyles() const { return m_lines; }
    std::int32_t GetFillBase() const { return m_fillBase; }
    std::int32_t GetLineBase() const { return m_lineBase; }

private:
    int NextFillIndex() const { return m_fillBase + static_cast<int>(m_fills.size()); }
    int NextLineIndex() const { return m_lineBase + static_cast<int>(m_lines.size()); }

    std::vector<StrokeStyle> m_strokes;
    flaGeometry* m_owner;
    flaColorList m_fills;
    flaColorList m_lines;
    std::int32_t m_fillBase = 0;
    std::int32_t m_lineBase = 0;
};
