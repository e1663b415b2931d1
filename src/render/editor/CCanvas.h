#pragma once

#include "graphics/platform/PL_Window.h"

#include <cstdint>
#include <vector>

class CCanvasObj;
class CGraphicOps;
class VS_Canvas;

// What an editor view draws: an ordered list of drawables (first drawn first, so the last is on top) and the
// back-end canvas that draws them into the view's window. Frames always target the back buffer; a frame the back end
// refuses draws nothing. The canvas owns the drawables still in its list when it is destroyed.
class CCanvas
{
public:
    CCanvas() = default;
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;
    ~CCanvas();

    // The back-end canvas is not owned: the view made it through the framework and destroys it there.
    void SetWindow(const PL_Window& window, VS_Canvas* canvas);
    PL_Window* GetWindow() { return &m_window; }
    VS_Canvas* GetVisualCanvas() const { return m_canvas; }
    void Invalidate() const { m_window.Invalidate(); }
    void InvalidateBuffers() {}
    void SetViewport(unsigned x, unsigned y, unsigned width, unsigned height);

    // Takes the object.
    void AddCanvasObj(CCanvasObj* object);
    // Before the first occurrence of before, or at the end when it is not in the list.
    void InsertBeforeCanvasObj(CCanvasObj* object, CCanvasObj* before);
    // The first occurrence leaves the list, not deleted: the caller has it back.
    void RemoveObj(CCanvasObj* object);
    const std::vector<CCanvasObj*>& GetObjects() const { return m_objects; }

    void Draw(CGraphicOps& context) { DrawFrom(context, 0); }
    // Objects from first on, over the last frame unless first is 0.
    void DrawFrom(CGraphicOps& context, unsigned first);
    // The list, then one extra object on top.
    void Draw(CGraphicOps& context, CCanvasObj& extra);
    // One object over the last frame when the back buffer still holds it; otherwise the whole list and then the
    // object, unless it is in the list already.
    void DrawObject(CGraphicOps& context, CCanvasObj& object, bool inList);
    // The list through one context, the extra object through the overlay context.
    void DrawOverlay(CGraphicOps& context, CGraphicOps& overlayContext, CCanvasObj& extra, bool inList);
    // Every non-null object from first on, with no frame handling.
    void DrawAllCanvasObj(CGraphicOps& context, unsigned first);

    bool BeginOverlay() { return true; }
    bool EndOverlay() { return true; }

    // A tool that redraws while it works redraws the objects from this index on, over the last frame.
    void SetToolRedrawStartIndex(unsigned index) { m_toolRedrawStartIndex = index; }
    unsigned GetToolRedrawStartIndex() const { return m_toolRedrawStartIndex; }

private:
    // Opens a frame on the back-end canvas; when it refuses, asks the window for a paint and answers false.
    bool BeginFrame(bool clear);
    // A whole frame on a back end that keeps its frames: the list drawn once to survey it and again for each pass
    // that draws what changed. False, with nothing drawn, when the back end does not keep this frame.
    bool DrawKeptFrame(CGraphicOps& context);

    std::vector<CCanvasObj*> m_objects;
    PL_Window m_window;
    VS_Canvas* m_canvas = nullptr;
    unsigned m_toolRedrawStartIndex = 0;
    [[maybe_unused]] int32_t m_overlayOpen = 0;
};
