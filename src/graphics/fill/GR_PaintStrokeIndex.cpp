#include "graphics/fill/GR_PaintStrokeIndex.h"

#include "graphics/drawing/GR_VectorStroke.h"

namespace {

// About one stroke a cell; no more cells than a click lays out at once without notice.
constexpr int s_maxStrokeIndexSide = 1024;

} // namespace

void GR_PaintStrokeIndex::Reset(const GR_Box2d& area, std::size_t strokes)
{
    Clear();
    m_grid.Lay(area, strokes, s_maxStrokeIndexSide);
    m_heads.assign(m_grid.CellCount(), s_none);
    m_cellVisits.assign(m_grid.CellCount(), 0);
    m_visitStamp = 0;
    m_entries.reserve(4 * strokes);
}

void GR_PaintStrokeIndex::Clear()
{
    m_grid = GR_PaintCellGrid();
    m_heads.clear();
    m_cellVisits.clear();
    m_visitStamp = 0;
    m_entries.clear();
    m_everywhere.clear();
}

void GR_PaintStrokeIndex::Add(GR_VectorStroke* stroke, const GR_Box2d& box)
{
    if (box.IsEmpty())
        return;
    const GR_Layer* layer = stroke->GetCurrentLayer();
    if (m_heads.empty() || !GR_PaintCellGrid::IsFinite(box)) {
        m_everywhere.push_back(Entry{stroke, layer, s_none});
        return;
    }
    m_grid.ForEachCell(box, [&](std::size_t cell) {
        // The boxes around the curves of one path overlap where the curves join: a cell that one of them has filed the
        // stroke in already holds it as its newest entry, and another entry would only be passed over again.
        const uint32_t head = m_heads[cell];
        if (head != s_none && m_entries[head].m_stroke == stroke)
            return;
        m_entries.push_back(Entry{stroke, layer, head});
        m_heads[cell] = static_cast<uint32_t>(m_entries.size() - 1);
    });
}
