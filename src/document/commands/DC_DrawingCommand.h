#pragma once

#include "document/commands/DC_Command.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DrawingKey.h"
#include "document/scene/AS_LevelIds.h"
#include "foundation/strings/UT_String.h"

#include <vector>

// Locks or unlocks the drawings exposed in the iterator's selection. Its inverse turns back only the drawings whose
// state it changed, so undoing a lock leaves the drawings that were locked before locked. A selection whose drawings
// all have the state already is refused.
class DC_LockDrawingCommand : public DC_Command
{
public:
    DC_LockDrawingCommand(CAnimationSetObj* animationSet, bool notify, bool lock, AS_CellIterator iterator,
                          const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    void RestoreContext() override;

private:
    // The inverse: acts on the listed drawings rather than on the selection.
    DC_LockDrawingCommand(CAnimationSetObj* animationSet, bool notify, bool lock, const AS_CellIterator& iterator,
                          std::vector<AS_DrawingKey> drawings, const AS_DopeSheetId& scene);
    std::vector<AS_DrawingKey> DrawingsToLock() const;

    bool m_lock;
    AS_CellIterator m_iterator;
    std::vector<AS_DrawingKey> m_drawings;
    bool m_fromSelection = true;
};

// Sets a drawing's name suffix; the name shown is the level's name with it. A drawing, level or scene that has gone
// meanwhile is refused.
class DC_RenameDrawingCommand : public DC_Command
{
public:
    DC_RenameDrawingCommand(CAnimationSetObj* animationSet, bool notify, AS_DopeSheetId drawingScene,
                            DopeSheetLevelId level, DopeSheetDrawingId drawing, const UT_String& name,
                            const AS_CellIterator& iterator, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    void RestoreContext() override;

private:
    AS_CellIterator m_iterator;
    UT_String m_name;
    AS_DopeSheetId m_drawingScene;
    DopeSheetLevelId m_level;
    DopeSheetDrawingId m_drawing;
};
