#include "document/scene/SP_SelectionManager.h"

#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

void SP_SelectionManager::Initialize(CAnimationSetObj* project)
{
    m_animationSet = project;
    InitializeForDopesheet(project ? project->GetCurrentDopeSheet() : nullptr);
}

void SP_SelectionManager::InitializeForDopesheet(CDopeSheetObj* scene)
{
    if (!scene)
        return;
    m_compositionOrder = scene->GetSPCompositionOrder();
    m_cellIterator = &AS_GlobalCellIteratorObservable;
}

void SP_SelectionManager::Disconnect()
{
    m_animationSet = nullptr;
    m_compositionOrder = nullptr;
    m_cellIterator = nullptr;
}

void SP_SelectionManager::OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData&)
{
    if (m_cellIterator)
        ++m_notificationCount;
}
