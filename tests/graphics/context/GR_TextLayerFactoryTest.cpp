#include "graphics/context/GR_TextLayerFactory.h"

#include "FakeTextLayer.h"
#include "graphics/context/GR_TextLayerInterface.h"

#include <gtest/gtest.h>

namespace {

TEST(GR_TextLayerFactoryTest, MakesNothingUntilTheTextSubsystemRegisters)
{
    ASSERT_FALSE(GR_TextLayerFactory::HasCreator());
    EXPECT_EQ(GR_TextLayerFactory::Create(), nullptr);

    GR_TextLayerFactory::SetCreator([] { return std::make_unique<FakeTextLayer>(); });
    const std::unique_ptr<GR_TextLayerInterface> layer = GR_TextLayerFactory::Create();
    EXPECT_NE(dynamic_cast<FakeTextLayer*>(layer.get()), nullptr);
    EXPECT_NE(dynamic_cast<FakeTextLayer*>(layer->Clone().get()), nullptr);

    GR_TextLayerFactory::SetCreator({});
    EXPECT_FALSE(GR_TextLayerFactory::HasCreator());
    EXPECT_EQ(GR_TextLayerFactory::Create(), nullptr);
}

} // namespace
