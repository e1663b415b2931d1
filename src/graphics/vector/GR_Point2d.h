#pragma once

class CPersistentStore;
class GR_Segment2d;

// A position in the plane, in model units. Arithmetic with vectors lives in GR_Vector2d.h.
class GR_Point2d
{
public:
    double x = 0.0;
    double y = 0.0;

    constexpr GR_Point2d() = default;
    constexpr GR_Point2d(double px, double py) : x(px), y(py) {}

    // Exact comparison: the model compares coordinates without tolerance.
    friend constexpr bool operator==(const GR_Point2d&, const GR_Point2d&) = default;

    // Lexicographic order, x first, then y, compared exactly: the order of joints and of sweep events.
    struct PointLessXY
    {
        constexpr bool operator()(const GR_Point2d& a, const GR_Point2d& b) const
        {
            return a.x != b.x ? a.x < b.x : a.y < b.y;
        }
    };

    // Intersections of two segments p1-p2 and q1-q2, both taken closed at both ends (or open at both ends). Parallel
    // segments have no non-collinear intersection.
    static bool GetNonColinearClosedIntersection(const GR_Point2d& p1, const GR_Point2d& p2, const GR_Point2d& q1,
                                                 const GR_Point2d& q2, GR_Point2d& out);
    static bool GetNonColinearOpenIntersection(const GR_Point2d& p1, const GR_Point2d& p2, const GR_Point2d& q1,
                                               const GR_Point2d& q2, GR_Point2d& out);
    // The common part of two closed segments, oriented like p1 -> p2; a single common point gives equal ends. Only
    // the two points of `out` are written.
    static bool GetClosedIntersection(const GR_Point2d& p1, const GR_Point2d& p2, const GR_Point2d& q1,
                                      const GR_Point2d& q2, GR_Segment2d& out);
};

// The stored record: x then y as 64-bit doubles, no tag. Reading changes the point only once both are read.
CPersistentStore& operator<<(CPersistentStore& store, const GR_Point2d& p);
CPersistentStore& operator>>(CPersistentStore& store, GR_Point2d& p);
