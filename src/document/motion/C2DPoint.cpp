/*
 * Blends and persists points; Load and Store must keep the same order, x before y.
 */
#include "document/motion/C2DPoint.h"

#include "foundation/persist/CPersistentStore.h"

void C2DPoint::Interpolate(const C2DPoint* a, const C2DPoint* b, double t)
{
    // Each coordinate reads only its own kind, so a or b may be this point.
    m_x = (1.0 - t) * a->m_x + t * b->m_x;
    m_y = (1.0 - t) * a->m_y + t * b->m_y;
}

void C2DPoint::Load(CPersistentStore& store)
{
    float x = 0.0f;
    float y = 0.0f;
    store >> x >> y;
    m_x = x;
    m_y = y;
}

void C2DPoint::Store(CPersistentStore& store) const
{
    store << static_cast<float>(m_x) << static_cast<float>(m_y);
}
