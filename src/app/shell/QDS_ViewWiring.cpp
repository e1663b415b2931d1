/*
 * Passes the shell's calls on to the editor windows and decides which window and which tool
 * manager a command should reach. The active view of the chain of command is the one record of the
 * active editor: MakeActiveEditorWindow sets it, ActiveEditorWindow maps it back to a window, and
 * the focus checks build on that answer. Windows and environments handed in may be null.
 */
#include "app/shell/QDS_ViewWiring.h"

#include "app/toolbase/DT_DrawingToolManagerInterface.h"
#include "app/views/CScrollDrawView.h"
#include "app/views/QDSCanvasGL.h"
#include "app/views/QDSCanvasImplementation.h"
#include "app/views/QDSEditorEnvironment.h"
#include "uikit/actions/GUT_ActionTarget.h"

#include <algorithm>

namespace QDS_ViewWiring {

void SetUseOpenGL(bool useOpenGL)
{
    CScrollDrawView::s_useOpenGL = useOpenGL;
}

void DestroyCommonGLContext()
{
    QDSCanvasGL::CommonContextGLDestroy();
}

void DeleteEnvironment(QDSEditorEnvironment* environment)
{
    delete environment;
}

void DeleteEditorWindow(CScrollDrawView* window)
{
    delete window;
}

CScrollDrawView* ActiveEditorWindow(std::vector<CScrollDrawView*> const& editorWindows)
{
    QWidget const* view = GUT_NullTarget::GetActiveView();
    if (!view)
        return nullptr;
    // The active view may be the canvas inside a window, so a window matches when it is the view
    // itself or holds it.
    auto const active = std::find_if(editorWindows.begin(), editorWindows.end(), [view](CScrollDrawView* window) {
        return window && (window == view || window->isAncestorOf(view));
    });
    return active == editorWindows.end() ? nullptr : *active;
}

void MakeActiveEditorWindow(CScrollDrawView* window)
{
    QDSCanvasImplementation* canvas = window ? window->GetCanvasImplementation() : nullptr;
    // A window without a canvas becomes the active view itself, which ActiveEditorWindow
    // recognises as well.
    GUT_NullTarget::SetActiveView(canvas ? canvas->GetWidget() : window);
}

void KeepAnActiveEditorWindow(Environments const& environments, std::vector<CScrollDrawView*> const& editorWindows)
{
    if (ActiveEditorWindow(editorWindows))
        return;
    CScrollDrawView* drawing = environments[kDrawing] ? environments[kDrawing]->GetEditorWindow() : nullptr;
    // The drawing environment may have no window at the moment; the first window then stands in
    // for it.
    if (!drawing && !editorWindows.empty())
        drawing = editorWindows.front();
    MakeActiveEditorWindow(drawing);
}

bool DrawingViewInFocus(Environments const& environments, std::vector<CScrollDrawView*> const& editorWindows)
{
    QDSEditorEnvironment const* drawing = environments[kDrawing];
    CScrollDrawView const* active = ActiveEditorWindow(editorWindows);
    return drawing && active && active == drawing->GetEditorWindow();
}

DT_ToolManager* CurrentToolManager(Environments const& environments, bool drawingViewInFocus)
{
    if (drawingViewInFocus && environments[kDrawing])
        return environments[kDrawing]->GetDrawingToolManager();
    QDSEditorEnvironment const* scene = environments[kCamera];
    if (!scene)
        return nullptr;
    DT_DrawingToolManagerInterface* drawingTools = scene->GetDrawingToolManager();
    // In the camera environment the drawing tools answer only while their manager is the current
    // one and its tool ID is not 0; otherwise the scene-planning tools do.
    if (drawingTools && drawingTools->IsCurrentToolManager() && drawingTools->GetDrawingToolID() != 0)
        return drawingTools;
    return scene->GetScenePlanningToolManager();
}

void TellPlayback(Environments const& environments, bool started)
{
    DT_ToolManager* managers[] = {
        environments[kDrawing] ? environments[kDrawing]->GetDrawingToolManager() : nullptr,
        environments[kCamera] ? environments[kCamera]->GetScenePlanningToolManager() : nullptr,
    };
    for (DT_ToolManager* manager : managers) {
        // Either environment may be missing; the other one is still told.
        if (!manager)
            continue;
        if (started)
            manager->OnInteractivePlaybackStart();
        else
            manager->OnInteractivePlaybackStop();
    }
}

} // namespace QDS_ViewWiring
