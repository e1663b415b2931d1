#pragma once

#include "graphics/context/GR_LayerType.h"
#include "graphics/context/GR_LineStyle.h"

class CCanvasObj;
class CDrawTool;
class CGraphicOps;
class GR_BezierPath2d;
class GR_Layer;
class GR_StrokeData;
class GR_Point2d;
class UT_Point;
class UT_String;

namespace DT_ShapeTools {

// Puts one stroke into a new layer of the type on top of the current cell's drawing, as one undoable edit: a
// drawing that already existed is edited inside the manager's undo bracket under the label; in an empty cell the
// manager first creates the drawing as an undo entry of its own, which then carries the stroke as well. A selection
// is flushed before and the canvas redrawn after. The new layer, or null when nothing was inserted (no drawing can be
// had, or the layer was not made).
GR_Layer* InsertStrokeOnTop(CDrawTool& tool, GR_StrokeData const& stroke, GR_LayerType type, UT_String const& label);

// Draws the gesture feedback over the canvas overlay, the builder's graphic state kept around it. Nothing without a
// view.
void DrawRubberBand(CDrawTool& tool, CCanvasObj& band);

// The device point as a model point of the tool's drawing context; throws std::runtime_error without one.
GR_Point2d ToModel(CDrawTool const& tool, UT_Point const& point);

// The line style of a tool between gestures: a boundary line of colour id 0 and thickness 1.
GR_LineStyle IdleLineStyle();

// A path drawn as a stroke of the style would be, at width factor 1.
void DrawStyledPath(CGraphicOps& ops, GR_BezierPath2d const& path, GR_LineStyle const& style);

} // namespace DT_ShapeTools
