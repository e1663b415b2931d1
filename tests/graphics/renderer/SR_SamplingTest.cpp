/*
 * Checks how one picture row gathers surfaces from front to back, with opaque and transparent
 * colours, stencils and resets. In screen-door mode a transparent surface takes only part of a
 * pixel's bits, and whatever comes later fills the rest. In exact mode transparent surfaces become
 * fragments drawn from a memory pool, and FinalColour blends them. Surfaces must be added nearest
 * first, as covered bits are closed to later ones.
 */
#include "graphics/renderer/SR_Sampling.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

SR_SamplingMask FullMask()
{
    SR_SamplingMask mask;
    mask.state = SR_SamplingMask::Full;
    return mask;
}

SR_SamplingMask LeftHalf()
{
    SR_SamplingMask mask;
    // Sub-columns 0 to 7 of 16, an area of exactly one half.
    mask.SetLastColumn(8);
    return mask;
}

// Premultiplied as the renderer keeps it: blue, green, red on 0..255 times alpha.
SR_Colour Premultiplied(float red, float green, float blue, float alpha)
{
    return SR_Colour{blue * alpha, green * alpha, red * alpha, alpha};
}

void ExpectColour(const SR_Colour& actual, const SR_Colour& expected, float tolerance = 0.01f)
{
    EXPECT_NEAR(actual.red, expected.red, tolerance);
    EXPECT_NEAR(actual.green, expected.green, tolerance);
    EXPECT_NEAR(actual.blue, expected.blue, tolerance);
    // Alpha runs from 0 to 1 and not to 255, so its tolerance is scaled down to match.
    EXPECT_NEAR(actual.alpha, expected.alpha, tolerance / 255);
}

struct ExactSampling
{
    explicit ExactSampling(int width)
        : pool(SR_Sampling::CreatePool(width), &SR_Sampling::DeletePool), sampling(width, 0, true, true, pool.get())
    {
    }
    // Declared before the sampling, which uses the pool's pointer: it is built first and destroyed
    // last.
    std::unique_ptr<SR_TSP_MemoryPool, void (*)(SR_TSP_MemoryPool*)> pool;
    SR_Sampling sampling;
};

} // namespace

TEST(SR_Sampling, TheFrontSurfaceHidesTheOneBehind)
{
    SR_Sampling sampling(1, 0, false, true, nullptr);
    SR_SamplingMask first = LeftHalf();
    SR_SamplingMask second = LeftHalf();
    sampling.AddNoAlpha(0, first, Premultiplied(255, 0, 0, 1));
    // Both masks cover the same half, so nothing is left for blue. The pixel's colour is weighted
    // by coverage, which makes red 127.5.
    sampling.AddNoAlpha(0, second, Premultiplied(0, 0, 255, 1));
    const SR_Sampling::Pixel& pixel = sampling.GetPixel(0);
    EXPECT_FLOAT_EQ(pixel.coverage.Coverage(), 0.5f);
    ExpectColour(pixel.colour, Premultiplied(255, 0, 0, 0.5f));
    EXPECT_FALSE(sampling.IsEmpty());
    EXPECT_FALSE(sampling.Full());
}

TEST(SR_Sampling, ScreenDoorTransparencyLetsTheSurfaceBehindShowThroughItsPattern)
{
    SR_Sampling sampling(1, 0, false, true, nullptr);
    SR_SamplingMask front = FullMask();
    SR_SamplingMask back = FullMask();
    sampling.AddWithAlpha(0, front, Premultiplied(255, 0, 0, 0.5f));
    sampling.AddNoAlpha(0, back, Premultiplied(0, 0, 255, 1));
    // Red takes half of the sub-pixels and blue the remaining half, so the pixel is full and each
    // contributes 127.5.
    EXPECT_TRUE(sampling.Full());
    ExpectColour(sampling.GetPixel(0).colour, SR_Colour{127.5f, 0, 127.5f, 1.0f});
}

TEST(SR_Sampling, ExactTransparencyTintsTheOpaqueSurfaceBehind)
{
    ExactSampling exact(1);
    SR_Sampling& sampling = exact.sampling;
    SR_SamplingMask front = FullMask();
    SR_SamplingMask back = FullMask();
    sampling.AddWithAlpha(0, front, Premultiplied(255, 0, 0, 0.5f));
    sampling.AddNoAlpha(0, back, Premultiplied(0, 0, 255, 1));
    EXPECT_TRUE(sampling.GetPixel(0).coverage.IsFull());
    ExpectColour(sampling.GetPixel(0).colour, SR_Colour{127.5f, 0, 127.5f, 1.0f});
    ASSERT_NE(sampling.GetFragments(0), nullptr);
    // The fragment stays in the list but no longer covers anything, as its tint is already part of
    // the pixel's colour.
    EXPECT_FLOAT_EQ(sampling.GetFragments(0)->Coverage(), 0.0f);
}

TEST(SR_Sampling, ExactTransparencyStacksFragmentsFrontToBack)
{
    ExactSampling exact(1);
    SR_Sampling& sampling = exact.sampling;
    SR_SamplingMask front = LeftHalf();
    SR_SamplingMask middle = FullMask();
    sampling.AddWithAlpha(0, front, Premultiplied(255, 0, 0, 0.5f));
    sampling.AddWithAlpha(0, middle, Premultiplied(0, 255, 0, 0.5f));
    // Left: red over green; right: green alone.
    const SR_Colour left = Premultiplied(255, 0, 0, 0.5f).Over(Premultiplied(0, 255, 0, 0.5f));
    // Red over green gives red 127.5, green 63.75 and alpha 0.75. Averaged with the right half,
    // that is red 63.75, green 95.625 and alpha 0.625.
    const SR_Colour expected = left * 0.5f + Premultiplied(0, 255, 0, 0.5f) * 0.5f;
    ExpectColour(sampling.FinalColour(0), expected);
}

TEST(SR_Sampling, NothingIsAddedWithoutAlphaOrOutsideAStencil)
{
    SR_Sampling sampling(4, 0, false, true, nullptr);
    SR_SamplingMask mask = FullMask();
    sampling.AddWithAlpha(0, mask, Premultiplied(255, 0, 0, 0));
    EXPECT_TRUE(sampling.IsEmpty());

    SR_MaskLine stencil(4, 0);
    stencil[1].state = SR_SamplingMask::Empty; // inverted stencil lines: empty means inside
    // Only pixel 1 is touched. Pixel 3 lies beyond the touched range and therefore counts as
    // outside, where the filtering mask is full.
    stencil.Touch(1, 1);
    sampling.PushMask(stencil);
    SR_SamplingMask outside = FullMask();
    sampling.ClipWithClippingPlane(3, outside);
    EXPECT_TRUE(outside.IsEmpty());
    SR_SamplingMask inside = FullMask();
    sampling.ClipWithClippingPlane(1, inside);
    EXPECT_TRUE(inside.IsFull());
    EXPECT_TRUE(sampling.GetFilteringMask(3).IsFull());
    sampling.PopMask();
}

TEST(SR_Sampling, ResetStartsAnEmptyRow)
{
    ExactSampling exact(2);
    SR_Sampling& sampling = exact.sampling;
    SR_SamplingMask mask = FullMask();
    sampling.AddWithAlpha(1, mask, Premultiplied(255, 0, 0, 0.5f));
    EXPECT_TRUE(sampling.ListsActive());
    // Reset must drop the fragments as well as the pixels, or the old row's transparency would
    // show in the new one.
    sampling.Reset(5);
    EXPECT_EQ(sampling.GetRow(), 5);
    EXPECT_TRUE(sampling.IsEmpty());
    EXPECT_FALSE(sampling.ListsActive());
    EXPECT_TRUE(sampling.GetPixel(1).coverage.IsEmpty());
}

// A pool block counts its fragments in 32 bits: a row of more than 65535 transparent pixels fills one block.
TEST(SR_Sampling, RowsWiderThanSixteenBitsKeepEveryFragment)
{
    const int width = 70000;
    ExactSampling exact(width);
    SR_Sampling& sampling = exact.sampling;
    for (int x = 0; x < width; ++x) {
        SR_SamplingMask mask = FullMask();
        sampling.AddWithAlpha(x, mask, Premultiplied(255, 0, 0, 0.5f));
    }
    // The columns on both sides of 65536 are where a 16-bit index would wrap and mix up fragments.
    // Each must still have its single fragment with an unmixed colour.
    for (int x : {0, 65535, 65536, width - 1}) {
        const SR_TransparencySubPixel* fragment = sampling.GetFragments(x);
        ASSERT_NE(fragment, nullptr) << x;
        EXPECT_EQ(fragment->next, nullptr) << x;
        ExpectColour(sampling.FinalColour(x), Premultiplied(255, 0, 0, 0.5f));
    }
}
