#pragma once

#include "foundation/commands/UT_Command.h"
#include "foundation/strings/UT_String.h"
#include "graphics/color/CUI_BaseCommand.h"

// Gives a palette back the name it had when the command was made; its own reverse.
class CUI_RenamePaletteCommand : public CUI_BaseCommand, public UT_Command
{
public:
    CUI_RenamePaletteCommand(CM_PaletteList* palettes, CM_ColorId_t const& paletteId, AS_DopeSheetId const& sceneId);

    // Refuses when the palette has gone.
    UT_Command* Execute() override;
    void RestoreContext() override { Restore(); }

    UT_Command* GetReverseCommand() const;

private:
    UT_String m_name;
};
