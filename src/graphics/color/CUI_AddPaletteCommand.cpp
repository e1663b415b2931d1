/*
 * Restores a deleted palette from the snapshot its constructor took. Execute makes its checks
 * first, then inserts the copy and announces it, so a refusal leaves the list as it was.
 */
#include "graphics/color/CUI_AddPaletteCommand.h"

#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CUI_RemovePaletteCommand.h"

#include <memory>

CUI_AddPaletteCommand::CUI_AddPaletteCommand(CM_PaletteList* palettes, CM_ColorId_t const& paletteId,
                                             AS_DopeSheetId const& sceneId)
    : CUI_BaseCommand(palettes, paletteId, sceneId), UT_StreamCommand(nullptr)
{
    // This has to run while the palette is still in the list, since both the snapshot and the
    // position come from there.
    m_saved = SavePalette(*this, m_position);
}

CUI_AddPaletteCommand::~CUI_AddPaletteCommand() = default;

UT_Command* CUI_AddPaletteCommand::GetReverseCommand() const
{
    return new CUI_RemovePaletteCommand(GetPaletteList(), GetPaletteId(), false, GetSceneId());
}

UT_Command* CUI_AddPaletteCommand::Execute()
{
    CM_PaletteList& palettes = PaletteList();
    if (!m_saved || FindPalette())
        return Refused();
    std::unique_ptr<CM_Palette> restored = LoadPaletteSnapshot(*this);
    // A colour id of the palette already in the document would be shared by two colours.
    for (std::size_t i = 0; i < restored->GetColorCount(); ++i)
        if (palettes.FindColor(restored->GetColor(i)->GetColorID()))
            return Refused();

    // The reverse can be made before the palette exists, because the removal command stores only
    // ids and looks the palette up when it runs.
    std::unique_ptr<UT_Command> reverse(GetReverseCommand());
    if (!palettes.Insert(restored, m_position))
        return Refused();
    Announce(CM_PaletteListData::kPaletteAdded);
    return reverse.release();
}
