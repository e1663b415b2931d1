// An Illustrator file whose dash pattern is written against its phase ("[]0.0000 d") imports from the exposure
// sheet's cell menu, and the step it makes is undone as the drawing import it is.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"

#include "document/import/support/IM_AiFixtureWriter.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QTableView>

TEST_F(Journey, AnIllustratorFileWithItsDashPhaseAgainstTheBracketImportsAndUndoesAsAnImport)
{
    QColor const red(200, 30, 30);
    // A square of that red in CMYK covering the middle of the drawing view, after dash patterns of each form.
    IM_AiFixtureWriter writer;
    writer.Body("[]0.0000 d\n[3 2]0.5 d\n[]-0.0 d");
    int const black = 255 - red.red();
    auto const ink = [&](int channel) { return (255 - black - channel + 0.5) / 255.0; };
    writer.Square(225, 311, 167, ink(red.red()), ink(red.green()), ink(red.blue()), (black + 0.5) / 255.0);
    PL_FileSpec const file = app.HomeFile("dashed.ai");
    QTableView* grid = exposure_sheet_support::StartWithHomeFile(app, file, writer.Text());
    ASSERT_NE(grid, nullptr);
    QWidget* canvas = app.Canvas();
    app.AnswerFileDialog(file);
    ASSERT_TRUE(exposure_sheet_support::ChooseFromCellMenu(app, grid, 0, 0, QStringLiteral("Import Drawing Files")))
        << "no enabled Import Drawing Files item";
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); })) << "the file dialog did not open";
    exposure_sheet_support::ClickCell(app, grid, 0, 0);
    EXPECT_TRUE(app.ShowsSoon(canvas, exposure_sheet_support::Shows(red))) << "the imported square does not show";
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();

    // The Edit menu names the step; undoing it takes the square away.
    ASSERT_TRUE(app.MenuItemEnabled({"Edit", "Undo"}));
    EXPECT_EQ(app.Action("undo")->text().remove(QLatin1Char('&')), QStringLiteral("Undo Import"));
    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_TRUE(app.StillShows(canvas, [&](QImage const& shot) { return !exposure_sheet_support::Shows(red)(shot); }))
        << "undo left the square";
}
