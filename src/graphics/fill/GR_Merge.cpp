/*
 * Packs the layers of the current drawing into as few levels as their overlaps allow, and moves
 * the strokes of each level into one new layer. The graph has a node per layer and edges from an
 * upper layer to the lower ones it overlaps: weight 1 demands a higher level, weight 0 only
 * forbids a lower one. The longest weighted way down gives a layer its level. The steps in Merge
 * depend on each other in the order they are called, sharing m_graph and m_groups, which are
 * emptied once the move ends.
 */
#include "graphics/fill/GR_Merge.h"

#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_Box2d.h"

#include <algorithm>
#include <stdexcept>

namespace {

// What the graph compares of one layer, computed once per merge.
struct LayerMeasures
{
    GR_Layer* m_layer = nullptr;
    // The one colour of every visible line; -1 when the lines differ or there are none.
    CM_ColorId_t m_lineColor = CM_ColorId_t(-1);
    // Overlap is judged by boxes alone. Shapes whose boxes meet without touching themselves still
    // count as overlapping, which can cost a level but not the stacking order.
    GR_Box2d m_lineBox;
    GR_Box2d m_fillBox;
    GR_Box2d m_translucentBox;
    GR_Box2d m_wholeBox;
};

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Node

bool GR_Merge::Node::Less::operator()(const Node* a, const Node* b) const
{
    // Ordering by layer serial instead of by address keeps the sequence of nodes independent of
    // memory layout.
    return GR_DrawingAccess::LayerSerialLess()(a->GetLayer(), b->GetLayer());
}

GR_Merge::Node::Node(GR_Layer* layer)
{
    m_layers.insert(layer);
}

// Stores the edge at both ends and keeps the larger weight, so connecting with 0 and then 1, or
// the other way round, leaves 1. FindMinimalGeometry counts targets but counts down through
// sources, so the two maps must stay in step.
void GR_Merge::Node::Connect(Node* other, int32_t weight)
{
    int32_t& target = m_targets.try_emplace(other, 0).first->second;
    target = std::max(target, weight);
    int32_t& source = other->m_sources.try_emplace(this, 0).first->second;
    source = std::max(source, weight);
}

bool GR_Merge::Node::IsConnected(const Node* /*other*/) const
{
    return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Graph

GR_Merge::Graph::Graph() = default;

GR_Merge::Graph::~Graph() = default;

void GR_Merge::Graph::Clear()
{
    m_nodes.clear();
}

// A null layer or one that already has a node is ignored, so existing edges are kept.
void GR_Merge::Graph::Insert(GR_Layer* layer)
{
    if (layer && !m_nodes.count(layer))
        m_nodes.emplace(layer, std::make_unique<Node>(layer));
}

// The first layer is the upper one. Both nodes are looked up before either is changed, so a throw
// leaves no half edge.
void GR_Merge::Graph::Connect(GR_Layer* from, GR_Layer* to, int32_t weight)
{
    Node* fromNode = GetNode(from);
    Node* toNode = GetNode(to);
    if (!fromNode || !toNode)
        throw std::invalid_argument("GR_Merge::Graph: both layers of an edge need a node");
    fromNode->Connect(toNode, weight);
}

// True for an empty graph; otherwise true once FindMinimalGeometry has placed every node.
bool GR_Merge::Graph::IsVisited() const
{
    for (const auto& [layer, node] : m_nodes) {
        if (node->m_visited == 0)
            return false;
    }
    return true;
}

// The graph owns the node, so the pointer is good only until Clear.
GR_Merge::Node* GR_Merge::Graph::GetNode(GR_Layer* layer) const
{
    if (!layer)
        return nullptr;
    const auto found = m_nodes.find(layer);
    return found == m_nodes.end() ? nullptr : found->second.get();
}

// ---------------------------------------------------------------------------------------------------------------
// Merge

GR_Merge::GR_Merge(GR_DrawingAccess& access) : m_access(access) {}

GR_Merge::~GR_Merge() = default;

// Does nothing without a current drawing. A null stroke map means that strokes are moved
// unchanged.
void GR_Merge::Merge(StrokeMap* strokeMap)
{
    if (!m_access.GetCurrentDrawing())
        return;
    InitializeConstraintGraph();
    BuildConstraintGraph();
    FindMinimalGeometry();
    try {
        MoveGroups(strokeMap);
    } catch (...) {
        // The graph and groups point at layers of the drawing and must not outlast this merge,
        // even when the move fails.
        m_graph.Clear();
        m_groups.clear();
        throw;
    }
    m_graph.Clear();
    m_groups.clear();
}

void GR_Merge::InitializeConstraintGraph()
{
    m_graph.Clear();
    const GR_VectorDrawingObj* drawing = m_access.GetCurrentDrawing();
    if (!drawing)
        return;
    for (const GR_LayerNode* node = drawing->GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        if (node->GetLayer())
            m_graph.Insert(node->GetLayer());
    }
}

// Compares each pair of layers once. The list runs from bottom to top and edges point only
// downwards, so the graph has no cycles, which FindMinimalGeometry needs to reach every node.
void GR_Merge::BuildConstraintGraph()
{
    const GR_VectorDrawingObj* drawing = m_access.GetCurrentDrawing();
    if (!drawing)
        return;
    // Without a context no palette is known: every coloured region counts as translucent, which only keeps more
    // layers apart.
    const CGraphicOps noPalettes(nullptr);
    const CGraphicOps& context = m_access.GetGrOps() ? *m_access.GetGrOps() : noPalettes;
    std::vector<GR_Layer*> present;
    for (const GR_LayerNode* node = drawing->GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        if (node->GetLayer())
            present.push_back(node->GetLayer());
    }
    // A lone layer has no other to be kept apart from; measuring it would build a topology thrown away by the move.
    if (present.size() < 2)
        return;
    std::vector<LayerMeasures> layers;
    for (GR_Layer* layer : present) {
        LayerMeasures measures;
        measures.m_layer = layer;
        measures.m_lineColor = layer->GetLineStyleColor();
        measures.m_lineBox = layer->GetLineStyleBox();
        measures.m_fillBox = layer->GetColoredContourBox();
        measures.m_translucentBox = layer->GetSemiTransparentContourBox(context);
        measures.m_wholeBox = measures.m_lineBox;
        measures.m_wholeBox.Add(measures.m_fillBox);
        layers.push_back(measures);
    }
    const CM_ColorId_t mixed(-1);
    for (std::size_t upper = 0; upper < layers.size(); ++upper) {
        const LayerMeasures& u = layers[upper];
        for (std::size_t lower = 0; lower < upper; ++lower) {
            const LayerMeasures& l = layers[lower];
            // Within one layer, lines may lie over fills. The order is therefore at risk when a
            // translucent fill covers another fill, or when any fill covers lines below it.
            bool strong = u.m_translucentBox.IsIntersecting(l.m_fillBox) || u.m_fillBox.IsIntersecting(l.m_lineBox);
            // Lines of one and the same colour may share a layer even where they overlap.
            if (!strong && (u.m_lineColor == mixed || u.m_lineColor != l.m_lineColor))
                strong = u.m_lineBox.IsIntersecting(l.m_lineBox);
            // Weight 0 still matters: without it the upper layer could sink below a layer it
            // overlaps.
            if (strong)
                m_graph.Connect(u.m_layer, l.m_layer, 1);
            else if (u.m_wholeBox.IsIntersecting(l.m_wholeBox))
                m_graph.Connect(u.m_layer, l.m_layer, 0);
        }
    }
}

// Places a layer once all the layers it points to are placed. Take A, B and C from the bottom,
// with B over A at weight 1 and C over B at weight 0: A gets level 0, B gets 1, C gets 1, and the
// groups are {A} and {B, C}.
void GR_Merge::FindMinimalGeometry()
{
    struct Pending
    {
        // Targets not yet placed; the level is final only when this reaches zero.
        std::size_t m_remaining = 0;
        int32_t m_level = 0;
    };
    std::map<Node*, Pending, Node::Less> pending;
    std::vector<Node*> stack;
    for (const auto& [layer, node] : m_graph.GetNodes()) {
        pending[node.get()] = Pending{node->GetTargets().size(), 0};
        if (node->GetTargets().empty())
            stack.push_back(node.get());
    }
    m_groups.clear();
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        node->m_visited = 1;
        const int32_t level = pending[node].m_level;
        // Nodes come off a stack, not level by level, so the list grows on demand.
        if (static_cast<std::size_t>(level) >= m_groups.size())
            m_groups.resize(static_cast<std::size_t>(level) + 1);
        m_groups[static_cast<std::size_t>(level)].insert(node->GetLayers().begin(), node->GetLayers().end());
        for (const auto& [source, weight] : node->GetSources()) {
            Pending& above = pending[source];
            // Raised before the countdown, so that the last target placed still counts towards the
            // level.
            above.m_level = std::max(above.m_level, level + weight);
            if (--above.m_remaining == 0)
                stack.push_back(source);
        }
    }
}

// Handles the groups from the lowest level up, inside one edit that is committed only after the
// last of them.
void GR_Merge::MoveGroups(StrokeMap* strokeMap)
{
    GR_DrawingAccess::EditGuard edit(m_access, GR_DrawingAccess::TopologicalResolution);
    for (const GR_DrawingAccess::LayerSet& group : m_groups) {
        GR_Layer* merged = m_access.CreateLayerAbove(m_access.GetLayerType(group), nullptr);
        // The strokes of this group then stay where they are.
        if (!merged)
            continue;
        // The strokes of one layer that keep their geometry cross none of each other: the layer is planar.
        const bool oneLayer = group.size() == 1;
        for (GR_Layer* layer : group) {
            // Moving and erasing change the layer's strokes, so the loop runs over a snapshot.
            for (GR_VectorStroke* stroke : layer->GetStrokeSnapshot()) {
                if (!strokeMap) {
                    m_access.Move(stroke, merged);
                    continue;
                }
                const GR_StrokeData data = strokeMap->Convert(stroke);
                // The planar insertion needs both conditions: strokes from different layers may
                // cross each other, and a converted path may cross its neighbours.
                GR_VectorStroke* replacement = oneLayer && data.m_path == stroke->GetPath()
                                                   ? m_access.InsertPlanar(data, *stroke, layer)
                                                   : m_access.Insert(data, layer);
                // The replacement enters the old layer first and is then moved. The original is
                // erased last, because its path and the stroke itself are still used above.
                m_access.Move(replacement, merged);
                m_access.Erase(stroke);
            }
        }
    }
    edit.Commit();
}
