/*
 * Checks the fade, decontrast and blend functions on images small enough to write out as pixel
 * lists. Row turns a list of ARGB values into a one-row image, the function changes that image in
 * place, and Pixels reads it back for comparison. The expected values also pin down that alpha is
 * kept and that unsuitable images stay untouched. The last test compares a whole picture with its
 * pixels faded one at a time.
 */
#include "uikit/painting/GUT_ImageTools.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A one-row ARGB image of the given pixels; the first is the fade's reference.
QImage Row(std::vector<unsigned int> const& pixels)
{
    QImage image(int(pixels.size()), 1, QImage::Format_ARGB32);
    for (int x = 0; x < int(pixels.size()); ++x) {
        image.setPixel(x, 0, pixels[std::size_t(x)]);
    }
    return image;
}

std::vector<unsigned int> Pixels(QImage const& image)
{
    std::vector<unsigned int> pixels;
    for (int x = 0; x < image.width(); ++x) {
        pixels.push_back(image.pixel(x, 0));
    }
    return pixels;
}

// The pixels before and after belong together by position, and the name appears in the failure
// message.
struct PixelCase
{
    char const* name;
    std::vector<unsigned int> before;
    std::vector<unsigned int> after;
};

} // namespace

TEST(GUT_ImageToolsTest, OneColourFadeMovesTheReferenceTowardTheColour)
{
    // The expected channels follow two straight lines through the reference. With 100 going to 76,
    // a channel of 50 below it becomes 50 * 76 / 100 = 38 (0x26), and 200 above it becomes 255 -
    // 55 * 179 / 155 = 191 (0xbf). The ends 0 and 255 stay where they are.
    PixelCase const cases[] = {
        // Reference grey 100 toward 0x808080: the strength caps at 0.6, the reference lands on 76.
        {"grey reference",
         {0xff646464, 0xff000000, 0xffffffff, 0x80c83264},
         {0xff4c4c4c, 0xff000000, 0xffffffff, 0x80bf264c}},
        // A reference channel at 255 has no room above it: that channel keeps its values.
        {"red reference at 255", {0xffff6464, 0xff0ac828}, {0xffffb2b2, 0xff0ae347}},
        // A channel at 0 stays 0 also when the reference channel is 0.
        {"black reference channel", {0xff006464, 0x20003200}, {0xff004c4c, 0x20002600}},
    };
    for (PixelCase const& c : cases) {
        QImage image = Row(c.before);
        GUT_FadeImage(image, 0x808080u);
        EXPECT_EQ(Pixels(image), c.after) << c.name;
    }
}

TEST(GUT_ImageToolsTest, OneColourFadeWithABlackOrWhiteColourChangesNothing)
{
    // 0xff000000 is black with its top byte set, which shows that this byte of the colour makes no
    // difference.
    for (unsigned int colour : {0x000000u, 0xffffffu, 0xff000000u}) {
        for (unsigned int reference : {0xff000000u, 0xffffffffu, 0xff646464u}) {
            QImage image = Row({reference, 0xff123456, 0x7fabcdef});
            QImage const before = image.copy();
            GUT_FadeImage(image, colour);
            EXPECT_EQ(image, before) << std::hex << colour << " " << reference;
        }
    }
}

TEST(GUT_ImageToolsTest, ThreeBandFadeMapsTheBandEdgesOntoLowAndHigh)
{
    // The bands meet at 0x40 and 0xbf. In 0xffc86464 the lowest channel, 100, lies in the middle
    // band: 110 + 36 * 98 / 127 = 137.8, expected as 138. The red 200 keeps its relative distance
    // to 255: 255 - 55 * 117.2 / 155 = 213 (0xd5).
    QImage image = Row({0xff000000, 0xff404040, 0xffbfbfbf, 0xffffffff, 0xffc86464, 0x40404040});
    GUT_FadeImage(image, 0x6e6e6eu, 0xd0d0d0u);
    EXPECT_EQ(Pixels(image),
              (std::vector<unsigned int>{0xff000000, 0xff6e6e6e, 0xffd0d0d0, 0xffffffff, 0xffd58a8a, 0x406e6e6e}));

    // With coloured ends, a grey on a band edge takes the low or high colour itself, channel by
    // channel.
    QImage coloured = Row({0xff404040, 0xffbfbfbf});
    GUT_FadeImage(coloured, 0x402010u, 0xc08040u);
    EXPECT_EQ(Pixels(coloured), (std::vector<unsigned int>{0xff402010, 0xffc08040}));
}

TEST(GUT_ImageToolsTest, DecontrastMapsGreyLevelsOntoLowToHigh)
{
    std::vector<unsigned int> const pixels{0xff000000, 0xffffffff, 0xffc86464, 0x11223344, 0xff0080ff};
    QImage identity = Row(pixels);
    GUT_DecontrastImage(identity, 0x000000u, 0xffffffu);
    EXPECT_EQ(Pixels(identity), pixels) << "black to white changes nothing";

    // Grey 100 becomes 64 + 100 * 128 / 255 = 114 (0x72). The red 200 beside it is not mapped as a
    // grey, which would give 164; it keeps its share of the way to 255, 255 - 55 * 141 / 155 = 205
    // (0xcd).
    QImage image = Row({0xff000000, 0xffffffff, 0xffc86464, 0x01000000});
    GUT_DecontrastImage(image, 0x404040u, 0xc0c0c0u);
    EXPECT_EQ(Pixels(image), (std::vector<unsigned int>{0xff404040, 0xffc0c0c0, 0xffcd7272, 0x01404040}));
}

TEST(GUT_ImageToolsTest, BlendLightensAndDarkensByTheMask)
{
    struct Case
    {
        int mask;
        unsigned int before;
        unsigned int after;
    };
    // The neutral point lies between 127 and 128. Mask 64 darkens 100 to 100 * 64 / 127.5 = 50
    // (0x32), and mask 192 lightens it to 100 + 155 * 64.5 / 127.5 = 178 (0xb2).
    Case const cases[] = {
        {0, 0xffc86432, 0xff000000},   {255, 0x10c86432, 0x10ffffff}, {127, 0xffc8c8c8, 0xffc7c7c7},
        {128, 0xffc8c8c8, 0xffc8c8c8}, {64, 0x80646464, 0x80323232},  {192, 0xff646464, 0xffb2b2b2},
    };
    for (Case const& c : cases) {
        QImage image = Row({c.before});
        QImage mask(1, 1, QImage::Format_Grayscale8);
        mask.fill(c.mask);
        GUT_BlendImage(image, mask);
        EXPECT_EQ(image.pixel(0, 0), c.after) << c.mask;
    }
}

TEST(GUT_ImageToolsTest, ImagesThatDoNotFitAreLeftAlone)
{
    QImage image = Row({0xffc86432, 0xff102030});
    QImage const before = image.copy();
    // A mask of zeros would blacken the pixels, so a mask wrongly accepted could not go unnoticed.
    QImage wrongSize(3, 1, QImage::Format_Grayscale8);
    wrongSize.fill(0);
    QImage wrongDepth(2, 1, QImage::Format_ARGB32);
    wrongDepth.fill(0);
    GUT_BlendImage(image, wrongSize);
    GUT_BlendImage(image, wrongDepth);
    GUT_BlendImage(image, QImage());
    EXPECT_EQ(image, before);

    QImage palette(2, 1, QImage::Format_Indexed8);
    palette.setColorTable({0xff102030, 0xff808080});
    // The fill value is an index into the colour table, so both pixels are 0xff808080.
    palette.fill(1);
    QImage const paletteBefore = palette.copy();
    GUT_FadeImage(palette, 0x6e6e6eu, 0xd0d0d0u);
    GUT_FadeImage(palette, 0x808080u);
    GUT_DecontrastImage(palette, 0x404040u, 0xc0c0c0u);
    EXPECT_EQ(palette, paletteBefore);

    QImage empty;
    GUT_FadeImage(empty, 0x808080u);
    EXPECT_TRUE(empty.isNull());
}

// A whole picture of many colours, in runs and scattered, gets each pixel's colour exactly as that pixel faded alone
// (beside the reference, for the one-colour fade): what is remembered of colours met before changes no result.
TEST(GUT_ImageToolsTest, APictureOfManyColoursFadesEachPixelAsItFadesAlone)
{
    QImage picture(97, 61, QImage::Format_ARGB32);
    unsigned int state = 12345u;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Unsigned arithmetic wraps on overflow, so the sequence is the same on each run and a
            // failure can be repeated.
            state = state * 1103515245u + 12345u;
            // Every third row a run of one colour, as icons have; the others a colour of their own per pixel.
            unsigned int const colour = y % 3 == 0 ? 0x10204080u + unsigned(x / 20) : state;
            // Alpha changes from pixel to pixel even inside a run of one colour, so a remembered
            // result must not bring along the alpha of an earlier pixel.
            picture.setPixel(x, y, colour | (unsigned(x * 7 + y) << 24));
        }
    }
    unsigned int const reference = picture.pixel(0, 0);
    struct Fade
    {
        char const* name;
        void (*apply)(QImage&);
        // The one-colour fade depends on the first pixel of its image, so a pixel faded alone
        // needs the picture's first pixel in front of it.
        bool besideTheReference;
    };
    Fade const fades[] = {
        {"one colour", [](QImage& image) { GUT_FadeImage(image, 0x808080u); }, true},
        {"three bands", [](QImage& image) { GUT_FadeImage(image, 0x402010u, 0xc08040u); }, false},
        {"decontrast", [](QImage& image) { GUT_DecontrastImage(image, 0x203040u, 0xe0d0c0u); }, false},
    };
    for (Fade const& fade : fades) {
        SCOPED_TRACE(fade.name);
        QImage whole = picture.copy();
        fade.apply(whole);
        int wrong = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                unsigned int const pixel = picture.pixel(x, y);
                QImage alone = fade.besideTheReference ? Row({reference, pixel}) : Row({pixel});
                fade.apply(alone);
                // The pixel under test is the last one in either layout. Mismatches are counted,
                // so a fault gives one failure per fade instead of up to 97 * 61 = 5917.
                wrong += alone.pixel(alone.width() - 1, 0) != whole.pixel(x, y);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}
