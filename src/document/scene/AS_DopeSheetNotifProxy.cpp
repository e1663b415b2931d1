/*
 * Passes scene changes to a project's observers, first invalidating the frame range of the
 * affected scene where the category calls for it.
 */
#include "document/scene/AS_DopeSheetNotifProxy.h"

#include "document/scene/SP_SelectionMgrObservable.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

AS_DopeSheetNotifProxy::AS_DopeSheetNotifProxy(CAnimationSetObj* project) : m_project(project)
{
    AttachObserver(&AS_GlobalCellIteratorObservable);
    AttachObserver(&SP_GlobalSelectionMgrObservable);
}

AS_DopeSheetNotifProxy::~AS_DopeSheetNotifProxy()
{
    DetachObserver(&AS_GlobalCellIteratorObservable);
    DetachObserver(&SP_GlobalSelectionMgrObservable);
}

AS_DopeSheetNotifProxy* AS_DopeSheetNotifProxy::GetInstance()
{
    // Callers must allow for null, since there is no proxy without a current project.
    return CAnimationSetObj::s_pAS ? CAnimationSetObj::s_pAS->GetDopeSheetNotifProxy() : nullptr;
}

void AS_DopeSheetNotifProxy::UpdateAllObserver(AS_DopeSheetObserverInterface* sender,
                                               const AS_DopeSheetUpdateData& data)
{
    if (AS_DopeSheetUpdateData::InvalidatesFrameRange(data.m_category)) {
        // A scene named in the data wins over the current one, so a change elsewhere invalidates
        // the right range. With neither, observers are still told.
        CDopeSheetObj* scene = data.m_dopeSheet;
        if (!scene && m_project)
            scene = m_project->GetCurrentDopeSheet();
        if (scene)
            scene->InvalidateFrameRange();
    }
    AS_DopeSheetObservable::UpdateAllObserver(sender, data);
}
