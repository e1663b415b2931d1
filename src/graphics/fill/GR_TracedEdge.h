#pragma once

#include "graphics/vector/GR_BezierPath2d.h"

#include <cstdint>

// One boundary between pixels of different values, as bitmap tracing finds it: a polyline through the midpoints of
// the pixel edges, in pixel coordinates (x right, y down the rows), every point a boundary point, with the values of
// the pixels on its two sides. Walking along the path, the side 1 pixels lie to the left (with y pointing down).
//
// A closed boundary repeats its first point at the end. A boundary too long for one path is cut into several open
// pieces that follow one another, each ending where the next begins.
struct GR_TracedEdge
{
    GR_BezierPath2d m_path;
    // The value of the pixel whose edge the scan found (side 0) and of the pixel across that edge (side 1).
    uint32_t m_sideValues[2] = {0, 0};
};
