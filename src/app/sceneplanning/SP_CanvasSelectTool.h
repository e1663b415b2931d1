#pragma once

#include "app/sceneplanning/SP_CanvasTool.h"
#include "document/motion/C3DPoint.h"
#include "graphics/vector/VS_Matrix.h"

#include <memory>

class AS_DopeSheetLevelObj;
class DC_InteractiveSelectCommand;

// The select tool of the camera, top and side views: a click picks one scene object and makes it the selection; a
// drag moves it on the two axes the view shows (Shift keeps the motion to multiples of 45 degrees, Option in the
// camera view moves it in depth instead), dragging the camera's field-of-view handle changes the field of view, and
// the arrow keys nudge it. A drag is one entry of the history, recorded when the button goes up.
class SP_CanvasSelectTool : public SP_CanvasTool
{
public:
    // World units of depth per pixel of vertical mouse travel with Option held.
    static constexpr double s_depthUnitsPerPixel = 30.0;

    SP_CanvasSelectTool();
    ~SP_CanvasSelectTool() override;

    int GetInteractiveCursor(SP_CanvasToolContext& context, UT_Point const& point) override;
    int GetCursor(SP_CanvasToolContext& context, SP_PickableObject* picked) override;
    void OnLButtonDown(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point,
                       float pressure) override;
    void OnLButtonUp(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnMouseMove(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const* points,
                     float const* pressures, unsigned count) override;
    void OnLButtonDblClk(SP_CanvasToolContext&, PL_Keyboard::Flags, UT_Point const&) override {}
    void OnRButtonUp(SP_CanvasToolContext&, PL_Keyboard::Flags, UT_Point const&) override {}
    bool OnKeyDown(SP_CanvasToolContext& context, PL_Keyboard::Key key, bool autoRepeat) override;
    void Draw(CGraphicOps&) override {}

    void SetSelectedHandle(int handle) override;
    void SetSelectedCamera(AS_CameraLevelObj* camera) override;
    void SetSelectedPeg(AS_PegLevelObj* peg) override;
    void SetSelectedBaseLevelElement(AS_BaseLevelElement* element) override;
    void SetSelectedFramePoint(AS_PegLevelObj* peg, int frameIndex) override;
    void SetSelectedSplinePoint(AS_PegLevelObj* peg, int pointNumber) override;
    void SetSelectedGhostSpline(AS_PegLevelObj* peg, AS_BaseLevelElement* element) override;
    bool SelectsGhostSplines() const override { return true; }
    int GetHandleHoverCursor(int handle) override;
    int GetCameraHoverCursor() override;
    int GetPegHoverCursor(AS_PegLevelObj* peg, bool onPivotPath) override;
    int GetDrawingHoverCursor(AS_BaseLevelElement* element) override;
    int GetLinkHoverCursor() override;
    int GetFramePointHoverCursor(AS_PegLevelObj* peg, int frameIndex) override;
    int GetSplinePointHoverCursor(AS_PegLevelObj* peg, int pointNumber) override;
    virtual int GetStandardHoverCursor();

    bool InInteractiveMode() override;
    void SetEmptySelection() override;
    void ResetTool(SP_CanvasToolContext& context) override;

    static bool CanBeMoved(AS_DopeSheetLevelObj* level);
    // The world motion, in the plane the view shows through the reference point, that moves the reference point's
    // image by (dx, dy) device pixels. Solved from the images of two world axes, so that it holds for views whose
    // projection keeps no depth to invert.
    static VS_Vector DeviceMotionToWorld(CGraphicOps const& ops, VS_Vector const& reference, int viewType, double dx,
                                         double dy);
    // The offset one arrow key gives in the view: at most one of dX, dY, dZ is set.
    static void CalculateOffset(int viewType, PL_Keyboard::Key const& key, bool option, double step, double& dY,
                                double& dX, double& dZ);
    // Moves the selected object (element, peg, camera or key point) by the offset as one undoable command, in the
    // current scene; false, and nothing changes, for any other selection.
    bool Nudge(SP_CanvasToolContext& context, double dX, double dY, double dZ);

private:
    std::unique_ptr<DC_InteractiveSelectCommand> CreateSelectCommand(SP_CanvasToolContext& context, bool option);
    void SelectLevel(AS_DopeSheetLevelObj* level);
    void DragFOV(SP_CanvasToolContext& context, UT_Point const& point);
    C3DPoint DragInDepth(SP_CanvasToolContext& context, UT_Point const& point);
    C3DPoint DragInPlane(SP_CanvasToolContext& context, UT_Point const& point, bool shift);
    // The matrix from the dragged object's space to world space.
    VS_Matrix ObjectToWorld(int frame) const;
    bool NudgeKeyPoint(SP_CanvasToolContext& context, double dX, double dY, double dZ);

    std::unique_ptr<DC_InteractiveSelectCommand> m_command;
    int m_selectedHandle = -1;
    int m_viewType = 0;
    AS_BaseLevelElement* m_ghostElement = nullptr;
    UT_Point m_lastPoint;
    PL_Keyboard::Flags m_lastFlags;
    UT_Point m_downPoint;
    int m_cursor = s_arrowCursor;
};
