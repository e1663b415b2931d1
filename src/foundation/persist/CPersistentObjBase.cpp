#include "foundation/persist/CPersistentObjBase.h"

#include "foundation/persist/CPersistentStore.h"

CPersistentObjBase::~CPersistentObjBase() = default;

bool CPersistentObjBase::StoreObject(CPersistentStore& store) const
{
    return store.StoreObject(this);
}

void CPersistentObjBase::LoadObject(CPersistentStore& store)
{
    store.LoadObject(this);
}

CPersistentObjBase* CPersistentObjBase::LoadDynamic(CPersistentStore& store)
{
    return store.LoadDynamic();
}
