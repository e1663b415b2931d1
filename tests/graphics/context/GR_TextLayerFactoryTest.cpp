/*
 * Checks that the text layer factory makes layers only through the maker installed in its hook,
 * and gives null when there is none.
 */
#include "graphics/context/GR_TextLayerFactory.h"

#include "FakeTextLayer.h"
#include "graphics/context/GR_TextLayerInterface.h"

#include <gtest/gtest.h>

namespace {

TEST(GR_TextLayerFactoryTest, MakesNothingWithoutAMakerAndWhatTheMakerMakesWithOne)
{
    {
        // The override lasts until the end of this block, so the empty maker is gone before the
        // next one is installed.
        const UT_Hook<GR_TextLayerFactory::Creator>::ScopedOverride none(GR_TextLayerFactory::CreatorHook(),
                                                                         GR_TextLayerFactory::Creator());
        EXPECT_FALSE(GR_TextLayerFactory::HasCreator());
        EXPECT_EQ(GR_TextLayerFactory::Create(), nullptr);
    }
    const UT_Hook<GR_TextLayerFactory::Creator>::ScopedOverride text(GR_TextLayerFactory::CreatorHook(),
                                                                     [] { return std::make_unique<FakeTextLayer>(); });
    const std::unique_ptr<GR_TextLayerInterface> layer = GR_TextLayerFactory::Create();
    EXPECT_NE(dynamic_cast<FakeTextLayer*>(layer.get()), nullptr);
    // Clone has to keep the concrete type, not just return some text layer.
    EXPECT_NE(dynamic_cast<FakeTextLayer*>(layer->Clone().get()), nullptr);
}

} // namespace
