#pragma once

#include "document/swfmodel/flaPoint.h"

// The box a shape or text grows as points are added. A new box is empty: its sentinels make the first point added
// set all four sides.
class flaBoundingBox
{
public:
    static constexpr double kEmptyMin = 999999999.0;
    static constexpr double kEmptyMax = -999999999.0;

    bool IsEmpty() const { return xmin > xmax || ymin > ymax; }
    void Add(flaPoint const& point)
    {
        xmin = point.x < xmin ? point.x : xmin;
        xmax = point.x > xmax ? point.x : xmax;
        ymin = point.y < ymin ? point.y : ymin;
        ymax = point.y > ymax ? point.y : ymax;
    }

    double xmin = kEmptyMin;
    double xmax = kEmptyMax;
    double ymin = kEmptyMin;
    double ymax = kEmptyMax;
};
