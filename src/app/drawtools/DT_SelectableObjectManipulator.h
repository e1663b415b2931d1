#pragma once

#include "app/drawtools/DT_SelectionManipulator.h"
#include "graphics/vector/GR_Matrix2x3.h"
#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/GR_Vector2d.h"
#include "render/editor/CCanvasObj.h"

class CCanvas;
class CGraphicOps;
class UT_Point;
class UT_Rect;
class UT_String;

// The handle set around the box of a selection and the geometry behind it: which handle a device point hits, the
// pivot, and the model transform a drag makes (move, scale along the view's axes about a fixed point, rotation about
// the pivot, or a new pivot). It never changes the drawing; the owning tool reads the transform at the release.
class DT_SelectableObjectManipulator : public DT_SelectionManipulator
{
public:
    // The gesture under way.
    enum Mode : int
    {
        Idle = 0,
        MoveMode = 1,
        CopyMode = 2, // a move that keeps what was selected, decided at the release
        ScaleHorizontal = 3,
        ScaleVertical = 4,
        ScaleBoth = 5,
        RotateMode = 6,
        PivotDrag = 7,
        AreaSelect = 8, // rubber band or lasso of the select tool
    };
    // The handle found at a press.
    enum Handle : int
    {
        NoHandle = 0,
        TopLeft = 1,
        LeftMiddle = 2,
        BottomLeft = 3,
        TopMiddle = 4,
        BottomMiddle = 5,
        TopRight = 6,
        RightMiddle = 7,
        BottomRight = 8,
        RotateKnob = 9,
        PivotHandle = 10,
    };

    // Draws the handles of a box, or the pivot alone.
    class ContourCanvasObj : public CCanvasObj
    {
    public:
        ContourCanvasObj(const GR_Box2d& box, const GR_Vector2d& pivotOffset, bool pivotOnly);
        void Draw(CGraphicOps& ops) override;
        // The device rectangle the handles sit on.
        void ComputeBox(UT_Rect& rect, const CGraphicOps& ops) const;

    private:
        GR_Box2d m_box;
        GR_Vector2d m_pivotOffset;
        bool m_pivotOnly;
    };

    // Handles and hit zones, in device units.
    static constexpr int s_hitDistance = 4;
    static constexpr int s_rotateKnobDistance = 20;

    DT_SelectableObjectManipulator() = default;
    ~DT_SelectableObjectManipulator() override;

    GR_Point2d TransformPoint(const GR_Point2d& point) const override;
    // The handles, only while idle and never into a picking pass.
    virtual void Draw(CGraphicOps& ops, const GR_Box2d& box) const;

    // Starts a handle gesture when the point hits a handle.
    bool GeometricPicking(const UT_Point& point, CGraphicOps& ops, const GR_Box2d& box);
    // The handle at the point for a box and a pivot (model units).
    static int AnalyzePoint(const UT_Point& point, const CGraphicOps& ops, const GR_Box2d& box,
                            const GR_Point2d& pivot);
    // The fixed point of the scale or rotation under way; Option held now chooses the user's pivot for a scale and
    // the centre for a rotation.
    void CalculatePivot(const CGraphicOps& ops, const GR_Box2d& box);
    void OnButtonDown(const UT_Point& point, CCanvas* canvas, const CGraphicOps& ops, bool selectionEmpty);
    // Computes the drag and composes it into out's model matrix; out starts as a copy of ops.
    void OnMouseMove(const UT_Point& point, CCanvas* canvas, const CGraphicOps& ops, const GR_Box2d& box,
                     CGraphicOps& out);
    // The pivot keeps its place in the drawing after a scale or rotation; back to idle.
    void OnButtonUp(const GR_Box2d& newBox);

    void ComputeTranslation(CGraphicOps& out, const GR_Point2d& pointer);
    void ComputeScaling(CGraphicOps& out, const GR_Point2d& pointer);
    void ComputeRotation(CGraphicOps& out, const GR_Point2d& pointer);
    void DragPivotPoint(CGraphicOps& out, const GR_Point2d& pointer);

    UT_String GetUndoString() const;
    // Identity transform and the pivot back at the centre; the mode stays.
    void ResetManipulator();

    void DrawPivotPoint(CGraphicOps& ops, const GR_Box2d& box) const;
    void DrawRotatePath(CGraphicOps& ops, const GR_Box2d& box) const;
    static void GetSelectionRect(const GR_Box2d& box, const CGraphicOps& ops, UT_Rect& rect);

    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    int GetHandle() const { return m_handle; }
    const GR_Matrix2x3& GetTransform() const { return m_transform; }
    const GR_Vector2d& GetPivotOffset() const { return m_pivotOffset; }
    void SetPivotOffset(const GR_Vector2d& offset) { m_pivotOffset = offset; }
    const GR_Point2d& GetWorkingPivot() const { return m_workingPivot; }
    void SetConstrain(bool constrain) { m_constrain = constrain; }

private:
    int m_mode = Idle;
    int m_handle = NoHandle;
    GR_Point2d m_startPoint;
    GR_Point2d m_centre;
    GR_Vector2d m_pivotOffset;
    GR_Point2d m_workingPivot;
    GR_Matrix2x3 m_transform;
    bool m_constrain = false;
};
