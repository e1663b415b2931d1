#pragma once

#include <cmath>

// A point or direction of the canvas: three single-precision floats.
struct VS_Vector
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr VS_Vector() = default;
    constexpr VS_Vector(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}

    // Exact comparison.
    friend constexpr bool operator==(const VS_Vector&, const VS_Vector&) = default;

    friend constexpr VS_Vector operator+(const VS_Vector& a, const VS_Vector& b)
    {
        return VS_Vector(a.x + b.x, a.y + b.y, a.z + b.z);
    }
    friend constexpr VS_Vector operator-(const VS_Vector& a, const VS_Vector& b)
    {
        return VS_Vector(a.x - b.x, a.y - b.y, a.z - b.z);
    }
    constexpr VS_Vector operator-() const { return VS_Vector(-x, -y, -z); }
    // A factor of 0 gives the zero vector, also for a divisor: callers scale by lengths that may vanish.
    constexpr VS_Vector operator*(float factor) const
    {
        return factor == 0.0f ? VS_Vector() : VS_Vector(x * factor, y * factor, z * factor);
    }
    constexpr VS_Vector operator/(float divisor) const
    {
        return divisor == 0.0f ? VS_Vector() : VS_Vector(x / divisor, y / divisor, z / divisor);
    }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // The unit vector of the same direction; the zero vector stays zero.
    VS_Vector Normalize() const { return *this / Magnitude(); }

    // Orders vectors by x alone.
    struct LessX
    {
        constexpr bool operator()(const VS_Vector& a, const VS_Vector& b) const { return a.x < b.x; }
    };
};

constexpr float DotProduct(const VS_Vector& a, const VS_Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr VS_Vector CrossProduct(const VS_Vector& a, const VS_Vector& b)
{
    return VS_Vector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
