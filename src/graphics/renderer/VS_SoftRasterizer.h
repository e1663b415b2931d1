#pragma once

#include "foundation/units/UT_Point.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <utility>

// The integer rasteriser of the software canvases (picking and vectorisation): triangles through a three-edge table
// and two active edges stepped by an error term, lines by the midpoint algorithm. Start rows are included and end rows
// excluded, so that triangles sharing an edge do not cover its rows twice. What is painted is the caller's: spans go
// to span(x0, x1, row) with x0 and x1 as stepped (unordered, unclipped in x), pixels to pixel(x, y) unclipped.
class VS_SoftRasterizer
{
public:
    struct GlobalEdgeTable
    {
        struct Edge
        {
            int32_t m_endRow = 0;
            int32_t m_x = 0;
            int32_t m_startRow = 0;
            int32_t m_dx = 0;
            int32_t m_dy = -1; // -1: free
        };
        Edge m_edges[3];
        int32_t m_minStartRow = INT_MAX;
        int32_t m_maxEndRow = INT_MIN;

        void Reset();
        void InsertEdge(UT_Point p, UT_Point q);
    };

    struct ActiveEdge
    {
        int32_t m_endRow = 0;
        int32_t m_x = 0;
        int32_t m_error = 0;
        int32_t m_dx = 0;
        int32_t m_dy = -1; // -1: free

        void Step();
    };

    void Reset() { m_table.Reset(); }
    const GlobalEdgeTable& GetEdgeTable() const { return m_table; }

    template <class Span> void ScanConvertTriangle(UT_Point a, UT_Point b, UT_Point c, int32_t height, Span&& span);
    template <class Pixel> static void DrawLine(UT_Point p, UT_Point q, Pixel&& pixel);

private:
    void ActivateEdgesStartingAt(int32_t row, ActiveEdge* active) const;
    static void RetireEdgesEndingAt(int32_t row, ActiveEdge* active);

    GlobalEdgeTable m_table;
};

template <class Span>
void VS_SoftRasterizer::ScanConvertTriangle(UT_Point a, UT_Point b, UT_Point c, int32_t height, Span&& span)
{
    m_table.Reset();
    m_table.InsertEdge(a, b);
    m_table.InsertEdge(b, c);
    m_table.InsertEdge(c, a);
    if (m_table.m_maxEndRow < 0 || m_table.m_minStartRow >= height)
        return;
    ActiveEdge active[2];
    for (int32_t row = m_table.m_minStartRow < 0 ? 0 : m_table.m_minStartRow;
         row < m_table.m_maxEndRow && row < height;) {
        ActivateEdgesStartingAt(row, active);
        if (active[0].m_dy != -1)
            span(active[0].m_x, active[1].m_x, row);
        ++row;
        RetireEdgesEndingAt(row, active);
        for (ActiveEdge& edge : active) {
            if (edge.m_dy != -1)
                edge.Step();
        }
    }
}

template <class Pixel> void VS_SoftRasterizer::DrawLine(UT_Point p, UT_Point q, Pixel&& pixel)
{
    if (q.y < p.y)
        std::swap(p, q);
    const int32_t dx = q.x - p.x;
    const int32_t dy = q.y - p.y;
    const int32_t stepX = dx < 0 ? -1 : 1;
    const int32_t adx = std::abs(dx);
    int32_t x = p.x;
    int32_t y = p.y;
    pixel(x, y);
    if (adx > dy) {
        int32_t decision = 2 * dy - adx;
        for (int32_t i = 0; i < adx; ++i) {
            x += stepX;
            if (decision > 0) {
                ++y;
                decision -= 2 * adx;
            }
            decision += 2 * dy;
            pixel(x, y);
        }
    } else {
        int32_t decision = 2 * adx - dy;
        for (int32_t i = 0; i < dy; ++i) {
            ++y;
            if (decision > 0) {
                x += stepX;
                decision -= 2 * dy;
            }
            decision += 2 * adx;
            pixel(x, y);
        }
    }
}
