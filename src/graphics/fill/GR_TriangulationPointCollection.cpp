#include "graphics/fill/GR_TriangulationPointCollection.h"

#include <cmath>
#include <cstdlib>

namespace {

// Room reserved for an empty collection; a full collection doubles.
constexpr std::size_t kInitialCapacity = 4096;

} // namespace

double GR_TriangulationPointCollection::Snap(double value)
{
    return std::floor(value * 1024.0 + 0.5) / 1024.0;
}

void GR_TriangulationPointCollection::Clear(Order order)
{
    m_order = order;
    m_points.clear();
    m_lastAdded = -1;
    m_head = -1;
    m_tail = -1;
    m_pathStart = 0;
}

void GR_TriangulationPointCollection::BeginPath()
{
    m_pathStart = Size();
}

int GR_TriangulationPointCollection::AddPoint(GR_TriangulationPoint& point)
{
    point.m_x = Snap(point.m_x);
    point.m_y = Snap(point.m_y);
    point.m_coincident = 0;

    // A repeat of the previous point adds nothing, except right after the first point of a path: a path may come
    // back to its start, and that closing point is kept.
    if (m_lastAdded >= 0 && m_lastAdded < Size() && m_lastAdded > m_pathStart &&
        IsAtSamePosition(point, (*this)[m_lastAdded]))
        return 0;

    if (m_points.empty())
        m_points.reserve(kInitialCapacity);
    else if (m_points.size() == m_points.capacity())
        m_points.reserve(2 * m_points.size());

    if (m_points.empty()) {
        point.m_previousOnPath = -1;
        point.m_nextOnPath = -1;
        point.m_nextAscending = -1;
        point.m_previousAscending = -1;
        m_points.push_back(point);
        m_lastAdded = 0;
        m_head = 0;
        m_tail = 0;
        return 0;
    }

    const int index = Size();
    point.m_previousOnPath = m_lastAdded;
    point.m_nextOnPath = -1;

    if (m_order == Order::Ascending) {
        const int neighbour = FindInsertionNeighbour(point);
        const GR_TriangulationPoint& other = (*this)[neighbour];
        if (IsBefore(other, point) || IsAtSamePosition(other, point))
            LinkAfter(neighbour, index, point);
        else
            LinkBefore(neighbour, index, point);
    } else {
        point.m_previousAscending = -1;
        point.m_nextAscending = -1;
    }

    if (m_pathStart < index)
        (*this)[index - 1].m_nextOnPath = index;
    if (point.m_previousAscending < 0)
        m_head = index;
    if (point.m_nextAscending < 0)
        m_tail = index;

    m_points.push_back(point);
    m_lastAdded = index;
    return index;
}

// Walks the ascending list from whichever of the last added point, the tail and the head is nearest in y, and stops
// on the point next to which the new point belongs: one before it or at its position (link after), or the first
// point after it (link before).
int GR_TriangulationPointCollection::FindInsertionNeighbour(const GR_TriangulationPoint& point) const
{
    int p = m_lastAdded;
    const double fromLast = std::abs((*this)[m_lastAdded].m_y - point.m_y);
    if (fromLast > std::abs((*this)[m_tail].m_y - point.m_y))
        p = m_tail;
    else if (fromLast > std::abs((*this)[m_head].m_y - point.m_y))
        p = m_head;

    if (IsBefore((*this)[p], point)) {
        while (IsBefore((*this)[p], point) && (*this)[p].m_nextAscending >= 0)
            p = (*this)[p].m_nextAscending;
    } else {
        while (!IsBefore((*this)[p], point) && !IsAtSamePosition((*this)[p], point) &&
               (*this)[p].m_previousAscending >= 0)
            p = (*this)[p].m_previousAscending;
    }
    return p;
}

void GR_TriangulationPointCollection::LinkAfter(int anchor, int index, GR_TriangulationPoint& point)
{
    GR_TriangulationPoint& before = (*this)[anchor];
    if (IsAtSamePosition(before, point)) {
        before.m_coincident = 1;
        point.m_coincident = 1;
    }
    point.m_previousAscending = anchor;
    point.m_nextAscending = before.m_nextAscending;
    if (before.m_nextAscending >= 0)
        (*this)[before.m_nextAscending].m_previousAscending = index;
    before.m_nextAscending = index;
}

void GR_TriangulationPointCollection::LinkBefore(int anchor, int index, GR_TriangulationPoint& point)
{
    GR_TriangulationPoint& after = (*this)[anchor];
    point.m_nextAscending = anchor;
    point.m_previousAscending = after.m_previousAscending;
    if (after.m_previousAscending >= 0)
        (*this)[after.m_previousAscending].m_nextAscending = index;
    after.m_previousAscending = index;
}

void GR_TriangulationPointCollection::EndPath()
{
    if (m_pathStart < 0 || m_pathStart >= Size())
        return;
    const int last = Size() - 1;
    (*this)[last].m_nextOnPath = m_pathStart;
    (*this)[m_pathStart].m_previousOnPath = last;
}
