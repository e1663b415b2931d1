/*
 * Streams a frame range as its start, then its count; reading goes through locals and AddRange,
 * which replaces whatever range the target held.
 */
#include "document/scene/AS_FramesSelection.h"

#include "foundation/persist/CPersistentStore.h"

#include <cstdint>

CPersistentStore& operator<<(CPersistentStore& store, const AS_FramesSelection& frames)
{
    return store << frames.GetStartFrame() << frames.GetNumberOfFrames();
}

CPersistentStore& operator>>(CPersistentStore& store, AS_FramesSelection& frames)
{
    std::int32_t start = 0;
    std::int32_t count = 0;
    store >> start >> count;
    frames.AddRange(start, count);
    return store;
}
