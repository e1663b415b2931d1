// The vector drawing tools other than the brush, as a user meets them: each leaves its stroke on screen, the paint
// bucket fills a closed shape and unpaint takes the fill away again.
#include "JourneyApp.h"

#include <QWidget>

#include <cstddef>
#include <vector>

namespace {

constexpr int kToolStrokeShown = 40;
constexpr int kToolStrokeGone = 4;

int InkIn(QImage const& shot, QRect const& area)
{
    return JourneyApp::Count(shot, area, JourneyApp::IsInk);
}

// Ink of strokes that may be selected, as a tool that works on a selection shows them.
int SelectedOrNotInkIn(QImage const& shot, QRect const& area)
{
    return JourneyApp::Count(shot, area, JourneyApp::IsInkSelectedOrNot);
}

// A small square around the point.
QRect Spot(QPoint centre, int half = 4)
{
    return QRect(centre - QPoint(half, half), centre + QPoint(half, half));
}

} // namespace

TEST_F(Journey, PencilLineRectangleEllipseAndPolylineEachLeaveTheirStroke)
{
    app.Start();
    QWidget* canvas = app.Canvas();
    auto at = [canvas](double x, double y) { return JourneyApp::At(canvas, x, y); };

    app.ChooseTool("pencilTool");
    std::vector<QPoint> const pencil = JourneyApp::Line(at(0.15, 0.15), at(0.4, 0.2));
    app.Drag(canvas, pencil);

    app.ChooseTool("lineTool");
    std::vector<QPoint> const line = JourneyApp::Line(at(0.6, 0.15), at(0.85, 0.25));
    app.Drag(canvas, line);

    app.ChooseTool("rectangleTool");
    QRect const rectangle(at(0.15, 0.4), at(0.4, 0.6));
    app.Drag(canvas, JourneyApp::Line(rectangle.topLeft(), rectangle.bottomRight()));

    app.ChooseTool("ellipseTool");
    QRect const ellipse(at(0.6, 0.4), at(0.85, 0.6));
    app.Drag(canvas, JourneyApp::Line(ellipse.topLeft(), ellipse.bottomRight()));

    app.ChooseTool("polylineTool");
    QPoint const anchors[] = {at(0.15, 0.75), at(0.3, 0.9), at(0.45, 0.75)};
    for (QPoint const& anchor : anchors)
        app.Click(canvas, anchor);
    app.PressKeys(QKeySequence(Qt::Key_Escape));

    QImage shot;
    EXPECT_TRUE(app.ShowsSoon(
        canvas,
        [&](QImage const& picture) {
            return JourneyApp::InkAround(picture, pencil, 6) >= kToolStrokeShown &&
                   JourneyApp::InkAround(picture, line, 6) >= kToolStrokeShown;
        },
        &shot))
        << "the pencil's and the line tool's strokes";
    // The rectangle's edges, not its inside; the ellipse's top and sides, not its centre nor the box's corners.
    QPoint const rectangleTop((rectangle.left() + rectangle.right()) / 2, rectangle.top());
    EXPECT_GE(InkIn(shot, Spot(rectangleTop)), 1) << "the rectangle's top edge";
    EXPECT_GE(InkIn(shot, Spot(QPoint(rectangle.left(), rectangle.center().y()))), 1) << "the rectangle's left edge";
    EXPECT_LE(InkIn(shot, Spot(rectangle.center(), 10)), kToolStrokeGone) << "the rectangle's inside";
    EXPECT_GE(InkIn(shot, Spot(QPoint(ellipse.center().x(), ellipse.top()))), 1) << "the ellipse's top";
    EXPECT_GE(InkIn(shot, Spot(QPoint(ellipse.right(), ellipse.center().y()))), 1) << "the ellipse's right side";
    EXPECT_LE(InkIn(shot, Spot(ellipse.center(), 10)), kToolStrokeGone) << "the ellipse's inside";
    EXPECT_LE(InkIn(shot, Spot(ellipse.topLeft(), 3)), kToolStrokeGone) << "the corner of the ellipse's box";
    // The polyline's two segments, by their middles.
    EXPECT_GE(InkIn(shot, Spot((anchors[0] + anchors[1]) / 2)), 1) << "the polyline's first segment";
    EXPECT_GE(InkIn(shot, Spot((anchors[1] + anchors[2]) / 2)), 1) << "the polyline's second segment";
    JourneyApp::Keep(shot, QStringLiteral("tools"));
}

TEST_F(Journey, PaintBucketFillsAClosedShapeAndUnpaintEmptiesIt)
{
    app.Start();
    QWidget* canvas = app.Canvas();
    QRect const square(JourneyApp::At(canvas, 0.35, 0.35), JourneyApp::At(canvas, 0.65, 0.65));
    app.ChooseTool("rectangleTool");
    app.Drag(canvas, JourneyApp::Line(square.topLeft(), square.bottomRight()));
    QRect const inside = Spot(square.center(), 12);
    ASSERT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) {
        return InkIn(shot, Spot(QPoint(square.center().x(), square.top()))) >= 1 &&
               InkIn(shot, inside) <= kToolStrokeGone;
    })) << "the empty square";

    app.ChooseTool("paintTool");
    app.Click(canvas, square.center());
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) {
        return InkIn(shot, inside) == inside.width() * inside.height();
    })) << "the square filled";
    // The fill stays inside the square.
    EXPECT_TRUE(app.StillShows(canvas, [&](QImage const& shot) {
        return InkIn(shot, Spot(square.center() + QPoint(square.width(), 0), 8)) <= kToolStrokeGone;
    })) << "nothing painted outside the square";

    app.ChooseTool("unpaintTool");
    app.Click(canvas, square.center());
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) { return InkIn(shot, inside) <= kToolStrokeGone; }))
        << "the fill taken away";
}

TEST_F(Journey, GapClosingFromTheToolsMenuLetsTheBucketFillAShapeLeftOpen)
{
    app.Start();
    QWidget* canvas = app.Canvas();
    QRect const square(JourneyApp::At(canvas, 0.35, 0.35), JourneyApp::At(canvas, 0.65, 0.65));
    // Four lines around the square; the last stops 5 screen pixels short of where the first began.
    app.ChooseTool("lineTool");
    std::vector<QPoint> const corners = {square.topLeft(), square.topRight(), square.bottomRight(), square.bottomLeft(),
                                         square.topLeft() + QPoint(0, 5)};
    for (std::size_t i = 0; i + 1 < corners.size(); ++i)
        app.Drag(canvas, JourneyApp::Line(corners[i], corners[i + 1]));
    QRect const inside = Spot(square.center(), 12);
    ASSERT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) {
        return InkIn(shot, Spot(QPoint(square.left(), square.center().y()))) >= 1 &&
               InkIn(shot, inside) <= kToolStrokeGone;
    })) << "the open square";
    ASSERT_TRUE(app.MenuItemChecked({"Tools", "Gap Closing", "No Gap Closing"})) << "gap closing starts off";

    app.ChooseTool("paintTool");
    app.Click(canvas, square.center());
    EXPECT_TRUE(app.StillShows(canvas, [&](QImage const& shot) { return InkIn(shot, inside) <= kToolStrokeGone; }))
        << "without gap closing the open square stays empty";

    app.ChooseMenu({"Tools", "Gap Closing", "Close Large Gaps"});
    EXPECT_TRUE(app.MenuItemChecked({"Tools", "Gap Closing", "Close Large Gaps"}));
    EXPECT_FALSE(app.MenuItemChecked({"Tools", "Gap Closing", "No Gap Closing"}));
    app.Click(canvas, square.center());
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) {
        return InkIn(shot, inside) == inside.width() * inside.height();
    })) << "the fill closes the gap";
    EXPECT_TRUE(app.StillShows(canvas, [&](QImage const& shot) {
        return InkIn(shot, Spot(square.center() + QPoint(square.width(), 0), 8)) <= kToolStrokeGone;
    })) << "nothing painted outside the square";

    // The choice is the user's preference: the next start keeps it.
    app.Stop();
    app.Start();
    EXPECT_TRUE(app.MenuItemChecked({"Tools", "Gap Closing", "Close Large Gaps"}));
}

TEST_F(Journey, AClickThatDrawsNothingLeavesTheProjectUnmodified)
{
    app.Start();
    QWidget* canvas = app.Canvas();
    // Clicks of tools that draw nothing on an empty canvas: the contour editor, the paint bucket, the eraser.
    for (char const* tool : {"contourEditorTool", "paintTool", "eraserTool", "closeGapTool"}) {
        app.ChooseTool(tool);
        app.Click(canvas, JourneyApp::At(canvas, 0.5, 0.5));
        EXPECT_FALSE(app.MenuItemEnabled({"Edit", "Undo"})) << "something to undo after a click of " << tool;
        EXPECT_FALSE(app.MenuItemEnabled({"File", "Save"})) << "Save enabled after a click of " << tool;
    }
}

namespace {

bool IsRed(QColor const& colour)
{
    return JourneyApp::IsNear(colour, QColor(255, 0, 0), 40);
}

int RedAround(QImage const& shot, std::vector<QPoint> const& path)
{
    return JourneyApp::Count(shot, JourneyApp::Around(path, 6), IsRed);
}

} // namespace

TEST_F(Journey, TheDropperPicksTheFillsColourForTheNextStroke)
{
    app.Start();
    QWidget* canvas = app.Canvas();
    QRect const square(JourneyApp::At(canvas, 0.4, 0.15), JourneyApp::At(canvas, 0.6, 0.35));
    app.ChooseTool("rectangleTool");
    app.Drag(canvas, JourneyApp::Line(square.topLeft(), square.bottomRight()));
    // A red fill, painted with the palette's second colour (red) and the pen back on its first (black).
    app.ArrangePenColour(1);
    app.ChooseTool("paintTool");
    app.Click(canvas, square.center());
    app.ArrangePenColour(0);
    QRect const inside = Spot(square.center(), 12);
    ASSERT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) {
        return JourneyApp::Count(shot, inside, IsRed) == inside.width() * inside.height();
    })) << "the red square";

    app.ChooseTool("brushTool");
    std::vector<QPoint> const before =
        JourneyApp::Line(JourneyApp::At(canvas, 0.3, 0.55), JourneyApp::At(canvas, 0.7, 0.55));
    app.Drag(canvas, before);
    app.ChooseTool("dropperTool");
    app.Click(canvas, square.center());
    app.ChooseTool("brushTool");
    std::vector<QPoint> const after =
        JourneyApp::Line(JourneyApp::At(canvas, 0.3, 0.75), JourneyApp::At(canvas, 0.7, 0.75));
    app.Drag(canvas, after);

    QImage shot;
    EXPECT_TRUE(app.ShowsSoon(
        canvas,
        [&](QImage const& picture) {
            return JourneyApp::InkAround(picture, before) >= kToolStrokeShown && RedAround(picture, before) == 0 &&
                   RedAround(picture, after) >= kToolStrokeShown &&
                   JourneyApp::InkAround(picture, after) <= kToolStrokeGone;
        },
        &shot))
        << "the stroke before the dropper in the pen's black, the one after in the fill's red";
    JourneyApp::Keep(shot, QStringLiteral("dropper"));
}

TEST_F(Journey, RepositionAllMovesEverythingByADragFromAnywhereInsideItsBox)
{
    app.Start();
    QWidget* canvas = app.Canvas();
    auto at = [canvas](double x, double y) { return JourneyApp::At(canvas, x, y); };
    app.ChooseTool("lineTool");
    QPoint const leftTop = at(0.25, 0.2);
    QPoint const leftBottom = at(0.25, 0.5);
    QPoint const rightTop = at(0.65, 0.2);
    QPoint const rightBottom = at(0.65, 0.5);
    app.Drag(canvas, JourneyApp::Line(leftTop, leftBottom));
    app.Drag(canvas, JourneyApp::Line(rightTop, rightBottom));
    ASSERT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) {
        return InkIn(shot, Spot(leftTop)) > 0 && InkIn(shot, Spot(rightTop)) > 0;
    })) << "the two lines";

    // Between the lines, inside the box the tool draws around them, on no stroke and off its pivot.
    app.ChooseTool("repositionAllTool");
    QPoint const between = at(0.35, 0.28);
    QPoint const drop(0, canvas->height() / 5);
    // Points of the lines away from the handles at the box's corners and the middles of its sides: a quarter down
    // each line, where only the lines as drawn pass, and three quarters down, where the moved lines pass and the
    // lines as drawn do not reach.
    auto down = [](QPoint top, QPoint bottom, int quarters) { return top + (bottom - top) * quarters / 4; };
    QPoint const leftQuarter = down(leftTop, leftBottom, 1);
    QPoint const rightQuarter = down(rightTop, rightBottom, 1);
    QPoint const leftMoved = down(leftTop, leftBottom, 3) + drop;
    QPoint const rightMoved = down(rightTop, rightBottom, 3) + drop;
    app.Drag(canvas, JourneyApp::Line(between, between + drop));
    QImage shot;
    EXPECT_TRUE(app.ShowsSoon(
        canvas,
        [&](QImage const& picture) {
            return SelectedOrNotInkIn(picture, Spot(leftQuarter)) <= kToolStrokeGone &&
                   SelectedOrNotInkIn(picture, Spot(rightQuarter)) <= kToolStrokeGone &&
                   SelectedOrNotInkIn(picture, Spot(leftMoved)) > 0 &&
                   SelectedOrNotInkIn(picture, Spot(rightMoved)) > 0;
        },
        &shot))
        << "a drag inside the box, between the strokes, does not move the drawing";
    JourneyApp::Keep(shot, QStringLiteral("repositioned"));
}
