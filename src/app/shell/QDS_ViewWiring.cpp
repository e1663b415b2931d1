#include "app/shell/QDS_ViewWiring.h"

#include "app/toolbase/DT_DrawingToolManagerInterface.h"
#include "app/views/CScrollDrawView.h"
#include "app/views/QDSCanvasGL.h"
#include "app/views/QDSEditorEnvironment.h"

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

bool DrawingViewInFocus(Environments const& environments, std::vector<CScrollDrawView*> const& editorWindows)
{
    QDSEditorEnvironment const* drawing = environments[kDrawing];
    if (!drawing || !drawing->GetEditorWindow())
        return false;
    auto const active = std::find_if(editorWindows.begin(), editorWindows.end(),
                                     [](CScrollDrawView const* window) { return window && window->isActiveWindow(); });
    return active != editorWindows.end() && *active == drawing->GetEditorWindow();
}

DT_ToolManager* CurrentToolManager(Environments const& environments, bool drawingViewInFocus)
{
    if (drawingViewInFocus && environments[kDrawing])
        return environments[kDrawing]->GetDrawingToolManager();
    QDSEditorEnvironment const* scene = environments[kCamera];
    if (!scene)
        return nullptr;
    DT_DrawingToolManagerInterface* drawingTools = scene->GetDrawingToolManager();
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
        if (!manager)
            continue;
        if (started)
            manager->OnInteractivePlaybackStart();
        else
            manager->OnInteractivePlaybackStop();
    }
}

} // namespace QDS_ViewWiring
