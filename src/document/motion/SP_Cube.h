#pragma once

#include "graphics/vector/VS_Vector.h"

class VS_Matrix;

// The axis-aligned box in which the scene-planning views, the frame compositor, pegs, cameras and media objects
// collect the bounds of what they place in space. A new cube is empty, with both corners at the origin; a cube that
// is not empty has its minimum at or below its maximum in every coordinate.
class SP_Cube
{
public:
    SP_Cube() = default;

    void Reset();
    bool IsEmpty() const { return m_empty != 0; }
    // An empty cube becomes the point; otherwise the cube grows to hold it.
    void ExtendToInclude(const VS_Vector& point);
    // Grows the cube to hold both points; a cube that already holds a box keeps it.
    void SetFromCorners(const VS_Vector& first, const VS_Vector& second);
    void GetMinCorner(VS_Vector& corner) const { corner = m_min; }
    void GetMaxCorner(VS_Vector& corner) const { corner = m_max; }
    // The cube becomes the box around its eight corners mapped by the matrix; an empty cube stays empty.
    void TransformCube(const VS_Matrix& matrix);
    // The smallest cube holding both; an empty one contributes nothing.
    SP_Cube Union(const SP_Cube& other) const;

    friend bool operator==(const SP_Cube&, const SP_Cube&) = default;

private:
    VS_Vector m_min;
    VS_Vector m_max;
    int m_empty = 1;
};
