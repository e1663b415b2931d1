#pragma once

#include "document/commands/DC_InteractiveCommand.h"
#include "document/motion/C3DPoint.h"
#include "graphics/vector/VS_Vector.h"

#include <memory>
#include <vector>

class AS_BaseLevelElement;
class AS_PegLevelObj;
class C3DFunction;
class CFunctionBase;
class CGraphicOps;
class VS_CanvasObjBuilder;

// The manipulators of the rotate tool: a handle at the end of a rotation arm turns the level about its pivot, the
// pivot marker moves the pivot. Handle 0 is the pivot, 1 the rotation handle. The bare class does nothing; the tool
// makes it for levels that cannot turn.
class DC_InteractiveRotateCommand : public DC_InteractiveCommand
{
public:
    static constexpr int s_pivotHandle = 0;
    static constexpr int s_rotationHandle = 1;
    // Arms shorter than this on screen are drawn this long, so that the handle stays graspable.
    static constexpr float s_minimumArmPixels = 50.0f;

    explicit DC_InteractiveRotateCommand(SPO_SettingsMgr* settings) : DC_InteractiveCommand(settings) {}

    void SetSelectedHandle(int handle) override { m_selectedHandle = handle; }
    int GetSelectedHandle() const { return m_selectedHandle; }
    // The level the manipulator turns; null until one was accepted.
    AS_DopeSheetLevelObj* GetLevelObj() const { return m_level; }
    virtual void Draw(CGraphicOps& /*ops*/, bool /*canRotate*/) {}
    virtual void DrawOnlyPivot(CGraphicOps& /*ops*/) {}
    virtual bool SetLevelObj(AS_DopeSheetLevelObj* /*level*/) { return false; }
    virtual VS_Vector GetPivotWorldCoordinates(CGraphicOps& /*ops*/) { return VS_Vector(); }
    // Turns the level (or moves its pivot) towards the pointer's world point; snap keeps the turn to steps of 15
    // degrees. Returns where the handle now is.
    virtual VS_Vector MoveHandle(CGraphicOps& /*ops*/, const VS_Vector& worldPoint, bool /*snap*/)
    {
        return worldPoint;
    }
    virtual bool SetDraggedElement(AS_BaseLevelElement* /*element*/) { return false; }

    void SetMouseDownPoint(const VS_Vector& devicePoint) { m_mouseDownPoint = devicePoint; }
    const VS_Vector& GetHandlePosition() const { return m_handlePosition; }
    const VS_Vector& GetPivotPosition() const { return m_pivotPosition; }

    static bool IsVisibleAt(AS_DopeSheetLevelObj* level, int frame);
    // Negates the angle under a mirroring parent (x and y scalings of opposite signs).
    static void AdjustForScaling(int frame, AS_DopeSheetLevelObj* level, double& angle);
    // The increment from the drawn handle to the pointer about the pivot, in degrees, snapped to 15 when asked.
    static double AngleTowards(const VS_Vector& pointer, const VS_Vector& pivot, const VS_Vector& handle, bool snap);

protected:
    // What moving the pivot by dragging the object itself needs: the object's scales, rotation (degrees) and pivot
    // at button down, its position and matrix at the frame, and its parent matrix.
    struct DraggedObject
    {
        double scaleX = 1.0;
        double scaleY = 1.0;
        double rotation = 0.0;
        C3DPoint startPivot;
        C3DPoint position;
        VS_Matrix matrix;
        VS_Matrix parent;
    };
    // The pivot that keeps the object under the pointer as it turns about it: the object shifts by the drag from
    // the button-down point. False, for no change, for a nearly unturned object or a singular matrix.
    bool PivotFollowingDrag(CGraphicOps& ops, const DraggedObject& object, const VS_Vector& pointer,
                            C3DPoint& pivot) const;

    // Draws the arm to the handle, the reference arm, the cue, the anchor and the circle; returns the handle.
    VS_Vector DrawRotationArmsAndCircle(CGraphicOps& ops, VS_CanvasObjBuilder* builder, const VS_Vector& pivot,
                                        const VS_Vector& armEnd, double angle);
    // A handle square of fixed size, pickable as its handle number in a picking pass.
    void DrawHandleSquare(CGraphicOps& ops, const VS_Vector& centre, double angle, int handle);
    static void DrawRotationCue(CGraphicOps& ops, VS_CanvasObjBuilder* builder, const VS_Vector& pivot,
                                const VS_Vector& referenceEnd, const VS_Vector& handle, double angle);
    // Draws in world coordinates for the length of the scope.
    void BeginWorldDrawing(CGraphicOps& ops);
    void EndWorldDrawing(CGraphicOps& ops);

    AS_DopeSheetLevelObj* m_level = nullptr;
    VS_Vector m_mouseDownPoint;
    int m_selectedHandle = -1;
    VS_Matrix m_savedModelMatrix;
    VS_Vector m_handlePosition;
    VS_Vector m_pivotPosition;
};

class DC_InteractiveRotateElementCommand : public DC_InteractiveRotateCommand
{
public:
    using DC_InteractiveRotateCommand::DC_InteractiveRotateCommand;

    void Initialize(CAnimationSetObj* animationSet, AS_DopeSheetLevelObj* level) override;
    void Finalize(SP_ToolContext& context) override;
    void Draw(CGraphicOps& ops, bool canRotate) override;
    bool SetLevelObj(AS_DopeSheetLevelObj* level) override;
    VS_Vector GetPivotWorldCoordinates(CGraphicOps& ops) override;
    VS_Vector MoveHandle(CGraphicOps& ops, const VS_Vector& worldPoint, bool snap) override;
    bool SetDraggedElement(AS_BaseLevelElement* element) override;

private:
    // The element's matrix at the frame with its scales left out, followed by its parents.
    VS_Matrix UnscaledWorldMatrix(int frame);

    AS_BaseLevelElement* m_element = nullptr;
    AS_BaseLevelElement* m_draggedElement = nullptr;
    int m_pivotMode = 0;
    double m_startRotation = 0.0;
    C3DPoint m_startPivot;
    double m_accumulatedAngle = 0.0;
};

class DC_InteractiveRotatePegCommand : public DC_InteractiveRotateCommand
{
public:
    explicit DC_InteractiveRotatePegCommand(SPO_SettingsMgr* settings);
    ~DC_InteractiveRotatePegCommand() override;

    void Initialize(CAnimationSetObj* animationSet, AS_DopeSheetLevelObj* level) override;
    void Finalize(SP_ToolContext& context) override;
    void Draw(CGraphicOps& ops, bool canRotate) override;
    void DrawOnlyPivot(CGraphicOps& ops) override;
    bool SetLevelObj(AS_DopeSheetLevelObj* level) override;
    VS_Vector GetPivotWorldCoordinates(CGraphicOps& ops) override;
    VS_Vector MoveHandle(CGraphicOps& ops, const VS_Vector& worldPoint, bool snap) override;
    bool SetDraggedElement(AS_BaseLevelElement* element) override;

private:
    // A level below the peg as last drawn.
    struct Child
    {
        VS_Vector position;
        VS_Vector pivot;
        bool shown = false; // visible in the scene and at the frame
    };

    // The peg's placement at the frame and its pivot in world space; false when nothing is to be drawn.
    bool PivotAndOrigin(CGraphicOps& ops, int frame, VS_Matrix& matrix, VS_Vector& local, VS_Vector& pivot,
                        VS_Vector& origin);
    // Records the children's positions (when element arms are shown) and, with drawArms, draws their arms and the
    // depth axis through the pivot.
    std::vector<Child> CollectChildren(CGraphicOps& ops, const VS_Matrix& matrix, const VS_Vector& local, int frame,
                                       bool drawArms);
    void DrawDepthAxis(CGraphicOps& ops, const VS_Matrix& matrix, const VS_Vector& local, float zMin, float zMax);
    // The pivot marker, pickable as the handle unless the pivot applies to scaling.
    void DrawPegPivot(CGraphicOps& ops, const VS_Vector& pivot, int handle);
    void DrawChildren(CGraphicOps& ops, const std::vector<Child>& children, bool squares);
    // Keys the current frame with the rotation at button down plus the accumulated turn.
    void KeyRotation();
    void MovePivot(const VS_Vector& worldPoint);
    void MovePivotWithElement(CGraphicOps& ops, const VS_Vector& worldPoint);

    AS_BaseLevelElement* m_draggedElement = nullptr;
    AS_PegLevelObj* m_peg = nullptr;
    int m_pivotMode = 0;
    std::vector<VS_Vector> m_childPositions;
    std::unique_ptr<CFunctionBase> m_savedRotation;
    std::unique_ptr<C3DFunction> m_savedPivotPath;
    double m_accumulatedAngle = 0.0;
    int m_lastFrameReached = 0;
};
