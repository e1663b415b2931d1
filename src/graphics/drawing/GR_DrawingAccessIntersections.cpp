// Applying the journal, finding where strokes cross and cutting them there: the passes of
// GR_DrawingAccess::EndOperations that keep every layer planar.

#include "graphics/drawing/GR_DrawingAccess.h"

#include "graphics/drawing/GR_GeometricHashTable.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/vector/GR_Grid.h"

#include <algorithm>
#include <cmath>

using Event = GR_DrawingAccess::GR_Listener::Event;

namespace {

bool IsCuttingLine(const GR_VectorStroke* stroke)
{
    return stroke->GetLineStyle().GetLineType() == GR_LineStyle::CuttingLine;
}

bool IsWholeParameter(double t)
{
    return std::fmod(t, 1.0) == 0.0;
}

// A stroke leaving the journal without a search: it and the strokes sharing its path are new no longer.
void ClearNewMarks(GR_VectorStroke* stroke, const GR_StrokeSet& group)
{
    stroke->ClearFlag(GR_VectorStroke::NewMark);
    for (GR_VectorStroke* member : group)
        member->ClearFlag(GR_VectorStroke::NewMark);
}

} // namespace

bool GR_DrawingAccess::IntersectionLess::operator()(const Intersection& a, const Intersection& b) const
{
    if (a.m_stroke != b.m_stroke)
        return a.m_stroke->GetSerial() < b.m_stroke->GetSerial();
    return a.m_parameter < b.m_parameter;
}

const GR_StrokeSet& GR_DrawingAccess::GeometryGroup(const GR_VectorStroke* stroke)
{
    return stroke->GetGeometryGroup();
}

GR_VectorStroke* GR_DrawingAccess::Representative(const GR_VectorStroke* stroke)
{
    const GR_StrokeSet& group = GeometryGroup(stroke);
    return group.empty() ? const_cast<GR_VectorStroke*>(stroke) : *group.begin();
}

void GR_DrawingAccess::DeleteStroke(GR_VectorStroke* stroke)
{
    for (GR_Listener* listener : m_listeners)
        listener->StrokeDeleting(*stroke);
    if (m_grid)
        m_grid->Erase(stroke);
    // Not taken out of the planar inserts here: only strokes inserted in this bracket can be among them, and those
    // leave the set where they leave the journal. Looking up the many erased strokes of a large planar bracket in the
    // set would cost a hash lookup each for nothing.
    delete stroke;
}

void GR_DrawingAccess::DeleteInsertedStroke(GR_VectorStroke* stroke)
{
    m_planarInserts.erase(stroke);
    DeleteStroke(stroke);
}

bool GR_DrawingAccess::TakeOutOfLayer(GR_VectorStroke* stroke, GR_Layer* holder)
{
    if (!stroke->IsLinked())
        return true;
    for (GR_Layer* layer : {holder, stroke->GetDestinationLayer(), stroke->GetCurrentLayer()}) {
        if (layer && layer->Erase(stroke))
            return true;
    }
    // Not in any layer it names: deleting it would leave the list that holds it pointing at freed memory.
    return false;
}

void GR_DrawingAccess::ExecuteOperations()
{
    m_journal.ForEachInOrder([this](const Journal::Entry& entry) {
        GR_VectorStroke* stroke = entry.m_stroke;
        bool leaves = false;
        switch (entry.m_value) {
        case OpNone:
            break;
        case OpInserted:
            Notify(stroke->GetDestinationLayer(), Event::LayerChanged);
            if (!stroke->GetDestinationLayer()->Insert(stroke)) {
                DeleteInsertedStroke(stroke);
                leaves = true;
            }
            break;
        case OpMoved:
            Notify(stroke->GetCurrentLayer(), Event::LayerChanged);
            Notify(stroke->GetDestinationLayer(), Event::LayerChanged);
            // A moved stroke is not searched for crossings of its own: it brings those of the layer it leaves.
            if (IsUncheckedLayer(stroke->GetCurrentLayer()))
                NoteUncheckedLayer(stroke->GetDestinationLayer());
            TakeOutOfLayer(stroke, stroke->GetCurrentLayer());
            if (m_grid)
                m_grid->Erase(stroke);
            if (!stroke->GetDestinationLayer()->Insert(stroke)) {
                DeleteStroke(stroke);
                leaves = true;
            }
            break;
        case OpErased:
            Notify(stroke->GetDestinationLayer(), Event::LayerChanged);
            // Once in a layer a stroke is held by its destination (erasing after a move sent it back there); its
            // current layer may still name where it, or the stroke it was cut or copied from, came from.
            if (TakeOutOfLayer(stroke, stroke->GetDestinationLayer()))
                DeleteStroke(stroke);
            leaves = true;
            break;
        case OpInsertedErased:
            DeleteInsertedStroke(stroke);
            leaves = true;
            break;
        }
        return leaves;
    });
}

void GR_DrawingAccess::FindIntersections(CrossingSet& crossings, bool search)
{
    m_crossingWork.m_controlBoxes.Clear();
    m_crossingWork.m_halvedBoxStarts.Clear();
    m_crossingWork.m_halvedBoxes.clear();
    DropLayerCells();
    std::vector<GR_Segment2d::Intersection>& found = m_crossingWork.m_found;
    std::vector<GR_VectorStroke*>& candidates = m_crossingWork.m_candidates;
    std::vector<std::pair<uint64_t, GR_VectorStroke*>>& bySerial = m_crossingWork.m_bySerial;
    // Lists of one turn, kept for the next: most turns meet one stroke and one or two layers.
    std::vector<GR_VectorStroke*>& group = m_crossingWork.m_group;
    std::vector<GR_Layer*>& searchLayers = m_crossingWork.m_searchLayers;
    auto searchesLayer = [&](const GR_Layer* layer) {
        return std::find(searchLayers.begin(), searchLayers.end(), layer) != searchLayers.end();
    };
    // The journal is ordered by serial: a stroke older than its first entry is not in it. Turns ask about the old
    // strokes sharing a path with a new one or lying near it, most of them outside the journal: each is then told
    // without a search of the journal.
    auto mayBeInJournal = [&](const GR_VectorStroke* member) {
        return !m_journal.empty() && member->GetSerial() >= m_journal.Front().m_serial;
    };
    auto inJournal = [&](GR_VectorStroke* member) { return mayBeInJournal(member) && m_journal.contains(member); };
    // A path searches in its own turn unless every stroke of it still in the journal came from InsertPlanar.
    auto searchesInItsTurn = [&](const auto& members) {
        return std::any_of(members.begin(), members.end(), [&](GR_VectorStroke* member) {
            return inJournal(member) && !m_planarInserts.contains(member);
        });
    };
    // Without a grid to keep current, a pass whose strokes all skip their turn only lets its strokes leave the
    // journal: all at once, instead of a lookup in the journal and in the planar inserts for each.
    if (!m_grid && (!search || LooksForNoCrossing())) {
        LeaveJournalUnsearched();
        return;
    }
    // The first search of a bracket builds the grid; a pass whose strokes all skip their turn needs none.
    if (search && !m_grid && !LooksForNoCrossing())
        IndexLayerStrokes(true);
    // Planar inserts skip their own turn, so every other path must find them in the grid in its turn. In creation
    // order, as their turns would index them: each then goes in after every stroke indexed before, without a descent
    // of the index. A stroke named twice is indexed once: the grid leaves an indexed stroke as it is.
    if (search && m_grid && !m_planarInserts.empty()) {
        bySerial.clear();
        m_planarInserts.ForEach([&](const GR_VectorStroke* planar) {
            if (planar->IsLinked() && IndexesDrawingOf(planar))
                bySerial.emplace_back(planar->GetSerial(), const_cast<GR_VectorStroke*>(planar));
        });
        if (!std::is_sorted(bySerial.begin(), bySerial.end()))
            std::sort(bySerial.begin(), bySerial.end());
        for (const auto& [serial, planar] : bySerial) {
            m_grid->Insert(planar);
            NoteIndexedInLayerCells(planar);
        }
    }
    // A planar insert whose path has no other stroke in the journal: its turn searches nothing and indexes nothing (it
    // went into the grid above), so only its marks and its journal entry change. Most turns of a large planar bracket.
    auto isLonePlanarTurn = [&](GR_VectorStroke* stroke, const GR_StrokeSet& stored) {
        if (!search || !m_planarInserts.contains(stroke))
            return false;
        return std::none_of(stored.begin(), stored.end(),
                            [&](GR_VectorStroke* member) { return member != stroke && inJournal(member); });
    };
    while (!m_journal.empty()) {
        GR_VectorStroke* stroke = m_journal.Front().m_stroke;
        const GR_StrokeSet& stored = GeometryGroup(stroke);
        if (isLonePlanarTurn(stroke, stored)) {
            ClearNewMarks(stroke, stored);
            m_journal.PopFront();
            m_planarInserts.erase(stroke);
            continue;
        }
        const Operation state = m_journal.Front().m_value;
        const GR_BezierPath2d& path = stroke->GetPath();
        // Copied: indexing below does not change the group, but the strokes of a group are walked while the journal
        // changes.
        if (stored.empty())
            group.assign(1, stroke);
        else
            group.assign(stored.begin(), stored.end());
        GR_VectorStroke* representative = group.front();

        // Every layer that holds or receives a stroke of the path. The layer a moved or copied stroke comes from is
        // searched as well when another stroke of the path stays there: new strokes of that layer may have left
        // this path to its own turn, and this turn is their only meeting.
        const bool searchTurn = search && searchesInItsTurn(group);
        searchLayers.clear();
        for (GR_VectorStroke* member : group) {
            if (searchTurn && !searchesLayer(member->GetDestinationLayer()))
                searchLayers.push_back(member->GetDestinationLayer());
            member->ClearFlag(GR_VectorStroke::NewMark);
        }

        const unsigned curves = path.GetNumBezier();
        if (searchTurn && state == OpInserted && curves > 0) {
            GR_BezierPath2d::Interval range;
            range.m_first = 0;
            range.m_last = static_cast<uint16_t>(curves);
            range.m_startKind = GR_Constants::Closed;
            const bool closed = path.GetStoredPoint(0).x == path.GetStoredPoint(path.GetNumPoints() - 1).x &&
                                path.GetStoredPoint(0).y == path.GetStoredPoint(path.GetNumPoints() - 1).y;
            range.m_endKind = closed ? GR_Constants::Open : GR_Constants::Closed;
            found.clear();
            path.GetIntersections(range, found);
            const int32_t cut = IsCuttingLine(stroke) ? 1 : 0;
            for (const GR_Segment2d::Intersection& crossing : found) {
                const GR_Point2d point = GR_Grid::Snap(crossing.m_first.m_point);
                for (const double t : {crossing.m_first.m_t, crossing.m_second.m_t}) {
                    if (t != 0.0 && t != curves)
                        crossings.insert(Intersection{point, representative, t, cut});
                }
            }
        }

        const bool gridSearch = searchTurn && m_grid && curves > 0 && IndexesDrawingOf(stroke);
        if (searchTurn && curves > 0 && !gridSearch) {
            // Not indexed (a layer of another drawing): the others of its layers are never met.
            for (const GR_Layer* layer : searchLayers)
                NoteUncheckedLayer(layer);
        }
        // Whether the runs of the grid query hold this turn's path in the grid as it is.
        bool queriedRuns = false;
        if (gridSearch && !SearchedLayersHoldOnly(group)) {
            // Strokes sharing a path share its box, so a stroke whose box misses this path's stands for its whole
            // group: it is left out here with no group to mark, as the walk below would pass over its members. Left
            // out before the sort: most strokes of the path's cells miss its box.
            const GR_Box2d box = ControlBoxOf(path);
            // Sorted by serials taken once, not through a comparison that reaches into both strokes; a stroke met in
            // several cells has one serial, so equal pairs are the same stroke.
            bySerial.clear();
            if (LayerCellsHold(searchLayers)) {
                CollectLayerCellStrokes(path, box, bySerial);
            } else {
                // The strokes of the searched layers met in the cells of the path, each once, in creation order.
                // Those of other layers are passed over before the sort: in a crowded cell most strokes lie in other
                // layers.
                CollectGridStrokes(path, candidates);
                for (GR_VectorStroke* candidate : candidates) {
                    if (searchesLayer(candidate->GetDestinationLayer()) && &candidate->GetPath() != &path &&
                        box.IsIntersecting(ControlBoxOf(candidate->GetPath())))
                        bySerial.emplace_back(candidate->GetSerial(), candidate);
                }
            }
            queriedRuns = true;
            std::sort(bySerial.begin(), bySerial.end());
            bySerial.erase(std::unique(bySerial.begin(), bySerial.end()), bySerial.end());
            candidates.clear();
            for (const auto& [serial, candidate] : bySerial)
                candidates.push_back(candidate);
            for (GR_VectorStroke* candidate : candidates)
                candidate->ClearFlag(GR_VectorStroke::VisitedMark);
            const uint32_t pathBoxes = HalvedBoxesOf(path);
            for (GR_VectorStroke* other : candidates) {
                if (other->HasFlag(GR_VectorStroke::VisitedMark))
                    continue;
                const GR_StrokeSet& otherGroup = GeometryGroup(other);
                for (GR_VectorStroke* member : otherGroup)
                    member->SetFlag(GR_VectorStroke::VisitedMark);
                other->SetFlag(GR_VectorStroke::VisitedMark);
                const GR_BezierPath2d& otherPath = other->GetPath();
                // A path still in the journal meets this one in its own turn, if it has one. Asked only of paths
                // that could meet this one: the journal holds every stroke the bracket touched.
                if (searchesInItsTurn(otherGroup))
                    continue;
                const unsigned otherCurves = otherPath.GetNumBezier();
                GR_VectorStroke* otherRepresentative = otherGroup.empty() ? other : *otherGroup.begin();
                found.clear();
                // Taken after the other path's start: making room for its boxes may move this path's.
                const uint32_t otherBoxes = HalvedBoxesOf(otherPath);
                path.GetIntersections(otherPath, false, found, m_crossingWork.m_halvedBoxes.data() + pathBoxes,
                                      m_crossingWork.m_halvedBoxes.data() + otherBoxes);
                for (const GR_Segment2d::Intersection& crossing : found) {
                    const GR_Point2d point = GR_Grid::Snap(crossing.m_first.m_point);
                    const double t = crossing.m_first.m_t;
                    const double s = crossing.m_second.m_t;
                    if (t != 0.0 && t != curves)
                        crossings.insert(Intersection{point, representative, t, IsCuttingLine(other) ? 1 : 0});
                    if (s != 0.0 && s != otherCurves)
                        crossings.insert(Intersection{point, otherRepresentative, s, IsCuttingLine(stroke) ? 1 : 0});
                }
            }
        }

        for (GR_VectorStroke* member : group) {
            if (!mayBeInJournal(member) || !m_journal.contains(member))
                continue;
            // Planar inserts went into the grid before the first turn.
            const bool indexed = search && m_planarInserts.contains(member);
            if (!indexed && member->IsLinked() && IndexesDrawingOf(member)) {
                // Once one stroke has gone in, the grid may have grown.
                if (queriedRuns && &member->GetPath() == &path)
                    m_grid->InsertQueried(member, m_crossingWork.m_runs);
                else
                    m_grid->Insert(member);
                NoteIndexedInLayerCells(member);
                queriedRuns = false;
            }
            m_journal.erase(member);
            m_planarInserts.erase(member);
        }
        // A stroke missing from its own group (it cannot be, but a journal entry must never stay behind).
        if (std::find(group.begin(), group.end(), stroke) == group.end()) {
            m_journal.erase(stroke);
            m_planarInserts.erase(stroke);
        }
    }
}

GR_Box2d GR_DrawingAccess::ControlBoxOf(const GR_BezierPath2d& path)
{
    const auto [box, added] = m_crossingWork.m_controlBoxes.TryEmplace(&path);
    if (added)
        *box = path.GetControlBox();
    return *box;
}

uint32_t GR_DrawingAccess::HalvedBoxesOf(const GR_BezierPath2d& path)
{
    std::vector<GR_BezierPath2d::HalvedBox>& boxes = m_crossingWork.m_halvedBoxes;
    const auto [start, added] = m_crossingWork.m_halvedBoxStarts.TryEmplace(&path);
    if (added) {
        *start = static_cast<uint32_t>(boxes.size());
        boxes.resize(boxes.size() + path.GetHalvedBoxCount());
    }
    return *start;
}

const std::vector<int32_t>& GR_DrawingAccess::QueryPathCells(const GR_BezierPath2d& path)
{
    std::vector<GR_GeometricHashTable::IndexStrokeSegment>& runs = m_crossingWork.m_runs;
    std::vector<int32_t>& cells = m_crossingWork.m_cells;
    runs.clear();
    m_grid->RangeQuery(path, runs);
    cells.clear();
    for (const GR_GeometricHashTable::IndexStrokeSegment& run : runs)
        cells.push_back(run.m_cell);
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

void GR_DrawingAccess::CollectGridStrokes(const GR_BezierPath2d& path, std::vector<GR_VectorStroke*>& strokes)
{
    // A path that comes back to a cell has a run there for each visit: the strokes of a cell are read once, as the
    // caller keeps each stroke once whatever the number of its records.
    const std::vector<int32_t>& cells = QueryPathCells(path);
    strokes.clear();
    // The caller reads the layer (and the serial) of every stroke met, strokes far apart in a large drawing: asked for
    // as they are met, their lines come in together instead of one wait after another.
    for (const int32_t cell : cells) {
        for (const GR_GeometricHashTable::IndexStrokeSegment* record = m_grid->GetCell(cell); record;
             record = record->m_next) {
            record->m_stroke->PrefetchKeys();
            strokes.push_back(record->m_stroke);
        }
    }
}

bool GR_DrawingAccess::LayerCellsMatchGrid() const
{
    const CrossingWork& work = m_crossingWork;
    const GR_Box2d& box = m_grid->GetGridBox();
    const GR_Box2d& kept = work.m_layerCellGridBox;
    return work.m_layerCellRows == m_grid->GetRows() && work.m_layerCellColumns == m_grid->GetColumns() &&
           kept.GetMin().x == box.GetMin().x && kept.GetMin().y == box.GetMin().y &&
           kept.GetMax().x == box.GetMax().x && kept.GetMax().y == box.GetMax().y;
}

void GR_DrawingAccess::DropLayerCells()
{
    CrossingWork& work = m_crossingWork;
    if (!work.m_layerCellRecords.empty())
        std::fill(work.m_layerCellHeads.begin(), work.m_layerCellHeads.end(), s_noRecord);
    work.m_layerCellRecords.clear();
    work.m_layerCellLayers.Clear();
}

bool GR_DrawingAccess::LayerCellsHold(const std::vector<GR_Layer*>& layers)
{
    // A few strokes are filed at once; a layer made in the bracket may be large, but holds only what the bracket
    // put in, and is what the turns search again and again.
    static constexpr int32_t s_fewStrokes = 64;
    CrossingWork& work = m_crossingWork;
    if (!LayerCellsMatchGrid()) {
        // Layers kept for another grid were filed under its cells: they are looked at again.
        work.m_layerCellRecords.clear();
        work.m_layerCellLayers.Clear();
        work.m_layerCellHeads.clear();
        work.m_layerCellRows = m_grid->GetRows();
        work.m_layerCellColumns = m_grid->GetColumns();
        work.m_layerCellGridBox = m_grid->GetGridBox();
    }
    const std::size_t cellCount = static_cast<std::size_t>(work.m_layerCellRows) * work.m_layerCellColumns;
    for (const GR_Layer* layer : layers) {
        const auto [known, added] = work.m_layerCellLayers.TryEmplace(layer);
        if (added) {
            *known = layer->GetStrokeCount() <= s_fewStrokes ||
                     std::find(m_bracketLayers.begin(), m_bracketLayers.end(), layer) != m_bracketLayers.end();
            // The heads take room only once a layer is kept: most brackets keep none.
            if (*known && work.m_layerCellHeads.size() != cellCount)
                work.m_layerCellHeads.assign(cellCount, s_noRecord);
            if (*known)
                layer->ForEachStroke([this](GR_VectorStroke* stroke) { AddToLayerCells(stroke); });
        }
        if (!*known)
            return false;
    }
    return true;
}

void GR_DrawingAccess::NoteIndexedInLayerCells(GR_VectorStroke* stroke)
{
    CrossingWork& work = m_crossingWork;
    if (work.m_layerCellLayers.Size() == 0)
        return;
    if (!LayerCellsMatchGrid()) {
        DropLayerCells();
        return;
    }
    const bool* kept = work.m_layerCellLayers.Find(stroke->GetDestinationLayer());
    if (kept && *kept)
        AddToLayerCells(stroke);
}

void GR_DrawingAccess::AddToLayerCells(GR_VectorStroke* stroke)
{
    const GR_GeometricHashTable::RunVector* runs = m_grid->GetRuns(stroke);
    if (!runs)
        return;
    CrossingWork& work = m_crossingWork;
    const GR_BezierPath2d& path = stroke->GetPath();
    const GR_Box2d box = ControlBoxOf(path);
    for (const GR_GeometricHashTable::IndexStrokeSegment& run : *runs) {
        uint32_t& head = work.m_layerCellHeads[static_cast<std::size_t>(run.m_cell)];
        work.m_layerCellRecords.push_back(
            {stroke, &path, stroke->GetDestinationLayer(), stroke->GetSerial(), box, head});
        head = static_cast<uint32_t>(work.m_layerCellRecords.size() - 1);
    }
}

void GR_DrawingAccess::CollectLayerCellStrokes(const GR_BezierPath2d& path, const GR_Box2d& box,
                                               std::vector<std::pair<uint64_t, GR_VectorStroke*>>& bySerial)
{
    CrossingWork& work = m_crossingWork;
    const std::vector<int32_t>& cells = QueryPathCells(path);
    const std::vector<GR_Layer*>& layers = work.m_searchLayers;
    for (const int32_t cell : cells) {
        for (uint32_t index = work.m_layerCellHeads[static_cast<std::size_t>(cell)]; index != s_noRecord;) {
            const CrossingWork::LayerCellRecord& record = work.m_layerCellRecords[index];
            index = record.m_next;
            if (record.m_path != &path && box.IsIntersecting(record.m_box) &&
                std::find(layers.begin(), layers.end(), record.m_layer) != layers.end())
                bySerial.emplace_back(record.m_serial, record.m_stroke);
        }
    }
}

bool GR_DrawingAccess::SearchedLayersHoldOnly(const std::vector<GR_VectorStroke*>& group) const
{
    // A turn meets only strokes of the layers it searches, and passes over those sharing its path. When those layers
    // hold nothing else (a layer made for one new stroke, as the paint fill makes one per gap), the query of the grid
    // around the path could only come back with strokes the turn passes over.
    for (const GR_Layer* layer : m_crossingWork.m_searchLayers) {
        const auto held = std::count_if(group.begin(), group.end(), [layer](const GR_VectorStroke* member) {
            return member->IsLinked() && member->GetDestinationLayer() == layer;
        });
        if (layer->GetStrokeCount() > held)
            return false;
    }
    return true;
}

void GR_DrawingAccess::LeaveJournalUnsearched()
{
    m_journal.ForEach(
        [](const Journal::Entry& entry) { ClearNewMarks(entry.m_stroke, GeometryGroup(entry.m_stroke)); });
    m_journal.clear();
    DropPlanarInserts();
}

void GR_DrawingAccess::SplitStrokes(const CrossingSet& crossings)
{
    auto runStart = crossings.begin();
    while (runStart != crossings.end()) {
        GR_VectorStroke* representative = runStart->m_stroke;
        auto runEnd = runStart;
        while (runEnd != crossings.end() && runEnd->m_stroke == representative)
            ++runEnd;

        const GR_BezierPath2d path = representative->GetPath();
        const double curves = path.GetNumBezier();
        // Copied before any piece joins the store.
        const GR_StrokeSet group =
            GeometryGroup(representative).empty() ? GR_StrokeSet{representative} : GeometryGroup(representative);
        for (GR_VectorStroke* member : group) {
            Operation* operation = m_journal.Find(member);
            if (!operation || *operation == OpNone) {
                m_journal[member] = OpErased;
            } else if (*operation == OpInserted) {
                if (m_grid)
                    m_grid->Erase(member);
                *operation = OpInsertedErased;
            }
        }

        // Pieces between consecutive cuts; the ends of the path keep its own points.
        const Intersection* previous = nullptr;
        for (auto cut = runStart;; ++cut) {
            const Intersection* next = cut == runEnd ? nullptr : &*cut;
            const double from = previous ? previous->m_parameter : 0.0;
            const double to = next ? next->m_parameter : curves;
            GR_BezierPath2d piece = path.GetPiece(from, to);
            if (piece.GetNumPoints() > 0) {
                if (previous)
                    piece.SetPoint(0, previous->m_point);
                if (next)
                    piece.SetPoint(piece.GetNumPoints() - 1, next->m_point);
            }
            const bool wholeCurves = (!previous || IsWholeParameter(from)) && (!next || IsWholeParameter(to));
            // The members' pieces share one stored path: the first one's, snapped and looked up in the store once,
            // with its tangents.
            const GR_VectorStroke* firstPiece = nullptr;
            for (GR_VectorStroke* member : group) {
                // A cut end is flagged by what cut it; the path's own ends keep their flags.
                GR_StrokeData data(*member, firstPiece ? GR_BezierPath2d() : piece);
                if (previous)
                    data.m_startFlag = previous->m_cutFlag != 0;
                if (next)
                    data.m_endFlag = next->m_cutFlag != 0;
                GR_Layer* builtFor =
                    member->GetCurrentLayer() ? member->GetCurrentLayer() : member->GetDestinationLayer();
                auto stroke = firstPiece ? std::make_unique<GR_VectorStroke>(data, *firstPiece, builtFor)
                                         : std::make_unique<GR_VectorStroke>(data, builtFor);
                if (!firstPiece)
                    firstPiece = stroke.get();
                SetDestination(stroke.get(), member->GetDestinationLayer());
                if (wholeCurves)
                    stroke->ClearFlag(GR_VectorStroke::NewMark);
                m_journal[stroke.get()] = OpInserted;
                stroke.release();
            }
            if (!next)
                break;
            previous = next;
        }
        runStart = runEnd;
    }
}
