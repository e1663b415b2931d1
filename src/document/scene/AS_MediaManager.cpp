#include "document/scene/AS_MediaManager.h"

#include "document/scene/CAnimationSetObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"

#include <cstdint>

AS_MediaManager* AS_MediaManager::GetInstance()
{
    return CAnimationSetObj::s_pAS ? CAnimationSetObj::s_pAS->GetMediaManager() : nullptr;
}

void AS_MediaManager::Load(CPersistentStore& store)
{
    std::uint32_t count = 0;
    store >> count;
    if (count != 0)
        throw DB_Exception(store.UnexpectedDataMessage());
}

void AS_MediaManager::Store(CPersistentStore& store) const
{
    store << static_cast<std::uint32_t>(0);
}

CDopeSheetObj* AS_MediaManager::GetMediaDopeSheet(AS_DopeSheetId, bool)
{
    return nullptr;
}

TB_Node* AS_MediaManager::FindTemplateNode(const UT_Id&) const
{
    return nullptr;
}

void AS_MediaManager::AfterStoreCompleted() {}
