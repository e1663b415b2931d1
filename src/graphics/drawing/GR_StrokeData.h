#pragma once

#include "foundation/shared/UT_SharedPtr.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/vector/GR_BezierPath2d.h"

class GR_VectorStroke;

// The description of a stroke that callers build and hand to a layer or to the editing interface: the geometry, a
// colour for each side (null for none), the line style and the two cut flags. A plain value; copies share the
// colour references.
class GR_StrokeData
{
public:
    // An empty path, no colours, a boundary line of colour id 0 and thickness 1, no cut flags.
    GR_StrokeData();
    // What it takes to build the stroke again: its path, its side colours (shared), its line style and cut flags.
    explicit GR_StrokeData(const GR_VectorStroke& stroke);
    // The same with another path in its place: a piece of the stroke, a smoothed copy, or none where the path is
    // written apart.
    GR_StrokeData(const GR_VectorStroke& stroke, GR_BezierPath2d path);

    GR_BezierPath2d m_path;
    // Side 0 lies left of the path's direction (y up), side 1 right of it.
    UT_SharedPtr<GR_Color> m_color[2];
    GR_LineStyle m_lineStyle;
    // Set on an end that a cut with a cutting line made.
    bool m_startFlag = false;
    bool m_endFlag = false;
};
