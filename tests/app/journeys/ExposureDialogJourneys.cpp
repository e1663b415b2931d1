// The exposure sheet's cell menu as a user meets it: a drawing on frame 1 is given an exposure of 3 frames through
// "Set Exposure..." and its dialog; the sheet and the drawing view show it held, undo takes it back, redo brings it
// again, and it is still held after saving and opening the project.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"

#include <QAbstractItemModel>
#include <QMenu>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace exposure_dialog_journey {

using exposure_sheet_support::CellRect;
using exposure_sheet_support::ChooseFromCellMenu;

std::vector<QPoint> Stroke(QWidget const* canvas)
{
    return JourneyApp::Line(JourneyApp::At(canvas, 0.4, 0.35), JourneyApp::At(canvas, 0.6, 0.65));
}

auto ShowsStroke(QWidget const* canvas, bool shown)
{
    return
        [canvas, shown](QImage const& shot) { return (JourneyApp::InkAround(shot, Stroke(canvas), 6) > 40) == shown; };
}

QTableView* Grid()
{
    return qobject_cast<QTableView*>(JourneyApp::Find(QStringLiteral("Dope Sheet Grid")));
}

// The dark pixels of a cell, right of the exposure bar at its left edge.
int TextIn(QImage const& shot, QTableView* grid, int row, int column)
{
    QPoint const offset = grid->viewport()->mapTo(grid, QPoint(0, 0));
    return JourneyApp::Count(shot, CellRect(grid, row, column).translated(offset).adjusted(10, 2, -2, -2),
                             [](QColor const& colour) { return colour.lightness() < 90; });
}

// A click on the cell makes its frame the current one, as in the drawing view.
void GoToFrame(JourneyApp& app, QTableView* grid, int row, int column)
{
    app.Click(grid->viewport(), CellRect(grid, row, column).center());
}

} // namespace exposure_dialog_journey

TEST_F(Journey, SetExposureFromTheCellMenuHoldsTheDrawingThroughUndoAndSaving)
{
    using namespace exposure_dialog_journey;
    app.Start();
    QWidget* first = app.Canvas();
    app.ChooseTool("brushTool");
    app.Drag(first, Stroke(first));
    ASSERT_TRUE(app.ShowsSoon(first, ShowsStroke(first, true)));
    app.AnswerFileDialog(app.HomeFile("Held"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Held.qdpd").GetUTF8Path()});
    QWidget* canvas = app.Canvas();
    QWidget* sheet = JourneyApp::Find(QStringLiteral("DopeSheetView"));
    ASSERT_NE(sheet, nullptr);
    QString const window = app.MenuPathOf("showDopeSheet").front();
    if (!sheet->isVisible())
        app.ChooseMenu({window, QStringLiteral("Show Exposure Sheet")});
    ASSERT_TRUE(JourneyApp::Settle([&] { return sheet->isVisible(); }));
    QTableView* grid = Grid();
    ASSERT_NE(grid, nullptr);
    app.Activate(grid);
    grid->scrollToTop();
    // The drawing's column: a name in frame 1, none in frame 2.
    int column = -1;
    ASSERT_TRUE(app.ShowsSoon(grid, [&](QImage const& shot) {
        for (int candidate = 0; candidate < grid->model()->columnCount() && column < 0; ++candidate)
            if (TextIn(shot, grid, 0, candidate) > 0 && TextIn(shot, grid, 1, candidate) == 0)
                column = candidate;
        return column >= 0;
    })) << (JourneyApp::Keep(app.Shot(grid), QStringLiteral("nocolumn")), "no column shows one name");
    QImage const before = app.Shot(grid);
    QPoint const offset = grid->viewport()->mapTo(grid, QPoint(0, 0));
    QImage const emptyThird = before.copy(CellRect(grid, 2, column).translated(offset));

    app.AnswerDialog([](QWidget* dialog) {
        auto* frames = dialog->findChild<QSpinBox*>(QStringLiteral("m_framesEdit"));
        ASSERT_NE(frames, nullptr) << "the dialog has no exposure field";
        frames->selectAll();
        QTest::keyClicks(frames, QStringLiteral("3"));
        ASSERT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("OK")));
    });
    ASSERT_TRUE(ChooseFromCellMenu(app, grid, 0, column, QStringLiteral("Set Exposure"))) << "no Set Exposure item";
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); })) << "the exposure dialog did not open";

    auto const thirdCellHeld = [&](QImage const& shot) {
        return shot.copy(CellRect(grid, 2, column).translated(offset)) != emptyThird;
    };
    app.Activate(grid);
    EXPECT_TRUE(app.ShowsSoon(grid, thirdCellHeld)) << "the sheet does not show the drawing held to frame 3";
    GoToFrame(app, grid, 2, column);
    EXPECT_TRUE(app.ShowsSoon(canvas, ShowsStroke(canvas, true))) << "frame 3 does not show the drawing";

    app.ChooseMenu({"Edit", "Undo"});
    GoToFrame(app, grid, 2, column);
    EXPECT_TRUE(app.ShowsSoon(canvas, ShowsStroke(canvas, false))) << "undo left the drawing on frame 3";
    // With another cell current, the third is drawn as it was before the exposure.
    GoToFrame(app, grid, 5, column);
    app.Activate(grid);
    EXPECT_TRUE(app.ShowsSoon(grid, [&](QImage const& shot) { return !thirdCellHeld(shot); }))
        << (JourneyApp::Keep(app.Shot(grid), QStringLiteral("undone")),
            "the sheet still shows the drawing held to frame 3");
    app.ChooseMenu({"Edit", "Redo"});
    GoToFrame(app, grid, 2, column);
    EXPECT_TRUE(app.ShowsSoon(canvas, ShowsStroke(canvas, true))) << "redo did not bring it back";

    app.ChooseMenu({"File", "Save"});
    app.Stop();

    app.Start({app.HomeFile("Held.qdpd").GetUTF8Path()});
    QWidget* reopened = app.Canvas();
    QTableView* reopenedGrid = Grid();
    ASSERT_NE(reopenedGrid, nullptr);
    ASSERT_TRUE(JourneyApp::Settle([&] { return reopenedGrid->isVisible(); }))
        << "the exposure sheet did not come back";
    GoToFrame(app, reopenedGrid, 2, column);
    EXPECT_TRUE(app.ShowsSoon(reopened, ShowsStroke(reopened, true))) << "the exposure was not saved";
    GoToFrame(app, reopenedGrid, 3, column);
    EXPECT_TRUE(app.ShowsSoon(reopened, ShowsStroke(reopened, false))) << "the drawing runs past frame 3";
}
