#include "app/shell/QDS_ViewWiring.h"

namespace QDS_ViewWiring {

void SetUseOpenGL(bool useOpenGL)
{
    (void)useOpenGL; // CScrollDrawView::s_useOpenGL = useOpenGL;
}

void CreateCommonGLContext()
{
    // QDSCanvasGL::CommonContextGLCreate();
}

void DestroyCommonGLContext()
{
    // QDSCanvasGL::CommonContextGLDestroy();
}

void DeleteEnvironment(QDSEditorEnvironment* environment)
{
    (void)environment; // delete environment;
}

void DeleteEditorWindow(CScrollDrawView* window)
{
    (void)window; // delete window;
}

bool DrawingViewInFocus(Environments const& environments, std::vector<CScrollDrawView*> const& editorWindows)
{
    (void)environments, (void)editorWindows;
    return false;
}

DT_ToolManager* CurrentToolManager(Environments const& environments, bool drawingViewInFocus)
{
    (void)environments, (void)drawingViewInFocus;
    return nullptr;
}

} // namespace QDS_ViewWiring
