/*
 * Edits a peg's motion path on the canvas: points are added, dragged, deleted and pasted, and a
 * child under the peg can be dragged in place of a point. A press first runs picking, whose
 * callbacks record the hit in the selection, m_peg and m_pickedChild; it then starts a child drag,
 * adds a point or goes to the owned select tool. Moves and the release follow the same split, with
 * m_childCommand telling whether a child drag is running. The selection itself lives in a global
 * cell iterator, so m_peg has to be kept in step with it.
 */
#include "app/sceneplanning/SP_CanvasControlPointTool.h"

#include "app/sceneplanning/SP_CanvasSelectTool.h"
#include "app/sceneplanning/SP_ScenePlanningToolManager.h"
#include "app/sceneplanning/SP_SplinePointClipboard.h"
#include "document/commands/DC_InteractiveSelectCommand.h"
#include "document/commands/DC_ScenePlanningSupport.h"
#include "document/commands/DC_SplineCommand.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/C3DFunctionPoint.h"
#include "document/motion/SP_Utils.h"
#include "document/motion/SceneKeyPreferences.h"
#include "document/planning/SP_PickableObjects.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/context/CGraphicOps.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace SP_CanvasControlPointToolDetail {

// The select tool behaves as the motion tool's helper while the context is in this mode.
constexpr int kMotionToolMode = 4;
// Where the plan views look from: far out on their axis.
constexpr float kFarAway = 9999999.0f;
constexpr double kDepthUnitsPerPixel = 30.0;
// A point at the camera's own depth has no image; the path is cut this far in front of the camera instead, no
// nearer than any camera view draws, so that the part left in front keeps a finite image.
constexpr float kClipMargin = 1.0f;

bool IsFinite(VS_Vector const& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

AS_CellIteratorObservable& Cells()
{
    // A change made through this reference reaches every reader of the global iterator, not just
    // this tool.
    return AS_GlobalCellIteratorObservable;
}

bool IsPointSelection()
{
    return Cells().GetSelectionType() == AS_CellIterator::kSplinePointSelection;
}

// The key number at a whole frame of the path, or -1; frames outside the path count as taken.
bool IsFrameFree(C3DFunction const& path, int frame)
{
    // With a duration of 60, frames 1 to 58 can be free; 0, 59 and anything outside are refused
    // before the key lookup.
    return frame > 0 && frame < path.GetDuration() - 1 && path.GetKeyPointNumber(frame) == -1;
}

VS_Vector Vector(C3DPoint const& point)
{
    return VS_Vector(point.GetX(), point.GetY(), point.GetZ());
}

VS_Matrix Inverse(VS_Matrix const& matrix)
{
    VS_Matrix inverse;
    // A matrix that cannot be inverted gives a default VS_Matrix, so callers need no path for
    // failure.
    if (!inverse.MatrixInverse(matrix))
        return VS_Matrix();
    return inverse;
}

VS_Matrix ParentMatrix(AS_DopeSheetLevelObj* level, int frame)
{
    VS_Matrix matrix;
    if (level)
        SP_Utils::GetParentMatrix(matrix, frame, level);
    return matrix;
}

// The point of the segment from a to b at depth z.
C3DPoint AtDepth(C3DPoint const& a, C3DPoint const& b, float z)
{
    float const dz = b.GetZ() - a.GetZ();
    // From depth 0 to depth 10, a cut at 4 gives s = 0.4, so an x running from 0 to 20 becomes 8.
    // Equal depths would divide by zero; s = 0 then keeps the x and y of a.
    float const s = dz == 0.0f ? 0.0f : (z - a.GetZ()) / dz;
    return C3DPoint(a.GetX() + s * (b.GetX() - a.GetX()), a.GetY() + s * (b.GetY() - a.GetY()), z);
}

} // namespace SP_CanvasControlPointToolDetail

namespace cpt = SP_CanvasControlPointToolDetail;

C3DFunction* SP_CanvasControlPointTool::MotionPath(AS_PegLevelObj* peg)
{
    AS_CommonPegLevel* common = peg ? peg->GetPegCommon() : nullptr;
    return common ? common->GetAttributes().motionPath.Get() : nullptr;
}

C3DFunctionPoint* SP_CanvasControlPointTool::SelectedPathPoint(AS_PegLevelObj* peg)
{
    C3DFunction* path = MotionPath(peg);
    // The point number comes from the global selection but the path from the argument, so peg has
    // to be the selected peg; with another one the number would be looked up in the wrong path.
    if (!path || !cpt::IsPointSelection())
        return nullptr;
    return path->GetFunctionPoint(static_cast<short>(cpt::Cells().GetSelectedSplinePointIndex()));
}

SP_CanvasControlPointTool::SP_CanvasControlPointTool() : m_selectTool(std::make_unique<SP_CanvasSelectTool>()) {}

SP_CanvasControlPointTool::~SP_CanvasControlPointTool() = default;

template <class Call> auto SP_CanvasControlPointTool::Forward(SP_CanvasToolContext& context, Call&& call)
{
    // The guard saves the mode before it is changed and restores it on every way out, an exception
    // included. The call's result is computed before the guard is destroyed, so the whole call
    // runs in the motion mode.
    struct ModeGuard
    {
        SP_CanvasToolContext& context;
        int saved;
        ~ModeGuard() { context.m_toolMode = saved; }
    } guard{context, context.m_toolMode};
    context.m_toolMode = cpt::kMotionToolMode;
    m_selectTool->SetSettingsMgr(context.m_settingsMgr);
    return call(*m_selectTool);
}

// ---- selection callbacks

void SP_CanvasControlPointTool::SetSelectedHandle(int handle)
{
    m_selectedHandle = handle;
    // The peg is read back from the global selection, so a caller that changes the selection has
    // to do so before this call, as SetSelectedSplinePoint does.
    m_peg = cpt::Cells().GetCurrentPegLevelPtr();
}

void SP_CanvasControlPointTool::SetSelectedPeg(AS_PegLevelObj* peg)
{
    m_peg = peg;
    cpt::Cells().SetSelection(peg);
}

void SP_CanvasControlPointTool::SetSelectedSplinePoint(AS_PegLevelObj* peg, int pointNumber)
{
    cpt::Cells().SelectSplinePoint(peg, pointNumber);
    SetSelectedHandle(pointNumber);
}

void SP_CanvasControlPointTool::SetSelectedFramePoint(AS_PegLevelObj* peg, int frameIndex)
{
    // Points of other frames cannot be selected by themselves; a hit on one selects the whole peg.
    if (frameIndex != AS_CellIterator::CURRENT_FRAME) {
        SetSelectedPeg(peg);
        return;
    }
    C3DFunction* path = MotionPath(peg);
    // Key frames count from the peg's start: with a peg starting at 5 and the current frame at 15,
    // the key is looked up at 10. If there is one, the key point is selected rather than the frame
    // point over it.
    short const key = path ? path->GetKeyPointNumber(cpt::Cells().GetCurrentFrame() - peg->GetStartFrame()) : -1;
    if (key != -1) {
        SetSelectedSplinePoint(peg, key);
        return;
    }
    cpt::Cells().SelectFramePoint(peg, AS_CellIterator::CURRENT_FRAME);
    SetSelectedHandle(-1);
}

void SP_CanvasControlPointTool::SetSelectedCamera(AS_CameraLevelObj* camera)
{
    // The pick is just noted. OnLButtonDown decides after picking whether a drag starts, since
    // this may be the camera the view looks through.
    m_pickedChild = camera;
}

void SP_CanvasControlPointTool::SetSelectedBaseLevelElement(AS_BaseLevelElement* element)
{
    m_pickedChild = element;
}

void SP_CanvasControlPointTool::SetEmptySelection()
{
    // The global selection is left as it is; the flag makes OnLButtonDown skip its work for this
    // press.
    m_nothingPicked = true;
}

// ---- tool life

bool SP_CanvasControlPointTool::InInteractiveMode()
{
    return m_childCommand != nullptr || m_selectTool->InInteractiveMode();
}

void SP_CanvasControlPointTool::ResetTool(SP_CanvasToolContext& context)
{
    // An unfinished drag is ended as if the button had been released at the last position seen, so
    // no command is left open.
    OnLButtonUp(context, m_lastFlags, m_lastPoint);
}

void SP_CanvasControlPointTool::OnExitTool()
{
    if (!cpt::IsPointSelection())
        return;
    // The points are this tool's only: the other tools work on the whole peg.
    cpt::Cells().SetSelection(cpt::Cells().GetCurrentLevelPtr());
    NotifyForNewSelection();
}

void SP_CanvasControlPointTool::OnEnterOverride()
{
    AS_PegLevelObj* peg = cpt::Cells().GetCurrentPegLevelPtr();
    m_overrideHadPeg = peg != nullptr;
    if (!peg)
        return;
    // The level is remembered by id instead of by pointer, so OnExitOverride can look it up afresh
    // and notice when it is gone. A point of -1 stands for the peg as a whole.
    m_overridePegId = peg->GetLevelId();
    m_overridePoint = cpt::IsPointSelection() ? cpt::Cells().GetSelectedSplinePointIndex() : -1;
}

void SP_CanvasControlPointTool::OnExitOverride()
{
    // The old selection is brought back only if the override left no peg selected; a peg chosen
    // meanwhile stays.
    if (!m_overrideHadPeg || cpt::Cells().GetCurrentPegLevelPtr())
        return;
    AS_SPCompositionOrder* order = cpt::Cells().GetCompositionOrder();
    int const index = order ? order->GetIdxFromLevelId(m_overridePegId) : -1;
    auto* peg = index >= 0 ? dynamic_cast<AS_PegLevelObj*>(order->GetLevelPtr(static_cast<unsigned>(index))) : nullptr;
    if (!peg)
        cpt::Cells().SetEmptySelection();
    else if (m_overridePoint >= 0)
        cpt::Cells().SelectSplinePoint(peg, m_overridePoint);
    else
        cpt::Cells().SetSelection(peg);
    m_overrideHadPeg = false;
    NotifyForNewSelection();
}

// ---- cursors

int SP_CanvasControlPointTool::GetInteractiveCursor(SP_CanvasToolContext&, UT_Point const&)
{
    return m_cursor;
}

int SP_CanvasControlPointTool::GetCursor(SP_CanvasToolContext& context, SP_PickableObject* picked)
{
    if (!picked) {
        m_cursor = s_arrowCursor;
        return m_cursor;
    }
    // The hover callbacks receive no context, so the view type is stored for StandardHoverCursor
    // before the picked object is asked for its cursor.
    m_viewType = context.m_viewType;
    auto* level = dynamic_cast<SP_PickableLevelObj*>(picked);
    AS_DopeSheetLevelObj* object = level ? level->GetLevelObj() : nullptr;
    if (object && !dynamic_cast<AS_PegLevelObj*>(object)) {
        // An object other than a peg gets a drag cursor only if it has a peg above it, whose path
        // the drag can edit. The camera of the current camera view is excluded, as OnLButtonDown
        // drops it too.
        bool const ownCamera = context.m_viewType == VL_View::CameraView && context.m_view &&
                               object == static_cast<AS_DopeSheetLevelObj*>(context.m_view->GetCamera());
        bool underPeg = false;
        if (AS_SPCompositionOrder* order = cpt::Cells().GetCompositionOrder())
            for (AS_DopeSheetLevelObj* ancestor : order->GetAncestors(object))
                underPeg = underPeg || dynamic_cast<AS_PegLevelObj*>(ancestor) != nullptr;
        if (ownCamera || !underPeg) {
            m_cursor = s_arrowCursor;
            return m_cursor;
        }
    }
    m_cursor = picked->GetHoverCursor(this);
    return m_cursor;
}

int SP_CanvasControlPointTool::StandardHoverCursor() const
{
    bool const option = PL_Keyboard::Flags(true).IsAlternatePressed();
    return option && m_viewType == VL_View::CameraView ? s_depthCursor : s_dragCursor;
}

int SP_CanvasControlPointTool::GetHandleHoverCursor(int)
{
    return s_arrowCursor;
}

int SP_CanvasControlPointTool::GetCameraHoverCursor()
{
    return StandardHoverCursor();
}

int SP_CanvasControlPointTool::GetDrawingHoverCursor(AS_BaseLevelElement*)
{
    // During a drag the cursor follows the mode fixed at the press, so pressing or releasing Alt
    // midway does not change it.
    if (m_childCommand)
        return m_childCommand->GetMoveFrontBack() ? s_depthCursor : s_dragCursor;
    return StandardHoverCursor();
}

int SP_CanvasControlPointTool::GetPegHoverCursor(AS_PegLevelObj*, bool)
{
    PL_Keyboard::Flags const held(true);
    // Alt is tested first, so it wins when Shift is held as well. AddOnPath gives it the same
    // precedence.
    if (held.IsAlternatePressed())
        return s_addKeyPointCursor;
    return held.IsShiftPressed() ? s_addControlPointCursor : s_arrowCursor;
}

int SP_CanvasControlPointTool::GetFramePointHoverCursor(AS_PegLevelObj* peg, int frameIndex)
{
    // The current frame's point can be dragged like a key point; at other frames a click acts on
    // the path as a whole.
    if (frameIndex == AS_CellIterator::CURRENT_FRAME)
        return GetSplinePointHoverCursor(peg, frameIndex);
    return GetPegHoverCursor(peg, false);
}

int SP_CanvasControlPointTool::GetSplinePointHoverCursor(AS_PegLevelObj*, int)
{
    return StandardHoverCursor();
}

// ---- finding the click on the path

void SP_CanvasControlPointTool::SetMatrices(SP_CanvasToolContext& context)
{
    if (!m_peg)
        return;
    int const frame = cpt::Cells().GetCurrentFrame();
    VS_Matrix statics;
    // The path is stored without the peg's static translation and its parents' transform. Both are
    // combined here for the current frame, so the matrix has to be rebuilt when the frame or the
    // peg changes.
    m_peg->GetStaticTranslationMatrix(statics, frame);
    m_pathToWorld = statics * cpt::ParentMatrix(m_peg, frame);
    // The conversions need the view's own projection, whatever was drawn through the context last.
    if (context.m_view && context.m_grOps) {
        context.m_view->SetupGraphicOps(*context.m_grOps, frame);
        // PathToDevice applies m_pathToWorld itself, so the model matrix is reset; one left from
        // earlier drawing would move the points a second time.
        context.m_grOps->SetModelMatrix(VS_Matrix());
    }
}

VS_Vector SP_CanvasControlPointTool::PathToDevice(SP_CanvasToolContext& context, C3DPoint const& position) const
{
    VS_Vector device;
    context.m_grOps->WorldToDevice(m_pathToWorld.TransformVector(cpt::Vector(position)), device);
    return device;
}

void SP_CanvasControlPointTool::FindPoints(SP_CanvasToolContext& context, UT_Point const& point,
                                           std::vector<stSelection_t>& hits)
{
    // m_pathToWorld and m_pickView have to be set for the current press first; OnLButtonDown does
    // both before it calls AddOnPath.
    C3DFunction* path = MotionPath(m_peg);
    if (!path || !context.m_grOps)
        return;
    path->DiscretizeCurve(false);
    CDiscretized3DCurve const& curve = path->GetDiscretizedCurve();
    int const left = point.x - s_pickTolerance;
    int const right = point.x + s_pickTolerance;
    int const top = point.y - s_pickTolerance;
    int const bottom = point.y + s_pickTolerance;

    // In a camera view what lies behind the camera is not drawn, so it cannot be hit.
    bool clip = false;
    float clipDepth = 0.0f;
    if (m_pickView && m_pickView->GetViewType() == VL_View::CameraView && m_pickView->GetCamera()) {
        // The camera looks towards smaller z, so larger depths lie behind the cut. With the camera
        // at 1000 and the peg's offset at 200 the cut is at 799 in path depth.
        clip = true;
        clipDepth = static_cast<float>(m_pickView->GetCamera()->GetOffsetFB() - m_peg->GetAttributes().offsetFB) -
                    cpt::kClipMargin;
    }
    for (int i = 1; i < curve.GetCurveLength(); ++i) {
        C3DCurvePoint first;
        C3DCurvePoint second;
        curve.GetCurvePoint(i - 1, first);
        curve.GetCurvePoint(i, second);
        C3DPoint p0 = first;
        C3DPoint p1 = second;
        if (clip) {
            // A segment wholly behind the cut is skipped. If one end is behind it, that end moves
            // to the crossing; the two depths then differ, so AtDepth has a real slope to work
            // with.
            if (p0.GetZ() > clipDepth && p1.GetZ() > clipDepth)
                continue;
            if (p0.GetZ() > clipDepth)
                p0 = cpt::AtDepth(first, second, clipDepth);
            else if (p1.GetZ() > clipDepth)
                p1 = cpt::AtDepth(first, second, clipDepth);
        }
        VS_Vector const d0 = PathToDevice(context, p0);
        VS_Vector const d1 = PathToDevice(context, p1);
        // A projection without a finite result would spoil the comparisons below, so the segment
        // is passed over.
        if (!cpt::IsFinite(d0) || !cpt::IsFinite(d1))
            continue;
        // Truncated as whole pixels, in doubles: an end far off the view would not fit an int.
        double const boxLeft = std::trunc(std::min(d0.x, d1.x)) - 1.0;
        double const boxRight = std::trunc(std::max(d0.x, d1.x)) + 1.0;
        double const boxTop = std::trunc(std::min(d0.y, d1.y)) - 1.0;
        double const boxBottom = std::trunc(std::max(d0.y, d1.y)) + 1.0;
        // This cheap box test comes before the exact one. The pixel added on each side matters for
        // a level or upright segment: its box would otherwise have no height or width, and the
        // overlap would come out as 0 and be rejected.
        if (std::min<double>(right, boxRight) - std::max<double>(left, boxLeft) <= 0.0 ||
            std::min<double>(bottom, boxBottom) - std::max<double>(top, boxTop) <= 0.0)
            continue;
        double const vx = d1.x - d0.x;
        double const vy = d1.y - d0.y;
        double const squared = vx * vx + vy * vy;
        // Two samples that fall on the same device position have no direction, and the divisions
        // below would be by zero.
        if (squared <= 0.0)
            continue;
        double const cx = point.x - d0.x;
        double const cy = point.y - d0.y;
        // Signed, so that a click behind the segment's start is no hit; and near the line itself, not merely inside
        // the segment's box.
        double const t = (cx * vx + cy * vy) / squared;
        // For a segment from (0,0) to (10,0) and a click at (4,3), t is 0.4 and the distance |4*0
        // - 3*10| / 10 = 3. Leaving out t = 0 but keeping t = 1 means that a click exactly at a
        // joint is not counted for both segments.
        double const distance = std::abs(cx * vy - cy * vx) / std::sqrt(squared);
        if (t <= 0.0 || t > 1.0 || distance > s_pickTolerance)
            continue;
        auto const s = static_cast<float>(t);
        stSelection_t hit;
        hit.position = C3DPoint((1.0f - s) * p0.GetX() + s * p1.GetX(), (1.0f - s) * p0.GetY() + s * p1.GetY(),
                                (1.0f - s) * p0.GetZ() + s * p1.GetZ());
        hit.frame = first.GetFrame() + (second.GetFrame() - first.GetFrame()) * t;
        hits.push_back(hit);
    }
}

void SP_CanvasControlPointTool::CameraParameters(VS_Vector& eye, VS_Vector& direction) const
{
    // The plan views look down their axis from the positive side, and a camera view from the
    // camera's offsets towards negative z. For other views both outputs stay untouched, so the
    // caller has to initialize them.
    int const type = m_pickView ? m_pickView->GetViewType() : VL_View::NoView;
    if (type == VL_View::TopView) {
        eye = VS_Vector(0.0f, cpt::kFarAway, 0.0f);
        direction = VS_Vector(0.0f, -1.0f, 0.0f);
    } else if (type == VL_View::SideView) {
        eye = VS_Vector(cpt::kFarAway, 0.0f, 0.0f);
        direction = VS_Vector(-1.0f, 0.0f, 0.0f);
    } else if (type == VL_View::CameraView && m_pickView->GetCamera()) {
        AS_CameraLevelObj const* camera = m_pickView->GetCamera();
        eye = VS_Vector(static_cast<float>(camera->GetOffsetEW()), static_cast<float>(camera->GetOffsetNS()),
                        static_cast<float>(camera->GetOffsetFB()));
        direction = VS_Vector(0.0f, 0.0f, -1.0f);
    }
}

bool SP_CanvasControlPointTool::ChoosePoint(std::vector<stSelection_t>& hits, stSelection_t& chosen)
{
    VS_Vector eye(0.0f, 0.0f, 0.0f);
    VS_Vector direction(0.0f, 0.0f, 0.0f);
    CameraParameters(eye, direction);
    bool found = false;
    double nearest = std::numeric_limits<double>::infinity();
    for (stSelection_t const& hit : hits) {
        VS_Vector const world = m_pathToWorld.TransformVector(cpt::Vector(hit.position));
        double const dx = world.x - eye.x;
        double const dy = world.y - eye.y;
        double const dz = world.z - eye.z;
        // A negative product means the hit is behind the eye. With a camera at z = 1000 looking
        // along -z, a hit at 200 gives 800 and stays, while one at 1200 gives -200 and is dropped.
        // A zero direction rejects nothing.
        if (dx * direction.x + dy * direction.y + dz * direction.z < 0.0)
            continue;
        double const distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        // Where the path crosses itself on screen, the hit nearest to the eye wins; at equal
        // distance the earlier one along the path is kept.
        if (distance < nearest) {
            nearest = distance;
            chosen = hit;
            found = true;
        }
    }
    return found;
}

bool SP_CanvasControlPointTool::FindInDiscretizedCurve(SP_CanvasToolContext& context, UT_Point const& point,
                                                       C3DPoint& position, double& frame)
{
    std::vector<stSelection_t> hits;
    FindPoints(context, point, hits);
    stSelection_t chosen;
    if (!ChoosePoint(hits, chosen))
        return false;
    position = chosen.position;
    frame = chosen.frame;
    return true;
}

// ---- edits

int SP_CanvasControlPointTool::AddControlPoint(SP_CanvasToolContext& context, C3DPoint const& position, double frame,
                                               bool lockedInTime)
{
    CAnimationSetObj* project = context.m_animationSet;
    CDopeSheetObj* scene = project ? project->GetCurrentDopeSheet() : nullptr;
    if (!m_peg)
        m_peg = cpt::Cells().GetCurrentPegLevelPtr();
    if (!m_peg || !scene || !context.m_undoRedoManager)
        return -1;
    DC_AddSplinePointCommand command(project, m_peg->GetLevelId(), position, frame, lockedInTime, scene->GetId(),
                                     SceneKeyPreferences::CreateConstantKeyFrame(),
                                     SceneKeyPreferences::UseLinearSpline(), false);
    // The key number is known after the command has run. Failure and a negative number both end as
    // -1, with the selection unchanged.
    if (!context.m_undoRedoManager->ExecuteCommand(&command, command.GetLabel()) || command.GetKeyNumber() < 0)
        return -1;
    cpt::Cells().SelectSplinePoint(m_peg, command.GetKeyNumber());
    return command.GetKeyNumber();
}

void SP_CanvasControlPointTool::DeleteControlPoint(SP_CanvasToolContext& context, bool cut)
{
    AS_PegLevelObj* peg = cpt::Cells().GetCurrentPegLevelPtr();
    C3DFunction* path = MotionPath(peg);
    CAnimationSetObj* project = context.m_animationSet;
    CDopeSheetObj* scene = project ? project->GetCurrentDopeSheet() : nullptr;
    C3DFunctionPoint* point = SelectedPathPoint(peg);
    // A point that was found implies a peg and a path, since SelectedPathPoint went through the
    // same MotionPath; path is therefore used below without a check.
    if (!point || !scene || !context.m_undoRedoManager)
        return;
    short const number = point->GetPointNumber();
    // The ends of the path cannot be deleted: with points 0 to 4, only 1 to 3 pass.
    if (number < 1 || number >= static_cast<int>(path->GetPointList().size()) - 1)
        return;
    DC_DeleteSplinePointCommand command(project, peg->GetLevelId(), number, scene->GetId(), false);
    // The selection refers to the point by number, so it is emptied before that number stops
    // meaning the same point.
    cpt::Cells().SetEmptySelection();
    UT_String const label = cut ? UT_LoadString(UT_String("IDS_SPT_CUT_POINT"), "SPT_Strings") : command.GetLabel();
    context.m_undoRedoManager->ExecuteCommand(&command, label);
    // The number now belongs to the point that followed. After deleting 3 from points 0 to 4,
    // number 3 is the former last point; since the last one is never deleted, the number stays
    // within the path.
    cpt::Cells().SelectSplinePoint(peg, number);
    NotifyForNewSelection();
}

void SP_CanvasControlPointTool::SetLockInTime(SP_CanvasToolContext& context, short point, double frame, bool lock)
{
    CAnimationSetObj* project = context.m_animationSet;
    CDopeSheetObj* scene = project ? project->GetCurrentDopeSheet() : nullptr;
    if (!m_peg)
        m_peg = cpt::Cells().GetCurrentPegLevelPtr();
    if (!m_peg || !scene || !context.m_undoRedoManager)
        return;
    DC_UpdateSplinePointCommand::splinePointData_t data;
    data.keyNumber = point;
    data.frame = frame;
    data.lock = lock ? 1 : 0;
    DC_UpdateSplinePointCommand command(project, m_peg->GetLevelId(), DC_UpdateSplinePointCommand::eLockInTime, false,
                                        data, scene->GetId());
    context.m_undoRedoManager->ExecuteCommand(&command, command.GetLabel());
}

// ---- mouse and keys

void SP_CanvasControlPointTool::OnLButtonDown(SP_CanvasToolContext& context, PL_Keyboard::Flags flags,
                                              UT_Point const& point, float pressure)
{
    // This also reloads m_peg from the current selection, so the press starts with the selected
    // peg and not with one kept from an earlier press. Picking may then replace it.
    SetSelectedHandle(-1);
    m_nothingPicked = false;
    m_pickedChild = nullptr;
    if (context.m_toolManager)
        context.m_toolManager->PerformPicking(context, this, point, true);
    // The camera one looks through is no child to drag.
    if (context.m_viewType == VL_View::CameraView && context.m_view &&
        m_pickedChild == static_cast<AS_DopeSheetLevelObj*>(context.m_view->GetCamera()))
        m_pickedChild = nullptr;

    // A picked child comes before the peg. Without one, a selected point or current-frame point is
    // handed to the select tool for dragging, and a plain peg selection leads to adding a point.
    if (!m_nothingPicked) {
        if (m_pickedChild) {
            BeginChildDrag(context, flags, point);
        } else if (m_peg) {
            m_pickView = context.m_view;
            SetMatrices(context);
            AS_CellIteratorObservable& cells = cpt::Cells();
            bool const currentFramePoint = cells.GetSelectionType() == AS_CellIterator::kFramePointSelection &&
                                           cells.GetSelectedFramePoint() == AS_CellIterator::CURRENT_FRAME;
            if (currentFramePoint) {
                Forward(context,
                        [&](SP_CanvasSelectTool& tool) { tool.OnLButtonDown(context, flags, point, pressure); });
            } else if (!cpt::IsPointSelection()) {
                AddOnPath(context, flags, point);
            } else {
                C3DFunctionPoint const* selected = SelectedPathPoint(m_peg);
                if (flags.IsShiftPressed() && selected && selected->GetLockedInTime()) {
                    // Shift on a locked point also moves the current frame to it: a point at path
                    // frame 10 of a peg starting at 5 gives frame 15. The observers are told
                    // before the select tool handles the press.
                    cells.SetCurrentFrame(m_peg->GetStartFrame() + static_cast<int>(selected->GetFrame()));
                    AS_CellIteratorObserverData data{0, -1};
                    cells.UpdateAllObserver(nullptr, data);
                }
                Forward(context,
                        [&](SP_CanvasSelectTool& tool) { tool.OnLButtonDown(context, flags, point, pressure); });
            }
        }
    }
    m_lastPoint = point;
    m_lastFlags = flags;
}

void SP_CanvasControlPointTool::BeginChildDrag(SP_CanvasToolContext& context, PL_Keyboard::Flags flags,
                                               UT_Point const& point)
{
    m_childCommand = std::make_unique<DC_InteractiveSelectSplinePointByChildCommand>(GetSettingsMgr());
    // Forward is used here for the motion mode it puts into the context while the command is
    // prepared; the select tool it passes is ignored.
    Forward(context, [&](SP_CanvasSelectTool&) {
        m_childCommand->SetSelectedHandle(m_selectedHandle);
        m_childCommand->Initialize(context.m_animationSet, m_pickedChild);
        m_childCommand->SetMoveFrontBack(flags.IsAlternatePressed());
    });
    // ChildDragPosition measures the whole drag from this position, so it has to stay fixed until
    // the release.
    m_downPoint = point;
}

void SP_CanvasControlPointTool::AddOnPath(SP_CanvasToolContext& context, PL_Keyboard::Flags flags,
                                          UT_Point const& point)
{
    bool const option = flags.IsAlternatePressed();
    if (!option && !flags.IsShiftPressed())
        return;
    C3DFunction* path = MotionPath(m_peg);
    C3DPoint position;
    double frame = 0.0;
    if (!path || !FindInDiscretizedCurve(context, point, position, frame))
        return;
    double target = frame;
    if (option) {
        auto const nearest = static_cast<int>(std::floor(frame + 0.5));
        int candidate = nearest;
        // A click at 10.3 rounds to 10; if that frame has a key, 11 is tried, while a click at 9.7
        // would try 9. The search goes one frame towards the side of the click and no further.
        if (path->GetKeyPointNumber(nearest) != -1)
            candidate = frame >= nearest ? nearest + 1 : nearest - 1;
        // When the frame found is taken or outside the path's inner frames, the user hears a beep
        // and nothing is added.
        if (!cpt::IsFrameFree(*path, candidate)) {
            QApplication::beep();
            return;
        }
        target = candidate;
    }
    // The click is found in path frames but the point is added in scene frames, so the peg's start
    // is added: 10 on a peg starting at 5 becomes 15. With Alt the point is locked at its whole
    // frame; with Shift it keeps the fractional frame.
    int const number = AddControlPoint(context, position, target + m_peg->GetStartFrame(), option);
    if (number < 0)
        return;
    cpt::Cells().SelectSplinePoint(m_peg, number);
    NotifyForNewSelection();
}

C3DPoint SP_CanvasControlPointTool::ChildDragPosition(SP_CanvasToolContext& context, UT_Point const& point) const
{
    int const frame = cpt::Cells().GetCurrentFrame();
    // The result is the start position plus the full motion since the press, not a step from the
    // last move, so rounding does not build up during a long drag.
    C3DPoint const start = m_childCommand->GetStartPosition();
    VS_Matrix const parent = cpt::ParentMatrix(m_pickedChild, frame);
    VS_Matrix const toChild = cpt::Inverse(parent);
    // Depth dragging needs a camera view and a child that can move in depth; otherwise Alt has no
    // effect on the motion. Subtracting the transformed origin removes the parent's translation
    // and leaves its scale: 10 pixels down under an unscaled parent add 300 to z.
    if (m_childCommand->GetMoveFrontBack() && m_childCommand->CanMoveFB() &&
        context.m_viewType == VL_View::CameraView) {
        auto const dy = static_cast<float>(point.y - m_downPoint.y);
        VS_Vector const far = toChild.TransformVector(VS_Vector(0.0f, 0.0f, dy));
        VS_Vector const origin = toChild.TransformVector(VS_Vector(0.0f, 0.0f, 0.0f));
        return C3DPoint(start.GetX(), start.GetY(),
                        start.GetZ() + static_cast<float>(cpt::kDepthUnitsPerPixel) * (far.z - origin.z));
    }
    if (context.m_view)
        context.m_view->SetupGraphicOps(*context.m_grOps, frame);
    context.m_grOps->SetModelMatrix(VS_Matrix());
    VS_Vector const reference = parent.TransformVector(cpt::Vector(start));
    VS_Vector const motion = SP_CanvasSelectTool::DeviceMotionToWorld(*context.m_grOps, reference, context.m_viewType,
                                                                      point.x - m_downPoint.x, point.y - m_downPoint.y);
    // Both ends of the motion go back into the child's space and are subtracted, so the parent's
    // translation cancels and its rotation and scale still count.
    VS_Vector const a = toChild.TransformVector(reference);
    VS_Vector const b =
        toChild.TransformVector(VS_Vector(reference.x + motion.x, reference.y + motion.y, reference.z + motion.z));
    float x = start.GetX();
    float y = start.GetY();
    float z = start.GetZ();
    // The axis a view looks along stays fixed: x in a side view, y in a top view and z in a camera
    // view. A rotated parent could otherwise let some of the motion leak into it.
    if (context.m_viewType != VL_View::SideView)
        x += b.x - a.x;
    if (context.m_viewType != VL_View::TopView)
        y += b.y - a.y;
    if (context.m_viewType != VL_View::CameraView)
        z += b.z - a.z;
    return C3DPoint(x, y, z);
}

void SP_CanvasControlPointTool::OnMouseMove(SP_CanvasToolContext& context, PL_Keyboard::Flags flags,
                                            UT_Point const* points, float const* pressures, unsigned count)
{
    // With no points, count - 1 would wrap round and index far outside the array.
    if (count == 0)
        return;
    UT_Point const& point = points[count - 1];
    if (m_pickedChild && m_childCommand && context.m_grOps) {
        // A child drag needs just the newest position, as each one replaces the last; the select
        // tool is given the whole batch.
        m_childCommand->ChangePosition(ChildDragPosition(context, point));
        RedrawNow(context);
    } else {
        Forward(context,
                [&](SP_CanvasSelectTool& tool) { tool.OnMouseMove(context, flags, points, pressures, count); });
    }
    m_lastPoint = point;
    m_lastFlags = flags;
}

void SP_CanvasControlPointTool::OnLButtonUp(SP_CanvasToolContext& context, PL_Keyboard::Flags flags,
                                            UT_Point const& point)
{
    if (m_childCommand) {
        // The command is finalized before it is destroyed, and clearing the pointer ends the
        // interactive mode. The select tool never saw this press, so the release is not passed on
        // to it.
        m_childCommand->Finalize(context);
        m_childCommand.reset();
        return;
    }
    Forward(context, [&](SP_CanvasSelectTool& tool) { tool.OnLButtonUp(context, flags, point); });
    AS_CellIteratorObservable& cells = cpt::Cells();
    AS_PegLevelObj* peg = cells.GetCurrentPegLevelPtr();
    if (cells.GetSelectionType() != AS_CellIterator::kFramePointSelection || !peg)
        return;
    // Dragging the current-frame point made a key there: that key is what stays selected.
    C3DFunction* path = MotionPath(peg);
    short const key = path ? path->GetKeyPointNumber(cells.GetCurrentFrame() - peg->GetStartFrame()) : -1;
    // Without a key, a click that did not drag the point falls back to the whole peg, so no frame
    // point stays selected after the release.
    if (key != -1)
        cells.SelectSplinePoint(peg, key);
    else
        cells.SetSelection(peg);
    NotifyForNewSelection();
}

bool SP_CanvasControlPointTool::OnKeyDown(SP_CanvasToolContext& context, PL_Keyboard::Key key, bool autoRepeat)
{
    if (!cpt::IsPointSelection())
        return false;
    // Delete counts as handled even when DeleteControlPoint refuses an end point, so the key does
    // not go on to another handler.
    if (key.deleteKey()) {
        DeleteControlPoint(context, false);
        return true;
    }
    return Forward(context, [&](SP_CanvasSelectTool& tool) { return tool.OnKeyDown(context, key, autoRepeat); });
}

// ---- paste of a copied point

void SP_CanvasControlPointTool::GetPasteSpecs(SP_SplinePointPasteSpec& spec)
{
    spec = SP_SplinePointPasteSpec();
    spec.motionX = spec.motionY = spec.motionZ = true;
}

bool SP_CanvasControlPointTool::CanPerformPastePoint()
{
    // The peg is checked as well, since the paste needs both a point number and the path it
    // belongs to.
    return cpt::IsPointSelection() && cpt::Cells().GetCurrentPegLevelPtr();
}

bool SP_CanvasControlPointTool::PerformPastePoint(SP_CanvasToolContext& context,
                                                  SP_SplinePointClipboardInfo const& info, bool special,
                                                  SP_SplinePointPasteSpec& spec)
{
    AS_PegLevelObj* peg = cpt::Cells().GetCurrentPegLevelPtr();
    C3DFunctionPoint* point = SelectedPathPoint(peg);
    SP_ScenePlanningToolManager* manager = context.m_toolManager;
    if (!point || !manager || !context.m_undoRedoManager)
        return false;
    // A special paste collects its parts in one group so that they form a single undo step. A
    // plain paste has no group and overwrites the motion flags in the caller's spec, so that all
    // three axes are pasted.
    std::unique_ptr<UT_ComplexCommand> group;
    if (special)
        group = std::make_unique<UT_ComplexCommand>();
    else
        spec.motionX = spec.motionY = spec.motionZ = true;
    // For a plain paste the group pointer is null and nothing is executed further down, so this
    // call has to carry out the edit itself.
    manager->PastePointMotion(group.get(), info.position, spec, peg, point);
    if (special) {
        manager->PastePointMotionProperties(group.get(), info, spec, peg, point);
        manager->PastePointPivot(group.get(), info.pivot, spec, peg, point);
        manager->PastePointRotation(group.get(), info.rotation, spec, peg, point);
        manager->PastePointScale(group.get(), info.scaleEW, info.scaleNS, spec, peg, point);
        // An empty group is not executed, which keeps a step without effect off the undo list.
        if (!group->IsEmpty())
            context.m_undoRedoManager->ExecuteCommand(
                group.get(), UT_LoadString(UT_String("IDS_SPT_PASTE_SPECIAL_COMMAND"), "SPT_Strings"));
    }
    DC_ScenePlanning::Notify(context.m_animationSet, peg, AS_DopeSheetUpdateData::kKeyFramesChanged);
    // The result tells that there was a point to paste onto, not that a value changed: an empty
    // group also ends here.
    return true;
}
