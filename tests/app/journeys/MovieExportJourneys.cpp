// File > Export: the export dialog writes the scene as a QuickTime movie with its sound and plays it, writes it again
// as an SWF movie and plays that, and opens on the last choices after the program has started again.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"
#include "MovieExportSupport.h"
#include "TimelineJourneySupport.h"

#include "document/flash/support/FlashExportTestSupport.h"

#include "app/media/MMX_QuickTimeWnd.h"
#include "app/shell/QDSDocument.h"
#include "app/timeline/TL_LayersView.h"
#include "app/timeline/TL_TimelinePanel.h"
#include "app/timeline/TL_TracksView.h"
#include "app/timeline/toolkit/TL_BasicWindowImplementation.h"
#include "document/media/MMX_SoundWriter.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_SoundFileManager.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/files/PL_FileSpec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kMovieJourneyFrames = 24;

// Arranged: 24 frames of a bitmap level (no window imports bitmaps yet) and `seconds` of a tone on a sound level.
void MovieJourney_ArrangeScene(CAnimationSetObj& project, int seconds = 1)
{
    CDopeSheetObj* scene = project.GetCurrentDopeSheet();
    std::vector<std::string> names;
    for (int frame = 0; frame < kMovieJourneyFrames; ++frame)
        names.push_back("f" + std::to_string(frame));
    std::vector<char const*> cells;
    for (std::string const& name : names)
        cells.push_back(name.c_str());
    scene->AddLevel(FlashExportTestSupport::MakeBitmapLevel("Backdrop", scene->GetNextLevelId(), cells, false, 96, 64));
    std::vector<std::int16_t> samples(std::size_t(44100) * 2 * std::size_t(seconds));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(6000 * std::sin(double(i / 2) * 0.06));
    MMX_SoundWriter writer(false, 44100, 16, 2);
    writer.AddSamples(reinterpret_cast<unsigned char const*>(samples.data()), 44100ul * unsigned(seconds));
    unsigned long size = 0;
    unsigned char const* wav = writer.GetData(size);
    AS_SoundLevel* sound = AS_SoundLevel::BuildLevel(UT_String("Tone"), scene->GetNextLevelId());
    scene->AddLevel(sound);
    sound->Import(project.GetSoundFileManager()->CreateWithPtr(UT_String("tone.wav"), wav, size), 0);
}

// The export dialog's answer: the format, the name and the player, then OK.
std::function<void(QWidget*)> MovieJourney_Export(QString const& format, QString const& name)
{
    return movie_export_support::MovieJourney_ExportAnswer(format, name, true);
}

// The bitmap's gradient (green 90, red and blue trading places across) shows in the picture.
int MovieJourney_GradientPixels(QImage const& shot)
{
    int count = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) {
            QRgb const pixel = shot.pixel(x, y);
            if (std::abs(qGreen(pixel) - 90) < 16 && std::abs(qRed(pixel) + qBlue(pixel) - 255) < 40)
                ++count;
        }
    return count;
}

// The playback dialog's answer: its movie view shows the scene's picture; then it closes.
std::function<void(QWidget*)> MovieJourney_Watch(int& seen)
{
    return [&seen](QWidget* dialog) {
        auto* view = dialog->findChild<MMX_QuickTimeWnd*>();
        EXPECT_NE(view, nullptr);
        if (view)
            JourneyApp::Settle([&] { return (seen = MovieJourney_GradientPixels(JourneyApp::Rendered(view))) > 50; });
        static_cast<QDialog*>(dialog)->reject();
    };
}

QJsonObject MovieJourney_Probe(PL_FileSpec const& file)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                 QStringLiteral("-show_entries"), QStringLiteral("stream=codec_type,nb_read_frames"),
                 QStringLiteral("-of"), QStringLiteral("json"), QString::fromStdString(file.GetUTF8Path())});
    probe.waitForFinished(60000);
    return QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
}

// The playback dialog's answer for an SWF movie: the size report beside the picture names every frame of the scene,
// and the picture, played from the movie, shows the scene's bitmap.
std::function<void(QWidget*)> MovieJourney_ReadReport(QString& report, int& seen)
{
    return [&report, &seen](QWidget* dialog) {
        for (QPlainTextEdit* panel : dialog->findChildren<QPlainTextEdit*>())
            report += panel->toPlainText();
        MovieJourney_Watch(seen)(dialog);
    };
}

} // namespace

TEST_F(Journey, FileExportWritesAMovieWithSoundAndAnSwfAndPlaysEach)
{
    app.Start();
    MovieJourney_ArrangeScene(*app.Application().GetWorkingDoc()->GetAnimationSet());
    PL_FileSpec movies;
    ASSERT_EQ(movies.InitUserMoviesFolder(), 0);

    int seen = 0;
    app.AnswerDialog(MovieJourney_Export(QStringLiteral("QuickTime Movie"), QStringLiteral("walk")));
    app.AnswerDialog(MovieJourney_Watch(seen));
    app.ChooseMenu(app.MenuPathOf("export"));
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    EXPECT_GT(seen, 50);
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QLatin1Char('\n')).toStdString();
    PL_FileSpec movie = movies;
    ASSERT_EQ(movie.Add(UT_String("walk.mov")), 0);
    QJsonObject const probe = MovieJourney_Probe(movie);
    bool audio = false;
    int frames = 0;
    for (QJsonValue const stream : probe.value(QStringLiteral("streams")).toArray()) {
        QJsonObject const object = stream.toObject();
        if (object.value(QStringLiteral("codec_type")).toString() == QLatin1String("audio"))
            audio = true;
        else
            frames = object.value(QStringLiteral("nb_read_frames")).toString().toInt();
    }
    EXPECT_EQ(frames, kMovieJourneyFrames) << QJsonDocument(probe).toJson().toStdString();
    EXPECT_TRUE(audio);

    // Again as an SWF movie.
    QString report;
    int played = 0;
    app.AnswerDialog(MovieJourney_Export(QStringLiteral("Flash Movie"), QStringLiteral("walk")));
    app.AnswerDialog(MovieJourney_ReadReport(report, played));
    app.ChooseMenu(app.MenuPathOf("export"));
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    EXPECT_GT(played, 50) << "the SWF movie's picture does not show the bitmap";
    for (int frame = 1; frame <= kMovieJourneyFrames; ++frame)
        EXPECT_TRUE(report.contains(QStringLiteral("Frame %1\t").arg(frame))) << frame << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("Frame %1\t").arg(kMovieJourneyFrames + 1)));
    PL_FileSpec swf = movies;
    ASSERT_EQ(swf.Add(UT_String("walk.swf")), 0);
    EXPECT_TRUE(swf.IsFile());
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QLatin1Char('\n')).toStdString();

    // Started again, the dialog opens on the last choices and the name "output". "Custom settings..."
    // opens the format's settings at once; cancelling them goes back to the settings chosen before.
    app.Stop();
    app.Start();
    bool settingsOpened = false;
    app.AnswerDialog([](QWidget* dialog) {
        EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("exportFormat"))->currentText(),
                  QStringLiteral("Flash Movie"));
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->text(), QStringLiteral("output.swf"));
        auto* settings = dialog->findChild<QComboBox*>(QStringLiteral("exportSettings"));
        EXPECT_EQ(settings->currentIndex(), 1);
        EXPECT_TRUE(dialog->findChild<QCheckBox*>(QStringLiteral("launchPlayer"))->isChecked());
        settings->setFocus();
        QTest::keyClick(settings, Qt::Key_Down);
        EXPECT_EQ(settings->currentIndex(), 1);
        EXPECT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("Cancel")));
    });
    app.AnswerDialog([&settingsOpened](QWidget* dialog) {
        settingsOpened = dialog->findChild<QLineEdit*>(QStringLiteral("m_leJpegQuality")) != nullptr;
        EXPECT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("Cancel")));
    });
    app.ChooseMenu(app.MenuPathOf("export"));
    EXPECT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    EXPECT_TRUE(settingsOpened) << "the SWF settings did not open from the export dialog";
}

namespace {

using movie_export_support::MovieJourney_ExportQuietly;
using movie_export_support::MovieJourney_FirstPicture;

QSize MovieJourney_VideoSize(PL_FileSpec const& file)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("v"),
                 QStringLiteral("-show_entries"), QStringLiteral("stream=width,height"), QStringLiteral("-of"),
                 QStringLiteral("json"), QString::fromStdString(file.GetUTF8Path())});
    probe.waitForFinished(60000);
    QJsonObject const stream = QJsonDocument::fromJson(probe.readAllStandardOutput())
                                   .object()
                                   .value(QStringLiteral("streams"))
                                   .toArray()
                                   .at(0)
                                   .toObject();
    return {stream.value(QStringLiteral("width")).toInt(), stream.value(QStringLiteral("height")).toInt()};
}

// The centre of the bitmap's gradient pixels in the picture.
QPointF MovieJourney_GradientCentre(QImage const& picture)
{
    double x = 0;
    double y = 0;
    int count = 0;
    for (int row = 0; row < picture.height(); ++row)
        for (int column = 0; column < picture.width(); ++column) {
            QRgb const pixel = picture.pixel(column, row);
            if (std::abs(qGreen(pixel) - 90) < 16 && std::abs(qRed(pixel) + qBlue(pixel) - 255) < 40) {
                x += column;
                y += row;
                ++count;
            }
        }
    return count == 0 ? QPointF(-1, -1) : QPointF(x / count, y / count);
}

} // namespace

// A camera of 180 x 135 (small, three rows short of a multiple of 4): the QuickTime movie keeps the size; the AVI
// (Cinepak takes multiples of 4) is scaled to 180 x 136 with no black row; the image sequence's pictures are opaque,
// the scene's background in their corners; and the bitmap's centre is where the QuickTime movie has it in each.
TEST_F(Journey, FileExportWritesOpaqueImagesAndAnAviOfTheCodecsSizeWithThePictureInPlace)
{
    app.Start();
    CAnimationSetObj& project = *app.Application().GetWorkingDoc()->GetAnimationSet();
    project.SettingsChanged(project.GetFrameRate(), 180, 135);
    MovieJourney_ArrangeScene(project);
    PL_FileSpec movies;
    ASSERT_EQ(movies.InitUserMoviesFolder(), 0);
    auto const exportAs = [&](QString const& format, QString const& name) {
        app.AnswerDialog(MovieJourney_ExportQuietly(format, name.section(QLatin1Char('.'), 0, 0)));
        app.ChooseMenu(app.MenuPathOf("export"));
        EXPECT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
        EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QLatin1Char('\n')).toStdString();
        PL_FileSpec file = movies;
        EXPECT_EQ(file.Add(UT_String(name.toUtf8().constData())), 0);
        return file;
    };

    PL_FileSpec const reference = exportAs(QStringLiteral("QuickTime Movie"), QStringLiteral("odd.mov"));
    EXPECT_EQ(MovieJourney_VideoSize(reference), QSize(180, 135));
    QImage const wanted = MovieJourney_FirstPicture(reference, 180, 135);
    ASSERT_FALSE(wanted.isNull());
    QPointF const centre = MovieJourney_GradientCentre(wanted);
    ASSERT_GE(centre.x(), 0);

    PL_FileSpec const avi = exportAs(QStringLiteral("AVI"), QStringLiteral("odd.avi"));
    ASSERT_EQ(MovieJourney_VideoSize(avi), QSize(180, 136));
    QImage const scaled = MovieJourney_FirstPicture(avi, 180, 136);
    ASSERT_FALSE(scaled.isNull());
    for (int x = 0; x < 180; x += 9)
        EXPECT_NEAR(qGray(scaled.pixel(x, 135)), qGray(wanted.pixel(x, 134)), 24) << "bottom row at " << x;
    QPointF const aviCentre = MovieJourney_GradientCentre(scaled);
    EXPECT_NEAR(aviCentre.x(), centre.x(), 1.0);
    EXPECT_NEAR(aviCentre.y(), centre.y() * 136.0 / 135.0, 1.0);

    exportAs(QStringLiteral("Image Sequence"), QStringLiteral("odd.png"));
    PL_FileSpec first = movies;
    ASSERT_EQ(first.Add(UT_String("odd0001.png")), 0);
    QImage const image = MovieJourney_FirstPicture(first, 180, 135);
    ASSERT_FALSE(image.isNull());
    VS_RGBA const background = project.GetCurrentDopeSheet()->GetBackgroundColor();
    int clear = 0;
    for (int y = 0; y < image.height(); y += 5)
        for (int x = 0; x < image.width(); x += 5)
            clear += qAlpha(image.pixel(x, y)) != 255;
    EXPECT_EQ(clear, 0);
    QRgb const corner = image.pixel(0, 0);
    EXPECT_EQ(QColor(corner), QColor(background.r, background.g, background.b));
    QPointF const imageCentre = MovieJourney_GradientCentre(image);
    EXPECT_NEAR(imageCentre.x(), centre.x(), 1.0);
    EXPECT_NEAR(imageCentre.y(), centre.y(), 1.0);
}

namespace {

// The duration in seconds of the file's first stream of that type, as ffprobe reads it; -1 without one.
double MovieJourney_Duration(PL_FileSpec const& file, QString const& type)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                 QStringLiteral("stream=codec_type,duration"), QStringLiteral("-of"), QStringLiteral("json"),
                 QString::fromStdString(file.GetUTF8Path())});
    probe.waitForFinished(60000);
    for (QJsonValue const stream :
         QJsonDocument::fromJson(probe.readAllStandardOutput()).object().value(QStringLiteral("streams")).toArray()) {
        if (stream.toObject().value(QStringLiteral("codec_type")).toString() == type)
            return stream.toObject().value(QStringLiteral("duration")).toString().toDouble();
    }
    return -1;
}

} // namespace

// Three seconds of sound beside two seconds of pictures: the movie ends with its last picture, its sound as long,
// and the export says that the rest of the sound is cut.
TEST_F(Journey, FileExportOfASoundLongerThanThePicturesSaysTheSoundIsCut)
{
    app.Start();
    CAnimationSetObj& project = *app.Application().GetWorkingDoc()->GetAnimationSet();
    MovieJourney_ArrangeScene(project, 3);
    int const rate = project.GetFrameRate();
    PL_FileSpec movies;
    ASSERT_EQ(movies.InitUserMoviesFolder(), 0);

    app.AnswerDialog(MovieJourney_ExportQuietly(QStringLiteral("QuickTime Movie"), QStringLiteral("long")));
    app.AnswerMessage(QStringLiteral("OK"));
    app.ChooseMenu(app.MenuPathOf("export"));
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); })) << "the export said nothing";
    ASSERT_EQ(app.Messages().size(), 1) << app.Messages().join(QLatin1Char('\n')).toStdString();
    QString const said = app.Messages().front();
    EXPECT_TRUE(said.contains(QStringLiteral("cut"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("frame %1").arg(3 * rate))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("frame %1").arg(kMovieJourneyFrames))) << said.toStdString();

    PL_FileSpec movie = movies;
    ASSERT_EQ(movie.Add(UT_String("long.mov")), 0);
    double const pictures = double(kMovieJourneyFrames) / rate;
    EXPECT_NEAR(MovieJourney_Duration(movie, QStringLiteral("video")), pictures, 0.5 / rate);
    EXPECT_NEAR(MovieJourney_Duration(movie, QStringLiteral("audio")), pictures, 0.5 / rate);
}

// With the timeline's playback range made free and cells of the drawing selected by a drag in the exposure sheet,
// File > Export offers "The playback range" for the current scene through its camera and "The selected cells" for
// the scene as drawn; for every scene of the project it offers neither.
TEST_F(Journey, TheExportDialogOffersThePlaybackRangeAndTheSelectedCellsOnceTheyAreSet)
{
    app.Start();
    TL_TimelinePanel* panel = timeline_journey::ShowAndActivateTheTimeline(app);
    ASSERT_NE(panel, nullptr);
    QDSDocument const* document = app.Application().GetWorkingDoc();
    // The timeline's own menu shows while no row is selected: a click below the rows leaves none selected.
    auto* layers =
        static_cast<QWidget*>(panel->GetTimeline().GetLayersView().GetBasicImplementation()->GetNativeWindow());
    app.Click(layers, QPoint(layers->width() / 2, layers->height() - 8));
    auto* tracks =
        static_cast<QWidget*>(panel->GetTimeline().GetTracksView().GetBasicImplementation()->GetNativeWindow());
    bool picked = false;
    timeline_journey::PickFromContextMenu(app.Action("playbackrangeFree"), picked);
    app.Click(tracks, QPoint(tracks->width() / 2, tracks->height() * 3 / 4), Qt::RightButton);
    ASSERT_TRUE(JourneyApp::Settle([&] { return picked; })) << "the timeline's menu offers no free playback range";
    ASSERT_TRUE(JourneyApp::Settle([&] { return document->GetSettingsMgr()->IsPlaybackFreeRange(); }))
        << "the timeline's playback range is not free";
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    // The sheet may show the first cell selected, and a press on a selected cell drags the cells away (a system drag,
    // which synthesised events cannot end) instead of selecting: the drag starts from a cell a click left unselected.
    app.Click(grid->viewport(), exposure_sheet_support::CellRect(grid, 3, 0).center());
    ASSERT_FALSE(grid->selectionModel()->isSelected(grid->model()->index(0, 0))) << "the first cell stays selected";
    app.Drag(grid->viewport(), JourneyApp::Line(exposure_sheet_support::CellRect(grid, 0, 0).center(),
                                                exposure_sheet_support::CellRect(grid, 3, 0).center()));
    ASSERT_TRUE(JourneyApp::Settle([] {
        return !AS_GlobalCellIteratorObservable.IsOneCellSelection() &&
               !AS_GlobalCellIteratorObservable.IsEmptySelection();
    })) << "the drag selected no cells";

    struct Offer
    {
        char const* type;
        bool selection;
        bool playback;
    };
    std::vector<std::string> offered;
    app.AnswerDialog([&offered](QWidget* dialog) {
        for (Offer const& offer : {Offer{"typeCamera", false, true}, Offer{"typeDrawing", true, false},
                                   Offer{"typeProject", false, false}}) {
            auto* type = dialog->findChild<QRadioButton*>(QString::fromLatin1(offer.type));
            ASSERT_NE(type, nullptr) << offer.type;
            type->click();
            auto* selection = dialog->findChild<QRadioButton*>(QStringLiteral("selection"));
            auto* playback = dialog->findChild<QRadioButton*>(QStringLiteral("freeRange"));
            EXPECT_EQ(selection->isEnabled(), offer.selection) << offer.type << ": \"The selected cells\"";
            EXPECT_EQ(playback->isEnabled(), offer.playback) << offer.type << ": \"The playback range\"";
            offered.emplace_back(offer.type);
        }
        EXPECT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("Cancel")));
    });
    app.ChooseMenu(app.MenuPathOf("export"));
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    EXPECT_EQ(offered.size(), 3u);
}
