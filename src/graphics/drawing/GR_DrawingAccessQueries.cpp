// The grid index, spatial queries, paste, self-merge and layer merge of GR_DrawingAccess.

#include "graphics/drawing/GR_DrawingAccess.h"

#include "foundation/tree/UT_Node.h"
#include "graphics/drawing/GR_GeometricHashTable.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"

#include <cmath>
#include <map>

namespace {

// Layers, bottom to top.
std::vector<GR_Layer*> LayersOf(const GR_VectorDrawingObj& drawing)
{
    std::vector<GR_Layer*> layers;
    for (const GR_LayerNode* node = drawing.GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        if (node->GetLayer())
            layers.push_back(node->GetLayer());
    }
    return layers;
}

std::vector<const UT_Node*> TopLevelNodes(const UT_Node* root)
{
    std::vector<const UT_Node*> nodes;
    for (const UT_Node* node = root ? root->GetFirstChild() : nullptr; node; node = node->GetNext())
        nodes.push_back(node);
    return nodes;
}

} // namespace

void GR_DrawingAccess::LoadMatrix() const
{
    if (!m_drawing)
        return;
    if (m_grid && m_gridStamp == m_drawing->GetModificationStamp())
        return;
    if (!m_bracketOpen && CatchUpGrid())
        return;
    // Inside a bracket the layers still hold what the journal moves or erases, as the grid of a search expects them.
    IndexLayerStrokes(false);
    m_gridStamp = m_drawing->GetModificationStamp();
}

void GR_DrawingAccess::IndexLayerStrokes(bool leaveOutJournal) const
{
    m_grid.reset();
    const GR_Box2d box = m_drawing->GetBox();
    m_grid = std::make_unique<GR_GeometricHashTable>(box, 128, 64.0);
    // A drawing larger than the grid makes the grid's cells grow with it: each would hold a slice of the drawing
    // as wide as the drawing is large, and every search there meets all of it. Such a drawing gets a grid fitted to
    // its box instead, of cells as small as a few hundred thousand of them allow.
    if (m_grid->GetCellWidth() > 64.0)
        m_grid = std::make_unique<GR_GeometricHashTable>(box, 64.0, 262144.0);
    m_gridDrawing = m_drawing;
    // Left out, a stroke of the journal is indexed after its turn of the crossing search, as it would be in a grid
    // kept since the bracket opened.
    for (GR_Layer* layer : LayersOf(*m_drawing)) {
        for (GR_VectorStroke* stroke : layer->GetStrokeSnapshot()) {
            if (!leaveOutJournal || !m_journal.contains(stroke))
                m_grid->Insert(stroke);
        }
    }
}

bool GR_DrawingAccess::CatchUpGrid() const
{
    if (!m_grid || !m_drawing || m_gridDrawing != m_drawing)
        return false;
    GR_VectorDrawingObj::StrokeChanges changes;
    if (!m_drawing->CollectStrokeChangesSince(m_gridStamp, changes))
        return false;
    // The strokes that left are gone: the grid forgets them by serial before any stroke comes and the grid grows.
    for (uint64_t serial : changes.m_left)
        m_grid->EraseSerial(serial);
    for (const auto& [serial, stroke] : changes.m_came)
        m_grid->Insert(stroke);
    m_gridStamp = m_drawing->GetModificationStamp();
    return true;
}

const GR_GeometricHashTable* GR_DrawingAccess::GetGridIndex() const
{
    if (!m_drawing)
        return nullptr;
    LoadMatrix();
    return m_grid.get();
}

bool GR_DrawingAccess::GetClosestPoint(const GR_Point2d& point, double limitSq,
                                       std::pair<GR_VectorStroke*, double>& result) const
{
    if (!m_drawing || !(limitSq > 0.0))
        return false;
    LoadMatrix();
    const double r = std::sqrt(limitSq);
    GR_Box2d box;
    box.AddClosed(GR_Point2d(point.x - r, point.y - r));
    box.AddClosed(GR_Point2d(point.x + r, point.y + r));
    GR_StrokeSet candidates;
    m_grid->RangeQuery(box, candidates);
    double best = limitSq;
    bool found = false;
    for (GR_VectorStroke* candidate : candidates) {
        if (best < candidate->GetControlBox().GetDistanceSq(point))
            continue;
        // The limit is strict, but of two strokes at the same distance the later one is taken.
        double distance = found ? std::nextafter(best, HUGE_VAL) : best;
        double t = 0.0;
        if (candidate->GetClosestPoint(point, distance, t) && best >= distance) {
            result = std::make_pair(Representative(candidate), t);
            best = distance;
            found = true;
        }
    }
    return found;
}

void GR_DrawingAccess::GetIntersectingVectorStroke(const GR_BezierPath2d& path, GR_StrokeSet& result,
                                                   bool containment) const
{
    if (!m_drawing) {
        result.clear();
        return;
    }
    if (path.GetNumPoints() == 0)
        return;
    LoadMatrix();
    GR_Box2d box;
    for (unsigned i = 0, count = path.GetNumPoints(); i < count; ++i)
        box.AddClosed(path.GetPoint(i));
    GR_StrokeSet inBox;
    GR_StrokeSet alongPath;
    m_grid->RangeQuery(box, inBox);
    m_grid->RangeQuery(path, alongPath);
    const GR_Point2d pathStart = path.GetBoundaryPoint(0);
    for (GR_VectorStroke* stroke : inBox) {
        if (result.count(stroke) > 0)
            continue;
        const GR_BezierPath2d& strokePath = stroke->GetPath();
        if (strokePath.GetNumBoundaries() == 0)
            continue;
        if (path.IsContaining(strokePath.GetBoundaryPoint(0), GR_Constants::NonZeroWinding) ||
            path.IsContaining(strokePath.GetBoundaryPoint(strokePath.GetNumBoundaries() - 1),
                              GR_Constants::NonZeroWinding)) {
            result.insert(stroke);
            continue;
        }
        if (containment && strokePath.IsContaining(pathStart, GR_Constants::NonZeroWinding))
            result.insert(stroke);
    }
    std::vector<GR_Segment2d::Intersection> found;
    for (GR_VectorStroke* stroke : alongPath) {
        if (result.count(stroke) > 0)
            continue;
        found.clear();
        if (path.GetIntersections(stroke->GetPath(), true, found) > 0)
            result.insert(stroke);
    }
}

void GR_DrawingAccess::FindConnectedLineStyles(GR_VectorStroke* stroke, GR_StrokeSet& result)
{
    // Walked with a work list: a chain can be as long as the drawing.
    std::vector<GR_VectorStroke*> pending;
    if (stroke)
        pending.push_back(stroke);
    while (!pending.empty()) {
        GR_VectorStroke* current = pending.back();
        pending.pop_back();
        if (!result.insert(current).second)
            continue;
        for (const auto extremity : {GR_StrokeAccess::FirstEnd, GR_StrokeAccess::LastEnd}) {
            if (current->GetEndFlag(extremity))
                continue;
            const GR_StrokeAccess start(current, extremity);
            for (GR_StrokeAccess end = start.GetRightTurn(); !end.IsNull() && end != start; end = end.GetRightTurn()) {
                if (end.GetStroke()->GetLineStyle() == current->GetLineStyle())
                    pending.push_back(end.GetStroke());
            }
        }
    }
}

GR_Layer::LayerType GR_DrawingAccess::GetLayerType(const LayerSet& layers) const
{
    if (layers.empty())
        return GR_Layer::GeneralLayer;
    const GR_Layer::LayerType type = (*layers.begin())->GetLayerType();
    for (const GR_Layer* layer : layers) {
        if (layer->GetLayerType() != type)
            return GR_Layer::GeneralLayer;
    }
    return type;
}

// ---------------------------------------------------------------------------------------------------------------
// Paste

void GR_DrawingAccess::RenewColorReferences()
{
    // One new reference per old one, so that sharing survives; keyed by creation serial.
    std::map<uint64_t, UT_SharedPtr<GR_Color>> renewed;
    for (GR_Layer* layer : LayersOf(*m_drawing)) {
        for (GR_VectorStroke* stroke : layer->GetStrokeSnapshot()) {
            for (const auto side : {GR_VectorStroke::Side0, GR_VectorStroke::Side1}) {
                const UT_SharedPtr<GR_Color>& old = stroke->GetColor(side);
                if (!old)
                    continue;
                auto found = renewed.find(old->GetCreationSerial());
                if (found == renewed.end()) {
                    UT_SharedPtr<GR_Color> fresh(new GR_Color(old->GetColorID(), *old->GetMatrix()));
                    found = renewed.emplace(old->GetCreationSerial(), fresh).first;
                }
                stroke->SetColor(side, found->second);
            }
        }
    }
}

void GR_DrawingAccess::Paste(const GR_VectorDrawingObj* source)
{
    if (!source || !m_drawing)
        return;
    // Taken first: pasting a drawing into itself must not paste what it pastes.
    const std::vector<const UT_Node*> nodes = TopLevelNodes(source->GetRootnode());
    const UT_Node* root = m_drawing->GetRootnode();
    if ((root && root->GetFirstChild()) || m_drawing->GetTextRootnode()) {
        EditGuard edit(*this, TopologicalResolution);
        const unsigned first = static_cast<unsigned>(root ? root->CountImmediateChildren() : 0);
        for (std::size_t i = 0; i < nodes.size(); ++i)
            PasteNodeAt(TopLevelPosition(first + static_cast<unsigned>(i)), *nodes[i]);
        edit.Commit();
    } else {
        PasteOnEmptyDrawing(source);
    }
    RenewColorReferences();
}

void GR_DrawingAccess::PasteOnEmptyDrawing(const GR_VectorDrawingObj* source)
{
    if (!source || !m_drawing)
        return;
    const std::vector<const UT_Node*> nodes = TopLevelNodes(source->GetRootnode());
    const UT_Node* root = m_drawing->GetRootnode();
    const unsigned first = static_cast<unsigned>(root ? root->CountImmediateChildren() : 0);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        PasteNodeAtPriv(TopLevelPosition(first + static_cast<unsigned>(i)), *nodes[i]);
    m_drawing->UpdateModificationFlags();
}

// ---------------------------------------------------------------------------------------------------------------
// Merges

void GR_DrawingAccess::SelfMergeCurrentDrawing()
{
    if (!m_drawing)
        return;
    const FillType fillType = m_drawing->GetSelfMergeMark() == 2 ? HeuristicResolution : TopologicalResolution;
    EditGuard edit(*this, fillType);
    for (GR_Layer* layer : LayersOf(*m_drawing)) {
        for (GR_VectorStroke* stroke : layer->GetStrokeSnapshot()) {
            Insert(GR_StrokeData(*stroke), layer);
            Erase(stroke);
        }
    }
    edit.Commit();
    m_drawing->SetSelfMergeMark(0);
}

void GR_DrawingAccess::Merge()
{
    if (!m_drawing)
        return;
    const std::vector<GR_Layer*> layers = LayersOf(*m_drawing);
    Merge(LayerSet(layers.begin(), layers.end()));
}

void GR_DrawingAccess::Merge(const LayerSet& layers)
{
    if (layers.empty() || !m_drawing)
        return;
    EditGuard edit(*this, TopologicalResolution);
    if (GR_Layer* merged = CreateLayerAbove(GetLayerType(layers), nullptr)) {
        for (GR_Layer* layer : layers) {
            for (GR_VectorStroke* stroke : layer->GetStrokeSnapshot())
                Move(stroke, merged);
        }
    }
    edit.Commit();
}
