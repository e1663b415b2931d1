#pragma once

#include "document/swfmodel/flaBoundingBox.h"
#include "document/swfmodel/flaCharacterBase.h"
#include "document/swfmodel/flaGlyphGeometry.h"
#include "document/swfmodel/flaMatrix.h"
#include "document/swfmodel/flaPoint.h"
#include "document/swfmodel/flaRGBA.h"
#include "foundation/strings/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

class flaMovie;
class flaRead;

// A static text (DefineText): one font, size and colour. Export fills it through setters and writes it with the
// glyphs of its font in the current movie; import keeps the tag and expands it on demand into a shape of the
// fonts' glyph outlines (the bloated drawing).
//
// Writing puts at most 255 glyph entries in a text record: a longer text goes on in further records, each starting
// where the advances of the one before end. Characters without a glyph and advance in the font write no entry.
class flaTextGeometry : public flaCharacterBase
{
public:
    // A text record as read: its fields and its glyph entries.
    struct TextRecord_
    {
        struct GlyphEntry_
        {
            std::uint32_t index = 0;
            std::int32_t advance = 0;
        };
        bool hasFont = false;
        bool hasColour = false;
        bool hasXOffset = false;
        bool hasYOffset = false;
        int fontId = -1;
        flaRGBA colour = flaRGBA(0, 0, 0, 255);
        std::int16_t xOffset = 0;
        std::int16_t yOffset = 0;
        int height = -1;
        std::vector<GlyphEntry_> entries;
    };

    // Export: an empty text.
    explicit flaTextGeometry(std::int32_t id);
    // Import: `reader` stands after the id; the rest of the tag is kept with the reader's unit scale. `alpha` tells
    // DefineText2 (record colours with alpha) from DefineText.
    flaTextGeometry(std::int32_t id, flaRead& reader, bool alpha = false);
    ~flaTextGeometry() override;

    void setText(UT_String const& text) { m_text = text; }
    UT_String const& getText() const { return m_text; }
    void setFontId(int id) { m_fontId = id; }
    int getFontId() const { return m_fontId; }
    // 0 is ignored.
    void setFontSize(unsigned int size);
    unsigned int getFontSize() const { return m_fontSize; }
    void setColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha);
    void getColor(unsigned char& red, unsigned char& green, unsigned char& blue, unsigned char& alpha) const;
    // The key under which the movie's palette information names a colour of the text: the text's own style, the
    // distinct colours of its records numbered from 0 in the order they first appear. A text written through the
    // setters has one colour, style 0. The fills of the expanded drawing carry these keys.
    std::uint32_t GetColourKey(int styleIndex) const;
    // Grows the kerning values with zeros up to the index, then stores the value there.
    void setKerning(unsigned int index, int value);
    // The largest absolute kerning value; 0 without any.
    int getLargestKerning() const;
    void UpdateBBox(float x, float y) { m_box.Add(flaPoint(x, y)); }
    flaBoundingBox const& getBBox() const { return m_box; }
    void setRecordOffset(flaPoint const& offset, flaPoint const& nativeOffset);
    flaPoint const& getRecordOffset() const { return m_recordOffset; }
    flaPoint const& getRecordOffsetNative() const { return m_nativeRecordOffset; }

    void SetTransformation(flaMatrix const& matrix) override;
    // DefineText for an opaque colour, DefineText2 (whose records carry alpha) for any other. Throws
    // std::logic_error when the current movie has no font of the text's font id: the tag would name a font the
    // movie does not define.
    void DumpCharacterInFile(flaDump& writer) const override;

    // Import: reads the records again from the start of the tag and draws every glyph entry whose font the movie
    // has built and whose index the font holds; then applies the transformation when one is set.
    void BuildBloated(flaMovie const& movie);
    flaGlyphGeometry* getDrawing() { return &m_drawing; }
    void DestroyBloated() {}
    // The records the last BuildBloated read.
    std::vector<TextRecord_> const& GetRecords() const { return m_records; }

private:
    void DumpTextRecordInFile(flaDump& writer, unsigned glyphBits, unsigned advanceBits, bool alpha) const;
    bool ReadTextRecord(flaRead& reader, unsigned glyphBits, unsigned advanceBits, TextRecord_& record) const;

    flaBoundingBox m_box;
    UT_String m_text;
    int m_fontId = -1;
    unsigned int m_fontSize = 32;
    flaRGBA m_colour = flaRGBA(0, 0, 0, 255);
    flaPoint m_recordOffset{0, 0};
    flaPoint m_nativeRecordOffset{0, 0};
    std::vector<int> m_kerning;
    bool m_transformed = false;
    std::unique_ptr<flaRead> m_reader;
    flaGlyphGeometry m_drawing;
    flaMatrix m_matrix;
    std::vector<TextRecord_> m_records;
    bool m_alpha = false;
};
