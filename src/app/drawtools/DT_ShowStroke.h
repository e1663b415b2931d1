#pragma once

#include "app/drawtools/Triplet.h"
#include "graphics/drawing/GR_DrawingObjModif.h"
#include "graphics/drawing/GR_StrokeAccess.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Point2d.h"

#include <cstdint>
#include <set>
#include <vector>

class CGraphicOps;
class GR_DrawingObj;
class GR_Layer;
class GR_VectorStroke;

// The structure of the current drawing, drawn over it while strokes are shown: every stroke as a thin blue line,
// visible or not, free ends as red squares and junctions of three or more stroke ends as green squares. It shows
// where lines stop short and zones stay open. Strokes of all layers are merged first, so that where strokes of
// different layers meet counts as well.
//
// The overlay is a picture of the drawing at the time of Build; whoever keeps it builds a new one after a change.
class DT_ShowStroke
{
public:
    struct StrokeEntry
    {
        GR_BezierPath2d path;
        // 32 bits wide, as the entry was always laid out.
        int32_t bothSidesColoured = 0;
    };
    // (position, fullyPainted, junction): fullyPainted when every stroke end there has a colour on both sides;
    // junction for three or more ends, otherwise a free end.
    using InterestPoint = Triplet<GR_Point2d, bool, bool>;

    DT_ShowStroke();
    DT_ShowStroke(DT_ShowStroke const&) = delete;
    DT_ShowStroke& operator=(DT_ShowStroke const&) = delete;
    virtual ~DT_ShowStroke();

    // From the drawing of the current cell; empty when it has none or it is not a vector drawing.
    void Build(CGraphicOps& ops);
    // allStrokes false leaves out strokes painted on both sides; allPoints false leaves out fully painted points.
    virtual void Draw(CGraphicOps& ops, bool allStrokes, bool allPoints);

    void GetInterestFromLayer(GR_Layer const& layer);
    void CheckForInterestPoint(GR_VectorStroke& stroke, GR_StrokeAccess::StrokeExtremity end);

    // Whether the current cell still holds the drawing the overlay was built from, unchanged since. Changes that
    // reach the drawing without the manager hearing of them (an undo made from another view) show this way.
    bool IsUpToDate() const;

    std::vector<StrokeEntry> const& GetStrokes() const { return m_strokes; }
    std::set<InterestPoint> const& GetInterestPoints() const { return m_interestPoints; }

private:
    std::vector<StrokeEntry> m_strokes;
    std::set<InterestPoint> m_interestPoints;
    // What Build saw: the current drawing (null for none) and its modification stamp.
    GR_DrawingObj const* m_drawing = nullptr;
    GR_DrawingObjModif m_stamp;
};
