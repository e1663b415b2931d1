#pragma once

#include "graphics/vector/GR_Bezier2d.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Point2d.h"

#include <cstdint>
#include <vector>

class GR_BezierPath2d;

// Whether points lie inside one closed outline, answered as GR_BezierPath2d::IsContaining answers with the non-zero
// winding rule, for an outline asked about thousands of points: the hole around a mass of brush strokes, each a layer
// of its own, is asked once for every stroke and holds thousands of curves. Its curves are sorted once into horizontal
// bands by the heights of their control points, so that a point's ray is counted against the curves whose control
// points reach its height, the only ones the whole count does not pass over, in the same order.
class GR_PaintOutlineContainment
{
public:
    explicit GR_PaintOutlineContainment(const GR_BezierPath2d& outline);

    bool IsContaining(const GR_Point2d& point) const;

private:
    struct Curve
    {
        GR_Bezier2d bezier;
        double lowX;
        double highX;
        double lowY;
        double highY;
    };

    std::size_t BandOf(double y) const;

    std::vector<Curve> m_curves;
    // The box of every control point of the outline.
    GR_Box2d m_box;
    double m_bandsFrom = 0.0;
    double m_bandHeight = 1.0;
    // The curves of band b, in outline order: m_members[m_firsts[b]] up to m_members[m_firsts[b + 1]].
    std::vector<uint32_t> m_firsts;
    std::vector<uint32_t> m_members;
};
