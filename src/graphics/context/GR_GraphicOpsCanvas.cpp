#include "graphics/context/GR_GraphicOpsCanvas.h"

#include "graphics/context/CGraphicOps.h"

GR_GraphicOpsCanvas::GR_GraphicOpsCanvas(CGraphicOps& context, VS_Canvas* canvas)
{
    Attach(context, canvas);
}

GR_GraphicOpsCanvas::~GR_GraphicOpsCanvas()
{
    Detach();
}

void GR_GraphicOpsCanvas::Attach(CGraphicOps& context, VS_Canvas* canvas)
{
    // The context, not the canvas, says whether a binding is held: binding a null canvas is still a binding that
    // must give the previous canvas back.
    if (m_context)
        return;
    m_context = &context;
    m_canvas = canvas;
    m_previousCanvas = context.GetVisualBuilder();
    context.SetVisualCanvas(canvas);
}

void GR_GraphicOpsCanvas::Detach()
{
    if (m_context)
        m_context->SetVisualCanvas(m_previousCanvas);
    m_context = nullptr;
    m_canvas = nullptr;
}
