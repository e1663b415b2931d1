// The application's editor and panel commands: showing, hiding and switching the four editors, showing and hiding
// the panels, and the gathered refresh of the editors after a drawing changed.
#include "app/shell/QDSApplication.h"
#include "app/shell/QDS_DocumentViews.h"
#include "app/shell/QDS_PanelCreators.h"
#include "app/shell/QDS_Text.h"
#include "app/views/CCanvasView.h"
#include "app/views/CScrollDrawView.h"
#include "app/views/QDSEditorEnvironment.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/toolbars/CameraListWidget.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTimer>

namespace {

using QDS_DocumentViews::kCamera;
using QDS_DocumentViews::kDrawing;
using QDS_DocumentViews::kSide;
using QDS_DocumentViews::kTop;

// Requests closer together than this end in one refresh.
constexpr int kRefreshDelayMs = 1000;

// The window or its workspace frame: what is raised and restored.
QWidget* Frame(QWidget* window)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return frame;
    return window;
}

} // namespace

void QDSApplication::OnShowHideEditor(size_t which)
{
    QDSEditorEnvironment* environment = m_workingDoc ? m_environments.at(which) : nullptr;
    if (!environment)
        return;
    if (CScrollDrawView* window = environment->GetEditorWindow()) {
        QDS_DocumentViews::CloseEditorWindow(window);
        return;
    }
    QDS_DocumentViews::ShowEditor(m_environments, which, m_workspace, m_editorWindows);
    QDS_ViewWiring::KeepAnActiveEditorWindow(m_environments, m_editorWindows);
}

void QDSApplication::UpdateShowHideEditor(GUT_CmdUI* cmdUI, size_t which, UT_String const& name)
{
    UT_String const show = UT_FormatMessage(QDS_Text("IDS_COMMON_SHOWHIDE_SHOW"), name);
    if (m_fullScreen) {
        cmdUI->SetEnabled(false);
        cmdUI->SetText(show);
        return;
    }
    QDSEditorEnvironment* environment = m_workingDoc ? m_environments.at(which) : nullptr;
    if (!environment) {
        cmdUI->SetEnabled(false);
        return;
    }
    bool const shown = environment->GetEditorWindow() != nullptr;
    cmdUI->SetEnabled(true);
    // "Hide" or "Show" tells the state, as for the other windows of the menu: no tick.
    cmdUI->SetCheck(shown, false);
    cmdUI->SetText(shown ? UT_FormatMessage(QDS_Text("IDS_COMMON_SHOWHIDE_HIDE"), name) : show);
}

void QDSApplication::OnSwitchToEditor(CScrollDrawView* window, size_t which)
{
    QDSEditorEnvironment* environment = m_workingDoc ? m_environments.at(which) : nullptr;
    if (!environment || !window)
        return;
    if (CScrollDrawView* showing = environment->GetEditorWindow()) {
        QWidget* frame = Frame(showing);
        if (frame->isMinimized())
            frame->showNormal();
        if (auto* subWindow = qobject_cast<QMdiSubWindow*>(frame); subWindow && m_workspace)
            m_workspace->setActiveSubWindow(subWindow);
        frame->raise();
        return;
    }
    window->SetEditorEnvironment(environment);
}

void QDSApplication::switchToDrawing(CScrollDrawView* window)
{
    OnSwitchToEditor(window, kDrawing);
}

void QDSApplication::switchToCamera(CScrollDrawView* window)
{
    OnSwitchToEditor(window, kCamera);
}

void QDSApplication::switchToTop(CScrollDrawView* window)
{
    OnSwitchToEditor(window, kTop);
}

void QDSApplication::switchToSide(CScrollDrawView* window)
{
    OnSwitchToEditor(window, kSide);
}

void QDSApplication::OnShowDrawingView()
{
    OnShowHideEditor(kDrawing);
}

void QDSApplication::OnUpdateShowDrawingView(GUT_CmdUI* cmdUI)
{
    UpdateShowHideEditor(cmdUI, kDrawing, QDS_Text("IDS_WINDOWNAME_MENU_DRAWINGVIEW"));
}

void QDSApplication::OnShowCameraView()
{
    OnShowHideEditor(kCamera);
}

void QDSApplication::OnUpdateShowCameraView(GUT_CmdUI* cmdUI)
{
    UpdateShowHideEditor(cmdUI, kCamera, QDS_Text("IDS_WINDOWNAME_MENU_CAMERAVIEW"));
}

void QDSApplication::OnShowTopView()
{
    OnShowHideEditor(kTop);
}

void QDSApplication::OnUpdateShowTopView(GUT_CmdUI* cmdUI)
{
    UpdateShowHideEditor(cmdUI, kTop, QDS_Text("IDS_WINDOWNAME_MENU_TOPVIEW"));
}

void QDSApplication::OnShowSideView()
{
    OnShowHideEditor(kSide);
}

void QDSApplication::OnUpdateShowSideView(GUT_CmdUI* cmdUI)
{
    UpdateShowHideEditor(cmdUI, kSide, QDS_Text("IDS_WINDOWNAME_MENU_SIDEVIEW"));
}

// --- panels ---

void QDSApplication::UpdateShowHidePanel(GUT_CmdUI* cmdUI, char const* panel, char const* nameKey, bool inFullScreen)
{
    UpdateShowHide(cmdUI, GetPanel(UT_String(panel)), QDS_Text(nameKey), inFullScreen);
}

void QDSApplication::OnShowHideSceneList()
{
    ShowHide(GetPanel(UT_String(QDS_PanelCreators::s_sceneList)));
}

void QDSApplication::OnUpdateShowHideSceneList(GUT_CmdUI* cmdUI)
{
    UpdateShowHidePanel(cmdUI, QDS_PanelCreators::s_sceneList, "IDS_WINDOWNAME_MENU_SCENELIST", false);
}

void QDSApplication::OnShowHideInspector()
{
    ShowHide(GetPanel(UT_String(QDS_PanelCreators::s_propertyBar)));
}

void QDSApplication::OnUpdateShowHideInspector(GUT_CmdUI* cmdUI)
{
    UpdateShowHidePanel(cmdUI, QDS_PanelCreators::s_propertyBar, "IDS_WINDOWNAME_MENU_PROPERTYBAR", true);
}

void QDSApplication::OnShowDopeSheet()
{
    ShowHide(GetPanel(UT_String(QDS_PanelCreators::s_exposureSheet)));
}

void QDSApplication::OnUpdateShowDopeSheet(GUT_CmdUI* cmdUI)
{
    UpdateShowHidePanel(cmdUI, QDS_PanelCreators::s_exposureSheet, "IDS_WINDOWNAME_MENU_DOPESHEET", false);
}

void QDSApplication::OnShowTemplate()
{
    ShowHide(GetPanel(UT_String(QDS_PanelCreators::s_templateBrowser)));
}

void QDSApplication::OnUpdateShowTemplate(GUT_CmdUI* cmdUI)
{
    UpdateShowHidePanel(cmdUI, QDS_PanelCreators::s_templateBrowser, "IDS_WINDOWNAME_MENU_TEMPLATEBROWSER", false);
}

void QDSApplication::OnShowTimeline()
{
    ShowHide(GetPanel(UT_String(QDS_PanelCreators::s_timeline)));
}

void QDSApplication::OnUpdateShowTimeline(GUT_CmdUI* cmdUI)
{
    UpdateShowHidePanel(cmdUI, QDS_PanelCreators::s_timeline, "IDS_WINDOWNAME_MENU_TIMELINE", false);
}

void QDSApplication::OnShowFctEditor()
{
    ShowHide(GetPanel(UT_String(QDS_PanelCreators::s_functionEditor)));
}

void QDSApplication::OnUpdateShowFctEditor(GUT_CmdUI* cmdUI)
{
    UpdateShowHidePanel(cmdUI, QDS_PanelCreators::s_functionEditor, "IDS_WINDOWNAME_MENU_FUNCTIONEDITOR", false);
}

// The status bar is not one of the panels the user shows and hides: its item stays disabled.
void QDSApplication::OnShowStatusBar() {}

void QDSApplication::OnUpdateShowStatusBar(GUT_CmdUI* cmdUI)
{
    UpdateShowHide(cmdUI, nullptr, QDS_Text("Status Bar"), false);
}

// --- refreshes ---

void QDSApplication::RefreshAllEditors(CCanvasView* requester)
{
    if (!m_refreshTimer) {
        m_refreshRequester = requester;
        m_refreshTimer = new QTimer(this);
        m_refreshTimer->setSingleShot(true);
        m_refreshTimer->setTimerType(Qt::PreciseTimer);
        connect(m_refreshTimer, &QTimer::timeout, this, &QDSApplication::RefreshAllEditorsDelayed);
    } else if (requester != m_refreshRequester) {
        m_refreshRequester = nullptr;
    }
    m_refreshTimer->start(kRefreshDelayMs);
}

int QDSApplication::RefreshDueIn() const
{
    return m_refreshTimer ? m_refreshTimer->remainingTime() : -1;
}

void QDSApplication::RefreshAllEditorsDelayed()
{
    for (QDSEditorEnvironment* environment : m_environments) {
        if (!environment || !environment->GetEditorWindow())
            continue;
        CCanvasView* view = environment->GetCanvasView();
        if (view && view != m_refreshRequester)
            view->InvalidateCanvas();
    }
    m_refreshRequester = nullptr;
    if (m_refreshTimer) {
        m_refreshTimer->deleteLater();
        m_refreshTimer = nullptr;
    }
}

CameraListWidget* QDSApplication::cameraListWidget()
{
    if (!m_cameraList)
        m_cameraList = new CameraListWidget(this);
    return m_cameraList;
}
