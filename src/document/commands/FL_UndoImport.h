#pragma once

#include "document/scene/AS_LevelIds.h"
#include "foundation/commands/AS_DopeSheetId.h"
#include "foundation/commands/UT_Command.h"
#include "graphics/color/CM_ColorId_t.h"

#include <memory>
#include <vector>

class CAnimationSetObj;
class CM_PaletteList;

// The undo of an import: takes away the levels it made (and would take away the palettes and colours it added).
// Executing it answers the command that brings everything back, itself an FL_UndoImport.
class FL_UndoImport : public UT_Command
{
public:
    // Palettes and colours cannot be taken away yet: lists that are not empty throw std::invalid_argument.
    FL_UndoImport(CAnimationSetObj* project, const AS_DopeSheetId& scene, const std::vector<DopeSheetLevelId>& levels,
                  CM_PaletteList& paletteList, const std::vector<CM_ColorId_t>& palettes,
                  const std::vector<CM_ColorId_t>& colours);
    // Wraps a command already built; takes it.
    explicit FL_UndoImport(UT_Command* inner);
    ~FL_UndoImport() override;

    UT_Command* Execute() override;
    unsigned GetSize() const override;
    void RestoreContext() override;

private:
    std::unique_ptr<UT_Command> m_inner;
};
