/*
 * Turns an element or a peg around its pivot, and moves that pivot, while the user drags handles
 * in the camera view. Drawing computes the pivot and handle positions in world space and stores
 * them; MoveHandle measures the pointer against those stored positions, so a drawing has to come
 * before a drag step. Initialize copies the starting state, MoveHandle edits the model live, and
 * Finalize puts the start back and executes one undoable command with the result. Elements hold a
 * single rotation and pivot, whereas pegs hold functions over time, so peg steps restore or shift
 * whole curves.
 */
#include "document/commands/DC_InteractiveRotateCommand.h"

#include "document/commands/DC_CameraElementCommand.h"
#include "document/commands/DC_UpdatePegCommand.h"
#include "document/commands/SP_ToolContext.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/SP_Utils.h"
#include "document/motion/SceneKeyPreferences.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/planning/SP_PickableObjects.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "foundation/input/PL_Keyboard.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_PickingColorTransform.h"
#include "graphics/renderer/VU_Circle.h"

#include <algorithm>
#include <cmath>
#include <numbers>
using Peg = AS_PegLevelObj;

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kSilver = 0xC0C0C0;
constexpr uint32_t kPivotGreen = 0x009600;
constexpr uint32_t kDarkGreen = 0x004000;
constexpr uint32_t kGreen = 0x008000;
constexpr uint32_t kTeal = 0x969600;
constexpr uint32_t kWhite = 0xFFFFFF;
// One dot per four pixels of the axis' length on screen.
constexpr float kDepthDotsPerPixel = 0.25f;
constexpr int kDepthDotPixels = 8;
constexpr int kDepthDotDetail = 3;
constexpr double kHandlePixels = 10.0;
constexpr int kCircleDetail = 5;
constexpr double kSnapStep = 15.0;
// One segment of the cue's arc per this many degrees.
constexpr double kCueDegreesPerSegment = 2.0;
constexpr double kCueMinimumAngle = 3.0;
constexpr double kCueArrowAngle = 13.0;
constexpr int kCueArrowPixels = 7;
const VS_Vector kZAxis(0.0f, 0.0f, 1.0f);

double RotateRadians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// The sign is the opposite of the turn PivotFollowingDrag applies for the same angle, so this
// matrix takes a rotated arm back to its unrotated direction. Whole turns are removed before the
// narrowing to float, to keep precision: 725 degrees becomes -5.
VS_Matrix ZRotation(double degrees)
{
    VS_Matrix rotation;
    rotation.RotateZMatrix(static_cast<float>(RotateRadians(std::fmod(-degrees, 360.0))));
    return rotation;
}

void Line(VS_CanvasObjBuilder* builder, VS_RGBA color, const VS_Vector& from, const VS_Vector& to)
{
    builder->AddColor(color);
    builder->BeginPolyline();
    builder->AddVertice(from);
    builder->AddVertice(to);
    builder->EndObject();
}

VS_Matrix ParentMatrixOf(AS_DopeSheetLevelObj* level, int frame)
{
    VS_Matrix parent;
    SP_Utils::GetParentMatrix(parent, frame, level);
    return parent;
}

} // namespace

// Shared -------------------------------------------------------------------------------------------------------------

bool DC_InteractiveRotateCommand::IsVisibleAt(AS_DopeSheetLevelObj* level, int frame)
{
    // Both ends count: a level on frames 5 to 10 is visible at 5 and at 10. A null level is
    // visible nowhere, which lets callers pass the current level unchecked.
    return level && level->FirstFrame() <= frame && frame <= level->LastFrame();
}

// A parent mirrored along one axis reverses the sense of rotation, so the angle changes sign:
// scaling (-1, 1) turns 30 into -30. Mirrored along both axes the product is positive and the
// angle stays, as that amounts to a half turn. The same call serves model angles on their way to
// the screen and dragged angles on their way to the model, since negating twice gives the
// original.
void DC_InteractiveRotateCommand::AdjustForScaling(int frame, AS_DopeSheetLevelObj* level, double& angle)
{
    const VS_Vector scaling = ParentMatrixOf(level, frame).GetScaling();
    if (scaling.x * scaling.y < 0.0f)
        angle = -angle;
}

// Signed turn in degrees from the handle's direction to the pointer's, positive clockwise with y
// pointing up. With the pivot at the origin, the handle at (1, 0) and the pointer at (0, -1), the
// cross product's z is 1 and the dot product 0, giving 90. Pointer and handle must both differ
// from the pivot, or there is no direction to normalise.
double DC_InteractiveRotateCommand::AngleTowards(const VS_Vector& pointer, const VS_Vector& pivot,
                                                 const VS_Vector& handle, bool snap)
{
    const VS_Vector a = (pointer - pivot).Normalize();
    const VS_Vector b = (handle - pivot).Normalize();
    double angle = std::atan2(CrossProduct(a, b).z, DotProduct(a, b)) * 180.0 / std::numbers::pi;
    if (snap) {
        // For a positive angle the remainder decides the direction: 37 leaves 7 and goes down to
        // 30, 38 leaves 8, more than 7.5, and goes up to 45. What snaps is the turn away from the
        // given handle, not the resulting rotation, so an object that starts at 7 degrees goes to
        // 22 and then 37.
        const double rest = static_cast<float>(std::fmod(angle, kSnapStep));
        angle += rest > kSnapStep / 2 ? kSnapStep - rest : -rest;
    }
    return angle;
}

void DC_InteractiveRotateCommand::DrawHandleSquare(CGraphicOps& ops, const VS_Vector& centre, double angle, int handle)
{
    DC_PickableHandleScope pickable(ops, IsPickingPass(), handle);
    SP_Utils::DrawFixedSizeFilledSquare(ops, centre, angle, ops.ApplyColor(kBlack), kHandlePixels);
}

// Solves for the pivot that makes a rotated object follow the pointer although its position stays
// put. In parent space, with R the object's scale and rotation, a pivot p shifts the object by p -
// pR; the wanted shift is that of the start pivot p0 plus the pointer's movement b - a.
// Rearranged, this is p(R - I) = (a - b) - p0 + p0R, with the right side in g. A false result
// leaves the output pivot untouched.
bool DC_InteractiveRotateCommand::PivotFollowingDrag(CGraphicOps& ops, const DraggedObject& object,
                                                     const VS_Vector& pointer, C3DPoint& pivot) const
{
    constexpr double kMinimumTurn = 10.0;
    const double turn = std::fmod(object.rotation, 360.0);
    VS_Matrix inverseParent;
    if (std::fabs(turn) < kMinimumTurn || !inverseParent.MatrixInverse(object.parent))
        return false;
    const VS_Matrix toObject =
        inverseParent * VS_Matrix::CreateTranslate(
                            VS_Vector(-object.position.GetX(), -object.position.GetY(), -object.position.GetZ()));
    // The mouse-down point is in device coordinates and borrows the depth of the object's origin.
    // The pointer then takes the resulting world z, which keeps both points at one depth.
    VS_Vector deviceOrigin;
    ops.WorldToDevice((object.matrix * object.parent).TransformVector(VS_Vector()), deviceOrigin);
    VS_Vector down;
    ops.DeviceToWorld(VS_Vector(m_mouseDownPoint.x, m_mouseDownPoint.y, deviceOrigin.z), down);
    const VS_Vector a = toObject.TransformVector(down);
    const VS_Vector b = toObject.TransformVector(VS_Vector(pointer.x, pointer.y, down.z));

    VS_Matrix r;
    r.Scale(static_cast<float>(object.scaleX), static_cast<float>(object.scaleY), 1.0f);
    r.RotateZ(static_cast<float>(RotateRadians(turn)));
    const VS_Vector p0(object.startPivot.GetX(), object.startPivot.GetY(), object.startPivot.GetZ());
    const VS_Vector g = (a - b) - p0 + r.TransformVector(p0);
    VS_Matrix k = r;
    // Subtracts the identity in x and y; z keeps its 1 so that the matrix can still be inverted.
    // For an unscaled half turn both entries become -2, so with the start pivot at the origin a
    // drag of (4, 0) in parent space gives g = (-4, 0) and a pivot of (2, 0), half as far as the
    // pointer went.
    k[0] -= 1.0f;
    k[5] -= 1.0f;
    VS_Matrix inverseK;
    if (!inverseK.MatrixInverse(k))
        return false;
    const VS_Vector p = inverseK.TransformVector(g);
    pivot = C3DPoint(p.x, p.y, 0.0f);
    return true;
}

// The handles are computed in world coordinates, so the model matrix must not be applied to them
// again. There is one slot for the saved matrix: calls must not nest, and once this has run
// EndWorldDrawing has to run too.
void DC_InteractiveRotateCommand::BeginWorldDrawing(CGraphicOps& ops)
{
    m_savedModelMatrix = ops.GetModelMatrix();
    ops.SetModelMatrix(VS_Matrix());
}

void DC_InteractiveRotateCommand::EndWorldDrawing(CGraphicOps& ops)
{
    ops.SetModelMatrix(m_savedModelMatrix);
}

// Draws the arm, a silver line to where it would lie without rotation, the cue between the two and
// the circle, and returns where the handle ended up. That can differ from armEnd, so callers must
// store the returned point for the drag.
VS_Vector DC_InteractiveRotateCommand::DrawRotationArmsAndCircle(CGraphicOps& ops, VS_CanvasObjBuilder* builder,
                                                                 const VS_Vector& pivot, const VS_Vector& armEnd,
                                                                 double angle)
{
    const VS_Matrix rotation = ZRotation(angle);
    VS_Vector handle = armEnd;
    VS_Vector devicePivot, deviceHandle;
    ops.WorldToDevice(pivot, devicePivot);
    ops.WorldToDevice(handle, deviceHandle);
    const VS_Vector d = deviceHandle - devicePivot;
    const float length = std::hypot(d.x, d.y);
    const bool stretched = length < s_minimumArmPixels;
    if (stretched) {
        // An arm shorter than s_minimumArmPixels on screen keeps its direction but is lengthened
        // to 1 / 0.02 = 50 pixels. Under one pixel there is no usable direction, as when pivot and
        // origin coincide; the x axis passed through the rotation matrix then stands in, which
        // also avoids dividing by zero.
        const VS_Vector direction = length >= 1.0f ? VS_Vector(d.x, d.y, 0.0f) / length
                                                   : rotation.TransformFloatingVector(VS_Vector(1.0f, 0.0f, 0.0f));
        VS_Vector world;
        ops.DeviceToWorld(devicePivot + direction / 0.02f, world);
        handle = VS_Vector(world.x, world.y, armEnd.z);
    }
    Line(builder, ops.ApplyColor(kBlack), pivot, handle);

    const VS_Vector arm = handle - pivot;
    const VS_Vector turned = rotation.TransformFloatingVector(arm);
    const VS_Vector referenceEnd(pivot.x + turned.x, pivot.y + turned.y, pivot.z);
    Line(builder, ops.ApplyColor(kSilver), pivot, referenceEnd);
    DrawRotationCue(ops, builder, pivot, referenceEnd, handle, angle);
    // Uses armEnd rather than the lengthened handle, so the anchor marks the place the object's
    // origin would take at zero rotation.
    SP_Utils::DrawAnchor(ops, pivot + rotation.TransformFloatingVector(armEnd - pivot));

    // The darker green tells that the arm was lengthened and the radius is not the real distance.
    builder->AddColor(ops.ApplyColor(stretched ? kDarkGreen : kGreen));
    VU_Circle().Build(builder, pivot, kZAxis, arm.Magnitude(), kCircleDetail);
    return handle;
}

// Shows the turn as an arc at half the arm's length, from the reference line to the arm, with an
// arrowhead once the angle leaves room for it. A full turn or more becomes a closed circle;
// elements pass an angle already reduced below 360, so that happens for pegs.
void DC_InteractiveRotateCommand::DrawRotationCue(CGraphicOps& ops, VS_CanvasObjBuilder* builder,
                                                  const VS_Vector& pivot, const VS_Vector& referenceEnd,
                                                  const VS_Vector& handle, double angle)
{
    const VS_Vector a = (referenceEnd - pivot) / 2.0f;
    const VS_Vector b = (handle - pivot) / 2.0f;
    const float radius = a.Magnitude();
    if (std::fabs(angle) >= 360.0) {
        VU_Circle().Build(builder, pivot, kZAxis, radius, kCircleDetail);
    } else {
        if (std::fabs(angle) < kCueMinimumAngle)
            return;
        const double sweep = std::fmod(angle, 360.0);
        // At least 3 degrees remain here, and 3 / 2 truncates to 1, so the division by segments
        // below cannot be by zero. A sweep of 90 gives 45 segments and 46 vertices; a positive one
        // is subtracted from the start and runs clockwise with y pointing up.
        const int segments = std::abs(static_cast<int>(sweep / kCueDegreesPerSegment));
        const double start = std::atan2(a.y, a.x);
        builder->BeginPolyline();
        for (int i = 0; i <= segments; ++i) {
            const double t = start - (static_cast<double>(i) / segments) * RotateRadians(sweep);
            builder->AddVertice(VS_Vector(pivot.x + radius * static_cast<float>(std::cos(t)),
                                          pivot.y + radius * static_cast<float>(std::sin(t)), pivot.z));
        }
        builder->EndObject();
    }
    if (std::fabs(angle) < kCueArrowAngle)
        return;
    // The arrowhead's tip lies on the arm and its base on the side the arc comes from. For an arm
    // along +x and a positive angle, across points to +y, from where the clockwise arc arrives.
    VS_Vector across = angle > 0 ? VS_Vector(-b.y, b.x, 0.0f) : VS_Vector(b.y, -b.x, 0.0f);
    VS_Vector span;
    // Seven pixels measured at the handle keep the arrowhead the same size on screen whatever the
    // zoom.
    SP_Utils::ScreenSizeToWorld(ops, handle, kCueArrowPixels, 0, span);
    const float size = span.Magnitude();
    across = across.Normalize() * size;
    const VS_Vector middle = handle - b;
    const VS_Vector along = b.Normalize() * (size / 2.0f);
    builder->BeginTriangleStrip();
    builder->AddVertice(middle + across + along);
    builder->AddVertice(middle + across - along);
    builder->AddVertice(middle);
    builder->EndObject();
}

// Element ------------------------------------------------------------------------------------------------------------

bool DC_InteractiveRotateElementCommand::SetLevelObj(AS_DopeSheetLevelObj* level)
{
    m_level = level;
    m_element = dynamic_cast<AS_BaseLevelElement*>(level);
    if (!m_element)
        m_level = nullptr;
    return m_element != nullptr;
}

// Null ends the drag of the element. An element other than the held one is refused and whatever
// was set before stays, so this has to come after SetLevelObj or Initialize.
bool DC_InteractiveRotateElementCommand::SetDraggedElement(AS_BaseLevelElement* element)
{
    if (element && element != m_level)
        return false;
    m_draggedElement = element;
    return true;
}

VS_Vector DC_InteractiveRotateElementCommand::GetPivotWorldCoordinates(CGraphicOps& /*ops*/)
{
    return m_pivotPosition;
}

void DC_InteractiveRotateElementCommand::Initialize(CAnimationSetObj* animationSet, AS_DopeSheetLevelObj* level)
{
    SetAnimationSet(animationSet);
    SetLevelObj(level);
    SetActive(true);
    m_accumulatedAngle = 0.0;
    if (m_element) {
        m_startPivot = m_element->GetRotationPivot();
        m_startRotation = m_element->GetRotation();
    }
}

// Reads the element's matrix while its scales are set to 1, so that pivot and arm are not
// stretched by the element's own scaling. The model is really changed in between: both scales have
// to be put back before the method can return.
VS_Matrix DC_InteractiveRotateElementCommand::UnscaledWorldMatrix(int frame)
{
    const double scaleNS = m_element->GetScaleNS();
    const double scaleEW = m_element->GetScaleEW();
    m_element->SetScaleNS(1.0);
    m_element->SetScaleEW(1.0);
    VS_Matrix own;
    m_element->GetMatrix(own, frame);
    m_element->SetScaleNS(scaleNS);
    m_element->SetScaleEW(scaleEW);
    return own * ParentMatrixOf(m_element, frame);
}

void DC_InteractiveRotateElementCommand::Draw(CGraphicOps& ops, bool canRotate)
{
    const int frame = DC_Interactive::CurrentFrame();
    AS_BaseLevelElement* element = AS_GlobalCellIteratorObservable.GetCurrentBaseLevelElementPtr();
    VS_Canvas* builder = ops.GetVisualBuilder();
    // The target is the current element of the global iterator, not the level given to Initialize,
    // and SetLevelObj below switches to it. Returning early leaves the pivot and handle positions
    // stored by the previous drawing.
    if (ops.CurrentViewType() != VL_View::CameraView || !builder || !IsVisibleAt(element, frame))
        return;
    SetLevelObj(element);
    BeginWorldDrawing(ops);
    const VS_Matrix world = UnscaledWorldMatrix(frame);
    const C3DPoint& pivot = m_element->GetRotationPivot();
    const VS_Vector pivotWorld = world.TransformVector(VS_Vector(pivot.GetX(), pivot.GetY(), 0.0f));
    const VS_Vector origin = world.TransformVector(VS_Vector());
    double angle = std::fmod(m_element->GetRotation(), 360.0);
    AdjustForScaling(frame, m_element, angle);
    // Without rotation the handle position falls back to the element's origin, while the pivot is
    // still drawn and can be picked.
    m_handlePosition = origin;
    if (canRotate) {
        m_handlePosition = DrawRotationArmsAndCircle(ops, builder, pivotWorld, origin, angle);
        DrawHandleSquare(ops, m_handlePosition, -angle, s_rotationHandle);
    }
    {
        DC_PickableHandleScope pickable(ops, IsPickingPass(), s_pivotHandle);
        SP_Utils::DrawPivotPoint(ops, pivotWorld, ops.ApplyColor(kPivotGreen), kHandlePixels, IsPickingPass());
    }
    m_pivotPosition = pivotWorld;
    EndWorldDrawing(ops);
}

// Three kinds of drag arrive here, tested in this order: the element itself is dragged and the
// pivot is solved from its movement, the pivot handle is dragged, or the rotation handle is. Both
// pivot cases keep the pivot's z.
VS_Vector DC_InteractiveRotateElementCommand::MoveHandle(CGraphicOps& ops, const VS_Vector& worldPoint, bool snap)
{
    if (!m_element)
        return worldPoint;
    const int frame = DC_Interactive::CurrentFrame();
    if (m_draggedElement) {
        DraggedObject object;
        object.scaleX = m_element->GetScaleEW();
        object.scaleY = m_element->GetScaleNS();
        object.rotation = m_element->GetRotation();
        // The start pivot pairs with the mouse-down point: each solution covers the whole drag so
        // far, so the steps do not add up errors.
        object.startPivot = m_startPivot;
        object.position = m_element->GetOffset();
        m_element->GetMatrix(object.matrix, frame);
        object.parent = ParentMatrixOf(m_element, frame);
        C3DPoint pivot;
        if (PivotFollowingDrag(ops, object, worldPoint, pivot)) {
            C3DPoint rotationPivot = m_element->GetRotationPivot();
            rotationPivot.SetX(pivot.GetX());
            rotationPivot.SetY(pivot.GetY());
            m_element->SetRotationPivot(rotationPivot);
            NotifyChange(m_element, DC_Interactive::kElementKind);
        }
        return worldPoint;
    }
    m_pivotMode = m_selectedHandle == s_pivotHandle ? 1 : 0;
    if (m_pivotMode) {
        const C3DPoint& position = m_element->GetOffset();
        // A turn about the pivot leaves the pivot in place, so rotation and scale are left out,
        // and the element's offset and parent alone relate the pointer to pivot coordinates.
        // Without an inverse the pivot stays where it is.
        const VS_Matrix world =
            VS_Matrix::CreateTranslate(VS_Vector(position.GetX(), position.GetY(), position.GetZ())) *
            ParentMatrixOf(m_element, frame);
        VS_Matrix inverse;
        if (!inverse.MatrixInverse(world))
            return worldPoint;
        const VS_Vector local = inverse.TransformVector(worldPoint);
        C3DPoint pivot = m_element->GetRotationPivot();
        pivot.SetX(local.x);
        pivot.SetY(local.y);
        m_element->SetRotationPivot(pivot);
        NotifyChange(m_element, DC_Interactive::kElementKind);
        return local;
    }
    const VS_Vector toPointer = worldPoint - m_pivotPosition;
    // A pointer on the pivot has no direction to turn to, so the step is dropped.
    if (toPointer.Magnitude() < 1e-15f)
        return m_handlePosition;
    const VS_Vector handle = m_pivotPosition + toPointer.Normalize() * (m_handlePosition - m_pivotPosition).Magnitude();
    // This is the turn since the stored handle position, which has to be refreshed between steps,
    // as Draw does; otherwise the same movement is added again. With snapping, a small positive
    // turn gives 0 and the handle rests until the pointer is more than 7.5 degrees away; then 15
    // is added at once.
    double angle = AngleTowards(worldPoint, m_pivotPosition, m_handlePosition, snap);
    AdjustForScaling(frame, m_element, angle);
    m_accumulatedAngle += angle;
    // Kept within a turn of the start however many turns are dragged.
    const double rotation = std::fmod(m_startRotation + m_accumulatedAngle, 360.0);
    // Rewritten to match the reduced rotation: a start of 350 and a drag of 20 give 370, reduced
    // to 10, and the accumulated angle becomes -340. A further 5 then gives 350 - 335 = 15.
    m_accumulatedAngle = rotation - m_startRotation;
    m_element->SetRotation(rotation);
    NotifyChange(m_element, DC_Interactive::kElementKind);
    return handle;
}

void DC_InteractiveRotateElementCommand::Finalize(SP_ToolContext& context)
{
    if (m_element) {
        DC_UpdateElementCommand::stElementData_t data;
        auto kind = DC_UpdateElementCommand::eRotate;
        // Dragging the element changes its pivot and not its rotation, so it is recorded like a
        // drag of the pivot handle. In both branches the new value is read before the start value
        // goes back in; the command then finds the element as it was at button down, the state
        // undo has to return to.
        if (m_draggedElement || m_pivotMode) {
            const C3DPoint pivot = m_element->GetRotationPivot();
            data.x = pivot.GetX();
            data.y = pivot.GetY();
            data.z = pivot.GetZ();
            m_element->SetRotationPivot(m_startPivot);
            kind = DC_UpdateElementCommand::eRotationPivot;
        } else {
            data.value = m_element->GetRotation();
            m_element->SetRotation(m_startRotation);
        }
        DC_UpdateElementCommand command(GetAnimationSet(), m_element->GetLevelId(), kind, data,
                                        DC_Interactive::CurrentSceneId(GetAnimationSet()));
        DC_Interactive::ExecuteLabelled(context.GetUndoRedoManager(), command);
    }
    m_draggedElement = nullptr;
    SetActive(false);
}

// Peg ----------------------------------------------------------------------------------------------------------------

DC_InteractiveRotatePegCommand::DC_InteractiveRotatePegCommand(SPO_SettingsMgr* settings)
    : DC_InteractiveRotateCommand(settings)
{
}

// Defined here because destroying the saved function copies needs their complete classes.
DC_InteractiveRotatePegCommand::~DC_InteractiveRotatePegCommand() = default;

bool DC_InteractiveRotatePegCommand::SetLevelObj(AS_DopeSheetLevelObj* level)
{
    m_level = level;
    m_peg = dynamic_cast<AS_PegLevelObj*>(level);
    if (!m_peg)
        m_level = nullptr;
    return m_peg != nullptr;
}

// Accepts an element whose parent in the composition order is the held peg, so the peg has to be
// set first. A refusal keeps the earlier dragged element; null clears it.
bool DC_InteractiveRotatePegCommand::SetDraggedElement(AS_BaseLevelElement* element)
{
    if (!element) {
        m_draggedElement = nullptr;
        return true;
    }
    const AS_SPCompositionOrder* order = AS_GlobalCellIteratorObservable.GetCompositionOrder();
    if (!m_peg || !order || SP_Utils::FindParentInOrder(*order, element->GetLevelId()).level != m_peg)
        return false;
    m_draggedElement = element;
    return true;
}

VS_Vector DC_InteractiveRotatePegCommand::GetPivotWorldCoordinates(CGraphicOps& /*ops*/)
{
    VS_Vector pivot = m_pivotPosition;
    // Handles above the peg's own come in pairs per child: 2 and 3 give index 0, 4 and 5 give
    // index 1. Lower numbers wrap to a huge index, which the comparison with s_rotationHandle and
    // the bounds test keep from being used. The child contributes its depth, while x and y stay
    // those of the peg's pivot.
    const std::size_t child = static_cast<std::size_t>(m_selectedHandle / 2 - 1);
    if (m_selectedHandle > s_rotationHandle && child < m_childPositions.size())
        pivot.z = m_childPositions[child].z;
    return pivot;
}

void DC_InteractiveRotatePegCommand::Initialize(CAnimationSetObj* animationSet, AS_DopeSheetLevelObj* level)
{
    SetAnimationSet(animationSet);
    SetLevelObj(level);
    SetActive(true);
    m_accumulatedAngle = 0.0;
    // The next drawing gathers these anew; until then a child's handle falls back to the peg's
    // stored positions.
    m_childPositions.clear();
    m_lastFrameReached = 0;
    if (m_peg) {
        AS_CommonPegLevel::Attributes& f = DC_Interactive::PegFunctions(*m_peg);
        m_savedRotation = DC_Interactive::CopyOf(f.rotationAngle.Get());
        m_savedPivotPath = DC_Interactive::CopyOf(f.pivotPath.Get());
    }
}

// Also makes the current peg the held one. When it returns false, neither the outputs nor the held
// peg have changed. The matrix carries the peg's translation and rotation without its own scale.
bool DC_InteractiveRotatePegCommand::PivotAndOrigin(CGraphicOps& ops, int frame, VS_Matrix& matrix, VS_Vector& local,
                                                    VS_Vector& pivot, VS_Vector& origin)
{
    AS_PegLevelObj* peg = AS_GlobalCellIteratorObservable.GetCurrentPegLevelPtr();
    if (ops.CurrentViewType() != VL_View::CameraView || !ops.GetVisualBuilder() || !IsVisibleAt(peg, frame))
        return false;
    SetLevelObj(peg);
    VS_Matrix own;
    m_peg->GetTranslationRotationMatrix(own, frame);
    matrix = own * ParentMatrixOf(m_peg, frame);
    local = VS_Vector();
    // A pivot meant for scaling takes no part in rotation, so local stays at zero: pivot and
    // origin coincide, and the arm has no length until it is stretched for drawing.
    if (!DC_Interactive::PegFunctions(*m_peg).pivotAppliesToScaling) {
        const C3DPoint value = m_peg->GetPegPivotPointValueAt(frame, false);
        local = VS_Vector(value.GetX(), value.GetY(), 0.0f);
    }
    pivot = matrix.TransformVector(local);
    origin = matrix.TransformVector(VS_Vector());
    return true;
}

// Lists the peg's children with their world positions and, if asked, draws their arms. The list is
// empty without settings, with element arms switched off, or for a peg that is not in the
// composition order.
std::vector<DC_InteractiveRotatePegCommand::Child>
DC_InteractiveRotatePegCommand::CollectChildren(CGraphicOps& ops, const VS_Matrix& matrix, const VS_Vector& local,
                                                int frame, bool drawArms)
{
    m_childPositions.clear();
    std::vector<Child> children;
    AS_SPCompositionOrder* order = AS_GlobalCellIteratorObservable.GetCompositionOrder();
    const int pegEntry = order ? order->GetIdxFromLevelId(m_peg->GetLevelId()) : -1;
    if (!GetSettings() || !GetSettings()->ShowElementArms() || pegEntry < 0)
        return children;
    // Both start at 0, the peg's own depth, so children at 2 and 5 give an axis from 0 to 5.
    float zMin = 0.0f, zMax = 0.0f;
    AS_CompositionOrder::NoPegRecursionChildScanner scanner(order, pegEntry);
    for (int entry = order->GetNextChild(scanner); entry >= 0; entry = order->GetNextChild(scanner)) {
        AS_DopeSheetLevelObj* level = order->GetLevelPtr(static_cast<unsigned>(entry));
        C3DPoint offset;
        if (!SP_Utils::GetObjectOffset(level, offset))
            continue;
        Child child;
        child.position = matrix.TransformVector(VS_Vector(offset.GetX(), offset.GetY(), offset.GetZ()));
        child.pivot = matrix.TransformVector(VS_Vector(local.x, local.y, offset.GetZ()));
        child.shown = order->IsSceneVisible(entry) && IsVisibleAt(level, frame);
        // Stored before the visibility test: hidden children keep their place, since a child's
        // index here gives its handle numbers and MoveHandle looks up m_childPositions by the same
        // index.
        m_childPositions.push_back(child.position);
        children.push_back(child);
        if (!child.shown || !drawArms)
            continue;
        zMin = std::min(zMin, offset.GetZ());
        zMax = std::max(zMax, offset.GetZ());
        Line(ops.GetVisualBuilder(), ops.ApplyColor(kSilver), child.pivot, child.position);
    }
    if (drawArms && zMin != zMax)
        DrawDepthAxis(ops, matrix, local, zMin, zMax);
    return children;
}

void DC_InteractiveRotatePegCommand::DrawDepthAxis(CGraphicOps& ops, const VS_Matrix& matrix, const VS_Vector& local,
                                                   float zMin, float zMax)
{
    VS_CanvasObjBuilder* builder = ops.GetVisualBuilder();
    const VS_Vector a = matrix.TransformVector(VS_Vector(local.x, local.y, zMin));
    const VS_Vector b = matrix.TransformVector(VS_Vector(local.x, local.y, zMax));
    VS_Vector deviceA, deviceB;
    ops.WorldToDevice(a, deviceA);
    ops.WorldToDevice(b, deviceB);
    // 40 pixels on screen give 10 dots. Under 4 pixels, when the axis is seen nearly end on, the
    // count is 0 and a plain line is drawn.
    const int dots = static_cast<int>(std::hypot(deviceB.x - deviceA.x, deviceB.y - deviceA.y) * kDepthDotsPerPixel);
    if (dots == 0) {
        Line(builder, ops.ApplyColor(kTeal), a, b);
        return;
    }
    VS_Vector span;
    SP_Utils::ScreenSizeToWorld(ops, VS_Vector(local.x, local.y, zMax), kDepthDotPixels, 0, span);
    for (int i = 0; i < dots; ++i) {
        // The dots start at zMin and stop one step short of zMax: from 0 to 5 with 10 dots they
        // lie at 0, 0.5 and so on up to 4.5.
        const float z = zMin + static_cast<float>(i) * (zMax - zMin) / static_cast<float>(dots);
        VU_Circle().BuildFilledOutline(builder, matrix.TransformVector(VS_Vector(local.x, local.y, z)), kZAxis,
                                       span.Magnitude(), kDepthDotDetail, ops.ApplyColor(kWhite),
                                       ops.ApplyColor(kTeal));
    }
}

void DC_InteractiveRotatePegCommand::DrawPegPivot(CGraphicOps& ops, const VS_Vector& pivot, int handle)
{
    // A pivot that applies to scaling belongs to the scale tool: it shows here but cannot be picked.
    const bool scaling = DC_Interactive::PegFunctions(*m_peg).pivotAppliesToScaling;
    DC_PickableHandleScope pickable(ops, IsPickingPass() && !scaling, handle);
    SP_Utils::DrawPivotPoint(ops, pivot, ops.ApplyColor(scaling ? kSilver : kPivotGreen), kHandlePixels,
                             IsPickingPass());
}

void DC_InteractiveRotatePegCommand::DrawChildren(CGraphicOps& ops, const std::vector<Child>& children, bool squares)
{
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Child& child = children[i];
        if (!child.shown)
            continue;
        // Child 0 gets 2 for its pivot and 3 for its square, child 1 gets 4 and 5. MoveHandle
        // tells pivot drags from rotation drags by this even and odd split.
        const int handle = 2 * static_cast<int>(i) + 2;
        DrawPegPivot(ops, child.pivot, handle);
        if (!squares)
            continue;
        const VS_Vector d = child.position - child.pivot;
        // atan2 is given x first, so the angle is measured from the y axis: a child straight above
        // the pivot gives 0, one to the right gives -90 after the sign.
        DrawHandleSquare(ops, child.position, -std::atan2(d.x, d.y) * 180.0 / std::numbers::pi, handle + 1);
    }
}

// The flag has no effect for pegs; DrawOnlyPivot is the separate entry for drawing without
// rotation handles.
void DC_InteractiveRotatePegCommand::Draw(CGraphicOps& ops, bool /*canRotate*/)
{
    const int frame = DC_Interactive::CurrentFrame();
    VS_Matrix matrix;
    VS_Vector local, pivot, origin;
    if (!PivotAndOrigin(ops, frame, matrix, local, pivot, origin))
        return;
    BeginWorldDrawing(ops);
    SetDefaultColor(ops.GetVisualBuilder(), ops);
    // Not reduced to one turn, so a peg keyed at 400 degrees shows a closed circle as its cue.
    double angle = m_peg->GetPegRotationAngleValueAt(frame);
    AdjustForScaling(frame, m_peg, angle);
    const VS_Vector handle = DrawRotationArmsAndCircle(ops, ops.GetVisualBuilder(), pivot, origin, angle);
    // CollectChildren runs first, as the argument, and draws the arms and the depth axis; the
    // child handles follow, and the peg's own pivot and square come last.
    DrawChildren(ops, CollectChildren(ops, matrix, local, frame, true), true);
    DrawPegPivot(ops, pivot, s_pivotHandle);
    DrawHandleSquare(ops, handle, -angle, s_rotationHandle);
    m_handlePosition = handle;
    m_pivotPosition = pivot;
    EndWorldDrawing(ops);
}

// Leaves out arms, cue, circle and squares, so just the even-numbered pivot handles of the peg and
// its children can be picked.
void DC_InteractiveRotatePegCommand::DrawOnlyPivot(CGraphicOps& ops)
{
    const int frame = DC_Interactive::CurrentFrame();
    VS_Matrix matrix;
    VS_Vector local, pivot, origin;
    if (!PivotAndOrigin(ops, frame, matrix, local, pivot, origin))
        return;
    BeginWorldDrawing(ops);
    DrawChildren(ops, CollectChildren(ops, matrix, local, frame, false), false);
    DrawPegPivot(ops, pivot, s_pivotHandle);
    m_handlePosition = origin;
    m_pivotPosition = pivot;
    EndWorldDrawing(ops);
}

VS_Vector DC_InteractiveRotatePegCommand::MoveHandle(CGraphicOps& ops, const VS_Vector& worldPoint, bool snap)
{
    if (!m_peg)
        return worldPoint;
    if (m_draggedElement) {
        MovePivotWithElement(ops, worldPoint);
        return worldPoint;
    }
    // A negative number is no handle; -1 % 2 is -1 in C++, so it would otherwise pass for a
    // rotation handle below.
    if (m_selectedHandle < 0)
        return worldPoint;
    m_pivotMode = m_selectedHandle % 2 == 0 ? 1 : 0;
    if (m_pivotMode) {
        MovePivot(worldPoint);
        return worldPoint;
    }
    VS_Vector centre = m_pivotPosition;
    VS_Vector handle = m_handlePosition;
    const std::size_t child = static_cast<std::size_t>(m_selectedHandle / 2 - 1);
    // A child is turned in its own plane: the centre takes the child's z, so that the two
    // directions compared do not differ in depth.
    if (m_selectedHandle > s_rotationHandle && child < m_childPositions.size()) {
        handle = m_childPositions[child];
        centre.z = handle.z;
    }
    if ((worldPoint - centre).Magnitude() < 1e-15f)
        return handle;
    double angle = AngleTowards(worldPoint, centre, handle, snap);
    AdjustForScaling(DC_Interactive::CurrentFrame(), m_peg, angle);
    // Unlike an element's, this angle is not reduced, so a peg can be keyed over several turns.
    m_accumulatedAngle += angle;
    KeyRotation();
    NotifyChange(m_peg, DC_Interactive::kPegKind);
    return worldPoint;
}

// Starts again from the saved keys at each step and adds the whole accumulated angle to the saved
// value. With 20 saved and steps of 5 and 3 the key becomes 25 and then 28; adding to the live
// curve would give 33.
void DC_InteractiveRotatePegCommand::KeyRotation()
{
    AS_CommonPegLevel::Attributes& f = DC_Interactive::PegFunctions(*m_peg);
    DC_Interactive::ResetFrom(f.rotationAngle, m_savedRotation.get());
    CFunctionBase* rotation = f.rotationAngle.Get();
    if (!rotation)
        return;
    // The functions count from the peg's first frame: frame 15 of a peg starting at 11 is 4.
    const int k = DC_Interactive::CurrentFrame() - m_peg->FirstFrame();
    const double value = rotation->ValueAt(k);
    // Asked before the key goes in, so that the answer concerns the saved keys and not the one
    // made below.
    const bool snapLast = m_peg->ShouldSnapLastFrame(Peg::eSPRotationAngle);
    // Once a drag has keyed the last frame this stays set until the next Initialize: it holds back
    // SnapLastFrame here and reaches the command as noSnap.
    if (k == m_peg->GetPegDuration() - 1)
        m_lastFrameReached = 1;
    rotation->MakeKeyPoint(k, value + m_accumulatedAngle, false, 0.0, true);
    if (snapLast && !m_lastFrameReached)
        m_peg->SnapLastFrame(Peg::eSPRotationAngle);
}

void DC_InteractiveRotatePegCommand::MovePivotWithElement(CGraphicOps& ops, const VS_Vector& worldPoint)
{
    AS_CommonPegLevel::Attributes& f = DC_Interactive::PegFunctions(*m_peg);
    if (f.pivotAppliesToScaling || !f.pivotPath.Get() || !m_savedPivotPath)
        return;
    const int frame = DC_Interactive::CurrentFrame();
    const int k = frame - m_peg->FirstFrame();
    DraggedObject object;
    // Animated and static parts are combined, scale by product and rotation by sum, so an animated
    // 6 with a static 15 counts as 21 and passes the minimum turn.
    object.scaleX = m_peg->GetPegScaleEWValueAt(frame) * f.staticScale.GetEW();
    object.scaleY = m_peg->GetPegScaleNSValueAt(frame) * f.staticScale.GetNS();
    object.rotation = m_peg->GetPegRotationAngleValueAt(frame) + f.staticRotation;
    // Taken from the saved path, as earlier steps have already moved the live one.
    object.startPivot = m_savedPivotPath->ValueAt(k, false);
    object.position = m_peg->GetPegMotionPathValueAt(frame);
    m_peg->GetMatrix(object.matrix, frame);
    object.parent = ParentMatrixOf(m_peg, frame);
    C3DPoint pivot;
    if (!PivotFollowingDrag(ops, object, worldPoint, pivot))
        return;
    const C3DPoint current = m_peg->GetPegPivotPointValueAt(frame, false);
    // Moves the path by the difference between the solved and the present pivot: with 3 now and 5
    // solved, x shifts by 2, whatever earlier steps did. Subtracting the present z brings the
    // pivot at this frame to depth 0.
    f.pivotPath.Get()->OffsetFunction(
        C3DPoint(pivot.GetX() - current.GetX(), pivot.GetY() - current.GetY(), -current.GetZ()));
    NotifyChange(m_peg, DC_Interactive::kPegKind);
}

void DC_InteractiveRotatePegCommand::MovePivot(const VS_Vector& worldPoint)
{
    AS_CommonPegLevel::Attributes& f = DC_Interactive::PegFunctions(*m_peg);
    if (f.pivotAppliesToScaling || !f.pivotPath.Get())
        return;
    const int frame = DC_Interactive::CurrentFrame();
    const C3DPoint path = m_peg->GetPegMotionPathValueAt(frame);
    C3DPoint offset;
    SP_Utils::GetObjectOffset(m_peg, offset);
    const VS_Matrix world = VS_Matrix::CreateTranslate(VS_Vector(path.GetX(), path.GetY(), path.GetZ())) *
                            VS_Matrix::CreateTranslate(VS_Vector(offset.GetX(), offset.GetY(), offset.GetZ())) *
                            ParentMatrixOf(m_peg, frame);
    VS_Matrix inverse;
    if (!inverse.MatrixInverse(world))
        return;
    VS_Vector local = inverse.TransformVector(worldPoint);
    local.z = 0.0f;
    // Both branches below start from the saved path, so pressing or releasing Shift in mid-drag
    // switches between keying this frame and shifting the path without keeping a trace of the
    // other.
    DC_Interactive::ResetFrom(f.pivotPath, m_savedPivotPath.get());
    C3DFunction* pivotPath = f.pivotPath.Get();
    const C3DPoint point(local.x, local.y, local.z);
    if (PL_Keyboard::Flags(true).IsShiftPressed()) {
        double k = frame - m_peg->FirstFrame();
        const bool snapLast = m_peg->ShouldSnapLastFrame(Peg::eSPPivotPath);
        const short number = pivotPath->GetKeyPointNumber(k);
        // With 3 keys, number 2 is the last one; an edit there holds back the snap of the last
        // frame.
        if (static_cast<int>(pivotPath->GetPointList().size()) == number + 1)
            m_lastFrameReached = 1;
        // A frame that already has a key gets that key moved rather than a second one added.
        if (pivotPath->IsKeyPoint(k)) {
            pivotPath->MovePoint(number, point, k);
        } else {
            short added = number;
            pivotPath->AddPoint(SceneKeyPreferences::CreateConstantKeyFrame(), point, k, added, false, false, 0.0);
        }
        if (snapLast && !m_lastFrameReached)
            m_peg->SnapLastFrame(Peg::eSPPivotPath);
    } else {
        // Read after the reset, so the shift is measured from the saved pivot and not from the
        // previous step's.
        const C3DPoint current = m_peg->GetPegPivotPointValueAt(frame, false);
        pivotPath->OffsetFunction(
            C3DPoint(point.GetX() - current.GetX(), point.GetY() - current.GetY(), point.GetZ() - current.GetZ()));
    }
    NotifyChange(m_peg, DC_Interactive::kPegKind);
}

void DC_InteractiveRotatePegCommand::Finalize(SP_ToolContext& context)
{
    if (m_peg) {
        AS_CommonPegLevel::Attributes& f = DC_Interactive::PegFunctions(*m_peg);
        DC_UpdatePegCommand::stPegData_t data;
        data.noSnap = m_lastFrameReached;
        auto kind = DC_UpdatePegCommand::eRotation;
        if (m_pivotMode || m_draggedElement) {
            // The edited curve is copied before the reset wipes it from the peg, so the command
            // starts from the saved state and brings the new curve with it. After release the copy
            // travels in data, and this method no longer frees it.
            data.new3DFunction = DC_Interactive::CopyOf(f.pivotPath.Get()).release();
            DC_Interactive::ResetFrom(f.pivotPath, m_savedPivotPath.get());
            kind = DC_UpdatePegCommand::ePivotPath;
        } else {
            data.newFunction = DC_Interactive::CopyOf(f.rotationAngle.Get()).release();
            DC_Interactive::ResetFrom(f.rotationAngle, m_savedRotation.get());
        }
        DC_UpdatePegCommand command(GetAnimationSet(), m_peg->GetLevelId(), kind, data,
                                    DC_Interactive::CurrentSceneId(GetAnimationSet()));
        DC_Interactive::ExecuteLabelled(context.GetUndoRedoManager(), command);
    }
    // Dropped last, because the resets above still read these copies.
    m_savedRotation.reset();
    m_savedPivotPath.reset();
    m_draggedElement = nullptr;
    SetActive(false);
}
