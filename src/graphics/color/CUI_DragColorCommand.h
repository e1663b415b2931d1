#pragma once

#include "foundation/commands/UT_Command.h"
#include "graphics/color/CUI_BaseCommand.h"

// Moves the colour at one index of a palette to another index; its own reverse, with the indices swapped.
class CUI_DragColorCommand : public CUI_BaseCommand, public UT_Command
{
public:
    // After the move the colour that was at sourceIndex is at targetIndex.
    CUI_DragColorCommand(CM_PaletteList* palettes, CM_ColorId_t const& paletteId, int targetIndex, int sourceIndex,
                         AS_DopeSheetId const& sceneId);

    // Refuses when the palette has gone or either index lies outside its colours.
    UT_Command* Execute() override;
    void RestoreContext() override { Restore(); }

    UT_Command* GetReverseCommand() const;

private:
    int m_targetIndex;
    int m_sourceIndex;
};
