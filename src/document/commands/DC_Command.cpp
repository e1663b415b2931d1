/*
 * Gives scene commands their shared lookups. The scene is found again by its id at each call
 * instead of being kept as a pointer, and the order and the iterator are reached through that same
 * lookup.
 */
#include "document/commands/DC_Command.h"

#include "document/scene/AS_CellIterator.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

DC_Command::DC_Command(CAnimationSetObj* animationSet, bool notify, const AS_DopeSheetId& scene)
    : m_animationSet(animationSet), m_notify(notify), m_context(scene)
{
}

void DC_Command::RestoreContext()
{
    m_context.Restore();
}

void DC_Command::InitCellIterator(AS_CellIterator& iterator) const
{
    // Without a scene the iterator stays untouched.
    if (CDopeSheetObj* scene = GetScene())
        iterator.InitializeOnlyCompOrder(scene, scene->GetSPCompositionOrder());
}

AS_SPCompositionOrder* DC_Command::GetCompOrder() const
{
    CDopeSheetObj* scene = GetScene();
    return scene ? scene->GetSPCompositionOrder() : nullptr;
}

CDopeSheetObj* DC_Command::GetScene() const
{
    return m_animationSet ? m_animationSet->GetDopeSheet(GetSceneId()) : nullptr;
}

AS_DopeSheetNotifProxy* DC_Command::GetNotifProxy() const
{
    // Unlike GetScene, this needs an animation set that is not null.
    return m_animationSet->GetDopeSheetNotifProxy();
}
