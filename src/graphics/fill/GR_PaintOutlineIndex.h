#pragma once

#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Point2d.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The boxes of the outlines one paint search has found, in a uniform grid over the drawing, so that the outlines that
// may hold a point are found among the few whose boxes share its cell instead of among every island found so far.
// Points and boxes beyond the area fall into its border cells.
class GR_PaintOutlineIndex
{
public:
    // Empties the index and lays a grid of about `cells` cells over the area.
    void Reset(const GR_Box2d& area, std::size_t cells);
    void Add(uint32_t outline, const GR_Box2d& box);
    // The outlines added whose boxes share the point's cell, each once, in the order they were added.
    const std::vector<uint32_t>& At(const GR_Point2d& point) const;

private:
    int Column(double x) const;
    int Row(double y) const;

    GR_Point2d m_origin;
    double m_cellWidth = 1.0;
    double m_cellHeight = 1.0;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<std::vector<uint32_t>> m_cells;
};
