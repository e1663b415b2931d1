#pragma once

#include "graphics/color/CM_BaseCommand.h"
#include "graphics/color/CM_ColorId_t.h"
#include "graphics/color/CM_PaletteListData.h"

#include <cstddef>
#include <memory>

class CM_Palette;
class UT_StreamCommand;

// What the palette and colour commands share: the palette list, the scene they were made in and the palette they
// act on. The palette is named by id, never held, so a command outlives the palette; a command whose palette has
// gone refuses.
class CUI_BaseCommand : public CM_BaseCommand
{
public:
    // No list, palette id -1, no scene: the state before loading.
    CUI_BaseCommand();
    CUI_BaseCommand(CM_PaletteList* palettes, CM_ColorId_t const& paletteId, AS_DopeSheetId const& sceneId);

    CM_ColorId_t const& GetPaletteId() const { return m_paletteId; }

protected:
    // The palette of the list with the command's id, or null when it has left the list (or there is no list).
    CM_Palette* FindPalette() const;
    // The palette's position in the list, or the palette count when it has left the list.
    std::size_t FindPalettePosition() const;
    // Tells every observer of the list, none excluded.
    void Announce(CM_PaletteListData const& data) const;
    void Announce(CM_PaletteListData::PaletteListNotif_t kind) const;

    // Saves the command's palette into the command's snapshot and gives its position in the list; false, saving
    // nothing, when the list lacks it.
    bool SavePalette(UT_StreamCommand& command, std::size_t& position) const;
    // A palette snapshot taken by StreamIn, read back as a new palette on no map; DB_Exception when the snapshot is
    // damaged or holds something else.
    static std::unique_ptr<CM_Palette> LoadPaletteSnapshot(UT_StreamCommand& command);

private:
    CM_ColorId_t m_paletteId;
};
