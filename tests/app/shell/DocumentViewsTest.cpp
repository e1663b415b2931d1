/*
 * Follows the project's editors from creation to removal. A started application is asked for its
 * four editor environments, its editor windows and the registered drawing view target, and these
 * must agree with each other and with the workspace. The same queries then show that nothing
 * remains after the project is closed or after building the editors fails, and that a project
 * named on the command line gets its drawing editor as a new one does.
 */
#include "ShellTestSupport.h"
#include "app/sceneplanning/SP_ScenePlanningToolManager.h"
#include "app/shell/QDSDocument.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "uikit/toolbars/CameraListWidget.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/shell/QDS_DocumentViews.h"
#include "app/views/CCanvasView.h"
#include "app/views/CScrollDrawView.h"
#include "app/views/QDSEditorEnvironment.h"
#include "uikit/actions/GUT_ActionTarget.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <stdexcept>

namespace {

using QDS_DocumentViews::kCamera;
using QDS_DocumentViews::kDrawing;
using QDS_DocumentViews::kSide;
using QDS_DocumentViews::kTop;

// Looks the target up afresh on each call, so a test can ask before and after a close; null means
// that no view is registered under the name.
QObject* DrawingViewTarget()
{
    return GUT_ActionTargetList::GetInstance()->FindTarget("DrawingView");
}

} // namespace

TEST_F(ShellTest, ANewProjectShowsItsDrawingEditorInTheWorkspace)
{
    StartWithNewProject();
    QDSApplication& application = *m_application;

    QDSEditorEnvironment* drawing = application.GetEditorEnvironment(kDrawing);
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(DrawingViewTarget(), drawing->GetCanvasView());
    auto* drawingTools = dynamic_cast<DT_DrawingToolManager*>(drawing->GetDrawingToolManager());
    ASSERT_NE(drawingTools, nullptr);
    // Only the scene environments carry both managers; the drawing environment has no planning
    // manager.
    EXPECT_EQ(drawing->GetScenePlanningToolManager(), nullptr);
    // The three scene editors share the project's one scene-planning manager, the drawing manager's twin.
    DT_ToolManager* planningTools = application.GetEditorEnvironment(kCamera)->GetScenePlanningToolManager();
    ASSERT_NE(planningTools, nullptr);
    for (size_t scene : {kCamera, kTop, kSide}) {
        QDSEditorEnvironment* environment = application.GetEditorEnvironment(scene);
        ASSERT_NE(environment, nullptr);
        EXPECT_EQ(environment->GetDrawingToolManager(), drawingTools) << scene;
        EXPECT_EQ(environment->GetScenePlanningToolManager(), planningTools) << scene;
        // The scene environments exist from the start, but no window shows them yet.
        EXPECT_EQ(environment->GetEditorWindow(), nullptr) << scene;
    }
    // The twin link must hold in both directions.
    EXPECT_EQ(drawingTools->GetTwinToolManager(), planningTools);
    EXPECT_EQ(planningTools->GetTwinToolManager(), drawingTools);
    // It knows the scene views and fills the tool bars' camera list, the scene's default camera first.
    auto* planning = dynamic_cast<SP_ScenePlanningToolManager*>(planningTools);
    ASSERT_NE(planning, nullptr);
    EXPECT_TRUE(planning->HasCameraView());
    ASSERT_NE(CameraListWidget::Hook().Get(), nullptr);
    CameraListWidget const& cameras = *CameraListWidget::Hook().Get();
    EXPECT_EQ(static_cast<size_t>(cameras.count()), planning->GetCameraListLevels().size());
    CDopeSheetObj const* scene = application.GetWorkingDoc()->GetAnimationSet()->GetCurrentDopeSheet();
    // Stops the test before at(0) and the current item index into an empty list.
    ASSERT_GE(cameras.count(), 1);
    EXPECT_EQ(planning->GetCameraListLevels().at(0), scene->GetDefaultCamera());
    // The widget's rows and the level list run in parallel, so the current row is also the index
    // of the current camera's level.
    EXPECT_EQ(planning->GetCameraListLevels().at(cameras.currentItem()), scene->GetCurrentCamera());

    ASSERT_EQ(application.GetEditorWindows().size(), 1u);
    CScrollDrawView* window = application.GetEditorWindows().front();
    EXPECT_EQ(drawing->GetEditorWindow(), window);
    EXPECT_EQ(window->objectName(), "editor 1");
    auto* workspace = qobject_cast<QMdiArea*>(application.GetWorkspace());
    ASSERT_NE(workspace, nullptr);
    ASSERT_EQ(workspace->subWindowList().size(), 1);
    // The workspace wraps the editor in a sub-window, so the editor is that sub-window's inner
    // widget.
    EXPECT_EQ(workspace->subWindowList().front()->widget(), window);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ShellTest, ClosingTheProjectTearsItsEditorsDown)
{
    StartWithNewProject();
    QDSApplication& application = *m_application;
    // A QPointer turns null when its object is destroyed, which lets the test look at the window
    // after the close without touching freed memory.
    QPointer<CScrollDrawView> window = application.GetEditorWindows().front();
    // Fetched before the close and used after it: the workspace outlives the project, and only its
    // sub-windows go.
    auto* workspace = qobject_cast<QMdiArea*>(application.GetWorkspace());

    ASSERT_TRUE(application.CloseWorkingDoc(false));

    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(application.GetEditorWindows().empty());
    EXPECT_TRUE(workspace->subWindowList().isEmpty());
    // All four environments go, including the three that never had a window.
    for (size_t which : {kDrawing, kCamera, kTop, kSide})
        EXPECT_EQ(application.GetEditorEnvironment(which), nullptr) << which;
    EXPECT_EQ(DrawingViewTarget(), nullptr);
}

TEST_F(ShellTest, AFailedBuildOfTheEditorsLeavesNoneBehindAndIsReported)
{
    // Must be in place before Start, because the editors are built during or after it; the
    // override ends with the test's scope. The creator throws at the planning manager, so whatever
    // was built by then has to be undone.
    UT_Hook<QDS_DocumentViews::ScenePlanningToolManagerCreator>::ScopedOverride failing(
        QDS_DocumentViews::ScenePlanningToolManagerCreatorHook(),
        [](CAnimationSetObj*, SPO_SettingsMgr*) -> DT_ToolManager* { throw std::runtime_error("no planning tools"); });
    Start();
    // The exception's text must reach the user through the message handler, and waiting for it
    // also ensures the failure has happened before the checks below.
    ASSERT_TRUE(Settle([this] { return m_messages.Shown(UT_String("no planning tools")); }));

    EXPECT_EQ(m_application->GetWorkingDoc(), nullptr);
    EXPECT_TRUE(m_application->GetEditorWindows().empty());
    for (size_t which : {kDrawing, kCamera, kTop, kSide})
        EXPECT_EQ(m_application->GetEditorEnvironment(which), nullptr) << which;
    EXPECT_EQ(DrawingViewTarget(), nullptr);
    // The chain of command must not keep a document whose editors failed.
    EXPECT_EQ(GUT_NullTarget::GetActiveDocument(), nullptr);
}

TEST_F(ShellTest, AProjectGivenAsArgumentOpensWithItsDrawingEditorShown)
{
    // The first run only produces a saved project. It is stopped before the second Start, which
    // gets the folder as its argument.
    PL_FileSpec const folder = SaveSampleProject(StartWithNewProject());
    Stop();
    Start({folder.GetUTF8Path()});
    // The project may open after Start returns, so the test waits for the document before asking
    // for its windows.
    ASSERT_TRUE(Settle([this] { return m_application->GetWorkingDoc() != nullptr; }));

    ASSERT_EQ(m_application->GetEditorWindows().size(), 1u);
    EXPECT_EQ(m_application->GetEditorEnvironment(kDrawing)->GetEditorWindow(),
              m_application->GetEditorWindows().front());
    EXPECT_NE(DrawingViewTarget(), nullptr);
}
