/*
 * Moves, scales and rotates a selection by its frame handles, and lets the user drag the pivot.
 * GeometricPicking turns a hit into a mode and records the start point and centre; OnButtonDown
 * falls back to moving when no handle set a mode. OnMouseMove rebuilds m_transform from the whole
 * displacement since the press, and TransformPoint applies it. OnButtonUp adjusts the pivot offset
 * and returns to Idle, so what depends on the mode, such as GetUndoString, has to be asked before
 * it.
 */
#include "app/drawtools/DT_SelectableObjectManipulator.h"

#include "foundation/input/PL_Keyboard.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/strings/UT_String.h"
#include "foundation/units/UT_Point.h"
#include "foundation/units/UT_Rect.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/renderer/VU_Utils.h"
#include "graphics/vector/VS_Vector.h"

#include <cmath>
#include <numbers>

namespace {

constexpr VS_RGBA kHandleColor{64, 128, 255, 255};
constexpr VS_RGBA kHandleFill{255, 255, 255, 255};
// kHandleColor as the line drawing helper takes it: 0x00BBGGRR.
constexpr uint32_t kHandleLineColor = 0x00FF8040u;
constexpr float kKnobDiameter = 8.0f;
constexpr float kHandleSquareSide = 6.0f;

// Both ends are excluded: a value exactly s_hitDistance away is a miss.
bool HandlesNear(int value, int at)
{
    return at - DT_SelectableObjectManipulator::s_hitDistance < value &&
           value < at + DT_SelectableObjectManipulator::s_hitDistance;
}

GR_Point2d HandlesMiddle(const GR_Point2d& p, const GR_Point2d& q)
{
    return p + (q - p) * 0.5;
}

VS_Vector HandlesAt(const GR_Point2d& p)
{
    return VS_Vector(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
}

GR_Point2d HandlesModel(const CGraphicOps& ops, double x, double y)
{
    GR_Point2d model;
    ops.DeviceToModel(GR_Point2d(x, y), model);
    return model;
}

// Zero counts as positive, so multiplying by the sign cannot turn a scale factor into 0.
double HandlesSign(double value)
{
    return value >= 0.0 ? 1.0 : -1.0;
}

} // namespace

// --- Handles ---------------------------------------------------------------------------------------------------------

DT_SelectableObjectManipulator::ContourCanvasObj::ContourCanvasObj(const GR_Box2d& box, const GR_Vector2d& pivotOffset,
                                                                   bool pivotOnly)
    : m_box(box), m_pivotOffset(pivotOffset), m_pivotOnly(pivotOnly)
{
}

// Uses the same rectangle as AnalyzePoint, which keeps the drawn frame and the hit test in step.
void DT_SelectableObjectManipulator::ContourCanvasObj::ComputeBox(UT_Rect& rect, const CGraphicOps& ops) const
{
    GetSelectionRect(m_box, ops, rect);
}

void DT_SelectableObjectManipulator::ContourCanvasObj::Draw(CGraphicOps& ops)
{
    UT_Rect rect;
    ComputeBox(rect, ops);
    // The whole-pixel corners are taken back to model space because the drawing helpers are given
    // model points. In a rotated view the frame therefore stays level with the screen.
    const GR_Point2d topLeft = HandlesModel(ops, rect.Left(), rect.Top());
    const GR_Point2d bottomLeft = HandlesModel(ops, rect.Left(), rect.Bottom());
    const GR_Point2d bottomRight = HandlesModel(ops, rect.Right(), rect.Bottom());
    const GR_Point2d topRight = HandlesModel(ops, rect.Right(), rect.Top());
    if (!m_pivotOnly) {
        if (VS_CanvasObjBuilder* builder = ops.GetVisualBuilder()) {
            builder->SetLineWidth(1.0f);
            // The first corner is repeated at the end so that the fourth segment closes the frame.
            const GR_Point2d outline[] = {topLeft, bottomLeft, bottomRight, topRight, topLeft};
            for (int i = 0; i < 4; ++i)
                VU_Utils::DrawLine(ops, builder, HandlesAt(outline[i]), HandlesAt(outline[i + 1]), kHandleLineColor);
            const GR_Point2d rightMiddle = HandlesMiddle(bottomRight, topRight);
            GR_Vector2d stem;
            ops.DeviceToModel(GR_Vector2d(s_rotateKnobDistance, 0.0), stem);
            GR_Vector2d origin;
            // Subtracting the converted zero vector leaves the pure displacement, even if the
            // conversion adds an offset.
            ops.DeviceToModel(GR_Vector2d(0.0, 0.0), origin);
            const GR_Point2d knob = rightMiddle + (stem - origin);
            VU_Utils::DrawLine(ops, builder, HandlesAt(rightMiddle), HandlesAt(knob), kHandleLineColor);
            VU_Utils::DrawFixedSizeFilledCircle(ops, HandlesAt(knob), kHandleColor, kHandleFill, kKnobDiameter);
            const GR_Point2d squares[] = {topLeft,
                                          bottomLeft,
                                          bottomRight,
                                          topRight,
                                          HandlesMiddle(topLeft, bottomLeft),
                                          HandlesMiddle(bottomLeft, bottomRight),
                                          rightMiddle,
                                          HandlesMiddle(topLeft, topRight)};
            for (const GR_Point2d& square : squares)
                VU_Utils::DrawFixedSizeFilledSquare(ops, HandlesAt(square), 0.0f, kHandleColor, kHandleFill,
                                                    kHandleSquareSide);
        }
    }
    // The offset is in model units and counts from the middle of the frame, so a zero offset puts
    // the pivot at the centre. This part also runs when only the pivot is wanted.
    const GR_Point2d pivot = HandlesMiddle(topLeft, bottomRight) + m_pivotOffset;
    VU_Utils::DrawFixedSizeFilledCircle(ops, HandlesAt(pivot), kHandleColor, kHandleFill, kKnobDiameter);
}

DT_SelectableObjectManipulator::~DT_SelectableObjectManipulator() = default;

// Gives the result of the latest mouse move. OnButtonDown and ResetManipulator set the transform
// to identity, after which points come back unmoved.
GR_Point2d DT_SelectableObjectManipulator::TransformPoint(const GR_Point2d& point) const
{
    return m_transform.Transform(point);
}

void DT_SelectableObjectManipulator::Draw(CGraphicOps& ops, const GR_Box2d& box) const
{
    // The frame is hidden during a gesture, when the mode is not Idle, and during any picking
    // pass.
    if (m_mode != Idle || ops.GetPickingMode() != CGraphicOps::NoPicking || box.IsEmpty())
        return;
    ContourCanvasObj(box, m_pivotOffset, false).Draw(ops);
}

void DT_SelectableObjectManipulator::DrawPivotPoint(CGraphicOps& ops, const GR_Box2d& box) const
{
    ContourCanvasObj(box, m_pivotOffset, true).Draw(ops);
}

void DT_SelectableObjectManipulator::DrawRotatePath(CGraphicOps&, const GR_Box2d&) const {}

void DT_SelectableObjectManipulator::GetSelectionRect(const GR_Box2d& box, const CGraphicOps& ops, UT_Rect& rect)
{
    GR_Box2d device;
    ops.ModelToDevice(GetApropriateBoundingBox(ops, box), device);
    // The casts drop the fraction toward zero, so 10.9 becomes 10 and -10.9 becomes -10.
    rect = UT_Rect(static_cast<int>(device.GetMin().x), static_cast<int>(device.GetMin().y),
                   static_cast<int>(device.GetMax().x), static_cast<int>(device.GetMax().y));
}

// --- Hit test --------------------------------------------------------------------------------------------------------

int DT_SelectableObjectManipulator::AnalyzePoint(const UT_Point& point, const CGraphicOps& ops, const GR_Box2d& box,
                                                 const GR_Point2d& pivot)
{
    UT_Rect rect;
    GetSelectionRect(box, ops, rect);
    const int l = rect.Left();
    const int t = rect.Top();
    const int r = rect.Right();
    const int b = rect.Bottom();
    const int cx = (l + r) / 2;
    const int cy = (t + b) / 2;
    UT_Point pivotDevice;
    ops.ModelToDevice(pivot, pivotDevice);
    // The hot spot of the pointer sits one pixel below where the handles are tested.
    const int x = point.x;
    const int y = point.y - 1;
    // The pivot is tested first, so it can still be grabbed when it lies on top of another handle.
    if (HandlesNear(x, pivotDevice.x) && HandlesNear(y, pivotDevice.y))
        return PivotHandle;
    // The column is settled by x before y is looked at. A point near the left edge but at no
    // handle's height returns NoHandle at once, and in a very narrow box the left column wins over
    // the middle and right ones.
    if (HandlesNear(x, l))
        return HandlesNear(y, t)    ? TopLeft
               : HandlesNear(y, cy) ? LeftMiddle
               : HandlesNear(y, b)  ? BottomLeft
                                    : NoHandle;
    if (HandlesNear(x, cx))
        return HandlesNear(y, t) ? TopMiddle : HandlesNear(y, b) ? BottomMiddle : NoHandle;
    if (HandlesNear(x, r))
        return HandlesNear(y, t)    ? TopRight
               : HandlesNear(y, cy) ? RightMiddle
               : HandlesNear(y, b)  ? BottomRight
                                    : NoHandle;
    // Whole pixels from r + 17 to r + 23 hit the knob. Draw places it by s_rotateKnobDistance,
    // while this test has its own numbers, so change them together.
    if (r + 16 < x && x < r + 24 && HandlesNear(y, cy))
        return RotateKnob;
    return NoHandle;
}

bool DT_SelectableObjectManipulator::GeometricPicking(const UT_Point& point, CGraphicOps& ops, const GR_Box2d& box)
{
    if (box.IsEmpty())
        return false;
    // The centre must be set before the hit test, which finds the pivot from it. OnButtonUp and
    // DragPivotPoint later use the same stored centre.
    m_centre = box.GetCenter();
    ops.DeviceToModel(point, m_startPoint);
    m_handle = AnalyzePoint(point, ops, box, m_centre + m_pivotOffset);
    switch (m_handle) {
    case TopLeft:
    case BottomLeft:
    case TopRight:
    case BottomRight:
        m_mode = ScaleBoth;
        break;
    case LeftMiddle:
    case RightMiddle:
        m_mode = ScaleHorizontal;
        break;
    case TopMiddle:
    case BottomMiddle:
        m_mode = ScaleVertical;
        break;
    case RotateKnob:
        m_mode = RotateMode;
        break;
    case PivotHandle:
        m_mode = PivotDrag;
        break;
    default:
        // On a miss the mode is left alone, so an idle manipulator stays Idle and OnButtonDown can
        // start a move.
        return false;
    }
    // Has to follow the switch, because the fixed point depends on both the mode and the handle.
    CalculatePivot(ops, box);
    return true;
}

// Finds the point that stays put during the gesture. It runs again on each mouse move, so pressing
// or releasing Alt takes effect in the middle of a drag. Moving and pivot dragging leave
// m_workingPivot as it was.
void DT_SelectableObjectManipulator::CalculatePivot(const CGraphicOps& ops, const GR_Box2d& box)
{
    GR_Box2d device;
    ops.ModelToDevice(GetApropriateBoundingBox(ops, box), device);
    // In device space b is the top left corner, a the bottom right, c the bottom left and d the
    // top right. Scaling holds the corner or edge opposite the grabbed handle: TopLeft holds a,
    // and LeftMiddle holds the middle of d and a.
    const GR_Point2d b = HandlesModel(ops, device.GetMin().x, device.GetMin().y);
    const GR_Point2d a = HandlesModel(ops, device.GetMax().x, device.GetMax().y);
    const GR_Point2d c = HandlesModel(ops, device.GetMin().x, device.GetMax().y);
    const GR_Point2d d = HandlesModel(ops, device.GetMax().x, device.GetMin().y);
    const bool alt = PL_Keyboard::Flags(true).IsAlternatePressed();
    const GR_Point2d userPivot = m_centre + m_pivotOffset;
    switch (m_mode) {
    case ScaleBoth:
        if (alt)
            m_workingPivot = userPivot;
        else if (m_handle == TopLeft)
            m_workingPivot = a;
        else if (m_handle == BottomLeft)
            m_workingPivot = d;
        else if (m_handle == TopRight)
            m_workingPivot = c;
        else if (m_handle == BottomRight)
            m_workingPivot = b;
        break;
    case ScaleHorizontal:
        if (alt)
            m_workingPivot = userPivot;
        else if (m_handle == LeftMiddle)
            m_workingPivot = HandlesMiddle(d, a);
        else if (m_handle == RightMiddle)
            m_workingPivot = HandlesMiddle(b, c);
        break;
    case ScaleVertical:
        if (alt)
            m_workingPivot = userPivot;
        else if (m_handle == TopMiddle)
            m_workingPivot = HandlesMiddle(c, a);
        else if (m_handle == BottomMiddle)
            m_workingPivot = HandlesMiddle(b, d);
        break;
    case RotateMode:
        // Alt works the other way round here: rotation normally turns about the user's pivot, and
        // Alt switches it to the centre.
        m_workingPivot = alt ? m_centre : userPivot;
        break;
    default:
        break;
    }
}

// --- Gesture ---------------------------------------------------------------------------------------------------------

void DT_SelectableObjectManipulator::OnButtonDown(const UT_Point& point, CCanvas*, const CGraphicOps& ops,
                                                  bool selectionEmpty)
{
    // A mode already set by GeometricPicking is kept, along with its start point.
    if (m_mode == Idle) {
        m_mode = MoveMode;
        ops.DeviceToModel(point, m_startPoint);
    }
    m_transform.Identity();
    // With nothing selected there is nothing to drag, and Idle makes OnMouseMove return before it
    // touches its output.
    if (selectionEmpty)
        m_mode = Idle;
}

void DT_SelectableObjectManipulator::OnMouseMove(const UT_Point& point, CCanvas*, const CGraphicOps& ops,
                                                 const GR_Box2d& box, CGraphicOps& out)
{
    if (m_mode == Idle)
        return;
    CalculatePivot(ops, box);
    GR_Point2d pointer;
    ops.DeviceToModel(point, pointer);
    // Each move starts again from the unmodified ops, since the transform covers the whole drag.
    // Building on the previous output would apply it twice.
    out = ops;
    switch (m_mode) {
    case MoveMode:
    case CopyMode:
        ComputeTranslation(out, pointer);
        break;
    case ScaleHorizontal:
    case ScaleVertical:
    case ScaleBoth:
        ComputeScaling(out, pointer);
        break;
    case RotateMode:
        ComputeRotation(out, pointer);
        break;
    case PivotDrag:
        DragPivotPoint(out, pointer);
        break;
    default:
        break;
    }
}

void DT_SelectableObjectManipulator::OnButtonUp(const GR_Box2d& newBox)
{
    // The range test relies on the enum's order: the scale modes and RotateMode must stay together
    // between these two ends.
    if (m_mode >= ScaleHorizontal && m_mode <= RotateMode && !newBox.IsEmpty()) {
        const GR_Point2d newCentre = newBox.GetCenter();
        // Keeps the pivot at the same model point although the box centre has moved. With a centre
        // at 10 and an offset of 2 the pivot is at 12; a new centre at 15 makes the offset -3,
        // which is 12 again. A plain move skips this, so the pivot travels with the selection.
        m_pivotOffset = m_pivotOffset + (m_centre - newCentre);
    }
    m_mode = Idle;
}

void DT_SelectableObjectManipulator::ComputeTranslation(CGraphicOps& out, const GR_Point2d& pointer)
{
    m_transform = GR_Matrix2x3::CreateTranslate(pointer - m_startPoint);
    out.TransformModel(m_transform);
}

// Works in device space so that the factors follow the sides of the frame on screen, then converts
// the finished matrix to model space. Each factor is the pointer's distance from the fixed point
// over the start point's distance. With the fixed point at 100 and the start at 200, a pointer at
// 250 gives 1.5, and one at 50 gives -0.5, which mirrors the selection.
void DT_SelectableObjectManipulator::ComputeScaling(CGraphicOps& out, const GR_Point2d& pointer)
{
    GR_Point2d p;
    GR_Point2d q;
    GR_Point2d s;
    out.ModelToDevice(pointer, p);
    out.ModelToDevice(m_workingPivot, q);
    out.ModelToDevice(m_startPoint, s);
    double sx = 1.0;
    double sy = 1.0;
    // A pointer level with the fixed point counts as one unit away, so a factor never becomes 0.
    if ((m_mode == ScaleHorizontal || m_mode == ScaleBoth) && s.x - q.x != 0.0)
        sx = (p.x - q.x == 0.0 ? 1.0 : p.x - q.x) / (s.x - q.x);
    if ((m_mode == ScaleVertical || m_mode == ScaleBoth) && s.y - q.y != 0.0)
        sy = (p.y - q.y == 0.0 ? 1.0 : p.y - q.y) / (s.y - q.y);
    // Shift keeps the proportions. At a corner the larger magnitude wins and each axis keeps its
    // sign, so -2 and 1.5 become -2 and 2.
    if (PL_Keyboard::Flags(true).IsShiftPressed()) {
        if (m_mode == ScaleBoth) {
            if (std::abs(sx) > std::abs(sy))
                sy = std::abs(sx) * HandlesSign(sy);
            else
                sx = std::abs(sy) * HandlesSign(sx);
        } else if (m_mode == ScaleHorizontal) {
            // A side handle passes on the magnitude alone, so pulling it past the fixed point
            // mirrors its own axis and not the other.
            sy = std::abs(sx);
        } else if (m_mode == ScaleVertical) {
            sx = std::abs(sy);
        }
    }
    // Moves the fixed point to the origin, scales, and moves it back, so that point does not
    // shift.
    GR_Matrix2x3 device = GR_Matrix2x3::CreateTranslate(GR_Vector2d(-q.x, -q.y));
    device.Scale(GR_Vector2d(sx, sy));
    device.Translate(GR_Vector2d(q.x, q.y));
    out.DeviceToModel(device, m_transform);
    out.TransformModel(m_transform);
}

void DT_SelectableObjectManipulator::ComputeRotation(CGraphicOps& out, const GR_Point2d& pointer)
{
    GR_Vector2d a = m_startPoint - m_workingPivot;
    GR_Vector2d c = pointer - m_workingPivot;
    const double lengthA = std::hypot(a.x, a.y);
    const double lengthC = std::hypot(c.x, c.y);
    // A zero-length arm, with the start or the pointer exactly on the pivot, is not divided. It
    // makes norms 0, both arguments of atan2 0, and the rotation none.
    if (lengthA != 0.0)
        a = a * (1.0 / lengthA);
    if (lengthC != 0.0)
        c = c * (1.0 / lengthC);
    const double norms = std::hypot(a.x, a.y) * std::hypot(c.x, c.y);
    const double x = norms == 0.0 ? 0.0 : (a.x * c.x + a.y * c.y) / norms;
    // This is the cross product with its sign turned, so beta is the negative of the angle from
    // start to pointer. From (1,0) to (0,1) it is -90 degrees, and CreateRotate(-beta) below turns
    // by +90.
    const double y = norms == 0.0 ? 0.0 : (c.x * a.y - c.y * a.x) / norms;
    double beta = std::atan2(y, x);
    if (m_constrain) {
        constexpr double degree = std::numbers::pi / 180.0;
        // Snaps to the nearest multiple of 15 degrees: 22 gives 15 and 23 gives 30.
        beta = std::floor(beta / degree / 15.0 + 0.5) * 15.0 * degree;
    }
    m_transform = GR_Matrix2x3::CreateTranslate(GR_Vector2d(-m_workingPivot.x, -m_workingPivot.y)) *
                  GR_Matrix2x3::CreateRotate(-beta) *
                  GR_Matrix2x3::CreateTranslate(GR_Vector2d(m_workingPivot.x, m_workingPivot.y));
    out.TransformModel(m_transform);
}

void DT_SelectableObjectManipulator::DragPivotPoint(CGraphicOps&, const GR_Point2d& pointer)
{
    // Stored relative to the centre, so the pivot lands right on the pointer. The identity
    // transform keeps the selected objects still meanwhile.
    m_pivotOffset = pointer - m_centre;
    m_transform.Identity();
}

// The name follows the current mode. Idle and a pivot drag give a default UT_String, as neither
// changes the drawing.
UT_String DT_SelectableObjectManipulator::GetUndoString() const
{
    switch (m_mode) {
    case MoveMode:
        return UT_LoadString("IDS_DT_MOVE_OBJECT", "DT_Strings");
    case CopyMode:
        return UT_LoadString("IDS_DT_COPY_OBJECT", "DT_Strings");
    case ScaleHorizontal:
    case ScaleVertical:
    case ScaleBoth:
        return UT_LoadString("IDS_DT_SCALE_OBJECT", "DT_Strings");
    case RotateMode:
        return UT_LoadString("IDS_DT_ROTATE_OBJECT", "DT_Strings");
    default:
        return UT_String();
    }
}

// Puts the pivot back on the box centre. The mode, the start point and the stored centre are not
// touched, so this does not end a gesture.
void DT_SelectableObjectManipulator::ResetManipulator()
{
    m_transform.Identity();
    m_pivotOffset = GR_Vector2d(0.0, 0.0);
}
