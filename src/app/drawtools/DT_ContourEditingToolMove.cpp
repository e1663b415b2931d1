// Turning a drag into new geometry: the transformation that follows the pointer, the preview of moved anchors and
// handles, the handle rules, the rebuilding of every curve at a moved anchor, and the commits of moved points and of
// translated components.
#include "app/drawtools/DT_ContourEditingTool.h"

#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_BezierPath2d.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

// A handle within this angle of the exact opposite of the dragged one is its smooth partner and turns with it.
constexpr double kSmoothHandleAngle = 4.0 * std::numbers::pi / 180.0;
// Scaling measures the pointer against at least this distance from the pivot, in model units.
constexpr double kMinimumScaleDistance = 100.0;

double HypotLength(GR_Vector2d const& v)
{
    return std::hypot(v.x, v.y);
}

// The angle of the vector, 0 for the zero vector.
double AngleOf(GR_Vector2d const& v)
{
    return (v.x == 0.0 && v.y == 0.0) ? 0.0 : std::atan2(v.y, v.x);
}

// The angle turned half a turn, brought back into (-pi, pi].
double OppositeAngle(double angle)
{
    double const opposite = angle + std::numbers::pi;
    return opposite > std::numbers::pi ? opposite - 2.0 * std::numbers::pi : opposite;
}

// The unit vector of v, or (1, 0) for the zero vector.
GR_Vector2d UnitOrXAxis(GR_Vector2d const& v)
{
    double const length = HypotLength(v);
    return length == 0.0 ? GR_Vector2d(1.0, 0.0) : GR_Vector2d(v.x / length, v.y / length);
}

GR_Point2d PointAtAngle(GR_Point2d const& centre, double radius, double angle)
{
    return GR_Point2d(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
}

using Anchor = DT_ContourEditingTool::AnchorPointsCanvasObj;

// The anchor at the position, inserted empty when missing (it then contributes its zero position).
Anchor& AnchorAt(DT_ContourEditingTool::AnchorMap& anchors, GR_Point2d const& position)
{
    return anchors.try_emplace(position).first->second;
}

} // namespace

void DT_ContourEditingTool::UpdateCurrentTransformation(bool shift, bool option)
{
    int const mode = option ? 2 : (shift ? 1 : 0);
    if (mode != m_transformMode) {
        // A modifier changed mid-drag: what was done so far stays, the new mode starts from here.
        m_transformMode = mode;
        m_baseTransform = m_currentTransform;
        m_referencePoint = m_currentPoint;
        m_snappedPoint = Snap(m_currentPoint);
    }
    m_currentTransform = m_baseTransform;
    CGraphicOps* ops = GetCurrentGrOps();
    if (!ops)
        return;
    GR_Point2d reference;
    ops->DeviceToModel(m_referencePoint, reference);
    GR_Point2d const& snapped = m_snappedPoint;
    GR_Vector2d const toPivot(m_pivot.x, m_pivot.y);
    switch (m_transformMode) {
    case 0:
        m_currentTransform.Translate(m_currentPoint == m_referencePoint ? GR_Vector2d() : snapped - reference);
        break;
    case 1: {
        GR_Vector2d const u1 = UnitOrXAxis(reference - m_pivot);
        GR_Vector2d const u2 = UnitOrXAxis(snapped - m_pivot);
        double const n = Dot(u2, u2);
        double const angle = std::atan2(Cross(u1, u2), n == 0.0 ? 0.0 : Dot(u1, u2) / n);
        m_currentTransform.Translate(-toPivot);
        m_currentTransform.Rotate(angle);
        m_currentTransform.Translate(toPivot);
        break;
    }
    default: {
        double const d = std::max(HypotLength(reference - m_pivot), kMinimumScaleDistance);
        double const k = HypotLength(snapped - m_pivot) / d;
        m_currentTransform.Translate(-toPivot);
        m_currentTransform.Scale(GR_Vector2d(k, k));
        m_currentTransform.Translate(toPivot);
        break;
    }
    }
}

void DT_ContourEditingTool::MoveSelectedAnchorsByCurrentTransform()
{
    // Always from the unmoved geometry, so that drawing the preview again gives the same result.
    for (GR_Point2d const& position : m_selectedAnchors) {
        AnchorPointsCanvasObj& anchor = AnchorAt(m_anchors, position);
        anchor.SetPosition(Quantize(m_currentTransform.Transform(anchor.GetPoint())));
        for (auto& [access, entry] : anchor.GetEntries())
            entry.second = Quantize(m_currentTransform.Transform(AnchorPointsCanvasObj::GetControlPoint(access)));
    }
}

void DT_ContourEditingTool::ComputeDragPreview(AnchorPointsCanvasObj::ChangedBeziers& changed)
{
    PointSet affected = m_selectedAnchors;
    AddAnchorsBoundToControlHandleToSelection(affected, m_pickedHandle);
    if (m_pickedAnchor)
        MoveSelectedAnchorsByCurrentTransform();
    AnchorPointsCanvasObj::BuildChangedBezier(m_anchors, affected, changed);
}

void DT_ContourEditingTool::AddAnchorsBoundToControlHandleToSelection(
    PointSet& anchors, std::optional<std::pair<GR_Point2d, GR_Point2d>> const& handle) const
{
    if (!handle)
        return;
    auto const found = m_anchors.find(handle->first);
    if (found == m_anchors.end())
        return;
    for (auto const& [access, entry] : found->second.GetEntries())
        anchors.insert(access.GetOtherExtremity().GetJointPosition());
}

void DT_ContourEditingTool::AnchorPointsCanvasObj::BuildChangedBezier(AnchorMap& anchors, PointSet const& affected,
                                                                      ChangedBeziers& result)
{
    result.clear();
    for (GR_Point2d const& position : affected) {
        // Inserting may add far anchors to the map, which leaves this reference valid.
        AnchorPointsCanvasObj& anchor = AnchorAt(anchors, position);
        for (auto const& [access, entry] : anchor.GetEntries()) {
            GR_Bezier2d bezier(3, GR_Constants::Closed, GR_Constants::Closed);
            access.GetBezier(bezier);
            if (bezier.GetDegree() < 3)
                bezier.IncrementDegree(3 - bezier.GetDegree());
            GR_BezierAccess const far = access.GetOtherExtremity();
            AnchorPointsCanvasObj& farAnchor = AnchorAt(anchors, far.GetJointPosition());
            auto const farEntry = farAnchor.GetEntries().find(far);
            GR_Point2d const farControl =
                farEntry != farAnchor.GetEntries().end() ? farEntry->second.second : far.GetControlPoint();
            bool const facesEnd = access.GetStrokeExtremity() == 1;
            bezier.SetPoint(facesEnd ? 3 : 0, anchor.GetPosition());
            bezier.SetPoint(facesEnd ? 2 : 1, entry.second);
            bezier.SetPoint(facesEnd ? 1 : 2, farControl);
            bezier.SetPoint(facesEnd ? 0 : 3, farAnchor.GetPosition());
            result.insert_or_assign(access, std::make_pair(position, bezier));
        }
    }
}

void DT_ContourEditingTool::MovePickedControlPointsTo(GR_Point2d const& target)
{
    if (!m_pickedHandle)
        return;
    GR_Point2d const a = m_pickedHandle->first;
    AnchorPointsCanvasObj& anchor = AnchorAt(m_anchors, a);
    if (m_handlesPulledOut) {
        SpreadPulledOutHandles(anchor, target);
        return;
    }
    AnchorPointsCanvasObj::ControlPointGroups groups;
    anchor.GetControlPoints(groups);
    auto const picked = groups.find(m_pickedHandle->second);
    if (picked == groups.end())
        return;
    GR_Point2d const old = picked->second.front()->second.second;
    for (auto const& entry : picked->second)
        entry->second.second = target;
    if (!PL_Keyboard::Flags(true).ContourEditorBreakHandle())
        TurnSmoothPartner(groups, a, old, target);
    // The handle is found by where it is now, so that the next movement of the drag finds it again.
    m_pickedHandle->second = target;
    m_handlesPulledOut = false;
}

void DT_ContourEditingTool::SpreadPulledOutHandles(AnchorPointsCanvasObj& anchor, GR_Point2d const& target)
{
    GR_Point2d const a = m_pickedHandle->first;
    AnchorPointsCanvasObj::DirectionGroups groups;
    anchor.GetControlPoints(groups);
    if (groups.empty())
        return;
    double const start = AngleOf(target - a);
    double const radius = HypotLength(target - a);
    double const step = 2.0 * std::numbers::pi / static_cast<double>(groups.size());
    double n = 0.0;
    for (auto const& [direction, accesses] : groups) {
        GR_Point2d const handle = PointAtAngle(a, radius, start + n * step);
        for (GR_BezierAccess const& access : accesses) {
            auto const entry = anchor.GetEntries().find(access);
            if (entry != anchor.GetEntries().end())
                entry->second.second = handle;
        }
        n += 1.0;
    }
}

void DT_ContourEditingTool::TurnSmoothPartner(AnchorPointsCanvasObj::ControlPointGroups const& groups,
                                              GR_Point2d const& a, GR_Point2d const& old, GR_Point2d const& target)
{
    double const opposite = OppositeAngle(AngleOf(old - a));
    std::vector<AnchorPointsCanvasObj::Entries::iterator> const* winner = nullptr;
    double best = std::numbers::pi;
    for (auto const& [position, entries] : groups) {
        double delta = std::abs(opposite - AngleOf(entries.front()->second.second - a));
        if (delta > std::numbers::pi)
            delta = std::abs(delta - 2.0 * std::numbers::pi);
        if (delta < best) {
            best = delta;
            winner = &entries;
        }
    }
    if (!winner || best >= kSmoothHandleAngle)
        return;
    // The partner keeps its own length and turns to stay opposite the dragged handle.
    double const length = HypotLength(winner->front()->second.second - a);
    double const angle = OppositeAngle(AngleOf(target - a));
    GR_Point2d const turned = PointAtAngle(a, length, angle);
    for (auto const& entry : *winner)
        entry->second.second = turned;
}

void DT_ContourEditingTool::SynchronizeMovedControlPoints()
{
    AnchorPointsCanvasObj::ChangedBeziers changed;
    ComputeDragPreview(changed);

    // One working copy of the path per stroke, every rebuilt curve set into it.
    std::map<GR_VectorStroke*, std::pair<GR_Layer*, GR_BezierPath2d>, GR_StrokeSerialLess> working;
    for (auto const& [access, reached] : changed) {
        GR_VectorStroke* stroke = access.GetStroke();
        if (!stroke)
            continue;
        auto [copy, inserted] = working.try_emplace(stroke, access.GetLayer(), GR_BezierPath2d());
        if (inserted)
            copy->second.second = stroke->GetPath();
        copy->second.second.SetBezier(access.GetBezierIndex(), reached.second);
    }
    StrokesToErase toErase;
    NewStrokes newStrokes;
    for (auto& [stroke, layerAndPath] : working) {
        toErase.emplace(layerAndPath.first, stroke);
        newStrokes.emplace_back(layerAndPath.first,
                                std::make_unique<GR_StrokeData>(*stroke, std::move(layerAndPath.second)));
    }
    CommitStrokes(toErase, newStrokes);
}

void DT_ContourEditingTool::TranslateAllSelectedComponent(GR_Vector2d const& v)
{
    StrokesToErase toErase;
    for (auto& [position, anchor] : m_anchors) {
        anchor.SetPosition(position + v);
        for (auto const& [access, entry] : anchor.GetEntries()) {
            // Around the joint: every curve met belongs to a selected component.
            GR_BezierAccess turn = access;
            do {
                toErase.emplace(turn.GetLayer(), turn.GetStroke());
                turn = turn.GetRightTurn();
            } while (turn != access && turn.GetStroke());
        }
    }
    NewStrokes newStrokes;
    for (auto const& [layer, stroke] : toErase) {
        GR_BezierPath2d path = stroke->GetPath();
        for (unsigned i = 0; i < path.GetNumPoints(); ++i) {
            GR_Point2d const p = path.GetPoint(i);
            path.SetPoint(i, GR_Point2d(Quantize(p.x + v.x), Quantize(p.y + v.y)));
        }
        newStrokes.emplace_back(layer, std::make_unique<GR_StrokeData>(*stroke, std::move(path)));
    }
    CommitStrokes(toErase, newStrokes);
}
