/*
 * Deletes a colour by id after saving it in a CUI_AddColorCommand, which becomes the undo.
 * Observers are told last and receive the colour's id, as the object is no longer in the palette.
 */
#include "graphics/color/CUI_RemoveColorCommand.h"

#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CUI_AddColorCommand.h"

#include <memory>

CUI_RemoveColorCommand::CUI_RemoveColorCommand(CM_PaletteList* palettes, CM_ColorId_t const& paletteId,
                                               CM_ColorId_t const& colorId, AS_DopeSheetId const& sceneId)
    : CUI_ColorCommand(palettes, paletteId, colorId, sceneId), UT_StreamCommand(nullptr)
{
}

CUI_RemoveColorCommand::~CUI_RemoveColorCommand() = default;

UT_Command* CUI_RemoveColorCommand::GetReverseCommand() const
{
    CM_Palette const* const palette = FindPalette();
    if (!palette)
        return nullptr;
    std::size_t const index = palette->Find(GetColorId());
    // An index at or past the colour count means that the palette lacks the colour.
    if (index >= palette->GetColorCount())
        return nullptr;
    return new CUI_AddColorCommand(GetPaletteList(), GetPaletteId(), palette->GetColor(index), GetSceneId());
}

UT_Command* CUI_RemoveColorCommand::Execute()
{
    // Made before the removal, because it streams the live colour and reads its index. A null
    // result doubles as the refusal test, so the palette and the index below are known to be
    // valid.
    std::unique_ptr<UT_Command> reverse(GetReverseCommand());
    if (!reverse)
        return Refused();
    CM_Palette* const palette = FindPalette();
    palette->RemoveColor(palette->Find(GetColorId()));
    CM_PaletteListData data(CM_PaletteListData::kColorRemoved, GetPaletteId());
    data.m_colorId = GetColorId();
    Announce(data);
    return reverse.release();
}
