#pragma once

#include "foundation/strings/UT_String.h"
#include "graphics/color/CM_BaseColorObj.h"
#include "graphics/color/GR_PaletteResolver.h"

#include <map>
#include <memory>

class CM_PaletteList;
class CPersistentStore;

// What the stored form of a vector drawing needs of the palette list attached to a store: the colour of an id, to
// write a copy of every colour the drawing uses beside it, and the recovery that makes the ids of a drawing read
// from another project valid in this project's palettes.
//
// The document's palette list (CM_PaletteList) is such an access. A store without a palette list writes drawings
// with an empty colour map and reads them without recovering colours.
class GR_PaletteListAccess : public GR_PaletteResolver
{
public:
    // A colour kept by a drawing: the name of the palette it came from (empty when unknown) and the colour object.
    struct RecoveryRecord
    {
        UT_String m_paletteName;
        std::unique_ptr<CM_BaseColorObj> m_color;
    };
    // The colours of one drawing by the id the drawing uses.
    using RecoveryTable = std::map<CM_ColorId_t, RecoveryRecord>;

    // Makes the colours of the table available in the palette list, so that every id of the table is valid there.
    // Takes the colours it keeps out of the table; the table deletes the others.
    virtual void RecoverPalette(RecoveryTable& table) = 0;

    // The access to the store's palette list; null when the store has none.
    static GR_PaletteListAccess* Of(const CPersistentStore& store);
};
