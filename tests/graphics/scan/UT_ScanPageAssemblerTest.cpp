/*
 * Feeds hand-made scanner frames to the page assembler and checks the picture that comes out. Each
 * page follows the same path: BeginFrame accepts or refuses a layout, AddData takes the bytes in
 * pieces of whatever size, EndFrame closes the frame, and TakePicture hands over the bitmap. The
 * constructor's flag says whether the listener wants grey, which decides the pixel kind expected
 * at the end. No scanner service is involved, so odd layouts can be tried freely.
 */
#include "graphics/scan/UT_ScanPageAssembler.h"

#include "graphics/bitmap/BM_Pixel1.h"
#include "graphics/bitmap/BM_PixelGray8.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgb24.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// The row size is passed separately and not derived from pixels and depth, so that tests can
// describe padded, short or senseless rows. Frames are the last of their page unless told
// otherwise.
SANE_Parameters Frame(int format, int depth, int pixels, int rowBytes, int lines, bool last = true)
{
    SANE_Parameters parameters{};
    // Stored as the scanner would: any number, listed kind or not.
    std::memcpy(&parameters.format, &format, sizeof format);
    parameters.last_frame = last ? SANE_TRUE : SANE_FALSE;
    parameters.depth = depth;
    parameters.pixels_per_line = pixels;
    parameters.bytes_per_line = rowBytes;
    parameters.lines = lines;
    return parameters;
}

// The samples are copied in the machine's own byte order, which is how SANE delivers 16-bit data,
// so the expected high bytes hold on every platform.
std::vector<unsigned char> Samples16(std::initializer_list<uint16_t> samples)
{
    std::vector<unsigned char> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), std::data(samples), bytes.size());
    return bytes;
}

// The result is borrowed from the picture, which must stay alive while it is used. A wrong pixel
// kind gives null and a failure that does not stop the test; callers therefore assert on the
// pointer before reading through it.
template <class P> BM_PixelMap<P>* As(std::unique_ptr<BM_UncompressedBitmap> const& picture)
{
    auto* map = dynamic_cast<BM_PixelMap<P>*>(picture.get());
    EXPECT_NE(map, nullptr);
    return map;
}

void Feed(UT_ScanPageAssembler& assembler, std::vector<unsigned char> const& bytes)
{
    assembler.AddData(bytes.data(), bytes.size());
}

} // namespace

TEST(UT_ScanPageAssembler, LineArtIsInvertedIntoWhiteBitsWithPaddingCleared)
{
    UT_ScanPageAssembler assembler(false);
    ASSERT_TRUE(assembler.BeginFrame(Frame(SANE_FRAME_GRAY, 1, 10, 2, 1)));
    // The scanner's set bits are black: pixels 0, 2 and 9; the last six bits are padding.
    Feed(assembler, {0xA0, 0x7F});
    assembler.EndFrame();
    ASSERT_TRUE(assembler.IsComplete());
    auto picture = assembler.TakePicture();
    auto* map = As<BM_Pixel1>(picture);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->GetWidth(), 10u);
    EXPECT_EQ(map->GetHeight(), 1u);
    // 0xA0 inverts to 0x5F, and 0x7F to 0x80: pixel 8 is white, pixel 9 black, and the six padding
    // bits are 0.
    EXPECT_EQ(map->GetPixelBuffer()[0], 0x5F);
    EXPECT_EQ(map->GetPixelBuffer()[1], 0x80);
}

TEST(UT_ScanPageAssembler, LineArtForGreyListenerIsBlackAndWhiteOnly)
{
    UT_ScanPageAssembler assembler(true);
    ASSERT_TRUE(assembler.BeginFrame(Frame(SANE_FRAME_GRAY, 1, 9, 2, 1)));
    // Nine pixels need a second byte, so the step from one byte to the next is covered too: 0xA0
    // makes pixels 0 and 2 black, 0x80 makes pixel 8 black.
    Feed(assembler, {0xA0, 0x80});
    assembler.EndFrame();
    auto picture = assembler.TakePicture();
    auto* map = As<BM_PixelGray8>(picture);
    ASSERT_TRUE(map);
    const std::array<uint8_t, 9> expected{0, 255, 0, 255, 255, 255, 255, 255, 0};
    for (unsigned x = 0; x < expected.size(); ++x)
        EXPECT_EQ(map->GetPixelAt(x, 0)->m_level, expected[x]) << "pixel " << x;
}

TEST(UT_ScanPageAssembler, SixteenBitGreyKeepsTheHighByte)
{
    UT_ScanPageAssembler assembler(false);
    ASSERT_TRUE(assembler.BeginFrame(Frame(SANE_FRAME_GRAY, 16, 2, 4, 1)));
    // The low byte is cut off, not rounded.
    Feed(assembler, Samples16({0x1234, 0xFFEE}));
    assembler.EndFrame();
    auto picture = assembler.TakePicture();
    auto* map = As<BM_PixelGray8>(picture);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->GetPixelAt(0, 0)->m_level, 0x12);
    EXPECT_EQ(map->GetPixelAt(1, 0)->m_level, 0xFF);
}

TEST(UT_ScanPageAssembler, ColourForGreyListenerTakesTheBrightestChannel)
{
    for (int depth : {8, 16}) {
        UT_ScanPageAssembler assembler(true);
        // One pixel of three channels takes 3 bytes at depth 8 and 6 bytes at depth 16.
        ASSERT_TRUE(assembler.BeginFrame(Frame(SANE_FRAME_RGB, depth, 1, 3 * depth / 8, 1)));
        if (depth == 8)
            Feed(assembler, {10, 200, 30});
        else
            Feed(assembler, Samples16({0x0AFF, 0xC801, 0x1EFF}));
        assembler.EndFrame();
        auto picture = assembler.TakePicture();
        auto* map = As<BM_PixelGray8>(picture);
        ASSERT_TRUE(map);
        // 0xC801 gives 200, the same as the 8-bit case. The weaker channels have 0xFF as their low
        // byte, so an assembler that looked at low bytes would answer 255 instead.
        EXPECT_EQ(map->GetPixelAt(0, 0)->m_level, 200) << "depth " << depth;
    }
}

TEST(UT_ScanPageAssembler, SixteenBitColourKeepsTheHighBytes)
{
    UT_ScanPageAssembler assembler(false);
    ASSERT_TRUE(assembler.BeginFrame(Frame(SANE_FRAME_RGB, 16, 1, 6, 1)));
    Feed(assembler, Samples16({0x0A01, 0xC802, 0x1E03}));
    assembler.EndFrame();
    auto picture = assembler.TakePicture();
    auto* map = As<BM_PixelRgb24>(picture);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->GetPixelAt(0, 0)->m_red, 0x0A);
    EXPECT_EQ(map->GetPixelAt(0, 0)->m_green, 0xC8);
    EXPECT_EQ(map->GetPixelAt(0, 0)->m_blue, 0x1E);
}

TEST(UT_ScanPageAssembler, ThreePassFramesMakeOneColourPageInAnyOrder)
{
    std::array<SANE_Frame, 3> order{SANE_FRAME_RED, SANE_FRAME_GREEN, SANE_FRAME_BLUE};
    // next_permutation goes through all six orders only when it starts from the sorted one; from
    // another start the loop would end early.
    std::sort(order.begin(), order.end());
    do {
        for (bool grey : {false, true}) {
            UT_ScanPageAssembler assembler(grey);
            for (size_t i = 0; i < order.size(); ++i) {
                // Only the third frame is marked as the last, and the page must not count as
                // complete before that frame has ended.
                ASSERT_TRUE(assembler.BeginFrame(Frame(order[i], 8, 2, 2, 1, i == 2)));
                const unsigned char value = order[i] == SANE_FRAME_RED ? 10 : order[i] == SANE_FRAME_GREEN ? 200 : 30;
                // The second pixel is one brighter than the first, so the checks on pixel 1 also
                // show that the pixels keep their places within a channel: 11, 201 and 31.
                Feed(assembler, {value, static_cast<unsigned char>(value + 1)});
                assembler.EndFrame();
                EXPECT_EQ(assembler.IsComplete(), i == 2);
            }
            auto picture = assembler.TakePicture();
            if (grey) {
                auto* map = As<BM_PixelGray8>(picture);
                ASSERT_TRUE(map);
                // In grey the brightest channel must win over all three passes, whichever came
                // last: the maximum of 11, 201 and 31.
                EXPECT_EQ(map->GetPixelAt(1, 0)->m_level, 201);
            } else {
                auto* map = As<BM_PixelRgb24>(picture);
                ASSERT_TRUE(map);
                EXPECT_EQ(map->GetPixelAt(1, 0)->m_red, 11);
                EXPECT_EQ(map->GetPixelAt(1, 0)->m_green, 201);
                EXPECT_EQ(map->GetPixelAt(1, 0)->m_blue, 31);
            }
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(UT_ScanPageAssembler, PageOfUnknownHeightGrowsWithTheRowsInAnyPieces)
{
    const int width = 5;
    const int rows = 203;
    std::vector<unsigned char> bytes(size_t(width) * rows);
    // The values wrap at 256. As 7 shares no factor with 256, they repeat only after 256 bytes, so
    // neighbouring rows differ and a shifted row is noticed.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    // Pieces of 1 and 3 bytes cut through the rows of 5, a piece of 5 is exactly one row, 64 bytes
    // hold twelve rows and the start of another, and the last size sends all 1015 bytes at once.
    for (size_t piece : {size_t(1), size_t(3), size_t(5), size_t(64), bytes.size()}) {
        UT_ScanPageAssembler assembler(false);
        ASSERT_TRUE(assembler.BeginFrame(Frame(SANE_FRAME_GRAY, 8, width, width, -1)));
        EXPECT_EQ(assembler.GetRowsTotal(), -1);
        // The last piece may be short: 1015 bytes in pieces of 64 end with one of 55.
        for (size_t at = 0; at < bytes.size(); at += piece)
            assembler.AddData(bytes.data() + at, std::min(piece, bytes.size() - at));
        EXPECT_EQ(assembler.GetRowsDone(), rows);
        assembler.EndFrame();
        auto picture = assembler.TakePicture();
        auto* map = As<BM_PixelGray8>(picture);
        ASSERT_TRUE(map);
        ASSERT_EQ(map->GetHeight(), unsigned(rows)) << "piece " << piece;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(map->GetPixelAt(x, y)->m_level, bytes[size_t(y) * width + x]) << x << "," << y;
    }
}

TEST(UT_ScanPageAssembler, PageOfUnknownHeightWithoutRowsGivesNoPicture)
{
    UT_ScanPageAssembler assembler(false);
    ASSERT_TRUE(assembler.BeginFrame(Frame(SANE_FRAME_GRAY, 8, 4, 4, -1)));
    Feed(assembler, {1, 2, 3}); // less than a row
    assembler.EndFrame();
    // A page without one full row yields null, not a bitmap of height 0.
    EXPECT_EQ(assembler.TakePicture(), nullptr);
}

TEST(UT_ScanPageAssembler, ScannerRowLongerThanThePictureRowWritesOnlyThePictureRow)
{
    // Three grey pixels in rows of 100 bytes: the rest of each scanner row is
    // padding that must not spill into the next row of the picture.
    UT_ScanPageAssembler assembler(false);
    ASSERT_TRUE(assembler.BeginFrame(Frame(SANE_FRAME_GRAY, 8, 3, 100, 2)));
    std::vector<unsigned char> bytes(200, 0xEE);
    bytes[0] = 1, bytes[1] = 2, bytes[2] = 3, bytes[100] = 4, bytes[101] = 5, bytes[102] = 6;
    Feed(assembler, bytes);
    assembler.EndFrame();
    auto picture = assembler.TakePicture();
    auto* map = As<BM_PixelGray8>(picture);
    ASSERT_TRUE(map);
    // Three one-byte pixels are filled up to a row of 4 bytes, so reading x = 3 below lands on the
    // padding byte of the picture's own row. It must be 0, not the 0xEE of the scanner's padding.
    EXPECT_EQ(map->GetRowByteSize(), 4u);
    EXPECT_EQ(map->GetPixelAt(0, 1)->m_level, 4);
    EXPECT_EQ(map->GetPixelAt(2, 1)->m_level, 6);
    EXPECT_EQ(map->GetPixelAt(3, 0)->m_level, 0) << "row padding stays clear";
}

TEST(UT_ScanPageAssembler, ScannerRowShorterThanItsPixelsConvertsOnlyThePixelsItHolds)
{
    struct Case
    {
        SANE_Frame format;
        int depth;
        int rowBytes;    // fewer than the ten pixels need
        unsigned filled; // pixels the row holds
    };
    // The filled counts are whole pixels only: 6 bytes hold three 2-byte samples, 7 bytes hold two
    // 3-byte pixels with one byte over, 13 bytes hold two 6-byte pixels with one over, and one
    // byte of line art holds 8 pixels.
    const Case cases[] = {
        {SANE_FRAME_GRAY, 16, 6, 3},
        {SANE_FRAME_RGB, 8, 7, 2},
        {SANE_FRAME_RGB, 16, 13, 2},
        {SANE_FRAME_GRAY, 1, 1, 8},
    };
    for (Case const& c : cases) {
        // With a grey listener every case ends in the same pixel kind, so one check serves them
        // all.
        UT_ScanPageAssembler assembler(true);
        ASSERT_TRUE(assembler.BeginFrame(Frame(c.format, c.depth, 10, c.rowBytes, 2)));
        // All white in the scanner's terms (line art: all bits clear).
        const std::vector<unsigned char> bytes(size_t(c.rowBytes) * 2, c.depth == 1 ? 0x00 : 0xFF);
        Feed(assembler, bytes);
        assembler.EndFrame();
        auto picture = assembler.TakePicture();
        auto* map = As<BM_PixelGray8>(picture);
        ASSERT_TRUE(map);
        for (unsigned y = 0; y < 2; ++y)
            for (unsigned x = 0; x < 10; ++x)
                EXPECT_EQ(map->GetPixelAt(x, y)->m_level, x < c.filled ? 255 : 0)
                    << "format " << c.format << " depth " << c.depth << " pixel " << x;
    }
}

TEST(UT_ScanPageAssembler, RowsPastAKnownHeightAreDropped)
{
    UT_ScanPageAssembler assembler(false);
    ASSERT_TRUE(assembler.BeginFrame(Frame(SANE_FRAME_RGB, 8, 2, 6, 2)));
    // Five rows arrive for a frame announced with two; the extra three must neither be written nor
    // counted.
    Feed(assembler, std::vector<unsigned char>(6 * 5, 0x7F));
    EXPECT_EQ(assembler.GetRowsDone(), 2);
    assembler.EndFrame();
    auto picture = assembler.TakePicture();
    auto* map = As<BM_PixelRgb24>(picture);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->GetHeight(), 2u);
    EXPECT_EQ(map->GetPixelAt(1, 1)->m_blue, 0x7F);
}

TEST(UT_ScanPageAssembler, RefusesLayoutsItCannotMakeAPictureOf)
{
    const SANE_Parameters refused[] = {
        Frame(SANE_FRAME_RGB, 1, 8, 3, 4),        // colour line art
        Frame(SANE_FRAME_RED, 1, 8, 1, 4, false), // colour line art, three-pass
        Frame(SANE_FRAME_GRAY, 4, 8, 4, 4),       // a depth scanners do not send
        Frame(SANE_FRAME_GRAY, 8, 0, 4, 4),       // no pixels
        Frame(SANE_FRAME_GRAY, 8, 4, 0, 4),       // no bytes
        Frame(SANE_FRAME_GRAY, 8, 4, -4, 4),      // negative row size
        Frame(SANE_FRAME_GRAY, 8, 4, 4, 0),       // no rows
        Frame(SANE_FRAME_GRAY, 8, 4, 4, -2),      // a height that is neither known nor unknown
        Frame(99, 8, 4, 4, 4),                    // a frame kind of a later standard
        Frame(SANE_FRAME_GRAY, 8, 4, 1 << 30, 4), // an absurd row
    };
    // A layout must be refused for both kinds of listener: the wish for grey does not make colour
    // line art acceptable.
    for (bool grey : {false, true}) {
        for (size_t i = 0; i < std::size(refused); ++i) {
            UT_ScanPageAssembler assembler(grey);
            EXPECT_FALSE(assembler.BeginFrame(refused[i])) << "case " << i << " grey " << grey;
            // After a refused frame there is no picture to take, not even an empty one.
            EXPECT_EQ(assembler.TakePicture(), nullptr);
        }
    }
}

TEST(UT_ScanPageAssembler, LaterFramesMustBelongToTheSameThreePassPage)
{
    struct Case
    {
        SANE_Parameters first;
        SANE_Parameters second;
    };
    // In turn: grey followed by a colour pass, a colour pass followed by grey, then another width,
    // another depth and another height. In the last case the first pass had an unknown height and
    // received two rows; a second pass announcing two rows is refused all the same.
    const Case cases[] = {
        {Frame(SANE_FRAME_GRAY, 8, 4, 4, 2, false), Frame(SANE_FRAME_RED, 8, 4, 4, 2)},
        {Frame(SANE_FRAME_RED, 8, 4, 4, 2, false), Frame(SANE_FRAME_GRAY, 8, 4, 4, 2)},
        {Frame(SANE_FRAME_RED, 8, 4, 4, 2, false), Frame(SANE_FRAME_GREEN, 8, 5, 5, 2)},
        {Frame(SANE_FRAME_RED, 8, 4, 4, 2, false), Frame(SANE_FRAME_GREEN, 16, 4, 8, 2)},
        {Frame(SANE_FRAME_RED, 8, 4, 4, 2, false), Frame(SANE_FRAME_GREEN, 8, 4, 4, 3)},
        {Frame(SANE_FRAME_RED, 8, 4, 4, -1, false), Frame(SANE_FRAME_GREEN, 8, 4, 4, 2)},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        UT_ScanPageAssembler assembler(false);
        ASSERT_TRUE(assembler.BeginFrame(cases[i].first));
        // Eight bytes are two full rows of 4, so the first frame has all its data and the refusal
        // below is due to the second layout alone.
        Feed(assembler, std::vector<unsigned char>(8, 1));
        assembler.EndFrame();
        EXPECT_FALSE(assembler.BeginFrame(cases[i].second)) << "case " << i;
    }
}
