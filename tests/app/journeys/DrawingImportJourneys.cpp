// Drawing files through an importer plug-in and through the built-in Illustrator reader, and a picture vectorised,
// as a user meets them: the exposure sheet's cell menu imports two files into the drawing's column. The drawing
// view shows each file's drawing in its own cell, one undo takes both back and redo brings them again, and they are
// still there after saving and opening the project.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"

#include "app/shell/QDSDocument.h"
#include "document/import/IM_FrameworkImpl.h"
#include "document/import/support/IM_AiFixtureWriter.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <sys/stat.h>

namespace drawing_import_journey {

using exposure_sheet_support::CellRect;
using exposure_sheet_support::ChooseFromCellMenu;

// One drawing of one filled square round the origin, wide enough to fill the middle of the drawing view.
QByteArray Square(int red, int green, int blue)
{
    return QStringLiteral("palette Imported\ncolor %1 %2 %3 255\n"
                          "drawing\nlayer\nfill 0 color 0\n"
                          "stroke 0 1 2 3 4 | -400 -400 400 -400 400 400 -400 400 -400 -400\n"
                          "end_layer\nend_drawing\n")
        .arg(red)
        .arg(green)
        .arg(blue)
        .toUtf8();
}

std::vector<QPoint> Stroke(QWidget const* canvas)
{
    return JourneyApp::Line(JourneyApp::At(canvas, 0.1, 0.1), JourneyApp::At(canvas, 0.2, 0.2));
}

// The column whose first cell holds the drawing the journey drew: a name in frame 1, none in frame 2.
int DrawnColumn(JourneyApp& app, QTableView* grid)
{
    int column = -1;
    QPoint const offset = grid->viewport()->mapTo(grid, QPoint(0, 0));
    auto const textIn = [&](QImage const& shot, int row, int candidate) {
        return JourneyApp::Count(shot, CellRect(grid, row, candidate).translated(offset).adjusted(10, 2, -2, -2),
                                 [](QColor const& colour) { return colour.lightness() < 90; });
    };
    app.ShowsSoon(grid, [&](QImage const& shot) {
        for (int candidate = 0; candidate < grid->model()->columnCount() && column < 0; ++candidate)
            if (textIn(shot, 0, candidate) > 0 && textIn(shot, 1, candidate) == 0)
                column = candidate;
        return column >= 0;
    });
    return column;
}

QColor const kRed(200, 30, 30);
QColor const kBlue(30, 60, 200);

// Imports the two files of the home folder through the exposure sheet's cell menu into the drawn drawing's column:
// frames 1 and 2 show red and blue; one undo takes both back, redo brings them again; they stay after saving and
// opening the project.
void ImportTwoFilesFromTheSheet(JourneyApp& app, char const* firstFile, char const* secondFile)
{
    using exposure_sheet_support::ClickCell;
    using exposure_sheet_support::Shows;
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    app.Drag(canvas, Stroke(canvas));
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    app.Activate(grid);
    grid->scrollToTop();
    int const column = DrawnColumn(app, grid);
    ASSERT_GE(column, 0) << "no column shows the drawn drawing";

    QString const folder = QFileInfo(QString::fromStdString(app.HomeFile(firstFile).GetUTF8Path())).absolutePath();
    app.AnswerFileDialog(
        PL_FileSpec(UT_String((folder + "/\"" + firstFile + "\" \"" + secondFile + "\"").toStdU16String())));
    ASSERT_TRUE(ChooseFromCellMenu(app, grid, 0, column, QStringLiteral("Import Drawing Files")))
        << "no enabled Import Drawing Files item";
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); })) << "the file dialog did not open";

    auto const framesShow = [&](QColor const& first, QColor const& second) {
        ClickCell(app, grid, 0, column);
        bool const one = app.ShowsSoon(canvas, Shows(first));
        ClickCell(app, grid, 1, column);
        return one && app.ShowsSoon(canvas, Shows(second));
    };
    EXPECT_TRUE(framesShow(kRed, kBlue)) << "frames 1 and 2 do not show the two imported drawings";

    app.ChooseMenu({"Edit", "Undo"});
    ClickCell(app, grid, 0, column);
    EXPECT_TRUE(app.StillShows(canvas, [](QImage const& shot) { return !Shows(kRed)(shot) && !Shows(kBlue)(shot); }))
        << "one undo did not take both drawings back";
    app.ChooseMenu({"Edit", "Redo"});
    EXPECT_TRUE(framesShow(kRed, kBlue)) << "redo did not bring both drawings back";

    app.AnswerFileDialog(app.HomeFile("Imported"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Imported.qdpd").GetUTF8Path()});
    canvas = app.Canvas();
    grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    app.Activate(grid);
    grid->scrollToTop();
    EXPECT_TRUE(framesShow(kRed, kBlue)) << "the reopened project lost the imported drawings";
}

} // namespace drawing_import_journey

TEST_F(Journey, TwoDrawingFilesImportedFromTheExposureSheetAreOneStepAndStayAfterSaving)
{
    using namespace drawing_import_journey;
    // The test importer's module, in a folder of its own, handed to the framework before the program starts.
    QTemporaryDir modules;
    QString const module = modules.filePath("qdtest_import.so");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QD_IMPORT_TEST_MODULE_DIR "/qdtest_import.so"), module));
    ::chmod(QFile::encodeName(module).constData(), 0755);
    IM_FrameworkImpl::GetInstance().ScanFolder(PL_FileSpec(UT_String(modules.path().toStdU16String())));
    for (auto const& [name, colour] : {std::pair{"1-red.qdtest", kRed}, std::pair{"2-blue.qdtest", kBlue}}) {
        QFile file(QString::fromStdString(app.HomeFile(name).GetUTF8Path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Square(colour.red(), colour.green(), colour.blue()));
    }
    ImportTwoFilesFromTheSheet(app, "1-red.qdtest", "2-blue.qdtest");
}

TEST_F(Journey, TwoIllustratorFilesImportedFromTheExposureSheetAreOneStepAndStayAfterSaving)
{
    using namespace drawing_import_journey;
    // Illustrator 8 files of one filled square each, its colour in CMYK: the built-in reader needs no plug-in.
    // The squares cover the middle of the drawing view, as the plug-in's do.
    for (auto const& [name, colour] : {std::pair{"1-red.ai", kRed}, std::pair{"2-blue.ai", kBlue}}) {
        IM_AiFixtureWriter writer;
        int const black = 255 - std::max({colour.red(), colour.green(), colour.blue()});
        auto const ink = [&](int channel) { return (255 - black - channel + 0.5) / 255.0; };
        writer.Square(225, 311, 167, ink(colour.red()), ink(colour.green()), ink(colour.blue()), (black + 0.5) / 255.0);
        std::string const text = writer.Text();
        QFile file(QString::fromStdString(app.HomeFile(name).GetUTF8Path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), qint64(text.size()));
    }
    ImportTwoFilesFromTheSheet(app, "1-red.ai", "2-blue.ai");
}

// ---- A picture vectorised into a drawing ----

namespace vectorize_journey {

// A thick black cross through the middle of a white 400 x 300 picture: the picture spans the frame, so the cross
// meets at the camera's centre and leaves the quarter points white.
QImage Cross()
{
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.fillRect(QRect(0, 130, 400, 40), Qt::black);
    painter.fillRect(QRect(180, 0, 40, 300), Qt::black);
    return picture;
}

bool IsBlack(QColor const& colour)
{
    return JourneyApp::IsNear(colour, QColor(0, 0, 0), 60);
}

// The centre of the camera view black, and the middle of its upper left quarter not.
bool ShowsCross(QImage const& shot)
{
    QRect const centre(shot.width() / 2 - 4, shot.height() / 2 - 4, 8, 8);
    QRect const quarter(shot.width() * 3 / 8 - 4, shot.height() * 3 / 8 - 4, 8, 8);
    return JourneyApp::Count(shot, centre, IsBlack) > 50 && JourneyApp::Count(shot, quarter, IsBlack) == 0;
}

bool ShowsNoCross(QImage const& shot)
{
    QRect const centre(shot.width() / 2 - 4, shot.height() / 2 - 4, 8, 8);
    return JourneyApp::Count(shot, centre, IsBlack) == 0;
}

QWidget* CameraView(JourneyApp& app)
{
    if (app.Canvas(JourneyApp::kCamera) == nullptr)
        app.ChooseMenu({"Window", "Show Camera View"});
    if (!JourneyApp::Settle([&] { return app.Canvas(JourneyApp::kCamera) != nullptr; }))
        return nullptr;
    QWidget* camera = app.Canvas(JourneyApp::kCamera);
    app.Activate(camera);
    return camera;
}

// The drawing of the column's first cell, if it is a vector drawing of one vectorised layer.
bool FirstCellIsVectorised(JourneyApp& app)
{
    CDopeSheetObj* scene = app.Application().GetWorkingDoc()->GetAnimationSet()->GetCurrentDopeSheet();
    for (std::size_t i = 0; i < scene->GetNumberOfLevel(); ++i) {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevelListElem(i).GetLevel());
        AS_DopeSheetDrawingObj* cell = level ? level->GetDrawing(0u) : nullptr;
        auto* drawing = cell ? dynamic_cast<GR_VectorDrawingObj*>(cell->GetDrawingObj()) : nullptr;
        if (drawing && drawing->GetLayerCount() == 1 &&
            drawing->GetLayerAt(0u)->GetLayerType() == GR_Layer::VectorizedLayer)
            return true;
    }
    return false;
}

} // namespace vectorize_journey

TEST_F(Journey, APictureImportedAndVectorisedFromTheExposureSheetIsOneStepAndStaysAfterSaving)
{
    using namespace drawing_import_journey;
    using namespace vectorize_journey;
    ASSERT_TRUE(Cross().save(QString::fromStdString(app.HomeFile("cross.png").GetUTF8Path())));
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    app.Drag(canvas, Stroke(canvas));
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    app.Activate(grid);
    grid->scrollToTop();
    int const column = DrawnColumn(app, grid);
    ASSERT_GE(column, 0) << "no column shows the drawn drawing";

    app.AnswerFileDialog(app.HomeFile("cross.png"));
    app.AnswerDialog([](QWidget* dialog) { EXPECT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("OK"))); });
    ASSERT_TRUE(ChooseFromCellMenu(app, grid, 0, column, QStringLiteral("Import and Vectorize")))
        << "no enabled Import and Vectorize item";
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); })) << "the dialogs did not open";
    EXPECT_TRUE(FirstCellIsVectorised(app)) << "the first cell holds no vectorised drawing";
    exposure_sheet_support::ClickCell(app, grid, 0, column);

    QWidget* camera = CameraView(app);
    ASSERT_NE(camera, nullptr) << "the camera view did not open";
    EXPECT_TRUE(app.ShowsSoon(camera, ShowsCross)) << "the camera view does not show the vectorised cross";

    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_TRUE(app.ShowsSoon(camera, ShowsNoCross)) << "one undo did not take the drawing back";
    EXPECT_FALSE(FirstCellIsVectorised(app));
    app.ChooseMenu({"Edit", "Redo"});
    EXPECT_TRUE(app.ShowsSoon(camera, ShowsCross)) << "redo did not bring the drawing back";

    app.AnswerFileDialog(app.HomeFile("Vectorised"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Vectorised.qdpd").GetUTF8Path()});
    EXPECT_TRUE(FirstCellIsVectorised(app)) << "the reopened project lost the vectorised drawing";
    camera = CameraView(app);
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(app.ShowsSoon(camera, ShowsCross)) << "the reopened project's camera view lost the cross";
}

// A choice holding no picture is told so at once: the vectorising settings are not asked for first.
TEST_F(Journey, ImportAndVectorizeOfAFileThatIsNoPictureSaysSoBeforeAskingForItsSettings)
{
    using namespace drawing_import_journey;
    {
        QFile text(QString::fromStdString(app.HomeFile("notes.png").GetUTF8Path()));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("These are notes, not a picture.\n");
    }
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    app.Drag(canvas, Stroke(canvas));
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    app.Activate(grid);
    grid->scrollToTop();
    int const column = DrawnColumn(app, grid);
    ASSERT_GE(column, 0) << "no column shows the drawn drawing";

    QString first;
    app.AnswerFileDialog(app.HomeFile("notes.png"));
    app.AnswerDialog([&](QWidget* dialog) {
        first = QString::fromUtf8(dialog->metaObject()->className());
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            first += QStringLiteral(": ") + box->text();
        static_cast<QDialog*>(dialog)->reject();
    });
    ASSERT_TRUE(ChooseFromCellMenu(app, grid, 0, column, QStringLiteral("Import and Vectorize")))
        << "no enabled Import and Vectorize item";
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    EXPECT_TRUE(first.startsWith(QStringLiteral("QMessageBox")) && first.contains(QStringLiteral("notes.png")))
        << first.toStdString();
}
