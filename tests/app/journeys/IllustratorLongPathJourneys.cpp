// An Illustrator file of one filled path of 200,000 points imports from the exposure sheet's cell menu while the
// window goes on answering: the path comes in cut at the most points a path holds, the report says so, and the
// drawing shows.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"

#include "document/import/support/IM_AiFixtureWriter.h"

#include <QTableView>

TEST_F(Journey, AnIllustratorPathOfTwoHundredThousandPointsImportsCutWithItsReport)
{
    PL_FileSpec const file = app.HomeFile("long.ai");
    QTableView* grid = exposure_sheet_support::StartWithHomeFile(app, file, IM_AiFixtureWriter::LongPath(200000));
    ASSERT_NE(grid, nullptr);
    QWidget* canvas = app.Canvas();
    app.AnswerFileDialog(file);
    app.AnswerMessage(QStringLiteral("OK"));
    ASSERT_TRUE(exposure_sheet_support::ChooseFromCellMenu(app, grid, 0, 0, QStringLiteral("Import Drawing Files")))
        << "no enabled Import Drawing Files item";
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); })) << "the import's report did not show";
    ASSERT_FALSE(app.Messages().isEmpty());
    EXPECT_NE(app.Messages().back().indexOf(QStringLiteral("paths of more than 65535 points")), -1)
        << app.Messages().back().toStdString();

    // The menus answer again, and the drawing (red, its middle inside the path) shows.
    EXPECT_TRUE(app.MenuItemEnabled({"Edit", "Undo"}));
    exposure_sheet_support::ClickCell(app, grid, 0, 0);
    EXPECT_TRUE(app.ShowsSoon(canvas, exposure_sheet_support::Shows(QColor(255, 0, 0))))
        << "the imported path does not show";
}
