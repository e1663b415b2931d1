#pragma once

#include "app/sceneplanning/SP_CanvasTool.h"
#include "document/motion/C3DPoint.h"
#include "document/scene/AS_LevelIds.h"
#include "graphics/vector/VS_Matrix.h"
#include "graphics/vector/VS_Vector.h"

#include <memory>
#include <vector>

class AS_DopeSheetLevelObj;
class C3DFunction;
class C3DFunctionPoint;
class DC_InteractiveSelectSplinePointByChildCommand;
class SP_CanvasSelectTool;

// The motion tool of the camera, top and side views: edits the motion path of the current peg. Shift-click on the
// drawn path adds a point at the exact frame under the click, Option-click one locked in time at the nearest free
// whole frame; Delete removes the selected point (never the first or the last); Shift-click on a point locked in time
// makes its frame current; dragging an element or camera under the peg moves the path point of the current frame.
// Everything else (picking and dragging path points, frame points and handles) is lent to an embedded select tool.
class SP_CanvasControlPointTool : public SP_CanvasTool
{
public:
    // Pixels either side of a click that still hit the path.
    static constexpr int s_pickTolerance = 4;
    static constexpr int s_dragCursor = 3;
    static constexpr int s_depthCursor = 9;
    static constexpr int s_addKeyPointCursor = 49;
    static constexpr int s_addControlPointCursor = 50;

    // One place on the path under a click: its position in the peg's path space and its frame in the path.
    struct stSelection_t
    {
        C3DPoint position;
        double frame = 0.0;
    };

    SP_CanvasControlPointTool();
    ~SP_CanvasControlPointTool() override;

    void OnExitTool() override;
    void OnEnterOverride() override;
    void OnExitOverride() override;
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

    void SetSelectedHandle(int handle) override;
    void SetSelectedCamera(AS_CameraLevelObj* camera) override;
    void SetSelectedPeg(AS_PegLevelObj* peg) override;
    void SetSelectedBaseLevelElement(AS_BaseLevelElement* element) override;
    void SetSelectedFramePoint(AS_PegLevelObj* peg, int frameIndex) override;
    void SetSelectedSplinePoint(AS_PegLevelObj* peg, int pointNumber) override;
    int GetHandleHoverCursor(int handle) override;
    int GetCameraHoverCursor() override;
    int GetPegHoverCursor(AS_PegLevelObj* peg, bool onPivotPath) override;
    int GetDrawingHoverCursor(AS_BaseLevelElement* element) override;
    int GetFramePointHoverCursor(AS_PegLevelObj* peg, int frameIndex) override;
    int GetSplinePointHoverCursor(AS_PegLevelObj* peg, int pointNumber) override;
    bool GetDrawMotionPoints() override { return true; }
    bool InInteractiveMode() override;
    void SetEmptySelection() override;
    void ResetTool(SP_CanvasToolContext& context) override;

    void GetPasteSpecs(SP_SplinePointPasteSpec& spec) override;
    bool CanPerformPastePoint() override;
    bool PerformPastePoint(SP_CanvasToolContext& context, SP_SplinePointClipboardInfo const& info, bool special,
                           SP_SplinePointPasteSpec& spec) override;

    // The matrices of the current peg's path at the current frame, for the view of the context.
    void SetMatrices(SP_CanvasToolContext& context);
    // The place on the path under the device point nearest the eye; false when the click misses the path.
    bool FindInDiscretizedCurve(SP_CanvasToolContext& context, UT_Point const& point, C3DPoint& position,
                                double& frame);
    // Every place on the path within the pick tolerance of the device point, in the path's order.
    void FindPoints(SP_CanvasToolContext& context, UT_Point const& point, std::vector<stSelection_t>& hits);
    // The hit nearest the eye and in front of it, the earlier one on a tie; false when none.
    bool ChoosePoint(std::vector<stSelection_t>& hits, stSelection_t& chosen);
    // Where the view of the last button-down looks from, and along which direction; unchanged for other views.
    void CameraParameters(VS_Vector& eye, VS_Vector& direction) const;
    // Adds a point to the current peg's path at the path position and scene frame, selects it and returns its number.
    int AddControlPoint(SP_CanvasToolContext& context, C3DPoint const& position, double frame, bool lockedInTime);
    // Deletes the selected path point unless it is the first or the last, then selects the point that followed it.
    void DeleteControlPoint(SP_CanvasToolContext& context, bool cut);
    void SetLockInTime(SP_CanvasToolContext& context, short point, double frame, bool lock);

    AS_PegLevelObj* GetPeg() const { return m_peg; }
    // The peg's motion path; null without one.
    static C3DFunction* MotionPath(AS_PegLevelObj* peg);
    // The selected point of the peg's motion path; null when no point of it is selected.
    static C3DFunctionPoint* SelectedPathPoint(AS_PegLevelObj* peg);

private:
    // Runs the embedded select tool's handler under the motion tool's mode.
    template <class Call> auto Forward(SP_CanvasToolContext& context, Call&& call);
    void BeginChildDrag(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point);
    void AddOnPath(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point);
    C3DPoint ChildDragPosition(SP_CanvasToolContext& context, UT_Point const& point) const;
    int StandardHoverCursor() const;
    // The device point of a point of the peg's path space.
    VS_Vector PathToDevice(SP_CanvasToolContext& context, C3DPoint const& position) const;

    int m_viewType = 0;
    VL_View* m_pickView = nullptr;
    AS_PegLevelObj* m_peg = nullptr;
    VS_Matrix m_pathToWorld;
    std::unique_ptr<SP_CanvasSelectTool> m_selectTool;
    AS_DopeSheetLevelObj* m_pickedChild = nullptr;
    bool m_nothingPicked = false;
    std::unique_ptr<DC_InteractiveSelectSplinePointByChildCommand> m_childCommand;
    int m_selectedHandle = -1;
    UT_Point m_downPoint;
    int m_cursor = s_addControlPointCursor;
    UT_Point m_lastPoint;
    PL_Keyboard::Flags m_lastFlags;
    bool m_overrideHadPeg = false;
    DopeSheetLevelId m_overridePegId = -1;
    int m_overridePoint = -1;
};
