/*
 * Builds a chain of Bezier segments from clicks and drags, as a state machine driven by the mouse.
 * A first press and release go from Idle through StartPlaced to Waiting; a further press and
 * release go through EndPlaced and Complete back to Waiting, once BuildLastSegment has put the new
 * curve into m_segments. m_bezier holds the curve in the making, with its start, out handle, in
 * handle and end as points 0 to 3, and m_pendingOutHandle the handle that will leave its end.
 * Finish, also reached by a press on the last anchor, returns to Idle.
 */
#include "app/drawtools/DT_PolylineTool.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_ShapeTools.h"
#include "app/drawtools/DT_ToolContext.h"
#include "app/drawtools/DT_ToolsSettings.h"
#include "app/drawtools/DT_Util.h"
#include "app/drawtools/DT_UtilCommand.h"
#include "app/drawtools/DT_VectorDrawingCommand.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/renderer/VU_Utils.h"
#include "graphics/vector/GR_Grid.h"
#include "render/editor/CCanvas.h"
#include "render/editor/GR_ComplexCanvasObj.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr double kRejoinDegrees = 5.0;

// The angle of a vector in degrees, and a difference of angles brought into -180 to 180.
double ToDegrees(GR_Vector2d const& v)
{
    return std::atan2(v.y, v.x) * 180.0 / std::numbers::pi;
}

// The argument is a difference of two atan2 angles and so within -360 to 360, which one turn
// brings into range: 170 less -170 is 340 and becomes -20.
double Wrap(double degrees)
{
    if (degrees > 180.0)
        return degrees - 360.0;
    if (degrees < -180.0)
        return degrees + 360.0;
    return degrees;
}

// Whether the curve between two joints, given by their point indices, is cubic.
bool IsCubic(unsigned fromPoint, unsigned toPoint)
{
    // A cubic curve puts two control points between its joints, as with indices 3 and 6; a line
    // has none, as with 3 and 4.
    return toPoint - fromPoint == 3;
}

} // namespace

DT_PolylineTool::DT_PolylineTool(DT_ToolContext& context)
    : CDrawTool(context), m_bezier(3, GR_Constants::Closed, GR_Constants::Closed)
{
}

DT_PolylineTool::~DT_PolylineTool()
{
    DT_PolylineTool::ResetTool();
}

// --- Input ---------------------------------------------------------------------------------------------------------

void DT_PolylineTool::OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float)
{
    if (!GetCurrentGrOps())
        return;
    SetAnchor(point);
    // Taken before the press changes anything, so it holds the state from before it.
    m_snapshot.reset(DT_VectorDrawingCommand::StoreCurrentToolSelection(GetCurrentToolContext().GetToolManager()));

    GR_Point2d p = ToGridModel(point);
    // Snapping runs whatever the setting is, since the removal below needs the exact anchor and
    // not a point near it; only a placed anchor depends on the setting.
    GR_Point2d snapped = p;
    Snap(snapped);
    if (SnapToContour())
        p = snapped;

    if (flags.IsShiftPressed() && RemoveAnchorIfCloseEnough(snapped)) {
        ModifyDrawingPermenantly(false);
        RedrawCanvas();
    } else if (m_state == Idle) {
        StartSegmentAt(p);
        RedrawCanvas();
    } else if (m_state == Waiting) {
        EndSegmentAt(p);
    }

    // Opened whichever branch above ran, to match the EndOverlay of the release.
    if (CCanvas* canvas = GetCurrentToolContext().GetCanvas())
        canvas->BeginOverlay();
    if (m_state == EndPlaced)
        DrawInteractivePartInOverlay();
}

void DT_PolylineTool::StartSegmentAt(GR_Point2d const& point)
{
    m_rubberBandEnd.reset();
    m_state = StartPlaced;
    // The out handle starts on the anchor, so a click without a drag leaves none; OnMove pulls it
    // out.
    m_bezier.SetPoint(0, point);
    m_bezier.SetPoint(1, point);
}

void DT_PolylineTool::EndSegmentAt(GR_Point2d const& point)
{
    // Clicking the last anchor again ends the polyline.
    if (GetScreenDelta(point, m_bezier.GetPoint(0)) < s_chainSnapPixels) {
        Finish();
        return;
    }
    m_rubberBandEnd.reset();
    // Both handles of the new end start on it, and OnMove draws them out in opposite directions
    // until they are broken apart.
    m_bezier.SetPoint(3, point);
    m_bezier.SetPoint(2, point);
    m_pendingOutHandle = point;
    m_state = EndPlaced;
}

void DT_PolylineTool::OnLButtonDblClk(PL_Keyboard::Flags, UT_Point const&)
{
    // The double-click's first click placed the last anchor.
    if (IsDrawing())
        Finish();
}

void DT_PolylineTool::DeactivateTool()
{
    if (IsDrawing())
        Finish();
}

// While waiting for the next anchor, the segment a click would add follows the pointer.
void DT_PolylineTool::OnHover(UT_Point const& point)
{
    if (m_state != Waiting || !GetCurrentGrOps())
        return;
    UT_Point const constrained =
        PL_Keyboard::Flags(true).IsShiftPressed() ? ConstraintLineAt15degrees(GetAnchor(), point) : point;
    GR_Point2d model;
    GetCurrentGrOps()->DeviceToModel(constrained, model);
    m_rubberBandEnd = GR_Grid::Snap(model);
    DrawInteractivePartInOverlay();
}

void DT_PolylineTool::OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const*, unsigned count)
{
    if (!points || count == 0)
        return;
    if (OnMove(flags, points[count - 1]))
        DrawInteractivePartInOverlay();
}

// Moves the handles of the anchor being placed and returns whether anything has to be redrawn. It
// is shared by the drag, the release and a change of modifier keys, and does nothing while no
// anchor is held.
bool DT_PolylineTool::OnMove(PL_Keyboard::Flags flags, UT_Point const& point)
{
    if (!TestDelta(point) || !GetCurrentGrOps())
        return false;
    UT_Point const constrained = flags.IsShiftPressed() ? ConstraintLineAt15degrees(GetAnchor(), point) : point;
    GR_Point2d m;
    GetCurrentGrOps()->DeviceToModel(constrained, m);
    if (m_state == StartPlaced) {
        m_bezier.SetPoint(1, GR_Grid::Snap(m));
        return true;
    }
    if (m_state != EndPlaced)
        return false;
    GR_Point2d const end = m_bezier.GetPoint(3);
    // Both vectors are read before the handles move. The incoming one runs from the in handle to
    // the anchor, so it equals the out vector while the two handles mirror each other.
    GR_Vector2d const oldOut = m_pendingOutHandle - end;
    GR_Vector2d const incoming = end - m_bezier.GetPoint(2);
    m_pendingOutHandle = GR_Grid::Snap(m);
    GR_Vector2d const chosen = CheckColinearityBreak(flags, oldOut, incoming, m - end);
    // Point 2 is mirrored from the chosen vector: with the end at (10, 10) and a drag to (13, 10),
    // a joined handle goes to (7, 10). When incoming is chosen, end less incoming is the old point
    // 2 and the handle stays.
    m_bezier.SetPoint(2, GR_Grid::Snap(end - chosen));
    return true;
}

// Returns drag while the two handles move as one, and incoming when the in handle is to stay.
// Angles are taken from the old out handle; the handles join when incoming lies in the sweep from
// there to the drag, widened by kRejoinDegrees. For a sweep from 0 to 20 degrees an incoming at 10
// joins, as -5 to 25 is accepted, and one at 90 stays apart. So a broken handle is caught again
// when the drag passes over it.
GR_Vector2d DT_PolylineTool::CheckColinearityBreak(PL_Keyboard::Flags flags, GR_Vector2d const& oldOutHandle,
                                                   GR_Vector2d const& incoming, GR_Vector2d const& drag)
{
    // No in handle has been drawn out yet, so there is no direction to keep.
    if (incoming == GR_Vector2d())
        return drag;
    if (flags.ContourEditorBreakHandle())
        return incoming;
    double const reference = ToDegrees(oldOutHandle);
    double const a = Wrap(ToDegrees(drag) - reference);
    double const b = Wrap(ToDegrees(incoming) - reference);
    bool const joined =
        a >= 0.0 ? (b >= -kRejoinDegrees && b <= a + kRejoinDegrees) : (b >= a - kRejoinDegrees && b <= kRejoinDegrees);
    return joined ? drag : incoming;
}

void DT_PolylineTool::OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point)
{
    if (CCanvas* canvas = GetCurrentToolContext().GetCanvas())
        canvas->EndOverlay();
    // The release point may not have come as a move, so it is applied before the state changes.
    OnMove(flags, point);
    if (m_state == StartPlaced) {
        m_state = Waiting;
    } else if (m_state == EndPlaced) {
        // BuildLastSegment acts only in Complete and leaves the tool Waiting; ok comes back false
        // when it changed an earlier segment.
        m_state = Complete;
        bool ok = true;
        BuildLastSegment(ok);
        ModifyDrawingPermenantly(ok);
    }
    // The drawing change took the snapshot when it opened an undo bracket.
    m_snapshot.reset();
    InvalidateCanvas();
    // A press that started or removed an anchor may have set this too, and it must not reach the
    // next segment.
    m_ownLineSnap = 0;
}

void DT_PolylineTool::OnModifier()
{
    CCanvas* canvas = GetCurrentToolContext().GetCanvas();
    if (!canvas)
        return;
    // Applies the new modifiers at the pointer's present place, so that the handles follow the key
    // without a mouse move.
    if (OnMove(PL_Keyboard::Flags(true), canvas->GetWindow()->GetMouseLocation()))
        DrawInteractivePartInOverlay();
}

bool DT_PolylineTool::OnKeyDown(PL_Keyboard::Key key, bool)
{
    if (key.escapeKey() || (key.returnKey() && IsDrawing())) {
        Finish();
        return true;
    }
    if (!key.modifierKey())
        return false;
    OnModifier();
    return true;
}

bool DT_PolylineTool::OnKeyUp(PL_Keyboard::Key key)
{
    if (!key.modifierKey())
        return false;
    OnModifier();
    return true;
}

bool DT_PolylineTool::ClaimsKey(PL_Keyboard::Key key, PL_Keyboard::Flags flags) const
{
    return key.returnKey() && IsDrawing() && !flags.IsCommandPressed() && !flags.IsControlPressed() &&
           !flags.IsAlternatePressed();
}

void DT_PolylineTool::Finish()
{
    // Comes first, because ForgetChain clears the segments, m_revert and m_chainStart.
    JoinChainSteps();
    ForgetChain();
}

void DT_PolylineTool::ForgetChain()
{
    ResetTool();
    InvalidateCanvas();
}

// The points in m_bezier and m_pendingOutHandle keep their old values; Idle keeps them out of use
// until StartSegmentAt and EndSegmentAt set them again.
void DT_PolylineTool::ResetTool()
{
    m_revert.reset();
    m_segments.clear();
    m_snapshot.reset();
    m_state = Idle;
    m_ownLineSnap = 0;
    m_rubberBandEnd.reset();
    m_chainStart.reset();
}

// --- Snapping ------------------------------------------------------------------------------------------------------

GR_Point2d DT_PolylineTool::ToGridModel(UT_Point const& point) const
{
    return GR_Grid::Snap(DT_ShapeTools::ToModel(*this, point));
}

bool DT_PolylineTool::SnapToContour() const
{
    return GetCurrentToolContext().GetSettings().GetSnapToContour();
}

double DT_PolylineTool::GetScreenDelta(GR_Point2d const& a, GR_Point2d const& b) const
{
    CGraphicOps const* ops = GetCurrentGrOps();
    // A distance of 0 reads as a hit, so callers make sure of a context first.
    if (!ops)
        return 0.0;
    GR_Point2d da;
    GR_Point2d db;
    ops->WorldToDevice(a, da);
    ops->WorldToDevice(b, db);
    return std::hypot(da.x - db.x, da.y - db.y);
}

bool DT_PolylineTool::Snap(GR_Point2d& point)
{
    // The first that answers wins and alone moves the point. An anchor comes before its line, so a
    // press on a joint does not set m_ownLineSnap and ask for another joint there.
    return SnapOnAnchor(point) || SnapOnLine(point) || SnapOnDrawing(point);
}

bool DT_PolylineTool::SnapOnAnchor(GR_Point2d& point) const
{
    if (m_segments.empty() && m_state == Waiting) {
        if (GetScreenDelta(point, m_bezier.GetPoint(0)) >= s_chainSnapPixels)
            return false;
        point = m_bezier.GetPoint(0);
        return true;
    }
    double best = s_chainSnapPixels;
    std::optional<GR_Point2d> candidate;
    for (Segment const& segment : m_segments) {
        GR_BezierPath2d const& path = segment.first;
        for (unsigned joint = 0, joints = path.GetNumBoundaries(); joint < joints; ++joint) {
            GR_Point2d const anchor = path.GetBoundaryPoint(joint);
            double const delta = GetScreenDelta(point, anchor);
            if (delta < best) {
                best = delta;
                candidate = anchor;
                break;
            }
        }
    }
    if (!candidate)
        return false;
    point = *candidate;
    return true;
}

void DT_PolylineTool::FindLineToSnapOn(GR_Point2d const& point, int& segment, double& parameter) const
{
    segment = -1;
    parameter = -1.0;
    CGraphicOps* ops = GetCurrentGrOps();
    if (!ops)
        return;
    // The radius is given in screen pixels and turned into model units, so the reach looks the
    // same at any zoom; distances are compared squared.
    double const radius = VU_Utils::ScreenSizeToWorld(*ops, static_cast<float>(s_chainSnapPixels));
    double best = radius * radius;
    for (std::size_t k = 0; k < m_segments.size(); ++k) {
        double distanceSq = radius * radius;
        double t = 0.0;
        // Only a strictly closer line wins, so the earlier segment keeps a tie.
        if (m_segments[k].first.GetClosestPoint(point, distanceSq, t) && distanceSq < best) {
            best = distanceSq;
            segment = static_cast<int>(k);
            parameter = t;
        }
    }
}

bool DT_PolylineTool::SnapOnLine(GR_Point2d& point)
{
    int segment = -1;
    double parameter = -1.0;
    FindLineToSnapOn(point, segment, parameter);
    if (segment < 0)
        return false;
    // The grid can move the point off the curve; BuildLastSegment looks the curve up again from
    // there.
    point = GR_Grid::Snap(m_segments[static_cast<std::size_t>(segment)].first.Evaluate(parameter));
    m_ownLineSnap = 1;
    return true;
}

bool DT_PolylineTool::SnapOnDrawing(GR_Point2d& point) const
{
    CGraphicOps* ops = GetCurrentGrOps();
    GR_DrawingAccess& access = GetDrawingAccess();
    if (!ops || !access.GetCurrentDrawing())
        return false;
    double const radius = VU_Utils::ScreenSizeToWorld(*ops, static_cast<float>(s_drawingSnapPixels));
    std::pair<GR_VectorStroke*, double> closest{nullptr, 0.0};
    if (!access.GetClosestPoint(point, radius * radius, closest) || !closest.first)
        return false;
    point = GR_Grid::Snap(closest.first->GetPath().Evaluate(closest.second));
    return true;
}

// --- Building the chain --------------------------------------------------------------------------------------------

void DT_PolylineTool::BuildLastSegment(bool& ok)
{
    if (m_state != Complete)
        return;
    ok = true;
    bool const snap = SnapToContour();
    bool const own = snap && !m_segments.empty() && HasOwnLineSnap();
    auto continuesChain = [this] {
        if (m_segments.empty())
            return false;
        GR_BezierPath2d const& last = m_segments.back().first;
        return last.GetNumPoints() > 0 && m_bezier.GetPoint(0) == last.GetPoint(last.GetNumPoints() - 1);
    };

    if (own) {
        // The end landed inside an earlier segment: that segment gets a joint there, so the chain is rewritten.
        int segment = -1;
        double t = -1.0;
        FindLineToSnapOn(m_bezier.GetPoint(3), segment, t);
        if (segment >= 0) {
            GR_BezierPath2d& path = m_segments[static_cast<std::size_t>(segment)].first;
            // The whole part of t is the curve and the rest the place on it. Splitting curve 2 at
            // t = 2.4 puts the new joint at 3.0; when nothing is inserted, t itself is used.
            double const joint = path.InsertPoint(t) ? std::floor(t) + 1.0 : t;
            m_bezier.SetPoint(3, GR_Grid::Snap(path.Evaluate(joint)));
            ok = false;
        }
    }

    GR_LineStyle const style = GetCurrentToolContext().GetPenStyle().GetLineStyle();
    // A copy is straightened, since m_bezier has to stay cubic: its point 3 is read again below.
    GR_Bezier2d bezier(m_bezier);
    bezier.Straighten();
    bool const continues = continuesChain();
    if (!ok && continues && m_segments.back().second == style) {
        m_segments.back().first.Append(bezier);
        m_segments.back().fourth = own;
    } else {
        // A joint shared with the previous segment takes over the flag that segment has for its
        // end.
        bool const start = continues ? m_segments.back().fourth : snap;
        GR_BezierPath2d path;
        path.Append(bezier);
        m_segments.emplace_back(path, style, start, snap && !own);
    }

    // The end becomes the next start and the pending handle its out handle: an end at (10, 0) with
    // the handle at (13, 0) gives points 0 and 1 of the next curve. Points 2 and 3 stay unused
    // until the next press places an end.
    m_bezier.SetPoint(0, m_bezier.GetPoint(3));
    m_bezier.SetPoint(1, m_pendingOutHandle);
    m_bezier.SetPoint(2, GR_Point2d());
    m_bezier.SetPoint(3, GR_Point2d());
    m_pendingOutHandle = GR_Point2d();
    m_ownLineSnap = 0;
    m_state = Waiting;
}

// Joints are matched by exact equality, so the point must already be snapped to an anchor. Joints
// at that point go from every segment.
bool DT_PolylineTool::RemoveAnchorIfCloseEnough(GR_Point2d const& point)
{
    bool removed = false;
    std::size_t k = 0;
    while (k < m_segments.size()) {
        bool segmentRemoved = false;
        removed |= RemoveJointsOf(k, point, segmentRemoved);
        if (!segmentRemoved)
            ++k;
    }
    return removed;
}

// Visits the joints of one segment in order. A segment that goes away leaves its place to the one after it.
bool DT_PolylineTool::RemoveJointsOf(std::size_t segment, GR_Point2d const& point, bool& segmentRemoved)
{
    bool removed = false;
    segmentRemoved = false;
    unsigned joint = 0;
    while (joint < m_segments[segment].first.GetNumBoundaries()) {
        GR_BezierPath2d& path = m_segments[segment].first;
        if (path.GetBoundaryPoint(joint) != point) {
            ++joint;
            continue;
        }
        removed = true;
        unsigned const joints = path.GetNumBoundaries();
        if (joint == 0) {
            if (path.GetNumBezier() <= 1) {
                m_segments.erase(m_segments.begin() + static_cast<std::ptrdiff_t>(segment));
                segmentRemoved = true;
                return removed;
            }
            // Drops the first curve and keeps its end as the new start: for a cubic, points 0 to 2
            // go and 3 becomes 0. The joint index stays 0, so the new start is tested as well.
            path.Erase(0, path.GetBoundaryIndex(1));
            continue;
        }
        if (joint + 1 < joints) {
            EraseInnerJoint(path, joint);
            continue;
        }
        // The last joint: a next segment of the same style starting here merges into this one.
        std::size_t const next = segment + 1;
        if (next < m_segments.size() && m_segments[next].second == m_segments[segment].second &&
            m_segments[next].first.GetNumPoints() > 0 && m_segments[next].first.GetPoint(0) == point) {
            // Appending turns the last joint into an inner one, which is then removed like any
            // other.
            path.Append(m_segments[next].first);
            EraseInnerJoint(path, joint);
            m_segments.erase(m_segments.begin() + static_cast<std::ptrdiff_t>(next));
            continue;
        }
        // Has to read the path before its last curve is erased.
        StepBackFromLastJoint(path, joint);
        if (path.GetNumBezier() <= 1) {
            m_segments.erase(m_segments.begin() + static_cast<std::ptrdiff_t>(segment));
            segmentRemoved = true;
        } else {
            // The end index is exclusive: with joints at 0, 3 and 6, points 4 to 6 go and the
            // curve up to 3 stays.
            path.Erase(path.GetBoundaryIndex(joint - 1) + 1, path.GetBoundaryIndex(joint) + 1);
        }
        return removed;
    }
    return removed;
}

// The joint and the control points next to it go: the two curves around it become one keeping the outer ones.
void DT_PolylineTool::EraseInnerJoint(GR_BezierPath2d& path, unsigned joint) const
{
    // With cubics and joints at 0, 3 and 6, points 2, 3 and 4 are erased, which leaves 0, 1, 5 and
    // 6 as one cubic. With lines and joints at 0, 1 and 2, only point 1 goes.
    unsigned const before = path.GetBoundaryIndex(joint - 1);
    unsigned const at = path.GetBoundaryIndex(joint);
    unsigned const after = path.GetBoundaryIndex(joint + 1);
    unsigned const first = IsCubic(before, at) ? at - 1 : at;
    unsigned const last = IsCubic(at, after) ? at + 2 : at + 1;
    path.Erase(first, last);
}

// The chain is being continued from the removed end: the segment being placed starts at the joint before, leaving
// along that joint's out handle.
void DT_PolylineTool::StepBackFromLastJoint(GR_BezierPath2d const& path, unsigned joint)
{
    GR_Point2d const point = path.GetBoundaryPoint(joint);
    if (m_state != Waiting || m_bezier.GetPoint(0) != point)
        return;
    unsigned const at = path.GetBoundaryIndex(joint);
    unsigned const before = path.GetBoundaryIndex(joint - 1);
    m_bezier.SetPoint(0, path.GetPoint(before));
    // In a cubic from 0 to 3 the out handle is point 1. A line has none, and at - 1 is the joint
    // itself, so the handle starts retracted.
    m_bezier.SetPoint(1, path.GetPoint(IsCubic(before, at) ? at - 2 : at - 1));
}

// --- Drawing -------------------------------------------------------------------------------------------------------

void DT_PolylineTool::Draw(CGraphicOps& ops)
{
    // All curves are drawn before any joint, so that no curve covers a joint.
    for (Segment const& segment : m_segments)
        DT_Util::DT_DrawBezierPath(segment.first).Draw(ops);
    for (Segment const& segment : m_segments) {
        GR_BezierPath2d const& path = segment.first;
        for (unsigned joint = 0, joints = path.GetNumBoundaries(); joint < joints; ++joint)
            DT_Util::DT_DrawPoint(path.GetBoundaryPoint(joint), DT_Util::DT_DrawPoint::kOutlinedStyle, false).Draw(ops);
    }
    // While an end is being placed the overlay shows the interactive part, so it is not drawn here
    // as well.
    if (m_state == EndPlaced || m_state == Complete)
        return;
    if (std::unique_ptr<GR_ComplexCanvasObj> interactive = DrawInteractivePart())
        interactive->Draw(ops);
}

std::unique_ptr<GR_ComplexCanvasObj> DT_PolylineTool::DrawInteractivePart() const
{
    if (m_state == Idle)
        return nullptr;
    using DT_Util::DT_DrawAnchorPoint;
    auto part = std::make_unique<GR_ComplexCanvasObj>();
    bool const placingEnd = m_state == EndPlaced || m_state == Complete;
    if (placingEnd) {
        GR_BezierPath2d path;
        path.Append(m_bezier);
        part->Append(new DT_Util::DT_DrawBezierPath(path));
    } else if (m_state == Waiting && m_rubberBandEnd) {
        // The segment a click at the pointer would add, leaving the last anchor along its out handle.
        GR_Bezier2d band = m_bezier;
        // Both points lie at the pointer, as EndSegmentAt would set them, so the preview matches a
        // plain click.
        band.SetPoint(2, *m_rubberBandEnd);
        band.SetPoint(3, *m_rubberBandEnd);
        GR_BezierPath2d path;
        path.Append(band);
        part->Append(new DT_Util::DT_DrawBezierPath(path));
    }
    GR_Point2d const start = m_bezier.GetPoint(0);
    part->Append(
        new DT_DrawAnchorPoint(start, start, m_bezier.GetPoint(1),
                               placingEnd ? DT_DrawAnchorPoint::kPlainAnchor : DT_DrawAnchorPoint::kCurrentAnchor));
    if (placingEnd)
        part->Append(new DT_DrawAnchorPoint(m_bezier.GetPoint(3), m_bezier.GetPoint(2), m_pendingOutHandle,
                                            DT_DrawAnchorPoint::kCurrentAnchor));
    return part;
}

void DT_PolylineTool::DrawInteractivePartInOverlay()
{
    if (std::unique_ptr<GR_ComplexCanvasObj> part = DrawInteractivePart())
        DT_ShapeTools::DrawRubberBand(*this, *part);
}

void DT_PolylineTool::RedrawCanvas() const
{
    CCanvas* canvas = GetCurrentToolContext().GetCanvas();
    CGraphicOps* ops = GetCurrentGrOps();
    if (canvas && ops)
        canvas->Draw(*ops);
}

void DT_PolylineTool::InvalidateCanvas() const
{
    if (CCanvas* canvas = GetCurrentToolContext().GetCanvas())
        canvas->Invalidate();
}

RM_CursorManager::Cursor DT_PolylineTool::GetCursor(UT_Point const& point)
{
    if (m_state == StartPlaced || m_state == EndPlaced)
        return RM_CursorManager::PolyDrag;
    if (!GetCurrentGrOps())
        return RM_CursorManager::Poly;
    GR_Point2d const p = ToGridModel(point);
    GR_Point2d anchor = p;
    if (SnapOnAnchor(anchor)) {
        if (PL_Keyboard::Flags(true).IsShiftPressed())
            return RM_CursorManager::PolyDelete;
        return m_state == Waiting && anchor == m_bezier.GetPoint(0) ? RM_CursorManager::PolyEnd
                                                                    : RM_CursorManager::PolySnap;
    }
    if (m_state == Waiting && GetScreenDelta(p, m_bezier.GetPoint(0)) < s_chainSnapPixels)
        return RM_CursorManager::PolyEnd;
    int segment = -1;
    double parameter = -1.0;
    FindLineToSnapOn(p, segment, parameter);
    GR_Point2d onDrawing = p;
    if (segment >= 0 || SnapOnDrawing(onDrawing))
        return RM_CursorManager::PolyAdd;
    return RM_CursorManager::Poly;
}

// --- Tool-selection snapshot ---------------------------------------------------------------------------------------

bool DT_PolylineTool::StoreSelection(CPersistentStore& store)
{
    // RestoreSelection reads the same fields in the same order, so the two must change together.
    store << GetCurrentToolContext().GetCurrentDrawingId();
    DT_Util::StoreCommand(store, m_revert.get());
    store << static_cast<uint32_t>(m_segments.size());
    for (Segment const& segment : m_segments)
        store << segment.first << segment.second << segment.third << segment.fourth;
    for (unsigned k = 0; k < 4; ++k)
        store << m_bezier.GetPoint(k).x << m_bezier.GetPoint(k).y;
    store << m_pendingOutHandle.x << m_pendingOutHandle.y;
    store << static_cast<uint32_t>(m_state) << m_ownLineSnap;
    store << m_chainStart.has_value() << static_cast<unsigned long long>(m_chainStart.value_or(0));
    return true;
}

bool DT_PolylineTool::RestoreSelection(CPersistentStore& store)
{
    // Leaves the tool idle if the data is bad or belongs to another drawing.
    ResetTool();
    AS_DrawingKey key;
    store >> key;
    std::unique_ptr<UT_Command> revert(DT_Util::LoadCommand(store));
    uint32_t count = 0;
    store >> count;
    // A segment takes at least its path's point count, a line style and two flags.
    store.CheckBytesLeft(static_cast<uint64_t>(count) * 4u);
    // The count comes from the store, so it is checked before this allocation: 1000 segments need
    // at least 4000 bytes still to be read.
    std::vector<Segment> segments(count);
    for (Segment& segment : segments)
        store >> segment.first >> segment.second >> segment.third >> segment.fourth;
    GR_Bezier2d bezier(3, GR_Constants::Closed, GR_Constants::Closed);
    for (unsigned k = 0; k < 4; ++k) {
        GR_Point2d point;
        store >> point.x >> point.y;
        bezier.SetPoint(k, point);
    }
    GR_Point2d pending;
    store >> pending.x >> pending.y;
    uint32_t state = 0;
    uint32_t ownLineSnap = 0;
    store >> state >> ownLineSnap;
    bool hasChainStart = false;
    unsigned long long chainStart = 0;
    store >> hasChainStart >> chainStart;
    if (state > Complete)
        throw DB_Exception(store.UnexpectedDataMessage());
    // Compared only after everything is read, so the store stands behind this tool's data in
    // either case.
    if (!(key == GetCurrentToolContext().GetCurrentDrawingId()))
        return false;
    // Reading went to locals, so a throw halfway leaves no partly restored chain.
    m_revert = std::move(revert);
    m_segments = std::move(segments);
    m_bezier = bezier;
    m_pendingOutHandle = pending;
    m_state = static_cast<State>(state);
    m_ownLineSnap = ownLineSnap;
    if (hasChainStart)
        m_chainStart = chainStart;
    return true;
}
