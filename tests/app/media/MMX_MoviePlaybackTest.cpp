// Movies decoded for playback: pictures by time, the view's letterbox and transport, and the playback dialog.
#include "MovieTestFiles.h"

#include "app/media/MMX_QuickTimePlaybackDlg.h"
#include "app/media/MMX_QuickTimeWnd.h"
#include "document/media/MMX_MovieReader.h"
#include "document/media/MMX_PlaybackSources.h"
#include "document/media/MMX_SoundData.h"
#include "foundation/files/PL_FileSpec.h"
#include "graphics/imagecodec/QT_Exception.h"

#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace MMX_MoviePlaybackTestParts {

// Two seconds of a 64 × 48 pattern at 10 images a second.
QString TenPerSecond()
{
    // MovieTestPattern only builds the arguments: width, height, images a second and seconds, so
    // this clip holds 10 × 2 = 20 pictures. Motion JPEG codes each picture on its own, which makes
    // every one of them a key frame.
    QStringList arguments = MovieTestPattern(64, 48, 10, 2);
    arguments << QStringLiteral("-c:v") << QStringLiteral("mjpeg") << QStringLiteral("-q:v") << QStringLiteral("2");
    return MovieTestFile(QStringLiteral("ten.mov"), arguments);
}

// A pattern with a key frame only every 8 images, so that going back must decode forward from one.
QString SparseKeys()
{
    // The same 20 pictures as TenPerSecond, but MPEG-4 codes most of them as changes to earlier
    // ones. The picture at 0.5 s, for example, cannot be decoded without those before it.
    QStringList arguments = MovieTestPattern(64, 48, 10, 2);
    arguments << QStringLiteral("-c:v") << QStringLiteral("mpeg4") << QStringLiteral("-g") << QStringLiteral("8")
              << QStringLiteral("-q:v") << QStringLiteral("2");
    return MovieTestFile(QStringLiteral("sparse.mov"), arguments);
}

// Larger than the views the letterbox test sets up, so the picture has to be scaled down to fit.
QString Large()
{
    QStringList arguments = MovieTestPattern(640, 480, 10, 1);
    arguments << QStringLiteral("-c:v") << QStringLiteral("mjpeg");
    return MovieTestFile(QStringLiteral("large.mov"), arguments);
}

// One second of pattern and tone; the sound is uncompressed 16-bit PCM, and -shortest ends the
// file with the shorter of the two streams.
QString WithSound()
{
    QStringList arguments = MovieTestPattern(64, 48, 10, 1);
    arguments << MovieTestTone(1) << QStringLiteral("-c:v") << QStringLiteral("mjpeg") << QStringLiteral("-c:a")
              << QStringLiteral("pcm_s16le") << QStringLiteral("-shortest");
    return MovieTestFile(QStringLiteral("sound.mov"), arguments);
}

PL_FileSpec Spec(const QString& path)
{
    return PL_FileSpec(UT_String(path));
}

// Opens a reader of its own, so a reader the caller already holds on the same file keeps its
// position. An unreadable file throws QT_Exception from the constructor instead of giving an empty
// list.
std::vector<MMX_MovieReader::Picture> ReadAll(const QString& path)
{
    MMX_MovieReader reader{UT_String(path)};
    std::vector<MMX_MovieReader::Picture> pictures;
    MMX_MovieReader::Picture picture;
    // One Picture is filled again and again; push_back copies it, so the stored ones stay as they
    // were read.
    while (reader.ReadPicture(picture))
        pictures.push_back(picture);
    return pictures;
}

} // namespace MMX_MoviePlaybackTestParts

namespace parts = MMX_MoviePlaybackTestParts;

TEST(MMX_MovieReaderTest, PicturesComeInOrderWithTheirTimes)
{
    const QString path = parts::TenPerSecond();
    ASSERT_FALSE(path.isEmpty());
    MMX_MovieReader reader{UT_String(path)};
    EXPECT_TRUE(reader.HasVideo());
    EXPECT_FALSE(reader.HasSound());
    EXPECT_FALSE(reader.HasAlpha());
    EXPECT_EQ(reader.GetWidth(), 64);
    EXPECT_EQ(reader.GetHeight(), 48);
    EXPECT_NEAR(reader.GetDuration(), 2.0, 0.01);
    const std::vector<MMX_MovieReader::Picture> pictures = parts::ReadAll(path);
    // Fatal on a mismatch, because the lines below index into the list.
    ASSERT_EQ(pictures.size(), 20u);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_NEAR(pictures[i].seconds, double(i) / 10, 1e-9) << i;
        // The exact time is a fraction, compared by cross-multiplying so that neither rounding nor
        // an unreduced fraction matters: picture 3 as 3/10 gives 30 = 30, as 300/1000 it gives
        // 3000 = 3000.
        EXPECT_EQ(pictures[i].timeNum * 10, std::int64_t(i) * pictures[i].timeDen) << i;
        EXPECT_EQ(pictures[i].image.size(), QSize(64, 48));
        EXPECT_EQ(pictures[i].image.pixelColor(0, 0).alpha(), 255);
    }
    // Neighbouring pictures must differ, or the tests that tell pictures apart by comparing images
    // would pass with the wrong one.
    EXPECT_NE(pictures[3].image, pictures[4].image);
}

TEST(MMX_MovieReaderTest, WhatIsNoMovieIsRefused)
{
    // A path that does not exist and a path that is a folder are refused with the same code.
    const struct
    {
        QString path;
        int code;
    } cases[] = {{QStringLiteral("/nonexistent/movie.mov"), QT_Exception::s_fileNotFound},
                 {QStringLiteral(QD_TEST_DATA_DIR), QT_Exception::s_fileNotFound}};
    for (const auto& c : cases) {
        try {
            MMX_MovieReader reader{UT_String(c.path)};
            // Reached only when the constructor did not throw.
            ADD_FAILURE() << c.path.toStdString();
        } catch (const QT_Exception& error) {
            EXPECT_EQ(error.m_error, c.code) << c.path.toStdString();
        }
    }
    // A movie cut short, or damaged in the middle, reads what it can and ends cleanly.
    QFile file(parts::TenPerSecond());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QString folder = QFileInfo(file.fileName()).absolutePath();
    // The offsets lie near the start, at the middle and 10 bytes before the end. Each is used
    // twice: once as the length the file is cut to, once as the place where up to 64 bytes are
    // altered in a file of full length.
    for (int cut : {16, 200, int(bytes.size() / 2), int(bytes.size() - 10)}) {
        for (bool damaged : {false, true}) {
            QByteArray changed = damaged ? bytes : bytes.left(cut);
            if (damaged)
                for (int i = cut; i < std::min<int>(cut + 64, int(changed.size())); ++i)
                    changed[i] = char(changed[i] ^ 0x5a);
            // Every round writes to this one path, and Truncate drops what the round before left
            // there.
            const QString path = folder + QStringLiteral("/broken.mov");
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(changed);
            // Closing flushes the bytes to disk before the reader opens the file by its path.
            out.close();
            // Two outcomes pass: a refusal by QT_Exception, or reading to an end. Any other
            // exception fails the test.
            try {
                MMX_MovieReader reader{UT_String(path)};
                MMX_MovieReader::Picture picture;
                int count = 0;
                // The limit of 1000 turns a reader that never reports the end into a failed count
                // instead of a hang.
                while (reader.ReadPicture(picture) && count < 1000)
                    ++count;
                EXPECT_LE(count, 20);
            } catch (const QT_Exception&) {
            }
        }
    }
}

// Pictures by time, forwards and back, equal those read in order; going back decodes from the key frame before.
TEST(MMX_MoviePlaybackSourceTest, PicturesByTimeMatchThoseReadInOrder)
{
    // The first file can be entered at any picture, the second only at its key frames, so the same
    // requests take both ways through the decoder.
    for (const QString& path : {parts::TenPerSecond(), parts::SparseKeys()}) {
        ASSERT_FALSE(path.isEmpty());
        const std::vector<MMX_MovieReader::Picture> inOrder = parts::ReadAll(path);
        ASSERT_EQ(inOrder.size(), 20u);
        std::unique_ptr<MMX_PlaybackSource> source = MMX_PlaybackSources::Create(parts::Spec(path));
        ASSERT_NE(source, nullptr);
        // A movie without a sound track gives a null sound, not an empty one.
        EXPECT_EQ(source->GetSound(), nullptr);
        // The order matters: the times jump forwards and back, and 1.0 followed by 0.99 goes back
        // over a single picture boundary.
        for (const double seconds : {0.0, 0.55, 1.95, 0.25, 1.0, 0.99, 0.05, 1.5}) {
            // A picture stays up until the next one begins, so 0.55 s shows picture 5 and 0.99 s
            // picture 9. The small addend keeps a product that lands just under a whole number
            // from falling to the picture before.
            const auto index = std::size_t(std::floor(seconds * 10 + 1e-9));
            EXPECT_EQ(source->PictureAt(seconds), inOrder[index].image) << seconds;
        }
        EXPECT_NEAR(source->NextPictureTime(0.55), 0.6, 1e-9);
        // Previous means the picture before the one on show, not the start of the one on show: at
        // 0.55 s picture 5 is up since 0.5, so the answer is 0.4.
        EXPECT_NEAR(source->PreviousPictureTime(0.55), 0.4, 1e-9);
        EXPECT_NEAR(source->PreviousPictureTime(1.7), 1.6, 1e-9);
        // The first picture has none before it, so the answer stays at zero; in the same way the
        // last picture's next time is the end of the movie.
        EXPECT_EQ(source->PreviousPictureTime(0.05), 0.0);
        EXPECT_NEAR(source->NextPictureTime(1.95), source->GetDuration(), 1e-9);
    }
}

TEST(MMX_PlaybackSourcesTest, SourcesAreChosenByExtension)
{
    // An extension nobody registered gives null, not an exception.
    EXPECT_EQ(MMX_PlaybackSources::Create(PL_FileSpec(UT_String("/tmp/a.swf"))), nullptr);
    int made = 0;
    // Registered in capitals and looked up in small letters: the case of an extension does not
    // count.
    MMX_PlaybackSources::Register(UT_String("SWF"), [&](const PL_FileSpec&) {
        ++made;
        return std::unique_ptr<MMX_PlaybackSource>();
    });
    MMX_PlaybackSources::Create(PL_FileSpec(UT_String("/tmp/a.swf")));
    EXPECT_EQ(made, 1);
    // An empty factory takes the registration out of use. This has to happen before the test ends,
    // as the registry outlives it and the lambda refers to the local counter; the dialog test for
    // a .swf file also relies on getting null.
    MMX_PlaybackSources::Register(UT_String("swf"), MMX_PlaybackSources::Factory());
    MMX_PlaybackSources::Create(PL_FileSpec(UT_String("/tmp/a.swf")));
    EXPECT_EQ(made, 1);
    // The capital extension still finds the movie source, and a file that cannot be opened then
    // throws, unlike an unknown extension.
    EXPECT_THROW(MMX_PlaybackSources::Create(PL_FileSpec(UT_String("/nonexistent/a.MOV"))), QT_Exception);
}

// --- the view ---

class MMX_QuickTimeWndTest : public ::testing::Test
{
protected:
    void Open(const QString& path)
    {
        ASSERT_FALSE(path.isEmpty());
        m_source = MMX_PlaybackSources::Create(parts::Spec(path));
        ASSERT_NE(m_source, nullptr);
        // The view gets a plain pointer; the fixture keeps the ownership.
        m_view.SetMovie(m_source.get());
    }
    // Declared before the view so that it is destroyed after it: members go in reverse order, and
    // the view still points at the source.
    std::unique_ptr<MMX_PlaybackSource> m_source;
    MMX_QuickTimeWnd m_view{nullptr};
};

TEST_F(MMX_QuickTimeWndTest, TheMovieIsLetterboxedKeepingItsShape)
{
    Open(parts::Large());
    EXPECT_EQ(m_view.sizeHint(), QSize(640, 480));
    m_view.resize(400, 400);
    // The width limits here: 400 / 640 = 0.625, so the height is 480 × 0.625 = 300, and the 100
    // rows left over are split into 50 above and 50 below.
    EXPECT_EQ(m_view.GetMovieBox(), QRect(0, 50, 400, 300));
    m_view.resize(400, 100);
    // Now the height limits: 640 × 100 / 480 = 133.3 gives a width of 133, and half of the
    // remaining 267 columns, cut to a whole number, gives 133 at the left.
    EXPECT_EQ(m_view.GetMovieBox(), QRect(133, 0, 133, 100));
    // What is drawn: the picture inside the box, dark around it.
    m_view.resize(400, 400);
    // Grabbing renders the widget without showing it. Row 20 lies above the box, which starts at
    // row 50; row 200 is its middle.
    const QImage shown = m_view.grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(200, 20)), QColor(Qt::black));
    EXPECT_NE(QColor(shown.pixel(200, 200)), QColor(Qt::black));
}

TEST_F(MMX_QuickTimeWndTest, PlayAtTheVeryEndStartsOver)
{
    Open(parts::TenPerSecond());
    // The last picture runs from 1.9 to 2.0 s, so 1.95 counts as the end, while 1.8 still has a
    // picture to come and plays on from there.
    const struct
    {
        float from;
        bool restarts;
    } cases[] = {{1.95f, true}, {1.8f, false}};
    for (const auto& c : cases) {
        m_view.SetTimePointer(c.from);
        m_view.Play();
        EXPECT_TRUE(m_view.MovieIsPlaying());
        // Read before Stop, while playing; the limit of 0.1 s below leaves room for the time that
        // has passed since Play.
        const float now = m_view.GetTimePointer();
        m_view.Stop();
        if (c.restarts)
            EXPECT_LT(now, 0.1f) << c.from;
        else
            EXPECT_GE(now, c.from) << c.from;
    }
    // Without looping playing stops at the end; with looping it goes on.
    m_view.SetTimePointer(1.8f);
    m_view.Play();
    // The wait runs the event loop, which playback needs to go on; 60 s is only a ceiling for slow
    // machines.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_view.MovieIsPlaying(); }, 60000));
    EXPECT_FLOAT_EQ(m_view.GetTimePointer(), m_view.GetPlayTime());
    m_view.ToggleLooping();
    m_view.SetTimePointer(1.8f);
    m_view.Play();
    // The pointer starts at 1.8, so it can come below 1.0 only by wrapping round to the beginning.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_view.GetTimePointer() < 1.0f; }, 60000)) << "looping did not wrap";
    EXPECT_TRUE(m_view.MovieIsPlaying());
    m_view.Stop();
}

TEST_F(MMX_QuickTimeWndTest, StepsGoOnePictureWhateverTheCount)
{
    Open(parts::SparseKeys());
    m_view.SetTimePointer(0.55f);
    // Only the sign of the count matters: 5 moves from inside picture 5 to the start of picture 6,
    // at 0.6, and the -3 below goes back just one picture.
    m_view.Step(5);
    EXPECT_NEAR(m_view.GetTimePointer(), 0.6, 1e-6);
    m_view.Step(1);
    EXPECT_NEAR(m_view.GetTimePointer(), 0.7, 1e-6);
    m_view.Step(-3);
    EXPECT_NEAR(m_view.GetTimePointer(), 0.6, 1e-6);
    // A count of zero leaves the pointer where it is.
    m_view.Step(0);
    EXPECT_NEAR(m_view.GetTimePointer(), 0.6, 1e-6);
    m_view.GoToBeginning();
    // Steps beyond either end stay at that end and do not wrap.
    m_view.Step(-1);
    EXPECT_EQ(m_view.GetTimePointer(), 0.0f);
    m_view.GoToEnd();
    m_view.Step(1);
    EXPECT_FLOAT_EQ(m_view.GetTimePointer(), m_view.GetPlayTime());
}

TEST_F(MMX_QuickTimeWndTest, MuteKeepsTheVolumeChangedMeanwhile)
{
    Open(parts::WithSound());
    EXPECT_TRUE(m_view.MovieContainSound());
    EXPECT_FLOAT_EQ(m_view.InitVolume(), 1.0f / 3.0f);
    // The figures fit a full volume of 256: a third is 85.3, read as 85, and a half is 128. A
    // negative figure means muted, with the volume kept in its size.
    EXPECT_EQ(m_view.GetMovieVolume(), 85);
    m_view.Mute(true);
    EXPECT_EQ(m_view.GetMovieVolume(), -85);
    m_view.SetVolume(0.5f);
    EXPECT_EQ(m_view.GetMovieVolume(), -128);
    // Muting twice must not flip the sign back.
    m_view.Mute(true);
    EXPECT_EQ(m_view.GetMovieVolume(), -128);
    m_view.Mute(false);
    // Unmuting brings back the 128 set while muted, not the 85 from before.
    EXPECT_EQ(m_view.GetMovieVolume(), 128);
}

// --- the dialog ---

TEST(MMX_QuickTimePlaybackDlgTest, FormatTimeIsZeroPadded)
{
    // 3725.25 s is one hour, two minutes and 5.25 s. The fractions used are exact in a float, so
    // rounding cannot change the last digits.
    const struct
    {
        float seconds;
        const char* text;
    } cases[] = {{75.5f, "00:01:15.50"}, {0.0f, "00:00:00.00"}, {3725.25f, "01:02:05.25"}};
    for (const auto& c : cases)
        EXPECT_EQ(MMX_QuickTimePlaybackDlg::FormatTime(c.seconds).utf8(), c.text) << c.seconds;
}

TEST(MMX_QuickTimePlaybackDlgTest, ASilentMovieWithoutReportShowsNeitherVolumeNorReportButton)
{
    std::unique_ptr<MMX_PlaybackSource> source = MMX_PlaybackSources::Create(parts::Spec(parts::TenPerSecond()));
    // An empty report counts as no report, just as a null pointer would, so its button stays
    // hidden.
    const UT_String empty;
    MMX_QuickTimePlaybackDlg dialog(source.get(), false, false, &empty, nullptr);
    QDialog* window = dialog.Dialog();
    // isHidden asks for the widget's own state and so works on a dialog that was never shown;
    // isVisible would be false for every child here.
    EXPECT_TRUE(window->findChild<QSlider*>(QStringLiteral("m_sldVolume"))->isHidden());
    EXPECT_TRUE(window->findChild<QCheckBox*>(QStringLiteral("m_chMute"))->isHidden());
    EXPECT_TRUE(window->findChild<QPushButton*>(QStringLiteral("m_btnShowSizeReport"))->isHidden());
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("m_lTotalTime"))->text(), QStringLiteral("Total: 00:00:02.00"));

    // The slider's middle is half the play time.
    window->findChild<QSlider*>(QStringLiteral("m_sldTime"))->setValue(500);
    // Setting the slider from code moves the view as well, and the label below follows: 500 of
    // 1000 over 2 s is 1 s.
    EXPECT_FLOAT_EQ(dialog.GetMovieView()->GetTimePointer(), 1.0f);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("m_lCurrentTime"))->text(),
              QStringLiteral("Time: 00:00:01.00"));
}

TEST(MMX_QuickTimePlaybackDlgTest, SoundGivesVolumeControlsAtAThird)
{
    std::unique_ptr<MMX_PlaybackSource> source = MMX_PlaybackSources::Create(parts::Spec(parts::WithSound()));
    MMX_QuickTimePlaybackDlg dialog(source.get(), false, false, nullptr, nullptr);
    auto* volume = dialog.Dialog()->findChild<QSlider*>(QStringLiteral("m_sldVolume"));
    EXPECT_FALSE(volume->isHidden());
    // The slider counts in thousandths, so the starting volume of a third reads 333, and 500 below
    // is half volume.
    EXPECT_EQ(volume->value(), 333);
    volume->setValue(500);
    EXPECT_EQ(dialog.GetMovieView()->GetMovieVolume(), 128);
    QTest::mouseClick(dialog.Dialog()->findChild<QCheckBox*>(QStringLiteral("m_chMute")), Qt::LeftButton);
    EXPECT_EQ(dialog.GetMovieView()->GetMovieVolume(), -128);
}

// Auto-play starts once the dialog runs; at the end (no loop) the play button pops up and stepping is back.
TEST(MMX_QuickTimePlaybackDlgTest, AutoPlayRunsToTheEndAndGivesTheButtonsBack)
{
    std::unique_ptr<MMX_PlaybackSource> source = MMX_PlaybackSources::Create(parts::Spec(parts::TenPerSecond()));
    MMX_QuickTimePlaybackDlg dialog(source.get(), true, false, nullptr, nullptr);
    QDialog* window = dialog.Dialog();
    window->show();
    auto* play = window->findChild<QToolButton*>(QStringLiteral("m_btnPlayStop"));
    auto* forward = window->findChild<QToolButton*>(QStringLiteral("m_btnFor"));
    // The button is checked while the movie plays. This wait has to come first: before playback
    // starts the button is unchecked too, and the wait for the end would succeed at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return play->isChecked(); }, 60000));
    // Stepping is locked while the movie plays.
    EXPECT_FALSE(forward->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !play->isChecked(); }, 60000));
    EXPECT_TRUE(forward->isEnabled());
    EXPECT_FLOAT_EQ(dialog.GetMovieView()->GetTimePointer(), 2.0f);
}

// A file no source reads: the message, no transport, and the report shown beside.
TEST(MMX_QuickTimePlaybackDlgTest, AFileWithoutSourceShowsTheMessageAndTheReport)
{
    const UT_String report("Frames: 12 KB\nSounds: 3 KB");
    std::unique_ptr<MMX_PlaybackSource> none = MMX_PlaybackSources::Create(PL_FileSpec(UT_String("/tmp/x.swf")));
    ASSERT_EQ(none, nullptr);
    // Without a source the auto-play flag has no effect, and the last argument supplies the file
    // name for the message.
    MMX_QuickTimePlaybackDlg dialog(nullptr, true, false, &report, nullptr, UT_String("x.swf"));
    QDialog* window = dialog.Dialog();
    auto* message = window->findChild<QLabel*>(QStringLiteral("m_lMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().contains(QStringLiteral("\"x.swf\" cannot be shown")));
    EXPECT_FALSE(window->findChild<QToolButton*>(QStringLiteral("m_btnPlayStop"))->isEnabled());
    auto* panel = window->findChild<QPlainTextEdit*>(QStringLiteral("m_sizeReportPanel"));
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->toPlainText(), report.ToQString());
    auto* button = window->findChild<QPushButton*>(QStringLiteral("m_btnShowSizeReport"));
    // The caption names what the next click does, so it changes each time the panel is shown or
    // hidden.
    EXPECT_EQ(button->text(), QStringLiteral("Hide Size Report"));
    button->click();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(button->text(), QStringLiteral("Show Size Report"));
}

// The report's lines are items with their figures: the panel is as wide as the widest, and none wraps.
TEST(MMX_QuickTimePlaybackDlgTest, TheSizeReportPanelShowsEveryLineWhole)
{
    const UT_String report("Movie Scene 1 of the project: 1234567 bytes, 640 x 480 pixels, 12 frames per second\n"
                           "  Frame 12: 23456 bytes\n    Level Background Shapes: 12345 bytes");
    MMX_QuickTimePlaybackDlg dialog(nullptr, false, false, &report, nullptr, UT_String("x.swf"));
    auto* panel = dialog.Dialog()->findChild<QPlainTextEdit*>(QStringLiteral("m_sizeReportPanel"));
    ASSERT_NE(panel, nullptr);
    // The panel gets its final width only when the dialog is laid out and shown. An unshown scroll
    // bar would also count as not visible, and the check at the end would prove nothing.
    dialog.Dialog()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.Dialog()));
    EXPECT_EQ(panel->lineWrapMode(), QPlainTextEdit::NoWrap);
    // Measured with the panel's own font, since another font would give other line widths.
    QFontMetrics const metrics(panel->font());
    for (QString const& line : report.ToQString().split(QLatin1Char('\n')))
        EXPECT_LE(metrics.horizontalAdvance(line), panel->viewport()->width()) << line.toStdString();
    EXPECT_FALSE(panel->horizontalScrollBar()->isVisible());
    dialog.Dialog()->hide();
}
