#pragma once

#include "foundation/commands/UT_Command.h"
#include "foundation/strings/UT_String.h"
#include "graphics/color/CUI_BaseCommand.h"

#include <cstdint>

// Makes the style that was current when the command was made current again and gives it back the name it had then;
// its own reverse.
class CUI_RenameFlavourCommand : public CUI_BaseCommand, public UT_Command
{
public:
    CUI_RenameFlavourCommand(CM_PaletteList* palettes, CM_ColorId_t const& paletteId, AS_DopeSheetId const& sceneId);

    // Refuses when the palette or the style has gone.
    UT_Command* Execute() override;
    void RestoreContext() override { Restore(); }

    UT_Command* GetReverseCommand() const;

private:
    std::uint32_t m_style = 0;
    UT_String m_name;
};
