// A project whose drawing files were damaged outside the program: each file is reported once, by its name, and then
// the project opens with its title and its drawing view.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"

#include "foundation/database/CDatabaseManager.h"
#include "graphics/support/FarTextDrawing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QTableView>

namespace damaged_drawing_journey {

std::vector<QPoint> Stroke(QWidget const* canvas)
{
    return JourneyApp::Line(JourneyApp::At(canvas, 0.3, 0.5), JourneyApp::At(canvas, 0.7, 0.5));
}

// Draws a stroke into the drawing of each of the first two frames and saves the project as Damaged.
void SaveTwoDrawings(JourneyApp& app)
{
    app.Start();
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr) << "the program made no exposure sheet";
    exposure_sheet_support::TypeName(app, grid, 0, 0, QStringLiteral("A"));
    exposure_sheet_support::TypeName(app, grid, 1, 0, QStringLiteral("B"));
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    for (int row : {0, 1}) {
        exposure_sheet_support::ClickCell(app, grid, row, 0);
        app.Drag(canvas, Stroke(canvas));
        ASSERT_TRUE(app.ShowsSoon(
            canvas, [&](QImage const& shot) { return JourneyApp::InkAround(shot, Stroke(canvas), 6) > 40; }))
            << "the stroke of frame " << row + 1 << " does not show";
    }
    app.AnswerFileDialog(app.HomeFile("Damaged"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();
}

} // namespace damaged_drawing_journey

// One drawing file cut short, the other replaced by a drawing whose text lies far beyond any drawing (once, opening
// it froze the program): opening the project tells of each file once, naming its drawing, and then the project is
// there, titled, with its drawing view and its exposure sheet.
TEST_F(Journey, AProjectWithTwoDamagedDrawingFilesTellsOfEachOnceAndThenOpens)
{
    using namespace damaged_drawing_journey;
    SaveTwoDrawings(app);
    if (HasFatalFailure())
        return;
    QDir const drawings(QString::fromStdString(app.HomeFile("Damaged.qdpd/Scene-001/Drawing").GetUTF8Path()));
    QStringList const files = drawings.entryList({QStringLiteral("*.qdd")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(QStringLiteral(", ")).toStdString();
    QFile cut(drawings.filePath(files[0]));
    ASSERT_TRUE(cut.resize(40));
    CDatabaseManager::StoreVectorObj(PL_FileSpec(UT_String(drawings.filePath(files[1]).toStdU16String())),
                                     DrawingTestSupport::MakeFarTextDrawing().get(), nullptr);

    // The drawing of the frame shown is read as the project opens, the other one when its frame is shown.
    app.AnswerMessage(QStringLiteral("OK"));
    app.AnswerMessage(QStringLiteral("OK"));
    app.Start({app.HomeFile("Damaged.qdpd").GetUTF8Path()});
    EXPECT_TRUE(JourneyApp::Settle([&] {
        return app.MainWindow()->windowTitle().contains(QStringLiteral("Damaged")) && app.Canvas() &&
               app.Canvas()->isVisible();
    })) << "the project does not show: title \""
        << app.MainWindow()->windowTitle().toStdString() << "\"";
    EXPECT_EQ(app.Messages().size(), 1) << app.Messages().join(QStringLiteral(" | ")).toStdString();

    // Going to both frames, twice, shows their empty drawings and tells of the other file once (a third message
    // would find no answer and fail the journey).
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    QWidget* canvas = app.Canvas();
    for (int row : {1, 0, 1}) {
        exposure_sheet_support::ClickCell(app, grid, row, 0);
        EXPECT_TRUE(app.ShowsSoon(
            canvas, [&](QImage const& shot) { return JourneyApp::InkAround(shot, Stroke(canvas), 6) == 0; }))
            << "frame " << row + 1 << " shows a drawing its damaged file cannot hold";
    }
    EXPECT_TRUE(app.AllAnswersUsed()) << "fewer messages than damaged files";
    ASSERT_EQ(app.Messages().size(), 2) << app.Messages().join(QStringLiteral(" | ")).toStdString();
    for (int index : {0, 1}) {
        QString const drawing = QFileInfo(files[index]).completeBaseName();
        EXPECT_EQ(app.Messages().filter(QLatin1Char('"') + drawing + QLatin1Char('"')).size(), 1)
            << drawing.toStdString()
            << " is not named once: " << app.Messages().join(QStringLiteral(" | ")).toStdString();
    }
}
