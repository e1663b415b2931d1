#pragma once

#include "foundation/commands/UT_StreamCommand.h"
#include "graphics/color/CUI_BaseCommand.h"

class CM_Palette;

// Gives the colours of a palette back the values of a saved palette: the saved current style becomes current, and
// every colour takes the current value and type of the saved colour with the same id. Textures keep their images;
// colours that only one side holds are left alone. Filed when a tint is applied, with the copy of the palette taken
// before the tint; its own reverse.
class CUI_TintPaletteCommand : public CUI_BaseCommand, public UT_StreamCommand
{
public:
    // Saves the given palette, which need not be the list's; saves nothing for null.
    CUI_TintPaletteCommand(CM_PaletteList* palettes, CM_ColorId_t const& paletteId, CM_Palette* palette,
                           AS_DopeSheetId const& sceneId);
    ~CUI_TintPaletteCommand() override;

    // Refuses when nothing was saved, the palette has gone or lacks the saved current style.
    UT_Command* Execute() override;
    void RestoreContext() override { Restore(); }

    // The command that gives the palette back its present values; null when the palette has gone.
    UT_Command* GetReverseCommand() const;

private:
    bool m_saved = false;
};
