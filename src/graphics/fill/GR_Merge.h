#pragma once

#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_StrokeData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class GR_Layer;
class GR_VectorStroke;

// Reduces the layers of the current drawing of an editing interface to the fewest layers that still show the same
// picture. Each layer is placed in a group; each group becomes one new layer on top of the drawing, the strokes of
// the group's layers move into it and the emptied layers disappear.
//
// Which layers may share a group follows from a constraint graph over the layers, built from bounding boxes of their
// visible lines and coloured regions and from their line colours: an edge runs from a layer to every layer below it
// that it overlaps, strong (weight 1) when the upper layer must stay strictly above the lower one, weak (weight 0)
// when it only must not end up below it. The group of a layer is the largest number of strong edges on any chain of
// edges leading down from it (a longest-path layering), so every layer lands in the lowest group its constraints
// allow. Nothing finer than boxes is consulted.
//
// Every edit goes through the editing interface, in one operation bracket of its own: the caller must not be inside
// one. The interface must outlive the merger.
class GR_Merge
{
public:
    // Gives the stroke data that is to replace a stroke (the optimiser of imports simplifies strokes this way).
    // Callers keep their stroke maps on the stack; the merger never deletes one.
    class StrokeMap
    {
    public:
        virtual GR_StrokeData Convert(GR_VectorStroke* stroke) = 0;

    protected:
        ~StrokeMap() = default;
    };

    // A node of the constraint graph: one layer and its edges, each with its weight.
    class Node
    {
    public:
        struct Less
        {
            bool operator()(const Node* a, const Node* b) const;
        };
        using Edges = std::map<Node*, int32_t, Less>;

        explicit Node(GR_Layer* layer);
        Node(const Node&) = delete;
        Node& operator=(const Node&) = delete;

        // Records the edge from this node to the other; each end keeps the larger of its old weight (0 for a new
        // edge) and the given one, so a strong edge stays strong.
        void Connect(Node* other, int32_t weight);
        // Edges are never looked up this way.
        bool IsConnected(const Node* other) const;

        GR_Layer* GetLayer() const { return *m_layers.begin(); }
        const GR_DrawingAccess::LayerSet& GetLayers() const { return m_layers; }
        // The nodes whose edges name this node (the overlapping layers above it).
        const Edges& GetSources() const { return m_sources; }
        // The nodes this node's edges name (the overlapping layers below it).
        const Edges& GetTargets() const { return m_targets; }
        int32_t m_visited = 0;

    private:
        GR_DrawingAccess::LayerSet m_layers;
        Edges m_sources;
        Edges m_targets;
    };

    // The constraint graph: one node per layer, owned.
    class Graph
    {
    public:
        using Nodes = std::map<GR_Layer*, std::unique_ptr<Node>, GR_DrawingAccess::LayerSerialLess>;

        Graph();
        Graph(const Graph&) = delete;
        Graph& operator=(const Graph&) = delete;
        virtual ~Graph();

        void Clear();
        // A node for the layer; a layer that has one keeps it. Null is ignored.
        void Insert(GR_Layer* layer);
        // The edge from the first layer's node to the second's. Throws std::invalid_argument for a layer without a
        // node.
        void Connect(GR_Layer* from, GR_Layer* to, int32_t weight);
        // Every node taken by the layering (true for an empty graph).
        bool IsVisited() const;

        // Null for a layer without a node.
        Node* GetNode(GR_Layer* layer) const;
        const Nodes& GetNodes() const { return m_nodes; }

    private:
        Nodes m_nodes;
    };

    explicit GR_Merge(GR_DrawingAccess& access);
    GR_Merge(const GR_Merge&) = delete;
    GR_Merge& operator=(const GR_Merge&) = delete;
    virtual ~GR_Merge();

    // Merges the layers of the interface's current drawing; with a stroke map every stroke is replaced by the stroke
    // data the map gives for it. Nothing without a current drawing.
    virtual void Merge(StrokeMap* strokeMap);

    // The three steps of Merge, in this order.
    void InitializeConstraintGraph();
    void BuildConstraintGraph();
    void FindMinimalGeometry();

    const Graph& GetGraph() const { return m_graph; }
    // The group at index k holds the layers of the k-th new layer from the bottom.
    const std::vector<GR_DrawingAccess::LayerSet>& GetGroups() const { return m_groups; }

private:
    // Moves (or replaces, with a map) the strokes of each group into a new layer on top, in one bracket.
    void MoveGroups(StrokeMap* strokeMap);

    GR_DrawingAccess& m_access;
    Graph m_graph;
    std::vector<GR_DrawingAccess::LayerSet> m_groups;
};
