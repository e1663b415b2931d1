#pragma once

#include "graphics/vector/GR_Point2d.h"

#include <cstddef>
#include <limits>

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

    // The adding, growing and meeting tests are inline: curve subdivisions and grid queries call them per piece.

    // Extends the box to p; every side that p reaches or passes becomes closed.
    void AddClosed(const GR_Point2d& p)
    {
        if (m_empty) {
            m_empty = false;
            m_min = m_max = p;
            m_minXClosed = m_minYClosed = m_maxXClosed = m_maxYClosed = true;
            return;
        }
        // Independent tests: a point on a side closes it.
        if (p.x <= m_min.x) {
            m_min.x = p.x;
            m_minXClosed = true;
        }
        if (p.y <= m_min.y) {
            m_min.y = p.y;
            m_minYClosed = true;
        }
        if (p.x >= m_max.x) {
            m_max.x = p.x;
            m_maxXClosed = true;
        }
        if (p.y >= m_max.y) {
            m_max.y = p.y;
            m_maxYClosed = true;
        }
    }
    // AddClosed for each of `count` points in turn, for a box that is not empty: the run's extremes first, then one
    // merge per side, as a closed side wins a tie. The searches box ranges of paths tens of thousands of times a
    // click. Point is any type with coordinates x and y.
    template <class Point> void AddClosedRun(const Point* points, std::size_t count)
    {
        using Coordinate = decltype(points[0].x);
        constexpr Coordinate none = std::numeric_limits<Coordinate>::infinity();
        Coordinate lowX = none, lowY = none, highX = -none, highY = -none;
        // Backwards, so that of equal extremes (0 and -0) the last point's stays, as AddClosed keeps it; a point not
        // a number fails the comparisons and is left out, as there.
        for (std::size_t i = count; i-- > 0;) {
            const Coordinate x = points[i].x;
            const Coordinate y = points[i].y;
            lowX = x < lowX ? x : lowX;
            lowY = y < lowY ? y : lowY;
            highX = x > highX ? x : highX;
            highY = y > highY ? y : highY;
        }
        if (lowX == none || lowY == none || highX == -none || highY == -none) {
            // No extreme found, or an infinite one, which the start values cannot tell apart: point by point.
            for (std::size_t i = 0; i < count; ++i)
                AddClosed(GR_Point2d(points[i].x, points[i].y));
            return;
        }
        MergeLowerSide(m_min.x, m_minXClosed, lowX, true);
        MergeLowerSide(m_min.y, m_minYClosed, lowY, true);
        MergeUpperSide(m_max.x, m_maxXClosed, highX, true);
        MergeUpperSide(m_max.y, m_maxYClosed, highY, true);
    }
    // Extends the box to p; every side that p passes becomes open. A point exactly on a side leaves it as it was.
    void AddOpen(const GR_Point2d& p)
    {
        if (m_empty) {
            m_empty = false;
            m_min = m_max = p;
            m_minXClosed = m_minYClosed = m_maxXClosed = m_maxYClosed = false;
            return;
        }
        if (p.x < m_min.x) {
            m_min.x = p.x;
            m_minXClosed = false;
        } else if (p.x > m_max.x) {
            m_max.x = p.x;
            m_maxXClosed = false;
        }
        if (p.y < m_min.y) {
            m_min.y = p.y;
            m_minYClosed = false;
        } else if (p.y > m_max.y) {
            m_max.y = p.y;
            m_maxYClosed = false;
        }
    }
    // Union with another box. On a tie a closed side of b closes this side; an open side of b leaves it as it was.
    // Inline: every walk around a contour adds the box of each stroke on it.
    void Add(const GR_Box2d& b)
    {
        if (m_empty) {
            *this = b;
            return;
        }
        if (b.m_empty)
            return;
        MergeLowerSide(m_min.x, m_minXClosed, b.m_min.x, b.m_minXClosed);
        MergeLowerSide(m_min.y, m_minYClosed, b.m_min.y, b.m_minYClosed);
        MergeUpperSide(m_max.x, m_maxXClosed, b.m_max.x, b.m_maxXClosed);
        MergeUpperSide(m_max.y, m_maxYClosed, b.m_max.y, b.m_maxYClosed);
    }
    // Moves every side of a non-empty box outwards by d (d > 0), keeping the side kinds.
    void Inflate(double d)
    {
        if (m_empty || !(d > 0.0))
            return;
        m_min.x -= d;
        m_min.y -= d;
        m_max.x += d;
        m_max.y += d;
    }

    // Whether the boxes share a point. Boxes that only touch intersect exactly when both touching sides are closed.
    bool IsIntersecting(const GR_Box2d& b) const
    {
        if (m_empty || b.m_empty)
            return false;
        return !IsSeparated(b.m_max.x, b.m_maxXClosed, m_min.x, m_minXClosed) &&
               !IsSeparated(b.m_max.y, b.m_maxYClosed, m_min.y, m_minYClosed) &&
               !IsSeparated(m_max.x, m_maxXClosed, b.m_min.x, b.m_minXClosed) &&
               !IsSeparated(m_max.y, m_maxYClosed, b.m_min.y, b.m_minYClosed);
    }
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
    // Takes the other box's lower bound when it extends this one: a closed side wins a tie, an open side does not.
    static void MergeLowerSide(double& value, bool& closed, double otherValue, bool otherClosed)
    {
        if (otherClosed ? otherValue <= value : otherValue < value) {
            value = otherValue;
            closed = otherClosed;
        }
    }
    static void MergeUpperSide(double& value, bool& closed, double otherValue, bool otherClosed)
    {
        if (otherClosed ? otherValue >= value : otherValue > value) {
            value = otherValue;
            closed = otherClosed;
        }
    }

    // Whether an upper bound lies below a lower bound of the other box: touching counts as apart unless both sides
    // are closed.
    static bool IsSeparated(double upper, bool upperClosed, double lower, bool lowerClosed)
    {
        return (upperClosed && lowerClosed) ? upper < lower : upper <= lower;
    }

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
