#pragma once

#include "graphics/color/CM_ColorId_t.h"

#include <cstdint>

// What changed in a palette list, as told to its observers. Which fields mean something depends on the kind.
struct CM_PaletteListData
{
    enum PaletteListNotif_t : std::int32_t
    {
        kColorMoved = 0,           // index: the colour's new position; palette id
        kColorRenamed = 1,         // colour id, palette id
        kColorModified = 2,        // colour id, palette id
        kColorRemoved = 3,         // colour id, palette id
        kPaletteRenamed = 4,       // palette id
        kPaletteReverted = 5,      // the palette was replaced by a saved copy of itself; palette id
        kColorsAdded = 6,          // palette id
        kPaletteAdded = 7,         // palette id
        kPaletteRemoving = 8,      // the palette is about to go; palette id
        kPaletteRemoved = 9,       // palette id
        kStyleRenamed = 10,        // palette id
        kStyleRemoved = 11,        // palette id
        kCurrentStyleChanged = 12, // palette id
        kPaletteTinted = 13,       // palette id
    };

    // Both ids new, so that they name nothing.
    CM_PaletteListData();
    // The colour id is new, so that it names nothing.
    CM_PaletteListData(PaletteListNotif_t kind, CM_ColorId_t const& paletteId);

    std::int32_t m_index = 0;
    PaletteListNotif_t m_kind = kColorMoved;
    CM_ColorId_t m_colorId;
    CM_ColorId_t m_paletteId;
};
