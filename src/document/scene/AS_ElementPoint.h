#pragma once

class CPersistentStore;

// A position in scene space: x east-west, y north-south, z front-back, as 32-bit floats. Stored as three f32 in that
// order. Stands for the motion model's three-dimensional point, whose stored form is the same, until the two meet.
struct AS_ElementPoint
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    friend bool operator==(const AS_ElementPoint&, const AS_ElementPoint&) = default;
};

CPersistentStore& operator<<(CPersistentStore& store, const AS_ElementPoint& point);
CPersistentStore& operator>>(CPersistentStore& store, AS_ElementPoint& point);
