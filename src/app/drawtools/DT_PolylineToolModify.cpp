// The half of the polyline tool that writes its chain into the drawing: each finished segment at once, cutting the
// strokes its snapped ends land on, or the whole chain again after the chain itself changed.

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_PolylineTool.h"
#include "app/drawtools/DT_ToolContext.h"
#include "app/drawtools/DT_UtilCommand.h"
#include "app/drawtools/DT_VectorDrawingCommand.h"
#include "app/toolbase/DT_ToolHost.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/commands/UT_UndoMarkGuard.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/tree/UT_Node.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/renderer/VU_Utils.h"
#include "graphics/vector/GR_Grid.h"

#include <cmath>
#include <exception>
#include <utility>

namespace {

UT_String PolylineLabel()
{
    return UT_LoadString("IDS_DT_POLYLINE_TOOL", "DT_Strings");
}

UT_NodePosition TopLevelPosition(unsigned index)
{
    UT_NodePosition position;
    position.Append(0);
    position.Append(index);
    return position;
}

GR_Point2d LastPoint(GR_BezierPath2d const& path)
{
    return path.GetPoint(path.GetNumPoints() - 1);
}

// A new stroke of the chain: no side colours and no cut ends.
std::unique_ptr<GR_StrokeData> ChainPiece(DT_PolylineTool::Segment const& segment)
{
    auto piece = std::make_unique<GR_StrokeData>();
    piece->m_path = segment.first;
    piece->m_lineStyle = segment.second;
    return piece;
}

// A piece of a cut stroke. Only the stroke's own ends keep their cut flags; the ends the cut made lie on the grid.
std::unique_ptr<GR_StrokeData> CutPiece(GR_StrokeData const& stroke, GR_BezierPath2d path, bool keepsStart,
                                        bool keepsEnd)
{
    auto piece = std::make_unique<GR_StrokeData>(stroke);
    if (!keepsStart)
        path.SetPoint(0, GR_Grid::Snap(path.GetPoint(0)));
    if (!keepsEnd)
        path.SetPoint(path.GetNumPoints() - 1, GR_Grid::Snap(LastPoint(path)));
    piece->m_path = std::move(path);
    piece->m_startFlag = keepsStart && stroke.m_startFlag;
    piece->m_endFlag = keepsEnd && stroke.m_endFlag;
    return piece;
}

// Detaches a listener from the access however the change ends.
class ListenerScope
{
public:
    ListenerScope(GR_DrawingAccess& access, GR_DrawingAccess::GR_Listener& listener)
        : m_access(access), m_listener(listener)
    {
        m_access.AddListener(&m_listener);
    }
    ListenerScope(ListenerScope const&) = delete;
    ListenerScope& operator=(ListenerScope const&) = delete;
    ~ListenerScope() { m_access.RemoveListener(&m_listener); }

private:
    GR_DrawingAccess& m_access;
    GR_DrawingAccess::GR_Listener& m_listener;
};

// The last member of a finished polyline's undo step: the chain the segments' steps put back on screen as they are
// undone goes again, as the polyline was finished when the step was made. Its own undo does the same.
class ForgetPolylineChainCommand : public UT_Command
{
public:
    UT_Command* Execute() override
    {
        DT_ToolManager* current = DT_ToolHost::Hook().Get() ? DT_ToolHost::Get().GetCurrentToolManager() : nullptr;
        auto* manager = dynamic_cast<DT_DrawingToolManager*>(current);
        if (auto* polyline = manager ? dynamic_cast<DT_PolylineTool*>(manager->GetDrawingTool()) : nullptr)
            polyline->ForgetChain();
        return new ForgetPolylineChainCommand;
    }
};

} // namespace

void DT_PolylineTool::NoteChainStart()
{
    if (m_chainStart)
        return;
    if (UT_UndoRedoManager* history = GetCurrentToolContext().GetUndoRedoManager())
        m_chainStart = history->GetNewestUndoSerial();
}

void DT_PolylineTool::JoinChainSteps()
{
    UT_UndoRedoManager* history = GetCurrentToolContext().GetUndoRedoManager();
    if (!history || !m_chainStart)
        return;
    std::size_t const steps = history->CountUndoStepsAfter(*m_chainStart);
    if (steps > 0)
        history->JoinNewestUndoSteps(steps, PolylineLabel(), std::make_unique<ForgetPolylineChainCommand>());
}

void DT_PolylineTool::ModifyDrawingPermenantly(bool lastSegmentOnly)
{
    // A chain that lost its last segment still has its earlier writing to take back.
    if (m_segments.empty() && (lastSegmentOnly || !m_revert))
        return;
    NoteChainStart();
    DT_DrawingToolManager& manager = GetCurrentToolContext().GetToolManager();
    if (!manager.IsSelectionEmpty())
        manager.FlushSelection();

    std::optional<UT_UndoMarkGuard> mark;
    DoPreModification(lastSegmentOnly, mark);

    CutMap cuts;
    PieceMap pieces;
    GR_StrokeSet cutStrokes;
    if (GetDrawingAccess().GetCurrentDrawing() && !m_segments.empty()) {
        if (lastSegmentOnly)
            SeekSnappedLine(m_segments.size() - 1, true, cuts);
        else
            SeekAllSnappedLine(cuts);
        CutVectorStrokes(cuts, pieces, cutStrokes);
    }
    CollectChainPieces(lastSegmentOnly, pieces);
    DoModification(pieces, cutStrokes, lastSegmentOnly, mark);
}

// Rewriting the whole chain first takes back, as a step of the history, everything the tool wrote.
void DT_PolylineTool::DoPreModification(bool lastSegmentOnly, std::optional<UT_UndoMarkGuard>& mark)
{
    if (lastSegmentOnly || !m_revert)
        return;
    UT_UndoRedoManager* history = GetCurrentToolContext().GetUndoRedoManager();
    try {
        if (history) {
            mark.emplace(*history);
            history->ExecuteCommand(m_revert.get(), PolylineLabel());
        } else {
            // Without a history the writing is still taken back, or the chain would be written twice.
            std::unique_ptr<UT_Command>(m_revert->Execute());
        }
    } catch (std::exception const&) {
        // The drawing the chain was written into is gone (its creation was undone): nothing is left to take back.
        m_revert.reset();
    }
}

void DT_PolylineTool::CollectChainPieces(bool lastSegmentOnly, PieceMap& pieces) const
{
    if (m_segments.empty())
        return;
    UT_NodePosition const insertion = GetInsertionPosition();
    unsigned index = insertion.GetIndexes().at(1);
    if (lastSegmentOnly) {
        // A segment continuing the previous one in the same style joins its layer, the top one.
        Segment const& last = m_segments.back();
        if (m_segments.size() >= 2 && index > 0) {
            Segment const& previous = m_segments[m_segments.size() - 2];
            if (LastPoint(previous.first) == last.first.GetPoint(0) && previous.second == last.second)
                --index;
        }
        pieces[TopLevelPosition(index)].push_back(ChainPiece(last));
        return;
    }
    // Each run of segments of one line style becomes one new layer.
    for (std::size_t k = 0; k < m_segments.size(); ++k) {
        if (k > 0 && !(m_segments[k].second == m_segments[k - 1].second))
            ++index;
        pieces[TopLevelPosition(index)].push_back(ChainPiece(m_segments[k]));
    }
}

void DT_PolylineTool::DoModification(PieceMap& pieces, GR_StrokeSet const& cutStrokes, bool lastSegmentOnly,
                                     std::optional<UT_UndoMarkGuard>& mark)
{
    std::unique_ptr<UT_Command> change = ChangeDrawing(pieces, cutStrokes);
    if (!lastSegmentOnly) {
        if (mark)
            mark->Close(PolylineLabel());
        m_revert.reset();
    }
    if (change)
        KeepRevertCommand(std::move(change));
}

// The kept command reverts the newest change first. Its members stay one flat group however many segments were
// written, so that the snapshots carrying it read back at any chain length.
void DT_PolylineTool::KeepRevertCommand(std::unique_ptr<UT_Command> command)
{
    if (!m_revert) {
        m_revert = std::move(command);
        return;
    }
    if (auto* group = dynamic_cast<UT_ComplexCommand*>(m_revert.get())) {
        group->AddCommand(std::move(command));
        return;
    }
    auto group = std::make_unique<UT_ComplexCommand>();
    group->AddCommand(std::move(m_revert));
    group->AddCommand(std::move(command));
    m_revert = std::move(group);
}

std::unique_ptr<UT_Command> DT_PolylineTool::ChangeDrawing(PieceMap& pieces, GR_StrokeSet const& cutStrokes)
{
    if (pieces.empty())
        return nullptr;
    DT_ToolContext& context = GetCurrentToolContext();
    bool existed = false;
    if (!context.LoadDrawingObj(&existed))
        return nullptr;
    GR_DrawingAccess& access = GetDrawingAccess();
    GR_VectorDrawingObj* drawing = access.GetCurrentDrawing();
    if (!drawing)
        return nullptr;

    DT_Util::UndoListener kept;
    {
        ListenerScope const listening(access, kept);
        // A drawing made for this segment is recorded by its creation entry and the kept command only.
        DT_DrawingToolManager::UndoRedo::Scope const bracket(
            existed ? &context.GetToolManager().GetUndoRedo(access) : nullptr, PolylineLabel(), m_snapshot.release());
        GR_DrawingAccess::EditGuard edit(access, GR_DrawingAccess::TopologicalResolution);
        for (auto& [position, strokes] : pieces) {
            GR_Layer* layer = drawing->GetLayerAt(position);
            if (!layer) {
                // A group where a layer was expected: the pieces go into a new layer on top instead.
                UT_NodePosition const place = drawing->GetNodeAt(position) ? GetInsertionPosition() : position;
                if (GR_LayerNode* node = access.CreateLayerNodeAt(GR_Layer::LineLayer, place))
                    layer = node->GetLayer();
            }
            for (std::unique_ptr<GR_StrokeData> const& stroke : strokes)
                access.Insert(*stroke, layer);
        }
        for (GR_VectorStroke* stroke : cutStrokes)
            access.Erase(stroke);
        edit.Commit(true);
    }
    return std::unique_ptr<UT_Command>(kept.Retrieve());
}

UT_NodePosition DT_PolylineTool::GetInsertionPosition() const
{
    GR_VectorDrawingObj const* drawing = GetDrawingAccess().GetCurrentDrawing();
    UT_Node const* root = drawing ? drawing->GetConstRootnode() : nullptr;
    return TopLevelPosition(root ? static_cast<unsigned>(root->CountImmediateChildren()) : 0u);
}

// --- Cutting -------------------------------------------------------------------------------------------------------

void DT_PolylineTool::SeekAllSnappedLine(CutMap& cuts)
{
    bool previousEnd = false;
    for (std::size_t k = 0; k < m_segments.size(); ++k) {
        // A start shared with the previous segment's end was processed as that end.
        bool const processStart = m_segments[k].third && !previousEnd;
        if (m_segments[k].fourth || processStart)
            SeekSnappedLine(k, processStart, cuts);
        previousEnd = m_segments[k].fourth;
    }
}

void DT_PolylineTool::SeekSnappedLine(std::size_t segment, bool processStart, CutMap& cuts)
{
    if (processStart && m_segments[segment].third) {
        GR_Point2d const old = m_segments[segment].first.GetPoint(0);
        GR_Point2d point = old;
        if (FindClosestStrokesAndCut(point, cuts))
            MoveSharedPoint(segment, true, old, point);
    }
    if (m_segments[segment].fourth) {
        GR_Point2d const old = LastPoint(m_segments[segment].first);
        GR_Point2d point = old;
        if (FindClosestStrokesAndCut(point, cuts))
            MoveSharedPoint(segment, false, old, point);
    }
}

// An end moved onto a stroke takes the neighbouring end that shared its place along: the other segment's, and the
// start of the segment being placed, so the chain stays joined.
void DT_PolylineTool::MoveSharedPoint(std::size_t segment, bool start, GR_Point2d const& from, GR_Point2d const& to)
{
    GR_BezierPath2d& path = m_segments[segment].first;
    if (start) {
        if (segment > 0) {
            GR_BezierPath2d& previous = m_segments[segment - 1].first;
            if (LastPoint(previous) == from)
                previous.SetPoint(previous.GetNumPoints() - 1, to);
        }
        path.SetPoint(0, to);
        return;
    }
    if (segment + 1 < m_segments.size()) {
        GR_BezierPath2d& next = m_segments[segment + 1].first;
        if (next.GetPoint(0) == from)
            next.SetPoint(0, to);
    } else if (m_state == Waiting && m_bezier.GetPoint(0) == from) {
        m_bezier.SetPoint(0, to);
    }
    path.SetPoint(path.GetNumPoints() - 1, to);
}

bool DT_PolylineTool::FindClosestStrokesAndCut(GR_Point2d& point, CutMap& cuts) const
{
    CGraphicOps* ops = GetCurrentGrOps();
    GR_DrawingAccess& access = GetDrawingAccess();
    GR_VectorDrawingObj* drawing = access.GetCurrentDrawing();
    if (!ops || !drawing)
        return false;
    double const radius = VU_Utils::ScreenSizeToWorld(*ops, static_cast<float>(s_drawingSnapPixels));
    std::pair<GR_VectorStroke*, double> closest{nullptr, 0.0};
    if (!access.GetClosestPoint(point, radius * radius, closest) || !closest.first)
        return false;
    GR_BezierPath2d const& path = closest.first->GetPath();
    double const t = closest.second;
    GR_Point2d const onStroke = GR_Grid::Snap(path.Evaluate(t));
    bool const moved = onStroke != point;
    point = onStroke;
    // An end of the stroke is met at its joint; only a point inside it cuts, in every stroke drawn along that path.
    if (t > 0.0 && t < path.GetNumBezier()) {
        auto const shared = drawing->GetPathStore().find(&path);
        if (shared != drawing->GetPathStore().end()) {
            for (GR_VectorStroke* stroke : shared->second)
                cuts[stroke].insert(t);
        } else {
            cuts[closest.first].insert(t);
        }
    }
    return moved;
}

void DT_PolylineTool::CutVectorStrokes(CutMap const& cuts, PieceMap& pieces, GR_StrokeSet& cutStrokes)
{
    for (auto const& [stroke, parameters] : cuts) {
        if (parameters.empty() || !stroke->GetCurrentLayer())
            continue;
        GR_StrokeData const whole(*stroke);
        std::vector<std::unique_ptr<GR_StrokeData>>& layer =
            pieces[UT_NodePosition(stroke->GetCurrentLayer()->GetLayerNode())];
        for (auto it = parameters.begin(); std::next(it) != parameters.end(); ++it) {
            GR_BezierPath2d between = whole.m_path;
            between.Truncate(*it, *std::next(it));
            layer.push_back(CutPiece(whole, std::move(between), false, false));
        }
        GR_BezierPath2d head = whole.m_path;
        head.TruncateFrom(*parameters.begin());
        layer.push_back(CutPiece(whole, std::move(head), true, false));
        GR_BezierPath2d tail = whole.m_path;
        tail.TruncateTo(*parameters.rbegin());
        layer.push_back(CutPiece(whole, std::move(tail), false, true));
        cutStrokes.insert(stroke);
    }
}
