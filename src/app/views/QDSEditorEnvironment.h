#pragma once

#include "app/views/CCanvasViewEnvironment.h"
#include "foundation/shared/SmPtr.h"
#include "foundation/strings/UT_String.h"

class CCanvasView;
class CScrollDrawView;
class DT_DrawingToolManagerInterface;
class DT_ToolManager;
class VL_CameraView;
class VL_DrawingView;
class VL_SideView;
class VL_TopView;
class VL_View;

// What one editor needs: the tool managers that receive its input, the view parameters that project the scene or
// the drawing, and the canvas view that draws and handles events. A document keeps four (drawing, camera, top,
// side) for its whole life; an editor window shows at most one at a time and an environment is shown in at most one
// window. Closing a window leaves its environment alone, so that a later show command puts the same environment into
// a new window.
//
// The tool managers are shared between environments: the drawing tool manager by all four, the scene-planning tool
// manager by the three scene environments (the drawing environment has none). Each goes with the last environment
// that holds it once the builder has let go of its own references.
class QDSEditorEnvironment : public CCanvasViewEnvironment
{
public:
    using DrawingToolManagerPtr = SmPtr<DT_DrawingToolManagerInterface>;
    using ScenePlanningToolManagerPtr = SmPtr<DT_ToolManager>;

    // Each takes ownership of the view parameters and of the canvas view, which it binds to itself; the window starts
    // empty.
    QDSEditorEnvironment(UT_String const& name, DrawingToolManagerPtr const& drawingTools, VL_DrawingView* view,
                         CCanvasView* canvasView);
    QDSEditorEnvironment(UT_String const& name, DrawingToolManagerPtr const& drawingTools,
                         ScenePlanningToolManagerPtr const& planningTools, VL_CameraView* view,
                         CCanvasView* canvasView);
    QDSEditorEnvironment(UT_String const& name, DrawingToolManagerPtr const& drawingTools,
                         ScenePlanningToolManagerPtr const& planningTools, VL_TopView* view, CCanvasView* canvasView);
    QDSEditorEnvironment(UT_String const& name, DrawingToolManagerPtr const& drawingTools,
                         ScenePlanningToolManagerPtr const& planningTools, VL_SideView* view, CCanvasView* canvasView);
    QDSEditorEnvironment(QDSEditorEnvironment const&) = delete;
    QDSEditorEnvironment& operator=(QDSEditorEnvironment const&) = delete;
    // The canvas view goes first, while the view parameters it was drawing with still exist.
    ~QDSEditorEnvironment() override;

    DT_DrawingToolManagerInterface* GetDrawingToolManager() const override { return m_drawingTools.Get(); }
    // Null in the drawing environment: reach the scene-planning manager through a scene environment.
    DT_ToolManager* GetScenePlanningToolManager() const override { return m_planningTools.Get(); }
    VL_View* GetViewParameters() const override { return m_view; }
    CCanvasView* GetCanvasView() const { return m_canvasView; }
    UT_String const& GetName() const { return m_name; }

    // The window showing the environment, or null. Only the window itself sets and clears it, as it takes the
    // environment and gives it back.
    CScrollDrawView* GetEditorWindow() const { return m_window; }
    void SetEditorWindow(CScrollDrawView* window) { m_window = window; }
    CCanvasViewWindow* GetCanvasViewWindow() const override;

private:
    QDSEditorEnvironment(UT_String const& name, DrawingToolManagerPtr const& drawingTools,
                         ScenePlanningToolManagerPtr const& planningTools, VL_View* view, CCanvasView* canvasView);

    DrawingToolManagerPtr m_drawingTools;
    ScenePlanningToolManagerPtr m_planningTools;
    VL_View* m_view;
    CCanvasView* m_canvasView;
    CScrollDrawView* m_window = nullptr;
    UT_String m_name;
};
