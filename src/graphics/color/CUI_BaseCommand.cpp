/*
 * Gives palette commands their lookup, announcement and snapshot steps. The palette is searched
 * for by id on each call, so no pointer is kept between calls; SavePalette and LoadPaletteSnapshot
 * are the two halves of one round trip through a UT_StreamCommand.
 */
#include "graphics/color/CUI_BaseCommand.h"

#include "foundation/commands/UT_StreamCommand.h"
#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"

CUI_BaseCommand::CUI_BaseCommand() : CM_BaseCommand(nullptr, AS_DopeSheetId(-1)), m_paletteId(-1) {}

CUI_BaseCommand::CUI_BaseCommand(CM_PaletteList* palettes, CM_ColorId_t const& paletteId, AS_DopeSheetId const& sceneId)
    : CM_BaseCommand(palettes, sceneId), m_paletteId(paletteId)
{
}

CM_Palette* CUI_BaseCommand::FindPalette() const
{
    CM_PaletteList* const palettes = GetPaletteList();
    return palettes ? palettes->GetPalette(m_paletteId) : nullptr;
}

std::size_t CUI_BaseCommand::FindPalettePosition() const
{
    CM_PaletteList* const palettes = GetPaletteList();
    if (!palettes)
        return 0;
    std::size_t position = 0;
    // The count is tested first, so the list is never indexed past its end. A failed search stops
    // at the count: with 3 palettes and no match the result is 3.
    while (position < palettes->GetPaletteCount() && palettes->GetPalette(position)->GetPaletteID() != m_paletteId)
        ++position;
    return position;
}

void CUI_BaseCommand::Announce(CM_PaletteListData const& data) const
{
    PaletteList().Notify(data);
}

void CUI_BaseCommand::Announce(CM_PaletteListData::PaletteListNotif_t kind) const
{
    Announce(CM_PaletteListData(kind, m_paletteId));
}

// The position is written only on success; on false the caller's value stands.
bool CUI_BaseCommand::SavePalette(UT_StreamCommand& command, std::size_t& position) const
{
    CM_Palette* const palette = FindPalette();
    if (!palette)
        return false;
    command.StreamIn(palette);
    position = FindPalettePosition();
    return true;
}

std::unique_ptr<CM_Palette> CUI_BaseCommand::LoadPaletteSnapshot(UT_StreamCommand& command)
{
    std::unique_ptr<CPersistentObjBase> object(command.StreamOut());
    auto* const palette = dynamic_cast<CM_Palette*>(object.get());
    // The cast gives null both for no object and for an object of another type, so one test covers
    // both, and the unique_ptr frees a wrong object when the exception leaves.
    if (!palette)
        throw DB_Exception("The saved state of a palette is damaged");
    // Released only after the check, so that exactly one pointer owns the palette.
    object.release();
    return std::unique_ptr<CM_Palette>(palette);
}
