// Importing a movie clip as a user does: File > Import Movie Clip of a two-second movie with sound adds an image
// level and a sound level to the exposure sheet, whose frames show the movie's pictures at the project's rate; undo
// takes both away, redo brings them back, and they are there after saving and opening the project again.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"

#include "app/shell/QDSDocument.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

#include <QAbstractItemModel>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace movie_clip_journey {

// Red for the first second, green for the second, with a tone. A new project runs at 12 frames a second: frame 12
// is the last red one.
bool MakeMovie(std::string const& path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"),
                                            QStringLiteral("error"),
                                            QStringLiteral("-nostdin"),
                                            QStringLiteral("-y"),
                                            QStringLiteral("-f"),
                                            QStringLiteral("lavfi"),
                                            QStringLiteral("-i"),
                                            QStringLiteral("color=c=red:size=160x120:rate=24:duration=1"),
                                            QStringLiteral("-f"),
                                            QStringLiteral("lavfi"),
                                            QStringLiteral("-i"),
                                            QStringLiteral("color=c=lime:size=160x120:rate=24:duration=1"),
                                            QStringLiteral("-f"),
                                            QStringLiteral("lavfi"),
                                            QStringLiteral("-i"),
                                            QStringLiteral("sine=frequency=440:duration=2"),
                                            QStringLiteral("-filter_complex"),
                                            QStringLiteral("[0:v][1:v]concat=n=2:v=1[v]"),
                                            QStringLiteral("-map"),
                                            QStringLiteral("[v]"),
                                            QStringLiteral("-map"),
                                            QStringLiteral("2:a"),
                                            QStringLiteral("-c:v"),
                                            QStringLiteral("mjpeg"),
                                            QStringLiteral("-q:v"),
                                            QStringLiteral("2"),
                                            QStringLiteral("-c:a"),
                                            QStringLiteral("pcm_s16le"),
                                            QString::fromStdString(path)});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
}

using exposure_sheet_support::ClickCell;
using exposure_sheet_support::Columns;
using exposure_sheet_support::Shows;
using exposure_sheet_support::ShowSheet;

// Steps the current frame forward through the menu command.
void GoForward(JourneyApp& app, int frames)
{
    QStringList const next = app.MenuPathOf("globalNextFrame");
    for (int i = 0; i < frames; ++i)
        app.ChooseMenu(next);
}

// The column whose first cell shows the movie's red picture in the drawing view; -1 when none does.
int ImageColumn(JourneyApp& app, QTableView* grid)
{
    return exposure_sheet_support::ColumnShowing(app, grid, Qt::red);
}

} // namespace movie_clip_journey

TEST_F(Journey, AMovieClipBecomesAnImageAndASoundLevelThatUndoAndSavingKeep)
{
    using namespace movie_clip_journey;
    std::string const movie = app.HomeFile("clip.mov").GetUTF8Path();
    ASSERT_TRUE(MakeMovie(movie));
    app.Start();
    QTableView* grid = ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    int const before = Columns(grid);

    app.AnswerFileDialog(app.HomeFile("clip.mov"));
    app.AnswerDialog([](QWidget* options) { EXPECT_TRUE(JourneyApp::PressButton(options, QStringLiteral("OK"))); });
    app.ChooseMenu(app.MenuPathOf("importMovieClip"));
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed() && Columns(grid) == before + 2; }))
        << "columns: " << Columns(grid) << " before " << before;
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QLatin1Char('\n')).toStdString();

    // From the first frame on: frame 12 shows the last red picture, frame 13 the first green one.
    ASSERT_GE(ImageColumn(app, grid), 0) << "no column shows the movie's first picture";
    GoForward(app, 11);
    EXPECT_TRUE(app.ShowsSoon(app.Canvas(), Shows(Qt::red))) << "frame 12 is not red";
    GoForward(app, 1);
    EXPECT_TRUE(app.ShowsSoon(app.Canvas(), Shows(QColor(0, 255, 0)))) << "frame 13 is not green";

    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return Columns(grid) == before; })) << "undo left " << Columns(grid);
    app.ChooseMenu({"Edit", "Redo"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return Columns(grid) == before + 2; })) << "redo gave " << Columns(grid);

    app.AnswerFileDialog(app.HomeFile("Clip"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Clip.qdpd").GetUTF8Path()});
    grid = ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(JourneyApp::Settle([&] { return Columns(grid) == before + 2; })) << "reopened: " << Columns(grid);
    ASSERT_GE(ImageColumn(app, grid), 0) << "reopened, no column shows the movie's first picture";
    GoForward(app, 12);
    EXPECT_TRUE(app.ShowsSoon(app.Canvas(), Shows(QColor(0, 255, 0)))) << "reopened, frame 13 is not green";
}

// An ordinary MP4 (H.264 pictures, AAC sound), chosen among the file types the dialog offers: it becomes an image
// level of 24 cells at 12 frames a second and a sound level from the first frame, with no message.
TEST_F(Journey, AnMp4WithAacSoundBecomesAnImageAndASoundLevel)
{
    using namespace movie_clip_journey;
    std::string const movie = app.HomeFile("clip.mp4").GetUTF8Path();
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-nostdin"), QStringLiteral("-y"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("color=c=red:size=160x120:rate=24:duration=2"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=2"),
                  QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-pix_fmt"),
                  QStringLiteral("yuv420p"), QStringLiteral("-c:a"), QStringLiteral("aac"),
                  QString::fromStdString(movie)});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
    app.Start();
    QTableView* grid = ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    int const before = Columns(grid);

    QStringList offered;
    app.AnswerDialog([&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        offered = files->nameFilters();
        // As a user does: to the folder, then the name typed, then Open.
        files->setDirectory(QFileInfo(QString::fromStdString(movie)).absolutePath());
        QCoreApplication::processEvents();
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = files->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_TRUE(name && buttons);
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("clip.mp4"));
        buttons->button(QDialogButtonBox::Open)->click();
    });
    app.AnswerDialog([](QWidget* options) { EXPECT_TRUE(JourneyApp::PressButton(options, QStringLiteral("OK"))); });
    app.ChooseMenu(app.MenuPathOf("importMovieClip"));
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed() && Columns(grid) == before + 2; }))
        << "columns: " << Columns(grid) << " before " << before << "; "
        << app.Messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(offered.join(QLatin1Char(' ')).contains(QLatin1String("*.mp4")))
        << offered.join(QLatin1Char(';')).toStdString();
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QLatin1Char('\n')).toStdString();
    ASSERT_GE(ImageColumn(app, grid), 0) << "no column shows the movie's first picture";

    CDopeSheetObj* scene = app.Application().GetWorkingDoc()->GetAnimationSet()->GetCurrentDopeSheet();
    AS_SoundLevel* sound = nullptr;
    for (std::size_t i = 0; i < scene->GetNumberOfLevel(); ++i)
        if (!scene->GetLevelListElem(i).IsDeleted())
            if (auto* found = dynamic_cast<AS_SoundLevel*>(scene->GetLevelListElem(i).GetLevel()))
                sound = found;
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->FirstFrame(), 0);
    // Two seconds of sound fill two seconds of cells beside the pictures, not a cell more.
    EXPECT_EQ(sound->LastFrame() + 1, 2 * AS_SoundLevel::GetFrameRate());
}
