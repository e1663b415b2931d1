#pragma once

#include "foundation/tree/UT_Node.h"

#include <cstdint>
#include <memory>

class GR_Layer;

// A leaf of a drawing's layer tree that owns one stroke layer. Node and layer point to each other.
class GR_LayerNode final : public UT_Node
{
public:
    // Takes the layer (may be null) and makes itself the layer's node.
    explicit GR_LayerNode(GR_Layer* layer);
    // Deletes the layer, then the children.
    ~GR_LayerNode() override;

    GR_Layer* GetLayer() const { return m_layer.get(); }
    // Takes the new layer and deletes the one held before, unless it is the same; the old layer forgets this node
    // and the new one learns it.
    void SetLayer(GR_Layer* layer);

    // The next (previous) leaf in depth-first order that is a layer node; null at the end.
    GR_LayerNode* GetNextLayerNode();
    const GR_LayerNode* GetNextLayerNode() const;
    GR_LayerNode* GetPreviousLayerNode();
    const GR_LayerNode* GetPreviousLayerNode() const;

    // A count over every drawing of the process that grows whenever a drawing's layers may stand otherwise: a node
    // linked or unlinked in any tree, a layer node given another layer or left without its own. While it stays,
    // every drawing's walk from its bottom layer meets the same layers in the same order.
    static uint64_t GetLayerOrderCount();

private:
    friend class GR_Layer;
    // Called by a layer deleted from elsewhere, so that the node does not delete it a second time.
    void ForgetLayer();

    std::unique_ptr<GR_Layer> m_layer;
};

// Calls visit with the layer of each layer node of a subtree, in the order a drawing's record holds them (a layer
// node's layer is its own to change, whatever the node's constness).
template <class Visit> void GR_ForEachLayer(const UT_Node& node, const Visit& visit)
{
    if (const auto* layerNode = dynamic_cast<const GR_LayerNode*>(&node); layerNode && layerNode->GetLayer())
        visit(*layerNode->GetLayer());
    for (const UT_Node* child = node.GetFirstChild(); child; child = child->GetNext())
        GR_ForEachLayer(*child, visit);
}
