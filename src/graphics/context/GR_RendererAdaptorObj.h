#pragma once

#include "graphics/context/GR_RendererAdaptor.h"
#include "graphics/context/GR_TextLayerInterface.h"

// The adaptor for interactive and canvas drawing: layers go to a layer renderer, bitmaps to an image renderer, and
// text layers draw themselves. Neither renderer is owned.
template <class LayerRenderer, class ImageRenderer> class GR_RendererAdaptorObj : public GR_RendererAdaptor
{
public:
    GR_RendererAdaptorObj(LayerRenderer* layerRenderer, ImageRenderer* imageRenderer)
        : m_layerRenderer(layerRenderer), m_imageRenderer(imageRenderer)
    {
    }

    void DrawVector(CGraphicOps& context, const GR_Layer* layer) override { m_layerRenderer->Draw(context, layer); }
    void DrawImage(CGraphicOps& context, BM_QDTBitmap* bitmap) override { m_imageRenderer->Draw(context, bitmap); }
    void DrawText(CGraphicOps& context, const GR_TextLayerInterface* textLayer) override
    {
        if (textLayer)
            textLayer->Draw(context);
    }

private:
    LayerRenderer* m_layerRenderer;
    ImageRenderer* m_imageRenderer;
};
