#include "graphics/bitmap/BM_FastResize.h"
#include "graphics/bitmap/BM_Util.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using Rgba32Map = BM_PixelMap<BM_PixelRgba32>;

void Fill(Rgba32Map& map, BM_PixelRgba32 pixel)
{
    for (uint32_t y = 0; y < map.GetHeight(); ++y)
        for (uint32_t x = 0; x < map.GetWidth(); ++x)
            *map.GetPixelAt(x, y) = pixel;
}

// One source line (a row, or a column when vertical) of `length` pixels, red
// 255 where `lit` says, shrunk to `target` pixels along that line; returns the
// target reds along the line.
std::vector<int> ShrinkLine(uint32_t length, uint32_t target, const std::vector<bool>& lit, bool vertical)
{
    Rgba32Map source(vertical ? 1 : length, vertical ? length : 1);
    for (uint32_t i = 0; i < length; ++i)
        source.GetPixelAt(vertical ? 0 : i, vertical ? i : 0)->m_red = lit[i] ? 255 : 0;
    Rgba32Map shrunk;
    Sg_FastResizeImpl(&source, vertical ? 1 : target, vertical ? target : 1, &shrunk, false);
    std::vector<int> reds;
    for (uint32_t i = 0; i < target; ++i)
        reds.push_back(shrunk.GetPixelAt(vertical ? 0 : i, vertical ? i : 0)->m_red);
    return reds;
}

struct SpanCase
{
    const char* m_name;
    uint32_t m_sourceSize;
    // Source index range [first, end) of every target pixel.
    std::vector<std::pair<uint32_t, uint32_t>> m_spans;
};

class FastResizeSpans : public testing::TestWithParam<std::tuple<SpanCase, bool>>
{
};

// Lighting exactly one target pixel's span must give that pixel full red and
// leave every other pixel black; one source pixel more or less shows.
TEST_P(FastResizeSpans, EachTargetPixelAveragesExactlyItsSpan)
{
    const auto& [spanCase, vertical] = GetParam();
    const auto target = static_cast<uint32_t>(spanCase.m_spans.size());
    for (uint32_t m = 0; m < target; ++m) {
        std::vector<bool> lit(spanCase.m_sourceSize, false);
        for (uint32_t i = spanCase.m_spans[m].first; i < spanCase.m_spans[m].second; ++i)
            lit[i] = true;
        const std::vector<int> reds = ShrinkLine(spanCase.m_sourceSize, target, lit, vertical);
        for (uint32_t other = 0; other < target; ++other)
            EXPECT_EQ(reds[other], other == m ? 255 : 0) << "span " << m << ", target pixel " << other;
    }
}

TEST_P(FastResizeSpans, SourcePixelsPastTheLastSpanAreNotUsed)
{
    const auto& [spanCase, vertical] = GetParam();
    const auto target = static_cast<uint32_t>(spanCase.m_spans.size());
    std::vector<bool> lit(spanCase.m_sourceSize, false);
    for (uint32_t i = spanCase.m_spans.back().second; i < spanCase.m_sourceSize; ++i)
        lit[i] = true;
    EXPECT_EQ(ShrinkLine(spanCase.m_sourceSize, target, lit, vertical), std::vector<int>(target, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FastResizeSpans,
    testing::Combine(testing::Values(SpanCase{"8to4", 8, {{0, 2}, {2, 4}, {4, 6}, {6, 8}}},
                                     SpanCase{"8to3", 8, {{0, 2}, {2, 5}, {5, 7}}},
                                     SpanCase{"5to3", 5, {{0, 1}, {1, 3}, {3, 4}}},
                                     SpanCase{"10to3", 10, {{0, 3}, {3, 6}, {6, 10}}},
                                     SpanCase{"1000to3", 1000, {{0, 333}, {333, 666}, {666, 1000}}}),
                     testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).m_name) + (std::get<1>(info.param) ? "Rows" : "Columns");
    });

TEST(FastResize, TargetPixelIsTheTruncatedMeanOfItsBlock)
{
    Rgba32Map source(2, 2);
    Fill(source, {2, 2, 2, 2});
    source.GetPixelAt(0, 0)->m_green = 1;
    Rgba32Map target;
    Sg_FastResizeImpl(&source, 1, 1, &target, false);
    EXPECT_EQ(target.GetPixelAt(0, 0)->m_green, 1); // (1 + 2 + 2 + 2) / 4
    EXPECT_EQ(target.GetPixelAt(0, 0)->m_red, 2);
}

TEST(FastResize, NoAlphaFlagMakesEveryTargetOpaque)
{
    BM_PixelMap<BM_PixelRgb24> source(4, 4);
    BM_PixelMap<BM_PixelBgra32> target;
    Sg_FastResizeImpl(&source, 2, 2, &target, true);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 2; ++x)
            EXPECT_EQ(target.GetPixelAt(x, y)->m_alpha, 255);
}

TEST(FastResize, AlphaIsAveragedWithoutTheNoAlphaFlag)
{
    BM_PixelMap<BM_PixelBgra32> source(2, 1);
    source.GetPixelAt(1, 0)->m_alpha = 255;
    Rgba32Map target;
    Sg_FastResizeImpl(&source, 1, 1, &target, false);
    EXPECT_EQ(target.GetPixelAt(0, 0)->m_alpha, 127);
}

TEST(FastResize, ChannelsLandInTheTargetTypesOrder)
{
    BM_PixelMap<BM_PixelBgr24> source(2, 2);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 2; ++x)
            *source.GetPixelAt(x, y) = BM_PixelBgr24{30, 20, 10}; // blue, green, red
    BM_PixelMap<BM_PixelBgra32> bgra;
    Sg_FastResizeImpl(&source, 1, 1, &bgra, true);
    const unsigned char* bytes = bgra.GetPixelBuffer();
    EXPECT_EQ((std::vector<int>{bytes[0], bytes[1], bytes[2], bytes[3]}), (std::vector<int>{30, 20, 10, 255}));
    Rgba32Map rgba;
    Sg_FastResizeImpl(&source, 1, 1, &rgba, true);
    bytes = rgba.GetPixelBuffer();
    EXPECT_EQ((std::vector<int>{bytes[0], bytes[1], bytes[2], bytes[3]}), (std::vector<int>{10, 20, 30, 255}));
}

TEST(FastResize, TargetOfTheRightSizeIsWrittenInPlaceKeepingItsPadding)
{
    Rgba32Map source(4, 2);
    Fill(source, {9, 9, 9, 9});
    std::vector<unsigned char> memory(2 * 12, 0xAB); // rows of 2 pixels and 4 bytes of padding
    Rgba32Map target(memory.data(), 2, 2, 12, false);
    Sg_FastResizeImpl(&source, 2, 2, &target, false);
    EXPECT_FALSE(target.OwnsBuffer());
    EXPECT_EQ(target.GetPixelBuffer(), memory.data());
    EXPECT_EQ(memory[0], 9);
    for (size_t row = 0; row < 2; ++row)
        for (size_t i = 8; i < 12; ++i)
            EXPECT_EQ(memory[row * 12 + i], 0xAB);
}

TEST(FastResize, ZeroTargetWidthGivesAnEmptyMapOfTheTargetHeight)
{
    Rgba32Map source(4, 4);
    Rgba32Map target(3, 3);
    Sg_FastResizeImpl(&source, 0, 2, &target, false);
    EXPECT_EQ(target.GetWidth(), 0u);
    EXPECT_EQ(target.GetHeight(), 2u);
    EXPECT_EQ(target.GetPixelBuffer(), nullptr);
}

// 4100 to 4096 leaves the last columns (and rows) without source pixels: they
// must neither divide by zero nor come out black.
TEST(FastResize, NearlyEqualLargeSizesFillTheColumnsNoSpanReaches)
{
    Rgba32Map source(4100, 2);
    Fill(source, {200, 100, 50, 255});
    Rgba32Map target;
    Sg_FastResizeImpl(&source, 4096, 1, &target, false);
    for (uint32_t x = 4090; x < 4096; ++x) {
        const BM_PixelRgba32 pixel = *target.GetPixelAt(x, 0);
        EXPECT_EQ((std::vector<int>{pixel.m_red, pixel.m_green, pixel.m_blue, pixel.m_alpha}),
                  (std::vector<int>{200, 100, 50, 255}))
            << "column " << x;
    }
}

TEST(FastResize, NearlyEqualLargeSizesFillTheRowsNoSpanReaches)
{
    Rgba32Map source(2, 4100);
    Fill(source, {200, 100, 50, 255});
    Rgba32Map target;
    Sg_FastResizeImpl(&source, 1, 4096, &target, false);
    for (uint32_t y = 4090; y < 4096; ++y)
        EXPECT_EQ(target.GetPixelAt(0, y)->m_red, 200) << "row " << y;
}

// 4200 x 4200 pixels of 255 sum to more than 32 bits hold.
TEST(FastResize, HugeBlocksAverageWithoutWrapping)
{
    BM_PixelMap<BM_PixelRgb24> source(4200, 4200);
    std::fill(source.GetPixelBuffer(), source.GetPixelBuffer() + source.GetBufferSize(), 255);
    Rgba32Map target;
    Sg_FastResizeImpl(&source, 1, 1, &target, true);
    EXPECT_EQ(target.GetPixelAt(0, 0)->m_red, 255);
}

TEST(FastResize, TwoThreadsShrinkAtOnceWithTheSameResults)
{
    constexpr int kMaps = 2;
    std::vector<Rgba32Map> sources;
    for (int i = 0; i < kMaps; ++i) {
        sources.emplace_back(301 + 40 * i, 257);
        for (uint32_t y = 0; y < sources[i].GetHeight(); ++y)
            for (uint32_t x = 0; x < sources[i].GetWidth(); ++x)
                *sources[i].GetPixelAt(x, y) = {uint8_t(x * 7 + i), uint8_t(y * 3), uint8_t(x ^ y), uint8_t(x + y)};
    }
    std::vector<Rgba32Map> alone(kMaps);
    for (int i = 0; i < kMaps; ++i)
        Sg_FastResizeImpl(&sources[i], 37 + 11 * i, 19 + 3 * i, &alone[i], false);

    std::vector<Rgba32Map> together(kMaps);
    std::vector<std::thread> threads;
    for (int i = 0; i < kMaps; ++i)
        threads.emplace_back([&, i] {
            for (int round = 0; round < 20; ++round)
                BM_Util::FastResize(sources[i], 37 + 11 * i, 19 + 3 * i, together[i]);
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < kMaps; ++i) {
        ASSERT_EQ(together[i].GetBufferSize(), alone[i].GetBufferSize());
        EXPECT_EQ(std::memcmp(together[i].GetPixelBuffer(), alone[i].GetPixelBuffer(), alone[i].GetBufferSize()), 0);
    }
}

} // namespace
