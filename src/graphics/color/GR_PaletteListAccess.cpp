#include "graphics/color/GR_PaletteListAccess.h"

#include "foundation/persist/CPersistentStore.h"
#include "graphics/color/CM_PaletteList.h"

#include <utility>

GR_PaletteListAccess::Binder& GR_PaletteListAccess::TheBinder()
{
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
    if (!palettes)
        return nullptr;
    const Binder& binder = TheBinder();
    return binder ? binder(palettes) : palettes;
}
