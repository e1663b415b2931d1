#pragma once

#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_LevelIds.h"
#include "foundation/commands/GUT_CommandContext.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/strings/UT_String.h"

class AS_DopeSheetLevelObj;
class CAnimationSetObj;

// What the peg, camera, element and spline commands share: they act on a level of the current scene, tell the
// scene-planning views about it and label themselves from their own string table.
namespace DC_ScenePlanning {

// The level of the current scene; null when it is missing.
AS_DopeSheetLevelObj* CurrentLevel(CAnimationSetObj* animationSet, DopeSheetLevelId level);

// The level as the kind a command works on; null when it is missing or of another kind, which the command refuses.
template <class T> T* CurrentLevelAs(CAnimationSetObj* animationSet, DopeSheetLevelId level)
{
    return dynamic_cast<T*>(CurrentLevel(animationSet, level));
}

// A scene-planning update about the level, to every observer.
void Notify(CAnimationSetObj* animationSet, AS_DopeSheetLevelObj* level, AS_DopeSheetUpdateData::enNotifKind kind);

// Whether no level of the current scene bears the name, compared without regard to case.
bool NameFree(CAnimationSetObj* animationSet, const UT_String& name);

// The text of an undo label of "SceneCmd_Strings"; empty for null.
UT_String Label(const char* key);

} // namespace DC_ScenePlanning

// The base of the peg, camera, element, spline and effect commands: they point into a project they do not own and
// are replayed in the scene they were made in.
class DC_ScenePlanningCommand : public UT_Command
{
public:
    void RestoreContext() override;

protected:
    DC_ScenePlanningCommand(CAnimationSetObj* animationSet, const GUT_CommandContext& context)
        : m_animationSet(animationSet), m_context(context)
    {
    }

    CAnimationSetObj* GetAnimationSet() const { return m_animationSet; }
    const GUT_CommandContext& GetContext() const { return m_context; }
    const AS_DopeSheetId& GetSceneId() const { return m_context.GetSceneId(); }

private:
    CAnimationSetObj* m_animationSet;
    GUT_CommandContext m_context;
};
