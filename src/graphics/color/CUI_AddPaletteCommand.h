#pragma once

#include "foundation/commands/UT_StreamCommand.h"
#include "graphics/color/CUI_BaseCommand.h"

#include <cstddef>

// Puts a palette back into the list: a copy of the palette as it was when the command was made, with the same ids,
// at the position it had then. Filed before a palette is deleted, and as the undo of a palette's removal.
class CUI_AddPaletteCommand : public CUI_BaseCommand, public UT_StreamCommand
{
public:
    // Saves the palette with that id and its position; saves nothing when the list lacks it.
    CUI_AddPaletteCommand(CM_PaletteList* palettes, CM_ColorId_t const& paletteId, AS_DopeSheetId const& sceneId);
    ~CUI_AddPaletteCommand() override;

    // Refuses, announcing nothing, when nothing was saved or the list holds a palette of that id already.
    UT_Command* Execute() override;
    void RestoreContext() override { Restore(); }

    UT_Command* GetReverseCommand() const;

private:
    std::size_t m_position = 0;
    bool m_saved = false;
};
