/*
 * Persists a handle; reading and writing must keep the same order, position before id.
 */
#include "document/motion/CUIControlPoint.h"

#include "foundation/persist/CPersistentStore.h"

void CUIControlPoint::Load(CPersistentStore& store)
{
    C2DPoint::Load(store);
    store >> m_id;
}

void CUIControlPoint::Store(CPersistentStore& store) const
{
    C2DPoint::Store(store);
    store << m_id;
}
