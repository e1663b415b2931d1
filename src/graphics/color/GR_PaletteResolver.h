#pragma once

#include "graphics/color/CM_ColorId_t.h"

class CM_BaseColorObj;

// The palettes a drawing is drawn with, as the drawing model sees them: a lookup from colour id to palette colour
// object. Strokes and fills name colours only by id; the value behind an id is looked up at drawing time. The id -1
// names the built-in colour that every set of palettes holds.
class GR_PaletteResolver
{
public:
    virtual ~GR_PaletteResolver() = default;

    // The colour object of an id, or null when no palette holds it. The object stays owned by the palettes.
    virtual const CM_BaseColorObj* FindColor(const CM_ColorId_t& id) const = 0;
};
