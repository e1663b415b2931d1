#pragma once

#include "foundation/commands/UT_StreamCommand.h"
#include "graphics/color/CM_BaseCommand.h"

class CM_BaseColorObj;

// Sets a colour of the document back to a saved state: its name and, for a colour, the current value, type and
// marker counter; for a texture, every value. The state is a copy taken when the command is made, so the command
// stays valid whatever happens to the colour meanwhile.
class CM_EditColorCommand : public CM_BaseCommand, public UT_StreamCommand
{
public:
    // Saves the colour as it is now.
    CM_EditColorCommand(CM_PaletteList* palettes, CM_BaseColorObj* color, AS_DopeSheetId const& sceneId);
    ~CM_EditColorCommand() override;

    // Gives the document's colour of the saved id the saved state and tells the palette list's observers. Returns
    // the command that sets the colour back to its state before. When the colour has left the document nothing is
    // changed, and the result carries the saved state on, so that a later undo or redo still can apply it.
    UT_Command* Execute() override;
    void RestoreContext() override { Restore(); }
};
