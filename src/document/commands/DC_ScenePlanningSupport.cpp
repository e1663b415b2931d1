/*
 * Shared helpers let scene-planning commands find a level in the current scene, check a new name
 * against the composition order, notify observers and load label text. The lookups accept a null
 * project or a missing scene and answer with null or "free".
 */
#include "document/commands/DC_ScenePlanningSupport.h"

#include "document/scene/AS_DopeSheetLevelObj.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/strings/UT_LoadString.h"

namespace DC_ScenePlanning {

AS_DopeSheetLevelObj* CurrentLevel(CAnimationSetObj* animationSet, DopeSheetLevelId level)
{
    CDopeSheetObj* scene = animationSet ? animationSet->GetCurrentDopeSheet() : nullptr;
    return scene ? scene->GetLevelPtr(level) : nullptr;
}

void Notify(CAnimationSetObj* animationSet, AS_DopeSheetLevelObj* level, AS_DopeSheetUpdateData::enNotifKind kind)
{
    // The project must not be null here, unlike in the lookups. A null level is simply stored in
    // the update.
    AS_DopeSheetUpdateData update(kind, AS_DopeSheetUpdateData::kScenePlanningCategory);
    update.m_level = level;
    animationSet->GetDopeSheetNotifProxy()->UpdateAllObserver(nullptr, update);
}

bool NameFree(CAnimationSetObj* animationSet, const UT_String& name)
{
    CDopeSheetObj* scene = animationSet ? animationSet->GetCurrentDopeSheet() : nullptr;
    const AS_SPCompositionOrder* order = scene ? scene->GetSPCompositionOrder() : nullptr;
    // Without a composition order there is nothing to clash with, so any name counts as free.
    if (!order)
        return true;
    for (int i = 0; i < order->GetSize(); ++i) {
        const AS_DopeSheetLevelObj* level = order->GetLevelPtr(static_cast<unsigned>(i));
        // Entries without a level are skipped. A level called "Peg" makes "PEG" taken as well.
        if (level && UT_CompareNoCase(level->GetLevelName(), name) == 0)
            return false;
    }
    return true;
}

UT_String Label(const char* key)
{
    return key ? UT_LoadString(UT_String(key), "SceneCmd_Strings") : UT_String();
}

} // namespace DC_ScenePlanning

void DC_ScenePlanningCommand::RestoreContext()
{
    m_context.Restore();
}
