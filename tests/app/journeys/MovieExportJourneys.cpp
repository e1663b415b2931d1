// File > Export: the export dialog writes the scene as a QuickTime movie with its sound and plays it, writes it again
// as an SWF movie and plays that, and opens on the last choices after the program has started again.
#include "JourneyApp.h"

#include "document/flash/support/FlashExportTestSupport.h"

#include "app/media/MMX_QuickTimeWnd.h"
#include "app/shell/QDSDocument.h"
#include "document/media/MMX_SoundWriter.h"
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
#include <QTest>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kMovieJourneyFrames = 24;

// Arranged: 24 frames of a bitmap level (no window imports bitmaps yet) and a second of a tone on a sound level.
void MovieJourney_ArrangeScene(CAnimationSetObj& project)
{
    CDopeSheetObj* scene = project.GetCurrentDopeSheet();
    std::vector<std::string> names;
    for (int frame = 0; frame < kMovieJourneyFrames; ++frame)
        names.push_back("f" + std::to_string(frame));
    std::vector<char const*> cells;
    for (std::string const& name : names)
        cells.push_back(name.c_str());
    scene->AddLevel(FlashExportTestSupport::MakeBitmapLevel("Backdrop", scene->GetNextLevelId(), cells, false, 96, 64));
    std::vector<std::int16_t> samples(44100 * 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(6000 * std::sin(double(i / 2) * 0.06));
    MMX_SoundWriter writer(false, 44100, 16, 2);
    writer.AddSamples(reinterpret_cast<unsigned char const*>(samples.data()), 44100);
    unsigned long size = 0;
    unsigned char const* wav = writer.GetData(size);
    AS_SoundLevel* sound = AS_SoundLevel::BuildLevel(UT_String("Tone"), scene->GetNextLevelId());
    scene->AddLevel(sound);
    sound->Import(project.GetSoundFileManager()->CreateWithPtr(UT_String("tone.wav"), wav, size), 0);
}

// The export dialog's answer: the format, the name and the player, then OK.
std::function<void(QWidget*)> MovieJourney_Export(QString const& format, QString const& name)
{
    return [format, name](QWidget* dialog) {
        auto* formats = dialog->findChild<QComboBox*>(QStringLiteral("exportFormat"));
        ASSERT_NE(formats, nullptr);
        int const index = formats->findText(format);
        ASSERT_GE(index, 0) << format.toStdString();
        formats->setCurrentIndex(index);
        emit formats->activated(index);
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, name);
        auto* player = dialog->findChild<QCheckBox*>(QStringLiteral("launchPlayer"));
        if (!player->isChecked())
            player->click();
        EXPECT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("OK")));
    };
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

    // Started again, the dialog opens on the last choices.
    app.Stop();
    app.Start();
    app.AnswerDialog([](QWidget* dialog) {
        EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("exportFormat"))->currentText(),
                  QStringLiteral("Flash Movie"));
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->text(), QStringLiteral("output.swf"));
        EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("exportSettings"))->currentIndex(), 1);
        EXPECT_TRUE(dialog->findChild<QCheckBox*>(QStringLiteral("launchPlayer"))->isChecked());
        EXPECT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("Cancel")));
    });
    app.ChooseMenu(app.MenuPathOf("export"));
    EXPECT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
}
