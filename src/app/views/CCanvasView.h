#pragma once

#include "document/scene/AS_CellIteratorObserverInterface.h"
#include "document/scene/AS_DopeSheetObserverInterface.h"
#include "foundation/shared/UT_Hook.h"
#include "foundation/units/UT_Point.h"
#include "graphics/color/CM_ColorEditorObserverInterface.h"
#include "graphics/platform/PL_Window.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class CAnimationSetObj;
class CAutoLightTableControl;
class CCanvas;
class CCanvasListener;
class CCanvasViewEnvironment;
class CCanvasViewWindow;
class CGraphicOps;
class CGridControl;
class COnionSkinControl;
class DT_OverlayWindow;
class DT_ToolManager;
class GUT_CmdUI;
class QContextMenuEvent;
class QEvent;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QResizeEvent;
class QTabletEvent;
class QWidget;
class VL_View;
class VS_Canvas;

// The common base of the editor views: the drawing view and the camera, top and side views. One exists per editor
// environment for the life of a document.
//
// The view owns its editor's drawing surface (the canvas list and the drawing context), turns the input of the canvas
// widget into tool messages for its tool manager, redraws the editor window that shows it, carries the navigation
// commands (zoom, rotation, centring) and hands the edit commands to its tool manager.
//
// The view is not a widget. The editor window installs it as the event filter of its canvas widget and names it as
// the widget's delegate, so it sees the widget's input first and its slots are reached through the chain of command
// while the canvas widget has the focus. The widget's paint calls HandlePaintEvent.
//
// Pen input arrives as Qt tablet events, each followed by the mouse event Qt makes from it: the tablet events gather
// the samples (position and pressure) in a run, and the mouse events hand the run to the tool manager. While further
// events wait, a single move is posted behind them, so that the tool gets every sample in one message. Tablet
// proximity reaches the current tool manager through a filter on the application.
class CCanvasView : public QObject,
                    public AS_CellIteratorObserverInterface,
                    public CM_ColorEditorObserverInterface,
                    public AS_DopeSheetObserverInterface
{
    Q_OBJECT

public:
    // A parentless object with that name. Registers with the project's scene notifications and with the global cell
    // iterator for its whole life.
    CCanvasView(CAnimationSetObj* animationSet, bool sceneBackground, char const* name);
    ~CCanvasView() override;
    CCanvasView(CCanvasView const&) = delete;
    CCanvasView& operator=(CCanvasView const&) = delete;

    // Remembers the environment (not owned; null detaches) and draws for its view parameters.
    void SetEnvironment(CCanvasViewEnvironment* environment);
    CCanvasViewEnvironment* GetEnvironment() const { return m_environment; }
    CAnimationSetObj* GetAnimationSet() const { return m_animationSet; }

    void AddListener(CCanvasListener* listener);
    // The first equal entry, if any.
    void RemoveListener(CCanvasListener* listener);
    void NotifyListenersOfZoomChanged();

    CCanvas* GetCanvas() const { return m_canvas.get(); }
    // Attaches the current scene's palettes first when the context has none yet.
    CGraphicOps& GetGrOps();
    // The environment's view parameters; null without an environment.
    VL_View* GetViewParameters();
    VL_View const* GetViewParameters() const;
    // The canvas widget and back-end canvases of the editor window showing the view; null when none shows it.
    QWidget* GetWidget() const;
    VS_Canvas* GetVisualCanvas() const;
    VS_Canvas* GetVisualPickingCanvas() const;
    // A window on the canvas widget (an empty one without a widget).
    PL_Window GetWindow() const;
    bool IsEnabled() const { return m_enabled; }

    // A deferred and an immediate redraw of the editor window; nothing when no window shows the view.
    void InvalidateCanvas();
    void Repaint();
    // How often the view was invalidated: what was drawn before the last invalidation no longer shows the model.
    int GetInvalidationCount() const { return m_invalidations; }

    // The overlay window over the canvas widget, made on first use. The permanent hold lasts until
    // ReleaseOverlayWindow; the temporary one until the next mouse-button release. CreateTemporaryOverlayWindow
    // answers null when the view has no canvas widget.
    DT_OverlayWindow& CreateOverlayWindow();
    DT_OverlayWindow* CreateTemporaryOverlayWindow();
    DT_OverlayWindow* GetOverlayWindow() const { return m_overlayWindow.get(); }
    // Drops the permanent hold; the window goes unless a temporary hold keeps it.
    void ReleaseOverlayWindow();

    // The text tool keeps the keyboard while it types.
    void GrabKeyboardInputs(bool grab);

    void UpdateCanvasBackgroundColor();
    void SetupVisualCanvas();

    // Filters the canvas widget's events (installed by the editor window).
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Called when an editor window attaches the view, and when it detaches it.
    virtual void OnInitialUpdate();
    virtual void OnDisconnect();

    // Scroll ranges, the visible extent (the scroll bars' page steps) and the scroll position, in canvas units.
    virtual void GetWorldHorizontalMinMaxRange(int& minimum, int& maximum) const = 0;
    virtual void GetWorldVerticalMinMaxRange(int& minimum, int& maximum) const = 0;
    virtual void GetCanvasDimension(int& width, int& height) const = 0;
    virtual void GetCanvasPosition(int& horizontal, int& vertical) const = 0;
    virtual void SetCanvasPosition(int horizontal, int vertical) = 0;
    virtual void SetVerticalCanvasPosition(int vertical) = 0;
    virtual void SetHorizontalCanvasPosition(int horizontal) = 0;
    // The scroll bars' line steps.
    virtual int GetHorizontalUnitIncrement() const = 0;
    virtual int GetVerticalUnitIncrement() const = 0;

    // A colour edit redraws the canvas.
    void OnUpdateColorEditor(CM_ColorUpdateData const& data) override;

    virtual double GetTargetAspectRatio() const { return 1.0; }
    // The tool manager that receives this view's input; null when there is none.
    virtual DT_ToolManager* GetToolManager() = 0;

    virtual void mousePressEvent(QMouseEvent* event);
    virtual void mouseReleaseEvent(QMouseEvent* event);
    virtual void mouseDoubleClickEvent(QMouseEvent* event);
    virtual void mouseMoveEvent(QMouseEvent* event);
    virtual void contextMenuEvent(QContextMenuEvent* event);
    virtual void tabletEvent(QTabletEvent* event);
    virtual void keyPressEvent(QKeyEvent* event);
    virtual void keyReleaseEvent(QKeyEvent* event);
    virtual void focusInEvent(QFocusEvent* event);
    virtual void focusOutEvent(QFocusEvent* event);
    virtual void enterEvent(QEvent* event);
    virtual void leaveEvent(QEvent* event);
    virtual void resizeEvent(QResizeEvent* event);
    // Sets the window scale and draws the whole canvas; the first paint enables input.
    virtual void HandlePaintEvent();
    virtual void OnDraw();
    virtual void Draw(CGraphicOps& ops) = 0;

    // Whether events wait in the queue, so that a pen move is better posted behind them than handed over now. Qt
    // cannot tell, so by default the view assumes they do: the posted move then comes one turn of the event loop
    // later. Tests and benchmarks install their own answer.
    static UT_Hook<std::function<bool()>>& PendingEventsHook();

    // Hands a tablet proximity event (entering or leaving) to the current tool manager; false for other events.
    static bool HandleTabletProximityEvent(QEvent* event);

protected:
    // Subclasses call these in their constructors; each makes its control once.
    void InitGridControl();
    void InitOnionSkinControl();
    void InitAutoLightTableControl();
    CGridControl* GetGridControl() const { return m_gridControl.get(); }
    COnionSkinControl* GetOnionSkinControl() const { return m_onionSkinControl.get(); }
    CAutoLightTableControl* GetAutoLightTableControl() const { return m_autoLightTableControl.get(); }

    // The pen samples gathered and not yet handed to the tool manager.
    std::vector<UT_Point> const& GetRunPoints() const { return m_runPoints; }
    std::vector<float> const& GetRunPressures() const { return m_runPressures; }
    bool IsButtonDown() const { return m_buttonDown; }
    bool IsTabletRunPending() const { return m_tabletRunPending; }

protected slots:
    void OnShowHideGrid();
    void OnUpdateShowHideGrid(GUT_CmdUI* pCmdUI);
    void OnNormalGrid();
    void OnUpdateNormalGrid(GUT_CmdUI* pCmdUI);
    void On12FieldGrid();
    void OnUpdate12FieldGrid(GUT_CmdUI* pCmdUI);
    void On16FieldGrid();
    void OnUpdate16FieldGrid(GUT_CmdUI* pCmdUI);
    void OnOverlayGrid();
    void OnUpdateOverlayGrid(GUT_CmdUI* pCmdUI);
    void OnTVSafety();
    void OnUpdateTVSafety(GUT_CmdUI* pCmdUI);
    void OnRatioField();
    void OnUpdateRatioField(GUT_CmdUI* pCmdUI);

public slots:
    void cut();
    void updateCut(GUT_CmdUI* i_cmdUI);
    void copy();
    void updateCopy(GUT_CmdUI* i_cmdUI);
    void paste();
    void updatePaste(GUT_CmdUI* i_cmdUI);
    void OnEditPasteSpecial();
    void OnUpdateEditPasteSpecial(GUT_CmdUI* i_cmdUI);
    void OnClear();
    void OnUpdateClear(GUT_CmdUI* i_cmdUI);
    void selectAll();
    void updateSelectAll(GUT_CmdUI* i_cmdUI);
    void deselect();
    void updateDeselect(GUT_CmdUI* i_cmdUI);

    virtual void OnResetCanvasZoom();
    virtual void OnCanvasZoomIn();
    virtual void OnCanvasZoomOut();
    virtual void OnCanvasRotateClockwise();
    virtual void OnCanvasRotateCounterClockwise();
    virtual void OnResetCanvasRotation();
    virtual void OnResetCanvasCenter();
    virtual void OnResetCanvasTransform();
    virtual void OnCenterOnMouse();

private:
    using ToolCall = std::function<void(DT_ToolManager&)>;
    using UpdateCall = std::function<void(DT_ToolManager&, GUT_CmdUI*)>;

    bool FilterEvent(QEvent* event);
    bool FilterMousePress(QMouseEvent* event);
    bool FilterTabletPress(QTabletEvent* event);
    // Runs an input handler; a failure in a tool is reported and ends the stroke instead of leaving the event loop.
    template <class Handler> void Guarded(Handler&& handler);
    void ResetStroke();
    void EmptyRun();
    void AppendSample(UT_Point const& point, float pressure);
    int SendToolMessage(int message, uint32_t flags, UT_Point const* points, float* pressures, int count);
    void RefreshCursor(int result, UT_Point const& point);
    void DropTemporaryOverlayHold();
    void DestroyOverlayWindow();
    void SetWindowScale();
    void ForwardToTool(ToolCall const& call);
    void ForwardUpdateToTool(GUT_CmdUI* cmdUI, UpdateCall const& call);
    void ChangeView(std::function<void(VL_View&)> const& change);
    CCanvasViewWindow* GetCanvasViewWindow() const;

    std::unique_ptr<CCanvas> m_canvas;
    std::unique_ptr<CGraphicOps> m_grOps;
    CAnimationSetObj* m_animationSet;
    bool m_buttonDown = false;
    bool m_tabletRunPending = false;
    bool m_movePosted = false;
    std::vector<UT_Point> m_runPoints;
    std::vector<float> m_runPressures;
    UT_Point m_lastMousePosition;
    bool m_sceneBackground;
    bool m_enabled = false;
    std::unique_ptr<CGridControl> m_gridControl;
    std::unique_ptr<COnionSkinControl> m_onionSkinControl;
    std::unique_ptr<CAutoLightTableControl> m_autoLightTableControl;
    CCanvasViewEnvironment* m_environment = nullptr;
    std::unique_ptr<DT_OverlayWindow> m_overlayWindow;
    int m_invalidations = 0;
    bool m_temporaryOverlayHold = false;
    bool m_permanentOverlayHold = false;
    bool m_keyboardGrab = false;
    std::vector<CCanvasListener*> m_listeners;
    bool m_observesColorEditor = false;

    // Whether the last button press was made with exactly Command and Control held: its context menu is not shown.
    static bool s_inhibitContextualMenu;
};
