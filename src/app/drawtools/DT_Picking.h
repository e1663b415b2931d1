#pragma once

#include "graphics/context/CGraphicOps.h"

#include <memory>

class GR_DrawingObj;
class GR_ManipulableObj;
class GR_PickingCanvas;
class UT_Point;
class VS_Canvas;

// Finds the manipulable object under a pixel of the drawing view: the current drawing, and whatever handles the
// caller adds, are drawn into the view's picking canvas, each pickable object in its own index colour, and the pixel
// is read back.
//
// A pass is Begin, any drawing (Draw, or the caller's own with GetGrOps), End, any number of PickAt, Terminate. The
// picking canvas is made on the first Begin and kept for later passes, so a tool that keeps its picker does not
// rebuild it for every press; it calls Flush when what it drew is no longer valid.
//
// The picker takes what it needs of the tool context explicitly: the view's picking canvas, the view's drawing
// context and the current drawing.
class DT_Picking
{
public:
    // How far around the pixel, in device pixels, a thin object still counts as hit.
    static constexpr int s_pickRadius = 5;

    // No picking canvas; the drawing context is built on the default renderer.
    DT_Picking();
    DT_Picking(const DT_Picking&) = delete;
    DT_Picking& operator=(const DT_Picking&) = delete;
    virtual ~DT_Picking();

    // Prepares a pass on the view's picking canvas with a copy of the view's drawing context (without one, the
    // context of the previous pass stays); on true the caller draws. False, drawing nothing, without a picking
    // canvas or when it cannot begin.
    bool Begin(VS_Canvas* viewPickingCanvas, const CGraphicOps* viewContext);
    // Draws the drawing into the pass with a copy of the pass's drawing context; nothing without a drawing.
    virtual void Draw(GR_DrawingObj* drawing) const;
    void End();
    // The manipulable object drawn at the point (device coordinates of the view), or the nearest within the pick
    // radius; null for nothing, for an object that is pickable but not manipulable, and without a picking canvas.
    GR_ManipulableObj* PickAt(const UT_Point& point) const;
    // Ends the pass; the picking canvas stays for the next one.
    void Terminate();
    // One whole pass over the drawing; null when the pass cannot begin.
    GR_ManipulableObj* GetFrontMostObject(const UT_Point& point, VS_Canvas* viewPickingCanvas,
                                          const CGraphicOps* viewContext, GR_DrawingObj* drawing);
    // Deletes the picking canvas.
    void Flush();

    // The drawing context of the pass, for callers that draw handles of their own into it.
    CGraphicOps& GetGrOps() { return m_graphicOps; }
    // Null before the first pass and after Flush.
    const GR_PickingCanvas* GetPickingCanvas() const { return m_pickingCanvas.get(); }

private:
    std::unique_ptr<GR_PickingCanvas> m_pickingCanvas;
    CGraphicOps m_graphicOps;
};
