/*
 * Implements a rectangle of doubles whose corners may come in either order. The containment tests
 * and the union accept any order, while intersecting, inflating and pixel rounding rely on the
 * corners as they stand, so callers normalise first where order matters.
 */
#include "graphics/vector/CDRect.h"

#include "foundation/units/UT_Rect.h"
#include "graphics/vector/GR_IntegerCoord.h"
#include "graphics/vector/GR_Vector2d.h"

#include <algorithm>

CDRect::CDRect(const GR_Vector2d& topLeft, const GR_Vector2d& bottomRight)
{
    SetRect(topLeft, bottomRight);
}

void CDRect::SetRect(double l, double t, double r, double b)
{
    left = l;
    top = t;
    right = r;
    bottom = b;
}

void CDRect::SetRect(const GR_Vector2d& topLeft, const GR_Vector2d& bottomRight)
{
    SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

void CDRect::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

namespace {

bool IsBetween(double v, double a, double b)
{
    return (a <= v && v <= b) || (b <= v && v <= a);
}

} // namespace

bool CDRect::PtInRect(const GR_Vector2d& p) const
{
    return IsBetween(p.x, left, right) && IsBetween(p.y, top, bottom);
}

// Testing two opposite corners is enough, because the sides are parallel to the axes.
bool CDRect::Include(const CDRect& r) const
{
    return PtInRect(GR_Vector2d(r.left, r.top)) && PtInRect(GR_Vector2d(r.right, r.bottom));
}

void CDRect::UnionRect(const CDRect& a, const CDRect& b)
{
    // All four values are worked out before anything is stored, so a or b may be this rectangle.
    // An all-zero rectangle still counts as the point (0, 0): joined with (5, 5, 6, 6) it gives
    // (0, 0, 6, 6).
    const double l = std::min({a.left, a.right, b.left, b.right});
    const double t = std::min({a.top, a.bottom, b.top, b.bottom});
    const double r = std::max({a.left, a.right, b.left, b.right});
    const double bo = std::max({a.top, a.bottom, b.top, b.bottom});
    SetRect(l, t, r, bo);
}

// Expects a and b normalised, and neither may be this rectangle, since both are read again after
// it is overwritten.
bool CDRect::IntersectRect(const CDRect& a, const CDRect& b)
{
    SetRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom));
    // Spans 0 to 1 and 2 to 3 give left 2 and right 1, which lie in neither, so the result is
    // emptied. Rectangles that only touch still overlap, with zero width or height.
    if (a.Include(*this))
        return true;
    if (!b.Include(*this)) {
        SetRectEmpty();
        return false;
    }
    return true;
}

CDRect& CDRect::operator|=(const CDRect& r)
{
    const CDRect self = *this;
    UnionRect(self, r);
    return *this;
}

// Grows by dx and dy on every side, so a width of 4 inflated by 1 becomes 6. Negative amounts
// shrink, and more than half the width swaps the sides.
void CDRect::InflateRect(double dx, double dy)
{
    left -= dx;
    right += dx;
    top -= dy;
    bottom += dy;
}

void CDRect::OffsetRect(double dx, double dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

UT_Rect CDRect::GetCRect() const
{
    return UT_Rect(GR_IntegerCoord::Floor(left), GR_IntegerCoord::Floor(top), GR_IntegerCoord::Ceil(right),
                   GR_IntegerCoord::Ceil(bottom));
}
