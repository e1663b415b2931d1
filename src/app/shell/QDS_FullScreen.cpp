// The active editor's full-screen mode: its window leaves the workspace and fills the screen, with its tool bar and
// the floating tool bars over it; leaving puts it back and restores the places stored on entering.
#include "app/shell/QDSApplication.h"
#include "app/shell/QDS_DocumentViews.h"
#include "app/shell/QDS_PanelCreators.h"
#include "app/views/CScrollDrawView.h"
#include "app/views/QDSEditorEnvironment.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/toolbars/UI_CarbonFloatingToolBar.h"
#include "uikit/toolbars/UI_CarbonToolBar.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace {

UT_String Text(char const* key)
{
    return UT_LoadString(UT_String(key), nullptr);
}

void RaiseFloatingBar(UI_CarbonFloatingToolBar* bar)
{
    if (bar && bar->Window() && bar->Window()->isVisible())
        bar->Window()->raise();
}

} // namespace

void QDSApplication::OnShowFullScreen()
{
    if (!m_workingDoc || m_fullScreenTogglePending ||
        (!m_fullScreen && !QDS_ViewWiring::ActiveEditorWindow(m_editorWindows)))
        return;
    m_fullScreenTogglePending = true;
    QTimer::singleShot(0, this, &QDSApplication::ToggleFullScreen);
}

void QDSApplication::ToggleFullScreen()
{
    m_fullScreenTogglePending = false;
    if (!m_workingDoc)
        return;
    if (m_fullScreen)
        LeaveFullScreen();
    else
        EnterFullScreen();
}

void QDSApplication::EnterFullScreen()
{
    CScrollDrawView* window = QDS_ViewWiring::ActiveEditorWindow(m_editorWindows);
    if (!window)
        return;
    m_fullScreenEditor = 0;
    for (size_t which = 0; which < m_environments.size(); ++which) {
        if (m_environments[which] && m_environments[which]->GetEditorWindow() == window)
            m_fullScreenEditor = which;
    }
    SaveEditorWindowState(UT_String());
    SavePropertyBarState(UT_String());
    SaveDrawingBarState(UT_String());
    // The menu bar and the workspace stay where they are: the full-screen window covers them.
    for (UI_CarbonToolBar* bar : UI_CarbonToolBar::ToolBarList())
        bar->EnterFullScreen();
    // A window inside the workspace cannot fill the screen: it leaves its frame for the time of full screen.
    m_placeBeforeFullScreen = QRect();
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        m_placeBeforeFullScreen = frame->geometry();
        frame->setWidget(nullptr);
        window->setParent(nullptr, Qt::Window);
        delete frame;
    }
    window->showFullScreen();
    window->activateWindow();
    QDS_ViewWiring::MakeActiveEditorWindow(window);
    RaiseFloatingBar(m_drawingToolBar);
    RaiseFloatingBar(m_sceneToolBar);

    QWidget* sceneList = GetPanel(UT_String(QDS_PanelCreators::s_sceneList));
    m_sceneListWasVisible = sceneList && sceneList->isVisible();
    if (m_sceneListWasVisible)
        sceneList->hide();
    window->installEventFilter(this);
    m_fullScreen = true;
}

void QDSApplication::LeaveFullScreen()
{
    QDSEditorEnvironment* environment = m_environments[m_fullScreenEditor];
    CScrollDrawView* window = environment ? environment->GetEditorWindow() : nullptr;
    m_fullScreen = false;
    if (window)
        window->removeEventFilter(this);
    QWidget* sceneList = GetPanel(UT_String(QDS_PanelCreators::s_sceneList));
    if (m_sceneListWasVisible && sceneList)
        sceneList->show();
    m_sceneListWasVisible = false;
    if (window) {
        window->showNormal();
        // Back where it stood, so that what it stores of itself when the stored places are loaded is that place.
        if (m_workspace && !window->parentWidget()) {
            QMdiSubWindow* frame = m_workspace->addSubWindow(window);
            if (m_placeBeforeFullScreen.isValid())
                frame->setGeometry(m_placeBeforeFullScreen);
            frame->show();
        }
    }
    for (UI_CarbonToolBar* bar : UI_CarbonToolBar::ToolBarList())
        bar->ExitFullScreen();
    LoadDrawingBarState(UT_String());
    LoadPropertyBarState(UT_String());
    LoadEditorWindowState(UT_String());
    // The editor that was full screen stays the one the view commands reach.
    if (CScrollDrawView* shown = environment ? environment->GetEditorWindow() : nullptr) {
        QDS_ViewWiring::MakeActiveEditorWindow(shown);
        if (auto* frame = qobject_cast<QMdiSubWindow*>(shown->parentWidget()); frame && m_workspace)
            m_workspace->setActiveSubWindow(frame);
    }
}

void QDSApplication::LeaveFullScreenOnEscape(QObject* watched, QEvent* event)
{
    if (!m_fullScreen || m_fullScreenTogglePending || event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
        return;
    QDSEditorEnvironment const* environment = m_environments[m_fullScreenEditor];
    CScrollDrawView const* window = environment ? environment->GetEditorWindow() : nullptr;
    auto const* widget = qobject_cast<QWidget const*>(watched);
    if (!window || !widget || (widget != window && !window->isAncestorOf(widget)))
        return;
    // The key goes on: a tool that uses Escape still hears it.
    m_fullScreenTogglePending = true;
    QTimer::singleShot(0, this, &QDSApplication::ToggleFullScreen);
}

void QDSApplication::OnUpdateShowFullScreen(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_workingDoc && (m_fullScreen || QDS_ViewWiring::ActiveEditorWindow(m_editorWindows)));
    cmdUI->SetCheck(m_fullScreen, true);
    UT_String const name = Text("IDS_FULLSCREEN_TURNONOFF");
    cmdUI->SetText(UT_FormatMessage(Text(m_fullScreen ? "IDS_COMMON_TURNONOFF_OFF" : "IDS_COMMON_TURNONOFF_ON"), name));
}

// The tools stay where they are in full screen; the command exists for the menus that list it.
void QDSApplication::OnShowFullScreenTools() {}
