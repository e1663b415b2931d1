/*
 * Shows a tool's gesture in progress on a temporary window of the drawing view, or asks the tool's
 * canvas to repaint. Both go through the tool's context and do nothing when a needed part is null.
 */
#include "app/drawtools/DT_GestureFeedback.h"

#include "app/drawtools/CDrawTool.h"
#include "app/drawtools/DT_BezierPathRecorder.h"
#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_ToolContext.h"
#include "app/toolbase/DT_OverlayWindow.h"
#include "app/views/CCanvasView.h"
#include "render/editor/CCanvas.h"

namespace DT_GestureFeedback {

void DrawOnTemporaryOverlay(CDrawTool const& tool, DT_BezierPathRecorder& recorder)
{
    CGraphicOps* ops = tool.GetCurrentGrOps();
    CCanvasView* view = tool.GetCurrentToolContext().GetToolManager().GetDrawingView();
    DT_OverlayWindow* overlay = view && ops ? view->CreateTemporaryOverlayWindow() : nullptr;
    if (!overlay)
        return;
    DT_BezierPathRecorder::OverlayOf<DT_OverlayWindow> window(*overlay);
    // Draw may change the recorder: a lasso zeroes its pending count here.
    recorder.Draw(*ops, window);
}

void InvalidateCanvas(CDrawTool const& tool)
{
    if (CCanvas* canvas = tool.GetCurrentToolContext().GetCanvas())
        canvas->Invalidate();
}

} // namespace DT_GestureFeedback
