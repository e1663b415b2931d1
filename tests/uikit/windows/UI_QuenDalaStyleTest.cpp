/*
 * Renders a tool button through the style into a transparent image and judges the style by the
 * pixels that come out: their bounding box gives the place of the label, their colour the icon or
 * palette entry used. The fixture joins a style with visible button shifts to a 40 x 40 button
 * whose icon has a colour for its modes, and the tests change the button's state between
 * renderings. The last test leaves painting aside and counts polish events to see that the check
 * box size is measured no more than once.
 */
#include "uikit/windows/UI_QuenDalaStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The application style with button-shift metrics that show, so that a shifted label can be seen.
class ShiftingStyle : public UI_QuenDalaStyle
{
public:
    // The two shifts differ, so a style that mixed up the axes would fail the tests. Other metrics
    // come from the style under test.
    int pixelMetric(PixelMetric metric, QStyleOption const* option = nullptr,
                    QWidget const* widget = nullptr) const override
    {
        if (metric == PM_ButtonShiftHorizontal)
            return 3;
        if (metric == PM_ButtonShiftVertical)
            return 2;
        return UI_QuenDalaStyle::pixelMetric(metric, option, widget);
    }
};

QPixmap QuenDalaStyleFilled(QColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return pixmap;
}

// One colour per icon mode and state, so the painted label tells which pixmap was taken.
QIcon ModeIcon()
{
    QIcon icon;
    icon.addPixmap(QuenDalaStyleFilled(Qt::red), QIcon::Normal, QIcon::Off);
    icon.addPixmap(QuenDalaStyleFilled(Qt::green), QIcon::Active, QIcon::Off);
    // Disabled is blue both on and off, so a blue centre tells the mode but not the state.
    icon.addPixmap(QuenDalaStyleFilled(Qt::blue), QIcon::Disabled, QIcon::Off);
    icon.addPixmap(QuenDalaStyleFilled(Qt::yellow), QIcon::Normal, QIcon::On);
    icon.addPixmap(QuenDalaStyleFilled(Qt::cyan), QIcon::Active, QIcon::On);
    icon.addPixmap(QuenDalaStyleFilled(Qt::blue), QIcon::Disabled, QIcon::On);
    return icon;
}

struct Painted
{
    QRect painted; // the bounding box of everything drawn
    QColor centre;
};

Painted QuenDalaStylePaint(QToolButton& button)
{
    QImage image(button.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the bounding box below counts any pixel that is not
    // fully transparent.
    image.fill(Qt::transparent);
    // Empty render flags leave out DrawWindowBackground, which is among the defaults and would
    // fill the image, making the box the whole button.
    button.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    // Starts null: uniting a null rectangle with a pixel gives that pixel, so the box does not get
    // stretched to the origin.
    QRect painted;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                painted |= QRect(x, y, 1, 1);
    // With nothing painted the colour stays invalid, which differs from every real colour.
    QColor const centre = painted.isEmpty() ? QColor() : image.pixelColor(painted.center());
    return {painted, centre};
}

class UI_QuenDalaStyleTest : public ::testing::Test
{
protected:
    UI_QuenDalaStyleTest()
    {
        m_button.setStyle(&m_style);
        m_button.setIcon(ModeIcon());
        m_button.setIconSize(QSize(16, 16));
        m_button.resize(40, 40);
    }

    // QWidget::setStyle does not take ownership. Declared before the button, the style is
    // destroyed after it.
    ShiftingStyle m_style;
    QToolButton m_button;
};

TEST_F(UI_QuenDalaStyleTest, ToolButtonShowsOnlyItsIconInTheModeOfItsState)
{
    Painted const normal = QuenDalaStylePaint(m_button);
    // An assertion, because the later expectations are derived from this rectangle.
    ASSERT_EQ(normal.painted.size(), QSize(16, 16)) << "no bevel, frame or menu arrow around the icon";
    EXPECT_EQ(normal.centre, QColor(Qt::red));

    m_button.setDown(true);
    Painted const pressed = QuenDalaStylePaint(m_button);
    EXPECT_EQ(pressed.painted, normal.painted.translated(3, 2)) << "a pressed label moves by the button shift";
    EXPECT_EQ(pressed.centre, QColor(Qt::green)) << "the active icon";
    // Lifted again, or the checked button below would still count as pressed.
    m_button.setDown(false);

    // Must come before setChecked, which has no effect on a button that is not checkable.
    m_button.setCheckable(true);
    m_button.setChecked(true);
    Painted const on = QuenDalaStylePaint(m_button);
    EXPECT_EQ(on.painted, normal.painted.translated(3, 2)) << "a button that is on is shifted too";
    EXPECT_EQ(on.centre, QColor(Qt::yellow)) << "the normal icon of the on state";

    // Switched off first, so that the disabled label is expected at the unshifted place.
    m_button.setChecked(false);
    m_button.setEnabled(false);
    Painted const disabled = QuenDalaStylePaint(m_button);
    EXPECT_EQ(disabled.painted, normal.painted);
    EXPECT_EQ(disabled.centre, QColor(Qt::blue)) << "the disabled icon";
}

TEST_F(UI_QuenDalaStyleTest, DisabledTextLabelIsDrawnInTheDisabledColour)
{
    QPalette palette = m_button.palette();
    // Active and Inactive get the same red, so the result does not depend on whether the button's
    // window counts as active.
    palette.setColor(QPalette::Active, QPalette::ButtonText, Qt::red);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::red);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::blue);
    m_button.setPalette(palette);
    // The fixture's icon would add coloured pixels of its own to the counts.
    m_button.setIcon(QIcon());
    m_button.setText(QStringLiteral("&Go"));
    QFont font = m_button.font();
    font.setPixelSize(14);
    m_button.setFont(font);

    // Sorts painted pixels by their stronger channel instead of comparing exact colours, because
    // smoothed glyph edges are blended. A pixel with equal red and blue counts as bluish.
    auto countColours = [this](int& reddish, int& bluish) {
        QImage image(m_button.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        m_button.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        reddish = bluish = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                QRgb const pixel = image.pixel(x, y);
                if (qAlpha(pixel) == 0)
                    continue;
                (qRed(pixel) > qBlue(pixel) ? reddish : bluish) += 1;
            }
        }
    };
    int reddish = 0, bluish = 0;
    countColours(reddish, bluish);
    EXPECT_GT(reddish, 0);
    EXPECT_EQ(bluish, 0);

    m_button.setEnabled(false);
    countColours(reddish, bluish);
    EXPECT_EQ(reddish, 0);
    EXPECT_GT(bluish, 0);
}

TEST_F(UI_QuenDalaStyleTest, TextUnderIconKeepsBothInsideTheButton)
{
    m_button.setText(QStringLiteral("Pen"));
    m_button.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Larger than the fixture's 40 x 40, to give the icon and a line of text room.
    m_button.resize(60, 60);
    Painted const painted = QuenDalaStylePaint(m_button);
    EXPECT_TRUE(QRect(0, 0, 60, 60).contains(painted.painted));
    EXPECT_GT(painted.painted.height(), 16) << "the text lies below the icon";
}

TEST_F(UI_QuenDalaStyleTest, ArrowButtonShowsOnlyTheArrow)
{
    // The fixture's icon stays set, so the arrow has to take precedence over it.
    m_button.setArrowType(Qt::LeftArrow);
    Painted const painted = QuenDalaStylePaint(m_button);
    // Needed beside the next check, which an empty painting with its invalid colour would pass
    // too.
    EXPECT_FALSE(painted.painted.isEmpty());
    EXPECT_NE(painted.centre, QColor(Qt::red)) << "the icon is not drawn";
}

// Counts the check boxes that get measured: a widget is polished before its first size hint.
class CheckBoxCounter : public QObject
{
public:
    int polished = 0;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && watched->inherits("QCheckBox"))
            ++polished;
        // False lets the event go on to its receiver, so counting does not disturb the polishing.
        return false;
    }
};

TEST(UI_QuenDalaStyle, CheckBoxSizeIsMeasuredOnce)
{
    CheckBoxCounter counter;
    qApp->installEventFilter(&counter);
    QSize const first = UI_QuenDalaStyle::CheckBoxSizeHint();
    QSize const second = UI_QuenDalaStyle::CheckBoxSizeHint();
    // Removed before the comparison below, whose own check box is polished too and would be
    // counted.
    qApp->removeEventFilter(&counter);
    // Zero is allowed as well: the size may have been measured earlier in the same process.
    EXPECT_LE(counter.polished, 1);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first, QCheckBox().sizeHint());
}

} // namespace
