#pragma once

#include "graphics/fill/GR_PaintCellGrid.h"
#include "graphics/vector/GR_Box2d.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class GR_Layer;
class GR_VectorStroke;

// The strokes one paint search may meet, filed by boxes that hold whatever a search meets on them (their search boxes,
// or a box around each curve of a long path) in a grid over the drawing as the search found it, about one cell a
// stroke. A walk step asks for the strokes near the walked stroke's curves: in the cells of the drawing's grid index,
// sized for every edit of the drawing, it met dozens of records of strokes far out of reach, each a stroke and an entry
// to fetch from far apart. A box that is not finite is met by every query. Each cell chains its strokes through one
// list of entries.
class GR_PaintStrokeIndex
{
public:
    // Empties the index and lays a grid of about `strokes` cells over the area.
    void Reset(const GR_Box2d& area, std::size_t strokes);
    // A stroke with an empty box is met by no query.
    void Add(GR_VectorStroke* stroke, const GR_Box2d& box);
    void Clear();

    // Calls visit(stroke, layer) for every stroke added whose box may meet the box: the strokes of the cells the box
    // meets, a stroke once for each of those cells it lies in, with the layer it was in when added. A stroke keeps its
    // layer while a search runs, and a walk step leaves out the strokes of its own layer, most of those it meets: told
    // here, it does not fetch them.
    template <class Visit> void ForEachNear(const GR_Box2d& box, Visit visit) const
    {
        for (const Entry& entry : m_everywhere)
            visit(entry.m_stroke, entry.m_layer);
        if (m_heads.empty() || box.IsEmpty())
            return;
        m_grid.ForEachCell(box, [&](std::size_t cell) {
            for (uint32_t at = m_heads[cell]; at != s_none; at = m_entries[at].m_next)
                visit(m_entries[at].m_stroke, m_entries[at].m_layer);
        });
    }

    // ForEachNear for each of the boxes, with a cell that several of them meet looked at once: the boxes around the
    // curves of one path overlap where the curves join.
    template <class Visit> void ForEachNearAny(const std::vector<GR_Box2d>& boxes, Visit visit) const
    {
        if (boxes.empty())
            return;
        for (const Entry& entry : m_everywhere)
            visit(entry.m_stroke, entry.m_layer);
        if (!m_heads.empty()) {
            if (++m_visitStamp == 0) {
                std::fill(m_cellVisits.begin(), m_cellVisits.end(), 0);
                m_visitStamp = 1;
            }
            for (const GR_Box2d& box : boxes) {
                if (box.IsEmpty())
                    continue;
                m_grid.ForEachCell(box, [&](std::size_t cell) {
                    if (m_cellVisits[cell] == m_visitStamp)
                        return;
                    m_cellVisits[cell] = m_visitStamp;
                    for (uint32_t at = m_heads[cell]; at != s_none; at = m_entries[at].m_next)
                        visit(m_entries[at].m_stroke, m_entries[at].m_layer);
                });
            }
        }
    }

private:
    static constexpr uint32_t s_none = ~uint32_t(0);
    struct Entry
    {
        GR_VectorStroke* m_stroke;
        const GR_Layer* m_layer;
        uint32_t m_next;
    };

    GR_PaintCellGrid m_grid;
    // Per cell, its newest entry.
    std::vector<uint32_t> m_heads;
    std::vector<Entry> m_entries;
    std::vector<Entry> m_everywhere;
    // Per cell, the ForEachNearAny call that last looked at it.
    mutable std::vector<uint32_t> m_cellVisits;
    mutable uint32_t m_visitStamp = 0;
};
