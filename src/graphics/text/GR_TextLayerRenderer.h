#pragma once

#include "graphics/renderer/GR_LayerColorTransform.h"
#include "graphics/renderer/GR_LayerColorTransformWithColorId.h"
#include "graphics/renderer/GR_LayerRenderer.h"

// The layer renderer that records and recolours the glyph drawings of text layers. Text layers keep their recordings
// themselves, one per scale, so one renderer serves them all; it lives from the first text drawn to the end of the
// program.
class GR_TextLayerRenderer : public GR_LayerRenderer
{
public:
    // Play a recording through the context's colour transform, without and with the palette colour of each glyph.
    using TextColorTransform = GR_LayerColorTransform;
    using TextColorTransformWithColorId = GR_LayerColorTransformWithColorId;

    GR_TextLayerRenderer();
    ~GR_TextLayerRenderer() override;

    static GR_TextLayerRenderer& Instance();
};
