#pragma once

#include "graphics/canvas/VS_RGBA.h"

class BM_QDTBitmap;
class CGraphicOps;
class GR_Layer;
class GR_TextLayerInterface;
class GR_VectorDrawingObj;
class GR_VectorStroke;
class VS_Canvas;

// The renderer behind a drawing context. A drawing hands each of its layers, text layers and bitmaps to the adaptor
// of the context it is drawn with, and the adaptor decides how they reach the canvas: the interactive renderer
// records canvas objects, the software renderer paints a bitmap.
class GR_RendererAdaptor
{
public:
    GR_RendererAdaptor() = default;
    GR_RendererAdaptor(const GR_RendererAdaptor&) = delete;
    GR_RendererAdaptor& operator=(const GR_RendererAdaptor&) = delete;
    virtual ~GR_RendererAdaptor();

    // Called by the context whenever its canvas changes; not owned.
    void Attach(VS_Canvas* canvas) { m_canvas = canvas; }
    VS_Canvas* GetCanvas() const { return m_canvas; }

    // Called around each rendered frame; nothing to do in the base.
    virtual void StartNewImage() {}
    virtual void FinishImage() {}

    virtual void DrawVector(CGraphicOps& context, const GR_Layer* layer) = 0;
    // Every layer of the drawing, bottom first, as DrawVector would draw them one by one; false, with nothing drawn,
    // where the adaptor leaves that to the drawing (as the base does).
    virtual bool DrawLayers(CGraphicOps& /*context*/, const GR_VectorDrawingObj& /*drawing*/) { return false; }
    virtual void DrawImage(CGraphicOps& context, BM_QDTBitmap* bitmap) = 0;
    virtual void DrawText(CGraphicOps& context, const GR_TextLayerInterface* textLayer) = 0;
    // The centre line of a stroke in one colour, straight onto the canvas (outlines of selections); nothing in the
    // base.
    virtual void DrawStrokeCenterLine(CGraphicOps& /*context*/, const GR_VectorStroke* /*stroke*/, VS_RGBA /*color*/) {}
    // The outlines of a text layer's glyphs and its box, in one colour; nothing by default.
    virtual void DrawTextLayerOutline(CGraphicOps& /*context*/, GR_TextLayerInterface* /*textLayer*/, VS_RGBA /*color*/)
    {
    }

    // The canvas's stencil over its whole extent (no region shader); nothing without a canvas.
    virtual void BeginStencil(bool inverted);
    virtual void EndStencil();
    virtual void ClearStencil();

private:
    VS_Canvas* m_canvas = nullptr;
};
