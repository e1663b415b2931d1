#pragma once

#include "document/scene/AS_LevelIds.h"
#include "foundation/commands/AS_DopeSheetId.h"
#include "foundation/commands/UT_Command.h"
#include "graphics/color/CM_ColorId_t.h"

#include <memory>
#include <vector>

class CAnimationSetObj;
class CM_PaletteList;
class UT_ComplexCommand;

// The undo of an import: takes away the levels it made, the palettes it made and the colours it added to palettes
// that were there before. Executing it answers the command that brings everything back, itself an FL_UndoImport.
class FL_UndoImport : public UT_Command
{
public:
    // Undone in this order: the levels, then the colours (last listed first), then the palettes (last listed
    // first). A listed colour that no palette holds any more is left out.
    FL_UndoImport(CAnimationSetObj* project, const AS_DopeSheetId& scene, const std::vector<DopeSheetLevelId>& levels,
                  CM_PaletteList& paletteList, const std::vector<CM_ColorId_t>& palettes,
                  const std::vector<CM_ColorId_t>& colours);
    // Wraps a command already built; takes it.
    explicit FL_UndoImport(UT_Command* inner);
    ~FL_UndoImport() override;

    UT_Command* Execute() override;
    unsigned GetSize() const override;
    void RestoreContext() override;

    // Adds to the group, in this order, the removal of each listed palette and of each listed colour that a
    // palette holds; the group executes them last added first.
    static void AddColourRemovals(UT_ComplexCommand& group, CM_PaletteList& paletteList,
                                  const std::vector<CM_ColorId_t>& palettes, const std::vector<CM_ColorId_t>& colours,
                                  const AS_DopeSheetId& scene);

private:
    std::unique_ptr<UT_Command> m_inner;
};
