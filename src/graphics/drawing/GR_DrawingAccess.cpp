// Binding, the operation bracket, the journal, change events and the node-tree operations of GR_DrawingAccess.

#include "graphics/drawing/GR_DrawingAccess.h"

#include "foundation/tree/UT_Node.h"
#include "graphics/context/GR_TextLayerFactory.h"
#include "graphics/context/GR_TextLayerInterface.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_GeometricHashTable.h"
#include "graphics/drawing/GR_LayerListener.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_Utilities.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/vector/GR_Grid.h"
#include "graphics/vector/GR_Matrix2x3.h"
#include "graphics/vector/GR_SmallVector.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <stdexcept>

using Event = GR_DrawingAccess::GR_Listener::Event;

namespace {

UT_NodePosition ChildPosition(const UT_NodePosition& parent, unsigned index)
{
    UT_NodePosition position = parent;
    position.Append(index);
    return position;
}

unsigned TopLevelCount(const UT_Node* root)
{
    return root ? static_cast<unsigned>(root->CountImmediateChildren()) : 0u;
}

} // namespace

bool GR_DrawingAccess::LayerSerialLess::operator()(const GR_Layer* a, const GR_Layer* b) const
{
    return a->GetSerial() < b->GetSerial();
}

std::vector<GR_Layer*>::const_iterator GR_DrawingAccess::ChangedLayers::LowerBound(const GR_Layer* layer) const
{
    return std::lower_bound(m_layers.begin(), m_layers.end(), layer, LayerSerialLess());
}

bool GR_DrawingAccess::ChangedLayers::insert(GR_Layer* layer)
{
    // Layers mostly come in creation order: the newest goes to the end without a search.
    if (m_layers.empty() || LayerSerialLess()(m_layers.back(), layer)) {
        m_layers.push_back(layer);
        return true;
    }
    const auto place = LowerBound(layer);
    if (place != m_layers.end() && !LayerSerialLess()(layer, *place))
        return false;
    m_layers.insert(place, layer);
    return true;
}

void GR_DrawingAccess::ChangedLayers::erase(const GR_Layer* layer)
{
    const auto place = LowerBound(layer);
    if (place != m_layers.end() && !LayerSerialLess()(layer, *place))
        m_layers.erase(place);
}

bool GR_DrawingAccess::ChangedLayers::contains(const GR_Layer* layer) const
{
    const auto place = LowerBound(layer);
    return place != m_layers.end() && !LayerSerialLess()(layer, *place);
}

std::size_t GR_DrawingAccess::ChangedLayers::IndexAfter(const GR_Layer* layer) const
{
    return static_cast<std::size_t>(std::upper_bound(m_layers.begin(), m_layers.end(), layer, LayerSerialLess()) -
                                    m_layers.begin());
}

// ---------------------------------------------------------------------------------------------------------------
// Binding

GR_DrawingAccess::GR_DrawingAccess(CGraphicOps* context) : m_context(context), m_gridStamp(GR_DrawingObjModif::Fresh())
{
}

GR_DrawingAccess::~GR_DrawingAccess()
{
    DiscardOperations();
}

void GR_DrawingAccess::SetCurrentDrawing(GR_DrawingObj* drawing)
{
    if (m_bracketOpen)
        throw std::logic_error("GR_DrawingAccess: the drawing cannot change while a bracket is open");
    auto* vectorDrawing = dynamic_cast<GR_VectorDrawingObj*>(drawing);
    if (vectorDrawing == m_drawing)
        return;
    // The grid index follows stamps: a drawing showing the stamp the kept index was built for gets a new one, so
    // that the index is built anew for it. The drawing left is not read: its owner may have deleted it already.
    if (m_grid && vectorDrawing && vectorDrawing->GetModificationStamp() == m_gridStamp)
        vectorDrawing->UpdateModificationFlags();
    m_drawing = vectorDrawing;
    if (m_drawing && m_drawing->GetSelfMergeMark() != 0)
        SelfMergeCurrentDrawing();
}

// ---------------------------------------------------------------------------------------------------------------
// Bracket

void GR_DrawingAccess::BeginOperations(FillType fillType)
{
    if (m_bracketOpen)
        throw std::logic_error("GR_DrawingAccess: an operation bracket is already open");
    if (!m_drawing)
        throw std::logic_error("GR_DrawingAccess: no drawing to edit");
    m_fillType = fillType;
    m_journal.clear();
    m_bracketLayers.clear();
    m_changedLayers.clear();
    m_uncheckedLayers.clear();
    m_uncheckedBracket = false;
    m_lastAnnounced = nullptr;
    // The grid is built by the first search that needs it, so a bracket that searches nothing never pays for it. One
    // kept from before stays only while it matches the drawing: the bracket's edits keep it current.
    if (m_grid && m_gridStamp != m_drawing->GetModificationStamp() && !CatchUpGrid())
        m_grid.reset();
    m_bracketOpen = true;
}

void GR_DrawingAccess::RequireBracket(const char* operation) const
{
    if (!m_bracketOpen)
        throw std::logic_error(std::string("GR_DrawingAccess: ") + operation + " needs an open operation bracket");
}

void GR_DrawingAccess::ApplyAndReopen(bool cleanUp, FillType fillType)
{
    RequireBracket("ApplyAndReopen");
    EndOperations(cleanUp);
    BeginOperations(fillType);
}

void GR_DrawingAccess::DiscardOperations()
{
    if (!m_bracketOpen)
        return;
    const bool touchedStrokes = !m_journal.empty();
    m_journal.ForEach([this](const Journal::Entry& entry) {
        GR_VectorStroke* stroke = entry.m_stroke;
        if (entry.m_value == OpInserted || entry.m_value == OpInsertedErased) {
            if (!stroke->IsLinked()) {
                if (m_grid)
                    m_grid->Erase(stroke);
                delete stroke;
            }
        } else if (stroke->GetCurrentLayer()) {
            SetDestination(stroke, stroke->GetCurrentLayer());
        }
    });
    m_journal.clear();
    DropPlanarInserts();
    m_bracketLayers.clear();
    m_changedLayers.clear();
    m_uncheckedLayers.clear();
    m_uncheckedBracket = false;
    m_lastAnnounced = nullptr;
    m_bracketOpen = false;
    // The grid may have seen strokes come and go: have it rebuilt at the next use.
    if (touchedStrokes)
        m_gridStamp = GR_DrawingObjModif::Fresh();
}

void GR_DrawingAccess::EndOperations(bool cleanUp)
{
    if (!m_bracketOpen)
        return;
    try {
        ApplyOperations(cleanUp);
    } catch (...) {
        // The journal still holds what a failure cut short. The grid may have seen part of the passes: it is
        // rebuilt at its next use.
        DiscardOperations();
        FinishBracket();
        m_gridStamp = GR_DrawingObjModif::Fresh();
        throw;
    }
    FinishBracket();
}

void GR_DrawingAccess::FinishBracket()
{
    m_journal.clear();
    DropPlanarInserts();
    m_changedLayers.clear();
    m_uncheckedLayers.clear();
    m_uncheckedBracket = false;
    m_lastAnnounced = nullptr;
    m_colorElements.clear();
    m_resolutionWork.m_entries.clear();
    DropContourMap();
    // As the contour map: the boxes of a large bracket's passes would otherwise stay for the interface's life.
    m_crossingWork.m_controlBoxes = GR_StrokeTable<GR_Box2d>();
    m_crossingWork.m_halvedBoxStarts = GR_StrokeTable<uint32_t>();
    m_crossingWork.m_halvedBoxes = {};
    m_crossingWork.m_layerCellRecords = {};
    m_crossingWork.m_layerCellHeads = {};
    m_crossingWork.m_layerCellLayers = GR_StrokeTable<bool>();
    m_bracketLayers.clear();
    m_layerPositions.clear();
    m_bracketOpen = false;
}

void GR_DrawingAccess::DropContourMap()
{
    // As with the planar inserts: a large layer's table would otherwise stay for the rest of the interface's life.
    m_contourMap = ContourMap();
}

GR_Contour* GR_DrawingAccess::FindContourOfEnd(const GR_StrokeAccess& end) const
{
    const std::array<GR_Contour*, 2>* found = m_contourMap.Find(end.GetStroke());
    return found ? (*found)[end.GetExtremity() == GR_StrokeAccess::FirstEnd ? 0 : 1] : nullptr;
}

void GR_DrawingAccess::PlanarInserts::insert(const GR_VectorStroke* stroke)
{
    bool& marked = *m_marked.TryEmplace(stroke).first;
    if (marked)
        return;
    marked = true;
    ++m_count;
    m_added.push_back(stroke);
}

void GR_DrawingAccess::PlanarInserts::Reserve(std::size_t more)
{
    m_marked.Reserve(m_marked.Size() + more);
    m_added.reserve(m_added.size() + more);
}

void GR_DrawingAccess::PlanarInserts::erase(const GR_VectorStroke* stroke)
{
    bool* marked = m_marked.Find(stroke);
    if (!marked || !*marked)
        return;
    *marked = false;
    --m_count;
}

void GR_DrawingAccess::PlanarInserts::Drop()
{
    if (m_added.empty())
        return;
    *this = PlanarInserts();
}

void GR_DrawingAccess::DropPlanarInserts()
{
    m_planarInserts.Drop();
}

bool GR_DrawingAccess::ListChangedLayer(GR_Layer* layer)
{
    if (!m_changedLayers.insert(layer))
        return false;
    // Listed before the bracket puts a stroke in: the mark is still the one the layer came with.
    if (!layer->IsCheckedPlanar())
        NoteUncheckedLayer(layer);
    return true;
}

void GR_DrawingAccess::NoteUncheckedLayer(const GR_Layer* layer)
{
    if (!layer)
        return;
    const auto place = std::lower_bound(m_uncheckedLayers.begin(), m_uncheckedLayers.end(), layer->GetSerial());
    if (place == m_uncheckedLayers.end() || *place != layer->GetSerial())
        m_uncheckedLayers.insert(place, layer->GetSerial());
}

bool GR_DrawingAccess::IsUncheckedLayer(const GR_Layer* layer) const
{
    return layer && std::binary_search(m_uncheckedLayers.begin(), m_uncheckedLayers.end(), layer->GetSerial());
}

void GR_DrawingAccess::NotePlanarSource(const GR_Layer* source)
{
    if (!source || !source->IsCheckedPlanar())
        m_uncheckedBracket = true;
}

void GR_DrawingAccess::MarkCheckedLayers()
{
    if (m_uncheckedBracket)
        return;
    for (GR_Layer* layer : m_changedLayers.List()) {
        if (!IsUncheckedLayer(layer))
            layer->MarkCheckedPlanar();
    }
}

bool GR_DrawingAccess::LooksForNoCrossing() const
{
    bool none = true;
    m_journal.ForEach([&](const Journal::Entry& entry) {
        none = none && (entry.m_value == OpErased || entry.m_value == OpInsertedErased ||
                        m_planarInserts.contains(entry.m_stroke));
    });
    return none;
}

void GR_DrawingAccess::ApplyOperations(bool cleanUp)
{
    // Each pass applies the journal and cuts what crosses; the pieces come back in the next pass. Cuts are exact
    // in theory, but a piece whose end was moved onto the grid can meet its neighbour once more: after a bounded
    // number of passes the remaining pieces are put into their layers uncut rather than cut for ever.
    static constexpr int s_maxCuttingPasses = 16;
    // A bracket that only erases and re-creates strokes of a planar layer looks for no crossing: keeping the grid up
    // to date would cost as much as building it again, so it is dropped and rebuilt at its next use.
    if (m_grid && !m_planarInserts.empty() && LooksForNoCrossing())
        m_grid.reset();
    CrossingSet crossings;
    for (int pass = 0; !m_journal.empty(); ++pass) {
        ExecuteOperations();
        const bool search = pass < s_maxCuttingPasses;
        if (!search)
            m_uncheckedBracket = true;
        FindIntersections(crossings, search);
        if (!crossings.empty())
            SplitStrokes(crossings);
        crossings.clear();
    }

    // Layers may go below, so the drawings to mark are taken first.
    std::vector<GR_VectorDrawingObj*>& drawings = m_bracketWork.m_drawings;
    drawings.clear();
    if (!m_changedLayers.empty())
        drawings.push_back(m_drawing);
    for (GR_Layer* layer : m_changedLayers.List()) {
        if (std::find(drawings.begin(), drawings.end(), layer->GetDrawing()) == drawings.end())
            drawings.push_back(layer->GetDrawing());
    }

    for (std::size_t next = 0; next < m_changedLayers.List().size();) {
        GR_Layer* layer = m_changedLayers.List()[next];
        // A layer with no colour on any side has none to resolve (every region resolves to none) and none to clean
        // up, and cleaning up its strokes gives it none: one walk over its strokes tells both.
        const bool sideColors = layer->HasSideColor();
        if (sideColors || (m_fillType != TopologicalResolution && m_fillType != TopologicalMajorityResolution))
            ResolveColors(layer);
        CleanUpStrokes(layer, cleanUp);
        if (sideColors)
            CleanUpColors(layer);
        next = m_changedLayers.IndexAfter(layer);
    }
    MarkCheckedLayers();
    std::vector<GR_Layer*>& changed = m_bracketWork.m_changed;
    changed = m_changedLayers.List();
    for (GR_Layer* layer : changed) {
        // Erasing a node forgets the layers of its subtree; a layer already gone is no longer in the set.
        if (!m_changedLayers.contains(layer) || layer->GetStrokeCount() > 0 || !layer->GetLayerNode())
            continue;
        EraseNode(layer->GetLayerNode(), layer->GetDrawing());
    }
    for (GR_VectorDrawingObj* drawing : drawings) {
        if (drawing)
            drawing->UpdateModificationFlags();
    }
    if (m_drawing)
        m_gridStamp = m_drawing->GetModificationStamp();
}

// ---------------------------------------------------------------------------------------------------------------
// Edit guard

GR_DrawingAccess::EditGuard::EditGuard(GR_DrawingAccess& access, FillType fillType) : m_access(&access)
{
    access.BeginOperations(fillType);
}

GR_DrawingAccess::EditGuard::EditGuard(EditGuard&& other) noexcept : m_access(std::exchange(other.m_access, nullptr)) {}

GR_DrawingAccess::EditGuard& GR_DrawingAccess::EditGuard::operator=(EditGuard&& other) noexcept
{
    if (this != &other) {
        Discard();
        m_access = std::exchange(other.m_access, nullptr);
    }
    return *this;
}

GR_DrawingAccess::EditGuard::~EditGuard()
{
    Discard();
}

void GR_DrawingAccess::EditGuard::Commit(bool cleanUp)
{
    // Let go first: a failure inside EndOperations has closed the bracket already.
    if (GR_DrawingAccess* access = std::exchange(m_access, nullptr))
        access->EndOperations(cleanUp);
}

bool GR_DrawingAccess::EditGuard::IsOpen() const
{
    return m_access && m_access->IsBracketOpen();
}

void GR_DrawingAccess::EditGuard::Discard() noexcept
{
    GR_DrawingAccess* access = std::exchange(m_access, nullptr);
    if (!access || !access->IsBracketOpen())
        return;
    try {
        access->DiscardOperations();
    } catch (...) {
        // Discarding fails only when memory runs out. The bracket is closed in any case, so that the interface
        // stays usable; a destructor has no one to pass the failure to.
        access->FinishBracket();
    }
}

void GR_DrawingAccess::AddListener(GR_Listener* listener)
{
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void GR_DrawingAccess::RemoveListener(GR_Listener* listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

// ---------------------------------------------------------------------------------------------------------------
// Journal

GR_DrawingAccess::Operation& GR_DrawingAccess::JournalEntry(GR_VectorStroke* stroke)
{
    return m_journal[stroke];
}

void GR_DrawingAccess::SetDestination(GR_VectorStroke* stroke, GR_Layer* layer)
{
    if (layer->GetDrawing() != stroke->GetPathOwner())
        layer->GetDrawing()->Move(stroke);
    stroke->SetDestinationLayer(layer);
}

UT_NodePosition GR_DrawingAccess::TopLevelPosition(unsigned index)
{
    UT_NodePosition position;
    position.Append(0u);
    position.Append(index);
    return position;
}

bool GR_DrawingAccess::IndexesDrawingOf(const GR_VectorStroke* stroke) const
{
    return m_grid && stroke->GetDestinationLayer() && stroke->GetDestinationLayer()->GetDrawing() == m_drawing;
}

GR_VectorStroke* GR_DrawingAccess::Insert(const GR_StrokeData& data, GR_Layer* layer)
{
    RequireBracket("Insert");
    if (!layer)
        return nullptr;
    auto stroke = std::make_unique<GR_VectorStroke>(data, layer);
    JournalEntry(stroke.get()) = OpInserted;
    return stroke.release();
}

GR_VectorStroke* GR_DrawingAccess::InsertPlanar(const GR_StrokeData& data, const GR_VectorStroke& shapeOf,
                                                GR_Layer* layer)
{
    RequireBracket("Insert");
    if (!layer)
        return nullptr;
    auto stroke = std::make_unique<GR_VectorStroke>(data, shapeOf, layer);
    JournalEntry(stroke.get()) = OpInserted;
    m_planarInserts.insert(stroke.get());
    NotePlanarSource(shapeOf.GetCurrentLayer());
    return stroke.release();
}

void GR_DrawingAccess::Insert(std::vector<GR_StrokeData*>& data, GR_Layer* layer)
{
    InsertEach(data, layer, false);
}

void GR_DrawingAccess::InsertPlanar(std::vector<GR_StrokeData*>& data, GR_Layer* layer, const GR_Layer* source)
{
    RequireBracket("Insert");
    NotePlanarSource(source);
    InsertEach(data, layer, true);
}

bool GR_DrawingAccess::InsertMovedCopies(std::vector<GR_StrokeData*>& data, GR_Layer* layer, const GR_Layer& source,
                                         const GR_Matrix2x3& matrix)
{
    // A source not known to be planar may hold crossings (a file written elsewhere, a layer left uncut): its copies
    // are searched in full, which leaves their layer marked for the next move.
    const bool planar = layer && layer->GetStrokeCount() == 0 && source.IsCheckedPlanar() && IsGridMove(matrix, data);
    if (planar)
        InsertPlanar(data, layer, &source);
    else
        Insert(data, layer);
    return planar;
}

bool GR_DrawingAccess::InsertMovedCopies(const std::vector<GR_StrokeData>& data, GR_Layer* layer,
                                         const GR_Layer& source, const GR_Matrix2x3& matrix)
{
    RequireBracket("Insert");
    const bool fresh = layer && layer->GetStrokeCount() == 0;
    if (fresh && layer->GetDrawing() && IsGridMoveOfEach(matrix, data, source)) {
        const bool planar = source.IsCheckedPlanar();
        InsertGridMovedCopies(data, *layer, source, GR_Grid::Snap(GR_Point2d(matrix.m20, matrix.m21)), planar);
        return planar;
    }
    const bool planar = fresh && source.IsCheckedPlanar() && IsGridMove(matrix, data);
    if (planar)
        NotePlanarSource(&source);
    // The new layer's joints: at most one for each end of the copies.
    if (layer && layer->GetStrokeCount() == 0)
        layer->ReserveJoints(2 * data.size());
    for (const GR_StrokeData& element : data) {
        GR_VectorStroke* const stroke = Insert(element, layer);
        if (planar && stroke)
            m_planarInserts.insert(stroke);
    }
    return planar;
}

namespace {

// The extent IsGridMove holds its moves to.
constexpr double kGridMoveExtent = 4096.0;

// Whether the moved point, snapped, is the stored point moved by the step, both within the extent of grid moves. A
// grid point there is a single-precision point: the moved copy stores exactly that point.
bool IsGridMovedPoint(const GR_Point2d& step, const GR_Point2d& moved, const GR_Point2d& stored)
{
    auto within = [](const GR_Point2d& p) {
        return std::abs(p.x) < kGridMoveExtent && std::abs(p.y) < kGridMoveExtent;
    };
    const GR_Point2d target(stored.x + step.x, stored.y + step.y);
    return within(stored) && within(target) && GR_Grid::Snap(moved) == target;
}

// Whether every coordinate from low to high, moved by the offset and narrowed to single precision, is sure to snap
// to itself moved by the step, both within the extent: the offset's distance from the step plus the narrowing's
// error (half the single-precision spacing, under a 2^-24 share of the moved value) stays under half a grid step.
bool IsGridMovedSpan(double offset, double step, double low, double high)
{
    const bool within = low > -kGridMoveExtent && high < kGridMoveExtent && low + step > -kGridMoveExtent &&
                        high + step < kGridMoveExtent;
    const double largest = std::max(std::abs(low), std::abs(high)) + std::abs(offset);
    // A 2^-23 share, twice the narrowing's bound, leaves room for the double sum's own rounding.
    return within && (std::abs(offset - step) + largest * 0x1p-23) < 0.5 * GR_Grid::Step;
}

// The same for every point of a stored path at once, from the span of its points; false says only that the points
// must be looked at one by one.
bool IsGridMovedPathBySpan(const GR_Point2d& offset, const GR_Point2d& step, const GR_BezierPath2d& stored)
{
    GR_Point2d low = stored.GetPoint(0);
    GR_Point2d high = low;
    for (unsigned i = 1, count = stored.GetNumPoints(); i < count; ++i) {
        const GR_Point2d point = stored.GetPoint(i);
        low = GR_Point2d(std::min(low.x, point.x), std::min(low.y, point.y));
        high = GR_Point2d(std::max(high.x, point.x), std::max(high.y, point.y));
    }
    return IsGridMovedSpan(offset.x, step.x, low.x, high.x) && IsGridMovedSpan(offset.y, step.y, low.y, high.y);
}

// The path's product of a translation, narrowed as it narrows (the unit and zero terms change no coordinate but the
// sign of a zero, which the snapped comparison does not see), checked point by point.
bool IsGridMovedPathByPoints(const GR_Point2d& offset, const GR_Point2d& step, const GR_BezierPath2d& stored)
{
    for (unsigned i = 0, count = stored.GetNumPoints(); i < count; ++i) {
        const GR_Point2d point = stored.GetPoint(i);
        const GR_Point2d moved(static_cast<float>(point.x + offset.x), static_cast<float>(point.y + offset.y));
        if (!IsGridMovedPoint(step, moved, point))
            return false;
    }
    return true;
}

} // namespace

void GR_DrawingAccess::InsertGridMovedCopies(const std::vector<GR_StrokeData>& data, GR_Layer& layer,
                                             const GR_Layer& source, const GR_Point2d& step, bool planar)
{
    if (planar) {
        NotePlanarSource(&source);
        m_planarInserts.Reserve(data.size());
    }
    // The copies' ends lie where the source's lie, a step away: as many joints as the source has. Room for every end
    // apart made the table of a large layer of closed shapes twice as large, all of it cleared and walked by lookups.
    layer.ReserveJoints(source.GetJoints().size());
    GR_VectorDrawingObj::MovedPaths paths(*layer.GetDrawing(), source, step);
    auto from = source.GetStrokes().begin();
    for (const GR_StrokeData& element : data) {
        auto stroke = std::make_unique<GR_VectorStroke>(element, **from, paths, &layer);
        ++from;
        JournalEntry(stroke.get()) = OpInserted;
        if (planar)
            m_planarInserts.insert(stroke.get());
        stroke.release();
    }
}

bool GR_DrawingAccess::IsGridMoveOfEach(const GR_Matrix2x3& matrix, const std::vector<GR_StrokeData>& moved,
                                        const GR_Layer& source)
{
    if (!IsTranslation(matrix) || moved.size() != static_cast<std::size_t>(source.GetStrokeCount()))
        return false;
    const GR_Point2d step = GR_Grid::Snap(GR_Point2d(matrix.m20, matrix.m21));
    auto from = source.GetStrokes().begin();
    for (const GR_StrokeData& copy : moved) {
        if (!IsGridMovedCopy(step, copy.m_path, (*from)->GetPath()))
            return false;
        ++from;
    }
    return true;
}

bool GR_DrawingAccess::IsGridMovedCopy(const GR_Point2d& step, const GR_BezierPath2d& moved,
                                       const GR_BezierPath2d& stored)
{
    const unsigned count = stored.GetNumPoints();
    if (count == 0 || moved.GetNumPoints() != count || moved.GetUniformDegree() != stored.GetUniformDegree())
        return false;
    if (stored.GetUniformDegree() <= 0) {
        const unsigned boundaries = stored.GetNumBoundaries();
        if (moved.GetNumBoundaries() != boundaries)
            return false;
        for (unsigned k = 0; k < boundaries; ++k) {
            if (moved.GetBoundaryIndex(k) != stored.GetBoundaryIndex(k))
                return false;
        }
    }
    for (unsigned i = 0; i < count; ++i) {
        if (!IsGridMovedPoint(step, moved.GetPoint(i), stored.GetPoint(i)))
            return false;
    }
    return true;
}

bool GR_DrawingAccess::IsGridMoveOfLayer(const GR_Matrix2x3& matrix, const GR_Layer& source)
{
    if (!IsTranslation(matrix))
        return false;
    const GR_Point2d offset(matrix.m20, matrix.m21);
    const GR_Point2d step = GR_Grid::Snap(offset);
    for (const GR_VectorStroke* stroke : source.GetStrokes()) {
        const GR_BezierPath2d& stored = stroke->GetPath();
        if (stored.IsEmpty() || stored.GetNumPoints() == 0)
            return false;
        if (!IsGridMovedPathBySpan(offset, step, stored) && !IsGridMovedPathByPoints(offset, step, stored))
            return false;
    }
    return true;
}

bool GR_DrawingAccess::InsertMovedLayer(const std::vector<GR_StrokeData>& attributes, GR_Layer* layer,
                                        const GR_Layer& source, const GR_Matrix2x3& matrix)
{
    RequireBracket("Insert");
    if (attributes.size() != static_cast<std::size_t>(source.GetStrokeCount()))
        throw std::invalid_argument("GR_DrawingAccess: one element for each stroke of the moved layer");
    if (layer && layer->GetStrokeCount() == 0 && layer->GetDrawing() && IsGridMoveOfLayer(matrix, source)) {
        const bool planar = source.IsCheckedPlanar();
        InsertGridMovedCopies(attributes, *layer, source, GR_Grid::Snap(GR_Point2d(matrix.m20, matrix.m21)), planar);
        return planar;
    }
    std::vector<GR_StrokeData> moved(attributes);
    auto from = source.GetStrokes().begin();
    for (GR_StrokeData& copy : moved) {
        copy.m_path = (*from)->GetPath();
        copy.m_path *= matrix;
        ++from;
    }
    return InsertMovedCopies(moved, layer, source, matrix);
}

bool GR_DrawingAccess::IsTranslation(const GR_Matrix2x3& matrix)
{
    return matrix.m00 == 1.0 && matrix.m01 == 0.0 && matrix.m10 == 0.0 && matrix.m11 == 1.0;
}

bool GR_DrawingAccess::IsGridMove(const GR_Matrix2x3& matrix, const std::vector<GR_StrokeData*>& moved)
{
    if (!IsTranslation(matrix))
        return false;
    const GR_Point2d step = GR_Grid::Snap(GR_Point2d(matrix.m20, matrix.m21));
    return std::all_of(moved.begin(), moved.end(),
                       [&](const GR_StrokeData* data) { return !data || IsGridMovedPath(matrix, step, data->m_path); });
}

bool GR_DrawingAccess::IsGridMove(const GR_Matrix2x3& matrix, const std::vector<GR_StrokeData>& moved)
{
    if (!IsTranslation(matrix))
        return false;
    const GR_Point2d step = GR_Grid::Snap(GR_Point2d(matrix.m20, matrix.m21));
    return std::all_of(moved.begin(), moved.end(),
                       [&](const GR_StrokeData& data) { return IsGridMovedPath(matrix, step, data.m_path); });
}

bool GR_DrawingAccess::IsGridMovedPath(const GR_Matrix2x3& matrix, const GR_Point2d& step, const GR_BezierPath2d& path)
{
    // Below this size a path's single-precision coordinates hold every grid point, and two grid points never round
    // to one coordinate once moved: the source point found below is the only one the moved point can come from.
    static constexpr double s_exactExtent = 4096.0;
    auto isSingle = [](double v) { return static_cast<double>(static_cast<float>(v)) == v; };
    for (unsigned i = 0; i < path.GetNumPoints(); ++i) {
        const GR_Point2d point = path.GetPoint(i);
        const GR_Point2d stored = GR_Grid::Snap(point);
        const GR_Point2d source(stored.x - step.x, stored.y - step.y);
        if (!(std::abs(stored.x) < s_exactExtent && std::abs(stored.y) < s_exactExtent &&
              std::abs(source.x) < s_exactExtent && std::abs(source.y) < s_exactExtent))
            return false;
        if (!isSingle(source.x) || !isSingle(source.y))
            return false;
        // Moved as the path's own product moves it, narrowed to the path's precision (the product of a translation:
        // the unit and zero terms change no coordinate).
        const GR_Point2d again(source.x + matrix.m20, source.y + matrix.m21);
        if (static_cast<float>(again.x) != static_cast<float>(point.x) ||
            static_cast<float>(again.y) != static_cast<float>(point.y))
            return false;
    }
    return true;
}

void GR_DrawingAccess::InsertEach(std::vector<GR_StrokeData*>& data, GR_Layer* layer, bool planar)
{
    RequireBracket("Insert");
    std::vector<GR_StrokeData*> taken;
    taken.swap(data);
    for (std::size_t i = 0; i < taken.size(); ++i) {
        std::unique_ptr<GR_StrokeData> element(taken[i]);
        taken[i] = nullptr;
        try {
            GR_VectorStroke* const stroke = element ? Insert(*element, layer) : nullptr;
            if (planar && stroke)
                m_planarInserts.insert(stroke);
        } catch (...) {
            for (std::size_t k = i + 1; k < taken.size(); ++k)
                delete taken[k];
            throw;
        }
    }
}

GR_VectorStroke* GR_DrawingAccess::Copy(const GR_VectorStroke* stroke, GR_Layer* layer)
{
    RequireBracket("Copy");
    if (!stroke || !layer)
        return nullptr;
    auto copy = std::make_unique<GR_VectorStroke>(*stroke);
    SetDestination(copy.get(), layer);
    JournalEntry(copy.get()) = OpInserted;
    return copy.release();
}

GR_VectorStroke* GR_DrawingAccess::CopyPlanar(const GR_VectorStroke* stroke, GR_Layer* layer)
{
    GR_VectorStroke* const copy = Copy(stroke, layer);
    if (copy) {
        m_planarInserts.insert(copy);
        NotePlanarSource(stroke->GetCurrentLayer());
    }
    return copy;
}

void GR_DrawingAccess::Move(GR_VectorStroke* stroke, GR_Layer* layer)
{
    RequireBracket("Move");
    if (!stroke || !layer)
        return;
    Operation& operation = JournalEntry(stroke);
    switch (operation) {
    case OpNone:
        operation = OpMoved;
        SetDestination(stroke, layer);
        break;
    case OpInserted:
    case OpMoved:
        SetDestination(stroke, layer);
        break;
    case OpErased:
    case OpInsertedErased:
        break;
    }
}

void GR_DrawingAccess::Erase(GR_VectorStroke* stroke)
{
    RequireBracket("Erase");
    if (!stroke)
        return;
    Operation& operation = JournalEntry(stroke);
    switch (operation) {
    case OpNone:
        operation = OpErased;
        break;
    case OpInserted:
        operation = OpInsertedErased;
        break;
    case OpMoved:
        // Erased from the layer that still holds it.
        operation = OpErased;
        SetDestination(stroke, stroke->GetCurrentLayer());
        break;
    case OpErased:
    case OpInsertedErased:
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Compound stroke operations

void GR_DrawingAccess::Copy(const GR_Layer* from, GR_Layer* to)
{
    if (!from || !to)
        return;
    EditGuard edit(*this, TopologicalResolution);
    for (const GR_VectorStroke* stroke : from->GetStrokes())
        Copy(stroke, to);
    edit.Commit();
}

void GR_DrawingAccess::Move(const GR_Layer* from, GR_Layer* to)
{
    if (!from || !to)
        return;
    EditGuard edit(*this, TopologicalResolution);
    for (GR_VectorStroke* stroke : from->GetStrokeSnapshot())
        Move(stroke, to);
    edit.Commit();
}

void GR_DrawingAccess::Erase(GR_Layer* layer)
{
    if (!layer)
        return;
    EditGuard edit(*this, TopologicalResolution);
    std::vector<GR_VectorStroke*> strokes = layer->GetStrokeSnapshot();
    const bool heldHere = std::all_of(strokes.begin(), strokes.end(),
                                      [layer](const GR_VectorStroke* s) { return s->GetDestinationLayer() == layer; });
    if (strokes.empty() || !heldHere) {
        for (GR_VectorStroke* stroke : strokes)
            Erase(stroke);
    } else {
        EraseAllStrokesOf(*layer, strokes);
    }
    edit.Commit();
}

void GR_DrawingAccess::EraseAllStrokesOf(GR_Layer& layer, std::vector<GR_VectorStroke*>& strokes)
{
    // What applying an erasure of each stroke does, with the layer emptied at once instead of stroke by stroke
    // (joint by joint): the change announced before the first stroke leaves, the strokes deleted in creation order.
    Notify(&layer, Event::LayerChanged);
    layer.EraseEach(strokes);
    // A layer's list runs in creation order as a rule (a layer made in one bracket, a moved layer's copies).
    auto bySerial = [](const GR_VectorStroke* a, const GR_VectorStroke* b) { return a->GetSerial() < b->GetSerial(); };
    if (!std::is_sorted(strokes.begin(), strokes.end(), bySerial))
        std::sort(strokes.begin(), strokes.end(), bySerial);
    for (GR_VectorStroke* stroke : strokes)
        DeleteStroke(stroke);
}

void GR_DrawingAccess::Clear()
{
    if (!m_drawing)
        return;
    EditGuard edit(*this, TopologicalResolution);
    for (GR_LayerNode* node = m_drawing->GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        if (!node->GetLayer())
            continue;
        for (GR_VectorStroke* stroke : node->GetLayer()->GetStrokeSnapshot())
            Erase(stroke);
    }
    edit.Commit();
}

void GR_DrawingAccess::EraseStrokes(const std::vector<GR_StrokeData*>& data)
{
    if (!m_drawing)
        return;
    EditGuard edit(*this, TopologicalResolution);
    GR_Layer* top = CreateLayerAbove(GR_Layer::GeneralLayer, nullptr);
    if (!top) {
        edit.Commit();
        return;
    }
    GR_StrokeSet cutters;
    GR_Box2d box;
    for (const GR_StrokeData* element : data) {
        if (!element)
            continue;
        GR_VectorStroke* stroke = Insert(*element, top);
        cutters.insert(stroke);
        const GR_BezierPath2d& path = stroke->GetPath();
        for (unsigned i = 0, count = path.GetNumPoints(); i < count; ++i)
            box.AddClosed(path.GetPoint(i));
    }
    for (GR_LayerNode* node = m_drawing->GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        GR_Layer* layer = node->GetLayer();
        if (!layer || layer == top)
            continue;
        layer->UpdateTopology();
        if (!layer->GetBox().IsIntersecting(box))
            continue;
        for (const GR_VectorStroke* cutter : cutters)
            Copy(cutter, layer);
    }
    edit.Commit();
}

void GR_DrawingAccess::Erase(std::vector<GR_StrokeData*>& data)
{
    struct Freer
    {
        std::vector<GR_StrokeData*>& data;
        ~Freer()
        {
            for (GR_StrokeData* element : data)
                delete element;
            data.clear();
        }
    } freer{data};
    EraseStrokes(data);
}

// ---------------------------------------------------------------------------------------------------------------
// Colours and line styles

void GR_DrawingAccess::MarkModifiedOutsideBracket(GR_Layer* layer)
{
    // A closing bracket marks its drawing modified; a change made outside one must too, or its owner would not know
    // to save it. Colours, styles and types are not in the grid index, which stays valid.
    if (m_bracketOpen || !layer || !layer->GetDrawing())
        return;
    GR_VectorDrawingObj* drawing = layer->GetDrawing();
    const bool gridMatches = drawing == m_drawing && m_grid && m_gridStamp == drawing->GetModificationStamp();
    drawing->UpdateModificationFlags();
    if (gridMatches)
        m_gridStamp = drawing->GetModificationStamp();
}

void GR_DrawingAccess::SetLineStyle(GR_VectorStroke* stroke, const GR_LineStyle& style)
{
    if (!stroke)
        return;
    Notify(stroke->GetDestinationLayer(), Event::LayerChanged);
    stroke->SetLineStyle(style);
    MarkModifiedOutsideBracket(stroke->GetDestinationLayer());
}

void GR_DrawingAccess::SetColor(GR_VectorStroke* stroke, const UT_SharedPtr<GR_Color>& color,
                                GR_VectorStroke::StrokeSide side)
{
    if (!stroke)
        return;
    Notify(stroke->GetDestinationLayer(), Event::LayerChanged);
    stroke->SetColor(side, color);
    MarkModifiedOutsideBracket(stroke->GetDestinationLayer());
}

void GR_DrawingAccess::SetInsideColor(const GR_StrokeAccess& end, const UT_SharedPtr<GR_Color>& color)
{
    if (end.IsNull())
        return;
    Notify(end.GetStroke()->GetDestinationLayer(), Event::LayerChanged);
    end.SetInsideColor(color);
    MarkModifiedOutsideBracket(end.GetStroke()->GetDestinationLayer());
}

void GR_DrawingAccess::SetOutsideColor(const GR_StrokeAccess& end, const UT_SharedPtr<GR_Color>& color)
{
    if (end.IsNull())
        return;
    Notify(end.GetStroke()->GetDestinationLayer(), Event::LayerChanged);
    end.SetOutsideColor(color);
    MarkModifiedOutsideBracket(end.GetStroke()->GetDestinationLayer());
}

void GR_DrawingAccess::SetContourColor(const GR_Contour* contour, const UT_SharedPtr<GR_Color>& color)
{
    if (!contour || contour->GetStartAccess().IsNull())
        return;
    Notify(contour->GetStartAccess().GetStroke()->GetDestinationLayer(), Event::LayerChanged);
    contour->SetContourColor(color);
    MarkModifiedOutsideBracket(contour->GetStartAccess().GetStroke()->GetDestinationLayer());
}

void GR_DrawingAccess::SetContourAndChildrenColor(const GR_Contour* contour, const UT_SharedPtr<GR_Color>& color)
{
    if (!contour || contour->GetStartAccess().IsNull())
        return;
    // The children lie in the same layer: one announcement covers them.
    Notify(contour->GetStartAccess().GetStroke()->GetDestinationLayer(), Event::LayerChanged);
    contour->SetContourAndChildrenColor(color);
    MarkModifiedOutsideBracket(contour->GetStartAccess().GetStroke()->GetDestinationLayer());
}

// ---------------------------------------------------------------------------------------------------------------
// Events

void GR_DrawingAccess::NotifyEvent(const UT_Node& node, int32_t type, UT_NodePosition position,
                                   UT_NodePosition secondPosition)
{
    const auto* layerNode = dynamic_cast<const GR_LayerNode*>(&node);
    const GR_VectorDrawingObj* drawing = m_drawing;
    if (layerNode && layerNode->GetLayer()) {
        drawing = layerNode->GetLayer()->GetDrawing();
        // Within a bracket each layer is announced once, by its creation or its first change. Outside one nothing
        // gathers the changes into one, so every change is announced.
        if (m_bracketOpen && type != Event::NodeErased && type != Event::NodeMoved &&
            !ListChangedLayer(layerNode->GetLayer()))
            return;
    }
    if (!drawing)
        return;
    const Event event(static_cast<Event::Type>(type), std::move(position), std::move(secondPosition));
    // A listener may remove itself (or another) while it hears the event. A drawing has a few listeners, and a
    // paint fill sends thousands of events: the copy stays off the heap.
    GR_SmallVector<GR_Listener*, 8> listeners;
    listeners.assign(m_listeners.begin(), m_listeners.end());
    for (GR_Listener* listener : listeners) {
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            listener->Notify(*drawing, node, event);
    }
}

void GR_DrawingAccess::Notify(GR_Layer* layer, int32_t type)
{
    if (!layer)
        return;
    // Announced already in this bracket: every stroke edit asks, and the node position costs a walk up the tree. Runs
    // of edits go to one layer, so the last layer found announced is asked first.
    if (m_bracketOpen && type != Event::NodeErased && type != Event::NodeMoved) {
        if (layer == m_lastAnnounced)
            return;
        if (m_changedLayers.contains(layer)) {
            m_lastAnnounced = layer;
            return;
        }
    }
    if (!layer->GetLayerNode()) {
        // Nothing to announce, but the layer still needs its resolution when the bracket closes.
        if (m_bracketOpen && type != Event::NodeErased)
            ListChangedLayer(layer);
        return;
    }
    NotifyEvent(*layer->GetLayerNode(), type, UT_NodePosition(layer->GetLayerNode()), UT_NodePosition());
}

// ---------------------------------------------------------------------------------------------------------------
// Node tree

UT_Node* GR_DrawingAccess::CreateGroupNodeAt(const UT_NodePosition& position)
{
    if (!m_drawing)
        return nullptr;
    auto node = std::make_unique<UT_Node>();
    if (!m_drawing->InsertNodeAt(position, *node))
        return nullptr;
    UT_Node* inserted = node.release();
    NotifyEvent(*inserted, Event::NodeCreated, position, UT_NodePosition());
    return inserted;
}

GR_LayerNode* GR_DrawingAccess::CreateLayerNodeAt(GR_Layer::LayerType type, const UT_NodePosition& position)
{
    if (!m_drawing)
        return nullptr;
    auto node = std::make_unique<GR_LayerNode>(new GR_Layer(m_drawing, type));
    if (!m_drawing->InsertNodeAt(position, *node))
        return nullptr;
    GR_LayerNode* inserted = node.release();
    if (m_bracketOpen)
        m_bracketLayers.push_back(inserted->GetLayer());
    NotifyEvent(*inserted, Event::NodeCreated, position, UT_NodePosition());
    return inserted;
}

GR_TextNode* GR_DrawingAccess::CreateTextNodeAt(const UT_NodePosition& position)
{
    if (!m_drawing)
        return nullptr;
    std::unique_ptr<GR_TextLayerInterface> textLayer = GR_TextLayerFactory::Create();
    if (!textLayer)
        return nullptr;
    auto node = std::make_unique<GR_TextNode>(textLayer.release());
    if (!m_drawing->InsertTextNodeAt(position, *node))
        return nullptr;
    return node.release();
}

GR_Layer* GR_DrawingAccess::CreateLayerAbove(GR_Layer::LayerType type, const UT_Node* node)
{
    if (!m_drawing)
        return nullptr;
    const UT_NodePosition position =
        node ? UT_NodePosition(node).GetNextSibling() : TopLevelPosition(TopLevelCount(m_drawing->GetRootnode()));
    GR_LayerNode* created = CreateLayerNodeAt(type, position);
    return created ? created->GetLayer() : nullptr;
}

GR_Layer* GR_DrawingAccess::CreateLayerUnder(GR_Layer::LayerType type, const UT_Node* node)
{
    if (!m_drawing)
        return nullptr;
    const UT_NodePosition position = node ? UT_NodePosition(node) : TopLevelPosition(0u);
    GR_LayerNode* created = CreateLayerNodeAt(type, position);
    return created ? created->GetLayer() : nullptr;
}

GR_TextLayerInterface* GR_DrawingAccess::CreateTextLayerAbove(const UT_Node* node)
{
    if (!m_drawing)
        return nullptr;
    const UT_NodePosition position =
        node ? UT_NodePosition(node).GetNextSibling() : TopLevelPosition(TopLevelCount(m_drawing->GetTextRootnode()));
    GR_TextNode* created = CreateTextNodeAt(position);
    return created ? created->GetTextLayer() : nullptr;
}

GR_TextLayerInterface* GR_DrawingAccess::CreateTextLayerAbove(const GR_TextLayerInterface* /*textLayer*/)
{
    GR_TextLayerInterface* created = nullptr;
    if (!m_drawing)
        return nullptr;
    EditGuard edit(*this, TopologicalResolution);
    created = CreateTextLayerAbove(static_cast<const UT_Node*>(nullptr));
    edit.Commit();
    return created;
}

GR_Layer* GR_DrawingAccess::CreateLayerFromData(std::vector<GR_StrokeData*>& data, GR_Layer::LayerType type,
                                                const GR_Layer* layer, bool above)
{
    if (!m_drawing) {
        for (GR_StrokeData* element : data)
            delete element;
        data.clear();
        return nullptr;
    }
    GR_Layer* created = nullptr;
    // On the stack: a paint fill makes a layer of one gap stroke per gap, thousands a click.
    std::optional<GR_LayerListener> watcher;
    struct Unregister
    {
        GR_DrawingAccess& access;
        std::optional<GR_LayerListener>& watcher;
        ~Unregister()
        {
            if (watcher)
                access.RemoveListener(&*watcher);
        }
    } unregister{*this, watcher};
    EditGuard edit(*this, TopologicalResolution);
    const UT_Node* node = layer ? layer->GetLayerNode() : nullptr;
    created = above ? CreateLayerAbove(type, node) : CreateLayerUnder(type, node);
    if (!created) {
        for (GR_StrokeData* element : data)
            delete element;
        data.clear();
        edit.Commit();
        return nullptr;
    }
    watcher.emplace(created);
    AddListener(&*watcher);
    Insert(data, created);
    edit.Commit();
    return watcher->GetLastEvent().m_type == Event::NodeErased ? nullptr : created;
}

GR_Layer* GR_DrawingAccess::CreateLayerAbove(std::vector<GR_StrokeData*>& data, GR_Layer::LayerType type,
                                             const GR_Layer* layer)
{
    return CreateLayerFromData(data, type, layer, true);
}

GR_Layer* GR_DrawingAccess::CreateLayerUnder(std::vector<GR_StrokeData*>& data, GR_Layer::LayerType type,
                                             const GR_Layer* layer)
{
    return CreateLayerFromData(data, type, layer, false);
}

GR_Layer* GR_DrawingAccess::CreateDetachedLayer(const GR_StrokeData& data, GR_Layer::LayerType type)
{
    if (m_bracketOpen)
        throw std::logic_error("GR_DrawingAccess: CreateDetachedLayer inside an operation bracket");
    if (!m_drawing)
        return nullptr;
    // Indexed as it stands before the stroke joins: the grid is only kept, never made again from the tree, which
    // does not hold the layer.
    LoadMatrix();
    auto layer = std::make_unique<GR_Layer>(m_drawing, type);
    auto stroke = std::make_unique<GR_VectorStroke>(data, layer.get());
    if (!layer->Insert(stroke.get()))
        return nullptr;
    GR_VectorStroke* inserted = stroke.release();
    // Where a bracket would leave it: in its layer, indexed, new no longer.
    inserted->ClearFlag(GR_VectorStroke::NewMark);
    m_grid->Insert(inserted);
    return layer.release();
}

void GR_DrawingAccess::DeleteDetachedLayer(GR_Layer* layer)
{
    if (m_bracketOpen)
        throw std::logic_error("GR_DrawingAccess: DeleteDetachedLayer inside an operation bracket");
    if (!layer)
        return;
    // A bracket since may have cut the stroke: the layer holds the pieces. A grid made again since holds none.
    if (m_grid)
        layer->ForEachStroke([this](GR_VectorStroke* stroke) { m_grid->Erase(stroke); });
    delete layer;
}

void GR_DrawingAccess::PasteNodeAt(const UT_NodePosition& position, const UT_Node& node)
{
    RequireBracket("PasteNodeAt");
    if (const auto* layerNode = dynamic_cast<const GR_LayerNode*>(&node)) {
        const GR_Layer* source = layerNode->GetLayer();
        GR_LayerNode* created = CreateLayerNodeAt(source ? source->GetLayerType() : GR_Layer::GeneralLayer, position);
        if (!created || !source)
            return;
        for (const GR_VectorStroke* stroke : source->GetStrokes())
            Copy(stroke, created->GetLayer());
        return;
    }
    if (const auto* textNode = dynamic_cast<const GR_TextNode*>(&node)) {
        if (!m_drawing || !textNode->GetTextLayer())
            return;
        auto created = std::make_unique<GR_TextNode>(textNode->GetTextLayer()->Clone().release());
        if (m_drawing->InsertTextNodeAt(position, *created))
            created.release();
        return;
    }
    if (!CreateGroupNodeAt(position))
        return;
    unsigned index = 0;
    for (const UT_Node* child = node.GetFirstChild(); child; child = child->GetNext(), ++index)
        PasteNodeAt(ChildPosition(position, index), *child);
}

void GR_DrawingAccess::PasteNodeAtPriv(const UT_NodePosition& position, const UT_Node& node)
{
    if (!m_drawing)
        return;
    if (const auto* layerNode = dynamic_cast<const GR_LayerNode*>(&node)) {
        const GR_Layer* source = layerNode->GetLayer();
        auto created = std::make_unique<GR_LayerNode>(
            new GR_Layer(m_drawing, source ? source->GetLayerType() : GR_Layer::GeneralLayer));
        if (!m_drawing->InsertNodeAt(position, *created))
            return;
        GR_LayerNode* inserted = created.release();
        GR_Layer* layer = inserted->GetLayer();
        if (source) {
            for (const GR_VectorStroke* stroke : source->GetStrokes()) {
                auto copy = std::make_unique<GR_VectorStroke>(*stroke);
                SetDestination(copy.get(), layer);
                copy->SetCurrentLayer(layer);
                if (layer->Insert(copy.get()))
                    copy.release();
            }
        }
        NotifyEvent(*inserted, Event::NodeCreated, UT_NodePosition(inserted), UT_NodePosition());
        return;
    }
    auto created = std::make_unique<UT_Node>();
    if (!m_drawing->InsertNodeAt(position, *created))
        return;
    UT_Node* inserted = created.release();
    unsigned index = 0;
    for (const UT_Node* child = node.GetFirstChild(); child; child = child->GetNext(), ++index)
        PasteNodeAtPriv(ChildPosition(position, index), *child);
    NotifyEvent(*inserted, Event::NodeCreated, position, UT_NodePosition());
}

bool GR_DrawingAccess::MoveNode(const UT_NodePosition& to, const UT_NodePosition& from)
{
    if (to == from)
        return true;
    if (!m_drawing)
        return false;
    UT_Node* node = m_drawing->GetNodeAt(from);
    if (!node || node == m_drawing->GetNonConstRootnode())
        return false;
    const UT_NodePosition destination = GR_Utilities::TransformForwardWithEvent(Event(Event::NodeErased, from), to);
    if (destination.GetIndexes().empty())
        return false;
    node->DetachFromGraph();
    if (!m_drawing->InsertNodeAt(destination, *node)) {
        m_drawing->InsertNodeAt(from, *node);
        return false;
    }
    NotifyEvent(*node, Event::NodeMoved, from, destination);
    return true;
}

bool GR_DrawingAccess::MoveTextNode(const UT_NodePosition& to, const UT_NodePosition& from, UT_NodePosition& result)
{
    if (!m_drawing)
        return false;
    if (to == from) {
        result = to;
        return true;
    }
    UT_Node* node = m_drawing->GetTextNodeAt(from);
    if (!node || node == m_drawing->GetNonConstTextRootnode())
        return false;
    const UT_NodePosition destination = GR_Utilities::TransformForwardWithEvent(Event(Event::NodeErased, from), to);
    if (destination.GetIndexes().empty())
        return false;
    node->DetachFromGraph();
    if (!m_drawing->InsertTextNodeAt(destination, *node)) {
        m_drawing->InsertTextNodeAt(from, *node);
        return false;
    }
    result = destination;
    return true;
}

bool GR_DrawingAccess::EraseNodeAt(const UT_NodePosition& position)
{
    if (!m_drawing)
        return false;
    UT_Node* node = m_drawing->GetNodeAt(position);
    if (!node)
        return false;
    if (auto* layerNode = dynamic_cast<GR_LayerNode*>(node)) {
        GR_Layer* layer = layerNode->GetLayer();
        if (!layer || layer->GetStrokeCount() == 0) {
            if (m_bracketOpen)
                throw std::logic_error("GR_DrawingAccess: an operation bracket is already open");
            return false;
        }
        Erase(layer);
        return true;
    }
    EditGuard edit(*this, TopologicalResolution);
    LowLevelEraseNode(node);
    edit.Commit();
    return true;
}

bool GR_DrawingAccess::EraseTextNodeAt(const UT_NodePosition& position)
{
    if (!m_drawing)
        return false;
    UT_Node* node = m_drawing->GetTextNodeAt(position);
    if (!node)
        return false;
    LowLevelEraseTextNode(node);
    return true;
}

void GR_DrawingAccess::SetLayerType(GR_Layer* layer, GR_Layer::LayerType type)
{
    if (!layer)
        return;
    layer->SetLayerType(type);
    MarkModifiedOutsideBracket(layer);
}

void GR_DrawingAccess::ForgetSubtree(UT_Node& node)
{
    // Most subtrees are one layer node (a paint fill erases a thousand gap layers a click): the lists stay off the
    // heap for them.
    GR_SmallVector<UT_Node*, 16> pending;
    pending.push_back(&node);
    GR_SmallVector<GR_Layer*, 4> doomed;
    while (!pending.empty()) {
        UT_Node* current = pending.back();
        pending.resize(pending.size() - 1);
        if (auto* layerNode = dynamic_cast<GR_LayerNode*>(current); layerNode && layerNode->GetLayer())
            doomed.push_back(layerNode->GetLayer());
        for (UT_Node* child = current->GetFirstChild(); child; child = child->GetNext())
            pending.push_back(child);
    }
    if (doomed.empty())
        return;
    // In creation order, one layer a serial, as the rest of the interface walks layers.
    std::sort(doomed.begin(), doomed.end(), LayerSerialLess());
    doomed.erase(std::unique(doomed.begin(), doomed.end(),
                             [](const GR_Layer* a, const GR_Layer* b) { return a->GetSerial() == b->GetSerial(); }),
                 doomed.end());
    const auto isDoomed = [&doomed](const GR_Layer* layer) {
        return layer && std::binary_search(doomed.begin(), doomed.end(), layer, LayerSerialLess());
    };
    for (GR_Layer* layer : doomed) {
        m_changedLayers.erase(layer);
        m_lastAnnounced = nullptr;
        if (m_grid)
            layer->ForEachStroke([this](GR_VectorStroke* stroke) { m_grid->Erase(stroke); });
    }
    // Journaled strokes bound for or held by a doomed layer: those in its list go with it; those still pending
    // go now; those bound for it from elsewhere stay where they are.
    m_journal.ForEachInOrder([&](const Journal::Entry& entry) {
        GR_VectorStroke* stroke = entry.m_stroke;
        const bool heldByDoomed = stroke->IsLinked() && isDoomed(stroke->GetCurrentLayer());
        const bool boundForDoomed = isDoomed(stroke->GetDestinationLayer());
        if (!heldByDoomed && !boundForDoomed)
            return false;
        // A planar insert leaves the set with its journal entry: the crossing search walks the set.
        m_planarInserts.erase(stroke);
        if (!heldByDoomed) {
            if (stroke->IsLinked()) {
                SetDestination(stroke, stroke->GetCurrentLayer());
            } else {
                if (m_grid)
                    m_grid->Erase(stroke);
                delete stroke;
            }
        }
        return true;
    });
}

void GR_DrawingAccess::EraseNode(UT_Node* node, GR_VectorDrawingObj* drawing)
{
    if (!node || !drawing || node->GetRootnode() != drawing->GetRootnode())
        return;
    while (node) {
        NotifyEvent(*node, Event::NodeErased, UT_NodePosition(node), UT_NodePosition());
        UT_Node* parent = node->GetParent();
        if (parent && !parent->GetParent())
            parent = nullptr; // the root is the drawing's to remove
        ForgetSubtree(*node);
        drawing->Erase(node);
        node = parent && !parent->GetFirstChild() ? parent : nullptr;
    }
}

void GR_DrawingAccess::LowLevelEraseNode(UT_Node* node)
{
    if (!node)
        return;
    GR_VectorDrawingObj* drawing = m_drawing;
    if (auto* layerNode = dynamic_cast<GR_LayerNode*>(node); layerNode && layerNode->GetLayer())
        drawing = layerNode->GetLayer()->GetDrawing();
    EraseNode(node, drawing);
}

void GR_DrawingAccess::LowLevelEraseTextNode(UT_Node* node)
{
    if (!node || !m_drawing)
        return;
    while (node) {
        UT_Node* parent = node->GetParent();
        if (parent && !parent->GetParent())
            parent = nullptr;
        m_drawing->Erase(node);
        node = parent && !parent->GetFirstChild() ? parent : nullptr;
    }
}
