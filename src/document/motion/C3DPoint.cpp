/*
 * Component-wise arithmetic on a point held as three floats, with its persistence.
 */
#include "document/motion/C3DPoint.h"

#include "foundation/persist/CPersistentStore.h"

#include <cmath>

void C3DPoint::SetPoint(float x, float y, float z)
{
    m_x = x;
    m_y = y;
    m_z = z;
}

void C3DPoint::Offset(const C3DPoint& other)
{
    m_x += other.m_x;
    m_y += other.m_y;
    m_z += other.m_z;
}

void C3DPoint::Subtract(const C3DPoint& other)
{
    m_x -= other.m_x;
    m_y -= other.m_y;
    m_z -= other.m_z;
}

double C3DPoint::Distance(const C3DPoint* other) const
{
    double const dx = m_x - other->m_x;
    double const dy = m_y - other->m_y;
    double const dz = m_z - other->m_z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// t is not clamped, so values outside 0 to 1 extrapolate. Between 2 and 6, t = 0.25 gives 0.75 · 2
// + 0.25 · 6 = 3.
void C3DPoint::Interpolate(const C3DPoint* a, const C3DPoint* b, double t)
{
    m_x = static_cast<float>((1.0 - t) * a->m_x + t * b->m_x);
    m_y = static_cast<float>((1.0 - t) * a->m_y + t * b->m_y);
    m_z = static_cast<float>((1.0 - t) * a->m_z + t * b->m_z);
}

// Must read the components in the order Store writes them, as nothing in the stream tells them
// apart.
void C3DPoint::Load(CPersistentStore& store)
{
    store >> m_x >> m_y >> m_z;
}

void C3DPoint::Store(CPersistentStore& store) const
{
    store << m_x << m_y << m_z;
}
