/*
 * Removes a whole palette or just its current style, as the flag chooses. The same flag picks the
 * undo: a palette is added back, while a style returns by replacing the palette with its earlier
 * copy.
 */
#include "graphics/color/CUI_RemovePaletteCommand.h"

#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CUI_AddPaletteCommand.h"
#include "graphics/color/CUI_ClonePaletteCommand.h"

#include <memory>

CUI_RemovePaletteCommand::CUI_RemovePaletteCommand(CM_PaletteList* palettes, CM_ColorId_t const& paletteId,
                                                   bool cloneOnly, AS_DopeSheetId const& sceneId)
    : CUI_BaseCommand(palettes, paletteId, sceneId), m_cloneOnly(cloneOnly)
{
}

UT_Command* CUI_RemovePaletteCommand::GetReverseCommand() const
{
    if (m_cloneOnly)
        return new CUI_ClonePaletteCommand(GetPaletteList(), GetPaletteId(), GetSceneId());
    return new CUI_AddPaletteCommand(GetPaletteList(), GetPaletteId(), GetSceneId());
}

UT_Command* CUI_RemovePaletteCommand::Execute()
{
    CM_Palette* const palette = FindPalette();
    if (!palette || (m_cloneOnly && palette->GetStyleCount() < 2))
        return Refused();

    // Must come before the removal: both reverse commands take their snapshot of the palette in
    // their constructors.
    std::unique_ptr<UT_Command> reverse(GetReverseCommand());
    if (m_cloneOnly) {
        // The style removed is the one current when the command runs; the command stores no style
        // index.
        palette->RemoveClone(palette->GetCurrentType());
        Announce(CM_PaletteListData::kStyleRemoved);
    } else {
        PaletteList().RemovePalette(GetPaletteId());
        Announce(CM_PaletteListData::kPaletteRemoved);
    }
    return reverse.release();
}
