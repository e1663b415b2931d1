#pragma once

#include "document/commands/DC_Command.h"
#include "document/scene/AS_COVisIdx.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_CommonLevelId.h"
#include "document/scene/AS_LevelIds.h"
#include "foundation/shared/UT_Hook.h"
#include "foundation/strings/UT_String.h"

#include <functional>
#include <memory>
#include <vector>

class AS_DopeSheetLevelObj;
class DB_MemFile;

// Levels added to a scene and taken away again. Deleted levels stay in the scene marked deleted; undo writes what
// it needs into a snapshot before a removal, so that a level and the drawings it shares with its clones come back.

// Builds one new level of the kind, not yet in the scene (the scene is read for defaults, such as a camera's size);
// null for a kind it cannot build. DC_CreateLevel builds through the hook, so that a failure part-way through a
// creation can be brought about.
using DC_LevelBuilder = std::function<AS_DopeSheetLevelObj*(CDopeSheetObj& scene, AS_DopeSheetLevelType kind,
                                                            const UT_String& name, DopeSheetLevelId id, int duration)>;
UT_Hook<DC_LevelBuilder>& DC_LevelBuilderHook();

// Makes count new levels of the kind under unique names from the requested one and adds them to the scene. Returns
// the first, or null when none could be made; on a failure part-way the levels already added are taken out again
// (their ids are not reused), so that a failed creation leaves the scene as it was; an exception from building a
// level is passed on after the same clean-up.
AS_DopeSheetLevelObj* DC_CreateLevel(CDopeSheetObj* scene, unsigned count, const UT_String& name,
                                     const AS_DopeSheetLevelType& kind, int duration,
                                     std::vector<DopeSheetLevelId>& levelIds, std::vector<AS_CommonLevelId>& commonIds);
// A clone of the source under a new id, with the source's cells when asked. False (and -1) when none was made.
bool DC_CloneLevel(CDopeSheetObj* scene, const DopeSheetLevelId& source, DopeSheetLevelId& clone, bool withCells);
// The common level id of each listed level the scene has, each once, appended in list order.
void DC_BuildCommonLevelIds(CDopeSheetObj& scene, std::vector<DopeSheetLevelId> levels,
                            std::vector<AS_CommonLevelId>& commonIds);

class DC_CreateLevelCommand : public DC_Command
{
public:
    DC_CreateLevelCommand(CAnimationSetObj* animationSet, bool notify, unsigned count, const UT_String& name,
                          const AS_DopeSheetLevelType& kind, const AS_COVisIdx& position, int duration,
                          const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    virtual UT_Command* GetReverseCommand(const std::vector<DopeSheetLevelId>& levels);

protected:
    UT_Command* Create(bool reparent);

    unsigned m_count;
    UT_String m_name;
    AS_DopeSheetLevelType m_kind;
    AS_COVisIdx m_position;
    int m_duration;
};

// Creates one level (a peg, typically) and moves the level at the position under it.
class DC_CreateLevelReparentCommand : public DC_CreateLevelCommand
{
public:
    DC_CreateLevelReparentCommand(CAnimationSetObj* animationSet, bool notify, const UT_String& name,
                                  const AS_DopeSheetLevelType& kind, const AS_COVisIdx& position, int duration,
                                  const AS_CellIterator& iterator, const AS_DopeSheetId& scene);
    UT_Command* Execute() override;
    UT_Command* GetReverseCommand(const std::vector<DopeSheetLevelId>& levels) override;

private:
    AS_CellIterator m_iterator;
};

class DC_CloneLevelCommand : public DC_Command
{
public:
    DC_CloneLevelCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                         const AS_DopeSheetId& scene, const DopeSheetLevelId& source);
    UT_Command* Execute() override;
    void RestoreContext() override;

protected:
    // The new level's id, or -1.
    virtual DopeSheetLevelId MakeLevel(CDopeSheetObj& scene);
    virtual std::vector<AS_CommonLevelId> NewCommonIds(CDopeSheetObj& scene, DopeSheetLevelId level) const;

    AS_CellIterator m_iterator;
    DopeSheetLevelId m_source;
};

// A copy of the source level with drawings of its own.
class DC_DuplicateLevelCommand : public DC_CloneLevelCommand
{
public:
    using DC_CloneLevelCommand::DC_CloneLevelCommand;

protected:
    DopeSheetLevelId MakeLevel(CDopeSheetObj& scene) override;
    std::vector<AS_CommonLevelId> NewCommonIds(CDopeSheetObj& scene, DopeSheetLevelId level) const override;
};

class DC_RemoveLevelCommand : public DC_Command
{
public:
    DC_RemoveLevelCommand(CAnimationSetObj* animationSet, bool notify, const AS_DopeSheetId& scene,
                          const std::vector<DopeSheetLevelId>& levels);
    UT_Command* Execute() override;
    UT_Command* GetReverseCommand();

private:
    std::vector<DopeSheetLevelId> m_levels;
};

// Brings removed levels back from the snapshot its constructor takes, with the composition order as it was.
class DC_AddLevelCommand : public DC_Command
{
public:
    DC_AddLevelCommand(CAnimationSetObj* animationSet, bool notify, const AS_DopeSheetId& scene,
                       const std::vector<DopeSheetLevelId>& levels);
    ~DC_AddLevelCommand() override;
    UT_Command* Execute() override;
    UT_Command* GetReverseCommand();
    unsigned GetSize() const override;

private:
    std::vector<DopeSheetLevelId> m_levels;
    std::unique_ptr<DB_MemFile> m_snapshot;
};
