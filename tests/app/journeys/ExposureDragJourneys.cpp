// The exposure sheet's cells as a user edits them by hand: a drawing name typed into frame 1 of the drawing column,
// drawn on, and its exposure dragged down to frame 3 by the handle at the bottom of the cell; after saving and
// opening the project again, frames 1 to 3 show the drawing in the sheet and in the drawing view.
#include "JourneyApp.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace exposure_drag_journey {

std::vector<QPoint> Stroke(QWidget const* canvas)
{
    return JourneyApp::Line(JourneyApp::At(canvas, 0.35, 0.4), JourneyApp::At(canvas, 0.65, 0.6));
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

QRect CellRect(QTableView* grid, int row, int column)
{
    return grid->visualRect(grid->model()->index(row, column));
}

QImage CellShot(QImage const& shot, QTableView* grid, int row, int column)
{
    return shot.copy(CellRect(grid, row, column).translated(grid->viewport()->mapTo(grid, QPoint(0, 0))));
}

QTableView* ShownGrid(JourneyApp& app)
{
    QWidget* sheet = JourneyApp::Find(QStringLiteral("DopeSheetView"));
    if (!sheet)
        return nullptr;
    if (!sheet->isVisible())
        app.ChooseMenu({app.MenuPathOf("showDopeSheet").front(), QStringLiteral("Show Exposure Sheet")});
    JourneyApp::Settle([&] { return sheet->isVisible(); });
    QTableView* grid = Grid();
    if (grid) {
        app.Activate(grid);
        grid->scrollToTop();
    }
    return grid;
}

} // namespace exposure_drag_journey

TEST_F(Journey, ADrawingTypedIntoTheSheetAndDraggedDownIsHeldOverThoseFrames)
{
    using namespace exposure_drag_journey;
    app.Start();
    QTableView* grid = ShownGrid(app);
    ASSERT_NE(grid, nullptr) << "the program made no exposure sheet";
    ASSERT_GE(grid->model()->columnCount(), 1);
    const int column = 0;
    QImage const empty = CellShot(app.Shot(grid), grid, 0, column);

    // The name goes in through the cell's own editor; Return moves the editor down, Escape leaves it.
    app.Click(grid->viewport(), CellRect(grid, 0, column).center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellRect(grid, 0, column).center());
    auto* editor = grid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "a double click opened no editor";
    app.Type(editor, QStringLiteral("A"));
    if (auto* next = grid->findChild<QLineEdit*>(); next && next->isVisible())
        QTest::keyClick(next, Qt::Key_Escape);
    EXPECT_TRUE(app.ShowsSoon(grid, [&](QImage const& shot) { return CellShot(shot, grid, 0, column) != empty; }))
        << "the typed name does not show in frame 1";

    app.Click(grid->viewport(), CellRect(grid, 0, column).center());
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    app.Drag(canvas, Stroke(canvas));
    ASSERT_TRUE(app.ShowsSoon(canvas, ShowsStroke(canvas, true))) << "the stroke does not show";

    // The handle lies at the bottom of the hold's last cell.
    app.Activate(grid);
    QRect const first = CellRect(grid, 0, column);
    QPoint const handle(first.center().x(), first.bottom() - 1);
    app.Drag(grid->viewport(), JourneyApp::Line(handle, CellRect(grid, 2, column).center(), 8));
    QImage const fourth = CellShot(app.Shot(grid), grid, 3, column);
    EXPECT_TRUE(app.ShowsSoon(grid, [&](QImage const& shot) { return CellShot(shot, grid, 2, column) != fourth; }))
        << (JourneyApp::Keep(app.Shot(grid), QStringLiteral("notheld")), "the sheet does not hold the drawing");

    app.AnswerFileDialog(app.HomeFile("Typed"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Typed.qdpd").GetUTF8Path()});
    QTableView* reopened = ShownGrid(app);
    ASSERT_NE(reopened, nullptr);
    QWidget* view = app.Canvas();
    QImage const shot = app.Shot(reopened);
    QImage const after = CellShot(shot, reopened, 3, column);
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_NE(CellShot(shot, reopened, frame, column), after) << "frame " << frame + 1 << " shows no exposure";
    app.Click(reopened->viewport(), CellRect(reopened, 0, column).center());
    for (int frame = 0; frame < 3; ++frame) {
        if (frame > 0)
            app.ChooseMenu(app.MenuPathOf("globalNextFrame"));
        EXPECT_TRUE(app.ShowsSoon(view, ShowsStroke(view, true))) << "frame " << frame + 1 << " shows no drawing";
    }
    app.ChooseMenu(app.MenuPathOf("globalNextFrame"));
    EXPECT_TRUE(app.ShowsSoon(view, ShowsStroke(view, false))) << "the drawing runs past frame 3";
}
