/*
 * Checks PL_Window and PL_DeviceContext without a real widget: window calls go through the
 * PL_WidgetAccess hook to a fake backed by a QImage. Constructing the fake installs it for the
 * scope of one test, and the last test constructs none to cover the case without an access. The
 * image's size, the update count and the fixed screen offset supply the expected values.
 */
#include "graphics/platform/PL_Window.h"

#include "graphics/platform/PL_DeviceContext.h"
#include "graphics/platform/PL_WidgetAccess.h"

#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QSize>
#include <gtest/gtest.h>

namespace {

// Stands in for the user interface's access: every widget is one image placed at (100, 50) on the screen.
class ImageWidgetAccess : public PL_WidgetAccess
{
public:
    ImageWidgetAccess() : m_image(20, 10, QImage::Format_RGB32), m_installed(Hook(), this) {}

    QSize GetSize(QWidget const*) const override { return m_image.size(); }
    void Update(QWidget*) override { ++m_updates; }
    QPoint MapFromGlobal(QWidget const*, QPoint const& global) const override { return global - QPoint(100, 50); }
    QPaintDevice* GetPaintDevice(QWidget*) override { return &m_image; }

    QImage m_image;
    int m_updates = 0;

private:
    // Declared last, so it is constructed after the image and destroyed before it: the hook refers
    // to this object only while m_image exists.
    UT_Hook<PL_WidgetAccess*>::ScopedOverride m_installed;
};

// The window code only passes the widget on to the access, so any distinct address serves as a widget here.
QWidget* SomeWidget()
{
    static char widget;
    return reinterpret_cast<QWidget*>(&widget);
}

TEST(PL_Window, WindowWithoutAWidgetAnswersNeutrally)
{
    ImageWidgetAccess access;
    PL_Window const window;
    UT_Rect rect(1, 2, 3, 4);
    window.GetClientRect(rect);
    EXPECT_EQ(rect, UT_Rect(1, 2, 3, 4));
    window.Invalidate();
    EXPECT_EQ(access.m_updates, 0);
    EXPECT_EQ(window.GetMouseLocation(), UT_Point(0, 0));
}

TEST(PL_Window, WindowReachesItsWidgetThroughTheAccess)
{
    ImageWidgetAccess access;
    PL_Window const window(SomeWidget());
    EXPECT_EQ(window.GetQWidget(), SomeWidget());
    UT_Rect rect;
    window.GetClientRect(rect);
    // The right and bottom edges are inclusive: a 20 by 10 image ends at 19 and 9.
    EXPECT_EQ(rect, UT_Rect(0, 0, 19, 9));
    window.Invalidate();
    EXPECT_EQ(access.m_updates, 1);
    QPoint const cursor = QCursor::pos();
    EXPECT_EQ(window.GetMouseLocation(), UT_Point(cursor.x() - 100, cursor.y() - 50));
}

TEST(PL_Window, ContextOnAWindowPaintsItsWidget)
{
    ImageWidgetAccess access;
    access.m_image.fill(Qt::white);
    {
        // The inner scope ends the context before the image's pixel is read.
        PL_DeviceContext context{PL_Window(SomeWidget())};
        // The low byte is red, so 0x0000FF must arrive as QColor(255, 0, 0).
        context.ChangeBrush(0x0000FF);
        context.FillRect(UT_Rect(0, 0, 1, 1));
    }
    EXPECT_EQ(QColor(access.m_image.pixel(0, 0)), QColor(255, 0, 0));
}

TEST(PL_Window, WithoutAnAccessTheWidgetIsOutOfReach)
{
    PL_Window const window(SomeWidget());
    UT_Rect rect(1, 2, 3, 4);
    window.GetClientRect(rect);
    EXPECT_EQ(rect, UT_Rect(1, 2, 3, 4));
    PL_DeviceContext context(window);
    // The context still has a painter when it has nothing to paint on, so callers must test
    // isActive() rather than the pointer.
    ASSERT_NE(context.GetPainter(), nullptr);
    EXPECT_FALSE(context.GetPainter()->isActive());
}

} // namespace
