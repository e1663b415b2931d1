/*
 * Saves and restores a cell position. Both operators must name the fields in the same order,
 * because the reader takes them purely by position.
 */
#include "document/scene/CSelection.h"

#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"

#include <cstdint>

CPersistentStore& operator<<(CPersistentStore& store, const CSelection& position)
{
    return store << position.GetFrame() << position.GetLevel().GetIndex()
                 << static_cast<std::int32_t>(position.GetLevel().GetGroup());
}

CPersistentStore& operator>>(CPersistentStore& store, CSelection& position)
{
    std::int32_t frame = 0;
    std::int32_t index = 0;
    std::int32_t group = 0;
    store >> frame >> index >> group;
    // Checked before the cast to the enum: a group out of range throws, and position keeps its old
    // value.
    if (group < AS_COVisIdx::kSceneGroup || group > AS_COVisIdx::kExposureGroup)
        throw DB_Exception(store.UnexpectedDataMessage());
    position = CSelection(frame, AS_COVisIdx(static_cast<AS_COVisIdx::eVisGroup>(group), index));
    return store;
}
