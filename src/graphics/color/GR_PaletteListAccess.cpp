/*
 * Hands out a store's palette list as the access interface; the conversion needs CM_PaletteList's
 * full definition.
 */
#include "graphics/color/GR_PaletteListAccess.h"

#include "foundation/persist/CPersistentStore.h"
#include "graphics/color/CM_PaletteList.h"

GR_PaletteListAccess* GR_PaletteListAccess::Of(const CPersistentStore& store)
{
    return store.GetPalettes();
}
