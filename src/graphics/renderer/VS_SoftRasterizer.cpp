/*
 * Keeps the edges for ScanConvertTriangle: they wait in a three-slot table, enter one of two
 * active slots at their start row, step in x row by row and leave at their end row. Slot 0 must be
 * the last to fall free, as the scan loop tests it alone.
 */
#include "graphics/renderer/VS_SoftRasterizer.h"

#include <cmath>

void VS_SoftRasterizer::GlobalEdgeTable::Reset()
{
    for (Edge& edge : m_edges)
        edge = Edge();
    m_minStartRow = INT_MAX;
    m_maxEndRow = INT_MIN;
}

void VS_SoftRasterizer::GlobalEdgeTable::InsertEdge(UT_Point p, UT_Point q)
{
    if (p.y == q.y)
        return;
    if (q.y < p.y)
        std::swap(p, q);
    if (q.y < 0)
        return;
    int32_t x0 = p.x;
    int32_t y0 = p.y;
    if (y0 < 0) {
        // Moves the start along the edge to row 0: for y from -2 to 6, t is 0.25 and x0 advances a
        // quarter of the way, rounded.
        const float t = static_cast<float>(y0) / static_cast<float>(y0 - q.y);
        x0 += static_cast<int32_t>(std::floor(t * static_cast<float>(q.x - x0) + 0.5f));
        y0 = 0;
    }
    if (y0 < m_minStartRow)
        m_minStartRow = y0;
    if (q.y > m_maxEndRow)
        m_maxEndRow = q.y;
    for (Edge& edge : m_edges) {
        if (edge.m_dy == -1) {
            edge = Edge{q.y, x0, y0, q.x - x0, q.y - y0};
            return;
        }
    }
}

void VS_SoftRasterizer::ActiveEdge::Step()
{
    if (m_dy <= 0)
        return;
    if (m_dx <= 0) {
        m_error += -m_dx;
        if (m_error > m_dy) {
            m_x -= m_error / m_dy;
            m_error %= m_dy;
        }
    } else {
        m_error += m_dx;
        if (m_error > m_dy) {
            m_x += m_error / m_dy;
            m_error %= m_dy;
        }
    }
}

void VS_SoftRasterizer::ActivateEdgesStartingAt(int32_t row, ActiveEdge* active) const
{
    for (const GlobalEdgeTable::Edge& edge : m_table.m_edges) {
        if (edge.m_dy == -1 || edge.m_startRow != row)
            continue;
        ActiveEdge& slot = active[0].m_dy == -1 ? active[0] : active[1];
        // The error starts at m_dy, so a slanted edge moves on its first step: dx 1, dy 4 gives 5,
        // x moves by 1 and 1 is left.
        slot = ActiveEdge{edge.m_endRow, edge.m_x, edge.m_dy, edge.m_dx, edge.m_dy};
    }
}

void VS_SoftRasterizer::RetireEdgesEndingAt(int32_t row, ActiveEdge* active)
{
    // Slot 1 goes first, so that when both edges end here the copy below moves a free slot, not a
    // finished edge.
    if (active[1].m_dy != -1 && active[1].m_endRow == row)
        active[1] = ActiveEdge();
    if (active[0].m_dy != -1 && active[0].m_endRow == row) {
        active[0] = active[1];
        active[1] = ActiveEdge();
    }
}
