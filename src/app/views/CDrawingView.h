#pragma once

#include "app/views/DS_StaticLightTableControl.h"
#include "app/views/QDT_BaseDrawingView.h"
#include "foundation/units/UT_Point.h"
#include "graphics/vector/GR_Point2d.h"

#include <QMenu>
#include <QPointer>

class CAnimationSetObj;
class GUT_CmdUI;

// The editor view of the drawing environment: the current drawing of the scene on a square drawing sheet, with the
// grid, the light tables and the onion skin around it. Its input goes to the drawing tool manager.
//
// The sheet is a square of twice the world size on a side, centred on the origin; the editor window's scroll bars
// measure it in world units. The cursor's world position follows the mouse in the status bar.
class CDrawingView : public QDT_BaseDrawingView
{
    Q_OBJECT

public:
    // The drawing tools redraw from this canvas object on while they work: the static light table overlay, the grid
    // overlay and the tool itself.
    static constexpr unsigned s_toolRedrawStartIndex = 6;
    // The sheet's half side without drawing view parameters.
    static constexpr int s_defaultWorldSize = 5000;

    CDrawingView(CAnimationSetObj* animationSet, char const* name);
    ~CDrawingView() override;

    // The application hands it to the exposure sheet, which pins drawings to it.
    DS_StaticLightTableControl& GetStaticLightTableControl() { return m_staticLightTableControl; }
    // The "drawing" menu of the canvas pop-up menus; null when the menus could not be loaded.
    QMenu* GetDrawingPopupMenu() const { return m_drawingPopupMenu.data(); }

    // Shows the world position under the device point, in whole units, while the view is enabled.
    void UpdateStatusBar(UT_Point const& devicePoint);
    // Fills the canvas list; the view does it once, on its first attachment to an editor window.
    void AttachCanvasObj();

    // The half side of the drawing sheet, and the view parameters' zoom factor, pan and rotation (degrees).
    double GetWorldSize() const;
    double GetScale() const;
    GR_Point2d GetCenter() const;
    double GetRotation() const;

    void OnInitialUpdate() override;
    void OnDisconnect() override;

    void GetWorldHorizontalMinMaxRange(int& minimum, int& maximum) const override;
    void GetWorldVerticalMinMaxRange(int& minimum, int& maximum) const override;
    void GetCanvasDimension(int& width, int& height) const override;
    void GetCanvasPosition(int& horizontal, int& vertical) const override;
    void SetCanvasPosition(int horizontal, int vertical) override;
    void SetVerticalCanvasPosition(int vertical) override;
    void SetHorizontalCanvasPosition(int horizontal) override;
    int GetHorizontalUnitIncrement() const override;
    int GetVerticalUnitIncrement() const override;

    void OnUpdateDopeSheetObj(AS_DopeSheetUpdateData const& data) override;
    void OnUpdateCellIterator(AS_CellIteratorObserverData const& data) override;

    double GetTargetAspectRatio() const override;
    DT_ToolManager* GetToolManager() override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void Draw(CGraphicOps& ops) override;

public slots:
    void OnResetCanvasZoom() override;
    void OnCanvasZoomIn() override;
    void OnCanvasZoomOut() override;
    void OnCenterOnMouse() override;
    // Switches between the scene's background colour and the drawing view's own, in every view.
    void OnShowSceneBGColor();
    void OnUpdateShowSceneBGColor(GUT_CmdUI* i_cmdUI);

private:
    void LoadPopupMenus();
    DT_DrawingToolManagerInterface* GetDrawingTools() const;
    void UpdateStatusBarAtLastMouse();

    DS_StaticLightTableControl m_staticLightTableControl;
    bool m_canvasObjAttached = false;
    // Parented to the main window when there is one, which may delete it first.
    QPointer<QMenu> m_drawingPopupMenu;
    UT_Point m_lastMousePosition;
};
