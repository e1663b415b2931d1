#pragma once

#include "app/views/CCanvasListener.h"
#include "app/views/CCanvasViewEnvironment.h"

#include <QMainWindow>

class CCanvasView;
class GUT_CmdUI;
class QDSCanvasImplementation;
class QDSEditorEnvironment;
class QScrollBar;
class QToolButton;
class QWheelEvent;
class UI_CarbonToolBar;
class VS_Canvas;
class VS_Framework;

// An editor window: shows one editor environment at a time (the drawing view, or the camera, top or side view of the
// scene) in its canvas widget, with scroll bars that move the view, a row of buttons that reset the view's
// transform, a column of buttons that switch the window to another view, and its own tool bar.
//
// The environments belong to the application. The window attaches to one, wires its canvas widget to that
// environment's canvas view, and detaches again when it shows another one or goes away (closing destroys it).
// Positions the program gives the scroll bars are set with their signals blocked, so that they never move the view
// back.
class CScrollDrawView : public QMainWindow, public CCanvasListener, public CCanvasViewWindow
{
    Q_OBJECT

public:
    // Chosen once at start-up: whether the canvases draw through OpenGL.
    static bool s_useOpenGL;

    static constexpr char s_toolBarFile[] = "default_tool_bar.xml";
    // The preference section of a window's place, with "drawing", "camera", "top" or "side".
    static constexpr char s_stateSectionFormat[] = "Editor %s";

    CScrollDrawView(QWidget* parent, char const* name);
    // Gives the environment back (which stores the window's place) and frees the canvases.
    ~CScrollDrawView() override;

    // Shows the environment, or none. Nothing happens when it is the one already shown.
    void SetEditorEnvironment(QDSEditorEnvironment* environment);
    QDSEditorEnvironment* GetEditorEnvironment() const { return m_environment; }

    void UpdateScrollBars();
    void OnZoomChanged() override;

    void MakeCurrent();
    // A deferred redraw, and an immediate one.
    void Update() override;
    void Repaint() override;

    QDSCanvasImplementation* GetCanvasImplementation() const override { return m_canvas; }
    VS_Canvas* GetVisualCanvas() const override { return m_visualCanvas; }
    VS_Canvas* GetPickingCanvas() const override { return m_pickingCanvas; }
    UI_CarbonToolBar* GetToolBar() const { return m_toolBar; }

protected slots:
    void OnHScroll(int value);
    void OnVScroll(int value);
    void OnResetCanvasTransform();
    void OnResetCanvasCenter();
    void OnResetCanvasRotation();
    void OnResetCanvasZoom();
    void OnSceneSwitchviews();
    void switchToDrawing();
    void switchToCamera();
    void switchToSide();
    void switchToTop();
    void OnShowHideToolbar();
    void OnUpdateShowHideToolbar(GUT_CmdUI* io_cmdUI);
    void OnCustomizeToolbar();
    void OnUpdateCustomizeToolbar(GUT_CmdUI* io_cmdUI);

protected:
    // The wheel scrolls vertically only; it never zooms here.
    void wheelEvent(QWheelEvent* event) override;

private:
    void CreateToolBar();
    void CreateCanvas();
    void BuildLayout();
    // A small button with the icon, its tool tip from the help strings.
    QToolButton* MakeButton(char const* icon, char const* slot, char const* tip);
    void SaveEnvironmentState();
    void DetachEnvironment();
    void AttachEnvironment();
    // Performs the canvas view's slot of that signature, when there is a canvas view that has it.
    void ForwardToCanvasView(char const* signature);
    CCanvasView* CurrentCanvasView() const;

    QDSEditorEnvironment* m_environment = nullptr;
    QDSCanvasImplementation* m_canvas = nullptr;
    // The canvases go back to the factory that made them, even if another one was chosen since.
    VS_Framework* m_framework = nullptr;
    VS_Canvas* m_visualCanvas = nullptr;
    VS_Canvas* m_pickingCanvas = nullptr;
    QScrollBar* m_horizontalScrollBar = nullptr;
    QScrollBar* m_verticalScrollBar = nullptr;
    QToolButton* m_drawingButton = nullptr;
    QToolButton* m_cameraButton = nullptr;
    QToolButton* m_sideButton = nullptr;
    QToolButton* m_topButton = nullptr;
    UI_CarbonToolBar* m_toolBar = nullptr;
};
