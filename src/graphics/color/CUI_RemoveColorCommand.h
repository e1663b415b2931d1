#pragma once

#include "foundation/commands/UT_StreamCommand.h"
#include "graphics/color/CUI_ColorCommand.h"

// Takes a colour out of its palette and deletes it. Filed after a colour is added, and as the undo of a colour's
// return. The command removes the colour itself, so that the undo works whoever listens to the palette list, and
// only then tells the observers, which refresh.
class CUI_RemoveColorCommand : public CUI_ColorCommand, public UT_StreamCommand
{
public:
    CUI_RemoveColorCommand(CM_PaletteList* palettes, CM_ColorId_t const& paletteId, CM_ColorId_t const& colorId,
                           AS_DopeSheetId const& sceneId);
    ~CUI_RemoveColorCommand() override;

    // Refuses when the palette has gone or no longer holds the colour.
    UT_Command* Execute() override;
    void RestoreContext() override { Restore(); }

    // The command that puts the colour back as it is now, where it is now; null when the palette lacks it.
    UT_Command* GetReverseCommand() const;
};
