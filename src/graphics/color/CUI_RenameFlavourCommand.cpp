/*
 * Puts back a style's name. The constructor reads the current style's index and name from the
 * palette, so the command has to be made before the name changes.
 */
#include "graphics/color/CUI_RenameFlavourCommand.h"

#include "graphics/color/CM_Palette.h"

#include <memory>

CUI_RenameFlavourCommand::CUI_RenameFlavourCommand(CM_PaletteList* palettes, CM_ColorId_t const& paletteId,
                                                   AS_DopeSheetId const& sceneId)
    : CUI_BaseCommand(palettes, paletteId, sceneId)
{
    CM_Palette const* const palette = FindPalette();
    if (palette && palette->GetStyleCount() > 0) {
        m_style = palette->GetCurrentType();
        m_name = palette->GetStyle(m_style).m_name;
    }
}

UT_Command* CUI_RenameFlavourCommand::GetReverseCommand() const
{
    return new CUI_RenameFlavourCommand(GetPaletteList(), GetPaletteId(), GetSceneId());
}

UT_Command* CUI_RenameFlavourCommand::Execute()
{
    CM_Palette* const palette = FindPalette();
    // The saved index can outlive its style, so it is checked against the present count.
    if (!palette || m_style >= palette->GetStyleCount())
        return Refused();
    std::unique_ptr<UT_Command> reverse(GetReverseCommand());
    // SetStyleName takes no index, so the saved style is made current first.
    palette->SetCurrentType(m_style);
    palette->SetStyleName(m_name);
    Announce(CM_PaletteListData::kStyleRenamed);
    return reverse.release();
}
