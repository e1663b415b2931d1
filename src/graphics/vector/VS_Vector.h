#pragma once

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
};
