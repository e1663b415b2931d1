/*
 * Checks the BM_Util picture operations on small maps whose right result is either known by hand
 * or built by a second route through the same library. Pattern supplies pictures in which a
 * misplaced pixel shows, Channels compares single pixels and UtilBytes compares whole buffers. The
 * resampling tests mostly compute an expected map with a plain call and then require the special
 * case, such as strided rows, another pixel type or a map resized into itself, to give the same
 * bytes. Clipping and level stretching run from tables of cases.
 */
#include "graphics/bitmap/BM_Util.h"
#include "graphics/bitmap/BM_FastResize.h"
#include "graphics/bitmap/BM_PixelConversion.h"
#include "graphics/bitmap/BM_PixelValueAnnotation.h"
#include "graphics/bitmap/BM_RLECompressedGray8Bitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using UtilRgba32Map = BM_PixelMap<BM_PixelRgba32>;
using Gray8Map = BM_PixelMap<BM_PixelGray8>;

// Widening the bytes to int makes a failed comparison print numbers instead of characters. The
// order is red, green, blue, alpha, however the pixel type lays them out.
std::vector<int> Channels(const BM_PixelRgba32& pixel)
{
    return {pixel.m_red, pixel.m_green, pixel.m_blue, pixel.m_alpha};
}

// Copies the whole buffer with any row padding, so two maps match only when their padding agrees
// too.
template <class P> std::vector<unsigned char> UtilBytes(const BM_PixelMap<P>& map)
{
    return {map.GetPixelBuffer(), map.GetPixelBuffer() + map.GetBufferSize()};
}

// A picture with every pixel different, so that moved or mixed pixels show.
UtilRgba32Map Pattern(uint32_t width, uint32_t height)
{
    UtilRgba32Map map(width, height);
    // The casts wrap modulo 256: pixel (2, 3) becomes {29, 87, 6, 253}, while at x = 20, y = 0 red
    // is 260 - 256 = 4. Alpha alone tells 256 columns apart, and green tells 256 rows apart
    // because 29 is odd.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            *map.GetPixelAt(x, y) = {uint8_t(x * 13 + y), uint8_t(y * 29), uint8_t(x * y), uint8_t(255 - x)};
    return map;
}

// ---- rectangle copies and alpha planes ----

struct BlitCase
{
    // Becomes the suffix of the test name, so it must be unique within the table and hold letters
    // and digits only, as GoogleTest requires.
    const char* m_name;
    uint32_t m_destinationX, m_width, m_sourceX;
    uint32_t m_pixelsPerRow; // what the clipping leaves
};

class BitBltClipping : public testing::TestWithParam<BlitCase>
{
};

TEST_P(BitBltClipping, CopiesOnlyWhatFitsInBothMaps)
{
    const BlitCase& blit = GetParam();
    Gray8Map source(100, 10);
    // The destination starts at zero, so counting the 7s in a row gives the number of pixels
    // copied into it.
    std::fill(source.GetPixelBuffer(), source.GetPixelBuffer() + source.GetBufferSize(), 7);
    Gray8Map destination(100, 10);
    BM_Util::BitBlt(destination, blit.m_destinationX, 0, blit.m_width, 10, source, blit.m_sourceX, 0);
    for (uint32_t y = 0; y < 10; ++y) {
        uint32_t copied = 0;
        for (uint32_t x = 0; x < 100; ++x)
            copied += destination.GetPixelAt(x, y)->m_level == 7 ? 1 : 0;
        EXPECT_EQ(copied, blit.m_pixelsPerRow) << "row " << y;
    }
}

// SourceEdge has source columns 95 to 99 left, hence 5 pixels; DestinationEdge has columns 98 and
// 99, hence 2. The two cases with an origin at 150 matter because the coordinates are unsigned:
// 100 - 150 would wrap to a huge remaining width instead of going negative.
INSTANTIATE_TEST_SUITE_P(Rectangles, BitBltClipping,
                         testing::Values(BlitCase{"SourceEdge", 0, 10, 95, 5},
                                         BlitCase{"DestinationEdge", 98, 10, 0, 2}, BlitCase{"ZeroWidth", 0, 0, 0, 0},
                                         BlitCase{"SourceOriginOutside", 0, 10, 150, 0},
                                         BlitCase{"DestinationOriginOutside", 150, 10, 0, 0}),
                         [](const auto& info) { return std::string(info.param.m_name); });

TEST(BitBlt, CopiesPixelBytesUnchangedIncludingAlpha)
{
    const UtilRgba32Map source = Pattern(6, 4);
    UtilRgba32Map destination(6, 4);
    // Moves the 3 by 2 block at source (2, 1) to destination (1, 2). Its last pixel, source (4,
    // 2), therefore lands on (3, 3), and the two corners checked below pin down both offsets and
    // the size.
    BM_Util::BitBlt(destination, 1, 2, 3, 2, source, 2, 1);
    EXPECT_EQ(Channels(*destination.GetPixelAt(1, 2)), Channels(*source.GetPixelAt(2, 1)));
    EXPECT_EQ(Channels(*destination.GetPixelAt(3, 3)), Channels(*source.GetPixelAt(4, 2)));
    // Column 0 lies just left of the block and must still hold the zeros of a new map.
    EXPECT_EQ(Channels(*destination.GetPixelAt(0, 2)), (std::vector<int>{0, 0, 0, 0}));
}

TEST(AlphaPlane, GetAlphaCopiesTheFourthByte)
{
    BM_PixelMap<BM_PixelBgra32> source(2, 2);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 2; ++x)
            *source.GetPixelAt(x, y) = {10, 20, 30, 40};
    BM_PixelMap<BM_Pixel8> plane(3, 3);
    // The plane is larger than the block, so the alpha values fill (1, 1) to (2, 2) and the pixel
    // at (0, 0) shows whether the destination offset was honoured.
    BM_Util::GetAlpha(plane, 1, 1, 2, 2, source, 0, 0);
    EXPECT_EQ(plane.GetPixelAt(1, 1)->m_value, 40);
    EXPECT_EQ(plane.GetPixelAt(2, 2)->m_value, 40);
    EXPECT_EQ(plane.GetPixelAt(0, 0)->m_value, 0);
}

TEST(AlphaPlane, SetAlphaWritesOnlyTheAlphaByte)
{
    UtilRgba32Map map(1, 1);
    *map.GetPixelAt(0, 0) = {1, 2, 3, 4};
    BM_PixelMap<BM_Pixel8> plane(1, 1);
    plane.GetPixelAt(0, 0)->m_value = 7;
    BM_Util::SetAlpha(map, 0, 0, 1, 1, plane, 0, 0);
    EXPECT_EQ(Channels(*map.GetPixelAt(0, 0)), (std::vector<int>{1, 2, 3, 7}));
}

// ---- conversion ----

TEST(Convert, IntoAOneBitMapIsRefusedAndLeavesItUnchanged)
{
    const UtilRgba32Map source = Pattern(4, 4);
    BM_PixelMap<BM_Pixel1> destination(3, 3);
    // A marker byte: together with the width of 3, which differs from the source's 4, it shows
    // that the refusal comes before the destination is resized or written.
    destination.GetPixelBuffer()[0] = 0x5A;
    EXPECT_FALSE(BM_Util::Convert(static_cast<BM_Bitmap&>(destination), source));
    EXPECT_EQ(destination.GetWidth(), 3u);
    EXPECT_EQ(destination.GetPixelBuffer()[0], 0x5A);
}

template <class P> bool ConvertsInto()
{
    // Starts empty, so a size of 5 by 3 afterwards can only come from the conversion. When the
    // conversion is refused, the size is not looked at.
    BM_PixelMap<P> destination;
    const bool converted = BM_Util::Convert(static_cast<BM_Bitmap&>(destination), Pattern(5, 3));
    return converted && destination.GetWidth() == 5 && destination.GetHeight() == 3;
}

TEST(Convert, AnyBitmapGoesIntoEachOfTheTwelveMapTypes)
{
    EXPECT_TRUE(ConvertsInto<BM_PixelBgra32>());
    EXPECT_TRUE(ConvertsInto<BM_PixelRgba32>());
    EXPECT_TRUE(ConvertsInto<BM_PixelArgb32>());
    EXPECT_TRUE(ConvertsInto<BM_PixelGbar32>());
    EXPECT_TRUE(ConvertsInto<BM_PixelHsva32>());
    EXPECT_TRUE(ConvertsInto<BM_PixelBgr24>());
    EXPECT_TRUE(ConvertsInto<BM_PixelRgb24>());
    EXPECT_TRUE(ConvertsInto<BM_PixelHsv24>());
    EXPECT_TRUE(ConvertsInto<BM_PixelBgra16>());
    EXPECT_TRUE(ConvertsInto<BM_PixelArgb16>());
    EXPECT_TRUE(ConvertsInto<BM_Pixel8>());
    EXPECT_TRUE(ConvertsInto<BM_PixelGray8>());
    // Types outside the twelve are refused with false, like the one-bit map above.
    EXPECT_FALSE(ConvertsInto<BM_PixelRgba64>());
    EXPECT_FALSE(ConvertsInto<BM_Pixel4>());
}

TEST(Convert, RunLengthGreyDecompresses)
{
    Gray8Map grey(5, 2);
    // A single bright pixel inside a zero row breaks the run on both sides. Its left neighbour is
    // checked as well, since a run decoded one pixel too long or too short would shift the 99.
    grey.GetPixelAt(3, 1)->m_level = 99;
    const auto compressed = BM_RLECompressedGray8Bitmap::Create(grey);
    Gray8Map back;
    BM_Util::Convert(back, *compressed);
    EXPECT_EQ(back.GetPixelAt(3, 1)->m_level, 99);
    EXPECT_EQ(back.GetPixelAt(2, 1)->m_level, 0);
}

// ---- area-averaging resampling ----

TEST(Resize, HalvingTwoPixelsAddsTheFixedRoundingTerms)
{
    // The first pixel keeps the zeros of a new map, so the exact mean in each channel is 127.5.
    // Red and blue must come out as 127 but green and alpha as 128: the rounding differs by
    // channel, and replacing it with one common rule would change results.
    UtilRgba32Map source(2, 1);
    *source.GetPixelAt(1, 0) = {255, 255, 255, 255};
    UtilRgba32Map destination;
    BM_Util::Resize(&source, 1, 1, &destination);
    EXPECT_EQ(Channels(*destination.GetPixelAt(0, 0)), (std::vector<int>{127, 128, 127, 128}));
}

TEST(Resize, EnlargingOnePixelCopiesItUnchanged)
{
    UtilRgba32Map source(1, 1);
    *source.GetPixelAt(0, 0) = {11, 22, 33, 44};
    UtilRgba32Map destination;
    BM_Util::Resize(&source, 3, 1, &destination);
    for (uint32_t x = 0; x < 3; ++x)
        EXPECT_EQ(Channels(*destination.GetPixelAt(x, 0)), (std::vector<int>{11, 22, 33, 44}));
}

TEST(Resize, UniformPicturesStayUniformAtAnySize)
{
    UtilRgba32Map source(7, 5);
    for (uint32_t y = 0; y < 5; ++y)
        for (uint32_t x = 0; x < 7; ++x)
            *source.GetPixelAt(x, y) = {100, 150, 200, 250};
    // The sizes shrink both ways, enlarge both ways, change the height alone and change the width
    // alone. The weights must add up exactly in each, or the level would drift by one.
    for (auto [width, height] : {std::pair{3u, 2u}, {13u, 11u}, {7u, 2u}, {2u, 5u}}) {
        UtilRgba32Map destination;
        BM_Util::Resize(&source, width, height, &destination);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                ASSERT_EQ(Channels(*destination.GetPixelAt(x, y)), (std::vector<int>{100, 150, 200, 250}))
                    << width << "x" << height << " at " << x << "," << y;
    }
}

// Maps over foreign memory may have rows longer than their pixels: reading or
// writing them as packed rows would mix rows up.
TEST(Resize, StridedMapsAreReadAndWrittenRowByRow)
{
    const UtilRgba32Map packed = Pattern(9, 7);
    // Each row takes 48 bytes, 36 of pixels and 12 of padding. The 0xEE filler would change the
    // averages if the padding were read as pixels.
    const uint32_t sourceRowBytes = 9 * 4 + 12;
    std::vector<unsigned char> sourceMemory(size_t(sourceRowBytes) * 7, 0xEE);
    for (uint32_t y = 0; y < 7; ++y)
        std::memcpy(sourceMemory.data() + y * sourceRowBytes, packed.GetPixelAt(0, y), 9 * 4);
    const UtilRgba32Map strided(sourceMemory.data(), 9, 7, sourceRowBytes, false);

    // Covers shrinking both ways, one direction at a time, the unchanged size and enlarging, since
    // a shortcut for an unchanged direction has to respect the row length as well.
    for (auto [width, height] : {std::pair{4u, 3u}, {9u, 3u}, {4u, 7u}, {9u, 7u}, {15u, 10u}}) {
        UtilRgba32Map expected;
        BM_Util::Resize(&packed, width, height, &expected);
        // For a width of 4 this gives 24 bytes per row, of which the last 8 must stay 0xCD.
        const uint32_t targetRowBytes = width * 4 + 8;
        std::vector<unsigned char> targetMemory(size_t(targetRowBytes) * height, 0xCD);
        UtilRgba32Map target(targetMemory.data(), width, height, targetRowBytes, false);
        BM_Util::Resize(&strided, width, height, &target);
        for (uint32_t y = 0; y < height; ++y) {
            // Compares pixel bytes only, because the two maps have different row lengths.
            EXPECT_EQ(std::memcmp(target.GetPixelAt(0, y), expected.GetPixelAt(0, y), width * 4), 0)
                << width << "x" << height << " row " << y;
            for (uint32_t i = width * 4; i < targetRowBytes; ++i)
                ASSERT_EQ(targetMemory[y * targetRowBytes + i], 0xCD) << "padding of row " << y;
        }
    }
}

TEST(Resize, EmptySourceGivesAZeroFilledDestination)
{
    // There is nothing to average here, yet the destination must still get its requested size,
    // with 24 zero bytes.
    const UtilRgba32Map source;
    UtilRgba32Map destination;
    BM_Util::Resize(&source, 3, 2, &destination);
    ASSERT_EQ(destination.GetWidth(), 3u);
    EXPECT_EQ(UtilBytes(destination), std::vector<unsigned char>(3 * 2 * 4, 0));
}

TEST(Resize, AMapResizedIntoItselfKeepsItsPicture)
{
    const UtilRgba32Map original = Pattern(8, 6);
    UtilRgba32Map expected;
    BM_Util::Resize(&original, 5, 4, &expected);
    UtilRgba32Map map = original;
    // Source and destination are the same object: giving the destination its new size before the
    // averaging is done would destroy pixels still to be read.
    BM_Util::Resize(&map, 5, 4, &map);
    EXPECT_EQ(UtilBytes(map), UtilBytes(expected));
}

TEST(Resize, SameSizeOnlyConverts)
{
    BM_PixelMap<BM_PixelRgb24> source(4, 4);
    *source.GetPixelAt(2, 3) = {1, 2, 3};
    UtilRgba32Map destination;
    // With an unchanged size nothing is averaged. The source has no alpha, so the converted pixel
    // becomes opaque with 255.
    BM_Util::Resize(source, 4, 4, destination);
    EXPECT_EQ(Channels(*destination.GetPixelAt(2, 3)), (std::vector<int>{1, 2, 3, 255}));
}

TEST(Resize, AnyBitmapGoesThroughRgba32IntoTheDestinationType)
{
    const UtilRgba32Map pattern = Pattern(8, 6);
    BM_PixelMap<BM_PixelBgra32> source;
    BM_Util::Convert(static_cast<BM_Bitmap&>(source), pattern);
    // Builds the expected bytes by hand in the same order of steps: resample as RGBA first,
    // convert to the final type afterwards. The order matters because both steps may round.
    UtilRgba32Map resized;
    BM_Util::Resize(&pattern, 5, 3, &resized);
    BM_PixelMap<BM_PixelRgb24> expected;
    BM_Util::Convert(expected, static_cast<const BM_Bitmap&>(resized));

    BM_PixelMap<BM_PixelRgb24> destination;
    BM_Util::Resize(source, 5, 3, destination);
    EXPECT_EQ(UtilBytes(destination), UtilBytes(expected));
}

TEST(FastResize, EnlargingInEitherDirectionGoesThroughResize)
{
    BM_PixelMap<BM_PixelBgra32> source;
    BM_Util::Convert(static_cast<BM_Bitmap&>(source), Pattern(100, 50));
    UtilRgba32Map expected;
    // The width grows from 100 to 120 while the height halves, so one growing direction is enough
    // to require the result of Resize.
    BM_Util::Resize(source, 120, 25, expected);
    UtilRgba32Map destination;
    BM_Util::FastResize(source, 120, 25, destination);
    EXPECT_EQ(UtilBytes(destination), UtilBytes(expected));
}

TEST(FastResize, ShrinkingIntoAnotherTypeConvertsTheBoxAverage)
{
    BM_PixelMap<BM_PixelBgr24> source;
    BM_Util::Convert(static_cast<BM_Bitmap&>(source), Pattern(40, 30));
    BM_PixelMap<BM_PixelBgra32> shrunk;
    // Shrinks into a 32-bit map first and converts that to grey. FastResize must give the same
    // bytes; 40 to 7 is not a whole ratio, so boxes do not line up with source pixels.
    Sg_FastResizeImpl(&source, 7, 5, &shrunk, true);
    Gray8Map expected;
    BM_Util::Convert(static_cast<BM_Bitmap&>(expected), shrunk);

    Gray8Map destination;
    BM_Util::FastResize(source, 7, 5, destination);
    EXPECT_EQ(UtilBytes(destination), UtilBytes(expected));
}

// ---- thresholding, inverting, flipping, level stretching ----

TEST(Thresholding, SetsBitsAtOrAboveTheThresholdLeftmostPixelHighest)
{
    Gray8Map grey(4, 1);
    const uint8_t levels[] = {0, 127, 128, 255};
    for (uint32_t x = 0; x < 4; ++x)
        grey.GetPixelAt(x, 0)->m_level = levels[x];
    BM_PixelMap<BM_Pixel1> bits(4, 1);
    bits.GetPixelBuffer()[0] = 0x0F; // bits past the width keep their values
    // The four pixels give 0, 0, 1, 1, stored from the highest bit down as 0x30. The untouched low
    // half 0x0F completes the 0x3F. The map already has the size of the source, so its buffer is
    // kept.
    BM_Util::Thresholding(bits, grey, 128);
    EXPECT_EQ(bits.GetPixelBuffer()[0], 0x3F);
}

TEST(Thresholding, ColourSourcesAreTestedThroughTheirGreyLevel)
{
    // Only the middle channel is set. A plain mean of the channels would be 66 and miss the
    // threshold of 100, so the test also needs a grey level that weights green more strongly.
    BM_PixelMap<BM_PixelRgb24> colour(2, 2);
    *colour.GetPixelAt(1, 1) = {0, 200, 0};
    BM_PixelMap<BM_Pixel1> bits;
    BM_Util::Thresholding(bits, colour, 100);
    ASSERT_EQ(bits.GetWidth(), 2u);
    // The mask keeps the two pixels inside the width. Pixel (1, 1) is the second highest bit of
    // the second row, which starts one row size further on.
    EXPECT_EQ(bits.GetPixelBuffer()[0] & 0xC0, 0x00);
    EXPECT_EQ(bits.GetPixelBuffer()[bits.GetRowByteSize()] & 0xC0, 0x40);
}

TEST(Invert, TwiceRestoresTheBufferAndAnnotationsStayReadable)
{
    UtilRgba32Map map = Pattern(3, 2);
    BM_PixelValueAnnotation<uint8_t, BM_Bitmap::AnnotationLowLevel> low(map, 17);
    map.AppendAnnotation(&low);
    const std::vector<unsigned char> before(map.GetPixelBuffer(), map.GetPixelBuffer() + map.GetBufferSize());
    BM_Util::Invert(map);
    // The ~ works on int, so without the cast ~0 would be -1 and could not equal the byte 255.
    EXPECT_EQ(map.GetPixelBuffer()[0], static_cast<unsigned char>(~before[0]));
    // The second annotation object is built with 0 but must report 17, which shows that the value
    // is taken from the map and was not inverted with the pixels.
    EXPECT_EQ((BM_PixelValueAnnotation<uint8_t, BM_Bitmap::AnnotationLowLevel>(map, 0).GetValue()), 17);
    BM_Util::Invert(map);
    EXPECT_EQ(std::vector<unsigned char>(map.GetPixelBuffer(), map.GetPixelBuffer() + map.GetBufferSize()), before);
}

TEST(HorizontalFlip, ReversesTheRowsPaddingIncluded)
{
    BM_PixelMap<BM_PixelRgb24> map(1, 3); // 3 pixel bytes and 1 padding byte per row
    for (uint32_t y = 0; y < 3; ++y)
        std::fill_n(map.GetPixelBuffer() + y * 4, 4, static_cast<unsigned char>(y + 1));
    // Top and bottom rows change places and the middle one stays. The pixels within a row keep
    // their order, as the single-row test below shows.
    BM_Util::HorizontalFlipBitmap(map);
    EXPECT_EQ(UtilBytes(map), (std::vector<unsigned char>{3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1}));
}

TEST(HorizontalFlip, SingleRowAndEmptyMapsStayAsTheyAre)
{
    UtilRgba32Map row = Pattern(5, 1);
    const auto before = UtilBytes(row);
    BM_Util::HorizontalFlipBitmap(row);
    EXPECT_EQ(UtilBytes(row), before);
    UtilRgba32Map empty;
    BM_Util::HorizontalFlipBitmap(empty);
    EXPECT_EQ(empty.GetPixelBuffer(), nullptr);
}

struct LevelCase
{
    const char* m_name;
    uint8_t m_low, m_high;
    std::vector<std::pair<int, int>> m_levels; // input level, output level
};

class AdjustMinMaxScale : public testing::TestWithParam<LevelCase>
{
};

TEST_P(AdjustMinMaxScale, RemapsLevelsThroughTheTable)
{
    const LevelCase& levelCase = GetParam();
    // One row with one pixel per table entry, so x indexes both the map and the expected levels.
    Gray8Map map(static_cast<uint32_t>(levelCase.m_levels.size()), 1);
    for (uint32_t x = 0; x < map.GetWidth(); ++x)
        map.GetPixelAt(x, 0)->m_level = static_cast<uint8_t>(levelCase.m_levels[x].first);
    BM_Util::AdjustMinMaxScale(&map, levelCase.m_low, levelCase.m_high, 0, 255);
    for (uint32_t x = 0; x < map.GetWidth(); ++x)
        EXPECT_EQ(map.GetPixelAt(x, 0)->m_level, levelCase.m_levels[x].second)
            << "level " << levelCase.m_levels[x].first;
}

// In Narrow the step is 255 / 10 = 25.5 and the results fit a half-step offset: level 100 gives
// 0.5 * 25.5 = 12, level 109 gives 9.5 * 25.5 = 242, and 110 is capped at 255. With equal limits
// of 50 the limit itself turns white, but with both at 255 even level 255 turns black.
INSTANTIATE_TEST_SUITE_P(
    Levels, AdjustMinMaxScale,
    testing::Values(LevelCase{"FullRange", 0, 255, {{0, 0}, {1, 1}, {128, 128}, {254, 254}, {255, 255}}},
                    LevelCase{"LowAt255", 255, 255, {{0, 0}, {200, 0}, {255, 0}}},
                    LevelCase{"Narrow", 100, 110, {{0, 0}, {99, 0}, {100, 12}, {109, 242}, {110, 255}, {200, 255}}},
                    LevelCase{"HighNotAboveLow", 50, 50, {{49, 0}, {50, 255}, {51, 255}}}),
    [](const auto& info) { return std::string(info.param.m_name); });

} // namespace
