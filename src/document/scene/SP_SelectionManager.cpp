/*
 * Observes the scene and the global cell iterator, and adjusts that iterator's selection when a
 * scene change would leave it stale. Initialising connects it, and Disconnect undoes this; a
 * non-null m_cellIterator is the mark of being connected, and scene changes are ignored without
 * it.
 */
#include "document/scene/SP_SelectionManager.h"

#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetLevelObj.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

#include <algorithm>

// A manager that goes while connected must not stay among the global iterator's observers.
SP_SelectionManager::~SP_SelectionManager()
{
    if (m_cellIterator)
        Disconnect();
}

void SP_SelectionManager::Initialize(CAnimationSetObj* project)
{
    // With a null project or no current scene, only the project pointer changes; an existing
    // connection stays.
    m_animationSet = project;
    InitializeForDopesheet(project ? project->GetCurrentDopeSheet() : nullptr);
}

void SP_SelectionManager::InitializeForDopesheet(CDopeSheetObj* scene)
{
    if (!scene)
        return;
    m_compositionOrder = scene->GetSPCompositionOrder();
    m_cellIterator = &AS_GlobalCellIteratorObservable;
    // Once only, however often it is initialised.
    AS_GlobalCellIteratorObservable.DetachObserver(this);
    AS_GlobalCellIteratorObservable.AttachObserver(this);
    // This manager is already attached here, but its own OnUpdateCellIterator does nothing, so no
    // loop arises.
    AS_GlobalCellIteratorObservable.SetEmptySelection();
}

void SP_SelectionManager::Disconnect()
{
    if (m_cellIterator)
        AS_GlobalCellIteratorObservable.DetachObserver(this);
    m_animationSet = nullptr;
    m_compositionOrder = nullptr;
    m_cellIterator = nullptr;
}

void SP_SelectionManager::OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data)
{
    if (!m_cellIterator)
        return;
    // Counted before the mute check, so muted changes are included.
    ++m_notificationCount;
    // Mutes nest: two AcceptNotif(false) calls take the count from 1 to -1, and hearing resumes
    // only after two matching true calls.
    if (m_acceptCount <= 0)
        return;
    AS_DopeSheetLevelObj* current = m_cellIterator->GetCurrentLevelPtr();
    switch (data.m_kind) {
    case AS_DopeSheetUpdateData::kMotionPathPointDeleted:
        // Selecting the level again drops the point it had selected.
        if (current && data.m_level == current)
            m_cellIterator->SetSelection(current);
        break;
    case AS_DopeSheetUpdateData::kLevelsAboutToBeRemoved:
        // The selection goes while the level still exists, so the iterator is not left pointing at
        // a removed one.
        if (current &&
            std::find(data.m_levelIds.begin(), data.m_levelIds.end(), current->GetLevelId()) != data.m_levelIds.end())
            m_cellIterator->SetEmptySelection();
        break;
    case AS_DopeSheetUpdateData::kCurrentSceneChanged:
        m_cellIterator->SetEmptySelection();
        break;
    default:
        break;
    }
}
