#pragma once

#include "graphics/fill/GR_TriangulationPoint.h"

#include <cstddef>
#include <vector>

// The input store of the triangulator: the points of one or more closed paths, snapped to the 1/1024 grid, each
// linked to its neighbours on its path and into one list sorted for the sweep, so that no sort runs later.
//
// Orders used by the triangulation:
//  - ascending order: y ascending, for equal y x descending;
//  - sweep order: the reverse (greater y first, for equal y smaller x first). p "precedes" q when p comes earlier in
//    sweep order, p is "below" q when it comes later.
// Points with exactly equal coordinates form a coincident group; they are adjacent in both orders, and the group's
// representative is the member that comes first in sweep order (last in ascending order).
//
// Usage: Clear(); then for each closed path BeginPath(), AddPoint() for each point in path order, EndPath(). A point's
// index is its identity everywhere, and points are never removed or reordered until the next Clear().
class GR_TriangulationPointCollection
{
public:
    // Paths only keeps each point's links on its path and not the ascending list: for a caller that walks the paths
    // and triangulates nothing (each insertion into the ascending list walks it, the square of the points in all).
    enum class Order
    {
        Ascending,
        PathsOnly
    };

    GR_TriangulationPointCollection() = default;

    void Clear(Order order = Order::Ascending);
    void BeginPath();
    // Adds a point to the path under construction: snaps its coordinates, fills its links (the argument receives
    // them) and returns its index. A point that repeats the previous point of its path is skipped and 0 returned, so
    // a caller that keeps its own correspondence records a point only when the result is Size() - 1.
    int AddPoint(GR_TriangulationPoint& point);
    // Closes the path under construction into a ring.
    void EndPath();

    int Size() const { return static_cast<int>(m_points.size()); }
    bool IsEmpty() const { return m_points.empty(); }
    void Reserve(std::size_t count) { m_points.reserve(count); }
    std::size_t Capacity() const { return m_points.capacity(); }

    const GR_TriangulationPoint& operator[](int index) const { return m_points[static_cast<std::size_t>(index)]; }
    // The triangulator relinks paths (breaking segments, cutting spikes); coordinates and the ascending links are
    // the collection's own business and must not be changed through this.
    GR_TriangulationPoint& operator[](int index) { return m_points[static_cast<std::size_t>(index)]; }
    const std::vector<GR_TriangulationPoint>& Points() const { return m_points; }

    int LastAdded() const { return m_lastAdded; }
    // First point in ascending order (the lowest), -1 when empty.
    int Head() const { return m_head; }
    // Last point in ascending order: the first point of the sweep, -1 when empty.
    int Tail() const { return m_tail; }
    int PathStart() const { return m_pathStart; }

    // Whether a comes before b in ascending order: lower y, or equal y and greater x.
    static bool IsBefore(const GR_TriangulationPoint& a, const GR_TriangulationPoint& b)
    {
        return a.m_y < b.m_y || (a.m_y == b.m_y && a.m_x > b.m_x);
    }
    static bool IsAtSamePosition(const GR_TriangulationPoint& a, const GR_TriangulationPoint& b)
    {
        return a.m_x == b.m_x && a.m_y == b.m_y;
    }
    // The nearest multiple of 1/1024; a value exactly halfway goes up.
    static double Snap(double value);

private:
    int FindInsertionNeighbour(const GR_TriangulationPoint& point) const;
    void LinkAfter(int anchor, int index, GR_TriangulationPoint& point);
    void LinkBefore(int anchor, int index, GR_TriangulationPoint& point);

    std::vector<GR_TriangulationPoint> m_points;
    int m_lastAdded = -1;
    int m_head = -1;
    int m_tail = -1;
    int m_pathStart = 0;
    Order m_order = Order::Ascending;
};
