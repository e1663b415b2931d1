#pragma once

#include "foundation/commands/UT_StreamCommand.h"
#include "graphics/color/CUI_ColorCommand.h"

#include <cstddef>

class CM_BaseColorObj;

// Puts a colour back into its palette: a copy of the colour as it was when the command was made, with the same id,
// at the position it had then. Filed before a colour is removed, and as the undo of a colour's removal.
class CUI_AddColorCommand : public CUI_ColorCommand, public UT_StreamCommand
{
public:
    // Saves the colour and its position in the palette (the end when the palette lacks it).
    CUI_AddColorCommand(CM_PaletteList* palettes, CM_ColorId_t const& paletteId, CM_BaseColorObj* color,
                        AS_DopeSheetId const& sceneId);
    ~CUI_AddColorCommand() override;

    // Inserts the saved colour and announces the added colour. Refuses when the palette has gone or the colour's id
    // is in the document already (two colours must never share an id).
    UT_Command* Execute() override;
    void RestoreContext() override { Restore(); }

    // The command that takes the colour out again.
    UT_Command* GetReverseCommand() const;

private:
    std::size_t m_position = 0;
};
