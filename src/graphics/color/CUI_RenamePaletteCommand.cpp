/*
 * Swaps a palette's name with the one kept at construction, so running a command and then the
 * command it returns goes back and forth.
 */
#include "graphics/color/CUI_RenamePaletteCommand.h"

#include "graphics/color/CM_Palette.h"

#include <memory>

CUI_RenamePaletteCommand::CUI_RenamePaletteCommand(CM_PaletteList* palettes, CM_ColorId_t const& paletteId,
                                                   AS_DopeSheetId const& sceneId)
    : CUI_BaseCommand(palettes, paletteId, sceneId)
{
    if (CM_Palette const* const palette = FindPalette())
        m_name = palette->GetName();
}

UT_Command* CUI_RenamePaletteCommand::GetReverseCommand() const
{
    // The constructor reads the palette's present name, so the reverse must be made while that
    // name is still in place.
    return new CUI_RenamePaletteCommand(GetPaletteList(), GetPaletteId(), GetSceneId());
}

UT_Command* CUI_RenamePaletteCommand::Execute()
{
    CM_Palette* const palette = FindPalette();
    if (!palette)
        return Refused();
    // Comes before SetName: with "A" kept here and "B" on the palette, the reverse keeps "B"; made
    // later it would keep "A".
    std::unique_ptr<UT_Command> reverse(GetReverseCommand());
    palette->SetName(m_name);
    Announce(CM_PaletteListData::kPaletteRenamed);
    return reverse.release();
}
