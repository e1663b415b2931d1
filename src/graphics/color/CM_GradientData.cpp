/*
 * Writes and reads one gradient marker, with the same field order on both sides.
 */
#include "graphics/color/CM_GradientData.h"

#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"

#include <cmath>

CPersistentStore& operator<<(CPersistentStore& store, CM_GradientData const& marker)
{
    return store << marker.m_position << marker.m_color << marker.m_markerId;
}

CPersistentStore& operator>>(CPersistentStore& store, CM_GradientData& marker)
{
    // The position goes into a local first, so that when it is refused the marker passed in still
    // has its old values.
    double position = 0.0;
    store >> position;
    if (std::isnan(position))
        throw DB_Exception(store.UnexpectedDataMessage());
    marker.m_position = position;
    return store >> marker.m_color >> marker.m_markerId;
}
