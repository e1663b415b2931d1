/*
 * Swaps a live palette for the snapshot taken at construction. Unlike CUI_AddPaletteCommand it
 * needs the palette to be in the list still.
 */
#include "graphics/color/CUI_ClonePaletteCommand.h"

#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CUI_RemovePaletteCommand.h"

#include <memory>

CUI_ClonePaletteCommand::CUI_ClonePaletteCommand(CM_PaletteList* palettes, CM_ColorId_t const& paletteId,
                                                 AS_DopeSheetId const& sceneId)
    : CUI_BaseCommand(palettes, paletteId, sceneId), UT_StreamCommand(nullptr)
{
    m_saved = SavePalette(*this, m_position);
}

CUI_ClonePaletteCommand::~CUI_ClonePaletteCommand() = default;

UT_Command* CUI_ClonePaletteCommand::GetReverseCommand() const
{
    // The true flag limits the removal to the palette's current style.
    return new CUI_RemovePaletteCommand(GetPaletteList(), GetPaletteId(), true, GetSceneId());
}

UT_Command* CUI_ClonePaletteCommand::Execute()
{
    CM_PaletteList& palettes = PaletteList();
    if (!m_saved || !FindPalette())
        return Refused();
    // Read before anything changes: a damaged snapshot leaves the live palette in place.
    std::unique_ptr<CM_Palette> restored = LoadPaletteSnapshot(*this);

    std::unique_ptr<UT_Command> reverse(GetReverseCommand());
    // Sent while the old palette is still in the list, so observers hear of the change before the
    // object goes.
    Announce(CM_PaletteListData::kPaletteRemoving);
    // The old palette leaves first because the restored one carries the same id. It goes in at the
    // position saved with the snapshot.
    palettes.RemovePalette(GetPaletteId());
    palettes.Insert(restored, m_position);
    Announce(CM_PaletteListData::kPaletteReverted);
    return reverse.release();
}
