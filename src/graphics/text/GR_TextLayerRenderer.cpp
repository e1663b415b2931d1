/*
 * Gives text layers their shared renderer, a function-local static whose first construction C++
 * makes thread-safe.
 */
#include "graphics/text/GR_TextLayerRenderer.h"

GR_TextLayerRenderer::GR_TextLayerRenderer() = default;

GR_TextLayerRenderer::~GR_TextLayerRenderer() = default;

GR_TextLayerRenderer& GR_TextLayerRenderer::Instance()
{
    static GR_TextLayerRenderer s_renderer;
    return s_renderer;
}
