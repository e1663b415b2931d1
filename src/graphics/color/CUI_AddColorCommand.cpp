/*
 * Restores a colour from a snapshot. The constructor streams the colour in and notes its index;
 * Execute reads a new object from the stream, inserts it into the palette found by id, tells the
 * observers and returns the removal command as the undo.
 */
#include "graphics/color/CUI_AddColorCommand.h"

#include "foundation/streams/DB_Exception.h"
#include "graphics/color/CM_BaseColorObj.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CUI_RemoveColorCommand.h"

#include <algorithm>
#include <memory>

// The colour must not be null: its id is read in the initializer list.
CUI_AddColorCommand::CUI_AddColorCommand(CM_PaletteList* palettes, CM_ColorId_t const& paletteId,
                                         CM_BaseColorObj* color, AS_DopeSheetId const& sceneId)
    : CUI_ColorCommand(palettes, paletteId, color->GetColorID(), sceneId), UT_StreamCommand(nullptr)
{
    StreamIn(color);
    if (CM_Palette const* const palette = FindPalette())
        m_position = palette->Find(GetColorId());
}

CUI_AddColorCommand::~CUI_AddColorCommand() = default;

UT_Command* CUI_AddColorCommand::GetReverseCommand() const
{
    return new CUI_RemoveColorCommand(GetPaletteList(), GetPaletteId(), GetColorId(), GetSceneId());
}

UT_Command* CUI_AddColorCommand::Execute()
{
    CM_PaletteList& palettes = PaletteList();
    CM_Palette* const palette = FindPalette();
    if (!palette || palettes.FindColor(GetColorId()))
        return Refused();

    // The snapshot is read before the palette is touched, so a damaged one throws with the palette
    // unchanged.
    std::unique_ptr<CPersistentObjBase> object(StreamOut());
    auto* const saved = dynamic_cast<CM_BaseColorObj*>(object.get());
    if (!saved)
        throw DB_Exception("The saved state of a colour is damaged");
    // Ownership passes to the typed pointer only once the cast has succeeded; until then the base
    // pointer frees the object.
    object.release();
    std::unique_ptr<CM_BaseColorObj> color(saved);

    std::unique_ptr<UT_Command> reverse(GetReverseCommand());
    // The palette may have shrunk since: a saved position of 5 in a palette of 3 colours inserts
    // at 3.
    palette->InsertColor(std::move(color), std::min(m_position, palette->GetColorCount()));
    CM_PaletteListData data(CM_PaletteListData::kColorsAdded, GetPaletteId());
    data.m_colorId = GetColorId();
    Announce(data);
    return reverse.release();
}
