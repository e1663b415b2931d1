/*
 * Remembers the index of a palette's current style and switches back to it on execution, returning
 * a command that holds the style being left.
 */
#include "graphics/color/CUI_TypeChangePaletteCommand.h"

#include "graphics/color/CM_Palette.h"

#include <memory>

CUI_TypeChangePaletteCommand::CUI_TypeChangePaletteCommand(CM_PaletteList* palettes, CM_ColorId_t const& paletteId,
                                                           AS_DopeSheetId const& sceneId)
    : CUI_BaseCommand(palettes, paletteId, sceneId)
{
    if (CM_Palette const* const palette = FindPalette())
        m_style = palette->GetCurrentType();
}

UT_Command* CUI_TypeChangePaletteCommand::GetReverseCommand() const
{
    return new CUI_TypeChangePaletteCommand(GetPaletteList(), GetPaletteId(), GetSceneId());
}

UT_Command* CUI_TypeChangePaletteCommand::Execute()
{
    CM_Palette* const palette = FindPalette();
    // The index is checked again here because styles may have been removed since: a kept index of
    // 3 needs at least four styles.
    if (!palette || m_style >= palette->GetStyleCount())
        return Refused();
    // Reads the current style in its constructor, so it has to be made before SetCurrentType
    // overwrites it.
    std::unique_ptr<UT_Command> reverse(GetReverseCommand());
    palette->SetCurrentType(m_style);
    Announce(CM_PaletteListData::kCurrentStyleChanged);
    return reverse.release();
}
