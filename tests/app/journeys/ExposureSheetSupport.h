#pragma once

// Steps of the journeys that look at imported levels through the exposure sheet and the drawing view.
#include "JourneyApp.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <string>
#include <vector>

namespace exposure_sheet_support {

// Shows the exposure sheet through its menu command when it is hidden; its grid, or null.
inline QTableView* ShowSheet(JourneyApp& app)
{
    QWidget* sheet = JourneyApp::Find(QStringLiteral("DopeSheetView"));
    if (sheet == nullptr)
        return nullptr;
    if (!sheet->isVisible()) {
        QStringList const command = app.MenuPathOf("showDopeSheet");
        app.ChooseMenu({command.front(), QStringLiteral("Show Exposure Sheet")});
        JourneyApp::Settle([&] { return sheet->isVisible(); });
    }
    return qobject_cast<QTableView*>(JourneyApp::Find(QStringLiteral("Dope Sheet Grid")));
}

// Writes the text into a file of the home, then starts the program with the exposure sheet showing, its grid active
// and at its top: the grid, or null when the sheet does not show.
inline QTableView* StartWithHomeFile(JourneyApp& app, PL_FileSpec const& file, std::string const& text)
{
    {
        QFile out(QString::fromStdString(file.GetUTF8Path()));
        if (!out.open(QIODevice::WriteOnly) || out.write(text.data(), qint64(text.size())) != qint64(text.size()))
            return nullptr;
    }
    app.Start();
    QTableView* grid = ShowSheet(app);
    if (grid == nullptr)
        return nullptr;
    app.Activate(grid);
    grid->scrollToTop();
    return grid;
}

inline int Columns(QTableView* grid)
{
    return grid->model()->columnCount();
}

// Whether most of the drawing view's middle shows the colour.
inline auto Shows(QColor const& colour)
{
    return [colour](QImage const& shot) {
        QRect const middle(shot.width() / 2 - 10, shot.height() / 2 - 10, 20, 20);
        return JourneyApp::Count(shot, middle,
                                 [&](QColor const& pixel) { return JourneyApp::IsNear(pixel, colour, 40); }) > 300;
    };
}

inline void ClickCell(JourneyApp& app, QTableView* grid, int row, int column)
{
    grid->scrollTo(grid->model()->index(row, column));
    // The scroll lands before the cell's place is read.
    JourneyApp::Wait(200);
    app.Click(grid->viewport(), grid->visualRect(grid->model()->index(row, column)).center());
}

// The column whose first cell shows the colour in the drawing view; -1 when none does.
inline int ColumnShowing(JourneyApp& app, QTableView* grid, QColor const& colour)
{
    for (int column = 0; column < Columns(grid); ++column) {
        ClickCell(app, grid, 0, column);
        JourneyApp::Wait(300);
        if (Shows(colour)(app.Shot(app.Canvas())))
            return column;
    }
    return -1;
}

inline QRect CellRect(QTableView* grid, int row, int column)
{
    return grid->visualRect(grid->model()->index(row, column));
}

// Names the cell's drawing by typing into the cell, which makes the drawing when the cell is empty.
inline void TypeName(JourneyApp& app, QTableView* grid, int row, int column, QString const& name)
{
    QRect const cell = CellRect(grid, row, column);
    app.Click(grid->viewport(), cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    if (auto* editor = grid->findChild<QLineEdit*>(); editor && editor->isVisible()) {
        app.Type(editor, name);
        if (auto* next = grid->findChild<QLineEdit*>(); next && next->isVisible())
            QTest::keyClick(next, Qt::Key_Escape);
    }
}

// For each of the first rows of the column, 'x' when its cell shows text (a drawing's name) and '-' when it is
// empty, read from the grid painted anew so that no window over it matters.
inline std::string CellsShowingText(QTableView* grid, int column, int rows)
{
    QImage const shot = JourneyApp::Rendered(grid);
    QPoint const offset = grid->viewport()->mapTo(grid, QPoint(0, 0));
    std::string cells;
    for (int row = 0; row < rows; ++row) {
        QRect const cell = CellRect(grid, row, column).translated(offset).adjusted(10, 2, -2, -2);
        cells += JourneyApp::Count(shot, cell, [](QColor const& c) { return c.lightness() < 90; }) > 0 ? 'x' : '-';
    }
    return cells;
}

// Whether exactly one column of the grid shows its first cells as `cells` reads them (see CellsShowingText); what
// every column shows goes into `shown`, for the message when it does not.
inline bool OneColumnShowsCells(QTableView* grid, std::string const& cells, std::vector<std::string>& shown)
{
    shown.clear();
    for (int column = 0; column < Columns(grid); ++column)
        shown.push_back(CellsShowingText(grid, column, static_cast<int>(cells.size())));
    return std::count(shown.begin(), shown.end(), cells) == 1;
}

// Right-clicks the cell and picks the item of that text from the menu that pops up; false when the menu has no
// enabled item of that text.
inline bool ChooseFromCellMenu(JourneyApp& app, QTableView* grid, int row, int column, QString const& text)
{
    bool picked = false;
    QTimer pick;
    pick.setInterval(20);
    QObject::connect(&pick, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || picked)
            return;
        for (QAction* item : menu->actions()) {
            if (item->text().remove(QLatin1Char('&')).startsWith(text) && item->isEnabled()) {
                picked = true;
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
                return;
            }
        }
        menu->close();
    });
    pick.start();
    app.Click(grid->viewport(), CellRect(grid, row, column).center(), Qt::RightButton);
    JourneyApp::Settle([&] { return picked && !QApplication::activePopupWidget(); }, 5000);
    return picked;
}

// Clicks the sheet's button of the action (a new element of some kind); whether the sheet then shows one column more.
inline bool AddColumnWithButton(JourneyApp& app, QTableView* grid, char const* action)
{
    QWidget* sheet = JourneyApp::Find(QStringLiteral("DopeSheetView"));
    auto* bar = sheet ? sheet->findChild<QToolBar*>() : nullptr;
    QWidget* button = bar ? bar->widgetForAction(app.Action(action)) : nullptr;
    if (!button) {
        ADD_FAILURE() << "the sheet's button bar has no button for " << action;
        return false;
    }
    int const columnsBefore = grid->model()->columnCount();
    app.Click(button, button->rect().center());
    if (!JourneyApp::Settle([&] { return grid->model()->columnCount() == columnsBefore + 1; })) {
        ADD_FAILURE() << action << " added no column";
        return false;
    }
    return true;
}

// Adds a sound column with the sheet's New Sound Element button and imports the file into its first cell through
// the cell menu. Answers the column, or -1 after reporting what went wrong.
inline int AddSoundColumnWithFile(JourneyApp& app, QTableView* grid, PL_FileSpec const& sound)
{
    if (!AddColumnWithButton(app, grid, "addSoundElement"))
        return -1;
    // The new element is the selected one.
    int const column = grid->currentIndex().isValid() ? grid->currentIndex().column() : 0;
    app.Activate(grid);
    app.AnswerFileDialog(sound);
    if (!ChooseFromCellMenu(app, grid, 0, column, QStringLiteral("Import Sound"))) {
        ADD_FAILURE() << "no Import Sound item";
        return -1;
    }
    if (!JourneyApp::Settle([&] { return app.AllAnswersUsed(); })) {
        ADD_FAILURE() << "the file dialog did not open";
        return -1;
    }
    JourneyApp::Wait(300);
    return column;
}

} // namespace exposure_sheet_support
