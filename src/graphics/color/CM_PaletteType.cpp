/*
 * Writes and reads a palette style; both operators must keep the same field order.
 */
#include "graphics/color/CM_PaletteType.h"

CPersistentStore& operator<<(CPersistentStore& store, CM_PaletteType const& style)
{
    return store << style.m_number << style.m_name;
}

CPersistentStore& operator>>(CPersistentStore& store, CM_PaletteType& style)
{
    return store >> style.m_number >> style.m_name;
}
