/*
 * Bundles the tool managers, scene view and canvas view behind one editor, and owns the two views.
 * The public overloads, one per kind of view, all delegate to a common constructor that stores the
 * parts and links the canvas view back to the environment. The destructor frees both views.
 */
#include "app/views/QDSEditorEnvironment.h"

#include "app/toolbase/DT_DrawingToolManagerInterface.h"
#include "app/views/CCanvasView.h"
#include "app/views/CScrollDrawView.h"
#include "document/scene/VL_SceneViews.h"
#include "graphics/canvas/VL_View.h"

QDSEditorEnvironment::QDSEditorEnvironment(UT_String const& name, DrawingToolManagerPtr const& drawingTools,
                                           ScenePlanningToolManagerPtr const& planningTools, VL_View* view,
                                           CCanvasView* canvasView)
    : m_drawingTools(drawingTools), m_planningTools(planningTools), m_view(view), m_canvasView(canvasView), m_name(name)
{
    // Runs after all members are initialised, so the canvas view receives an environment whose
    // parts are already set.
    if (m_canvasView)
        m_canvasView->SetEnvironment(this);
}

// The drawing view has no scene planning, so an empty manager pointer is passed on.
QDSEditorEnvironment::QDSEditorEnvironment(UT_String const& name, DrawingToolManagerPtr const& drawingTools,
                                           VL_DrawingView* view, CCanvasView* canvasView)
    : QDSEditorEnvironment(name, drawingTools, ScenePlanningToolManagerPtr(), view, canvasView)
{
}

QDSEditorEnvironment::QDSEditorEnvironment(UT_String const& name, DrawingToolManagerPtr const& drawingTools,
                                           ScenePlanningToolManagerPtr const& planningTools, VL_CameraView* view,
                                           CCanvasView* canvasView)
    : QDSEditorEnvironment(name, drawingTools, planningTools, static_cast<VL_View*>(view), canvasView)
{
}

QDSEditorEnvironment::QDSEditorEnvironment(UT_String const& name, DrawingToolManagerPtr const& drawingTools,
                                           ScenePlanningToolManagerPtr const& planningTools, VL_TopView* view,
                                           CCanvasView* canvasView)
    : QDSEditorEnvironment(name, drawingTools, planningTools, static_cast<VL_View*>(view), canvasView)
{
}

QDSEditorEnvironment::QDSEditorEnvironment(UT_String const& name, DrawingToolManagerPtr const& drawingTools,
                                           ScenePlanningToolManagerPtr const& planningTools, VL_SideView* view,
                                           CCanvasView* canvasView)
    : QDSEditorEnvironment(name, drawingTools, planningTools, static_cast<VL_View*>(view), canvasView)
{
}

CCanvasViewWindow* QDSEditorEnvironment::GetCanvasViewWindow() const
{
    return m_window;
}

QDSEditorEnvironment::~QDSEditorEnvironment()
{
    // The canvas view goes first, while the scene view and the tool managers still exist. Code
    // elsewhere must not delete either view, and a null pointer is harmless here.
    delete m_canvasView;
    delete m_view;
    // The name, then the scene-planning manager, then the drawing manager go with the members.
}
