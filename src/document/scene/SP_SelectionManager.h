#pragma once

#include "document/scene/AS_CellIteratorObserverInterface.h"
#include "document/scene/AS_DopeSheetObserverInterface.h"

class AS_CellIterator;
class AS_CompositionOrder;
class CAnimationSetObj;
class CDopeSheetObj;

// Keeps the scene-planning selection, which lives in the global cell iterator, consistent with the scene: it
// forgets the selection when another scene becomes current or the current level is about to be removed, and drops
// a selected motion-path point when that point is deleted. It has no selection of its own.
class SP_SelectionManager : public AS_DopeSheetObserverInterface, public AS_CellIteratorObserverInterface
{
public:
    SP_SelectionManager() = default;
    SP_SelectionManager(const SP_SelectionManager&) = delete;
    SP_SelectionManager& operator=(const SP_SelectionManager&) = delete;
    ~SP_SelectionManager() override;

    // Serves the project's current scene.
    void Initialize(CAnimationSetObj* project);
    // The scene's scene-planning order and the global cell iterator, which it observes and whose selection it
    // empties; nothing for a null scene.
    void InitializeForDopesheet(CDopeSheetObj* scene);
    void Disconnect();

    CAnimationSetObj* GetAnimationSet() const { return m_animationSet; }
    AS_CellIterator* GetCellIterator() const { return m_cellIterator; }
    AS_CompositionOrder* GetCompositionOrder() const { return m_compositionOrder; }
    // Mutes the manager (false) or lets it hear again (true); callers pair the calls around a run of edits.
    void AcceptNotif(bool accept) { m_acceptCount += accept ? 1 : -1; }

    void OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data) override;
    void OnUpdateCellIterator(const AS_CellIteratorObserverData&) override {}
    // How many scene changes reached the manager while it was connected.
    int GetNotificationCount() const { return m_notificationCount; }

private:
    CAnimationSetObj* m_animationSet = nullptr;
    AS_CompositionOrder* m_compositionOrder = nullptr;
    AS_CellIterator* m_cellIterator = nullptr;
    int m_acceptCount = 1;
    int m_notificationCount = 0;
};
