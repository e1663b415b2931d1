/*
 * Converts scene ids to text and to the integer form in which they are stored.
 */
#include "foundation/commands/AS_DopeSheetId.h"

#include "foundation/persist/CPersistentStore.h"
#include "foundation/strings/UT_String.h"

#include <cstdio>

UT_String AS_DopeSheetId::ToString() const
{
    char text[16];
    // Three is a minimum width, so 1234 keeps all four digits; the longest int32_t text, 11
    // characters, still fits.
    std::snprintf(text, sizeof text, "%3d", static_cast<int>(m_id));
    return UT_String(text);
}

CPersistentStore& operator<<(CPersistentStore& store, AS_DopeSheetId id)
{
    return store << static_cast<int>(id.GetId());
}

CPersistentStore& operator>>(CPersistentStore& store, AS_DopeSheetId& id)
{
    int value = 0;
    store >> value;
    id = AS_DopeSheetId(static_cast<int32_t>(value));
    return store;
}
