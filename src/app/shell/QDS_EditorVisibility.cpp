// The application's editor and panel commands: showing, hiding and switching the four editors, showing and hiding
// the panels, and the gathered refresh of the editors after a drawing changed.
#include "app/shell/QDSApplication.h"
#include "app/shell/QDS_DocumentViews.h"
#include "app/shell/QDS_LayoutArea.h"
#include "app/shell/QDS_PanelCreators.h"
#include "app/shell/QDS_Text.h"
#include "app/views/CCanvasView.h"
#include "app/views/CScrollDrawView.h"
#include "app/views/QDSEditorEnvironment.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/toolbars/CameraListWidget.h"
#include "uikit/windows/UI_WindowState.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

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
    // Adding a window to the workspace made the frame its parent; a window with any other parent,
    // or none, stands for itself.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return frame;
    return window;
}

} // namespace

// Hiding deletes the window and showing builds a new one, so whether the environment has an editor
// window is the whole state of this toggle.
void QDSApplication::OnShowHideEditor(size_t which)
{
    // Without a document the slots are not looked at, and the command does nothing.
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
    // Comes before the look at the environment: in full screen the item reads "Show" and is
    // disabled, even for an editor that is open.
    if (m_fullScreen) {
        cmdUI->SetEnabled(false);
        cmdUI->SetText(show);
        return;
    }
    QDSEditorEnvironment* environment = m_workingDoc ? m_environments.at(which) : nullptr;
    // Only disables the item; its text stays as it was.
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

// An editor that already has a window is brought forward there, and the asking window keeps what
// it shows. Only an editor without a window is put into the asking window, so this command does
// not show one environment in two windows.
void QDSApplication::OnSwitchToEditor(CScrollDrawView* window, size_t which)
{
    QDSEditorEnvironment* environment = m_workingDoc ? m_environments.at(which) : nullptr;
    if (!environment || !window)
        return;
    if (CScrollDrawView* showing = environment->GetEditorWindow()) {
        QWidget* frame = Frame(showing);
        // Restored first, since raising or activating a minimized frame would not by itself bring
        // back its normal size.
        if (frame->isMinimized())
            frame->showNormal();
        if (auto* subWindow = qobject_cast<QMdiSubWindow*>(frame); subWindow && m_workspace)
            m_workspace->setActiveSubWindow(subWindow);
        frame->raise();
        return;
    }
    // Reuses the asking window where it stands instead of opening another through ShowEditor.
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
    // The inspector is the only panel here that passes true for inFullScreen.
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

namespace QDS_EditorVisibilityParts {

// A window's frame in whole percent of the area, as the layouts place windows.
QDS_WindowInfo PercentPlace(QRect const& frame, QRect const& area)
{
    // Adding half of the whole rounds a positive share to the nearest percent: 650 of 1920 pixels
    // is 33.85 percent, and (65000 + 960) / 1920 gives 34 where plain division would give 33. An
    // area without width or height gives 0 instead of a division by zero.
    auto const percent = [](int pixels, int whole) { return whole > 0 ? (pixels * 100 + whole / 2) / whole : 0; };
    QDS_WindowInfo place;
    // Measured from the area's own corner, which need not be at 0: a frame at 350 in an area that
    // starts at 100 and is 1000 wide stands at 25 percent.
    place.x = percent(frame.left() - area.left(), area.width());
    place.y = percent(frame.top() - area.top(), area.height());
    place.width = percent(frame.width(), area.width());
    place.height = percent(frame.height(), area.height());
    return place;
}

} // namespace QDS_EditorVisibilityParts

void QDSApplication::OnShowTemplate()
{
    QWidget* browser = GetPanel(UT_String(QDS_PanelCreators::s_templateBrowser));
    // Read before ShowHide changes the state it depends on. A minimized browser counts as about to
    // be shown; a missing one does not, so the row is left alone.
    bool const showing = browser && (browser->isHidden() || browser->isMinimized());
    ShowHide(browser);
    if (showing)
        ShareRowWithTimeline(browser);
}

// The layouts that show the timeline keep the browser's place in its row: shown there, the browser would cover it.
// The two share the row instead, the timeline above, the browser below with at least its least height.
void QDSApplication::ShareRowWithTimeline(QWidget* browser)
{
    using QDS_EditorVisibilityParts::PercentPlace;
    QWidget* timeline = GetPanel(UT_String(QDS_PanelCreators::s_timeline));
    // Only two separate top-level windows that really overlap are moved. A hidden timeline leaves
    // the browser its place.
    if (!m_layoutArea || !browser || !timeline || !timeline->isVisible() || !browser->isWindow() ||
        !timeline->isWindow() || !browser->frameGeometry().intersects(timeline->frameGeometry()))
        return;
    QRect const area = m_layoutArea->Area();
    QDS_WindowInfo const a = PercentPlace(timeline->frameGeometry(), area);
    QDS_WindowInfo const b = PercentPlace(browser->frameGeometry(), area);
    // The row is the timeline's: the browser takes its width, below it.
    int const left = a.x;
    int const width = a.width;
    // The shared row runs from the higher of the two tops to the lower of the two bottoms: a
    // timeline at 70 with height 30 and a browser at 65 with height 35 give top 65 and height 35.
    int const top = std::min(a.y, b.y);
    int const height = std::max(a.y + a.height, b.y + b.height) - top;
    constexpr int kGap = 1;
    // The browser gets half of what the gap leaves, or its minimum if that is more. In a row of 35
    // with a browser minimum of 20, half would be 17, so the browser takes 20 and the timeline 35
    // - 1 - 20 = 14. From a top of 65 the timeline then ends at 79 and the browser fills 80 to
    // 100. The timeline takes the remainder, so the parts always add up to the row.
    int const browserHeight = std::max(m_layoutArea->MinimumPercent(browser).height, (height - kGap) / 2);
    int const timelineHeight = height - kGap - browserHeight;
    // With too little height for both minimums neither window is moved, and they go on
    // overlapping.
    if (timelineHeight < m_layoutArea->MinimumPercent(timeline).height)
        return;
    UI_WindowState& states = *UI_WindowState::Get();
    states.LoadGeometry(UT_String("TimeLine"), timeline, left, top, width, timelineHeight, true);
    states.LoadGeometry(UT_String("Template Browser"), browser, left, top + timelineHeight + kGap, width, browserHeight,
                        true);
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
    // An edit asks once for each node it changes: the delay starts again from the last request by moving the
    // deadline, and the timer, started once, waits on for what is left when it fires.
    m_refreshDue = QDeadlineTimer(kRefreshDelayMs, Qt::PreciseTimer);
    // The timer's existence marks a pending refresh; RefreshAllEditorsDelayed deletes it once the
    // editors are redrawn.
    if (!m_refreshTimer) {
        m_refreshRequester = requester;
        m_refreshTimer = new QTimer(this);
        m_refreshTimer->setSingleShot(true);
        m_refreshTimer->setTimerType(Qt::PreciseTimer);
        connect(m_refreshTimer, &QTimer::timeout, this, &QDSApplication::RefreshAllEditorsDelayed);
        m_refreshTimer->start(kRefreshDelayMs);
    } else if (requester != m_refreshRequester) {
        // The requester is left out of the refresh only if it alone asked. Once a second view
        // asks, null stands for nobody, and it stays null even if the first view asks again, so
        // every shown editor is redrawn.
        m_refreshRequester = nullptr;
    }
}

// Milliseconds until the pending refresh, 0 when it is due but has not run yet, and -1 when none
// is pending.
int QDSApplication::RefreshDueIn() const
{
    return m_refreshTimer ? static_cast<int>(m_refreshDue.remainingTime()) : -1;
}

void QDSApplication::RefreshAllEditorsDelayed()
{
    // Requests at 0 and 600 ms move the deadline to 1600; the timer fires at 1000, finds about 600
    // ms left and waits for those.
    if (const qint64 left = m_refreshDue.remainingTimeNSecs(); left > 0 && m_refreshTimer) {
        // Rounded up to whole milliseconds: a single nanosecond left gives 1 ms, where rounding
        // down would give 0 and fire again before the deadline.
        m_refreshTimer->start(static_cast<int>((left + 999'999) / 1'000'000));
        return;
    }
    for (QDSEditorEnvironment* environment : m_environments) {
        // An editor without a window has nothing on screen to redraw.
        if (!environment || !environment->GetEditorWindow())
            continue;
        CCanvasView* view = environment->GetCanvasView();
        if (view && view != m_refreshRequester)
            view->InvalidateCanvas();
    }
    m_refreshRequester = nullptr;
    if (m_refreshTimer) {
        // This runs inside the timer's own timeout signal, so the timer must outlive the call;
        // deleteLater removes it from the event loop. The null lets the next request start a new
        // one.
        m_refreshTimer->deleteLater();
        m_refreshTimer = nullptr;
    }
}

// Made at the first call and then shared, so the camera list hook and the planning manager get the
// same widget. DeletePlaybackAndObservers deletes it and resets the pointer, after which the next
// call makes a new one.
CameraListWidget* QDSApplication::cameraListWidget()
{
    if (!m_cameraList)
        m_cameraList = new CameraListWidget(this);
    return m_cameraList;
}
