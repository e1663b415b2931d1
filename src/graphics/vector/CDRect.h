#pragma once

#include <utility>

class GR_Vector2d;
class UT_Rect;

// A rectangle of four doubles used by the scene-planning canvas tools. The first corner is (left, top), the second
// (right, bottom); nothing requires left <= right or top <= bottom until NormalizeRect establishes it.
class CDRect
{
public:
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    CDRect() = default;
    CDRect(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}
    CDRect(const GR_Vector2d& topLeft, const GR_Vector2d& bottomRight);

    void SetRect(double l, double t, double r, double b);
    void SetRect(const GR_Vector2d& topLeft, const GR_Vector2d& bottomRight);
    void SetRectEmpty() { SetRect(0.0, 0.0, 0.0, 0.0); }
    // True only when both extents are zero.
    bool IsRectEmpty() const { return Width() == 0.0 && Height() == 0.0; }

    // Signed extents: right - left and bottom - top.
    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
    std::pair<double, double> Size() const { return {Width(), Height()}; }

    // Swaps left and right when left > right, top and bottom when top > bottom.
    void NormalizeRect();
    // Bounds included, corners in either order.
    bool PtInRect(const GR_Vector2d& p) const;
    bool Include(const CDRect& r) const;
    bool IncludeNotEqual(const CDRect& r) const { return Include(r) && !(*this == r); }

    bool operator==(const CDRect& r) const = default;

    // This becomes the smallest normalised rectangle that holds the four corners of a and b.
    void UnionRect(const CDRect& a, const CDRect& b);
    // This becomes the overlap of a and b; false, and every value 0, when they do not overlap.
    bool IntersectRect(const CDRect& a, const CDRect& b);
    CDRect& operator|=(const CDRect& r);

    void InflateRect(double dx, double dy);
    void OffsetRect(double dx, double dy);
    std::pair<double, double> CenterPoint() const { return {(left + right) * 0.5, (top + bottom) * 0.5}; }
    // The pixel rectangle from (floor left, floor top) to (ceiling right, ceiling bottom); the corners keep their
    // order, so a rectangle that is not normalised stays so.
    UT_Rect GetCRect() const;
};
