#pragma once

#include "document/scene/AS_DopeSheetObserverInterface.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "foundation/shared/OB_Observable.h"

#include <vector>

// The observers of a project's scenes, and the operations that describe a change and tell them. Each operation takes
// the sender first, the observer that made the change and is not called back (null calls everybody), fills the
// fields it names and leaves the others at their defaults. Scene-planning and effect changes (categories 5 and 8)
// have no operation of their own: their senders build the data and call UpdateAllObserver.
class AS_DopeSheetObservable : public OB_Observable<AS_DopeSheetObserverInterface, const AS_DopeSheetUpdateData,
                                                    &AS_DopeSheetObserverInterface::OnUpdateDopeSheetObj>
{
public:
    using enNotifKind = AS_DopeSheetUpdateData::enNotifKind;

    ~AS_DopeSheetObservable() override;

    void NotifyDopeSheet(AS_DopeSheetObserverInterface* sender, enNotifKind kind, CDopeSheetObj& scene);
    void NotifyLevel(AS_DopeSheetObserverInterface* sender, enNotifKind kind, CDopeSheetObj& scene,
                     AS_DopeSheetLevelObj* level);
    void NotifyLevelList(AS_DopeSheetObserverInterface* sender, enNotifKind kind, CDopeSheetObj& scene,
                         const std::vector<DopeSheetLevelId>& levelIds,
                         const std::vector<AS_CommonLevelId>& commonLevelIds);
    void NotifyDrawingLevel(AS_DopeSheetObserverInterface* sender, enNotifKind kind, const AS_DrawingKey& key,
                            CDopeSheetObj& scene, AS_DopeSheetLevelObj* level, AS_DopeSheetDrawingObj* drawing);
    // The scene is the iterator's.
    void NotifyTiming(AS_DopeSheetObserverInterface* sender, enNotifKind kind, AS_CellIterator cells);
    void NotifyCompositionOrder(AS_DopeSheetObserverInterface* sender, enNotifKind kind, CDopeSheetObj& scene);
    // Kind 38 in category 6 and 7: the two are told apart by their category.
    void NotifyAnimSettings(AS_DopeSheetObserverInterface* sender);
    void NotifyPreferences(AS_DopeSheetObserverInterface* sender);
};
