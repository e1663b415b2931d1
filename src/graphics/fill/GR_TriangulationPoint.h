#pragma once

#include <cstdint>

// One point of the triangulator's input. Besides its position it carries two sets of links: its neighbours on its
// closed path, and its neighbours in ascending order (y ascending, for equal y x descending), which is the reverse of
// the order in which the sweep meets the points. Links are indices into the owning collection; -1 means none.
struct GR_TriangulationPoint
{
    double m_x = 0.0;
    double m_y = 0.0;
    int32_t m_previousOnPath = -1;
    int32_t m_nextOnPath = -1;
    int32_t m_nextAscending = -1;     // towards higher y; -1 for the last point
    int32_t m_previousAscending = -1; // towards lower y; -1 for the first point
    // 1 when another point of the collection has exactly the same coordinates.
    int32_t m_coincident = 0;

    GR_TriangulationPoint() = default;
    GR_TriangulationPoint(double x, double y) : m_x(x), m_y(y) {}
};
