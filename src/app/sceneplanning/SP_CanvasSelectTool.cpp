/*
 * Turns picks, mouse drags and arrow keys into selections and moves of elements, pegs, cameras and
 * motion path points. The selection itself lives in the global cell iterator, while the tool keeps
 * the state of the gesture: the picked handle, the ghost element, the press point and the command
 * of the drag. A press picks first, then builds the command that suits the selected level; mouse
 * moves feed that command a value worked out from the press point, and the release finalizes it.
 * Arrow keys skip the drag command and run an update command through the undo manager, but not
 * while a drag is under way.
 */
#include "app/sceneplanning/SP_CanvasSelectTool.h"

#include "app/sceneplanning/SP_ScenePlanningToolManager.h"
#include "document/commands/DC_CameraElementCommand.h"
#include "document/commands/DC_InteractiveSelectCommand.h"
#include "document/commands/DC_SplineCommand.h"
#include "document/commands/DC_UpdatePegCommand.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/C3DFunctionPoint.h"
#include "document/motion/SP_Utils.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/planning/SP_CameraDrawingObj.h"
#include "document/planning/SP_PickableObjects.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/context/CGraphicOps.h"
#include "render/editor/CCanvas.h"

#include <cmath>
#include <numbers>

namespace {

// Selection kinds of the global cell iterator.
constexpr int kSelectNothing = 0;
// The kinds are compared one at a time, by equality or in a switch; they are not combined as flags
// here.
constexpr int kSelectElement = 1;
constexpr int kSelectPeg = 2;
constexpr int kSelectCamera = 4;
constexpr int kSelectMediaLink = 16;
constexpr int kSelectKeyPoint = 128;
// Covers the point of any frame, but only that of the current frame can be dragged; OnLButtonDown
// turns the others away.
constexpr int kSelectFramePoint = 256;
// The tool context's mode while the motion tool lends its selection work to this tool.
constexpr int kMotionToolMode = 4;
// Motion path keys use the same handle field, so key 0 has this value too. Test the selection kind
// as well before taking a handle for this one.
constexpr int kFOVHandle = 0;
constexpr int kDragCursor = 3;
constexpr int kHorizontalResizeCursor = 7;
constexpr int kVerticalResizeCursor = 9;
// How far behind the current camera its depth is taken, so that the plane of a drag is the one it looks at.
constexpr float kCurrentCameraDepthOffset = 4000.0f;

AS_CellIteratorObservable& SP_CanvasSelectTool_Iterator()
{
    return AS_GlobalCellIteratorObservable;
}

// Makes the level current at the current frame, at its row among all levels.
void SP_CanvasSelectTool_MoveTo(AS_DopeSheetLevelObj* level)
{
    // A null level, or no composition order, gives row -1; the frame stays as it is in either
    // case.
    AS_CellIteratorObservable& iterator = SP_CanvasSelectTool_Iterator();
    AS_SPCompositionOrder* order = iterator.GetCompositionOrder();
    int const index = order && level ? order->GetIdxFromLevelId(level->GetLevelId()) : -1;
    iterator.SetCurrentPos(iterator.GetCurrentFrame(), AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, index));
}

// Combined matrix of everything above the level, the level's own transform left out. Stays a
// default matrix when there is no level.
VS_Matrix SP_CanvasSelectTool_FullParent(AS_DopeSheetLevelObj* level, int frame)
{
    VS_Matrix matrix;
    if (level)
        SP_Utils::GetParentMatrix(matrix, frame, level);
    return matrix;
}

// Same as the full parent matrix, but without the parents' scaling. Cameras use it, so a scaled
// parent peg does not stretch their drag or their field of view handle.
VS_Matrix SP_CanvasSelectTool_TranslationRotationParent(AS_DopeSheetLevelObj* level, int frame)
{
    VS_Matrix matrix;
    if (level)
        SP_Utils::GetParentMatrix(nullptr, frame, level->GetLevelId(), SP_Utils::eTranslationRotation, matrix, -1);
    return matrix;
}

VS_Vector SP_CanvasSelectTool_Vector(C3DPoint const& point)
{
    return VS_Vector(point.GetX(), point.GetY(), point.GetZ());
}

// Falls back to a default matrix when the input cannot be inverted, for instance under a parent
// scaled to zero. The drag then goes on in untransformed units instead of working with undefined
// values.
VS_Matrix SP_CanvasSelectTool_Inverse(VS_Matrix const& matrix)
{
    VS_Matrix inverse;
    if (!inverse.MatrixInverse(matrix))
        return VS_Matrix();
    return inverse;
}

} // namespace

SP_CanvasSelectTool::SP_CanvasSelectTool() = default;
// Destroying the tool also destroys a command it still holds, which needs the complete command
// type included above.
SP_CanvasSelectTool::~SP_CanvasSelectTool() = default;

// Stricter than testing the pointer: a command that exists but is not active does not count.
// OnKeyDown, in contrast, blocks on the mere existence of one.
bool SP_CanvasSelectTool::InInteractiveMode()
{
    return m_command && m_command->IsActive();
}

// ---- selection

void SP_CanvasSelectTool::SelectLevel(AS_DopeSheetLevelObj* level)
{
    // A handle number has meaning only for the level it was picked on, so changing the level drops
    // it.
    m_selectedHandle = -1;
    SP_CanvasSelectTool_Iterator().SetSelection(level);
    SP_CanvasSelectTool_MoveTo(level);
}

void SP_CanvasSelectTool::SetSelectedHandle(int handle)
{
    // Stored before the notification, so that whoever is notified can already read the new handle.
    m_selectedHandle = handle;
    NotifyForNewSelection();
}

void SP_CanvasSelectTool::SetSelectedCamera(AS_CameraLevelObj* camera)
{
    SelectLevel(camera);
}

void SP_CanvasSelectTool::SetSelectedPeg(AS_PegLevelObj* peg)
{
    SelectLevel(peg);
}

// In peg-only mode a click on a drawing stands for its parent peg, and a drawing whose direct
// parent is not a peg clears the selection. The element must not be null in that mode, since its
// id is read at once.
void SP_CanvasSelectTool::SetSelectedBaseLevelElement(AS_BaseLevelElement* element)
{
    SPO_SettingsMgr* settings = GetSettingsMgr();
    if (!settings || !settings->IsPegOnlyMode()) {
        SelectLevel(element);
        return;
    }
    AS_SPCompositionOrder* order = SP_CanvasSelectTool_Iterator().GetCompositionOrder();
    int const index = order ? order->GetIdxFromLevelId(element->GetLevelId()) : -1;
    // Both lookups yield a negative index when they find nothing, and the cast then rejects a
    // parent that is not a peg. All these cases end in the empty selection below.
    int const parent = index >= 0 ? order->GetParentIdx(index) : -1;
    auto* peg =
        parent >= 0 ? dynamic_cast<AS_PegLevelObj*>(order->GetLevelPtr(static_cast<unsigned>(parent))) : nullptr;
    if (peg)
        SetSelectedPeg(peg);
    else
        SetEmptySelection();
}

void SP_CanvasSelectTool::SetSelectedFramePoint(AS_PegLevelObj* peg, int frameIndex)
{
    // The point of any other frame selects the whole peg, so a drag started there moves the peg
    // and not its path.
    if (frameIndex != AS_CellIterator::CURRENT_FRAME) {
        SetSelectedPeg(peg);
        return;
    }
    SP_CanvasSelectTool_Iterator().SelectFramePoint(peg, frameIndex);
    SP_CanvasSelectTool_MoveTo(peg);
    m_selectedHandle = -1;
}

void SP_CanvasSelectTool::SetSelectedSplinePoint(AS_PegLevelObj* peg, int pointNumber)
{
    m_selectedHandle = -1;
    SP_CanvasSelectTool_Iterator().SelectSplinePoint(peg, pointNumber);
    // The key number doubles as the handle. This goes through the setter, after the iterator has
    // its selection, so the notification goes out once both agree.
    SetSelectedHandle(pointNumber);
}

// Only remembers the element; the iterator's selection is left alone. The element later changes
// which matrix ObjectToWorld builds, is passed to the peg command and rules out a depth drag.
void SP_CanvasSelectTool::SetSelectedGhostSpline(AS_PegLevelObj* /*peg*/, AS_BaseLevelElement* element)
{
    m_ghostElement = element;
    m_selectedHandle = -1;
}

void SP_CanvasSelectTool::SetEmptySelection()
{
    m_selectedHandle = -1;
    SP_CanvasSelectTool_Iterator().SetEmptySelection();
}

// ---- cursors

int SP_CanvasSelectTool::GetCursor(SP_CanvasToolContext& context, SP_PickableObject* picked)
{
    if (picked) {
        // Must be set before the object is asked for its cursor: that call comes back to the hover
        // methods below, which get no context and read the view type from here.
        m_viewType = context.m_viewType;
        m_cursor = picked->GetHoverCursor(this);
    } else {
        m_cursor = s_arrowCursor;
    }
    return m_cursor;
}

int SP_CanvasSelectTool::GetInteractiveCursor(SP_CanvasToolContext& /*context*/, UT_Point const& /*point*/)
{
    // Keeps the last hover cursor for the whole drag, so it does not flicker as the pointer
    // crosses other objects.
    return m_cursor;
}

int SP_CanvasSelectTool::GetStandardHoverCursor()
{
    // During a drag the mode fixed at the press decides, so pressing or releasing Alt midway does
    // not change the cursor. Without a drag the live keyboard state is read, and Alt counts only
    // in the camera view, the one view with depth drags.
    if (m_command)
        return m_command->GetMoveFrontBack() ? kVerticalResizeCursor : kDragCursor;
    bool const option = PL_Keyboard::Flags(true).IsAlternatePressed();
    return option && m_viewType == VL_View::CameraView ? kVerticalResizeCursor : kDragCursor;
}

int SP_CanvasSelectTool::GetHandleHoverCursor(int handle)
{
    return handle == kFOVHandle ? kHorizontalResizeCursor : kDragCursor;
}

int SP_CanvasSelectTool::GetDrawingHoverCursor(AS_BaseLevelElement* element)
{
    return CanBeMoved(element) ? GetStandardHoverCursor() : s_arrowCursor;
}

int SP_CanvasSelectTool::GetCameraHoverCursor()
{
    return GetStandardHoverCursor();
}

int SP_CanvasSelectTool::GetPegHoverCursor(AS_PegLevelObj* /*peg*/, bool /*onPivotPath*/)
{
    return GetStandardHoverCursor();
}

int SP_CanvasSelectTool::GetLinkHoverCursor()
{
    return GetStandardHoverCursor();
}

int SP_CanvasSelectTool::GetFramePointHoverCursor(AS_PegLevelObj* /*peg*/, int /*frameIndex*/)
{
    return GetStandardHoverCursor();
}

int SP_CanvasSelectTool::GetSplinePointHoverCursor(AS_PegLevelObj* /*peg*/, int /*pointNumber*/)
{
    return GetStandardHoverCursor();
}

// Finds the world motion that shows as (dx, dy) on screen. It projects the reference point and two
// probes along the view's axes, giving a 2x2 matrix of pixels per unit, and solves it by Cramer's
// rule. Say x gives 2 pixels per unit and y gives -2: a = 2, d = -2, b = c = 0, determinant -4. A
// motion of (10, 6) then yields u = -20 / -4 = 5 and v = 12 / -4 = -3. The model matrix of ops
// must be the identity.
VS_Vector SP_CanvasSelectTool::DeviceMotionToWorld(CGraphicOps const& ops, VS_Vector const& reference, int viewType,
                                                   double dx, double dy)
{
    VS_Vector first(1.0f, 0.0f, 0.0f);
    VS_Vector second(0.0f, 1.0f, 0.0f);
    if (viewType == VL_View::SideView)
        first = VS_Vector(0.0f, 0.0f, 1.0f);
    else if (viewType == VL_View::TopView)
        second = VS_Vector(0.0f, 0.0f, 1.0f);
    // The slopes are averaged over this distance, so in a perspective view the result is an
    // approximation that holds near the reference point.
    constexpr float kProbe = 100.0f;
    auto image = [&](VS_Vector const& axis) {
        VS_Vector device;
        ops.WorldToDevice(
            VS_Vector(reference.x + kProbe * axis.x, reference.y + kProbe * axis.y, reference.z + kProbe * axis.z),
            device);
        return device;
    };
    VS_Vector origin;
    ops.WorldToDevice(reference, origin);
    VS_Vector const along1 = image(first);
    VS_Vector const along2 = image(second);
    double const a = (along1.x - origin.x) / kProbe;
    double const c = (along1.y - origin.y) / kProbe;
    double const b = (along2.x - origin.x) / kProbe;
    double const d = (along2.y - origin.y) / kProbe;
    double const determinant = a * d - b * c;
    // Both axes project onto one line or a point, as when the plane is seen edge-on. No motion can
    // be solved for, so the object stays put rather than jumping by a huge amount.
    if (std::abs(determinant) < 1e-12)
        return VS_Vector(0.0f, 0.0f, 0.0f);
    auto const u = static_cast<float>((d * dx - b * dy) / determinant);
    auto const v = static_cast<float>((a * dy - c * dx) / determinant);
    return VS_Vector(u * first.x + v * second.x, u * first.y + v * second.y, u * first.z + v * second.z);
}

// A level under a parent whose pivot is linked cannot be dragged. Null counts as movable, so
// callers must check for an empty selection themselves; the linkedChild output is not needed here.
bool SP_CanvasSelectTool::CanBeMoved(AS_DopeSheetLevelObj* level)
{
    bool linkedChild = false;
    return !level || !SP_Utils::HasPivotLinkedParent(level, linkedChild);
}

// ---- the drag

std::unique_ptr<DC_InteractiveSelectCommand> SP_CanvasSelectTool::CreateSelectCommand(SP_CanvasToolContext& context,
                                                                                      bool option)
{
    AS_CellIteratorObservable& iterator = SP_CanvasSelectTool_Iterator();
    AS_DopeSheetLevelObj* level = iterator.GetCurrentLevelPtr();
    SPO_SettingsMgr* settings = context.m_settingsMgr;
    // While the motion tool borrows this tool, dragging an element or a camera edits a path point
    // through its child level instead of moving the level itself.
    bool const byChild = context.m_toolMode == kMotionToolMode;
    if (dynamic_cast<AS_BaseLevelElement*>(level)) {
        if (byChild)
            return std::make_unique<DC_InteractiveSelectSplinePointByChildCommand>(settings);
        return std::make_unique<DC_InteractiveSelectElementCommand>(settings);
    }
    if (dynamic_cast<AS_CameraLevelObj*>(level)) {
        if (byChild)
            return std::make_unique<DC_InteractiveSelectSplinePointByChildCommand>(settings);
        return std::make_unique<DC_InteractiveSelectCameraCommand>(settings);
    }
    if (dynamic_cast<AS_PegLevelObj*>(level)) {
        int const kind = iterator.GetSelectionType();
        // The current frame's point is passed as -1 instead of a key index; OnLButtonUp looks up
        // the key it became. A selected key passes its own index, and any other peg selection
        // moves the whole peg.
        if (kind == kSelectFramePoint && iterator.GetSelectedFramePoint() == AS_CellIterator::CURRENT_FRAME)
            return std::make_unique<DC_InteractiveSelectSplinePointCommand>(settings, -1);
        if (kind == kSelectKeyPoint)
            return std::make_unique<DC_InteractiveSelectSplinePointCommand>(settings,
                                                                            iterator.GetSelectedSplinePointIndex());
        return std::make_unique<DC_InteractiveSelectPegCommand>(settings, option, m_ghostElement);
    }
    // No level, or one of another type. OnMouseMove and OnLButtonUp both accept a missing command.
    return nullptr;
}

void SP_CanvasSelectTool::OnLButtonDown(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point,
                                        float /*pressure*/)
{
    // Cleared before picking, because the pick is handed this tool and may set both again.
    m_selectedHandle = -1;
    m_ghostElement = nullptr;
    if (context.m_toolManager)
        context.m_toolManager->PerformPicking(context, this, point, true);
    AS_CellIteratorObservable& iterator = SP_CanvasSelectTool_Iterator();
    bool const otherFramePoint = iterator.GetSelectionType() == kSelectFramePoint &&
                                 iterator.GetSelectedFramePoint() != AS_CellIterator::CURRENT_FRAME;
    // The pick has already changed the selection at this point; these cases only keep a drag from
    // starting.
    if (otherFramePoint || !CanBeMoved(iterator.GetCurrentLevelPtr()) || iterator.IsEmptySelection())
        return;
    SetSettingsMgr(context.m_settingsMgr);
    // Ends the old command before the new one is created; a plain assignment would destroy it only
    // afterwards.
    m_command.reset();
    bool const option = flags.IsAlternatePressed();
    m_command = CreateSelectCommand(context, option);
    if (m_command) {
        m_command->SetSelectedHandle(m_selectedHandle);
        m_command->Initialize(context.m_animationSet, iterator.GetCurrentLevelPtr());
        m_downPoint = point;
        // Alt asks for a depth drag, except on a ghost spline, where the peg command still
        // receives Alt through its constructor.
        m_command->SetMoveFrontBack(option && !m_ghostElement);
    }
    m_lastPoint = point;
    m_lastFlags = flags;
}

// Matrix from the space in which the command's positions are given to the world, so DragInPlane
// can go there and back. It must match the command chosen in CreateSelectCommand: with a wrong
// space the object would drift away from the pointer.
VS_Matrix SP_CanvasSelectTool::ObjectToWorld(int frame) const
{
    AS_CellIteratorObservable& iterator = SP_CanvasSelectTool_Iterator();
    AS_DopeSheetLevelObj* level = iterator.GetCurrentLevelPtr();
    switch (iterator.GetSelectionType()) {
    case kSelectNothing:
        return VS_Matrix();
    case kSelectPeg:
        // A ghost spline is dragged in the space below the peg, so the peg's own matrix comes
        // ahead of its parents'.
        if (m_ghostElement) {
            VS_Matrix own;
            if (auto* peg = dynamic_cast<AS_PegLevelObj*>(level))
                peg->GetMatrix(own, frame);
            return own * SP_CanvasSelectTool_FullParent(level, frame);
        }
        return SP_CanvasSelectTool_FullParent(level, frame);
    // Leaves out the parents' scaling, unlike the other kinds.
    case kSelectCamera:
        return SP_CanvasSelectTool_TranslationRotationParent(level, frame);
    case kSelectKeyPoint:
    case kSelectFramePoint: {
        // Path points are relative to the peg's static translation, which therefore goes between
        // the point and the parents.
        VS_Matrix statics;
        if (auto* peg = dynamic_cast<AS_PegLevelObj*>(level))
            peg->GetStaticTranslationMatrix(statics, frame);
        return statics * SP_CanvasSelectTool_FullParent(level, frame);
    }
    default:
        return SP_CanvasSelectTool_FullParent(level, frame);
    }
}

void SP_CanvasSelectTool::DragFOV(SP_CanvasToolContext& context, UT_Point const& point)
{
    AS_CameraLevelObj* camera = SP_CanvasSelectTool_Iterator().GetCurrentCameraLevelPtr();
    if (!camera || !context.m_grOps || context.m_toolMode == kMotionToolMode)
        return;
    int const frame = SP_CanvasSelectTool_Iterator().GetCurrentFrame();
    // The conversion from the handle's screen position reads the model matrix from ops, so it has
    // to be set first.
    context.m_grOps->SetModelMatrix(SP_CanvasSelectTool_TranslationRotationParent(camera, frame));
    SP_CameraDrawingObj drawing(camera);
    double const fov = drawing.FOVFromHandleScreenPos(context.m_grOps, camera->GetFOVValueAt(frame), &point);
    // The cast skips any command that has no field of view to change.
    if (auto* cameraCommand = dynamic_cast<DC_InteractiveSelectCameraCommand*>(m_command.get()))
        cameraCommand->ChangeFOV(fov);
}

// Turns the vertical pointer travel since the press into a move along the world's z axis,
// expressed in the level's parent space. If the parents double z, 30 pixels become 15, then times
// s_depthUnitsPerPixel. Needs a command, whose start position is the base.
C3DPoint SP_CanvasSelectTool::DragInDepth(SP_CanvasToolContext& /*context*/, UT_Point const& point)
{
    AS_CellIteratorObservable& iterator = SP_CanvasSelectTool_Iterator();
    VS_Matrix const inverse = SP_CanvasSelectTool_Inverse(
        SP_CanvasSelectTool_FullParent(iterator.GetCurrentLevelPtr(), iterator.GetCurrentFrame()));
    auto const dy = static_cast<float>(point.y - m_downPoint.y);
    VS_Vector const far = inverse.TransformVector(VS_Vector(0.0f, 0.0f, dy));
    // Subtracting the transformed origin removes the translation of the matrix and leaves a pure
    // direction with length.
    VS_Vector const origin = inverse.TransformVector(VS_Vector(0.0f, 0.0f, 0.0f));
    C3DPoint const start = m_command->GetStartPosition();
    auto const scale = static_cast<float>(s_depthUnitsPerPixel);
    return C3DPoint(start.GetX() + scale * (far.x - origin.x), start.GetY() + scale * (far.y - origin.y),
                    start.GetZ() + scale * (far.z - origin.z));
}

// Computes the new position from the command's start position and the whole travel since the
// press, so rounding does not build up from move to move and returning to the press point restores
// the start. Needs both a command and m_grOps.
C3DPoint SP_CanvasSelectTool::DragInPlane(SP_CanvasToolContext& context, UT_Point const& point, bool shift)
{
    AS_CellIteratorObservable& iterator = SP_CanvasSelectTool_Iterator();
    CGraphicOps& ops = *context.m_grOps;
    // The conversions need the view's own projection, whatever was drawn through the context last.
    if (context.m_view)
        context.m_view->SetupGraphicOps(ops, iterator.GetCurrentFrame());
    // Comes after the view's setup, since the points projected below are already in world space
    // and a leftover model matrix would transform them twice.
    ops.SetModelMatrix(VS_Matrix());
    VS_Matrix const toWorld = ObjectToWorld(iterator.GetCurrentFrame());
    VS_Matrix const toObject = SP_CanvasSelectTool_Inverse(toWorld);
    C3DPoint const start = m_command->GetStartPosition();
    VS_Vector const world = toWorld.TransformVector(SP_CanvasSelectTool_Vector(start));
    VS_Vector reference = world;
    CDopeSheetObj* scene = context.m_animationSet ? context.m_animationSet->GetCurrentDopeSheet() : nullptr;
    if (scene && iterator.GetCurrentLevelPtr() == scene->GetCurrentCamera())
        reference.z -= kCurrentCameraDepthOffset;

    double dx = point.x - m_downPoint.x;
    double dy = point.y - m_downPoint.y;
    if (shift) {
        // Shift snaps the direction to the nearest multiple of 45 degrees and keeps the length. A
        // motion of (10, 3) lies at 16.7 degrees, 16.7 / 45 + 0.5 floors to 0, and the result is
        // (10.44, 0).
        double const angle = dx == 0.0 && dy == 0.0 ? 0.0 : std::atan2(dy, dx) * 180.0 / std::numbers::pi;
        double const snapped = std::floor(angle / 45.0 + 0.5) * 45.0 * std::numbers::pi / 180.0;
        double const length = std::hypot(dx, dy);
        dx = length * std::cos(snapped);
        dy = length * std::sin(snapped);
    }
    VS_Vector const worldMotion = DeviceMotionToWorld(ops, reference, context.m_viewType, dx, dy);
    // Both ends of the motion are taken to object space and only their difference is used. The
    // translation cancels, and so does the depth offset given to the current camera.
    VS_Vector const objectA = toObject.TransformVector(reference);
    VS_Vector const objectB = toObject.TransformVector(
        VS_Vector(reference.x + worldMotion.x, reference.y + worldMotion.y, reference.z + worldMotion.z));
    int const viewType = context.m_viewType;
    float x = start.GetX();
    float y = start.GetY();
    float z = start.GetZ();
    // Each view leaves the coordinate along its line of sight alone: z in the camera view, x in
    // the side view, y in the top view. Under a rotated parent the difference can have a part on
    // that axis too, which is dropped.
    if (viewType != VL_View::CameraView)
        z += objectB.z - objectA.z;
    if (viewType != VL_View::SideView)
        x += objectB.x - objectA.x;
    if (viewType != VL_View::TopView)
        y += objectB.y - objectA.y;
    return C3DPoint(x, y, z);
}

void SP_CanvasSelectTool::OnMouseMove(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const* points,
                                      float const* /*pressures*/, unsigned count)
{
    // Without samples the index count - 1 would wrap around, as count is unsigned.
    if (count == 0)
        return;
    // The last sample is enough, because positions are worked out from the press point and not
    // from the previous move.
    UT_Point const& point = points[count - 1];
    if (m_command && context.m_grOps) {
        AS_CellIteratorObservable& iterator = SP_CanvasSelectTool_Iterator();
        // The kind is tested too, because a selected path key 0 has the same handle number as the
        // field of view handle.
        if (iterator.GetSelectionType() == kSelectCamera && m_selectedHandle == kFOVHandle) {
            DragFOV(context, point);
        } else if (m_command->GetMoveFrontBack() && m_command->CanMoveFB() &&
                   context.m_grOps->CurrentViewType() == VL_View::CameraView) {
            // Outside the camera view, or when the command cannot move front to back, an Alt drag
            // falls through to the plane drag.
            m_command->ChangePosition(DragInDepth(context, point));
        } else {
            m_command->ChangePosition(DragInPlane(context, point, flags.IsShiftPressed()));
        }
        if (context.m_canvas) {
            context.m_grOps->SetVisualCanvas(context.m_canvas->GetVisualCanvas());
            context.m_canvas->Draw(*context.m_grOps);
        }
    }
    m_lastPoint = point;
    m_lastFlags = flags;
}

// Runs its second half even without a command, so a plain click on the current frame's point also
// settles the selection.
void SP_CanvasSelectTool::OnLButtonUp(SP_CanvasToolContext& context, PL_Keyboard::Flags /*flags*/,
                                      UT_Point const& /*point*/)
{
    if (m_command) {
        // Finalize needs the live command, so it comes before the reset; the ghost element is
        // dropped along with the drag it belonged to.
        m_command->Finalize(context);
        m_command.reset();
        m_ghostElement = nullptr;
        m_cursor = s_arrowCursor;
    }
    AS_CellIteratorObservable& iterator = SP_CanvasSelectTool_Iterator();
    AS_PegLevelObj* peg = iterator.GetCurrentPegLevelPtr();
    if (context.m_toolMode == kMotionToolMode || iterator.GetSelectionType() != kSelectFramePoint || !peg)
        return;
    // Dragging the current-frame point made a key there: that key is what stays selected.
    int const frame = iterator.GetCurrentFrame();
    C3DFunction* path = peg->GetPegCommon()->GetAttributes().motionPath.Get();
    // Path frames count from the peg's start: at frame 12 on a peg starting at 5, the key is
    // looked up at 7. Without a path or a key there, the peg itself becomes the selection.
    int const key = path ? path->GetKeyPointNumber(frame - peg->GetStartFrame()) : -1;
    if (key != -1)
        iterator.SelectSplinePoint(peg, key);
    else
        iterator.SetSelection(peg);
    SP_CanvasSelectTool_MoveTo(peg);
    NotifyForNewSelection();
}

// Finishes a pending drag just as a button release would, rather than dropping it.
void SP_CanvasSelectTool::ResetTool(SP_CanvasToolContext& context)
{
    OnLButtonUp(context, m_lastFlags, m_lastPoint);
}

// ---- the nudge

void SP_CanvasSelectTool::CalculateOffset(int viewType, PL_Keyboard::Key const& key, bool option, double step,
                                          double& dY, double& dX, double& dZ)
{
    // Writes only the one offset the key affects, so the caller must zero all three first. Mind
    // the order dY, dX, dZ. Up wins over down, and the vertical keys win over the horizontal ones.
    bool const up = key.upArrowKey();
    bool const down = key.downArrowKey();
    bool const right = key.rightArrowKey();
    bool const left = key.leftArrowKey();
    switch (viewType) {
    case VL_View::CameraView:
        if (up || down) {
            double const sign = up ? 1.0 : -1.0;
            // With Alt, up lowers z: a step of 5 gives dZ = -5, and down gives 5.
            if (option)
                dZ = -sign * step;
            else
                dY = sign * step;
        } else if (right || left) {
            dX = right ? step : -step;
        }
        break;
    case VL_View::SideView:
        if (up || down)
            dY = up ? step : -step;
        else if (right || left)
            dZ = right ? -step : step;
        // Side and top views map keys to z with opposite signs to their step: right in the side
        // view and up in the top view both lower z.
        break;
    case VL_View::TopView:
        if (up || down)
            dZ = up ? -step : step;
        else if (right || left)
            dX = right ? step : -step;
        break;
    default:
        break;
    }
}

bool SP_CanvasSelectTool::OnKeyDown(SP_CanvasToolContext& context, PL_Keyboard::Key key, bool /*autoRepeat*/)
{
    // Arrow keys and all others are reported as handled during a drag, so a nudge cannot change
    // the level the command is working on.
    if (m_command)
        return true;
    bool const arrow = key.upArrowKey() || key.downArrowKey() || key.leftArrowKey() || key.rightArrowKey();
    CSceneView* view = context.m_toolManager ? context.m_toolManager->GetViewWithFocus() : nullptr;
    VL_View const* parameters = view ? view->GetViewParameters() : nullptr;
    if (!arrow || !parameters)
        return false;
    PL_Keyboard::Flags const held(true);
    // Dividing by the zoom keeps the step's size on screen steady. At zoom 2 a key moves 2.5
    // units, or 25 with Shift.
    double const step = (held.IsShiftPressed() ? 1.0 : 0.1) * 50.0 / parameters->GetCurrentZoomFactor();
    double dX = 0.0;
    double dY = 0.0;
    double dZ = 0.0;
    CalculateOffset(parameters->GetViewType(), key, held.IsAlternatePressed(), step, dY, dX, dZ);
    return Nudge(context, dX, dY, dZ);
}

// The update commands take absolute values, so each case adds the step to the current offset: an
// element at x = 3 nudged by 2.5 is sent 5.5. The result tells whether the key was used, and a
// frame point that is not a key is refused.
bool SP_CanvasSelectTool::Nudge(SP_CanvasToolContext& context, double dX, double dY, double dZ)
{
    AS_CellIteratorObservable& iterator = SP_CanvasSelectTool_Iterator();
    CAnimationSetObj* project = context.m_animationSet;
    CDopeSheetObj* scene = project ? project->GetCurrentDopeSheet() : nullptr;
    AS_DopeSheetLevelObj* level = iterator.GetCurrentLevelPtr();
    if (!scene || !level || !context.m_undoRedoManager)
        return false;
    UT_UndoRedoManager& history = *context.m_undoRedoManager;
    switch (iterator.GetSelectionType()) {
    case kSelectElement:
    case kSelectMediaLink: {
        auto* element = dynamic_cast<AS_BaseLevelElement*>(level);
        if (!element)
            return false;
        DC_UpdateElementCommand::stElementData_t data;
        C3DPoint const& offset = element->GetOffset();
        data.x = offset.GetX() + dX;
        data.y = offset.GetY() + dY;
        data.z = offset.GetZ() + dZ;
        DC_UpdateElementCommand command(project, level->GetLevelId(), DC_UpdateElementCommand::eMove, data,
                                        scene->GetId());
        return history.ExecuteCommand(&command, command.GetLabel());
    }
    // Moves the peg's static offsets and leaves its motion path untouched; path keys have their
    // own case below.
    case kSelectPeg: {
        auto* peg = dynamic_cast<AS_PegLevelObj*>(level);
        if (!peg)
            return false;
        AS_PegLevelObj::Attributes const& attributes = peg->GetAttributes();
        DC_UpdatePegCommand::stPegData_t data;
        data.offsetEW = attributes.offsetEW + dX;
        data.offsetNS = attributes.offsetNS + dY;
        data.offsetFB = attributes.offsetFB + dZ;
        DC_UpdatePegCommand command(project, level->GetLevelId(), DC_UpdatePegCommand::eMovePeg, data, scene->GetId());
        return history.ExecuteCommand(&command, command.GetLabel());
    }
    case kSelectCamera: {
        auto* camera = dynamic_cast<AS_CameraLevelObj*>(level);
        if (!camera)
            return false;
        DC_UpdateCameraCommand::stCAMERA_DATA_t data;
        data.offsetEW = camera->GetOffsetEW() + dX;
        data.offsetNS = camera->GetOffsetNS() + dY;
        data.offsetFB = camera->GetOffsetFB() + dZ;
        DC_UpdateCameraCommand command(project, level->GetLevelId(), DC_UpdateCameraCommand::eMove, data,
                                       scene->GetId());
        return history.ExecuteCommand(&command, command.GetLabel());
    }
    case kSelectKeyPoint:
        return NudgeKeyPoint(context, dX, dY, dZ);
    default:
        return false;
    }
}

// Moves one key of the peg's path by sending its new absolute position. Relies on Nudge having
// checked the scene and the undo manager, which are used here without a test.
bool SP_CanvasSelectTool::NudgeKeyPoint(SP_CanvasToolContext& context, double dX, double dY, double dZ)
{
    AS_CellIteratorObservable& iterator = SP_CanvasSelectTool_Iterator();
    CAnimationSetObj* project = context.m_animationSet;
    auto* peg = dynamic_cast<AS_PegLevelObj*>(iterator.GetCurrentLevelPtr());
    int const number = iterator.GetSelectedSplinePointIndex();
    C3DFunction const* path = peg ? peg->GetPegCommon()->GetAttributes().motionPath.Get() : nullptr;
    // A negative index means no key is selected; it must be caught before the narrowing to short
    // and the lookup.
    C3DFunctionPoint const* point = path && number >= 0 ? path->GetFunctionPoint(static_cast<short>(number)) : nullptr;
    if (!point)
        return false;
    DC_UpdateSplinePointCommand::splinePointData_t data;
    data.keyNumber = static_cast<short>(number);
    data.position = C3DPoint(static_cast<float>(point->GetX() + dX), static_cast<float>(point->GetY() + dY),
                             static_cast<float>(point->GetZ() + dZ));
    DC_UpdateSplinePointCommand command(project, peg->GetLevelId(), DC_UpdateSplinePointCommand::eMove, false, data,
                                        project->GetCurrentDopeSheet()->GetId());
    return context.m_undoRedoManager->ExecuteCommand(&command, command.GetLabel());
}
