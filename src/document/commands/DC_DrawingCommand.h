#pragma once

#include "document/commands/DC_Command.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DrawingKey.h"
#include "document/scene/AS_LevelIds.h"
#include "foundation/strings/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

class DB_MemFile;
class DC_DrawingSelection;

// The snapshot commands keep their state in an owned memory stream, written when they are built.
class DC_DrawingSnapshotCommand : public DC_Command
{
public:
    ~DC_DrawingSnapshotCommand() override;
    unsigned GetSize() const override;
    void RestoreContext() override;

protected:
    DC_DrawingSnapshotCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                              const AS_DopeSheetId& scene);
    // Copies the iterator's selection back into the global one, so that undo and redo reselect what they touched.
    void Reselect() const;

    AS_CellIterator m_iterator;
    std::unique_ptr<DB_MemFile> m_snapshot;
    // For the commands that put drawings back: the serials of each loaded vector drawing's strokes, by the
    // selection's drawings. The strokes read back take them again, so that the drawing edits undone and redone after
    // this step still find their strokes.
    std::vector<std::vector<std::uint64_t>> m_serials;
};

// Empties the drawings of a selection; the drawings, their names and their cells stay. A selection none of whose
// drawings has content is refused.
class DC_ClearDrawingCommand : public DC_DrawingSnapshotCommand
{
public:
    // The drawings exposed in the iterator's selection.
    DC_ClearDrawingCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                           AS_DopeSheetId scene);
    DC_ClearDrawingCommand(CAnimationSetObj* animationSet, const DC_DrawingSelection& selection, bool notify,
                           const AS_CellIterator& iterator, AS_DopeSheetId scene);
    UT_Command* Execute() override;
};

// Puts back the content the drawings of a selection had when it was built.
class DC_UnClearDrawingCommand : public DC_DrawingSnapshotCommand
{
public:
    DC_UnClearDrawingCommand(CAnimationSetObj* animationSet, const DC_DrawingSelection& selection, bool notify,
                             const AS_CellIterator& iterator, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
};

// Deletes the drawings of a selection and empties the cells listed with them (later cells keep their frames). An
// entry carrying content has its drawing's content replaced instead of the drawing deleted. A selection none of
// whose drawings is still there is refused.
class DC_RemoveDrawingCommand : public DC_DrawingSnapshotCommand
{
public:
    // The drawings exposed in the iterator's selection, with every cell of the scene that shows them.
    DC_RemoveDrawingCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                            const AS_DopeSheetId& scene);
    DC_RemoveDrawingCommand(CAnimationSetObj* animationSet, const DC_DrawingSelection& selection, bool notify,
                            const AS_CellIterator& iterator, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
};

// Puts the drawings of a selection and their listed cells back as they were when it was built: a drawing that did
// not exist then is deleted again. Its inverse is another of its kind, taken just before.
class DC_UnRemoveDrawingCommand : public DC_DrawingSnapshotCommand
{
public:
    DC_UnRemoveDrawingCommand(CAnimationSetObj* animationSet, const DC_DrawingSelection& selection, bool notify,
                              const AS_CellIterator& iterator, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
};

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
