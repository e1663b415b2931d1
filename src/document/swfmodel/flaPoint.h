#pragma once

// A point of the SWF object model: frame widths on the export side, model units on the import side.
class flaPoint
{
public:
    flaPoint() = default;
    flaPoint(float xValue, float yValue) : x(xValue), y(yValue) {}

    // The Euclidean distance; 0 when no point is given.
    float GetDist(flaPoint const* other) const;
    // The distance to the line through a and b.
    float PointToLineDist(flaPoint const& a, flaPoint const& b) const;
    // The angle between the directions from o to a and from o to this point, minus π: 0 for opposite directions,
    // −π for the same one. 1 when a is o; else 0 when this point is o.
    float GetAngle(flaPoint const& a, flaPoint const& o) const;

    friend bool operator==(flaPoint const& p, flaPoint const& q) { return p.x == q.x && p.y == q.y; }

    float x = 0;
    float y = 0;
};
