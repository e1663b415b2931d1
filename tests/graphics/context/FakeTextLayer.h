/*
 * Implements the text layer interface for tests with a draw counter and a remembered node pointer,
 * while the remaining calls do nothing or return a fixed or default value.
 */
#pragma once

#include "graphics/context/GR_TextLayerInterface.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <memory>

// A text layer that only counts how often it was drawn.
class FakeTextLayer : public GR_TextLayerInterface
{
public:
    // The clone starts afresh: neither the count nor the node is carried over.
    std::unique_ptr<GR_TextLayerInterface> Clone() const override { return std::make_unique<FakeTextLayer>(); }
    void Load(CPersistentStore&) override {}
    void Store(CPersistentStore&) const override {}
    bool cleanUp() override { return false; }
    void SetTextNode(GR_TextNode* node) override { m_node = node; }
    GR_TextNode* GetTextNode() const override { return m_node; }
    void getTransfoBox(GR_Point2d*) const override {}
    GR_VectorDrawingObj* getDrawing(CGraphicOps*) override { return nullptr; }
    void Draw(CGraphicOps&) const override { ++m_draws; }
    void DrawImage(CGraphicOps&) const override {}
    const GR_Matrix2x3& getTransform() const override { return m_placement; }

    // Mutable because Draw is const and still has to count.
    mutable int m_draws = 0;

private:
    GR_Matrix2x3 m_placement;
    // Held as given and not deleted here, so the layer does not own it.
    GR_TextNode* m_node = nullptr;
};
