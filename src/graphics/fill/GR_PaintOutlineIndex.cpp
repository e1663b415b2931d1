#include "graphics/fill/GR_PaintOutlineIndex.h"

#include <algorithm>
#include <cmath>

namespace {

// Enough for one island a cell in any drawing a user makes, few enough to lay out at every click.
constexpr int s_maxSide = 256;

} // namespace

void GR_PaintOutlineIndex::Reset(const GR_Box2d& area, std::size_t cells)
{
    const int side = std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cells)))), 1, s_maxSide);
    m_columns = side;
    m_rows = side;
    m_origin = area.IsEmpty() ? GR_Point2d() : area.GetMin();
    const double width = area.IsEmpty() ? 0.0 : area.GetMax().x - area.GetMin().x;
    const double height = area.IsEmpty() ? 0.0 : area.GetMax().y - area.GetMin().y;
    m_cellWidth = width > 0.0 ? width / side : 1.0;
    m_cellHeight = height > 0.0 ? height / side : 1.0;
    m_heads.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), s_none);
    m_entries.clear();
}

int GR_PaintOutlineIndex::Column(double x) const
{
    const double column = std::floor((x - m_origin.x) / m_cellWidth);
    // Not a number, and everything beyond the area, goes to a border cell.
    if (!(column >= 0.0))
        return 0;
    return column >= m_columns - 1 ? m_columns - 1 : static_cast<int>(column);
}

int GR_PaintOutlineIndex::Row(double y) const
{
    const double row = std::floor((y - m_origin.y) / m_cellHeight);
    if (!(row >= 0.0))
        return 0;
    return row >= m_rows - 1 ? m_rows - 1 : static_cast<int>(row);
}

void GR_PaintOutlineIndex::Add(uint32_t outline, const GR_Box2d& box)
{
    if (m_heads.empty() || box.IsEmpty())
        return;
    const int lastColumn = Column(box.GetMax().x);
    const int lastRow = Row(box.GetMax().y);
    for (int row = Row(box.GetMin().y); row <= lastRow; ++row) {
        for (int column = Column(box.GetMin().x); column <= lastColumn; ++column) {
            uint32_t& head = m_heads[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) + column];
            m_entries.push_back(Entry{outline, head});
            head = static_cast<uint32_t>(m_entries.size() - 1);
        }
    }
}

GR_PaintOutlineIndex::Outlines GR_PaintOutlineIndex::At(const GR_Point2d& point) const
{
    if (m_heads.empty())
        return Outlines(&m_entries, s_none);
    const std::size_t row = static_cast<std::size_t>(Row(point.y));
    return Outlines(&m_entries, m_heads[row * static_cast<std::size_t>(m_columns) + Column(point.x)]);
}
