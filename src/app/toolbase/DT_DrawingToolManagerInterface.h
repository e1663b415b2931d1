#pragma once

#include "app/toolbase/DT_ToolManager.h"
#include "graphics/color/CM_ColorId_t.h"

class CCanvasView;
class CDrawTool;
class CGraphicOps;
class DT_OverlayWindow;

// What the views and editor windows ask of the drawing tool manager, which lives above them with the tools. The
// views hold the manager through this interface; the drawing tools implement it.
class DT_DrawingToolManagerInterface : public DT_ToolManager
{
    Q_OBJECT

public:
    using DT_ToolManager::DT_ToolManager;

    // The drawing view the manager serves (null: none); attaching hands its canvases to the tool contexts.
    virtual void SetDrawingView(CCanvasView* view) = 0;
    virtual CCanvasView* GetDrawingView() const = 0;

    // The current tool's number (0 when none is chosen) and the tool in the middle of a gesture, or null.
    virtual int GetDrawingToolID() const = 0;
    virtual CDrawTool* ToolInUse() const = 0;

    // Drawing in the view's canvas list: the selection and the tool's feedback; the overlay drawn over the current
    // drawing while it is washed (show strokes); the current drawing when the tool draws it itself (true if it did).
    virtual void Draw(CGraphicOps& ops) = 0;
    virtual void DrawDrawingOverlay(CGraphicOps& ops) = 0;
    virtual bool DrawCurrentDrawing(CGraphicOps& ops) = 0;
    virtual bool CurrentDrawingDrawnInWashMode() = 0;

    // The drawing-tool setting that draws the current drawing above the other levels.
    virtual bool GetDrawOnTop() const = 0;
    virtual void SetDrawOnTop(bool onTop) = 0;

    virtual void OnColorChange(CM_ColorId_t const& color) = 0;

    // The tool cursor drawn on the overlay window follows the mouse and goes when the mouse leaves the canvas.
    virtual void OnCursorMove(UT_Point const& point, DT_OverlayWindow& overlay) = 0;
    virtual void OnCursorLeave(DT_OverlayWindow& overlay) = 0;
    using DT_ToolManager::OnCursorLeave;
    using DT_ToolManager::OnCursorMove;
};
