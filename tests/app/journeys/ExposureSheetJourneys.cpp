// The exposure sheet as a user meets it: shown from its menu command over a project of three drawings, it shows
// the drawing column with the three names; a click on a cell makes the drawing view show that cell's drawing; the
// window comes back at the next start.
#include "JourneyApp.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QMainWindow>
#include <QTableView>

namespace exposure_sheet_journey {

// Three strokes, one per drawing, left, middle and right of the canvas.
std::vector<QPoint> StrokeOf(QWidget const* canvas, int drawing)
{
    double const x = 0.3 + 0.2 * drawing;
    return JourneyApp::Line(JourneyApp::At(canvas, x - 0.05, 0.35), JourneyApp::At(canvas, x + 0.05, 0.65));
}

auto ShowsOnly(int drawing)
{
    return [drawing](QWidget const* canvas) {
        return [canvas, drawing](QImage const& shot) {
            for (int other = 0; other < 3; ++other) {
                bool const shown = JourneyApp::InkAround(shot, StrokeOf(canvas, other), 6) > 40;
                if (shown != (other == drawing))
                    return false;
            }
            return true;
        };
    };
}

bool IsText(QColor const& colour)
{
    return colour.lightness() < 90;
}

// The dark pixels a cell shows (its name, right of the exposure bar at its left edge), or a header section.
int TextIn(QImage const& shot, QRect const& area)
{
    return JourneyApp::Count(shot, area.adjusted(10, 2, -2, -2), IsText);
}

QTableView* Grid()
{
    return qobject_cast<QTableView*>(JourneyApp::Find(QStringLiteral("Dope Sheet Grid")));
}

// The grid's column whose first three cells show names and whose fourth shows none; -1 when there is none.
int DrawingColumn(QTableView* grid, QImage const& shot)
{
    QAbstractItemModel const* model = grid->model();
    QPoint const offset = grid->viewport()->mapTo(grid, QPoint(0, 0));
    for (int column = 0; column < model->columnCount(); ++column) {
        auto const cell = [&](int row) { return grid->visualRect(model->index(row, column)).translated(offset); };
        if (TextIn(shot, cell(0)) > 0 && TextIn(shot, cell(1)) > 0 && TextIn(shot, cell(2)) > 0 &&
            TextIn(shot, cell(3)) == 0)
            return column;
    }
    return -1;
}

} // namespace exposure_sheet_journey

TEST_F(Journey, TheExposureSheetShowsTheDrawingsAndAClickedCellGoesToTheDrawingView)
{
    using namespace exposure_sheet_journey;
    // A project of one drawing level exposing three drawings on frames 1 to 3, each drawn on its own frame.
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    for (int drawing = 0; drawing < 3; ++drawing) {
        if (drawing > 0)
            app.ChooseMenu(app.MenuPathOf("globalNextFrame"));
        app.Drag(canvas, StrokeOf(canvas, drawing));
        ASSERT_TRUE(app.ShowsSoon(canvas, ShowsOnly(drawing)(canvas))) << "drawing " << drawing + 1;
    }
    app.AnswerFileDialog(app.HomeFile("Sheet"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Sheet.qdpd").GetUTF8Path()});
    QWidget* sheet = JourneyApp::Find(QStringLiteral("DopeSheetView"));
    ASSERT_NE(sheet, nullptr) << "the program made no exposure sheet";
    // The command's text says what it will do.
    QStringList const command = app.MenuPathOf("showDopeSheet");
    ASSERT_FALSE(command.isEmpty());
    QString const window = command.front();
    if (sheet->isVisible())
        app.ChooseMenu({window, QStringLiteral("Hide Exposure Sheet")});
    ASSERT_TRUE(JourneyApp::Settle([&] { return !sheet->isVisible(); }));
    app.ChooseMenu({window, QStringLiteral("Show Exposure Sheet")});
    ASSERT_TRUE(JourneyApp::Settle([&] { return sheet->isVisible(); })) << "the menu command did not show it";

    QTableView* grid = Grid();
    ASSERT_NE(grid, nullptr);
    int column = -1;
    QImage shot;
    EXPECT_TRUE(app.ShowsSoon(
        grid, [&](QImage const& picture) { return (column = DrawingColumn(grid, picture)) >= 0; }, &shot))
        << "no column shows three names";
    ASSERT_GE(column, 0);
    QRect const section(grid->horizontalHeader()->sectionViewportPosition(column), 0,
                        grid->horizontalHeader()->sectionSize(column), grid->horizontalHeader()->height());
    EXPECT_GT(TextIn(app.Shot(grid->horizontalHeader()), section), 0) << "the column shows no level name";
    // The three names differ.
    QPoint const offset = grid->viewport()->mapTo(grid, QPoint(0, 0));
    auto const cellShot = [&](int row) {
        return shot.copy(grid->visualRect(grid->model()->index(row, column)).translated(offset));
    };
    EXPECT_NE(cellShot(0), cellShot(1));
    EXPECT_NE(cellShot(1), cellShot(2));

    app.Click(grid->viewport(), grid->visualRect(grid->model()->index(1, column)).center());
    EXPECT_TRUE(app.ShowsSoon(app.Canvas(), ShowsOnly(1)(app.Canvas()))) << "the drawing view shows another drawing";

    app.ChooseMenu({"File", "Quit"});
    JourneyApp::Wait(100);
    app.Stop();
    app.Start({app.HomeFile("Sheet.qdpd").GetUTF8Path()});
    QWidget* back = JourneyApp::Find(QStringLiteral("DopeSheetView"));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(JourneyApp::Settle([&] { return back->isVisible(); })) << "the exposure sheet did not come back";
}
