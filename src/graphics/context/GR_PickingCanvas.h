#pragma once

#include "graphics/canvas/VS_RGBA.h"
#include "graphics/context/GR_GraphicOpsCanvas.h"
#include "graphics/context/GR_PickingColorTransform.h"
#include "graphics/context/GR_PickingLayers.h"

#include <cstdint>

class CGraphicOps;
class GR_GraphicOpsColorTransform;
class VS_Canvas;

// Tells which object lies under a pixel by drawing: the objects are drawn once more into a picking canvas, each in
// its own index colour (the picking transform installed in the context supplies them), and the pixel under the
// cursor is read back.
//
// A pass: BeginDrawForPicking, set the context's picking mode and draw, EndDraw; then PickAt as often as needed;
// EndPicking gives the context its canvas back. Reported objects stay valid until the next pass begins or the
// picking canvas is destroyed.
class GR_PickingCanvas
{
public:
    GR_PickingCanvas() { m_pickingTransform.SetLayers(&m_layers); }
    GR_PickingCanvas(const GR_PickingCanvas&) = delete;
    GR_PickingCanvas& operator=(const GR_PickingCanvas&) = delete;
    virtual ~GR_PickingCanvas();

    // Clears the canvas to opaque black with smoothing and transparency off, binds it to the context and installs
    // the picking transform. False, with canvas and context as they were, when the canvas cannot draw.
    bool BeginDrawForPicking(VS_Canvas* canvas, CGraphicOps& context);
    // Ends the pass: the context gets its colour transform back, the canvas its settings; the image is readable.
    void EndDraw();
    // Makes an image drawn earlier on this canvas readable again.
    bool BeginPicking(VS_Canvas* canvas, CGraphicOps& context);
    void EndPicking();

    // The object at (x, y). When the pixel holds nothing, the square rings around it up to radius pixels away are
    // searched, nearest ring first. Points outside the image answer null.
    GR_PickableObj* PickAt(int x, int y, int radius);
    // Whether the picking image still belongs to the canvas's last frame.
    bool IsValid(VS_Canvas* canvas) const;

    GR_PickingColorTransform& GetPickingTransform() { return m_pickingTransform; }
    // The pieces of this canvas's picking images kept for the next pass.
    GR_PickingLayers& GetLayers() { return m_layers; }

private:
    void RestoreCanvasSettings();
    GR_PickableObj* PickPixel(int x, int y);

    GR_PickingLayers m_layers;
    GR_PickingColorTransform m_pickingTransform;
    GR_GraphicOpsColorTransform* m_previousTransform = nullptr;
    VS_Canvas* m_canvas = nullptr;
    CGraphicOps* m_context = nullptr;
    GR_GraphicOpsCanvas m_canvasBinder;
    VS_RGBA m_savedBackground{0, 0, 0, 255};
    bool m_savedSmoothing = false;
    bool m_savedTransparency = false;
    uint32_t m_height = 0;
    uint32_t m_width = 0;
    int32_t m_recordedDrawCounter = -1;
    bool m_pickingReady = false;
    bool m_drawing = false;
};
