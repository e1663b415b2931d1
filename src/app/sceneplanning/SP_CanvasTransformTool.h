#pragma once

#include "app/sceneplanning/SP_CanvasTool.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/VS_Matrix.h"
#include "graphics/vector/VS_Vector.h"

#include <memory>
#include <vector>

class AS_DopeSheetLevelObj;
class CDRect;
class DC_InteractiveTransformCommand;

// The transform tool of the camera view: a selection of pegs (an element stands for its peg) shown as one box
// around the drawings they move, with handles that move, turn, scale and skew them all about one pivot. A press
// away from the selection starts a rubber band that selects the pegs of the drawings it meets. Every drag, nudge
// and flip is one undo step of the free-transform manipulator. The top and side views see nothing of it.
class SP_CanvasTransformTool : public SP_CanvasTool
{
public:
    // Handle numbers, as the picking image carries them.
    static constexpr int kBody = -1;
    static constexpr int kPivot = 0;
    static constexpr int kRotation = 1;
    static constexpr int kVerticalScale = 2;
    static constexpr int kHorizontalScale = 3;
    static constexpr int kCornerScale = 4;
    static constexpr int kOtherCornerScale = 5;
    static constexpr int kHorizontalSkew = 6;
    static constexpr int kVerticalSkew = 7;

    static constexpr int s_dragCursor = 3;
    static constexpr int s_selectCursor = 2;
    static constexpr float s_handleSide = 8.0f;
    static constexpr float s_rotationArm = 40.0f;
    // The rubber band counts once the pointer went farther than this many pixels.
    static constexpr int s_bandThreshold = 3;
    // No scale ratio comes nearer to zero than this.
    static constexpr double s_smallestRatio = 0.0001;

    // Sets a tool's busy flag for the length of one call, even when the call throws.
    class FlagScope
    {
    public:
        explicit FlagScope(int& flag) : m_flag(flag) { m_flag = 1; }
        ~FlagScope() { m_flag = 0; }
        FlagScope(FlagScope const&) = delete;
        FlagScope& operator=(FlagScope const&) = delete;

    private:
        int& m_flag;
    };

    SP_CanvasTransformTool();
    ~SP_CanvasTransformTool() override;

    void OnEnterTool() override;
    void OnExitTool() override;
    void OnEnterOverride() override;
    void OnExitOverride() override;
    void Refresh(SP_CanvasToolContext& context, bool asSuspendedBase) override;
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
    void SetSelectedPeg(AS_PegLevelObj* peg) override;
    void SetSelectedBaseLevelElement(AS_BaseLevelElement* element) override;
    void SetSelectedFramePoint(AS_PegLevelObj* peg, int frameIndex) override;
    int GetPegHoverCursor(AS_PegLevelObj* peg, bool onPivotPath) override;
    int GetDrawingHoverCursor(AS_BaseLevelElement* element) override;
    int GetLinkHoverCursor() override;
    int GetFramePointHoverCursor(AS_PegLevelObj* peg, int frameIndex) override;
    int GetSplinePointHoverCursor(AS_PegLevelObj* peg, int pointNumber) override;
    bool InInteractiveMode() override;
    void SetEmptySelection() override;
    void ResetTool(SP_CanvasToolContext& context) override;

    // Selection rules.
    void SetSelectedLevel(AS_DopeSheetLevelObj* level);
    // A peg with children and no selected peg above it, or an unlocked element on such a peg; when adding, one
    // that is neither related to nor a clone of anything selected.
    static bool IsValidForSelection(AS_DopeSheetLevelObj* level, bool adding);
    static bool ValidateForPeg(AS_PegLevelObj* peg);
    static bool ValidateExistingSelection();

    // The pivot: the reference peg's pivot plus the user's offset, in world space.
    void InitPivotPoint(bool reset);
    static AS_PegLevelObj* GetReferenceLevel();
    VS_Vector GetWorldPivot();
    VS_Vector GetWorldBasePivot() const;
    void SetWorldPivot(VS_Vector const& world);
    void LockPivotForTransform();
    VS_Vector GetDevicePivot(SP_CanvasToolContext& context);
    // The world point under the device point at the device depth of the pivot.
    static VS_Vector DeviceToWorldAtDepth(CGraphicOps& ops, VS_Vector const& devicePivot, UT_Point const& point);

    // What a drag asks for, from the pivot P, the world point D under the press and the pointer W.
    struct DragInput
    {
        VS_Vector pivot;
        VS_Vector down;
        VS_Vector pointer;
        int handle = kBody;
        bool shift = false;
    };
    // The matrix of the handle; angleDegrees receives the turn of the rotation handle (0 for the others).
    static VS_Matrix HandleMatrix(DragInput const& input, double& angleDegrees);
    static VS_Matrix Translation(DragInput const& input);
    static VS_Matrix RotationHandle(DragInput const& input, double& angleDegrees);
    static VS_Matrix ScalingHandle(DragInput const& input);
    static VS_Matrix SkewingHandle(DragInput const& input);
    // The turn from the press to the pointer about the pivot in degrees, Shift taking it down to a multiple of 15.
    static double RotationAngle(DragInput const& input);
    // The x and y factors of a scale handle; Shift on a corner gives both the larger magnitude.
    static void ScaleFactors(DragInput const& input, double& x, double& y);
    void CalculateCurrentTransform(VS_Matrix& matrix, VS_Vector const& pointer, bool& flipH, bool& flipV);

    // Mirrors the selection about the pivot as one undo step.
    void FlipSelection(SP_CanvasToolContext& context, bool horizontal, bool vertical);
    // The offset of one arrow press in the camera view.
    static void CalculateOffset(PL_Keyboard::Key key, bool option, double step, double& dY, double& dX, double& dZ);

    // The box, its handles, the pivot marker and the rubber band.
    void CalcBoundingBox();
    void DrawWidgets(CGraphicOps& ops, bool skew);
    void RubberBandSelection(SP_CanvasToolContext& context, UT_Point const& from, UT_Point const& to);
    static int GetCursorForHandle(int handle);

    // A handle drawn right under the pointer is taken before anything the pick finds around it (a peg drawn under
    // the pivot marker would otherwise win); whether there was one.
    static bool PickHandleUnderPointer(SP_CanvasToolContext& context, SP_CanvasTool& tool, UT_Point const& point);

    // Whether the box and its handles show: a valid selection whose drawings have a box, no rubber band under way.
    bool ShowsWidgets() const;
    // Whether the device point lies inside the box shown around the selection.
    bool IsInsideBox(SP_CanvasToolContext& context, UT_Point const& point) const;

    // The levels of the global selection in selection order.
    static std::vector<AS_DopeSheetLevelObj*> SelectedLevels();
    // The level's own matrix at the frame followed by its parent matrix.
    static VS_Matrix LevelToWorld(AS_DopeSheetLevelObj* level, int frame);

    GR_Box2d const& GetBoundingBox() const { return m_boundingBox; }
    double GetBoxDepth() const { return m_boxDepth; }
    int GetSelectedHandle() const { return m_selectedHandle; }
    VS_Matrix const& GetTransform() const { return m_transform; }
    bool IsRubberBandStarted() const { return m_rubberBandStarted != 0; }
    DC_InteractiveTransformCommand* GetCommand() const { return m_command.get(); }

private:
    void AddToBoundingBox(AS_BaseLevelElement* element, bool first);
    void DrawScaleHandles(CGraphicOps& ops, CDRect const& rect);
    void DrawSkewHandles(CGraphicOps& ops, CDRect const& rect);
    void DrawRotationHandle(CGraphicOps& ops, CDRect const& rect);
    void DrawHandle(CGraphicOps& ops, VS_Vector const& position, int handle, double angle);
    void DrawPivotPoint(CGraphicOps& ops, VS_Vector const& position);
    void DrawRubberBand(CGraphicOps& ops);
    VS_Vector DeviceToWorldAtPivot(SP_CanvasToolContext& context, UT_Point const& point);
    void RubberBandDrag(SP_CanvasToolContext& context);
    void RubberBandRelease(SP_CanvasToolContext& context, UT_Point const& point);
    // Ends an edit: the manipulator idle, the transform back to identity, the box new, the view drawn again.
    void EndEdit(SP_CanvasToolContext& context);
    void StorePivot(SP_CanvasToolContext& context);
    static void PointAtCanvas(SP_CanvasToolContext& context);
    static bool InCameraView(SP_CanvasToolContext const& context);

    std::unique_ptr<DC_InteractiveTransformCommand> m_command;
    int m_selectedHandle = kBody;
    VS_Vector m_basePivot;
    VS_Vector m_pivotOffset;
    VS_Vector m_lockedWorldPivot;
    GR_Box2d m_boundingBox;
    double m_boxDepth = 0.0;
    VS_Matrix m_transform;
    double m_rotationAngle = 0.0;
    int m_returningFromOverride = 0;
    AS_DopeSheetLevelObj* m_pivotLevel = nullptr;
    int m_lastLevelIndex = -1;
    UT_Point m_downPoint;
    UT_Point m_lastPoint;
    PL_Keyboard::Flags m_lastFlags;
    VS_Vector m_worldDownPoint;
    int m_selectionChanged = 0;
    int m_clickedOnSelection = 0;
    int m_shiftAtDown = 0;
    int m_applying = 0;
    int m_rubberBand = 0;
    int m_rubberBandStarted = 0;
    int m_showWidgets = 1;
    int m_altAtDown = 0;
    int m_keyNudge = 0;
    // The drag applied a step since the press.
    int m_movedSinceDown = 0;
    // The press fell inside the box shown around the selection: missing every drawing there grabs the selection.
    int m_pressInsideBox = 0;
};
