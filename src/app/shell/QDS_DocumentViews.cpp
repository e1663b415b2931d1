/*
 * Builds, wires and tears down the editors of a project. BuildEnvironments fills the slots of the
 * environments array through Build, and ShowEditor then puts one slot's environment into a new
 * window. Slot number, default place and preference section go together: the same index picks all
 * three. Closing a window leaves its environment in the array, so the editor can be shown again;
 * DeleteEnvironments is what empties the slots.
 */
#include "app/shell/QDS_DocumentViews.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/views/CDrawingView.h"
#include "app/views/CMainSceneView.h"
#include "app/views/CSceneView.h"
#include "app/views/CScrollDrawView.h"
#include "app/views/QDSEditorEnvironment.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/VL_SceneViews.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/canvas/VL_View.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/windows/UI_WindowState.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <array>
#include <memory>

namespace QDS_DocumentViews {

namespace {

// The drawing view projects this much of the model onto its canvas.
constexpr int32_t kDrawingModelExtent = 5000;

struct EditorPlace
{
    // Goes into the section name that EditorStateSection makes, so a changed word no longer finds
    // the places stored under the old one.
    char const* sectionWord;
    int left, top, width, height; // percent of the workspace
};
// Where a new editor window first stands, in the order of the environments.
constexpr std::array<EditorPlace, 4> kDefaultPlaces{{
    {"drawing", 1, 1, 60, 64},
    {"camera", 6, 6, 60, 64},
    {"top", 11, 11, 60, 64},
    {"side", 16, 16, 60, 64},
}};

UT_String WindowName(char const* key)
{
    return UT_LoadString(UT_String(key), nullptr);
}

// The unique_ptrs keep view and canvas until the environment's constructor has returned, so that a
// throw from loading the name or from the constructor frees both.
QDSEditorEnvironment* DrawingEnvironment(CAnimationSetObj* animationSet,
                                         QDSEditorEnvironment::DrawingToolManagerPtr const& drawingTools)
{
    auto view = std::make_unique<VL_DrawingView>();
    view->SetFramedSize(kDrawingModelExtent);
    auto canvas = std::make_unique<CDrawingView>(animationSet, "DrawingView");
    auto* environment =
        new QDSEditorEnvironment(WindowName("IDS_WINDOWNAME_DRAWINGVIEW"), drawingTools, view.get(), canvas.get());
    view.release();
    canvas.release();
    return environment;
}

// Camera, top and side differ only in their view and canvas types, their names and the background
// flag, which is true for the camera alone. Ownership passes to the environment as in
// DrawingEnvironment.
template <class ViewParameters, class Canvas>
QDSEditorEnvironment* SceneEnvironment(char const* nameKey, char const* objectName, bool sceneBackground,
                                       CAnimationSetObj* animationSet, SPO_SettingsMgr* settings,
                                       QDSEditorEnvironment::DrawingToolManagerPtr const& drawingTools,
                                       QDSEditorEnvironment::ScenePlanningToolManagerPtr const& planningTools)
{
    auto view = std::make_unique<ViewParameters>();
    // Without a current scene no camera is set here.
    if (CDopeSheetObj* scene = animationSet->GetCurrentDopeSheet())
        view->SetCamera(scene->GetCurrentCamera());
    auto canvas = std::make_unique<Canvas>(animationSet, settings, sceneBackground, objectName);
    auto* environment =
        new QDSEditorEnvironment(WindowName(nameKey), drawingTools, planningTools, view.get(), canvas.get());
    view.release();
    canvas.release();
    return environment;
}

void Build(CAnimationSetObj* animationSet, SPO_SettingsMgr* settings, QDS_ViewWiring::Environments& environments)
{
    // All four environments share this one manager. The plain pointer is for the wiring below, and
    // stays good there because drawingTools holds the manager until the function ends.
    auto* drawingManager = new DT_DrawingToolManager(animationSet);
    QDSEditorEnvironment::DrawingToolManagerPtr const drawingTools(drawingManager);
    // Stays empty when no creator is installed; the code below tests for that before it uses the
    // manager.
    QDSEditorEnvironment::ScenePlanningToolManagerPtr planningTools;
    if (ScenePlanningToolManagerCreatorHook().IsInstalled())
        planningTools = QDSEditorEnvironment::ScenePlanningToolManagerPtr(
            ScenePlanningToolManagerCreatorHook().Get()(animationSet, settings));

    // Each slot is filled as soon as its environment exists, so a later failure can find what to
    // delete: if the top view throws, drawing and camera are set while top and side are still
    // null.
    environments[kDrawing] = DrawingEnvironment(animationSet, drawingTools);
    environments[kCamera] = SceneEnvironment<VL_CameraView, CMainSceneView>(
        "IDS_WINDOWNAME_CAMERAVIEW", "CameraView", true, animationSet, settings, drawingTools, planningTools);
    environments[kTop] = SceneEnvironment<VL_TopView, CSceneView>("IDS_WINDOWNAME_TOPVIEW", "TopView", false,
                                                                  animationSet, settings, drawingTools, planningTools);
    environments[kSide] = SceneEnvironment<VL_SideView, CSceneView>(
        "IDS_WINDOWNAME_SIDEVIEW", "SideView", false, animationSet, settings, drawingTools, planningTools);

    CCanvasView* drawingView = environments[kDrawing]->GetCanvasView();
    GUT_ActionTargetList::RegisterTarget(drawingView);
    drawingManager->SetDrawingView(drawingView);
    // Each manager learns of the other; the drawing manager is handed null when there is no
    // planning manager.
    drawingManager->SetTwinToolManager(planningTools.Get());
    if (planningTools.Get())
        planningTools->SetTwinToolManager(drawingManager);
    // A dynamic_cast of null gives null, so this one test covers both a missing planning manager
    // and one without the views interface.
    if (auto* planningViews = dynamic_cast<CScenePlanningViewsInterface*>(planningTools.Get())) {
        auto const sceneView = [&](size_t which) {
            return dynamic_cast<CSceneView*>(environments[which]->GetCanvasView());
        };
        planningViews->SetCameraView(sceneView(kCamera));
        planningViews->SetTopView(sceneView(kTop));
        planningViews->SetSideView(sceneView(kSide));
    }
}

} // namespace

UT_Hook<ScenePlanningToolManagerCreator>& ScenePlanningToolManagerCreatorHook()
{
    // Constructed at the first call, so a creator can be installed even while other globals are
    // still being initialized.
    static UT_Hook<ScenePlanningToolManagerCreator> hook;
    return hook;
}

void BuildEnvironments(CAnimationSetObj* animationSet, SPO_SettingsMgr* settings,
                       QDS_ViewWiring::Environments& environments)
{
    try {
        Build(animationSet, settings, environments);
    } catch (...) {
        // Deletes the slots filled so far before the same exception goes on to the caller.
        DeleteEnvironments(environments);
        throw;
    }
}

void DeleteEnvironments(QDS_ViewWiring::Environments& environments)
{
    // Must come before the loop: the target list and the shared tool manager let go of the drawing
    // view while it still exists. After a build that failed early the slot is null and there is
    // nothing to undo.
    if (QDSEditorEnvironment* drawing = environments[kDrawing]) {
        GUT_ActionTargetList::UnregisterTarget(drawing->GetCanvasView());
        if (auto* tools = drawing->GetDrawingToolManager())
            tools->SetDrawingView(nullptr);
    }
    // Taken by reference, so that the null lands in the caller's array and no slot keeps a
    // dangling pointer.
    for (QDSEditorEnvironment*& environment : environments) {
        QDS_ViewWiring::DeleteEnvironment(environment);
        environment = nullptr;
    }
}

CScrollDrawView* ShowEditor(QDS_ViewWiring::Environments const& environments, size_t which, QWidget* workspace,
                            std::vector<CScrollDrawView*>& windows)
{
    QString name;
    // Takes the lowest free number: with "editor 1" and "editor 3" open, the new window becomes
    // "editor 2".
    for (long n = 1;; ++n) {
        name = QString::asprintf("editor %ld", n);
        bool const taken = std::any_of(windows.begin(), windows.end(),
                                       [&](CScrollDrawView const* window) { return window->objectName() == name; });
        if (!taken)
            break;
    }
    auto* window = new CScrollDrawView(workspace, name.toUtf8().constData());
    windows.push_back(window);
    // The area wraps the window in a QMdiSubWindow, which becomes its parent; CloseEditorWindow
    // finds the frame that way.
    if (auto* area = qobject_cast<QMdiArea*>(workspace))
        area->addSubWindow(window);
    window->SetEditorEnvironment(environments[which]);
    EditorPlace const& place = kDefaultPlaces[which];
    UI_WindowState::Get()->LoadState(EditorStateSection(which), window, place.left, place.top, place.width,
                                     place.height, UI_WindowState::eNormal, false);
    window->showNormal();
    return window;
}

void DeleteEditorWindows(std::vector<CScrollDrawView*>& windows)
{
    // Starts from the front each time because closing changes the list, which would invalidate an
    // iterator. The erase does nothing if the window has already left the list, and otherwise
    // makes sure the loop ends; it compares the pointer without following it.
    while (!windows.empty()) {
        CScrollDrawView* window = windows.front();
        CloseEditorWindow(window);
        std::erase(windows, window);
    }
}

void CloseEditorWindow(CScrollDrawView* window)
{
    // The window goes first, while the workspace frame whose place it stores still stands; the frame would
    // otherwise stay behind empty.
    QPointer<QMdiSubWindow> const frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    QDS_ViewWiring::DeleteEditorWindow(window);
    // The QPointer is null if the window had no such frame or the frame has gone meanwhile, and
    // deleting null does nothing.
    delete frame.data();
}

UT_String EditorStateSection(size_t which)
{
    // An index past the last place throws std::out_of_range. StoreClosedEditorStates writes under
    // this same name for editors without a window.
    return UT_String(QString::asprintf(CScrollDrawView::s_stateSectionFormat, kDefaultPlaces.at(which).sectionWord));
}

} // namespace QDS_DocumentViews
