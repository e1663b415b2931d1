#pragma once

#include "graphics/vector/GR_Point2d.h"

class GR_Rect2d;
class UT_Rect;
class GR_Vector2d;

// An axis-aligned box that remembers, for each of its four sides, whether the points that fix the side belong to
// the box (closed side) or only approach it (open side). Open sides let a curve with an open end exclude that end
// from every box test, so that two curves meeting only at an open end are never taken as intersecting.
//
// A new box is empty. The corners of an empty box mean nothing; several classes keep a box as a cache and use the
// empty flag to mean "to be recomputed".
class GR_Box2d
{
public:
    GR_Box2d() = default;

    bool IsEmpty() const { return m_empty; }
    const GR_Point2d& GetMin() const { return m_min; }
    const GR_Point2d& GetMax() const { return m_max; }
    bool IsMinXClosed() const { return m_minXClosed; }
    bool IsMinYClosed() const { return m_minYClosed; }
    bool IsMaxXClosed() const { return m_maxXClosed; }
    bool IsMaxYClosed() const { return m_maxYClosed; }

    // Makes the box empty again (corners at the origin, sides closed).
    void Clear() { *this = GR_Box2d(); }

    // Extends the box to p; every side that p reaches or passes becomes closed.
    void AddClosed(const GR_Point2d& p);
    // Extends the box to p; every side that p passes becomes open. A point exactly on a side leaves it as it was.
    void AddOpen(const GR_Point2d& p);
    // Union with another box. On a tie a closed side of b closes this side; an open side of b leaves it as it was.
    void Add(const GR_Box2d& b);
    // Moves every side of a non-empty box outwards by d (d > 0), keeping the side kinds.
    void Inflate(double d);

    // Whether the boxes share a point. Boxes that only touch intersect exactly when both touching sides are closed.
    bool IsIntersecting(const GR_Box2d& b) const;
    // Whether p lies in the box; a point on an open side is outside.
    bool IsContaining(const GR_Point2d& p) const;
    // Whether b lies in this box; where b's side is closed and this side open, b must stay strictly inside.
    bool IsContaining(const GR_Box2d& b) const;

    // Euclidean distance from p to the box (0 inside and for an empty box), and its square without a root.
    double GetDistance(const GR_Point2d& p) const;
    double GetDistanceSq(const GR_Point2d& p) const;

    // The middle of the stored corners, even for an empty box.
    GR_Point2d GetCenter() const;
    // p clamped into the box per axis; an empty box returns p.
    GR_Point2d GetClip(const GR_Point2d& p) const;
    // The corners with each coordinate rounded through single precision, as canvases receive them.
    GR_Rect2d GetRect() const;
    // The smallest pixel rectangle around the corners: floor of the minimum, ceiling of the maximum.
    UT_Rect GetIntegerRect() const;

private:
    // The non-negative horizontal and vertical distances from the box to p (0 along an axis where p is between).
    GR_Vector2d GetGapTo(const GR_Point2d& p) const;

    bool m_empty = true;
    GR_Point2d m_min;
    GR_Point2d m_max;
    bool m_minXClosed = true;
    bool m_minYClosed = true;
    bool m_maxXClosed = true;
    bool m_maxYClosed = true;
};
