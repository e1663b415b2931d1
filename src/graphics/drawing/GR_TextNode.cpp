/*
 * Keeps a text node and its text layer pointing at each other while the layer is set, replaced or
 * deleted, and finds neighbouring text nodes by walking the leaves and skipping other kinds.
 */
#include "graphics/drawing/GR_TextNode.h"

#include "graphics/context/GR_TextLayerInterface.h"

GR_TextNode::GR_TextNode(GR_TextLayerInterface* textLayer)
{
    SetTextLayer(textLayer);
}

GR_TextNode::~GR_TextNode()
{
    SetTextLayer(nullptr);
}

void GR_TextNode::SetTextLayer(GR_TextLayerInterface* textLayer)
{
    // The old layer is unlinked while it still exists, and only if it names this node.
    if (m_textLayer && m_textLayer->GetTextNode() == this)
        m_textLayer->SetTextNode(nullptr);
    // Resetting to the pointer already held would delete the layer and leave m_textLayer dangling.
    if (textLayer != m_textLayer.get())
        m_textLayer.reset(textLayer);
    if (m_textLayer && m_textLayer->GetTextNode() != this)
        m_textLayer->SetTextNode(this);
}

const GR_TextNode* GR_TextNode::GetNextTextNode() const
{
    for (const UT_Node* leaf = GetNextLeaf(); leaf; leaf = leaf->GetNextLeaf()) {
        if (const auto* node = dynamic_cast<const GR_TextNode*>(leaf))
            return node;
    }
    return nullptr;
}

GR_TextNode* GR_TextNode::GetNextTextNode()
{
    return const_cast<GR_TextNode*>(static_cast<const GR_TextNode*>(this)->GetNextTextNode());
}

const GR_TextNode* GR_TextNode::GetPreviousTextNode() const
{
    for (const UT_Node* leaf = GetPreviousLeaf(); leaf; leaf = leaf->GetPreviousLeaf()) {
        if (const auto* node = dynamic_cast<const GR_TextNode*>(leaf))
            return node;
    }
    return nullptr;
}

GR_TextNode* GR_TextNode::GetPreviousTextNode()
{
    return const_cast<GR_TextNode*>(static_cast<const GR_TextNode*>(this)->GetPreviousTextNode());
}
