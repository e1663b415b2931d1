/*
 * Paints shapes on a real overlay widget and checks them in two ways: by grabbing the overlay as
 * an image and reading single pixels, and by collecting the regions of its paint events through an
 * event filter. The pixels show what is visible after a draw or an erase, the regions show how
 * much an erase made Qt repaint. The last tests go through the gesture recorders, which call the
 * same overlay by way of an adapter and keep track themselves of what they have drawn.
 */
#include "app/drawtools/DT_LassoRecorder.h"
#include "app/drawtools/DT_RectRecorder.h"
#include "app/toolbase/DT_OverlayWindow.h"
#include "foundation/units/UT_Point.h"
#include "graphics/context/CGraphicOps.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Remembers the area of every paint the overlay receives.
class PaintRecorder : public QObject
{
public:
    // Adds the regions up, since one change may arrive as several paint events, and passes the
    // event on so that the overlay still paints itself.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return QObject::eventFilter(watched, event);
    }
    QRegion painted;
};

} // namespace

// A shown canvas widget of 120 by 80 pixels with its overlay window.
class DT_OverlayShapesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        canvas.resize(120, 80);
        canvas.show();
        // Paint events may not come before the window is exposed. A fatal failure here keeps the
        // test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
        ASSERT_NE(overlay.GetOverlay(), nullptr);
        overlay.GetOverlay()->installEventFilter(&recorder);
        QApplication::processEvents();
    }

    // What the overlay shows, on a transparent ground.
    QImage Shown() const { return overlay.GetOverlay()->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

    // The area repainted by the next round of events after the action.
    template <class Action> QRegion RepaintedBy(Action&& action)
    {
        // Paints that are already waiting are handled first and the record is cleared after them,
        // so that only the action counts. Qt queues updates, hence the second round of events
        // before the region is read.
        QApplication::processEvents();
        recorder.painted = QRegion();
        action();
        QApplication::processEvents();
        return recorder.painted;
    }

    // Looks at alpha alone, so the colour of a fully transparent pixel does not matter.
    static bool IsClear(QImage const& image)
    {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) != 0)
                    return false;
            }
        }
        return true;
    }

    QWidget canvas;
    DT_OverlayWindow overlay{&canvas};
    CGraphicOps ops{CGraphicOps::DefaultRenderer()};
    // Declared last and so destroyed first; Qt drops a destroyed filter from the objects it
    // watched.
    PaintRecorder recorder;
};

TEST_F(DT_OverlayShapesTest, TheSelectionRectangleIsFilledAndOutlinedInTranslucentBlue)
{
    // The corners run from the far one to the near one: x covers 20 to 60 and y covers 10 to 40.
    // So 40,25 lies inside, 20,25 on the left edge, and 10,25 and 40,50 outside.
    overlay.DrawSelectRect(ops, 60, 40, 20, 10, true);
    QImage const shown = Shown();
    QColor const inside = shown.pixelColor(40, 25);
    EXPECT_EQ(inside.blue(), 255);
    EXPECT_EQ(inside.red(), 0);
    // Eight bits of alpha hold 0.22 as 56/255, about 0.2196, so an exact comparison would fail.
    EXPECT_NEAR(inside.alphaF(), 0.22, 0.01);
    // The outline lies over the fill: together they are more opaque than either.
    QColor const edge = shown.pixelColor(20, 25);
    EXPECT_EQ(edge.blue(), 255);
    // Laying an alpha of a over the fill gives a + 0.22 * (1 - a); an outline of 0.6, for example,
    // would come to about 0.69.
    EXPECT_GT(edge.alphaF(), 0.6);
    EXPECT_EQ(qAlpha(shown.pixel(10, 25)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(40, 50)), 0);
}

TEST_F(DT_OverlayShapesTest, ErasingARectangleRepaintsOnlyItsGrownAreaAndKeepsOtherShapes)
{
    overlay.DrawSelectRect(ops, 20, 10, 60, 40, false);
    overlay.DrawCircle(ops, UT_Point(95, 60), 10, true);
    // Corners in another order name the same rectangle.
    QRegion const repainted = RepaintedBy([&] { overlay.EraseSelectRect(ops, 60, 10, 20, 40, false); });
    // The rectangle from 20,10 to 60,40 grows by one pixel on each side to 19,9 and 61,41. A QRect
    // made from two points includes both corners.
    EXPECT_EQ(repainted, QRegion(QRect(QPoint(19, 9), QPoint(61, 41))));
    QImage const shown = Shown();
    EXPECT_EQ(qAlpha(shown.pixel(40, 25)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(20, 25)), 0);
    // The circle spans 85 to 105 across and 50 to 70 down, clear of the erased area, so its
    // rightmost point must keep its full colour.
    QColor const circle = shown.pixelColor(105, 60);
    EXPECT_EQ(circle, QColor(64, 128, 255)) << circle.name(QColor::HexArgb).toStdString();
}

TEST_F(DT_OverlayShapesTest, ErasingACircleClearsItsSquareGrownByTwoPixels)
{
    overlay.DrawCircle(ops, UT_Point(50, 40), 12, true);
    EXPECT_FALSE(IsClear(Shown()));
    QRegion const repainted = RepaintedBy([&] { overlay.EraseCircle(ops, UT_Point(50, 40), 12, true); });
    // Radius 12 and a margin of 2 reach 14 pixels from the centre: 50 - 14 = 36 and 40 - 14 = 26,
    // up to 64 and 54.
    EXPECT_EQ(repainted, QRegion(QRect(QPoint(36, 26), QPoint(64, 54))));
    EXPECT_TRUE(IsClear(Shown()));
}

TEST_F(DT_OverlayShapesTest, ALassoDrawsOnlyItsNewestSegmentsOrAllWhenFewerAreRecorded)
{
    // Three points make two segments: along the top from 10 to 100, then down the right side from
    // 10 to 70.
    std::vector<UT_Point> const points = {{10, 10}, {100, 10}, {100, 70}};
    overlay.DrawLassoPath(ops, points, 1, true);
    QImage shown = Shown();
    EXPECT_EQ(qAlpha(shown.pixel(50, 10)), 0); // the older segment is not drawn again
    EXPECT_GT(qAlpha(shown.pixel(100, 40)), 0);
    EXPECT_NEAR(shown.pixelColor(100, 40).alphaF(), 0.6, 0.01);

    // A second overlay on the same canvas starts empty, so the segment that the first one shows
    // cannot satisfy these checks.
    DT_OverlayWindow other(&canvas);
    // Ten segments are asked for and two exist, so the count has to be limited to the recorded
    // points.
    other.DrawLassoPath(ops, points, 10, true);
    shown = other.GetOverlay()->grab().toImage();
    EXPECT_GT(qAlpha(shown.pixel(50, 10)), 0);
    EXPECT_GT(qAlpha(shown.pixel(100, 40)), 0);

    other.DrawLassoPath(ops, {{5, 5}}, 1, true); // one point: no segment
    other.DrawLassoPath(ops, points, 0, true);
    EXPECT_EQ(qAlpha(other.GetOverlay()->grab().toImage().pixel(5, 5)), 0);
}

TEST_F(DT_OverlayShapesTest, ErasingTheCaretClearsTheWholeOverlayAtTheCanvasSize)
{
    overlay.DrawSelectRect(ops, 20, 10, 60, 40, true);
    overlay.DrawTextCursor(ops, UT_Point(80, 10), UT_Point(80, 30));
    QImage shown = Shown();
    EXPECT_EQ(shown.pixelColor(80, 20), QColor(0, 0, 0));

    // Unlike the erasing of a rectangle or circle, this takes the other shapes along: the
    // rectangle drawn above vanishes too. Whatever should stay visible must be drawn again after a
    // caret is erased.
    overlay.EraseTextCursor(ops, UT_Point(80, 10), UT_Point(80, 30));
    EXPECT_TRUE(IsClear(Shown()));

    canvas.resize(160, 90);
    // The caret lies outside the former 120 by 80 pixels, so it can show only if the overlay has
    // followed the resize.
    overlay.DrawTextCursor(ops, UT_Point(150, 85), UT_Point(150, 89));
    ASSERT_NE(overlay.GetOverlay(), nullptr);
    EXPECT_EQ(overlay.GetOverlay()->size(), QSize(160, 90));
    EXPECT_EQ(Shown().pixelColor(150, 87), QColor(0, 0, 0));
}

TEST_F(DT_OverlayShapesTest, WithoutACanvasWidgetNothingIsDrawnAndNothingFails)
{
    // No canvas means no widget to paint on, so each call has to return without touching one.
    DT_OverlayWindow none(nullptr);
    none.DrawSelectRect(ops, 0, 0, 10, 10, true);
    none.EraseSelectRect(ops, 0, 0, 10, 10, true);
    none.DrawLassoPath(ops, {{0, 0}, {5, 5}}, 1, true);
    none.DrawCircle(ops, UT_Point(5, 5), 3, true);
    none.EraseCircle(ops, UT_Point(5, 5), 3, true);
    none.DrawTextCursor(ops, UT_Point(0, 0), UT_Point(0, 5));
    none.EraseTextCursor(ops, UT_Point(0, 0), UT_Point(0, 5));
    EXPECT_EQ(none.GetOverlay(), nullptr);
}

// The gesture recorders draw their rubber bands through the overlay window.
TEST_F(DT_OverlayShapesTest, TheRectangleRecorderMovesItsBandAcrossTheOverlay)
{
    DT_BezierPathRecorder::OverlayOf<DT_OverlayWindow> window(overlay);
    DT_RectRecorder band;
    band.OnLButtonDown(UT_Point(10, 10));
    UT_Point const first(50, 40);
    band.OnMouseMove(&first, 1);
    band.Draw(ops, window);
    EXPECT_GT(qAlpha(Shown().pixel(30, 25)), 0);

    UT_Point const second(30, 20);
    band.OnMouseMove(&second, 1);
    // The recorder remembers the band it drew last, 10,10 to 50,40, and erases it before drawing
    // 10,10 to 30,20. The pixel at 45,35 belongs to the first band alone.
    band.Draw(ops, window);
    QImage const shown = Shown();
    EXPECT_GT(qAlpha(shown.pixel(20, 15)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(45, 35)), 0); // the wider band was erased
}

TEST_F(DT_OverlayShapesTest, TheLassoRecorderAddsItsNewSegmentsToTheOverlay)
{
    DT_BezierPathRecorder::OverlayOf<DT_OverlayWindow> window(overlay);
    DT_LassoRecorder lasso;
    lasso.OnLButtonDown(UT_Point(10, 10));
    UT_Point const run[] = {{60, 10}, {60, 50}};
    lasso.OnMouseMove(run, 2);
    lasso.Draw(ops, window);
    UT_Point const more(20, 50);
    lasso.OnMouseMove(&more, 1);
    lasso.Draw(ops, window);
    QImage const shown = Shown();
    // Each pixel is the middle of one segment. The first two come from the first draw and must
    // survive the second, which adds the line from 60,50 to 20,50.
    EXPECT_GT(qAlpha(shown.pixel(35, 10)), 0);
    EXPECT_GT(qAlpha(shown.pixel(60, 30)), 0);
    EXPECT_GT(qAlpha(shown.pixel(40, 50)), 0);
}
