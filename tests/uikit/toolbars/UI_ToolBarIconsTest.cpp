/*
 * Checks the toolbar icon loader and the three functions that pack an image into raw icon bytes.
 * The first test puts a picture in a resource folder, loads it with both values of the flag and
 * compares cache keys, since equal keys mean one shared QIcon. The second builds a nearly empty
 * image and follows two chosen pixels through the 32-bit, 8-bit and 1-bit forms.
 */
#include "uikit/toolbars/UI_ToolBarIcons.h"

#include "uikit/resources/ResourceFolder.h"

#include <gtest/gtest.h>

TEST(UI_ToolBarIconsTest, CachedByNameAndLook)
{
    ResourceFolder folder;
    folder.Put(QStringLiteral("icons/cached.png"), Square(32, 0xff808080));
    QIcon const plain = UI_LoadToolBarIcon(UT_String("icons/cached.png"), false);
    QIcon const again = UI_LoadToolBarIcon(UT_String("icons/cached.png"), false);
    QIcon const toggled = UI_LoadToolBarIcon(UT_String("icons/cached.png"), true);
    EXPECT_EQ(plain.cacheKey(), again.cacheKey());
    EXPECT_NE(plain.cacheKey(), toggled.cacheKey());
    EXPECT_EQ(plain.availableSizes(), (QList<QSize>{QSize(32, 32), QSize(16, 16)}));
    QIcon const missing = UI_LoadToolBarIcon(UT_String("icons/absent.png"), false);
    EXPECT_EQ(missing.cacheKey(), UI_LoadToolBarIcon(UT_String("icons/absent.png"), false).cacheKey());
}

TEST(UI_ToolBarIconsTest, DataBlocks)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory, so the pixels that must read as clear are cleared
    // first.
    image.fill(0x00000000);
    image.setPixel(0, 0, 0x80112233);
    image.setPixel(9, 0, 0x01445566);
    QByteArray const data = Get32BitDataFromImage(image, 16);
    ASSERT_EQ(data.size(), 16 * 16 * 4);
    EXPECT_EQ(data.left(4), QByteArray("\x80\x11\x22\x33", 4)) << "alpha first, then red, green, blue";
    QByteArray const mask = Get8BitMaskFromImage(image, 16);
    ASSERT_EQ(mask.size(), 256);
    EXPECT_EQ(static_cast<unsigned char>(mask[0]), 0x80);
    EXPECT_EQ(static_cast<unsigned char>(mask[9]), 0x01);
    EXPECT_EQ(mask[1], '\0');
    // At one bit per pixel, 16 x 16 takes 32 bytes; image bits and mask bits together make 64.
    QByteArray const bits = Get1BitMaskFromImage(image, 16);
    ASSERT_EQ(bits.size(), 64);
    EXPECT_EQ(static_cast<unsigned char>(bits[0]), 0x80) << "half opaque: image bit, leftmost pixel high";
    EXPECT_EQ(static_cast<unsigned char>(bits[1]), 0x00) << "nearly clear: no image bit";
    EXPECT_EQ(static_cast<unsigned char>(bits[32]), 0x80) << "mask half";
    // Pixel 9 is the second pixel of byte 1, so its bit is 0x80 >> 1 = 0x40. An alpha of 1 is
    // enough to set it here, though not in the image half.
    EXPECT_EQ(static_cast<unsigned char>(bits[33]), 0x40);
    EXPECT_EQ(Get1BitMaskFromImage(QImage(32, 32, QImage::Format_ARGB32), 32).size(), 256);
    EXPECT_TRUE(Get8BitMaskFromImage(QImage(), 16).isNull());
}
