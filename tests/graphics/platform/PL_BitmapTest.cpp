/*
 * Checks who holds the QPixmap behind a PL_Bitmap and what depth the bitmap reports. Bitmaps come
 * from CreateDisplayBitmap, from copying or from a caller's pixmap, and inner scopes end one
 * holder so that the pixmap can be looked at afterwards.
 */
#include "graphics/platform/PL_Bitmap.h"

#include <QPixmap>
#include <gtest/gtest.h>

namespace {

TEST(PL_Bitmap, ZeroSizedDisplayBitmapIsEmpty)
{
    // One side of zero is enough to get no pixmap; the depth is then 1, not the one asked for.
    PL_Bitmap const bitmap = PL_Bitmap::CreateDisplayBitmap(0, 10, PL_Bitmap::Depth24);
    EXPECT_FALSE(bitmap.IsValid());
    EXPECT_EQ(bitmap.GetDepth(), 1);
    EXPECT_EQ(bitmap.GetQPixmap(), nullptr);
    EXPECT_EQ(PL_Bitmap().GetDepth(), 1);
}

TEST(PL_Bitmap, DisplayBitmapIsOneBitOrOfTheScreensDepth)
{
    PL_Bitmap const mask = PL_Bitmap::CreateDisplayBitmap(8, 4, PL_Bitmap::Depth1);
    ASSERT_TRUE(mask.IsValid());
    EXPECT_EQ(mask.GetDepth(), 1);
    EXPECT_EQ(mask.GetQPixmap()->width(), 8);

    PL_Bitmap const colour = PL_Bitmap::CreateDisplayBitmap(8, 4, PL_Bitmap::Depth24);
    ASSERT_TRUE(colour.IsValid());
    EXPECT_EQ(colour.GetDepth(), QPixmap::defaultDepth());
}

TEST(PL_Bitmap, CopiesShareOnePixmapUntilTheLastGoes)
{
    PL_Bitmap copy;
    {
        PL_Bitmap const original = PL_Bitmap::CreateDisplayBitmap(3, 3, PL_Bitmap::Depth24);
        copy = original;
        EXPECT_EQ(copy.GetQPixmap(), original.GetQPixmap());
    }
    ASSERT_TRUE(copy.IsValid());
    EXPECT_EQ(copy.GetQPixmap()->width(), 3);
}

TEST(PL_Bitmap, BorrowedPixmapStaysTheOwners)
{
    QPixmap pixmap(2, 2);
    {
        // False leaves ownership with the caller. Deleting this pixmap, which lives on the stack,
        // would be an error.
        PL_Bitmap const borrowed(&pixmap, false);
        EXPECT_TRUE(borrowed.IsValid());
        EXPECT_EQ(borrowed.GetDepth(), pixmap.depth());
    }
    EXPECT_EQ(pixmap.width(), 2);
}

} // namespace
