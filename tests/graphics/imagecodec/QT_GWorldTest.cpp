#include "graphics/imagecodec/QT_GWorld.h"
#include "graphics/imagecodec/QT_Exception.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

constexpr QT_Rect kBounds{0, 0, 3, 4}; // 4 wide, 3 high

// The channels of the pixel at (x, y) as the world says they are laid out.
std::vector<int> PixelAt(QT_GWorld& world, unsigned x, unsigned y)
{
    uint8_t bytes = 0, red = 0, green = 0, blue = 0, alpha = 0;
    world.GetPixelFormat(bytes, red, green, blue, alpha);
    const unsigned char* pixel = world.GetPixelLine(y) + x * bytes;
    std::vector<int> channels{pixel[red], pixel[green], pixel[blue]};
    if (bytes == 4)
        channels.push_back(pixel[alpha]);
    return channels;
}

TEST(GWorld, WithoutBackgroundIsErasedToBlack)
{
    QT_GWorld world(kBounds, 32, 0);
    EXPECT_EQ(PixelAt(world, 3, 2), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(world.GetPixDepth(), 32);
}

TEST(GWorld, BackgroundColourErasesTheWholeWorld)
{
    const QT_RGBColor red{65535, 0, 0};
    QT_GWorld world(kBounds, 24, 0, &red);
    EXPECT_EQ(PixelAt(world, 0, 0), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(PixelAt(world, 3, 2), (std::vector<int>{255, 0, 0}));
}

TEST(GWorld, TwentyFourBitPixelsAreThreeBytesInRgbOrder)
{
    QT_GWorld world(kBounds, 24, 0);
    uint8_t bytes = 0, red = 9, green = 9, blue = 9, alpha = 9;
    world.GetPixelFormat(bytes, red, green, blue, alpha);
    EXPECT_EQ((std::vector<int>{bytes, red, green, blue, alpha}), (std::vector<int>{3, 0, 1, 2, 3}));
    EXPECT_EQ(world.GetPixDepth(), 24);
}

TEST(GWorld, SixteenBitWorldReportsOnlyFourBytesPerPixel)
{
    QT_GWorld world(kBounds, 16, 0);
    uint8_t bytes = 0, red = 9, green = 9, blue = 9, alpha = 9;
    world.GetPixelFormat(bytes, red, green, blue, alpha);
    EXPECT_EQ((std::vector<int>{bytes, red, green, blue, alpha}), (std::vector<int>{4, 9, 9, 9, 9}));
}

TEST(GWorld, ClearImageFillsWithTheColour)
{
    QT_GWorld world(kBounds, 24, 0);
    world.ClearImage(255, 0, 128);
    EXPECT_EQ(PixelAt(world, 2, 1), (std::vector<int>{255, 0, 128}));
}

TEST(GWorld, DrawingUsesTheBoundsAsLocalCoordinates)
{
    QT_GWorld world(QT_Rect{10, 20, 13, 24}, 32, 0);
    ASSERT_TRUE(world.BeginDrawing());
    world.GetPainter()->fillRect(QRect(21, 11, 1, 1), Qt::white); // local (1, 1)
    world.EndDrawing();
    EXPECT_EQ(world.GetPainter(), nullptr);
    EXPECT_EQ(PixelAt(world, 1, 1), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(PixelAt(world, 0, 0), (std::vector<int>{0, 0, 0, 255}));
}

TEST(GWorld, UpdateWithClipPixelsKeepsTheOverlap)
{
    QT_GWorld world(kBounds, 24, 0);
    world.ClearImage(1, 2, 3);
    EXPECT_EQ(world.Update(QT_Rect{0, 0, 5, 6}, 32, QT_GWorld::s_clipPixels), 1);
    EXPECT_EQ(world.GetImage().size(), QSize(6, 5));
    EXPECT_EQ(PixelAt(world, 3, 2), (std::vector<int>{1, 2, 3, 255}));
    EXPECT_EQ(PixelAt(world, 5, 4), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(world.Update(QT_Rect{0, 0, 5, 6}, 32, 0), 0);
}

TEST(GWorld, CopyImageScalesIntoTheDestinationRectangle)
{
    QT_GWorld source(QT_Rect{0, 0, 1, 1}, 32, 0);
    source.ClearImage(0, 200, 0);
    QImage destination(4, 4, QImage::Format_ARGB32);
    destination.fill(Qt::black);
    source.CopyImage(&destination, QT_Rect{1, 1, 3, 3}, 0);
    EXPECT_EQ(destination.pixel(2, 2), qRgb(0, 200, 0));
    EXPECT_EQ(destination.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_THROW(source.CopyImage(&destination, QT_Rect{0, 0, 1, 1}, 1), QT_Exception);
}

TEST(GWorld, UnknownPixelFormatOrInvertedBoundsThrow)
{
    try {
        QT_GWorld world(kBounds, 7, 0);
        FAIL() << "no exception";
    } catch (const QT_Exception& error) {
        EXPECT_EQ(error.m_error, QT_Exception::s_invalidPixelDepth);
    }
    EXPECT_THROW(QT_GWorld(QT_Rect{5, 0, 0, 5}, 32, 0), QT_Exception);
}

} // namespace
