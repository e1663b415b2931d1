#pragma once

#include "foundation/commands/UT_Command.h"
#include "graphics/color/CUI_BaseCommand.h"

#include <cstdint>

// Makes the style that was current when the command was made current again, switching every colour of the palette
// to its value; its own reverse.
class CUI_TypeChangePaletteCommand : public CUI_BaseCommand, public UT_Command
{
public:
    CUI_TypeChangePaletteCommand(CM_PaletteList* palettes, CM_ColorId_t const& paletteId,
                                 AS_DopeSheetId const& sceneId);

    // Refuses when the palette or the style has gone.
    UT_Command* Execute() override;
    void RestoreContext() override { Restore(); }

    UT_Command* GetReverseCommand() const;

private:
    std::uint32_t m_style = 0;
};
