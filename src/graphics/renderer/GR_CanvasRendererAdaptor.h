#pragma once

#include "graphics/context/GR_RendererAdaptor.h"
#include "graphics/renderer/GR_ImageRenderer.h"
#include "graphics/renderer/GR_LayerRenderer.h"

// The renderer adaptor of drawing contexts that draw on a canvas back end: vector layers go through the cached
// recordings of its own layer renderer, bitmaps through the cached textures of its image renderer. Text layers have
// their own renderer, which is not part of this adaptor yet: it draws nothing for them.
class GR_CanvasRendererAdaptor final : public GR_RendererAdaptor
{
public:
    GR_CanvasRendererAdaptor();
    GR_CanvasRendererAdaptor(const GR_CanvasRendererAdaptor&) = delete;
    GR_CanvasRendererAdaptor& operator=(const GR_CanvasRendererAdaptor&) = delete;

    void DrawVector(CGraphicOps& context, const GR_Layer* layer) override;
    bool DrawLayers(CGraphicOps& context, const GR_VectorDrawingObj& drawing) override;
    void DrawImage(CGraphicOps& context, BM_QDTBitmap* bitmap) override;
    void DrawText(CGraphicOps& context, const GR_TextLayerInterface* textLayer) override;
    void DrawTextLayerOutline(CGraphicOps& context, GR_TextLayerInterface* textLayer, VS_RGBA color) override;
    void DrawStrokeCenterLine(CGraphicOps& context, const GR_VectorStroke* stroke, VS_RGBA color) override;

    GR_LayerRenderer& GetLayerRenderer() { return m_layerRenderer; }

private:
    // What the layers' renderer flattened in this frame, for the centre lines drawn after it.
    GR_FlattenedPaths m_flattened;
    GR_LayerRenderer m_layerRenderer;
    GR_LayerRenderer m_centerLineRenderer;
    GR_ImageRenderer m_imageRenderer;
};

// Makes the canvas renderer the default renderer of drawing contexts and the software picking canvas what
// VS_Framework::CreatePickingCanvas makes. Called once at start-up by programs that draw on a canvas back end.
void GR_InstallCanvasRenderers();
// What GR_InstallCanvasRenderers installs as the picking-canvas maker: a picking canvas of that size.
VS_Canvas* GR_MakePickingCanvas(long width, long height);
