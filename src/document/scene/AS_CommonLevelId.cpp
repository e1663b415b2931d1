/*
 * Stores a common id as its bare number, so that none travels as -1 and reads back as none.
 */
#include "document/scene/AS_CommonLevelId.h"

#include "foundation/persist/CPersistentStore.h"

CPersistentStore& operator<<(CPersistentStore& store, AS_CommonLevelId id)
{
    return store << id.GetId();
}

CPersistentStore& operator>>(CPersistentStore& store, AS_CommonLevelId& id)
{
    DopeSheetLevelId value = kNoLevelId;
    store >> value;
    id = AS_CommonLevelId(value);
    return store;
}
