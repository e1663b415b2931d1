#pragma once

#include "document/scene/AS_DopeSheetObserverInterface.h"

class AS_CellIterator;
class AS_CompositionOrder;
class CAnimationSetObj;
class CDopeSheetObj;

// Keeps the scene-planning selection consistent with the scene. So far it only connects to the project's current
// scene and the global cell iterator and counts the scene changes it hears of; forgetting selected levels and
// motion-path points comes with the scene-planning selection manager proper, which replaces this class.
class SP_SelectionManager : public AS_DopeSheetObserverInterface
{
public:
    SP_SelectionManager() = default;
    SP_SelectionManager(const SP_SelectionManager&) = delete;
    SP_SelectionManager& operator=(const SP_SelectionManager&) = delete;

    // Serves the project's current scene.
    void Initialize(CAnimationSetObj* project);
    // The scene's scene-planning order and the global cell iterator; nothing for a null scene.
    void InitializeForDopesheet(CDopeSheetObj* scene);
    void Disconnect();

    CAnimationSetObj* GetAnimationSet() const { return m_animationSet; }
    AS_CellIterator* GetCellIterator() const { return m_cellIterator; }
    AS_CompositionOrder* GetCompositionOrder() const { return m_compositionOrder; }

    void OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data) override;
    // How many scene changes reached the manager while it was connected.
    int GetNotificationCount() const { return m_notificationCount; }

private:
    CAnimationSetObj* m_animationSet = nullptr;
    AS_CompositionOrder* m_compositionOrder = nullptr;
    AS_CellIterator* m_cellIterator = nullptr;
    int m_notificationCount = 0;
};
