#pragma once

class CCanvasViewWindow;
class DT_DrawingToolManagerInterface;
class DT_ToolManager;
class QDSCanvasImplementation;
class VL_View;
class VS_Canvas;

// What a canvas view reads of the editor environment it belongs to. The editor environment (QDSEditorEnvironment)
// implements it; tests give a fake. The answers may change at any time (an editor window attaching or leaving), so
// the view asks each time instead of keeping them.
class CCanvasViewEnvironment
{
public:
    virtual ~CCanvasViewEnvironment() = default;

    // The view parameters: zoom, rotation, centre and background of this editor.
    virtual VL_View* GetViewParameters() const = 0;
    // Every environment has the drawing tool manager (null before the document made it).
    virtual DT_DrawingToolManagerInterface* GetDrawingToolManager() const = 0;
    // The camera, top and side environments' scene-planning tool manager; null in the drawing environment.
    virtual DT_ToolManager* GetScenePlanningToolManager() const = 0;
    // The editor window showing the environment, null when none shows it.
    virtual CCanvasViewWindow* GetCanvasViewWindow() const = 0;
};

// What a canvas view asks of the editor window that shows it (CScrollDrawView implements it): the canvas widget, the
// back-end canvases bound to it, and redraws.
class CCanvasViewWindow
{
public:
    virtual ~CCanvasViewWindow() = default;

    virtual QDSCanvasImplementation* GetCanvasImplementation() const = 0;
    virtual VS_Canvas* GetVisualCanvas() const = 0;
    // The picking canvas, sized like the canvas widget; null when the window has none.
    virtual VS_Canvas* GetPickingCanvas() const = 0;
    // A deferred redraw, and an immediate one.
    virtual void Update() = 0;
    virtual void Repaint() = 0;
};
