/*
 * Puts a finished stroke into the current drawing and draws what a tool shows meanwhile. An
 * insertion flushes the selection, loads or creates the drawing, makes the layer and then redraws
 * if needed. The functions keep no state between calls; they reach canvas, drawing and graphics
 * context through the tool passed in.
 */
#include "app/drawtools/DT_ShapeTools.h"

#include "app/drawtools/CDrawTool.h"
#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_ToolContext.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/renderer/GR_LayerRenderer.h"
#include "render/editor/CCanvas.h"

#include <stdexcept>
#include <vector>

namespace DT_ShapeTools {

namespace {

GR_Layer* InsertIntoCurrentDrawing(CDrawTool& tool, GR_StrokeData const& stroke, GR_LayerType type,
                                   UT_String const& label)
{
    DT_ToolContext& context = tool.GetCurrentToolContext();
    bool existed = false;
    if (!context.LoadDrawingObj(&existed))
        return nullptr;
    // Asked for only after the load, which may have just created the drawing.
    GR_DrawingAccess& access = tool.GetDrawingAccess();
    if (!access.GetCurrentDrawing())
        return nullptr;
    DT_DrawingToolManager::UndoRedo::Scope const bracket(
        existed ? &context.GetToolManager().GetUndoRedo(access) : nullptr, label);
    std::vector<GR_StrokeData*> strokes{new GR_StrokeData(stroke)};
    GR_Layer* layer = access.CreateLayerAbove(strokes, type, nullptr);
    tool.UpdateAndDrawLayerObject(layer);
    return layer;
}

} // namespace

GR_Layer* InsertStrokeOnTop(CDrawTool& tool, GR_StrokeData const& stroke, GR_LayerType type, UT_String const& label)
{
    DT_DrawingToolManager& manager = tool.GetCurrentToolContext().GetToolManager();
    // Remembered before the flush, since the manager can no longer tell afterwards whether there
    // was a selection. It decides whether the whole canvas is redrawn; otherwise drawing the new
    // layer is enough.
    bool const flushed = !manager.IsSelectionEmpty();
    if (flushed)
        manager.FlushSelection();
    GR_Layer* layer = InsertIntoCurrentDrawing(tool, stroke, type, label);
    CCanvas* canvas = tool.GetCurrentToolContext().GetCanvas();
    if (flushed && canvas && tool.GetCurrentGrOps())
        canvas->Draw(*tool.GetCurrentGrOps());
    return layer;
}

void DrawRubberBand(CDrawTool& tool, CCanvasObj& band)
{
    CCanvas* canvas = tool.GetCurrentToolContext().GetCanvas();
    CGraphicOps* ops = tool.GetCurrentGrOps();
    // All three are checked before the state is saved, so that no early return can come between
    // save and restore.
    if (!canvas || !ops || !ops->GetVisualBuilder())
        return;
    VS_Canvas& builder = *ops->GetVisualBuilder();
    builder.SaveGraphicState();
    canvas->DrawOverlay(*ops, *ops, band, false);
    builder.RestoreGraphicState();
}

GR_Point2d ToModel(CDrawTool const& tool, UT_Point const& point)
{
    CGraphicOps* ops = tool.GetCurrentGrOps();
    // A point has no value that could mean failure, so a missing context is reported by throwing;
    // callers need a context or a handler.
    if (!ops)
        throw std::runtime_error("Invalid canvas abort");
    GR_Point2d model;
    ops->DeviceToModel(point, model);
    return model;
}

GR_LineStyle IdleLineStyle()
{
    return GR_LineStyle(GR_LineStyle::BoundaryLine, CM_ColorId_t(), 1.0f);
}

void DrawStyledPath(CGraphicOps& ops, GR_BezierPath2d const& path, GR_LineStyle const& style)
{
    GR_LayerRenderer renderer;
    renderer.DrawBezierPath(ops, path, style, 1.0f);
}

} // namespace DT_ShapeTools
