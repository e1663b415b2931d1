/*
 * Checks the toolkit's drawing helpers by measuring and by reading back pixels: rectangle
 * clamping, text width, colour arithmetic, box edges, bitmaps and the image button. Drawing goes
 * through a TL_GraphicToolbox into a small in-memory image, whose pixels are then compared with
 * the expected colours. Two colour orders meet here: the toolbox takes 0x00BBGGRR, while pixels
 * read from the image are 0xRRGGBB. The bitmap tests compare a load counter before and after
 * instead of expecting a fixed value, because its count is shared by the whole process.
 */
#include "TimelineToolkitTestSupport.h"

#include "app/timeline/toolkit/QSafeRect.h"
#include "app/timeline/toolkit/TL_Bitmap.h"
#include "app/timeline/toolkit/TL_BitmapQT.h"
#include "app/timeline/toolkit/TL_GraphicToolbox.h"
#include "app/timeline/toolkit/TL_ImageButton.h"
#include "app/timeline/toolkit/TL_Listener.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace {

struct SafeRectCase
{
    // The first row is the input, the second what QSafeRect must report for it.
    int x, y, width, height;
    int left, top, expectedWidth, expectedHeight;
};

class TimelineSafeRect : public ::testing::TestWithParam<SafeRectCase>
{
};

// A text measured in a style against the same text in plain style, at point size 10 of DejaVu Sans.
struct TextWidthCase
{
    const char* text;
    unsigned long style;
    // How many space advances the styled text is wider than the plain text, at least.
    int extraSpaces;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe a failing
// case in readable form.
void PrintTo(const TextWidthCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" style " << c.style;
}

class TimelineTextWidth : public ::testing::TestWithParam<TextWidthCase>
{
};

// Paints into an image through the toolbox, with the bevel colours of a plain widget.
class ToolkitGraphicsCanvas
{
public:
    // The painter starts only after the image has been filled with white, so an untouched pixel
    // reads 0xFFFFFF. It is declared after the image and is therefore destroyed first, as QPainter
    // needs its device to outlive it.
    ToolkitGraphicsCanvas() : m_image(40, 20, QImage::Format_RGB32), m_painter()
    {
        m_image.fill(Qt::white);
        m_painter.begin(&m_image);
    }
    ~ToolkitGraphicsCanvas()
    {
        if (m_painter.isActive())
            m_painter.end();
    }
    // Ends the painting before reading, so the drawing must be complete by the first call. The
    // mask removes the alpha byte: 0xFFFF0000 becomes 0xFF0000.
    QRgb Pixel(int x, int y)
    {
        if (m_painter.isActive())
            m_painter.end();
        return m_image.pixel(x, y) & 0xFFFFFF;
    }

    QWidget m_widget;
    QImage m_image;
    QPainter m_painter;
};

class ToolkitGraphicsCountingListener : public TL_Listener
{
public:
    using TL_Listener::OnNotified;
    void OnNotified(TL_Notifier*, int code) override { m_codes.push_back(code); }
    std::vector<int> m_codes;
};

// In the toolbox's order red is the low byte, so this value reads back from Pixel as 0xFF0000, and
// the blue one as 0x0000FF.
constexpr unsigned long kToolkitGraphicsRed = 0x0000FF;
constexpr unsigned long kToolkitGraphicsGreen = 0x00FF00;
constexpr unsigned long kToolkitGraphicsBlue = 0xFF0000;

} // namespace

TEST_P(TimelineSafeRect, ClampsIntoTheDrawableRange)
{
    const SafeRectCase& c = GetParam();
    const QSafeRect rect(c.x, c.y, c.width, c.height);
    EXPECT_EQ(rect.left(), c.left);
    EXPECT_EQ(rect.top(), c.top);
    EXPECT_EQ(rect.width(), c.expectedWidth);
    EXPECT_EQ(rect.height(), c.expectedHeight);
}

// Both corners are clamped and the size follows from them. A left of -40000 with width 100 ends at
// -39900, so both sides land on -32768 and the width is 0. A top of INT_MIN plus INT_MAX ends at
// -1, which leaves a height of -1 + 32768 = 32767.
INSTANTIATE_TEST_SUITE_P(Cases, TimelineSafeRect,
                         ::testing::Values(SafeRectCase{0, 0, 40000, 10, 0, 0, 32766, 10},
                                           SafeRectCase{-40000, 0, 100, 10, -32768, 0, 0, 10},
                                           SafeRectCase{5, 6, 7, 8, 5, 6, 7, 8},
                                           // The far corner is summed without wrapping.
                                           SafeRectCase{INT_MAX, 0, INT_MAX, 1, 32766, 0, 0, 1},
                                           SafeRectCase{-10, INT_MIN, 20, INT_MAX, -10, -32768, 20, 32767}));

TEST_P(TimelineTextWidth, StyledTextIsMeasuredWideEnough)
{
    const TextWidthCase& c = GetParam();
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    const QFont font(QStringLiteral("DejaVu Sans"), 10);
    painter.setFont(font);
    QWidget widget;
    TL_GraphicToolbox toolbox(&painter, &widget);
    int plainWidth = 0;
    int plainHeight = 0;
    // Style 0 gives the plain width, which serves as the baseline for the styled measurement.
    toolbox.ComputeTextDimensions(10, UT_String(c.text), plainWidth, plainHeight, 0);
    int width = 0;
    int height = 0;
    toolbox.ComputeTextDimensions(10, UT_String(c.text), width, height, c.style);

    // Only italic is copied to the reference font, so the space is measured without bold even when
    // the case asks for both.
    QFont styled(font);
    styled.setItalic((c.style & TL_GraphicToolbox::kItalic) != 0);
    const int space = QFontMetrics(styled).horizontalAdvance(QLatin1Char(' '));
    ASSERT_GT(space, 0);
    // A lower bound rather than an exact width, so the check allows for extra room in the styled
    // text.
    EXPECT_GE(width, plainWidth + c.extraSpaces * space) << c.text;
    EXPECT_GT(height, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimelineTextWidth,
                         ::testing::Values(TextWidthCase{"Frame", TL_GraphicToolbox::kBold, 0},
                                           // The space after italic text leaves room for its slanted last letter.
                                           TextWidthCase{"Frame", TL_GraphicToolbox::kItalic, 1},
                                           TextWidthCase{"f", TL_GraphicToolbox::kItalic, 1},
                                           TextWidthCase{"10", TL_GraphicToolbox::kItalic | TL_GraphicToolbox::kBold,
                                                         1}));

// The accepted range is lopsided, from -32768 up to 32766, so 32767 is already cut.
TEST(TimelineSafeRectClip, UpperBoundIsOneBelowQtsLimit)
{
    EXPECT_EQ(QSafeRect::ClipCoordinate(32767), 32766);
    EXPECT_EQ(QSafeRect::ClipCoordinate(-32769), -32768);
    EXPECT_EQ(QSafeRect::ClipCoordinate(12), 12);
}

TEST(TimelineGraphicToolbox, ColourArithmeticSaturates)
{
    // Red 32, green 192, blue 240 as 0x00BBGGRR.
    EXPECT_EQ(TL_GraphicToolbox::CreateLighterColor(0xF0C020), 0xFFFF60ul);
    // Each channel loses 0x40 and stops at 0: 0x80 becomes 0x40, 0x40 becomes 0, and 0x20 would
    // fall below and becomes 0 too. Lightening adds 0x40 in the same way and stops at 0xFF.
    EXPECT_EQ(TL_GraphicToolbox::CreateDarkerColor(0x804020), 0x400000ul);
    // The alpha of 200 is dropped and red moves to the low byte, giving 0x030201.
    EXPECT_EQ(TL_GraphicToolbox::FromQRgb(qRgba(1, 2, 3, 200)), 0x030201ul);
    EXPECT_EQ(TL_GraphicToolbox::ToQColor(0x030201), QColor(1, 2, 3));
}

TEST(TimelineGraphicToolbox, BoxEdges)
{
    {
        ToolkitGraphicsCanvas canvas;
        TL_GraphicToolbox toolbox(&canvas.m_painter, &canvas.m_widget);
        toolbox.DrawBox(2, 2, 2, 10, kToolkitGraphicsRed, kToolkitGraphicsGreen, kToolkitGraphicsBlue, true, true);
        EXPECT_EQ(canvas.Pixel(2, 5), 0xFFFFFFu) << "a box 2 pixels wide is not drawn";
    }
    {
        ToolkitGraphicsCanvas canvas;
        TL_GraphicToolbox toolbox(&canvas.m_painter, &canvas.m_widget);
        // Three pixels is the narrowest box drawn here. It covers x 2 to 4 and y 2 to 7. The last
        // two arguments switch the side edges off, so the face colour reaches columns 2 and 4.
        toolbox.DrawBox(2, 2, 3, 6, kToolkitGraphicsRed, kToolkitGraphicsGreen, kToolkitGraphicsBlue, false, false);
        EXPECT_EQ(canvas.Pixel(2, 2), 0xFF0000u); // top edge, top-left colour
        EXPECT_EQ(canvas.Pixel(2, 7), 0x0000FFu); // bottom edge, bottom-right colour
        EXPECT_EQ(canvas.Pixel(2, 4), 0x00FF00u); // no left edge: the face
        EXPECT_EQ(canvas.Pixel(4, 4), 0x00FF00u); // no right edge: the face
    }
    {
        ToolkitGraphicsCanvas canvas;
        TL_GraphicToolbox toolbox(&canvas.m_painter, &canvas.m_widget);
        // Five pixels wide from 2, so the side edges lie in columns 2 and 6.
        toolbox.DrawBox(2, 2, 5, 6, kToolkitGraphicsRed, kToolkitGraphicsGreen, kToolkitGraphicsBlue, true, true);
        EXPECT_EQ(canvas.Pixel(2, 4), 0xFF0000u);
        EXPECT_EQ(canvas.Pixel(6, 4), 0x0000FFu);
    }
}

TEST(TimelineBitmapQT, EachPictureIsLoadedOnce)
{
    const int before = TL_BitmapQT::GetLoadCount();
    TL_Bitmap first(new TL_BitmapQT(TL_BitmapImplementation::kDeleteDisabled));
    const int afterFirst = TL_BitmapQT::GetLoadCount();
    TL_Bitmap second(new TL_BitmapQT(TL_BitmapImplementation::kDeleteDisabled));
    // At most one, not exactly one: the picture may have been loaded earlier in the same process.
    // The second bitmap must then add nothing.
    EXPECT_LE(afterFirst - before, 1);
    EXPECT_EQ(TL_BitmapQT::GetLoadCount(), afterFirst);
    EXPECT_EQ(first.GetWidth(), second.GetWidth());
}

TEST(TimelineBitmapQT, AValueWithoutAPictureIsEmpty)
{
    const int before = TL_BitmapQT::GetLoadCount();
    // An unused value, one far too large and a negative one must all give an empty bitmap without
    // raising the load count.
    TL_BitmapQT unknown(static_cast<TL_BitmapImplementation::Predefined>(1));
    TL_BitmapQT outside(static_cast<TL_BitmapImplementation::Predefined>(5000));
    TL_BitmapQT negative(static_cast<TL_BitmapImplementation::Predefined>(-3));
    EXPECT_EQ(unknown.GetWidth(), 0);
    EXPECT_TRUE(outside.GetPixmap().isNull());
    EXPECT_EQ(negative.GetHeight(), 0);
    EXPECT_EQ(TL_BitmapQT::GetLoadCount(), before);
}

TEST(TimelineBitmapQT, MaskedPicturesCarryTheirMask)
{
    TL_BitmapQT radio(TL_BitmapImplementation::kRadioUp);
    const QPixmap pixmap = radio.GetPixmap();
    ASSERT_FALSE(pixmap.isNull());
    EXPECT_TRUE(pixmap.hasAlpha());
    // The corner lies outside the round button.
    EXPECT_EQ(qAlpha(pixmap.toImage().pixel(0, 0)), 0);
}

TEST(TimelineImageButton, ClicksInsideToggleAndNotify)
{
    TL_ImageButton button(nullptr);
    button.SetSize(20, 18);
    ToolkitGraphicsCountingListener listener;
    button.AddListener(listener);

    // With a width of 20 the last column inside is 19, so x = 20 misses: no toggle and no
    // notification.
    EXPECT_EQ(button.OnLeftButtonDown(20, 0, PL_Keyboard::Flags()), nullptr);
    EXPECT_FALSE(button.GetState());
    EXPECT_TRUE(listener.m_codes.empty());

    // A hit returns null just as a miss does, so a caller can't tell them apart by the result; the
    // state and the listener show the difference.
    EXPECT_EQ(button.OnLeftButtonDown(0, 0, PL_Keyboard::Flags()), nullptr);
    EXPECT_TRUE(button.GetState());
    EXPECT_EQ(listener.m_codes, std::vector<int>{0});
}

TEST(TimelineImageButton, WithoutABitmapItDrawsItsBox)
{
    ToolkitGraphicsCanvas canvas;
    TL_ImageButton button(nullptr);
    button.SetPosition(1, 1);
    button.SetSize(10, 10);
    {
        TL_GraphicToolbox toolbox(&canvas.m_painter, &canvas.m_widget);
        // The button's position of 1 and the drawing offset of 2 put the corner of the box at 3,3.
        // That pixel shows the light edge, and 8,8 lies well inside the face.
        button.Draw(&toolbox, 2, 2, 0, 0, 10, 10);
    }
    QPalette palette = canvas.m_widget.palette();
    EXPECT_EQ(canvas.Pixel(8, 8), palette.color(QPalette::Button).rgb() & 0xFFFFFF);
    EXPECT_EQ(canvas.Pixel(3, 3), palette.color(QPalette::Light).rgb() & 0xFFFFFF);
}
