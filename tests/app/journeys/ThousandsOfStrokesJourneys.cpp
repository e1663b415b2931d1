// A drawing of thousands of strokes as a user meets it: six brush strokes doubled by copy, paste and a move until
// they are a grid of 1,536, then a stroke drawn beside them, all moved and the move undone and redone, and the
// area around them filled and the fill undone. Every step is checked on screen. It takes a minute or two in the
// sanitised build, so it runs among the slow checks (scripts/check-slow thousands), which set QD_SLOW_JOURNEYS.
#include "JourneyApp.h"

#include <QKeySequence>
#include <QWidget>

#include <cstdlib>
#include <utility>

namespace {

// The grid: 48 columns of 32 rows over most of the view, a few pixels a cell.
constexpr int kColumns = 48;
constexpr int kRows = 32;
constexpr double kGridLeft = 0.06;
constexpr double kGridTop = 0.06;
constexpr double kGridWidth = 0.8;
constexpr double kGridHeight = 0.76;

QPoint ThousandsCell(QWidget const* canvas, int column, int row)
{
    return JourneyApp::At(canvas, kGridLeft + kGridWidth * column / kColumns, kGridTop + kGridHeight * row / kRows);
}

int ThousandsInkIn(QImage const& shot, QRect const& area)
{
    return JourneyApp::Count(shot, area, JourneyApp::IsInkSelectedOrNot);
}

// The first and the last column of the band that hold ink; (-1, -1) without any.
std::pair<int, int> ThousandsInkColumns(QImage const& shot, QRect const& band)
{
    int first = -1;
    int last = -1;
    for (int x = band.left(); x <= band.right(); ++x) {
        if (ThousandsInkIn(shot, QRect(x, band.top(), 1, band.height())) == 0)
            continue;
        if (first < 0)
            first = x;
        last = x;
    }
    return {first, last};
}

// The band's ink moved right by the shift from where the picture before shows it.
std::function<bool(QImage const&)> ThousandsBandAt(QImage const& before, QRect const& band, int shift)
{
    auto const was = ThousandsInkColumns(before, band);
    return [=](QImage const& shot) {
        auto const now = ThousandsInkColumns(shot, band);
        return std::abs(now.first - (was.first + shift)) <= 1 && std::abs(now.second - (was.second + shift)) <= 1;
    };
}

} // namespace

TEST_F(Journey, ADrawingOfThousandsOfStrokesTakesAStrokeAMoveItsUndoAndAFill)
{
    if (qEnvironmentVariableIsEmpty("QD_SLOW_JOURNEYS"))
        GTEST_SKIP() << "a slow check: scripts/check-slow thousands";
    app.Start();
    QWidget* canvas = app.Canvas();
    auto const cell = [canvas](int column, int row) { return ThousandsCell(canvas, column, row); };
    int const cellWidth = cell(1, 0).x() - cell(0, 0).x();
    QPoint const first = cell(0, 0);
    QRect const gridArea(first - QPoint(3, 3), cell(kColumns + 1, kRows));

    // Six strokes. Each round copies everything, pastes it in place into the next cell, moves it there, cuts it and
    // pastes it in place back beside the strokes it was copied from.
    app.ChooseTool("brushTool");
    for (int column = 0; column < 6; ++column)
        app.Drag(canvas, JourneyApp::Line(cell(column, 0), cell(column, 0) + QPoint(2, 1), 3));
    app.ChooseTool("drawingSelectTool");
    std::vector<QPoint> offsets;
    for (int columns = 6; columns < kColumns; columns *= 2)
        offsets.push_back(cell(columns, 0) - first);
    for (int rows = 1; rows < kRows; rows *= 2)
        offsets.push_back(cell(0, rows) - first);
    // On the second stroke: the selection's handles sit at its corners and the middles of its sides.
    QPoint const grip = cell(1, 0) + QPoint(1, 0);
    for (QPoint const offset : offsets) {
        app.Activate(canvas);
        app.PressKeys(QKeySequence::SelectAll);
        app.PressKeys(QKeySequence::Copy);
        app.ChooseMenu({"Element", "Go to Next Frame"});
        app.Activate(canvas);
        app.PressKeys(QKeySequence::Paste);
        ASSERT_TRUE(app.ShowsSoon(canvas,
                                  [&](QImage const& shot) {
                                      return ThousandsInkIn(shot, QRect(grip - QPoint(2, 2), grip + QPoint(2, 2))) > 0;
                                  }))
            << "the copy in the next cell, before the move by " << offset.x() << ", " << offset.y();
        app.Drag(canvas, JourneyApp::Line(grip, grip + offset, 8));
        app.PressKeys(QKeySequence::SelectAll);
        app.PressKeys(QKeySequence::Cut);
        app.ChooseMenu({"Element", "Go to Previous Frame"});
        app.Activate(canvas);
        app.PressKeys(QKeySequence::Paste);
    }
    // Nothing stays selected: the pictures below show ink only.
    app.Click(canvas, JourneyApp::At(canvas, 0.97, 0.97));
    QImage shot;
    ASSERT_TRUE(app.ShowsSoon(
        canvas,
        [&](QImage const& picture) {
            for (QPoint const corner : {QPoint(0, 0), QPoint(kColumns - 1, 0), QPoint(0, kRows - 1),
                                        QPoint(kColumns - 1, kRows - 1), QPoint(kColumns / 2, kRows / 2)}) {
                QPoint const at = cell(corner.x(), corner.y()) + QPoint(1, 0);
                if (ThousandsInkIn(picture, QRect(at - QPoint(2, 2), at + QPoint(2, 2))) == 0)
                    return false;
            }
            return true;
        },
        &shot))
        << "the grid of strokes";
    JourneyApp::Keep(shot, QStringLiteral("grid"));
    QImage const grid = shot;
    // Inside the frame drawn later near the view's edges.
    int const inLeft = JourneyApp::At(canvas, 0.04, 0).x();
    int const inRight = JourneyApp::At(canvas, 0.95, 0).x();
    QRect const band(QPoint(inLeft, gridArea.top()), QPoint(inRight, gridArea.bottom()));

    // A stroke below the grid.
    app.ChooseTool("brushTool");
    std::vector<QPoint> const stroke =
        JourneyApp::Line(JourneyApp::At(canvas, 0.2, 0.9), JourneyApp::At(canvas, 0.6, 0.9));
    app.Drag(canvas, stroke);
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& picture) {
        return JourneyApp::InkAround(picture, stroke) > 50;
    })) << "the new stroke";

    // Everything selected and moved one cell right; the move undone and redone.
    app.ChooseTool("drawingSelectTool");
    app.Activate(canvas);
    app.PressKeys(QKeySequence::SelectAll);
    app.Drag(canvas, JourneyApp::Line(grip, grip + QPoint(cellWidth, 0), 8));
    app.Click(canvas, JourneyApp::At(canvas, 0.97, 0.97));
    EXPECT_TRUE(app.ShowsSoon(canvas, ThousandsBandAt(grid, band, cellWidth), &shot)) << "the strokes moved";
    JourneyApp::Keep(shot, QStringLiteral("moved"));
    app.PressKeys(QKeySequence::Undo);
    EXPECT_TRUE(app.ShowsSoon(canvas, ThousandsBandAt(grid, band, 0))) << "the move undone";
    app.PressKeys(QKeySequence::Redo);
    EXPECT_TRUE(app.ShowsSoon(canvas, ThousandsBandAt(grid, band, cellWidth))) << "the move redone";
    app.PressKeys(QKeySequence::Undo);
    EXPECT_TRUE(app.ShowsSoon(canvas, ThousandsBandAt(grid, band, 0))) << "the move undone again";

    // A frame around the grid, and the area between it and the strokes filled with the pen's colour.
    app.ChooseTool("rectangleTool");
    app.Drag(canvas, JourneyApp::Line(JourneyApp::At(canvas, 0.02, 0.02), JourneyApp::At(canvas, 0.97, 0.95)));
    app.ChooseTool("paintTool");
    QRect const around(JourneyApp::At(canvas, 0.91, 0.3), JourneyApp::At(canvas, 0.94, 0.6));
    ASSERT_TRUE(app.ShowsSoon(canvas, [&](QImage const& picture) { return ThousandsInkIn(picture, around) == 0; }))
        << "the area around the strokes before the fill";
    int const inside = around.width() * around.height();
    app.Click(canvas, around.center());
    EXPECT_TRUE(app.ShowsSoon(
        canvas, [&](QImage const& picture) { return ThousandsInkIn(picture, around) > inside / 2; }, &shot))
        << "the area around the strokes filled";
    JourneyApp::Keep(shot, QStringLiteral("filled"));
    QImage const filled = shot;
    app.PressKeys(QKeySequence::Undo);
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& picture) {
        return ThousandsInkIn(picture, around) == 0 && ThousandsBandAt(grid, band, 0)(picture);
    })) << "the fill undone";
    // Filled again after the undo, from the drawing the undo gave back: the very same picture.
    app.Click(canvas, around.center());
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& picture) { return picture == filled; }, &shot))
        << "the area filled again after the undo";
    JourneyApp::Keep(shot, QStringLiteral("filled-again"));
    app.PressKeys(QKeySequence::Undo);
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& picture) {
        return ThousandsInkIn(picture, around) == 0 && ThousandsBandAt(grid, band, 0)(picture);
    })) << "the second fill undone";
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}
