/*
 * Builds the parts of font glyphs and writes them as bare shape records. Parts come either from a
 * tag, where buildBloated reads the bit widths and leaves the records to ParseRecords, or from
 * another shape through copyStrokeData. The tag reader is lent by the caller and moves on with
 * each glyph, so consecutive glyphs can be read from one body. Writing hands the index widths of
 * one part on to the next.
 */
#include "document/swfmodel/flaGlyphGeometry.h"

#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaRead.h"

#include <algorithm>

namespace {

// A glyph's records select fill 1; a damaged glyph's 15 fill bits must not make 32768 colours per glyph.
constexpr int kGlyphMostFills = 16;

} // namespace

void flaGlyphGeometry::buildBloated()
{
    if (!m_glyphReader)
        return;
    // Drops the parts of an earlier build; the reader is not rewound, so a repeated call reads
    // whatever follows.
    DestroyBloated();
    flaRead& reader = *m_glyphReader;
    std::uint8_t const widths = reader.GetByte();
    int const fillBits = widths >> 4;
    int const lineBits = widths & 0x0F;
    flaSubGeometry* const first = AddChildGeometry();
    // A width byte of 0x10 means one fill bit and no line bits, so 1 << 1 makes two fills. The cap
    // limits only the fills: ParseRecords still gets the full width, which it needs to stay in
    // step with the records.
    first->AddPlainFills(std::min(1 << fillBits, kGlyphMostFills), flaRGBA(0, 0, 0, 255));
    ParseRecords(reader, first, fillBits, lineBits, false);
}

void flaGlyphGeometry::copyStrokeData(flaGeometry const& source, flaMatrix const* matrix, flaRGBA const* colour,
                                      std::int32_t keyCharacterId, int styleIndex)
{
    for (std::size_t index = 0; index < source.GetPartCount(); ++index) {
        flaSubGeometry const* const from = source.GetPart(index);
        if (!from)
            continue;
        flaSubGeometry* const part = AddChildGeometry();
        part->copyStrokeData(*from);
        part->resetColor(colour, keyCharacterId, styleIndex);
        if (matrix)
            part->Transform(*matrix);
        // The box is widened only after the part has been moved, so it covers the strokes where
        // they end up.
        for (auto const& stroke : part->GetStrokes())
            UpdateBBox(stroke.GetStroke());
    }
}

void flaGlyphGeometry::DumpCharacterInFile(flaDump& writer) const
{
    // A glyph without parts still declares one fill bit and no line bits, then goes straight to
    // the end record.
    if (GetPartCount() == 0) {
        writer.Bits(1, 4);
        writer.Bits(0, 4);
    } else {
        flaSubGeometry const& first = *GetPart(0);
        int fillCount = 0;
        int lineCount = 0;
        first.DumpStyleBits(writer, fillCount, lineCount, false);
        int fillBits = flaDump::GetBitNumber(fillCount);
        int lineBits = flaDump::GetBitNumber(lineCount);
        first.DumpStrokeList(writer, fillBits, lineBits);
        // Each later part is written with the widths in force before it and reports its own, which
        // then hold for the next part.
        for (std::size_t part = 1; part < GetPartCount(); ++part) {
            int partFillBits = 0;
            int partLineBits = 0;
            GetPart(part)->Dump(writer, fillBits, lineBits, partFillBits, partLineBits);
            fillBits = partFillBits;
            lineBits = partLineBits;
        }
    }
    // Six zero bits are the end record of a SHAPE: a zero type bit and five clear flags.
    writer.Bits(0, 6);
    writer.PadLastByte();
}
