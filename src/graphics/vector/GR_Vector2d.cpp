#include "graphics/vector/GR_Vector2d.h"

#include "foundation/persist/CPersistentStore.h"
#include "foundation/units/UT_Point.h"
#include "graphics/vector/GR_IntegerCoord.h"
#include "graphics/vector/VS_Matrix.h"

namespace {

// Quarter classes of the unsigned order: 0 the zero vector, 1 the positive x axis, 2 the upper half-plane, 3 the
// negative x axis, 4 the lower half-plane.
int UnsignedAngleClass(const GR_Vector2d& v)
{
    if (v.y > 0.0)
        return 2;
    if (v.y < 0.0)
        return 4;
    if (v.x > 0.0)
        return 1;
    if (v.x < 0.0)
        return 3;
    return 0;
}

} // namespace

bool GR_Vector2d::VectorLessUnsignedAngle::operator()(const GR_Vector2d& u, const GR_Vector2d& v) const
{
    const int cu = UnsignedAngleClass(u);
    const int cv = UnsignedAngleClass(v);
    if (cu != cv)
        return cu < cv;
    // Two vectors of one open half-plane are less than pi apart; on an axis they share the angle.
    if (cu == 2 || cu == 4)
        return Cross(u, v) > 0.0;
    return false;
}

bool GR_Vector2d::VectorInBetweenAngle::operator()(const GR_Vector2d& a, const GR_Vector2d& b,
                                                   const GR_Vector2d& c) const
{
    const GR_Vector2d zero;
    if (b == zero)
        return false;
    if (a == zero || c == zero)
        return true;
    const double h = Cross(a, b);
    const double l = Cross(a, c);
    if (h < 0.0)
        return l < 0.0 && Cross(b, c) > 0.0;
    if (h > 0.0)
        return l < 0.0 || Cross(b, c) > 0.0;
    // b is parallel to a.
    if (l < 0.0)
        return true;
    if (l > 0.0)
        return Cross(b, c) > 0.0;
    // c is parallel to a too: the sector is empty when c has a's direction, otherwise it is the half-turn that
    // holds a's own direction.
    if (Dot(a, c) > 0.0)
        return false;
    return Dot(a, b) > 0.0;
}

GR_Vector2d operator*(const VS_Matrix& m, const GR_Vector2d& v)
{
    const VS_Vector image = m.TransformVector(VS_Vector(static_cast<float>(v.x), static_cast<float>(v.y), 0.0f));
    return GR_Vector2d(image.x, image.y);
}

GR_Vector2d operator*(const VS_Matrix& m, const UT_Point& p)
{
    const VS_Vector image = m.TransformVector(VS_Vector(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f));
    return GR_Vector2d(image.x, image.y);
}

void GR_Vector2d::RoundToUTPoint(UT_Point& out) const
{
    out = UT_Point(GR_IntegerCoord::Round(x), GR_IntegerCoord::Round(y));
}

CPersistentStore& operator<<(CPersistentStore& store, const GR_Vector2d& v)
{
    return store << v.x << v.y;
}

CPersistentStore& operator>>(CPersistentStore& store, GR_Vector2d& v)
{
    GR_Vector2d read;
    store >> read.x >> read.y;
    v = read;
    return store;
}
