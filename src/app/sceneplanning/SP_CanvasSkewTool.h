#pragma once

#include "app/sceneplanning/SP_CanvasTool.h"
#include "graphics/vector/VS_Matrix.h"
#include "graphics/vector/VS_Vector.h"

#include <memory>

class AS_DopeSheetLevelObj;
class CDRect;
class DC_InteractiveRotateCommand;
class DC_InteractiveTransformCommand;

// The skew tool of the camera view: a square box about the current peg's pivot with a skew handle at the middle of
// its top and bottom edges. Dragging a handle skews the selected pegs sideways about the pivot (and stretches them
// to follow the pointer's height) as one undo step; dragging the pivot moves it, through the rotate manipulator.
class SP_CanvasSkewTool : public SP_CanvasTool
{
public:
    static constexpr int kNoHandle = -1;
    static constexpr int kPivotHandle = 0;
    static constexpr int kSkewHandle = 6;
    static constexpr int s_dragCursor = 3;
    static constexpr int s_skewCursor = 51;
    // Half the side of the box, in the peg's own units.
    static constexpr double s_halfSide = 250.0;
    static constexpr float s_handleSide = 8.0f;

    SP_CanvasSkewTool();
    ~SP_CanvasSkewTool() override;

    int GetInteractiveCursor(SP_CanvasToolContext& context, UT_Point const& point) override;
    int GetCursor(SP_CanvasToolContext& context, SP_PickableObject* picked) override;
    void OnLButtonDown(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point,
                       float pressure) override;
    void OnLButtonUp(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnMouseMove(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const* points,
                     float const* pressures, unsigned count) override;
    void OnLButtonDblClk(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnRButtonUp(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point) override;
    bool OnKeyDown(SP_CanvasToolContext& context, PL_Keyboard::Key key, bool autoRepeat) override;
    bool OnKeyUp(SP_CanvasToolContext& context, PL_Keyboard::Key key) override;
    void Draw(CGraphicOps& ops) override;
    void SetSelectedHandle(int handle) override;
    int GetPegHoverCursor(AS_PegLevelObj* peg, bool onPivotPath) override;
    int GetDrawingHoverCursor(AS_BaseLevelElement* element) override;
    int GetLinkHoverCursor() override;
    int GetFramePointHoverCursor(AS_PegLevelObj* peg, int frameIndex) override;
    int GetSplinePointHoverCursor(AS_PegLevelObj* peg, int pointNumber) override;
    bool InInteractiveMode() override;
    void SetEmptySelection() override;
    void ResetTool(SP_CanvasToolContext& context) override;

    static AS_PegLevelObj* GetReferenceLevel();
    VS_Vector GetWorldPivot();
    static VS_Vector GetWorldBasePivot();
    void LockPivotForTransform();
    VS_Vector GetDevicePivot(SP_CanvasToolContext& context);
    // The skew about the pivot P that brings the vertical through P from the height of the press D to the pointer W.
    // The handle below the pivot gives the opposite angle; a press at the pivot's height stretches by 1.
    static VS_Matrix SkewMatrix(VS_Vector const& pivot, VS_Vector const& down, VS_Vector const& pointer,
                                double* angleRadians = nullptr);
    static int GetCursorForHandle(int handle);
    // Only pegs with children and no selected peg above them; an empty selection holds.
    static bool ValidateExistingSelection();
    static bool IsValidForSelection(AS_DopeSheetLevelObj* level, bool strict);

    int GetSelectedHandle() const { return m_selectedHandle; }
    DC_InteractiveTransformCommand* GetCommand() const { return m_transformCommand.get(); }

private:
    void CalculateCurrentTransform(SP_CanvasToolContext& context, VS_Matrix& matrix, VS_Vector const& pointer);
    void DrawWidgets(CGraphicOps& ops);
    void DrawSkewHandles(CGraphicOps& ops, CDRect const& rect);
    void DrawHandle(CGraphicOps& ops, VS_Vector const& position, int handle, double angle);
    DC_InteractiveRotateCommand* RotateCommand();
    std::unique_ptr<DC_InteractiveRotateCommand> CreateRotateCommand(AS_DopeSheetLevelObj* level) const;
    VS_Vector DeviceToWorldAtPivot(SP_CanvasToolContext& context, UT_Point const& point);
    bool PivotDragInProgress() const;
    static void PointAtCanvas(SP_CanvasToolContext& context);

    std::unique_ptr<DC_InteractiveTransformCommand> m_transformCommand;
    std::unique_ptr<DC_InteractiveRotateCommand> m_pivotCommand;
    int m_selectedHandle = kNoHandle;
    VS_Vector m_lockedPivot;
    VS_Matrix m_transform;
    UT_Point m_downPoint;
    UT_Point m_lastPoint;
    PL_Keyboard::Flags m_lastFlags;
    VS_Vector m_downWorldPoint;
    int m_busy = 0;
};
