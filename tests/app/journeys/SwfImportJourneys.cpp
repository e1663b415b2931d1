// Importing an SWF movie as a user does: File > Import Vector Movie of a three-frame movie adds its level to the
// exposure sheet, whose cells show the movie's shapes frame by frame; undo takes the level away, redo brings it back,
// and it is there after saving and opening the project again. A movie our export made of a scene imports looking as
// the scene did in the camera view, and Preview as SWF plays the scene with the imported levels. Imported into the
// project it was made from, such a movie, text included, finds all its colours there: the colour tab offers no new
// palette. A movie whose square was drawn from the stage's top-left corner and moves imports as a level whose paper
// covers the camera's frame, as a level drawn by hand does: with the level current, a drawing tool chosen and the
// grid shown, the camera view shows grid lines in every quarter of the frame, and again after saving and reopening.
// A photo written as newer tools write it (DefineBits with an empty JPEGTables tag) shows its colours in the camera
// view, and undo takes it away.
#include "CameraViewSupport.h"
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"

#include "document/flash/support/FlashExportTestSupport.h"
#include "document/flash/support/ImportMovieSupport.h"

#include "app/media/MMX_QuickTimeWnd.h"
#include "app/shell/QDSDocument.h"
#include "document/flash/FL_FlashExport.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/files/PL_FileSpec.h"
#include "graphics/color/CM_PaletteList.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QTableView>

#include <string>

namespace swf_import_journey {

// Frames 1 and 2 show a red square over the middle of the frame, frame 3 a green one in its place.
bool MakeMovie(std::string const& path)
{
    ImportMovieSupport::Movie movie(3);
    flaGeometry* const red = movie.AddSquare(255, 0, 0, 0.5f);
    flaGeometry* const green = movie.AddSquare(0, 255, 0, 0.5f);
    flaMatrix const middle = ImportMovieSupport::Moved(0.25f, 0.125f);
    movie.PlaceInFrames(0, 1, red, 1, middle);
    movie.Place(2, green, 1, middle);
    std::vector<char> const bytes = movie.Bytes();
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

using exposure_sheet_support::ClickCell;
using exposure_sheet_support::Columns;
using exposure_sheet_support::Shows;
using exposure_sheet_support::ShowSheet;

// The column whose first cell shows the red square in the drawing view; -1 when none does.
int MovieColumn(JourneyApp& app, QTableView* grid)
{
    return exposure_sheet_support::ColumnShowing(app, grid, Qt::red);
}

// Arranged in the running program (no window draws boxes by number): a blue sky band over a red walker that steps
// across the middle, each in a palette of its own. Frame 2 has the walker in the middle of the frame.
void ArrangeScene(CAnimationSetObj& project)
{
    CDopeSheetObj& scene = *project.GetCurrentDopeSheet();
    FlashExportTestSupport::AddSolidPalette(*scene.GetPalList(), "Inks", {{7101, 220, 30, 30}});
    FlashExportTestSupport::AddSolidPalette(*scene.GetPalList(), "Paints", {{7102, 30, 30, 220}});
    FlashExportTestSupport::Box const sky{-2400, 900, 2400, 1600, 7102};
    FlashExportTestSupport::AddBoxLevel(scene, "Sky", {sky, sky, sky});
    FlashExportTestSupport::AddBoxLevel(
        scene, "Walker", {{-1700, -500, -700, 500, 7101}, {-500, -500, 500, 500, 7101}, {700, -500, 1700, 500, 7101}});
}

bool ExportScene(CAnimationSetObj& project, PL_FileSpec const& file)
{
    FL_FlashExport engine(true, 12, 640, 480, false, true, 90, false, project.GetCurrentDopeSheet()->GetPalList(),
                          nullptr, nullptr);
    return FlashExportTestSupport::ExportProject(engine, project, file);
}

using camera_view_support::OpenCameraView;

// The middle third of the picture shows the walker's red (the grid lines cross it).
bool ShowsRed(QImage const& shot)
{
    QRect const middle(shot.width() / 3, shot.height() / 3, shot.width() / 3, shot.height() / 3);
    int const red = JourneyApp::Count(
        shot, middle, [](QColor const& pixel) { return JourneyApp::IsNear(pixel, QColor(220, 30, 30)); });
    return red > middle.width() * middle.height() / 6;
}

// The camera view at frame 2, reached through the cell of the column.
QImage SecondFrame(JourneyApp& app, QTableView* grid, int column)
{
    ClickCell(app, grid, 1, column);
    QWidget* camera = OpenCameraView(app);
    if (camera == nullptr)
        return {};
    QImage shot;
    EXPECT_TRUE(app.ShowsSoon(camera, ShowsRed, &shot)) << "the walker is not in the middle";
    return shot;
}

// The playback dialog's answer: its movie view shows the walker's red; then it closes.
std::function<void(QWidget*)> WatchRed(int& seen)
{
    return [&seen](QWidget* dialog) {
        auto* view = dialog->findChild<MMX_QuickTimeWnd*>();
        EXPECT_NE(view, nullptr) << "no movie view in the dialog \"" << dialog->windowTitle().toStdString() << "\" ("
                                 << dialog->metaObject()->className() << ")"
                                 << (qobject_cast<QMessageBox*>(dialog)
                                         ? qobject_cast<QMessageBox*>(dialog)->text().toStdString()
                                         : std::string());
        if (view)
            JourneyApp::Settle([&] {
                QImage const picture = JourneyApp::Rendered(view);
                seen = JourneyApp::Count(picture, picture.rect(), [](QColor const& pixel) {
                    return JourneyApp::IsNear(pixel, QColor(220, 30, 30));
                });
                return seen > 200;
            });
        static_cast<QDialog*>(dialog)->reject();
    };
}

// Saves the project under the name, closes the program and opens the project again: the reopened exposure sheet,
// null when saving failed.
QTableView* SaveAndReopen(JourneyApp& app, char const* name)
{
    app.AnswerFileDialog(app.HomeFile(name));
    app.ChooseMenu({"File", "Save As"});
    if (!JourneyApp::Settle([&] { return app.AllAnswersUsed(); }))
        return nullptr;
    app.Stop();
    app.Start({app.HomeFile(std::string(name) + ".qdpd").GetUTF8Path()});
    return ShowSheet(app);
}

// The property bar's Colour tab, opened as a user does, and its list of palettes.
QComboBox* PaletteChoice(JourneyApp& app)
{
    app.ShowPropertyTab(QStringLiteral("Colour"));
    return qobject_cast<QComboBox*>(JourneyApp::Find(QStringLiteral("paletteNameList"), app.PropertyBar()));
}

QStringList Items(QComboBox* choice)
{
    QStringList items;
    for (int index = 0; index < choice->count(); ++index)
        items << choice->itemText(index);
    return items;
}

// A small red square at the stage's top-left corner, drawn there with no placement of its own, stepping right.
bool MakeCornerMovie(std::string const& path)
{
    ImportMovieSupport::Movie movie(3);
    flaGeometry* const square = movie.AddSquare(255, 0, 0, 0.05f);
    for (int frame = 0; frame < 3; ++frame)
        movie.Place(frame, square, 1, ImportMovieSupport::Moved(0.02f * float(frame), 0.0f));
    std::vector<char> const bytes = movie.Bytes();
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

// The column whose first cell shows red somewhere in the drawing view; -1 when none does.
int ColumnShowingRedAnywhere(JourneyApp& app, QTableView* grid)
{
    for (int column = Columns(grid) - 1; column >= 0; --column) {
        ClickCell(app, grid, 0, column);
        QImage const shot = app.Shot(app.Canvas());
        if (JourneyApp::Count(shot, shot.rect(),
                              [](QColor const& pixel) { return JourneyApp::IsNear(pixel, Qt::red, 40); }) > 50)
            return column;
    }
    return -1;
}

// The darker grey of the grid's lines.
bool IsGridLine(QColor const& colour)
{
    return JourneyApp::IsNear(colour, QColor(140, 140, 140), 20);
}

// Each quarter of the camera's frame (its outline left out) crossed by grid lines: more grid pixels than one line
// across the quarter has.
bool GridInEveryQuarter(QImage const& shot)
{
    QRect const frame = camera_view_support::BoundsOf(shot, camera_view_support::IsCameraFrame).adjusted(3, 3, -3, -3);
    if (frame.width() < 40 || frame.height() < 30)
        return false;
    QPoint const middle = frame.center();
    for (QRect const quarter :
         {QRect(frame.topLeft(), middle), QRect(QPoint(middle.x(), frame.top()), QPoint(frame.right(), middle.y())),
          QRect(QPoint(frame.left(), middle.y()), QPoint(middle.x(), frame.bottom())),
          QRect(middle, frame.bottomRight())})
        if (JourneyApp::Count(shot, quarter.adjusted(1, 1, -1, -1), IsGridLine) < quarter.width())
            return false;
    return true;
}

// The camera view at the first frame of the level that shows the red square, with the grid shown.
void ExpectGridOverTheFrame(JourneyApp& app, QTableView* grid, char const* label)
{
    int const column = ColumnShowingRedAnywhere(app, grid);
    ASSERT_GE(column, 0) << label << ": no column shows the movie's square";
    ClickCell(app, grid, 0, column);
    QWidget* camera = OpenCameraView(app);
    ASSERT_NE(camera, nullptr);
    // The camera view draws the current drawing's paper while a drawing tool is at work.
    app.ChooseTool("brushTool");
    QStringList const showHide = app.MenuPathOf("showHideGrid");
    ASSERT_FALSE(showHide.isEmpty()) << "no menu shows or hides the grid";
    if (showHide.last().startsWith(QStringLiteral("Show")))
        app.ChooseMenu(showHide);
    QImage shot;
    EXPECT_TRUE(app.ShowsSoon(camera, GridInEveryQuarter, &shot))
        << label << ": the grid does not cover the camera's frame";
    JourneyApp::Keep(shot, QString::fromUtf8(label));
}

} // namespace swf_import_journey

TEST_F(Journey, AnSwfMovieBecomesALevelThatUndoAndSavingKeep)
{
    using namespace swf_import_journey;
    ASSERT_TRUE(MakeMovie(app.HomeFile("walk.swf").GetUTF8Path()));
    app.Start();
    QTableView* grid = ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    int const before = Columns(grid);

    app.AnswerFileDialog(app.HomeFile("walk.swf"));
    app.ChooseMenu(app.MenuPathOf("importVectorMovie"));
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed() && Columns(grid) == before + 1; }))
        << "columns: " << Columns(grid) << " before " << before;
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QLatin1Char('\n')).toStdString();

    int const column = MovieColumn(app, grid);
    ASSERT_GE(column, 0) << "no column shows the movie's first frame";
    ClickCell(app, grid, 2, column);
    EXPECT_TRUE(app.ShowsSoon(app.Canvas(), Shows(QColor(0, 255, 0)))) << "frame 3 is not green";

    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return Columns(grid) == before; })) << "undo left " << Columns(grid);
    app.ChooseMenu({"Edit", "Redo"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return Columns(grid) == before + 1; })) << "redo gave " << Columns(grid);

    grid = SaveAndReopen(app, "Walk");
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(JourneyApp::Settle([&] { return Columns(grid) == before + 1; })) << "reopened: " << Columns(grid);
    int const reopened = MovieColumn(app, grid);
    ASSERT_GE(reopened, 0) << "reopened, no column shows the movie's first frame";
    ClickCell(app, grid, 2, reopened);
    EXPECT_TRUE(app.ShowsSoon(app.Canvas(), Shows(QColor(0, 255, 0)))) << "reopened, frame 3 is not green";
}

TEST_F(Journey, AnExportedSceneImportsLookingAsItDidAndPreviewAsSwfPlaysIt)
{
    using namespace swf_import_journey;
    app.Start();
    CAnimationSetObj& source = *app.Application().GetWorkingDoc()->GetAnimationSet();
    ArrangeScene(source);
    ASSERT_TRUE(ExportScene(source, app.HomeFile("scene.swf")));
    // Saved and opened again, the windows show the levels arranged behind their back.
    QTableView* grid = SaveAndReopen(app, "Source");
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(JourneyApp::Settle([&] { return Columns(grid) >= 2; }));
    QImage const original = SecondFrame(app, grid, Columns(grid) - 1);
    ASSERT_FALSE(original.isNull());
    JourneyApp::Keep(original, QStringLiteral("source frame 2"));
    app.Stop();

    // A new project imports the movie.
    app.Start();
    grid = ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    int const before = Columns(grid);
    app.AnswerFileDialog(app.HomeFile("scene.swf"));
    app.ChooseMenu(app.MenuPathOf("importVectorMovie"));
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed() && Columns(grid) > before; }));
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QLatin1Char('\n')).toStdString();
    int const imported = Columns(grid);
    QImage const copy = SecondFrame(app, grid, imported - 1);
    JourneyApp::Keep(copy, QStringLiteral("imported frame 2"));
    EXPECT_GE(FlashExportTestSupport::ShareAlike(original, copy), 0.97) << "frame 2 looks otherwise than the source's";

    // Preview as SWF plays the scene with the imported levels.
    int seen = 0;
    app.AnswerDialog(WatchRed(seen));
    app.ChooseMenu({"File", "Quick Export"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    EXPECT_GT(seen, 200) << "the playback dialog does not show the walker";

    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return Columns(grid) == before; })) << "undo left " << Columns(grid);
    app.ChooseMenu({"Edit", "Redo"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return Columns(grid) == imported; })) << "redo gave " << Columns(grid);

    grid = SaveAndReopen(app, "Copy");
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(JourneyApp::Settle([&] { return Columns(grid) == imported; })) << "reopened: " << Columns(grid);
    QImage const reopened = SecondFrame(app, grid, imported - 1);
    JourneyApp::Keep(reopened, QStringLiteral("reopened frame 2"));
    EXPECT_GE(FlashExportTestSupport::ShareAlike(original, reopened), 0.97) << "reopened, frame 2 looks otherwise";
}

TEST_F(Journey, AMovieOfTheProjectTextIncludedImportsBackIntoItWithoutANewPalette)
{
    using namespace swf_import_journey;
    app.Start();
    CAnimationSetObj& project = *app.Application().GetWorkingDoc()->GetAnimationSet();
    ArrangeScene(project);
    FlashExportTestSupport::AddTextLevel(*project.GetCurrentDopeSheet(), "Title", u"Hop", 7101, 240, 3);
    ASSERT_TRUE(ExportScene(project, app.HomeFile("titled.swf")));
    // Saved and opened again, the windows show the palettes arranged behind their back.
    QTableView* grid = SaveAndReopen(app, "Titled");
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(JourneyApp::Settle([&] { return Columns(grid) >= 3; }));
    QComboBox* palettes = PaletteChoice(app);
    ASSERT_NE(palettes, nullptr) << "the property bar has no palette list";
    ASSERT_TRUE(JourneyApp::Settle([&] { return Items(palettes).contains(QStringLiteral("Inks")); }))
        << Items(palettes).join(QLatin1Char(',')).toStdString();
    QStringList const before = Items(palettes);

    int const columns = Columns(grid);
    app.AnswerFileDialog(app.HomeFile("titled.swf"));
    app.ChooseMenu(app.MenuPathOf("importVectorMovie"));
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed() && Columns(grid) > columns; }));
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QLatin1Char('\n')).toStdString();
    JourneyApp::Settle([&] { return Items(palettes) != before; }, 3000);
    EXPECT_EQ(Items(palettes).join(QStringLiteral(", ")).toStdString(), before.join(QStringLiteral(", ")).toStdString())
        << "the import offers a palette of its own";
}

TEST_F(Journey, TheGridOfAnImportedSwfLevelCoversTheCameraFrameAsADrawnLevelsDoes)
{
    using namespace swf_import_journey;
    ASSERT_TRUE(MakeCornerMovie(app.HomeFile("corner.swf").GetUTF8Path()));
    app.Start();
    QTableView* grid = ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    int const before = Columns(grid);

    app.AnswerFileDialog(app.HomeFile("corner.swf"));
    app.ChooseMenu(app.MenuPathOf("importVectorMovie"));
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed() && Columns(grid) > before; }));
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QLatin1Char('\n')).toStdString();
    ExpectGridOverTheFrame(app, grid, "imported");

    grid = SaveAndReopen(app, "Corner");
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(JourneyApp::Settle([&] { return Columns(grid) > before; })) << "reopened: " << Columns(grid);
    ExpectGridOverTheFrame(app, grid, "reopened");
}

namespace swf_import_journey {

QColor const kPhotoLeft(200, 70, 40);
QColor const kPhotoRight(40, 100, 190);

// The camera view shows both halves of the photo, each over a twentieth of the picture at least.
bool ShowsPhoto(QImage const& shot)
{
    auto const count = [&shot](QColor const& colour) {
        return JourneyApp::Count(shot, shot.rect(),
                                 [&colour](QColor const& pixel) { return JourneyApp::IsNear(pixel, colour, 24); });
    };
    long const twentieth = static_cast<long>(shot.width()) * shot.height() / 20;
    return count(kPhotoLeft) > twentieth && count(kPhotoRight) > twentieth;
}

} // namespace swf_import_journey

// Newer tools write photos as DefineBits with an empty JPEGTables tag: the photo comes in with its colours.
TEST_F(Journey, APhotoWrittenWithEmptyJpegTablesShowsItsColoursInTheCameraViewAndUndoRemovesIt)
{
    using namespace swf_import_journey;
    std::vector<char> const bytes = ImportMovieSupport::EmptyTablesPhotoMovie(kPhotoLeft, kPhotoRight);
    QFile file(QString::fromStdString(app.HomeFile("photo.swf").GetUTF8Path()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) &&
                file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()));
    file.close();
    app.Start();
    QTableView* grid = ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    int const before = Columns(grid);
    QWidget* camera = OpenCameraView(app);
    ASSERT_NE(camera, nullptr);

    app.AnswerFileDialog(app.HomeFile("photo.swf"));
    app.ChooseMenu(app.MenuPathOf("importVectorMovie"));
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed() && Columns(grid) == before + 1; }))
        << "columns: " << Columns(grid) << " before " << before;
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QLatin1Char('\n')).toStdString();
    QImage shot;
    EXPECT_TRUE(app.ShowsSoon(camera, ShowsPhoto, &shot)) << "the camera view does not show the photo";
    JourneyApp::Keep(shot, QStringLiteral("photo imported"));

    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return Columns(grid) == before; })) << "undo left " << Columns(grid);
    EXPECT_TRUE(app.ShowsSoon(
        camera, [](QImage const& picture) { return !ShowsPhoto(picture); }, &shot))
        << "the photo stays after undo";
}
