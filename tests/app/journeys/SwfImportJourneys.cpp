// Importing an SWF movie as a user does: File > Import Vector Movie of a three-frame movie adds its level to the
// exposure sheet, whose cells show the movie's shapes frame by frame; undo takes the level away, redo brings it back,
// and it is there after saving and opening the project again.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"

#include "document/flash/support/ImportMovieSupport.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QTableView>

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

    app.AnswerFileDialog(app.HomeFile("Walk"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Walk.qdpd").GetUTF8Path()});
    grid = ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(JourneyApp::Settle([&] { return Columns(grid) == before + 1; })) << "reopened: " << Columns(grid);
    int const reopened = MovieColumn(app, grid);
    ASSERT_GE(reopened, 0) << "reopened, no column shows the movie's first frame";
    ClickCell(app, grid, 2, reopened);
    EXPECT_TRUE(app.ShowsSoon(app.Canvas(), Shows(QColor(0, 255, 0)))) << "reopened, frame 3 is not green";
}
