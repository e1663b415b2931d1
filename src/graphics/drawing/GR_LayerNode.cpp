#include "graphics/drawing/GR_LayerNode.h"

#include "graphics/drawing/GR_Layer.h"

#include <atomic>
#include <typeinfo>

namespace {

// The class is final: a leaf is a layer node exactly when its dynamic type is this one. A walk of a drawing's layers
// asks this of every leaf, where a cast would search the leaf's bases.
const GR_LayerNode* AsLayerNode(const UT_Node* leaf)
{
    return typeid(*leaf) == typeid(GR_LayerNode) ? static_cast<const GR_LayerNode*>(leaf) : nullptr;
}

// The changes of the layer a layer node holds; the tree's links count their own. Nodes of drawings that no view
// shows may be made on other threads.
std::atomic<uint64_t> s_heldLayerChanges{0};

} // namespace

GR_LayerNode::GR_LayerNode(GR_Layer* layer)
{
    SetLayer(layer);
}

GR_LayerNode::~GR_LayerNode()
{
    SetLayer(nullptr);
}

void GR_LayerNode::SetLayer(GR_Layer* layer)
{
    if (m_layer && m_layer->GetLayerNode() == this)
        m_layer->SetLayerNode(nullptr);
    if (layer != m_layer.get()) {
        s_heldLayerChanges.fetch_add(1, std::memory_order_relaxed);
        m_layer.reset(layer);
        NoteContentChanged();
    }
    if (m_layer && m_layer->GetLayerNode() != this)
        m_layer->SetLayerNode(this);
}

void GR_LayerNode::ForgetLayer()
{
    s_heldLayerChanges.fetch_add(1, std::memory_order_relaxed);
    static_cast<void>(m_layer.release());
    NoteContentChanged();
}

uint64_t GR_LayerNode::GetLayerOrderCount()
{
    // Both counts only grow, so their sum stays exactly while both do.
    return UT_Node::GetLinkChangeCount() + s_heldLayerChanges.load(std::memory_order_relaxed);
}

const GR_LayerNode* GR_LayerNode::GetNextLayerNode() const
{
    for (const UT_Node* leaf = GetNextLeaf(); leaf; leaf = leaf->GetNextLeaf()) {
        if (const auto* node = AsLayerNode(leaf))
            return node;
    }
    return nullptr;
}

GR_LayerNode* GR_LayerNode::GetNextLayerNode()
{
    return const_cast<GR_LayerNode*>(static_cast<const GR_LayerNode*>(this)->GetNextLayerNode());
}

const GR_LayerNode* GR_LayerNode::GetPreviousLayerNode() const
{
    for (const UT_Node* leaf = GetPreviousLeaf(); leaf; leaf = leaf->GetPreviousLeaf()) {
        if (const auto* node = AsLayerNode(leaf))
            return node;
    }
    return nullptr;
}

GR_LayerNode* GR_LayerNode::GetPreviousLayerNode()
{
    return const_cast<GR_LayerNode*>(static_cast<const GR_LayerNode*>(this)->GetPreviousLayerNode());
}
