#include "graphics/canvas/VS_CanvasObjManager.h"

#include <gtest/gtest.h>

namespace {

class CountedShader : public VS_Shader
{
public:
    explicit CountedShader(int* live) : m_live(live) { ++*m_live; }
    ~CountedShader() override { --*m_live; }

private:
    int* m_live;
};

struct LookupCase
{
    char const* name;
    float scales[2];
    float scale;
    float tolerance;
    int expected; // index into scales, or -1 for none
};

class CanvasObjLookup : public ::testing::TestWithParam<LookupCase>
{
};

TEST_P(CanvasObjLookup, FindsTheExactOrNearestScaleWithinTolerance)
{
    VS_CanvasObjManager cache;
    int live = 0;
    SmPtr<VS_Shader> const shaders[] = {SmPtr<VS_Shader>(new CountedShader(&live)),
                                        SmPtr<VS_Shader>(new CountedShader(&live))};
    LookupCase const& c = GetParam();
    cache.AddCanvasObj(7, shaders[0], c.scales[0]);
    cache.AddCanvasObj(7, shaders[1], c.scales[1]);
    // Entries of a neighbouring id never answer.
    cache.AddCanvasObj(8, SmPtr<VS_Shader>(new CountedShader(&live)), c.scale);
    cache.AddCanvasObj(6, SmPtr<VS_Shader>(new CountedShader(&live)), c.scale);

    VS_Shader const* found = cache.GetCanvasObj(7, c.scale, c.tolerance).Get();
    EXPECT_EQ(found, c.expected < 0 ? nullptr : shaders[c.expected].Get());
}

INSTANTIATE_TEST_SUITE_P(VS_CanvasObjManager, CanvasObjLookup,
                         ::testing::Values(LookupCase{"NearerOfTwoWithinTolerance", {1.0f, 4.0f}, 2.0f, 2.0f, 0},
                                           LookupCase{"NoneWithinTightTolerance", {1.0f, 4.0f}, 2.0f, 1.5f, -1},
                                           LookupCase{"ExactWithToleranceOne", {1.0f, 4.0f}, 4.0f, 1.0f, 1},
                                           LookupCase{"TieKeepsTheLowerScale", {1.5f, 2.5f}, 2.0f, 2.0f, 0},
                                           LookupCase{"ScaleZeroFindsOnlyScaleZero", {0.0f, 0.5f}, 0.0f, 2.0f, 0},
                                           LookupCase{"ScaleZeroMissingFindsNothing", {0.25f, 0.5f}, 0.0f, 2.0f, -1}),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(VS_CanvasObjManager, AddingAnExistingKeyKeepsTheFirstShader)
{
    VS_CanvasObjManager cache;
    int live = 0;
    SmPtr<VS_Shader> const first(new CountedShader(&live));
    EXPECT_TRUE(cache.AddCanvasObj(7, first, 1.0f));
    EXPECT_FALSE(cache.AddCanvasObj(7, SmPtr<VS_Shader>(new CountedShader(&live)), 1.0f));
    EXPECT_EQ(cache.GetCanvasObj(7, 1.0f, 1.0f).Get(), first.Get());
    EXPECT_EQ(live, 1);
}

TEST(VS_CanvasObjManager, DestroyAllRemovesEveryScaleOfTheIdAndReleasesIt)
{
    int live = 0;
    {
        VS_CanvasObjManager cache;
        cache.AddCanvasObj(7, SmPtr<VS_Shader>(new CountedShader(&live)), 0.0f);
        cache.AddCanvasObj(7, SmPtr<VS_Shader>(new CountedShader(&live)), 3.0f);
        cache.AddCanvasObj(8, SmPtr<VS_Shader>(new CountedShader(&live)), 0.0f);
        SmPtr<VS_Shader> const held = cache.GetCanvasObj(7, 3.0f, 1.0f);
        cache.DestroyAllCanvasObj(7);
        EXPECT_EQ(cache.GetSize(), 1u);
        EXPECT_FALSE(cache.GetCanvasObj(7, 0.0f, 2.0f).IsValid());
        // A caller's reference keeps its drawable alive after the cache let go.
        EXPECT_EQ(live, 2);
        EXPECT_TRUE(held.IsValid());
    }
    EXPECT_EQ(live, 0);
}

TEST(VS_CanvasObjManager, IdsCountUpFromOne)
{
    VS_CanvasObjManager cache;
    EXPECT_EQ(cache.GetUniqueId(), 1u);
    EXPECT_EQ(cache.GetUniqueId(), 2u);
    EXPECT_EQ(cache.GetUniqueId(), 3u);
    VS_CanvasObjId const a = VS_CanvasObjManager::Instance()->GetUniqueId();
    EXPECT_GT(VS_CanvasObjManager::Instance()->GetUniqueId(), a);
    EXPECT_EQ(VS_CanvasObjManager::Instance(), VS_CanvasObjManager::Instance());
}

} // namespace
