#pragma once

#include "graphics/context/GR_RendererAdaptor.h"

// The adaptor of a program that has no renderer installed (tests, tools that only convert coordinates): drawings
// drawn through it leave the canvas untouched.
class GR_NullRendererAdaptor final : public GR_RendererAdaptor
{
public:
    void DrawVector(CGraphicOps& context, const GR_Layer* layer) override;
    void DrawImage(CGraphicOps& context, BM_QDTBitmap* bitmap) override;
    void DrawText(CGraphicOps& context, const GR_TextLayerInterface* textLayer) override;
};
