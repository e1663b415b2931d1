/*
 * Writes and reads a colour as its red, green, blue and alpha bytes, in one order for both
 * directions.
 */
#include "graphics/color/CM_Rgba.h"

#include "foundation/persist/CPersistentStore.h"

CPersistentStore& operator<<(CPersistentStore& store, CM_Rgba const& color)
{
    return store << color.r << color.g << color.b << color.a;
}

CPersistentStore& operator>>(CPersistentStore& store, CM_Rgba& color)
{
    return store >> color.r >> color.g >> color.b >> color.a;
}
