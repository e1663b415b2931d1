#include "graphics/fill/GR_PaintOutlineIndex.h"

namespace {

// Enough for one island a cell in any drawing a user makes, few enough to lay out at every click.
constexpr int s_maxSide = 256;

} // namespace

void GR_PaintOutlineIndex::Reset(const GR_Box2d& area, std::size_t cells)
{
    m_grid.Lay(area, cells, s_maxSide);
    m_heads.assign(m_grid.CellCount(), s_none);
    m_entries.clear();
}

void GR_PaintOutlineIndex::Add(uint32_t outline, const GR_Box2d& box)
{
    if (m_heads.empty() || box.IsEmpty())
        return;
    m_grid.ForEachCell(box, [&](std::size_t cell) {
        m_entries.push_back(Entry{outline, m_heads[cell]});
        m_heads[cell] = static_cast<uint32_t>(m_entries.size() - 1);
    });
}

GR_PaintOutlineIndex::Outlines GR_PaintOutlineIndex::At(const GR_Point2d& point) const
{
    if (m_heads.empty())
        return Outlines(&m_entries, s_none);
    return Outlines(&m_entries, m_heads[m_grid.Cell(m_grid.Column(point.x), m_grid.Row(point.y))]);
}
