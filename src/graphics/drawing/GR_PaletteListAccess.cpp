/*
 * Reaches a store's palette list through a single shared binder, which has to be set beforehand:
 * without a binder or a palette list the result is null.
 */
#include "graphics/drawing/GR_PaletteListAccess.h"

#include "foundation/persist/CPersistentStore.h"

#include <utility>

GR_PaletteListAccess::Binder& GR_PaletteListAccess::TheBinder()
{
    // Built on the first call, so the binder exists however early it is set.
    static Binder binder;
    return binder;
}

void GR_PaletteListAccess::SetBinder(Binder binder)
{
    TheBinder() = std::move(binder);
}

GR_PaletteListAccess* GR_PaletteListAccess::Of(const CPersistentStore& store)
{
    CM_PaletteList* const palettes = store.GetPalettes();
    const Binder& binder = TheBinder();
    if (!palettes || !binder)
        return nullptr;
    return binder(palettes);
}
