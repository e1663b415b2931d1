/*
 * Draws through PL_DeviceContext and looks at single pixels of the result. Canvas supplies a white
 * image with a QPainter and a context on it; a test draws by way of Context(), then calls Finish()
 * and examines the image. The expected values rest on inclusive rectangles, on colour words with
 * red in the lowest byte, and on a coordinate range from -16384 to 16383. The last two tests do
 * without Canvas: one context paints on a PL_Bitmap, the other has no painter at all.
 */
#include "graphics/platform/PL_DeviceContext.h"

#include "graphics/platform/PL_Bitmap.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Includes the alpha of 255 that QImage::pixel returns for an RGB32 image, so it can be compared
// directly.
constexpr QRgb kWhite = 0xFFFFFFFF;

// A white image with a painter on it; the painter's own translation lets a test look at coordinates near the edges
// of the range, which the image could not hold otherwise.
class Canvas
{
public:
    // The image is filled before the painter opens on it. Pen and brush start black, so that
    // whatever is drawn with them stands out from the white.
    explicit Canvas(int width = 40, int height = 40, int translateX = 0, int translateY = 0)
        : m_image(width, height, QImage::Format_RGB32)
    {
        m_image.fill(kWhite);
        m_painter = std::make_unique<QPainter>(&m_image);
        m_painter->translate(translateX, translateY);
        m_context = std::make_unique<PL_DeviceContext>(m_painter.get());
        m_context->ChangePen(0x000000, 1);
        m_context->ChangeBrush(0x000000);
    }

    PL_DeviceContext& Context() { return *m_context; }
    // Ends the context before the painter it uses, and the painter before the image is read.
    // Context() must not be called afterwards, and the reference is valid only as long as the
    // Canvas.
    QImage const& Finish()
    {
        m_context.reset();
        m_painter.reset();
        return m_image;
    }

private:
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<PL_DeviceContext> m_context;
};

bool IsPainted(QImage const& image, int x, int y)
{
    return image.pixel(x, y) != kWhite;
}

TEST(PL_DeviceContext, ColourWordsAreBlueGreenRed)
{
    Canvas red;
    red.Context().ChangeBrush(255);
    red.Context().FillRect(UT_Rect(0, 0, 3, 3));
    EXPECT_EQ(QColor(red.Finish().pixel(1, 1)), QColor(255, 0, 0));

    Canvas blue;
    blue.Context().ChangeBrush(255u << 16);
    blue.Context().FillRect(UT_Rect(0, 0, 3, 3));
    EXPECT_EQ(QColor(blue.Finish().pixel(1, 1)), QColor(0, 0, 255));
}

TEST(PL_DeviceContext, FillRectIsInclusiveAndOffsetByTheOrigin)
{
    Canvas canvas;
    // With the origin added, 0 to 9 becomes 10 to 19 across and 20 to 29 down, both ends painted.
    canvas.Context().SetOrigin(UT_Point(10, 20));
    canvas.Context().FillRect(UT_Rect(0, 0, 9, 9));
    QImage const& image = canvas.Finish();
    EXPECT_TRUE(IsPainted(image, 10, 20));
    EXPECT_TRUE(IsPainted(image, 19, 29));
    EXPECT_FALSE(IsPainted(image, 9, 20));
    EXPECT_FALSE(IsPainted(image, 20, 29));
    EXPECT_FALSE(IsPainted(image, 19, 30));
}

TEST(PL_DeviceContext, FrameRectStaysOnTheInclusiveBox)
{
    Canvas canvas;
    // A white brush leaves only the black outline to be seen, on the columns and rows 2 and 6.
    canvas.Context().ChangeBrush(0xFFFFFF);
    canvas.Context().FrameRect(UT_Rect(2, 2, 6, 6));
    QImage const& image = canvas.Finish();
    EXPECT_TRUE(IsPainted(image, 2, 2));
    EXPECT_TRUE(IsPainted(image, 6, 6));
    EXPECT_FALSE(IsPainted(image, 7, 6));
    EXPECT_FALSE(IsPainted(image, 4, 4));
}

TEST(PL_DeviceContext, PointsOutsideTheRangeAreNotDrawn)
{
    // Device x = context x - 16380.
    Canvas canvas(8, 8, -16380, 0);
    // 16384 is the first value beyond the range and would land on device x 4; 16383 is the last
    // one inside and lands on 3.
    canvas.Context().DrawPoint(UT_Point(16384, 1), 0x0000FF);
    canvas.Context().DrawPoint(UT_Point(16383, 2), 0x0000FF);
    QImage const& image = canvas.Finish();
    EXPECT_FALSE(IsPainted(image, 4, 1));
    EXPECT_EQ(QColor(image.pixel(3, 2)), QColor(255, 0, 0));
}

TEST(PL_DeviceContext, DrawPointRestoresThePen)
{
    Canvas canvas;
    canvas.Context().ChangePen(0x00FF00, 3);
    // The point has a colour of its own, yet the green pen of width 3 must be in place again
    // afterwards.
    canvas.Context().DrawPoint(UT_Point(1, 1), 0x0000FF);
    EXPECT_EQ(canvas.Context().GetPainter()->pen().width(), 3);
    EXPECT_EQ(canvas.Context().GetPainter()->pen().color(), QColor(0, 255, 0));
}

TEST(PL_DeviceContext, RectanglesAreLimitedToTheRange)
{
    // Device x = context x + 16390: the range starts at device x 6.
    Canvas canvas(12, 4, 16390, 0);
    // The left edge is raised to -16384, device x 6. The right edge lies inside the range and
    // stays at -16380, device x 10, which is still painted.
    canvas.Context().FillRect(UT_Rect(-20000, 0, -16380, 2));
    QImage const& image = canvas.Finish();
    EXPECT_FALSE(IsPainted(image, 5, 1));
    EXPECT_TRUE(IsPainted(image, 6, 1));
    EXPECT_TRUE(IsPainted(image, 10, 1));
    EXPECT_FALSE(IsPainted(image, 11, 1));
}

TEST(PL_DeviceContext, ClippedLineStartFollowsTheLine)
{
    // The line from (-20000, 0) to (0, 100) enters the range at (-16384, 18): device (1, 18), with nothing drawn
    // left of it.
    Canvas canvas(8, 120, 16385, 0);
    // The line falls 1 in 200, so after the 3616 units up to the bound y is 18.08. Moving only x
    // to the bound would start it at row 0 instead.
    canvas.Context().MoveTo(UT_Point(-20000, 0));
    canvas.Context().LineTo(UT_Point(0, 100));
    QImage const& image = canvas.Finish();
    EXPECT_TRUE(IsPainted(image, 1, 18));
    EXPECT_FALSE(IsPainted(image, 1, 17));
    EXPECT_FALSE(IsPainted(image, 1, 19));
    for (int y = 0; y < 120; ++y)
        EXPECT_FALSE(IsPainted(image, 0, y)) << "row " << y;
}

TEST(PL_DeviceContext, LineEntirelyBeyondABoundIsNotDrawnButMovesThePosition)
{
    Canvas canvas(8, 8, 0, 0);
    canvas.Context().MoveTo(UT_Point(20000, 1));
    // Both ends lie beyond the right bound, so nothing is drawn, but the next line starts from
    // here.
    canvas.Context().LineTo(UT_Point(30000, 5));
    canvas.Context().LineTo(UT_Point(0, 0));
    QImage const& image = canvas.Finish();
    // Only the last line, from (30000, 5) clipped to the range, reaches the image.
    EXPECT_TRUE(IsPainted(image, 0, 0));
}

TEST(PL_DeviceContext, PolygonWithAPointOutsideTheRangeIsSkipped)
{
    Canvas canvas;
    // One point too far out drops the whole polygon; clipped instead, it would cover (2, 2). The
    // second call shows that later polygons are still drawn.
    canvas.Context().FillPolygon({UT_Point(0, 0), UT_Point(20, 0), UT_Point(0, 20000)});
    canvas.Context().FillPolygon({UT_Point(20, 20), UT_Point(30, 20), UT_Point(20, 30)});
    QImage const& image = canvas.Finish();
    EXPECT_FALSE(IsPainted(image, 2, 2));
    EXPECT_TRUE(IsPainted(image, 22, 22));
}

TEST(PL_DeviceContext, ClipRectAndSizeComeFromTheViewport)
{
    Canvas canvas(30, 20);
    canvas.Context().SetOrigin(UT_Point(5, 7));
    UT_Rect clip;
    ASSERT_TRUE(canvas.Context().GetClipRect(clip));
    // The viewport seen from the origin: 0 - 5 and 0 - 7 at the top left, 29 - 5 and 19 - 7 at the
    // bottom right, inclusive.
    EXPECT_EQ(clip, UT_Rect(-5, -7, 24, 12));
    int width = 0;
    int height = 0;
    canvas.Context().GetSize(width, height);
    EXPECT_EQ(width, 30);
    EXPECT_EQ(height, 20);
    // Visibility is judged in the same coordinates: 20 lies left of the clip's last column, 24,
    // while 30 lies past it.
    EXPECT_TRUE(canvas.Context().RectIsVisible(UT_Rect(20, 10, 40, 40)));
    EXPECT_FALSE(canvas.Context().RectIsVisible(UT_Rect(30, 10, 40, 40)));
}

TEST(PL_DeviceContext, SetROP2ReportsWhetherExclusiveOrWasOn)
{
    Canvas canvas;
    // The return value tells the mode before the call, so the first call gives false although it
    // turns exclusive or on.
    EXPECT_FALSE(canvas.Context().SetROP2(PL_DeviceContext::kXor));
    EXPECT_TRUE(canvas.Context().SetROP2(PL_DeviceContext::kCopy));
    EXPECT_FALSE(canvas.Context().SetROP2(PL_DeviceContext::kCopy));
}

TEST(PL_DeviceContext, ClipCoordLimitsToTheRange)
{
    // The range is not symmetric: -16384 belongs to it, 16384 does not and becomes 16383.
    EXPECT_EQ(PL_DeviceContext::ClipCoord(-20000), -16384);
    EXPECT_EQ(PL_DeviceContext::ClipCoord(16383), 16383);
    EXPECT_EQ(PL_DeviceContext::ClipCoord(16384), 16383);
    EXPECT_TRUE(PL_DeviceContext::ShouldClipCoord(16384));
    EXPECT_FALSE(PL_DeviceContext::ShouldClipCoord(-16384));
}

TEST(PL_DeviceContext, ContextOnADisplayBitmapPaintsItsPixmap)
{
    PL_Bitmap const bitmap = PL_Bitmap::CreateDisplayBitmap(6, 6, PL_Bitmap::Depth24);
    bitmap.GetQPixmap()->fill(Qt::white);
    {
        // The inner scope ends the context, and with it the painting, before the pixmap is
        // converted to an image.
        PL_DeviceContext context;
        context.Create(bitmap);
        ASSERT_NE(context.GetPainter(), nullptr);
        context.ChangeBrush(0x00FF00);
        context.FillRect(UT_Rect(1, 1, 2, 2));
    }
    QImage const image = bitmap.GetQPixmap()->toImage();
    EXPECT_EQ(QColor(image.pixel(1, 1)), QColor(0, 255, 0));
    EXPECT_EQ(QColor(image.pixel(3, 3)), QColor(255, 255, 255));
}

TEST(PL_DeviceContext, ContextWithoutAPainterDrawsNothing)
{
    PL_DeviceContext context;
    context.FillRect(UT_Rect(0, 0, 5, 5));
    context.LineTo(UT_Point(5, 5));
    EXPECT_FALSE(context.SetROP2(PL_DeviceContext::kXor));
    // Filled with odd values to show that a failed GetClipRect leaves its argument as it was.
    UT_Rect clip(1, 2, 3, 4);
    EXPECT_FALSE(context.GetClipRect(clip));
    EXPECT_EQ(clip, UT_Rect(1, 2, 3, 4));
    int height = 0;
    int descent = 0;
    // Font measures do not depend on a painter: a usable height is expected here too.
    context.GetFontInfo(height, descent);
    EXPECT_GT(height, 0);
}

} // namespace
