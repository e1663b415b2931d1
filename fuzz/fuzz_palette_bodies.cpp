// Palette lists and the stored form of colour-recovery commands as they come from data files and undo snapshots. The
// first byte picks the body and whether it is read as current or as old (version 51) data; the rest is the body.
// Reading must either refuse the bytes with DB_Exception or give palettes that every user can work with: switching,
// copying, adding and removing styles, finding colours by id, storing again and deleting.
#include "FuzzEntry.h"

#include "FuzzStoreBodies.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/color/CM_BaseColorObj.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CM_RecoverColors.h"

#include <cstddef>
#include <cstdint>

namespace fuzz_palette_bodies {

void UsePalettes(CM_PaletteList& list)
{
    std::size_t const count = list.GetPaletteCount();
    for (std::size_t p = 0; p < count; ++p) {
        CM_Palette* palette = list.GetPalette(p);
        for (std::uint32_t style = 0; style < palette->GetStyleCount(); ++style)
            palette->SetCurrentType(style);
        if (palette->GetStyleCount() > 0) {
            palette->Clone(UT_String("copy"));
            palette->RemoveClone(palette->GetCurrentType());
        }
        for (std::size_t c = 0; c < palette->GetColorCount(); ++c)
            (void)list.FindColor(palette->GetColor(c)->GetColorID());
        list.CreateCopy(*palette);
    }
    DB_MemFile again;
    CPersistentStore store(again, true);
    list.Store(store);
}

void ReadBody(CPersistentStore& store, std::uint8_t kind)
{
    if (kind % 2 == 0) {
        CM_PaletteList list;
        try {
            list.Load(store);
        } catch (DB_Exception const&) {
            // The palettes read before the damage stay, and must be as usable as any.
        }
        UsePalettes(list);
        return;
    }
    CM_RecoverColors command;
    command.Load(store);
    DB_MemFile again;
    CPersistentStore out(again, true);
    command.Store(out);
}

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_palette_bodies)(std::uint8_t const* data, std::size_t size)
{
    return FuzzStoreBody(data, size, 51, ReadBody);
}

} // namespace fuzz_palette_bodies
