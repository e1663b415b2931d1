#pragma once

#include "document/scene/AS_DopeSheetObservable.h"

class CAnimationSetObj;

// The scene observers of one project. The global cell iterator and the scene-planning selection are attached first,
// so they hear of every change before any view; and before a change of scene content reaches anybody, the scene's
// frame range is marked for recomputation, so that every observer sees fresh ranges.
class AS_DopeSheetNotifProxy : public AS_DopeSheetObservable
{
public:
    explicit AS_DopeSheetNotifProxy(CAnimationSetObj* project);
    ~AS_DopeSheetNotifProxy() override;

    // The proxy of the current project; null when no project is open.
    static AS_DopeSheetNotifProxy* GetInstance();

    // For categories 1, 2, 3, 4, 5 and 8, the data's scene (the project's current scene when it names none) has its
    // frame range invalidated first; then every observer but the sender is told, in the order they attached.
    void UpdateAllObserver(AS_DopeSheetObserverInterface* sender, const AS_DopeSheetUpdateData& data) override;

private:
    CAnimationSetObj* m_project;
};
