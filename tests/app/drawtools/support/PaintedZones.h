#pragma once

#include "graphics/color/CM_ColorId_t.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/support/DrawingTestSupport.h"

#include <QPoint>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// What the paint tools' tests look at: the colour of the zone around a point, and shapes laid out in device pixels
// of a view and converted to the model with the view's drawing context.
namespace PaintedZones {

constexpr int64_t kNoColor = -1;

// The colour of the topmost coloured zone around the model point; kNoColor for none.
inline int64_t ZoneColorAt(GR_VectorDrawingObj const& drawing, GR_Point2d const& point)
{
    std::vector<GR_Layer*> layers = DrawingTestSupport::LayersOf(drawing);
    std::reverse(layers.begin(), layers.end());
    for (GR_Layer const* layer : layers) {
        GR_Contour const* contour = layer->FindContainingContour(point);
        if (!contour)
            continue;
        UT_SharedPtr<GR_Color> const inside = contour->GetInsideColor();
        if (inside.Get() && inside->GetColorID() != CM_ColorId_t(CM_kNoColorId))
            return inside->GetColorID().Value();
    }
    return kNoColor;
}

inline GR_Point2d ModelPoint(CGraphicOps const& ops, QPoint device)
{
    GR_Point2d model;
    ops.DeviceToModel(UT_Point(device.x(), device.y()), model);
    return model;
}

// So many screen pixels measured upward, as the tools measure gaps.
inline double ModelLength(CGraphicOps const& ops, double pixels)
{
    GR_Vector2d model;
    ops.DeviceToModel(GR_Vector2d(0.0, pixels), model);
    return std::hypot(model.x, model.y);
}

// The rectangle between two device corners in the model, counter-clockwise in the model; with a gap, its top side is
// open in the middle by so many pixels.
inline GR_BezierPath2d ModelRectangle(CGraphicOps const& ops, QPoint a, QPoint b, double topGapPixels = 0.0)
{
    GR_Point2d const p = ModelPoint(ops, a);
    GR_Point2d const q = ModelPoint(ops, b);
    double const x0 = std::min(p.x, q.x), x1 = std::max(p.x, q.x);
    double const y0 = std::min(p.y, q.y), y1 = std::max(p.y, q.y);
    if (topGapPixels > 0.0)
        return DrawingTestSupport::MakeRectangleWithTopGap(x0, y0, x1, y1, ModelLength(ops, topGapPixels));
    return DrawingTestSupport::MakeRectanglePath(x0, y0, x1, y1);
}

} // namespace PaintedZones
