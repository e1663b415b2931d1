// Deleting anchors (the curves that meet there go, and each contour is bridged between the nearest kept anchors) and
// smoothing the selected components between their corners.
#include "app/drawtools/DT_ContourEditingTool.h"

#include "app/drawtools/DT_ToolContext.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_BezierPath2dFitter.h"
#include "graphics/vector/GR_BezierPath2dOperator.h"
#include "render/editor/CCanvas.h"

#include <algorithm>

namespace {

// The refit of smoothing: tolerance, smoothing passes and the fitter's settings.
constexpr double kSmoothTolerance = 5.0;
constexpr unsigned kSmoothPasses = 50;
constexpr int kFitterMaxIterations = 3;
constexpr double kFitterCornerAngle = 100.0;

uint64_t StrokeSerial(GR_BezierAccess const& access)
{
    return access.GetStroke() ? access.GetStroke()->GetSerial() : 0;
}

// The next joint along a contour: the next curve leaving the joint, seen from its far end.
GR_BezierAccess NextOnContour(GR_BezierAccess const& access)
{
    return access.GetRightTurn().GetOtherExtremity();
}

// The handle of the access for a bridge: its control point, or for a straight curve its far end.
GR_Point2d BridgeHandle(GR_BezierAccess const& access)
{
    return access.GetDegree() == 1 ? access.GetOtherExtremity().GetJointPosition() : access.GetControlPoint();
}

// The direction in which the path arrives at its end: the last curve whose arriving direction is not zero.
GR_Vector2d ArrivingTangent(GR_BezierPath2d const& path)
{
    GR_Bezier2d bezier(1, GR_Constants::Closed, GR_Constants::Closed);
    for (unsigned curve = path.GetNumBezier(); curve-- > 0;) {
        path.GetBezier(curve, bezier);
        const GR_Vector2d tangent = bezier.GetToTangent();
        if (tangent != GR_Vector2d())
            return tangent;
    }
    return GR_Vector2d();
}

} // namespace

void DT_ContourEditingTool::DeleteSelection(UT_String const&)
{
    RevalidateSelection();
    PointSet selected;
    BuildListOfSelectedAnchors(selected);
    if (selected.empty())
        return;
    NewStrokes newStrokes;
    RemovedBeziers removed;
    for (SelectedComponentCanvasObj const& component : m_selectedComponents) {
        if (!component.GetComponent())
            continue;
        for (GR_Contour const* contour : ContoursOf(component.GetComponent()))
            EraseSelectedPointInContour(contour, selected, newStrokes, removed);
    }
    StrokesToErase toErase;
    UpdateListOfStrokes(toErase, newStrokes, removed);
    CommitStrokes(toErase, newStrokes);
    RedrawCanvas();
}

void DT_ContourEditingTool::EraseSelectedPointInContour(GR_Contour const* contour, PointSet const& selected,
                                                        NewStrokes& newStrokes, RemovedBeziers& removed) const
{
    if (!contour || contour->GetStartAccess().IsNull())
        return;
    const bool outline = contour->IsOutlineContour();
    const auto isRemoved = [&](GR_BezierAccess const& access) { return selected.count(access.GetJointPosition()) > 0; };

    // Start at a kept anchor; when every anchor goes, where the contour starts.
    const GR_BezierAccess first(contour->GetStartAccess());
    GR_BezierAccess start = first;
    while (isRemoved(start)) {
        start = NextOnContour(start);
        if (start == first)
            break;
    }

    GR_BezierAccess lastKept;
    bool keptSeen = false;
    bool previousRemoved = false;
    int branches = 0;
    GR_BezierAccess access = start;
    do {
        const bool removedHere = isRemoved(access);
        if (!removedHere && keptSeen && previousRemoved) {
            newStrokes.emplace_back(access.GetLayer(),
                                    MakeNewStrokeForErasedOne(lastKept, access, outline, branches > 2));
            branches = 0;
        }
        access = access.GetRightTurn();
        if (removedHere) {
            // Every curve at a deleted anchor goes, also on branches that leave the contour there.
            int count = 0;
            GR_BezierAccess around = access;
            do {
                removed.insert(around);
                ++count;
                around = around.GetRightTurn();
            } while (!around.IsSameBezier(access) && around.GetStroke());
            branches = std::max(branches, count);
        } else {
            lastKept = access;
            keptSeen = true;
        }
        previousRemoved = removedHere;
        access = access.GetOtherExtremity();
    } while (access != start && access.GetStroke());

    if (previousRemoved && keptSeen)
        newStrokes.emplace_back(lastKept.GetLayer(), MakeNewStrokeForErasedOne(lastKept, start, outline, branches > 2));
}

void DT_ContourEditingTool::UpdateListOfStrokes(StrokesToErase& toErase, NewStrokes& newStrokes,
                                                RemovedBeziers const& removed)
{
    auto it = removed.begin();
    while (it != removed.end()) {
        const GR_BezierAccess stroke = *it;
        std::set<unsigned> indices;
        for (; it != removed.end() && it->HaveSameStroke(stroke); ++it)
            indices.insert(it->GetBezierIndex());
        toErase.insert({stroke.GetLayer(), stroke.GetStroke()});
        AddNewStrokeThatStayAfterRemoval(newStrokes, stroke, indices);
    }
}

void DT_ContourEditingTool::AddNewStrokeThatStayAfterRemoval(NewStrokes& newStrokes, GR_BezierAccess const& access,
                                                             std::set<unsigned> const& removedIndices)
{
    GR_VectorStroke* stroke = access.GetStroke();
    if (!stroke)
        return;
    const unsigned curves = stroke->GetPath().GetNumBezier();
    const auto keep = [&](unsigned from, unsigned to) {
        GR_BezierPath2d piece(stroke->GetPath());
        piece.Truncate(from, to);
        newStrokes.emplace_back(access.GetLayer(), std::make_unique<GR_StrokeData>(*stroke, piece));
    };
    unsigned from = 0;
    for (const unsigned index : removedIndices) {
        if (from < index)
            keep(from, index);
        from = index + 1;
    }
    if (from < curves)
        keep(from, curves);
}

std::unique_ptr<GR_StrokeData> DT_ContourEditingTool::MakeNewStroke(GR_BezierAccess const& a1,
                                                                    GR_BezierAccess const& a2)
{
    // The bridge runs from the end that comes first (by stroke, then the first end before the last), so that the
    // two walks that bridge one gap from both sides make the same curve.
    const bool sameStroke = a1.GetStroke() == a2.GetStroke();
    const bool a1First = !(StrokeSerial(a1) > StrokeSerial(a2) ||
                           (sameStroke && a1.GetStrokeExtremity() == 1 && a2.GetStrokeExtremity() == 0));
    GR_BezierAccess const& a = a1First ? a1 : a2;
    GR_BezierAccess const& b = a1First ? a2 : a1;
    const bool straight = a1.GetDegree() == 1 && a2.GetDegree() == 1;

    GR_BezierPath2d path;
    path.Append(a.GetJointPosition(), true);
    if (!straight) {
        path.Append(BridgeHandle(a), false);
        path.Append(BridgeHandle(b), false);
    }
    path.Append(b.GetJointPosition(), true);

    GR_VectorStroke const& source = *a1.GetStroke();
    auto data = std::make_unique<GR_StrokeData>(source, path);
    // The side the bridge shares with a1's curve keeps its colour; the other is left to the colour resolution.
    const UT_SharedPtr<GR_Color> facing =
        source.GetColor(a1.GetStrokeExtremity() == 0 ? GR_VectorStroke::Side1 : GR_VectorStroke::Side0);
    data->m_color[0] = a1First ? UT_SharedPtr<GR_Color>() : facing;
    data->m_color[1] = a1First ? facing : UT_SharedPtr<GR_Color>();
    return data;
}

std::unique_ptr<GR_StrokeData> DT_ContourEditingTool::MakeNewStrokeForErasedOne(GR_BezierAccess const& a1,
                                                                                GR_BezierAccess const& a2, bool outline,
                                                                                bool branching)
{
    std::unique_ptr<GR_StrokeData> data = MakeNewStroke(a1, a2);
    const GR_Vector2d endTangent = ArrivingTangent(data->m_path);
    const GR_Vector2d startTangent = data->m_path.GetFromTangent();
    const double cross = endTangent.x * startTangent.y - endTangent.y * startTangent.x;
    const double dot = endTangent.x * startTangent.x + endTangent.y * startTangent.y;
    // A bridge that folds back onto its own start, or one over a junction on the outside of a component, would
    // draw a line where none was: it only keeps the regions closed.
    const bool foldsBack = cross == 0.0 && dot <= 0.0 && a1.GetJointPosition() == a2.GetJointPosition();
    if (foldsBack || (outline && branching)) {
        const GR_LineStyle::LineType type = data->m_lineStyle.GetLineType();
        if (type == GR_LineStyle::KeptLine || type == GR_LineStyle::HairLine || type == GR_LineStyle::ThickLine)
            data->m_lineStyle.SetLineType(GR_LineStyle::BoundaryLine);
    }
    return data;
}

void DT_ContourEditingTool::SmoothSelection()
{
    RevalidateSelection();
    StrokesToErase toErase;
    for (auto const& [position, anchor] : m_anchors) {
        for (auto const& [access, entry] : anchor.GetEntries())
            toErase.insert({access.GetLayer(), access.GetStroke()});
    }
    NewStrokes newStrokes;
    SelectionItems items;
    for (auto const& [layer, stroke] : toErase) {
        GR_BezierPath2dFitter fitter(
            kSmoothTolerance, 3, GR_BezierPath2dFitter::RecursiveMethod,
            GR_BezierPath2dFitter::ChordLengthParametrization, GR_BezierPath2dFitter::CurvatureCornerDetection,
            GR_BezierPath2dFitter::SubdivideLinearInterpolation, GR_BezierPath2dFitter::NoTangentOptimization,
            kFitterMaxIterations, kFitterCornerAngle);
        GR_BezierPath2d polyline;
        std::vector<int> corners;
        fitter.FindCorners(stroke->GetPath(), polyline, corners);
        for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
            GR_BezierPath2d piece(polyline);
            piece.Truncate(corners[i], corners[i + 1]);
            if (piece.GetNumPoints() < 2)
                continue;
            piece.SetPoint(0, Quantize(piece.GetPoint(0)));
            piece.SetPoint(piece.GetNumPoints() - 1, Quantize(piece.GetPoint(piece.GetNumPoints() - 1)));
            GR_BezierPath2d smooth;
            GR_BezierPath2dOperator::SmoothAndFit(smooth, piece, kSmoothPasses, kSmoothTolerance);
            for (unsigned boundary = 0; boundary < smooth.GetNumBoundaries(); ++boundary)
                items.insert(SelectionItem(Quantize(smooth.GetBoundaryPoint(boundary)), false));
            newStrokes.emplace_back(layer, std::make_unique<GR_StrokeData>(*stroke, smooth));
        }
    }
    UpdateEachLayer(toErase, newStrokes);
    RestoreSelection(items);
    ClearSelection();
    RedrawCanvas();
}

void DT_ContourEditingTool::RedrawCanvas() const
{
    CCanvas* canvas = GetCurrentToolContext().GetCanvas();
    CGraphicOps* ops = GetCurrentGrOps();
    if (canvas && ops)
        canvas->Draw(*ops);
}
