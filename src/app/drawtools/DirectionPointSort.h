#pragma once

#include "graphics/vector/GR_Point2d.h"

// A strict order of points for ordered sets. With rowsFirst, points go by y and then by x (scan-line order);
// otherwise by x and then by y. A NaN coordinate orders nothing before anything.
template <bool rowsFirst> struct DirectionPointSort
{
    bool operator()(GR_Point2d const& a, GR_Point2d const& b) const
    {
        if constexpr (rowsFirst)
            return a.y < b.y || (a.y == b.y && a.x < b.x);
        else
            return a.x < b.x || (a.x == b.x && a.y < b.y);
    }
};
