#pragma once

#include "foundation/shared/UT_Hook.h"

class CCanvasView;
class CScrollDrawView;
class DT_ToolManager;
class QMainWindow;
class QString;
class UI_Accelerators;

// What views and tools need of the application object, which lives in the layer above them: the current tool
// manager, editor refreshes, the shortcut table, the main window, focus and playback questions, status-bar texts,
// window titles and editor switching. The application installs itself at start-up; tests install a fake. Until
// then the null host answers: no manager, no window, nothing in focus, no playback, and ignores every request.
class DT_ToolHost
{
public:
    virtual ~DT_ToolHost() = default;

    // The drawing view's manager while the drawing view has the focus, else the scene views' current one.
    virtual DT_ToolManager* GetCurrentToolManager() { return nullptr; }
    // Refreshes every shown editor except the requester (null: all), gathered into one refresh a second later.
    virtual void RefreshAllEditors(CCanvasView* requester) { (void)requester; }
    virtual UI_Accelerators* GetAccelerators() { return nullptr; }
    virtual QMainWindow* GetMainWindow() { return nullptr; }
    virtual bool DrawingViewInFocus() const { return false; }
    virtual bool XSheetInFocus() const { return false; }
    virtual bool IsInteractivePlaybackRunning() const { return false; }

    virtual void ClearStatusBar() {}
    virtual void SetStatusBarLongMessage(QString const& text) { (void)text; }
    virtual void SetStatusBarFirstShortMessage(QString const& text) { (void)text; }
    virtual void SetStatusBarSecondShortMessage(QString const& text) { (void)text; }

    virtual void SetupMainWindowTitle() {}
    virtual void UpdateTimelineTitle() {}

    // The editor windows' switch buttons: show the named editor in that window.
    virtual void switchToDrawing(CScrollDrawView* window) { (void)window; }
    virtual void switchToCamera(CScrollDrawView* window) { (void)window; }
    virtual void switchToTop(CScrollDrawView* window) { (void)window; }
    virtual void switchToSide(CScrollDrawView* window) { (void)window; }
    // An editor window going away leaves the application's list of editor windows.
    virtual void editorWindowDestroyed(CScrollDrawView* window) { (void)window; }

    static UT_Hook<DT_ToolHost*>& Hook();
    static DT_ToolHost& Get() { return *Hook().Get(); }
};
