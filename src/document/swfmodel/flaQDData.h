#pragma once

#include "document/swfmodel/flaPalette.h"

#include <memory>

class flaDump;
class flaRead;

// The 12 bytes that open the private tag: 11 letters and a NUL.
extern char const kIdentification[12];

// The movie's private data tag (code 731): the identification bytes, then one palette block. A movie keeps at most
// one palette: a second block, or a second tag, is ignored.
class flaQDData
{
public:
    static constexpr int kTagCode = 731;

    // The palette, made empty on first call.
    flaPalette* GetPaletteInformation();
    flaPalette const* GetExistingPaletteInformation() const { return m_palette.get(); }

    // The tag body. 1 only when the tag ends right after the identification, otherwise 0; a tag whose
    // identification differs, whose block is unknown or which comes after a palette was read is ignored.
    int Read(flaRead& reader);
    // The tag, when there is a palette.
    void Dump(flaDump& writer) const;

private:
    std::unique_ptr<flaPalette> m_palette;
};
