#pragma once

#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaRGBA.h"

class flaRead;

// The outline of one glyph of a font: a shape without id whose tag is a bare SHAPE record (bit counts, records,
// end record). Imported glyphs are read one after another from their font's tag body.
class flaGlyphGeometry : public flaGeometry
{
public:
    flaGlyphGeometry() : flaGeometry(-1) {}

    // The reader the next buildBloated reads from; not owned.
    void setFlaReader(flaRead* reader) { m_glyphReader = reader; }
    // Reads one glyph shape from the reader's position: its parts start with the black fills its records select.
    void buildBloated();
    // Adds a part per part of the source with its strokes in the colour (opaque black without one), moved by the
    // matrix when there is one. The colour is keyed as style `styleIndex` of the character `keyCharacterId`.
    void copyStrokeData(flaGeometry const& source, flaMatrix const* matrix, flaRGBA const* colour,
                        std::int32_t keyCharacterId, int styleIndex);
    void DumpCharacterInFile(flaDump& writer) const override;

private:
    flaRead* m_glyphReader = nullptr;
};
