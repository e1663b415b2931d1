#include "graphics/renderer/GR_CanvasRendererAdaptor.h"

#include "graphics/canvas/VS_Framework.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_TextLayerInterface.h"
#include "graphics/renderer/VS_PickingCanvas.h"

GR_CanvasRendererAdaptor::GR_CanvasRendererAdaptor()
{
    m_layerRenderer.ShareFlattenings(&m_flattened);
    m_centerLineRenderer.ShareFlattenings(&m_flattened);
}

void GR_CanvasRendererAdaptor::DrawVector(CGraphicOps& context, const GR_Layer* layer)
{
    m_layerRenderer.Draw(context, layer);
}

bool GR_CanvasRendererAdaptor::DrawLayers(CGraphicOps& context, const GR_VectorDrawingObj& drawing)
{
    return m_layerRenderer.DrawLayers(context, drawing);
}

void GR_CanvasRendererAdaptor::DrawImage(CGraphicOps& context, BM_QDTBitmap* bitmap)
{
    m_imageRenderer.Draw(context, bitmap);
}

void GR_CanvasRendererAdaptor::DrawText(CGraphicOps& context, const GR_TextLayerInterface* textLayer)
{
    if (textLayer)
        textLayer->Draw(context);
}

void GR_CanvasRendererAdaptor::DrawTextLayerOutline(CGraphicOps& context, GR_TextLayerInterface* textLayer,
                                                    VS_RGBA color)
{
    GR_LayerRenderer renderer;
    renderer.DrawTextLayerOutline(context, textLayer, color);
}

void GR_CanvasRendererAdaptor::DrawStrokeCenterLine(CGraphicOps& context, const GR_VectorStroke* stroke, VS_RGBA color)
{
    // Not the layers' renderer: direct drawing empties the working arrays, which must not happen in the middle of a
    // build of that one. One kept for centre lines rather than one per stroke: an outline draws every stroke of a
    // drawing, and a renderer sets up its triangulation's storage when it is made.
    m_centerLineRenderer.DrawVectorStrokeCenterLine(context, stroke, color);
}

VS_Canvas* GR_MakePickingCanvas(long width, long height)
{
    return new VS_PickingCanvas(width, height, false);
}

void GR_InstallCanvasRenderers()
{
    static GR_CanvasRendererAdaptor s_adaptor;
    CGraphicOps::DefaultRendererHook().Install(&s_adaptor);
    VS_Framework::PickingCanvasHook().Install(&GR_MakePickingCanvas);
}
