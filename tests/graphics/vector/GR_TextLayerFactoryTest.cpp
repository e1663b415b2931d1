/*
 * Exercises the registration of a creator callback in GR_TextLayerFactory, using a stub layer. The
 * factory is reached through static calls, so the registration outlives a single call and the test
 * goes from unregistered to registered and back.
 */
#include "graphics/vector/GR_TextLayerFactory.h"

#include "graphics/vector/GR_TextLayerInterface.h"

#include <gtest/gtest.h>

namespace {

// Implements the interface with do-nothing bodies, so that a dynamic_cast can tell whose creator
// ran. A clone is a new object with a null node, not a copy of m_node.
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
    void Draw(CGraphicOps&) const override {}

private:
    GR_TextNode* m_node = nullptr;
};

TEST(GR_TextLayerFactoryTest, MakesNothingUntilTheTextSubsystemRegisters)
{
    // Needs a process in which no creator has been set before this point.
    ASSERT_FALSE(GR_TextLayerFactory::HasCreator());
    EXPECT_EQ(GR_TextLayerFactory::Create(), nullptr);

    GR_TextLayerFactory::SetCreator([] { return std::make_unique<FakeTextLayer>(); });
    const std::unique_ptr<GR_TextLayerInterface> layer = GR_TextLayerFactory::Create();
    EXPECT_NE(dynamic_cast<FakeTextLayer*>(layer.get()), nullptr);
    EXPECT_NE(dynamic_cast<FakeTextLayer*>(layer->Clone().get()), nullptr);

    // An empty callable removes the registration, so the fake does not leak into tests that run
    // later in the same process.
    GR_TextLayerFactory::SetCreator({});
    EXPECT_FALSE(GR_TextLayerFactory::HasCreator());
    EXPECT_EQ(GR_TextLayerFactory::Create(), nullptr);
}

} // namespace
