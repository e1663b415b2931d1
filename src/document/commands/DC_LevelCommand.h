#pragma once

#include "document/commands/DC_Command.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_LevelIds.h"
#include "foundation/strings/UT_String.h"

#include <memory>
#include <vector>

class AS_DopeSheetObserverInterface;
class DB_MemFile;

// The edits that arrange and label a scene's levels without adding or removing any: their order, which columns
// show, their names and their annotations. A command whose level has gone refuses and changes nothing.

// Moves a dragged block of levels in the composition order; undone by putting back the whole order.
class DC_SwitchLevelCommand : public DC_Command
{
public:
    // Only the number of moved levels counts: the block is moved one entry at a time from the source index.
    DC_SwitchLevelCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                          const std::vector<DopeSheetLevelId>& levels, int source, int target,
                          AS_DopeSheetObserverInterface* sender, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    void RestoreContext() override;

private:
    AS_DopeSheetObserverInterface* m_sender;
    std::vector<DopeSheetLevelId> m_levels;
    int m_source;
    int m_target;
    AS_CellIterator m_iterator;
};

// Puts back the composition order the iterator looked at when the command was built: parents, collapsed states and
// visibility flags included. Also filed by callers that rearrange the order themselves.
class DC_ReSwitchLevelCommand : public DC_Command
{
public:
    DC_ReSwitchLevelCommand(CAnimationSetObj* animationSet, bool notify, AS_CellIterator iterator,
                            const AS_DopeSheetId& scene);
    ~DC_ReSwitchLevelCommand() override;
    UT_Command* Execute() override;
    void RestoreContext() override;
    unsigned GetSize() const override;

private:
    AS_CellIterator m_iterator;
    std::unique_ptr<DB_MemFile> m_snapshot;
};

// Shows or hides the exposure-sheet columns of the levels and moves the current cell next to them.
class DC_ShowLevelCommand : public DC_Command
{
public:
    DC_ShowLevelCommand(CAnimationSetObj* animationSet, bool notify, const std::vector<DopeSheetLevelId>& levels,
                        bool show, const AS_CellIterator& iterator, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    UT_Command* GetReverseCommand() const;

private:
    AS_COVisIdx ChooseCellToSelect(const AS_SPCompositionOrder& order, int target) const;

    AS_CellIterator m_iterator;
    std::vector<DopeSheetLevelId> m_levels;
    bool m_show;
};

// The name belongs to the level's shared data, so every clone takes it. A name the scene refuses (another level's,
// or one that cannot name files) leaves everything as it was.
class DC_RenameLevelCommand : public DC_Command
{
public:
    DC_RenameLevelCommand(CAnimationSetObj* animationSet, bool notify, const DopeSheetLevelId& level,
                          const UT_String& name, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    UT_Command* GetReverseCommand() const;

private:
    DopeSheetLevelId m_level;
    UT_String m_name;
};

// The annotation of the level itself (not of its shared data).
class DC_ModifyElementNoteCommand : public DC_Command
{
public:
    DC_ModifyElementNoteCommand(CAnimationSetObj* animationSet, const UT_String& note, DopeSheetLevelId level,
                                const AS_DopeSheetId& scene);
    UT_Command* Execute() override;

private:
    UT_String m_note;
    DopeSheetLevelId m_level;
};

// The annotation of the iterator's current cell, on a drawing level; elsewhere it writes nothing.
class DC_ModifyCellNoteCommand : public DC_Command
{
public:
    DC_ModifyCellNoteCommand(CAnimationSetObj* animationSet, const UT_String& note, const AS_CellIterator& iterator,
                             const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    void RestoreContext() override;

private:
    UT_String m_note;
    AS_CellIterator m_iterator;
};
