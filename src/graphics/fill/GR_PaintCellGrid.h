#pragma once

#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Point2d.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

// The uniform grid of the paint search's own indexes: square in cells, laid over the drawing as the search found it.
// Everything beyond the area (and a coordinate that is not a number) falls into a border cell, so that what an index
// files and what it is asked about meet in the same cells wherever they lie.
struct GR_PaintCellGrid
{
    // About `cells` cells, at most maxSide a side, over the area; cells of one unit where the area has no finite size.
    void Lay(const GR_Box2d& area, std::size_t cells, int maxSide)
    {
        const int side = std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cells)))), 1, maxSide);
        m_columns = side;
        m_rows = side;
        const bool finite = !area.IsEmpty() && IsFinite(area);
        m_origin = finite ? area.GetMin() : GR_Point2d();
        const double width = finite ? area.GetMax().x - area.GetMin().x : 0.0;
        const double height = finite ? area.GetMax().y - area.GetMin().y : 0.0;
        m_cellWidth = width > 0.0 && std::isfinite(width) ? width / side : 1.0;
        m_cellHeight = height > 0.0 && std::isfinite(height) ? height / side : 1.0;
    }
    std::size_t CellCount() const { return static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows); }
    std::size_t Cell(int column, int row) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(column);
    }
    int Column(double x) const { return Clamp(std::floor((x - m_origin.x) / m_cellWidth), m_columns); }
    int Row(double y) const { return Clamp(std::floor((y - m_origin.y) / m_cellHeight), m_rows); }
    // Calls visit(cell) for every cell the box meets; every cell for a box that is not finite.
    template <class Visit> void ForEachCell(const GR_Box2d& box, Visit visit) const
    {
        const bool finite = IsFinite(box);
        const int lastColumn = finite ? Column(box.GetMax().x) : m_columns - 1;
        const int lastRow = finite ? Row(box.GetMax().y) : m_rows - 1;
        for (int row = finite ? Row(box.GetMin().y) : 0; row <= lastRow; ++row) {
            for (int column = finite ? Column(box.GetMin().x) : 0; column <= lastColumn; ++column)
                visit(Cell(column, row));
        }
    }
    static bool IsFinite(const GR_Box2d& box)
    {
        return std::isfinite(box.GetMin().x) && std::isfinite(box.GetMin().y) && std::isfinite(box.GetMax().x) &&
               std::isfinite(box.GetMax().y);
    }

    GR_Point2d m_origin;
    double m_cellWidth = 1.0;
    double m_cellHeight = 1.0;
    int m_columns = 0;
    int m_rows = 0;

private:
    static int Clamp(double cell, int count)
    {
        if (!(cell >= 0.0))
            return 0;
        return cell >= count - 1 ? count - 1 : static_cast<int>(cell);
    }
};
