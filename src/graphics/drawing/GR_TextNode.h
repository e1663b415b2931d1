#pragma once

#include "foundation/tree/UT_Node.h"

#include <memory>

class GR_TextLayerInterface;

// A leaf of a drawing's text tree that owns one text layer. Node and text layer point to each other.
class GR_TextNode : public UT_Node
{
public:
    // Takes the text layer (may be null) and makes itself its node.
    explicit GR_TextNode(GR_TextLayerInterface* textLayer);
    // Deletes the text layer, then the children.
    ~GR_TextNode() override;

    GR_TextLayerInterface* GetTextLayer() const { return m_textLayer.get(); }
    // Takes the new text layer and deletes the one held before, unless it is the same.
    void SetTextLayer(GR_TextLayerInterface* textLayer);

    GR_TextNode* GetNextTextNode();
    const GR_TextNode* GetNextTextNode() const;
    GR_TextNode* GetPreviousTextNode();
    const GR_TextNode* GetPreviousTextNode() const;

private:
    std::unique_ptr<GR_TextLayerInterface> m_textLayer;
};
