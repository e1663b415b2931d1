#pragma once

#include "graphics/context/GR_TextLayerInterface.h"

#include <memory>

// A text layer that only counts how often it was drawn.
class FakeTextLayer : public GR_TextLayerInterface
{
public:
    std::unique_ptr<GR_TextLayerInterface> Clone() const override { return std::make_unique<FakeTextLayer>(); }
    void Load(CPersistentStore&) override {}
    void Store(CPersistentStore&) const override {}
    void cleanUp() override {}
    void SetTextNode(GR_TextNode* node) override { m_node = node; }
    GR_TextNode* GetTextNode() const override { return m_node; }
    void getTransfoBox(GR_Point2d*) const override {}
    GR_VectorDrawingObj* getDrawing(CGraphicOps*) override { return nullptr; }
    void Draw(CGraphicOps&) const override { ++m_draws; }

    mutable int m_draws = 0;

private:
    GR_TextNode* m_node = nullptr;
};
