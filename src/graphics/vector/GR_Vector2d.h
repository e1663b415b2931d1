#pragma once

#include "graphics/vector/GR_Point2d.h"

#include <cmath>

class CPersistentStore;
class UT_Point;
class VS_Matrix;

// A displacement in the plane, in model units. This header also holds the arithmetic between points and vectors:
// the difference of two points is a vector, a point plus a vector is a point.
//
// Orientation assumes y up: Cross(u, v) > 0 means v lies counter-clockwise of u.
class GR_Vector2d
{
public:
    double x = 0.0;
    double y = 0.0;

    constexpr GR_Vector2d() = default;
    constexpr GR_Vector2d(double vx, double vy) : x(vx), y(vy) {}

    constexpr GR_Point2d GetPoint() const { return GR_Point2d(x, y); }
    // The nearest pixel point, halves rounded up (floor of v + 0.5 per axis), held inside the 32-bit range.
    void RoundToUTPoint(UT_Point& out) const;

    friend constexpr bool operator==(const GR_Vector2d&, const GR_Vector2d&) = default;

    constexpr GR_Vector2d operator-() const { return GR_Vector2d(-x, -y); }
    constexpr GR_Vector2d& operator+=(const GR_Vector2d& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    constexpr GR_Vector2d& operator-=(const GR_Vector2d& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    constexpr GR_Vector2d& operator*=(double s)
    {
        x *= s;
        y *= s;
        return *this;
    }

    // Strict order by angle in (-pi, pi] from the positive x axis; the negative x axis is the largest angle. The
    // zero vector has no meaningful place: callers leave it out.
    struct VectorLessSignedAngle
    {
        bool operator()(const GR_Vector2d& u, const GR_Vector2d& v) const;
    };

    // Strict order by angle counter-clockwise from the positive x axis: the positive x axis first, then the upper
    // half-plane, the negative x axis, the lower half-plane. The zero vector comes before every other vector.
    struct VectorLessUnsignedAngle
    {
        bool operator()(const GR_Vector2d& u, const GR_Vector2d& v) const;
    };

    // Whether b lies in the sector that starts at a and turns counter-clockwise up to c: the counter-clockwise
    // angle from a to b lies in [0, theta), theta being the angle from a to c taken in (0, 2 pi]. When c has the
    // direction of a the sector is empty.
    struct VectorInBetweenAngle
    {
        bool operator()(const GR_Vector2d& a, const GR_Vector2d& b, const GR_Vector2d& c) const;
    };
};

constexpr GR_Vector2d operator+(const GR_Vector2d& u, const GR_Vector2d& v)
{
    return GR_Vector2d(u.x + v.x, u.y + v.y);
}
constexpr GR_Vector2d operator-(const GR_Vector2d& u, const GR_Vector2d& v)
{
    return GR_Vector2d(u.x - v.x, u.y - v.y);
}
constexpr GR_Vector2d operator*(const GR_Vector2d& v, double s)
{
    return GR_Vector2d(v.x * s, v.y * s);
}
constexpr GR_Vector2d operator*(double s, const GR_Vector2d& v)
{
    return GR_Vector2d(s * v.x, s * v.y);
}

constexpr GR_Vector2d operator-(const GR_Point2d& p, const GR_Point2d& q)
{
    return GR_Vector2d(p.x - q.x, p.y - q.y);
}
constexpr GR_Point2d operator+(const GR_Point2d& p, const GR_Vector2d& v)
{
    return GR_Point2d(p.x + v.x, p.y + v.y);
}
constexpr GR_Point2d operator-(const GR_Point2d& p, const GR_Vector2d& v)
{
    return GR_Point2d(p.x - v.x, p.y - v.y);
}

// u.x * v.x + u.y * v.y
constexpr double Dot(const GR_Vector2d& u, const GR_Vector2d& v)
{
    return u.x * v.x + u.y * v.y;
}
// sqrt(Dot(v, v)); callers that compare lengths exactly rely on this very expression.
inline double Length(const GR_Vector2d& v)
{
    return std::sqrt(Dot(v, v));
}
// u.x * v.y - u.y * v.x; positive when v lies counter-clockwise of u.
constexpr double Cross(const GR_Vector2d& u, const GR_Vector2d& v)
{
    return u.x * v.y - u.y * v.x;
}

// Inline: every sort of a record's directions asks it several times.
inline bool GR_Vector2d::VectorLessSignedAngle::operator()(const GR_Vector2d& u, const GR_Vector2d& v) const
{
    // Lower half-plane (-pi, 0), then the positive x axis (0), the upper half-plane (0, pi) and the negative x axis
    // (pi). Inside one half-plane two vectors are less than pi apart, so the cross product decides.
    if (u.y < 0.0)
        return v.y < 0.0 ? Cross(u, v) > 0.0 : true;
    if (u.y > 0.0)
        return v.y < 0.0 ? false : Cross(u, v) > 0.0;
    if (v.y < 0.0)
        return false;
    if (v.y > 0.0)
        return u.x > 0.0;
    return u.x > 0.0 && v.x < 0.0;
}

// The projective image of the point (x, y, 0) under a rendering matrix. The point is narrowed to single precision
// before the map and the result widened back, as every canvas computes.
GR_Vector2d operator*(const VS_Matrix& m, const GR_Vector2d& v);
// The same for a pixel point, each coordinate converted to float.
GR_Vector2d operator*(const VS_Matrix& m, const UT_Point& p);

// The stored record: x then y as 64-bit doubles, no tag. Reading changes the vector only once both are read.
CPersistentStore& operator<<(CPersistentStore& store, const GR_Vector2d& v);
CPersistentStore& operator>>(CPersistentStore& store, GR_Vector2d& v);
