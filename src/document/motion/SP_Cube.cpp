/*
 * Gathers points into an axis-aligned box. ExtendToInclude does the growing, and the other
 * operations feed corners through it, so minimum and maximum stay ordered however the corners are
 * given.
 */
#include "document/motion/SP_Cube.h"

#include "graphics/vector/VS_Matrix.h"

#include <algorithm>

void SP_Cube::Reset()
{
    *this = SP_Cube();
}

void SP_Cube::ExtendToInclude(const VS_Vector& point)
{
    // The corners of an empty cube are placeholders at the origin; taking the minimum with them
    // would pull the origin into the box.
    if (IsEmpty()) {
        m_min = m_max = point;
        m_empty = 0;
        return;
    }
    m_min = VS_Vector(std::min(m_min.x, point.x), std::min(m_min.y, point.y), std::min(m_min.z, point.z));
    m_max = VS_Vector(std::max(m_max.x, point.x), std::max(m_max.y, point.y), std::max(m_max.z, point.z));
}

void SP_Cube::SetFromCorners(const VS_Vector& first, const VS_Vector& second)
{
    ExtendToInclude(first);
    ExtendToInclude(second);
}

void SP_Cube::TransformCube(const VS_Matrix& matrix)
{
    if (IsEmpty())
        return;
    // The corners are read before the cube is rebuilt: the result holds the mapped box only, not the old extent.
    VS_Vector const low = m_min;
    VS_Vector const high = m_max;
    Reset();
    // The three bits of corner choose high or low for x, y and z: corner 5 is high x, low y, high
    // z. All eight are mapped because a rotation can make any of them an extreme.
    for (int corner = 0; corner < 8; ++corner) {
        VS_Vector const point((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                              (corner & 4) ? high.z : low.z);
        ExtendToInclude(matrix.TransformVector(point));
    }
}

SP_Cube SP_Cube::Union(const SP_Cube& other) const
{
    if (IsEmpty())
        return other;
    if (other.IsEmpty())
        return *this;
    SP_Cube result = *this;
    result.ExtendToInclude(other.m_min);
    result.ExtendToInclude(other.m_max);
    return result;
}
