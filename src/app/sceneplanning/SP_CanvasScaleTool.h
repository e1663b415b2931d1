#pragma once

#include "app/sceneplanning/SP_CanvasTool.h"
#include "graphics/vector/VS_Matrix.h"
#include "graphics/vector/VS_Vector.h"

#include <memory>

class AS_BaseLevelElement;
class AS_DopeSheetLevelObj;
class C3DFunction;
class DC_InteractiveScaleCommand;

// The scale tool of the scene views. In the camera view it draws the current element's or peg's box (at least 500
// units a side) with three handles on the sides away from the scaling pivot and the pivot itself: dragging a handle
// scales vertically, horizontally or both, dragging the pivot moves it. In every view the arrow keys scale by 1.3.
class SP_CanvasScaleTool : public SP_CanvasTool
{
public:
    static constexpr int s_verticalHandle = 0;
    static constexpr int s_horizontalHandle = 1;
    static constexpr int s_bothHandle = 2;
    static constexpr int s_pivotHandle = 3;
    static constexpr int s_dragCursor = 3;
    // The box of a small level grows to this many units a side, so that its handles stay apart.
    static constexpr double s_minimumBoxSide = 500.0;
    static constexpr double s_keyStep = 1.3;
    // No scale factor comes nearer to zero than this.
    static constexpr double s_smallestScale = 0.001;

    // The level's box in its own space.
    struct Box
    {
        double left = 0.0;
        double right = 0.0;
        double bottom = 0.0;
        double top = 0.0;
    };
    struct Handles
    {
        VS_Vector vertical;
        VS_Vector horizontal;
        VS_Vector both;
    };

    SP_CanvasScaleTool();
    ~SP_CanvasScaleTool() override;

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
    void Draw(CGraphicOps& ops) override;
    void SetSelectedHandle(int handle) override;
    void SetSelectedPeg(AS_PegLevelObj* peg) override;
    void SetSelectedBaseLevelElement(AS_BaseLevelElement* element) override;
    bool InInteractiveMode() override;
    void SetEmptySelection() override;
    void ResetTool(SP_CanvasToolContext& context) override;

    // The resize cursor (51 to 62) for a direction on screen in degrees; the arrow for anything else.
    static int GetCursorFromAngle(double degrees);
    // The handles on the sides of the box farther from the pivot; a pivot midway takes the right and the top.
    static Handles SetHdlElementCoordinate(Box const& box, VS_Vector const& pivot);
    static Box SetExtendedBBox(AS_BaseLevelElement& element, int frame);
    static Box SetExtendedBBox(AS_PegLevelObj& peg, int frame);
    // Not under a peg whose pivot follows its drawing.
    static bool CanBeScaled(AS_DopeSheetLevelObj* level);
    // What a scaling drag step is computed from, all in the level's own space.
    struct ScaleInput
    {
        VS_Vector pointer;
        VS_Vector pivot;
        Box box;
        // The level's scales now and at the press.
        double horizontal = 1.0;
        double vertical = 1.0;
        double startHorizontal = 1.0;
        double startVertical = 1.0;
        int handle = -1;
        bool proportional = false;
        bool shift = false;
    };
    // The vertical and horizontal factors the pointer asks for: a proportional level keeps equal magnitudes, Shift
    // keeps the ratio of the start scales; no factor comes nearer to zero than s_smallestScale.
    static void ComputeScaleFactor(ScaleInput const& input, double& vertical, double& horizontal);
    void SetScaleFactor(double& vertical, double& horizontal, VS_Vector const& pointer, bool shift) const;

    int GetSelectedHandle() const { return m_selectedHandle; }
    DC_InteractiveScaleCommand* GetCommand() const { return m_command.get(); }

private:
    void CreateScaleCommand();
    void DeleteCommand();
    // The handle the drag works with (Shift and proportional levels scale both ways) and its cursor.
    void SetScaleMode(CGraphicOps& ops);
    void DrawScaleFurnitures(CGraphicOps& ops);
    VS_Matrix LevelMatrix(int frame) const;
    VS_Vector DeviceToModelCoordinate(CGraphicOps& ops, bool forPivot, UT_Point const& point);
    VS_Matrix const& CachedParentMatrix();
    void DragScale(SP_CanvasToolContext& context, UT_Point const& point, bool shift);
    void DragElementPivot(SP_CanvasToolContext& context, AS_BaseLevelElement& element, UT_Point const& point);
    void DragPegPivot(SP_CanvasToolContext& context, AS_PegLevelObj& peg, UT_Point const& point);
    bool ScaleElement(SP_CanvasToolContext& context, PL_Keyboard::Key key);
    bool ScalePeg(SP_CanvasToolContext& context, PL_Keyboard::Key key);

    VS_Matrix m_parentMatrix;
    AS_DopeSheetLevelObj* m_level = nullptr;
    std::unique_ptr<DC_InteractiveScaleCommand> m_command;
    int m_selectedHandle = -1;
    double m_startScale[2] = {1.0, 1.0};
    VS_Vector m_startPivot;
    std::unique_ptr<C3DFunction> m_savedPivotPath;
    UT_Point m_lastPoint;
    PL_Keyboard::Flags m_lastFlags;
    int m_cursor = s_arrowCursor;
};
