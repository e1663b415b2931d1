/*
 * Paints text and pen discs into off-screen images and compares pixels, so no reference pictures
 * are stored. Paint gives each drawing a fresh white canvas with the same font and pen, which
 * makes two results comparable column by column. The cell widths are not constants: TooNarrow and
 * EllipsisWidth measure the text with the font at hand, and the tests build their cells and cut
 * positions from those measures.
 */
#include "uikit/painting/GUT_DrawText.h"
#include "uikit/painting/GUT_PenStyleRender.h"

#include "foundation/units/UT_Rect.h"
#include "graphics/context/CPenStyle.h"
#include "graphics/platform/PL_DeviceContext.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStyle>

#include <functional>

#include <gtest/gtest.h>

namespace {

QRect const kCanvas(0, 0, 200, 20);

// Black text on white, painted by the given function.
QImage Paint(std::function<void(QPainter&)> const& paint)
{
    QImage image(kCanvas.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    painter.setPen(Qt::black);
    paint(painter);
    return image;
}

// The range is half open, so toX itself is not looked at. Anything but opaque white counts as ink,
// including the pale edge pixels of smoothed text.
bool HasInk(QImage const& image, int fromX, int toX)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = fromX; x < toX; ++x) {
            if (image.pixel(x, y) != 0xffffffff) {
                return true;
            }
        }
    }
    return false;
}

bool SameColumns(QImage const& a, QImage const& b, int fromX, int toX)
{
    return a.copy(fromX, 0, toX - fromX, a.height()) == b.copy(fromX, 0, toX - fromX, b.height());
}

QString const kText = QStringLiteral("Background level");

// The text's measured width when centred in a cell of the given width at x = 10 (the rounding of the measure
// depends on where the text falls).
int MeasuredIn(int cellWidth)
{
    int width = 0;
    Paint([&](QPainter& painter) {
        width = painter.boundingRect(QRect(10, 0, cellWidth, 20), Qt::AlignCenter, kText).width();
    });
    return width;
}

// The widest cell that the text does not fit, by a pixel or two (the measure is rounded).
int TooNarrow()
{
    // Starts from the width measured on the full canvas and steps down a pixel at a time. The text
    // is measured again at each step, because a narrower cell moves the centre and may round
    // differently. The loop ends at the first width smaller than its own measure.
    int width = MeasuredIn(kCanvas.width());
    while (MeasuredIn(width) <= width) {
        --width;
    }
    return width;
}

int EllipsisWidth()
{
    int width = 0;
    Paint([&](QPainter& painter) { width = painter.boundingRect(kCanvas, Qt::AlignCenter, "...").width(); });
    return width;
}

} // namespace

TEST(GUT_DrawTextTest, TextThatFitsIsCentred)
{
    // One pixel more than TooNarrow() tests the fitting side of the limit; the next test takes the
    // other side.
    QRect const cell(10, 0, TooNarrow() + 1, 20);
    QImage const drawn = Paint([&](QPainter& p) { GUT_DrawText::DrawCenteredTextWithElipsis(p, cell, kText); });
    QImage const centred = Paint([&](QPainter& p) { p.drawText(cell, Qt::AlignCenter, kText); });
    EXPECT_EQ(drawn, centred);
}

TEST(GUT_DrawTextTest, TextJustTooWideIsCutBeforeARightAlignedEllipsis)
{
    QRect const cell(10, 0, TooNarrow(), 20);
    ASSERT_GT(MeasuredIn(cell.width()), cell.width());
    // First column of the ellipsis. With a cell 100 wide and an ellipsis of 12 this would be 10 +
    // 100 - 12 = 98: text in columns 10 to 97, dots in 98 to 109.
    int const textEnd = cell.left() + cell.width() - EllipsisWidth();
    QImage const drawn = Paint([&](QPainter& p) { GUT_DrawText::DrawCenteredTextWithElipsis(p, cell, kText); });
    QImage const fromLeft = Paint([&](QPainter& p) { p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, kText); });
    QImage const ellipsis =
        Paint([&](QPainter& p) { p.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("...")); });

    // Without a usable font both images would be blank and the comparisons below would pass
    // without proving anything.
    ASSERT_TRUE(HasInk(fromLeft, cell.left(), textEnd)) << "a font is needed";
    EXPECT_TRUE(SameColumns(drawn, fromLeft, 0, textEnd)) << "the text starts at the cell's left edge";
    EXPECT_TRUE(SameColumns(drawn, ellipsis, textEnd, kCanvas.width())) << "nothing of the text past the cut";
    EXPECT_TRUE(HasInk(drawn, textEnd, cell.right() + 1));
}

TEST(GUT_DrawTextTest, AnEmptyTextDrawsNothing)
{
    QRect const cell(0, 0, 5, 20);
    QStyle const& style = *QApplication::style();
    // Both overloads paint on the same image, so one check covers them, and a stray ellipsis from
    // either would show as ink.
    QImage const drawn = Paint([&](QPainter& p) {
        GUT_DrawText::DrawCenteredTextWithElipsis(p, cell, QString());
        GUT_DrawText::DrawCenteredTextWithElipsis(style, p, cell, QApplication::palette(), true, QString());
    });
    EXPECT_FALSE(HasInk(drawn, 0, kCanvas.width()));
}

TEST(GUT_DrawTextTest, TheStyleVariantCutsTheSameWay)
{
    QRect const cell(10, 0, TooNarrow(), 20);
    QStyle const& style = *QApplication::style();
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    QImage const drawn =
        Paint([&](QPainter& p) { GUT_DrawText::DrawCenteredTextWithElipsis(style, p, cell, palette, true, kText); });
    int const textEnd = cell.left() + cell.width() - EllipsisWidth();
    // Only the place of the ink is checked here, not the exact pixels. QRect::right() is the last
    // column inside the cell, so right() + 1 is the first one outside.
    EXPECT_TRUE(HasInk(drawn, cell.left(), textEnd));
    EXPECT_FALSE(HasInk(drawn, cell.right() + 1, kCanvas.width())) << "nothing past the cell";
}

TEST(GUT_PenStyleRenderTest, SizesAreSharesOfTheRectangle)
{
    CPenStyle style;
    style.SetMinSize(50);
    style.SetMaxSize(200);
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The context and then the painter end with this block, so painting on the image is
        // finished before its pixels are read.
        QPainter painter(&image);
        PL_DeviceContext context(&painter);
        UT_Rect rect(0, 0, 100, 100);
        // These colours hold red in the lowest byte, whereas QImage returns red as 0xffff0000.
        GUT_PenStyleRender(style).DrawInEditor(context, rect, 0x0000ff, 0xff0000); // red outside, blue inside
    }
    EXPECT_EQ(image.pixel(50, 2), 0xffff0000u) << "the outer disc fills the rectangle";
    EXPECT_EQ(image.pixel(2, 50), 0xffff0000u);
    EXPECT_EQ(image.pixel(50, 50), 0xff0000ffu);
    // The inner size is 50 / 200 of 100 pixels, a diameter of 25. Its top edge lies near 50 - 12.5
    // = 37.5, so row 34 is still outer colour and row 41 is inner.
    EXPECT_EQ(image.pixel(50, 34), 0xffff0000u) << "the inner disc spans a quarter";
    EXPECT_EQ(image.pixel(50, 41), 0xff0000ffu);
    EXPECT_EQ(image.pixel(1, 1), 0xffffffffu);
}
