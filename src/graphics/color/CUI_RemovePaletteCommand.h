#pragma once

#include "foundation/commands/UT_Command.h"
#include "graphics/color/CUI_BaseCommand.h"

// Deletes a palette, or with cloneOnly only its current style (the style and every colour's value for it). Filed
// after a palette or a style is added, and as the undo of their return.
class CUI_RemovePaletteCommand : public CUI_BaseCommand, public UT_Command
{
public:
    CUI_RemovePaletteCommand(CM_PaletteList* palettes, CM_ColorId_t const& paletteId, bool cloneOnly,
                             AS_DopeSheetId const& sceneId);

    // Refuses when the palette has gone, or, for a style, when it is the palette's only one.
    UT_Command* Execute() override;
    void RestoreContext() override { Restore(); }

    // The command that puts the palette back as it is now.
    UT_Command* GetReverseCommand() const;

private:
    bool m_cloneOnly;
};
