#pragma once

#include "foundation/commands/UT_StreamCommand.h"
#include "graphics/color/CUI_BaseCommand.h"

#include <cstddef>

// Replaces a palette by a copy of itself as it was when the command was made, styles and all. Filed before a style
// is deleted, and as the undo of a style's addition.
class CUI_ClonePaletteCommand : public CUI_BaseCommand, public UT_StreamCommand
{
public:
    // Saves the palette with that id and its position; saves nothing when the list lacks it.
    CUI_ClonePaletteCommand(CM_PaletteList* palettes, CM_ColorId_t const& paletteId, AS_DopeSheetId const& sceneId);
    ~CUI_ClonePaletteCommand() override;

    // Announces the palette's replacement before it, and the saved palette's return after it. Refuses when nothing
    // was saved or the palette has gone.
    UT_Command* Execute() override;
    void RestoreContext() override { Restore(); }

    // The command that removes the current style again.
    UT_Command* GetReverseCommand() const;

private:
    std::size_t m_position = 0;
    bool m_saved = false;
};
