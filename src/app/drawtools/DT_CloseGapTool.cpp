/*
 * Turns a freehand gesture into closing strokes when the mouse button is released. A press creates
 * the recorder, moves feed it and the release runs the whole computation, so the existence of the
 * recorder is the gesture's only state. The flattened gesture yields a list of nearest stroke
 * points in gesture order; that list is cut into runs, neighbouring runs are bridged at their
 * closest points, and the bridges are written to the drawing. Each step depends on the gesture
 * order kept by the one before.
 */
#include "app/drawtools/DT_CloseGapTool.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_GestureFeedback.h"
#include "app/drawtools/DT_LassoRecorder.h"
#include "app/drawtools/DT_ToolContext.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_BezierPathDiscretizer.h"
#include "graphics/vector/GR_Grid.h"

#include <cmath>
#include <limits>
#include <map>
#include <memory>

namespace {

// Two strings in one array: the message id, a null character, then the name of the string table.
// Ordinary string functions stop at the first null and see only the id.
constexpr char kHint[] = "IDS_DT_ADDED_STROKE_NOT_VISIBLE_WITHOUT_SHOW_STROKE\0DT_Strings";

GR_Point2d GapPointOf(DT_CloseGapTool::NearPoint const& near)
{
    return near.first->GetPath().Evaluate(near.second);
}

// Squared, which is enough for comparing and saves the root: offsets of 3 and 4 give 25.
double DistanceSq(GR_Point2d const& a, GR_Point2d const& b)
{
    double const dx = a.x - b.x;
    double const dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Every stroke drawn along the stroke's path, in any layer: the path's record in the drawing's store.
GR_StrokeSet StrokesSharingPath(GR_VectorDrawingObj const& drawing, GR_VectorStroke* stroke)
{
    GR_VectorDrawingObj::PathStore const& store = drawing.GetPathStore();
    // The store is keyed by the address of the path, so strokes count as sharing only when they
    // use the same path object, not merely equal coordinates. The set is returned by value, which
    // lets the caller insert and erase strokes while walking it.
    auto const entry = store.find(&stroke->GetPath());
    return entry == store.end() ? GR_StrokeSet{stroke} : entry->second;
}

// Bounds zones but draws no line; kept by the clean-up.
std::unique_ptr<GR_StrokeData> NewClosingStroke(GR_Point2d const& from, GR_Point2d const& to)
{
    auto data = std::make_unique<GR_StrokeData>();
    data->m_path.Append(from, true);
    data->m_path.Append(to, true);
    data->m_lineStyle = GR_LineStyle(GR_LineStyle::KeptLine, CM_ColorId_t::FromValue(0), 1.0f);
    return data;
}

} // namespace

DT_CloseGapTool::DT_CloseGapTool(DT_ToolContext& context) : CDrawTool(context) {}

// Defined here because the header only forward-declares DT_LassoRecorder, and unique_ptr needs the
// complete type to delete it.
DT_CloseGapTool::~DT_CloseGapTool() = default;

void DT_CloseGapTool::OnLButtonDown(PL_Keyboard::Flags, UT_Point const& point, float)
{
    m_recorder = std::make_unique<DT_LassoRecorder>();
    m_recorder->OnLButtonDown(point);
}

void DT_CloseGapTool::OnMouseMove(PL_Keyboard::Flags, UT_Point const* points, float const*, unsigned count)
{
    // Moves without a press, or after ResetTool has dropped the recorder, are ignored.
    if (!m_recorder || count == 0)
        return;
    m_recorder->OnMouseMove(points, count);
    DT_GestureFeedback::DrawOnTemporaryOverlay(*this, *m_recorder);
}

void DT_CloseGapTool::OnLButtonUp(PL_Keyboard::Flags, UT_Point const&)
{
    // The release point is left out: the gesture is the open line from the press through every move.
    try {
        if (m_recorder)
            CloseGaps();
    } catch (...) {
        // The recorder is dropped before rethrowing, so a failed gesture does not go on with the
        // next mouse move.
        ResetTool();
        DT_GestureFeedback::InvalidateCanvas(*this);
        throw;
    }
    ResetTool();
    DT_GestureFeedback::InvalidateCanvas(*this);
}

void DT_CloseGapTool::ResetTool()
{
    m_recorder.reset();
}

// Nothing to draw here: the gesture is shown on the temporary overlay from OnMouseMove.
void DT_CloseGapTool::Draw(CGraphicOps&) {}

RM_CursorManager::Cursor DT_CloseGapTool::GetCursor(UT_Point const&)
{
    return RM_CursorManager::Stroke;
}

void DT_CloseGapTool::GetNearStrokePoints(double radius, GR_BezierPath2d const& gesture,
                                          std::vector<NearPoint>& result) const
{
    CGraphicOps const* ops = GetCurrentGrOps();
    if (!ops)
        return;
    std::vector<GR_Point2d> flattened;
    GR_BezierPathDiscretizer(ops->GetDiscretizationScale(), nullptr).Discretize(gesture, flattened);
    GR_DrawingAccess const& access = GetDrawingAccess();
    for (GR_Point2d const& point : flattened) {
        NearPoint near;
        // The search takes a squared radius. A gesture point with no stroke in reach leaves no
        // entry, so a gap shows up later only as a jump between neighbouring entries.
        if (access.GetClosestPoint(point, radius * radius, near))
            result.push_back(near);
    }
}

bool DT_CloseGapTool::IsABreak(NearPoint const& a, NearPoint const& b) const
{
    if (a.first != b.first)
        return true;
    double const difference = std::abs(a.second - b.second);
    // Less than one whole Bezier apart counts as the same stretch: 2.3 and 2.9 stay together,
    // while 2.3 and 3.6 are split on an open path.
    if (difference < 1.0)
        return false;
    GR_BezierPath2d const& path = a.first->GetPath();
    unsigned const joints = path.GetNumBoundaries();
    if (joints < 2)
        return true;
    GR_Point2d const first = path.GetBoundaryPoint(0);
    GR_Point2d const last = path.GetBoundaryPoint(joints - 1);
    // Only exactly equal end points make a path closed. With four Beziers there are five joints
    // and the limit below is 3: parameters 0.2 and 3.9 differ by 3.7 and meet across the seam,
    // while 0.5 and 2.5 differ by 2 and are a break.
    if (first.x != last.x || first.y != last.y)
        return true;
    // On a closed path, two points on both sides of the seam are neighbours.
    return difference <= static_cast<double>(joints) - 2.0;
}

// Needs at least one point, which CloseGaps ensures. No run is ever empty, because a run opened at
// a break receives the following point: S, S, T on two strokes gives {S, S} and {T}.
std::vector<std::vector<DT_CloseGapTool::NearPoint>>
DT_CloseGapTool::SplitIntoRuns(std::vector<NearPoint> const& nearPoints) const
{
    std::vector<std::vector<NearPoint>> runs(1);
    for (std::size_t i = 0; i + 1 < nearPoints.size(); ++i) {
        runs.back().push_back(nearPoints[i]);
        if (IsABreak(nearPoints[i], nearPoints[i + 1]))
            runs.emplace_back();
    }
    runs.back().push_back(nearPoints.back());
    return runs;
}

std::vector<DT_CloseGapTool::Bridge> DT_CloseGapTool::FindBridges(std::vector<std::vector<NearPoint>> const& runs)
{
    std::vector<Bridge> bridges;
    // Each pair of neighbouring runs gives one bridge, so a single run gives none.
    for (std::size_t k = 0; k + 1 < runs.size(); ++k) {
        std::vector<NearPoint> const& earlier = runs[k];
        std::vector<NearPoint> const& later = runs[k + 1];
        Bridge best(earlier.front(), later.front());
        double bestSq = std::numeric_limits<double>::max();
        for (NearPoint const& r : earlier) {
            double const before = bestSq;
            GR_Point2d const from = GapPointOf(r);
            for (NearPoint const& s : later) {
                double const sq = DistanceSq(from, GapPointOf(s));
                // The strict comparison keeps the first of equally near pairs. If the best squared
                // distances of successive rows are 25, 16 and 16, the third row improves nothing
                // and the search stops there.
                if (sq < bestSq) {
                    bestSq = sq;
                    best = Bridge(r, s);
                }
            }
            // Along the gesture the earlier run comes ever nearer the later one until its nearest point is passed:
            // the first row that brings nothing better ends the search.
            if (bestSq == before)
                break;
        }
        bridges.push_back(best);
    }
    return bridges;
}

void DT_CloseGapTool::CloseGaps()
{
    CGraphicOps const* ops = GetCurrentGrOps();
    if (!ops)
        return;
    GR_BezierPath2d gesture;
    m_recorder->GetPath(*ops, gesture);
    std::vector<NearPoint> nearPoints;
    // The reach is fixed in screen pixels and converted here, so it covers less of the drawing
    // when zoomed in.
    GetNearStrokePoints(ops->DeviceToModel(s_nearPixels), gesture, nearPoints);
    if (nearPoints.size() < 2)
        return;
    DT_DrawingToolManager& manager = GetCurrentToolContext().GetToolManager();
    // Placed after the test above, so a gesture that meets too few points leaves the selection
    // alone.
    if (!manager.IsSelectionEmpty())
        manager.FlushSelection();
    AddClosingStrokes(FindBridges(SplitIntoRuns(nearPoints)));
    // Closing strokes draw no line, so with the display of strokes off the user would see no
    // result.
    if (!manager.GetShowStroke())
        UT_AnnoyingInfoMessage(kHint);
}

void DT_CloseGapTool::AddClosingStrokes(std::vector<Bridge> const& bridges)
{
    // The new joints of each touched stroke, in the order the bridges were found.
    std::map<GR_VectorStroke*, std::vector<double>, GR_StrokeSerialLess> splits;
    std::vector<std::pair<BridgeEnd, BridgeEnd>> ends;
    auto const addSplit = [&splits](NearPoint const& near) {
        std::vector<double>& list = splits[near.first];
        // An end is remembered by its index in the list, not by its parameter, because
        // InsertPoints rewrites the parameters later. Two ends on one stroke at 1.5 and then 0.4
        // get indices 0 and 1.
        list.push_back(near.second);
        return BridgeEnd{near.first, list.size() - 1};
    };
    for (Bridge const& bridge : bridges) {
        // Taken in its own statement so that the bridge's first end is numbered before its second
        // when both lie on the same stroke.
        BridgeEnd const first = addSplit(bridge.first);
        ends.emplace_back(first, addSplit(bridge.second));
    }

    DT_ToolContext& context = GetCurrentToolContext();
    bool existed = false;
    if (!context.LoadDrawingObj(&existed))
        return;
    GR_DrawingAccess& access = GetDrawingAccess();
    GR_VectorDrawingObj* drawing = access.GetCurrentDrawing();
    if (!drawing)
        return;
    DT_DrawingToolManager::UndoRedo* undo = existed ? &context.GetToolManager().GetUndoRedo(access) : nullptr;
    DT_DrawingToolManager::UndoRedo::Scope const bracket(undo, UT_LoadString("IDS_DT_CLOSE_GAP_TOOL", "DT_Strings"));
    std::vector<std::unique_ptr<GR_StrokeData>> closing;
    if (!splits.empty()) {
        std::map<GR_VectorStroke*, GR_BezierPath2d, GR_StrokeSerialLess> newPaths;
        GR_DrawingAccess::EditGuard edit(access, GR_DrawingAccess::TopologicalResolution);
        for (auto& [stroke, parameters] : splits) {
            // A copy, so the stroke's own path stays intact while it is still being looked up and
            // read.
            GR_BezierPath2d path = stroke->GetPath();
            // Also turns each parameter into that of its joint in the new path.
            path.InsertPoints(parameters);
            // Every stroke on the shared path is replaced by one with the same new joints, in its
            // own layer, so coinciding strokes keep coinciding.
            for (GR_VectorStroke* sharing : StrokesSharingPath(*drawing, stroke)) {
                access.Insert(GR_StrokeData(*sharing, path), sharing->GetCurrentLayer());
                access.Erase(sharing);
            }
            newPaths.emplace(stroke, std::move(path));
        }
        // Uses the parameter as updated by InsertPoints together with the new path, then snaps to
        // the grid, so a closing stroke ends on the joint itself.
        auto const jointOf = [&](BridgeEnd const& end) {
            return GR_Grid::Snap(newPaths.at(end.stroke).Evaluate(splits.at(end.stroke)[end.split]));
        };
        for (auto bridge = ends.rbegin(); bridge != ends.rend(); ++bridge)
            closing.push_back(NewClosingStroke(jointOf(bridge->first), jointOf(bridge->second)));
        edit.Commit(true);
    }
    if (!closing.empty()) {
        std::vector<GR_StrokeData*> data;
        // Ownership is released here; this function does not free the stroke data afterwards.
        for (std::unique_ptr<GR_StrokeData>& each : closing)
            data.push_back(each.release());
        access.CreateLayerAbove(data, GR_LayerType::GapClosingLayer, nullptr);
    }
}
