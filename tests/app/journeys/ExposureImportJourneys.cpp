// Sounds and pictures brought in through the exposure sheet, as a user does it: a WAV made by sox is imported into a
// new sound column and three PNGs into a new image column, both from the cells' menus. The sound plays from its
// cell's menu, with Stop Sound offered only while it plays. After saving and opening the project again, stepping
// through frames 1 to 3 shows each picture in the drawing view, and the sound cells show the wave.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <optional>

namespace exposure_import_journey {

using exposure_sheet_support::CellRect;
using exposure_sheet_support::ChooseFromCellMenu;

QColor const kPictureColours[] = {QColor(200, 30, 30), QColor(30, 170, 60), QColor(30, 60, 200)};

QToolBar* ButtonBar()
{
    QWidget* sheet = JourneyApp::Find(QStringLiteral("DopeSheetView"));
    return sheet ? sheet->findChild<QToolBar*>() : nullptr;
}

// Clicks the sheet's button for the action and answers the column it added, which is the current one.
int AddColumnFromButtonBar(JourneyApp& app, QTableView* grid, char const* action)
{
    QToolBar* bar = ButtonBar();
    QWidget* button = bar ? bar->widgetForAction(app.Action(action)) : nullptr;
    if (!button)
        return -1;
    int const before = grid->model()->columnCount();
    app.Click(button, button->rect().center());
    if (!JourneyApp::Settle([&] { return grid->model()->columnCount() == before + 1; }))
        return -1;
    return grid->currentIndex().isValid() ? grid->currentIndex().column() : -1;
}

// Whether the item of that text is enabled on the cell's menu, as the user sees it on opening it; nothing when the
// menu has no such item.
std::optional<bool> CellMenuItemEnabled(JourneyApp& app, QTableView* grid, int row, int column, QString const& text)
{
    std::optional<bool> enabled;
    bool seen = false;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || seen)
            return;
        seen = true;
        for (QAction* item : menu->actions())
            if (item->text().remove(QLatin1Char('&')) == text)
                enabled = item->isEnabled();
        menu->close();
    });
    look.start();
    app.Click(grid->viewport(), CellRect(grid, row, column).center(), Qt::RightButton);
    JourneyApp::Settle([&] { return seen && !QApplication::activePopupWidget(); }, 5000);
    return enabled;
}

// The dark pixels of a cell's upper half, where the wave is drawn above the frame number.
int WaveInk(JourneyApp& app, QTableView* grid, int row, int column)
{
    app.Activate(grid);
    grid->scrollTo(grid->model()->index(row, column));
    JourneyApp::Wait(200);
    QRect const cell = CellRect(grid, row, column).translated(grid->viewport()->mapTo(grid, QPoint(0, 0)));
    QRect const upper(cell.left() + 4, cell.top() + 2, cell.width() - 8, cell.height() / 2 - 2);
    return JourneyApp::Count(app.Shot(grid), upper, [](QColor const& colour) { return colour.lightness() < 90; });
}

} // namespace exposure_import_journey

TEST_F(Journey, ASoundAndThreePicturesImportedFromTheExposureSheetPlayAndStayAfterSaving)
{
    using namespace exposure_import_journey;
    using exposure_sheet_support::ClickCell;
    using exposure_sheet_support::Shows;
    PL_FileSpec const wav = app.HomeFile("beep.wav");
    // Loud enough for the wave to fill the cells: two seconds of a square wave at 80 % of full scale, long enough to
    // be still playing when the user looks at the menu again.
    if (QProcess::execute(QStringLiteral("sox"),
                          {"-n", "-r", "22050", "-b", "16", "-c", "1", QString::fromStdString(wav.GetUTF8Path()),
                           "synth", "2", "square", "220", "vol", "0.8"}) != 0)
        GTEST_SKIP() << "sox makes the sound";
    QStringList names;
    for (int picture = 0; picture < 3; ++picture) {
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(kPictureColours[picture]);
        QString const name = QStringLiteral("picture%1.png").arg(picture + 1);
        ASSERT_TRUE(image.save(QString::fromStdString(app.HomeFile(name.toStdString()).GetUTF8Path())));
        names << QLatin1Char('"') + name + QLatin1Char('"');
    }
    QString const folder = QFileInfo(QString::fromStdString(wav.GetUTF8Path())).absolutePath();

    app.Start();
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    app.Activate(grid);
    // The sound cells draw their wave only with the sheet's thumbnails on.
    QToolBar* bar = ButtonBar();
    ASSERT_NE(bar, nullptr);
    auto* thumbnails = qobject_cast<QToolButton*>(bar->widgetForAction(app.Action("dopesheetShowBmp")));
    ASSERT_NE(thumbnails, nullptr) << "the sheet's button bar has no Show Thumbnails";
    ASSERT_TRUE(JourneyApp::Settle([&] { return thumbnails->isVisible(); })) << "Show Thumbnails is out of reach";
    if (!app.Action("dopesheetShowBmp")->isChecked())
        app.Click(thumbnails, thumbnails->rect().center());
    EXPECT_TRUE(JourneyApp::Settle([&] { return app.Action("dopesheetShowBmp")->isChecked(); }))
        << "the thumbnails did not come on";
    app.Activate(grid);

    int sound = AddColumnFromButtonBar(app, grid, "addSoundElement");
    ASSERT_GE(sound, 0) << "New Sound Element added no column";
    app.AnswerFileDialog(wav);
    ASSERT_TRUE(ChooseFromCellMenu(app, grid, 0, sound, QStringLiteral("Import Sound"))) << "no Import Sound item";
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); })) << "the sound's file dialog did not open";

    int const image = AddColumnFromButtonBar(app, grid, "addImageElement");
    ASSERT_GE(image, 0) << "New Image Element added no column";
    // A new column goes in at the current one, pushing the sound's column right.
    if (image <= sound)
        ++sound;
    app.AnswerFileDialog(PL_FileSpec(UT_String((folder + QLatin1Char('/') + names.join(' ')).toStdU16String())));
    ASSERT_TRUE(ChooseFromCellMenu(app, grid, 0, image, QStringLiteral("Import Images"))) << "no Import Images item";
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); })) << "the pictures' file dialog did not open";

    // Played from its first cell, the sound runs to its end: Stop Sound is offered while it plays, and not after.
    ASSERT_TRUE(ChooseFromCellMenu(app, grid, 0, sound, QStringLiteral("Play Sound"))) << "no Play Sound item";
    EXPECT_EQ(CellMenuItemEnabled(app, grid, 0, sound, QStringLiteral("Stop Sound")), std::optional<bool>(true))
        << "Stop Sound is not offered while the sound plays";
    EXPECT_TRUE(JourneyApp::Settle(
        [&] {
            return CellMenuItemEnabled(app, grid, 0, sound, QStringLiteral("Stop Sound")) == std::optional<bool>(false);
        },
        5000))
        << "Stop Sound is still offered after the sound's end";

    app.AnswerFileDialog(app.HomeFile("Imports"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Imports.qdpd").GetUTF8Path()});
    grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    app.Activate(grid);
    QWidget* canvas = app.Canvas();
    for (int frame = 0; frame < 3; ++frame) {
        ClickCell(app, grid, frame, image);
        EXPECT_TRUE(app.ShowsSoon(canvas, Shows(kPictureColours[frame])))
            << "frame " << frame + 1 << " does not show its picture";
    }
    // A cell inside the sound shows its wave; a cell past the sound's end shows none.
    int const inside = WaveInk(app, grid, 2, sound);
    int const after = WaveInk(app, grid, 30, sound);
    EXPECT_GT(inside, after + 200) << inside << " dark pixels inside the sound, " << after << " after it"
                                   << (JourneyApp::Keep(app.Shot(grid), QStringLiteral("reopened")), "");
}

// The sheet's tool bar shows every one of its buttons at the size the sheet first opens with, none behind the bar's
// overflow arrow; the light table's button tells by its pressed look, not by a "Show" that stays, that the strip shows.
TEST_F(Journey, TheExposureSheetBarShowsEveryButtonAtTheSheetsFirstSize)
{
    using namespace exposure_import_journey;
    app.Start();
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    QToolBar* bar = ButtonBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(JourneyApp::Settle([&] { return bar->isVisible(); }));
    JourneyApp::Keep(app.Shot(grid->window()), "sheet");
    for (QAction* action : bar->actions()) {
        QWidget* button = bar->widgetForAction(action);
        EXPECT_TRUE(button != nullptr && button->isVisible())
            << action->text().toStdString() << " is out of reach at the sheet's width of " << grid->window()->width();
    }
    auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    EXPECT_TRUE(overflow == nullptr || !overflow->isVisible()) << "the bar hides buttons behind its arrow";

    auto* lightTable = qobject_cast<QToolButton*>(bar->widgetForAction(app.Action("toggleSLT")));
    ASSERT_NE(lightTable, nullptr);
    for (int click = 0; click < 2; ++click) {
        bool const shown = app.Action("toggleSLT")->isChecked();
        app.Click(lightTable, lightTable->rect().center());
        ASSERT_TRUE(JourneyApp::Settle([&] { return app.Action("toggleSLT")->isChecked() != shown; }))
            << "the button did not switch the light table";
        EXPECT_EQ(lightTable->isChecked(), !shown);
        EXPECT_FALSE(lightTable->text().startsWith(QStringLiteral("Show")))
            << "the button says " << lightTable->text().toStdString() << " with the strip "
            << (shown ? "hidden" : "shown");
    }
}
