// The movie exporter end to end: each format written from a 48-frame 320 x 240 scene with sound at 12 frames a
// second and read back by FFmpeg's own tools (container, codec, size, frame count, time scale, sound), pictures and
// sound compared with what we render and mix; the settings as they are chosen, stored and refused; and a failed or
// cancelled export that leaves the user's old file as it was and no temporary beside it.
#include "document/scene/SceneTestSupport.h"
#include "foundation/database/FaultyFileSystem.h"
#include "foundation/support/ScratchHome.h"
#include "uikit/support/ModalScript.h"

#include "app/export/EX_MovieSettingsAtoms.h"
#include "app/export/EX_MovieWriter.h"
#include "app/export/EX_QuickTimeExporter.h"
#include "app/media/MMX_TrackSource.h"
#include "document/media/AS_SoundCol.h"
#include "document/media/MMX_SoundWriter.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SceneExportIterator.h"
#include "document/scene/AS_SoundFileManager.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/MMX_SoundTrackExporter.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_Progress.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/preferences/PR_Preferences.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/imagecodec/QT_Exception.h"
#include "graphics/support/DrawingTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// 48 frames at 12 a second last 4 seconds, just as long as the tone that SetUp imports, so
// pictures and sound end together. The tables below hold numbers derived from these four (100 DV
// frames, a time base of 1/1200, the file pictures0048.png) and have to change with them.
constexpr int kFrames = 48;
constexpr int kRate = 12;
constexpr int kWidth = 320;
constexpr int kHeight = 240;
using W = EX_MovieWriter;

// Runs an FFmpeg tool to its end and answers what it wrote to standard output. A tool that does
// not start, takes more than 300000 ms (five minutes), crashes or exits with another code than 0
// gives nullopt, which the callers turn into an empty object or list.
std::optional<QByteArray> QuickTimeExporterTest_Run(QString const& tool, QStringList const& arguments)
{
    QProcess process;
    process.start(tool, QStringList{QStringLiteral("-v"), QStringLiteral("error")} << arguments);
    // The wait comes first because the exit status and code mean something only once the process
    // has finished.
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// The streams of a file as ffprobe reads them, pictures counted one by one.
QJsonObject QuickTimeExporterTest_Probe(QString const& path)
{
    // With -count_frames ffprobe decodes the stream and reports nb_read_frames, so the count does
    // not rest on what the container's header claims. A failed run gives an empty object, in which
    // each later lookup finds nothing.
    std::optional<QByteArray> const out = QuickTimeExporterTest_Run(
        QStringLiteral("ffprobe"), {QStringLiteral("-count_frames"), QStringLiteral("-show_entries"),
                                    QStringLiteral("stream=codec_type,codec_name,width,height,nb_read_frames,time_base,"
                                                   "sample_rate,sample_aspect_ratio:format="
                                                   "format_name"),
                                    QStringLiteral("-of"), QStringLiteral("json"), path});
    return out ? QJsonDocument::fromJson(*out).object() : QJsonObject();
}

// Answers the first stream of the type, or an empty object when there is none. A failed probe
// looks the same as a file without that stream, so a test that expects no sound should also see
// that the pictures are there.
QJsonObject QuickTimeExporterTest_Stream(QJsonObject const& probe, char const* type)
{
    for (QJsonValue const stream : probe.value(QStringLiteral("streams")).toArray())
        if (stream.toObject().value(QStringLiteral("codec_type")).toString() == QLatin1String(type))
            return stream.toObject();
    return {};
}

// Over the red, green and blue bytes of both pictures' rows (pixel by pixel lookups cost the sanitizer build dearly).
double QuickTimeExporterTest_Psnr(QImage const& first, QImage const& second)
{
    // Both pictures are brought to three bytes a pixel, so alpha has no part in the result. The
    // loops run over the first picture's size, and the second must be at least as large.
    QImage const a = first.convertToFormat(QImage::Format_RGB888);
    QImage const b = second.convertToFormat(QImage::Format_RGB888);
    double error = 0;
    for (int y = 0; y < a.height(); ++y) {
        uchar const* p = a.constScanLine(y);
        uchar const* q = b.constScanLine(y);
        // The loop counts 3 bytes for each pixel instead of using bytesPerLine, because QImage
        // pads its rows to multiples of 4 bytes and the padding is not picture.
        for (int x = 0; x < 3 * a.width(); ++x) {
            int const d = int(p[x]) - int(q[x]);
            error += double(d) * d;
        }
    }
    double const mse = error / (3.0 * a.width() * a.height());
    // Equal pictures would divide by zero, so they count as 99 dB. If every byte is off by 1, the
    // mean square error is 1 and the result 48.1 dB; a limit of 40 dB allows a mean square error
    // of about 6.5, one of 25 dB about 206.
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// Counts the cancel checks and gives up at one of them.
class QuickTimeExporterTest_Progress : public UT_Progress
{
public:
    // A negative cancelAt stands for an export that is not cancelled.
    explicit QuickTimeExporterTest_Progress(int cancelAt) : m_cancelAt(cancelAt) {}
    void SetRange(unsigned, unsigned, unsigned) override {}
    void NextStep() override {}
    // The count grows in PeekAndPump and not here, so asking twice between two pumps gives the
    // same answer. With cancelAt 10 the answer is false up to the ninth pump and true from the
    // tenth on, since the count does not go back.
    bool Cancelled() const override { return m_cancelAt >= 0 && m_checks >= m_cancelAt; }
    void SetPos(unsigned) override {}
    void PeekAndPump() override { ++m_checks; }
    void SetMsg(UT_String const&) override {}

private:
    int m_cancelAt;
    int m_checks = 0;
};

// Gives each test a project with one scene: a box drawn anew in each of 48 frames and a stereo
// tone of the same length. Exports and reference pictures both read the scene through m_scenes, so
// a test that changes the levels, the camera or the range has to call InitIterator again before it
// exports or renders.
class QuickTimeExporterTest : public OpenProject
{
protected:
    void SetUp() override
    {
        // The base makes m_project, which everything after this line uses.
        OpenProject::SetUp();
        m_project->SettingsChanged(kRate, kWidth, kHeight);
        CDopeSheetObj& scene = *m_project->GetDopeSheetAt(0);
        AddMovingBox(scene);
        m_sound = AS_SoundLevel::BuildLevel(UT_String("Voice"), scene.GetNextLevelId());
        scene.AddLevel(m_sound);
        std::vector<unsigned char> const wav = Tone(4.0);
        // The sound is taken in at frame 0 and Import must answer more than 0. A fatal failure in
        // SetUp keeps the test's body from running, so no test goes on without its sound.
        ASSERT_GT(
            m_sound->Import(
                m_project->GetSoundFileManager()->CreateWithPtr(UT_String("tone.wav"), wav.data(), wav.size()), 0),
            0);
        // The composition order is brought up to date after both levels are in the scene and
        // before the iterator is set up over it. The tests that add or delete a level repeat these
        // steps in the same order.
        scene.GetSPCompositionOrder()->UpdateVisibleLevels();
        scene.GetSPCompositionOrder()->InvalidateFrameRange();
        m_scenes.InitIterator(m_project.get(), true, -1, -1);
    }
    void TearDown() override
    {
        // Exports store their settings in the preferences, so the instance is dropped here and one
        // test's choices do not become the next one's stored settings. The base is torn down last,
        // the reverse of SetUp.
        PR_Preferences::ClearInstance();
        OpenProject::TearDown();
    }

    // A box that moves and changes colour with every frame.
    void AddMovingBox(CDopeSheetObj& scene)
    {
        CM_Palette* palette = m_project->GetMainPaletteList()->CreateDefaultPalette();
        auto* level = AS_VectorGraphicLevelObj::BuildLevel(UT_String("Box"), scene.GetNextLevelId());
        scene.AddLevel(level);
        level->SetPalList(m_project->GetMainPaletteList());
        namespace support = DrawingTestSupport;
        // Each frame gets a colour, a drawing and a cell of its own, so a picture that is
        // repeated, dropped or out of order differs from the one expected in both place and
        // colour.
        for (int frame = 0; frame < kFrames; ++frame) {
            // The colour ids run from 100 to 147. A test that adds a colour of its own to the
            // palette has to stay outside them, as the backdrop's 99 does.
            std::int64_t const ink = 100 + frame;
            auto color = std::make_unique<CM_Color>(UT_String("ink"), CM_Color::kSolid, ink, true);
            // Red falls from 200 to 59 and blue rises from 0 to 235 over the 48 frames, both
            // within a byte. Blue would pass 255 from frame index 52 on, so a longer scene needs
            // smaller steps. Frame 0 is 200, 40, 0, the colour by which other tests find the box.
            color->AddColorMarker(CM_GradientData(0.0, CM_Rgba(uint8_t(200 - frame * 3), 40, uint8_t(frame * 5), 255)));
            palette->AddColor(std::move(color));
            DopeSheetDrawingId const drawing = level->CreateDrawing(UT_String(std::to_string(frame + 1).c_str()));
            level->SetCellDrawingId(drawing, unsigned(frame));
            auto* content = new GR_VectorDrawingObj();
            // The left edge moves by 90 units a frame, from -2400 in the first to 1830 in the
            // last, and the box stays 1200 wide.
            int const x = -2400 + frame * 90;
            support::AddStroke(
                *support::AddLayerOnTop(*content),
                support::MakeStrokeData(support::MakeRectanglePath(x, -900, x + 1200, 600), support::MakeColor(ink)));
            level->GetDrawing(drawing)->SetDrawingObj(content);
        }
    }

    // A stereo tone, a different pitch in each ear, as a WAV file.
    static std::vector<unsigned char> Tone(double seconds)
    {
        // This counts moments, not values: 4 seconds are 176400 moments and, with two channels,
        // 352800 samples.
        auto const count = static_cast<std::size_t>(seconds * 44100);
        std::vector<std::int16_t> samples(count * 2);
        for (std::size_t i = 0; i < count; ++i) {
            // Left is 440 Hz with a peak of 8000 and right 660 Hz with a peak of 6000, so swapped
            // or merged channels would not match the mix. Both peaks are far below the 16-bit
            // limit of 32767.
            samples[2 * i] = std::int16_t(8000 * std::sin(2 * M_PI * 440.0 * double(i) / 44100));
            samples[2 * i + 1] = std::int16_t(6000 * std::sin(2 * M_PI * 660.0 * double(i) / 44100));
        }
        MMX_SoundWriter writer(false, 44100, 16, 2);
        // The writer is given the number of left and right pairs, not of 16-bit values, which
        // would be twice as many.
        writer.AddSamples(reinterpret_cast<unsigned char const*>(samples.data()), static_cast<unsigned long>(count));
        unsigned long size = 0;
        unsigned char const* image = writer.GetData(size);
        // The bytes are copied into a vector of their own, because the writer ends with this
        // function.
        return std::vector<unsigned char>(image, image + size);
    }

    // Prepares and runs one export with a new exporter, so nothing carries over between calls
    // except what is in the preferences. The result is DoExport's: false after a cancel, while a
    // failed write comes out as an exception.
    bool Export(unsigned long subtype, PL_FileSpec const& file, UT_Progress* progress = nullptr,
                EX_ExporterBase::Settings settings = EX_ExporterBase::kDefaultSettings)
    {
        EX_QuickTimeExporter exporter;
        EXPECT_TRUE(exporter.PrepareExport(subtype, file, m_scenes, nullptr, settings, nullptr));
        return exporter.DoExport(progress, nullptr);
    }

    // Our renderer's picture of a scene frame, through the same video source the export pulls.
    QImage Rendered(int frame)
    {
        MMX_VideoTrackSource source(nullptr, kWidth, kHeight, 24, m_scenes, nullptr);
        MMX_ExportDataRequest request;
        // A second has 12 x 100 = 1200 units here, so a frame is 100 units long: frame 12 is asked
        // for at 1200, which is one second.
        request.requestedTime = frame * 100;
        request.timeScale = kRate * 100;
        EXPECT_EQ(source.GetData(request), 0);
        auto const* description = static_cast<MMX_ImageDescription const*>(request.description);
        // This QImage only wraps the memory the source hands out. The conversion to another format
        // makes a picture with its own bytes, which may outlive the local source.
        return QImage(static_cast<uchar const*>(request.dataPtr), description->width, description->height,
                      description->bytesPerRow, QImage::Format_ARGB32)
            .convertToFormat(QImage::Format_RGB888);
    }

    // Every picture of the file as ffmpeg decodes it, at the size given; only the first `most` when that is given.
    static std::vector<QImage> Decoded(QString const& path, int width, int height, int most = 0)
    {
        QStringList arguments{QStringLiteral("-i"), path};
        if (most > 0)
            arguments << QStringLiteral("-frames:v") << QString::number(most);
        arguments << QStringLiteral("-f") << QStringLiteral("rawvideo") << QStringLiteral("-pix_fmt")
                  << QStringLiteral("rgb24") << QStringLiteral("-");
        std::optional<QByteArray> const raw = QuickTimeExporterTest_Run(QStringLiteral("ffmpeg"), arguments);
        std::vector<QImage> pictures;
        // ffmpeg writes raw pictures one after the other without a header or padding: 320 x 240 x
        // 3 = 230400 bytes each. Width and height must therefore be the file's true size, or the
        // cuts fall in the wrong places.
        qsizetype const size = qsizetype(width) * height * 3;
        // Only whole pictures are taken, and a failed run gives an empty list. The row length is
        // passed because QImage would otherwise expect rows aligned to 4 bytes, and the copy is
        // needed because the wrapped bytes go away with `raw`.
        for (qsizetype at = 0; raw && at + size <= raw->size(); at += size)
            pictures.push_back(QImage(reinterpret_cast<uchar const*>(raw->constData() + at), width, height, width * 3,
                                      QImage::Format_RGB888)
                                   .copy());
        return pictures;
    }

    // The file's sound as 16-bit stereo at the rate.
    static std::vector<std::int16_t> DecodedSound(QString const& path, int rate)
    {
        // ffmpeg converts to the rate asked for, so a comparison sample by sample makes sense only
        // when that is the file's own rate. A failed run gives no samples.
        std::optional<QByteArray> const raw = QuickTimeExporterTest_Run(
            QStringLiteral("ffmpeg"), {QStringLiteral("-i"), path, QStringLiteral("-vn"), QStringLiteral("-f"),
                                       QStringLiteral("s16le"), QStringLiteral("-ac"), QStringLiteral("2"),
                                       QStringLiteral("-ar"), QString::number(rate), QStringLiteral("-")});
        std::vector<std::int16_t> samples(raw ? std::size_t(raw->size()) / 2 : 0);
        if (raw)
            std::memcpy(samples.data(), raw->constData(), samples.size() * 2);
        return samples;
    }

    // The scenes' sound mixed as the export mixes it.
    std::vector<std::int16_t> Mix()
    {
        AS_SoundCol sounds;
        MMX_SoundTrackExporter().DoExport(m_scenes, sounds);
        // The source takes the index of the last frame, counted from 0, hence kFrames - 1.
        MMX_AudioTrackSource source(nullptr, sounds, kFrames - 1, kRate);
        std::vector<std::int16_t> mix;
        for (;;) {
            MMX_ExportDataRequest request;
            // The mix holds two values for each moment, so half its size is the number of moments
            // already fetched. At a time scale of 44100 that number is also the time of the next
            // one: each request starts where the last one ended.
            request.requestedTime = std::int64_t(mix.size() / 2);
            request.timeScale = 44100;
            // The end of the sound is an error result or an answer without samples. The second
            // condition also keeps the loop from running forever on empty answers.
            if (source.GetData(request) != 0 || request.actualSampleCount <= 0)
                break;
            auto const* data = static_cast<std::int16_t const*>(request.dataPtr);
            mix.insert(mix.end(), data, data + request.actualSampleCount * 2);
        }
        return mix;
    }

    // A file that is missing or cannot be opened reads as empty, which differs from the old
    // movie's text that the callers compare it with.
    static QByteArray Read(QString const& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ScratchHome m_home;
    // Points at the sound level now in the scene. DeleteLevel needs its id, so a test that
    // replaces the level has to set this to the new one.
    AS_SoundLevel* m_sound = nullptr;
    AS_SceneExportIterator m_scenes;
    QTemporaryDir m_folder;
};

} // namespace

// Each format as FFmpeg reads it back, and its pictures against our renderer's.
TEST_F(QuickTimeExporterTest, EachFormatReadsBackWithItsCodecSizeFramesAndSound)
{
    // A null timeBase means that the time base is not checked. A null sound means more: the file
    // must then have no audio stream.
    struct Case
    {
        unsigned long subtype;
        char const* file;
        char const* container;
        char const* codec;
        int width;
        int height;
        int frames;
        char const* timeBase;
        char const* sound;
        int soundRate;
        double minPsnr;
    };
    // The 40 dB limit is for the lossless codecs, the 25 dB limit for the two that lose detail.
    // The DV row expects 100 pictures because the scene's 4 seconds are shown at PAL's 25 a second
    // instead of 12.
    Case const cases[] = {
        {W::s_quickTimeMovie, "movie.mov", "mov", "qtrle", 320, 240, 48, "1/1200", "pcm_s16be", 44100, 40},
        {W::s_avi, "movie.avi", "avi", "cinepak", 320, 240, 48, nullptr, "pcm_s16le", 44100, 25},
        {W::s_dvStream, "movie.dv", "dv", "dvvideo", 720, 576, 100, nullptr, "pcm_s16le", 48000, 25},
        {W::s_imageSequence, "pictures.png", "image2", "png", 320, 240, 48, nullptr, nullptr, 0, 40},
    };
    // The pictures and the mix are made once, before the first export, so the formats are all
    // measured against the same reference.
    std::vector<QImage> rendered;
    for (int frame = 0; frame < kFrames; ++frame)
        rendered.push_back(Rendered(frame));
    std::vector<std::int16_t> const mix = Mix();
    // An empty mix would let the sound comparison below pass without comparing anything.
    ASSERT_GT(mix.size(), 44100u);

    for (Case const& each : cases) {
        SCOPED_TRACE(each.file);
        QString const path = m_folder.filePath(QString::fromLatin1(each.file));
        ASSERT_TRUE(Export(each.subtype, PL_FileSpec(path.toUtf8().constData())));
        bool const images = each.subtype == W::s_imageSequence;
        // For a sequence FFmpeg is given a numbered pattern and finds the pictures itself. The
        // numbers start at 1, so 48 frames end at 0048 and there must be no 0049.
        QString const probed = images ? m_folder.filePath(QStringLiteral("pictures%04d.png")) : path;
        if (images) {
            EXPECT_TRUE(QFile::exists(m_folder.filePath(QStringLiteral("pictures0001.png"))));
            EXPECT_TRUE(QFile::exists(m_folder.filePath(QStringLiteral("pictures0048.png"))));
            EXPECT_FALSE(QFile::exists(m_folder.filePath(QStringLiteral("pictures0049.png"))));
        }
        QJsonObject const probe = QuickTimeExporterTest_Probe(probed);
        EXPECT_TRUE(probe.value(QStringLiteral("format"))
                        .toObject()
                        .value(QStringLiteral("format_name"))
                        .toString()
                        .contains(QLatin1String(each.container)))
            << QJsonDocument(probe).toJson().toStdString();
        QJsonObject const video = QuickTimeExporterTest_Stream(probe, "video");
        EXPECT_EQ(video.value(QStringLiteral("codec_name")).toString(), QLatin1String(each.codec));
        EXPECT_EQ(video.value(QStringLiteral("width")).toInt(), each.width);
        EXPECT_EQ(video.value(QStringLiteral("height")).toInt(), each.height);
        EXPECT_EQ(video.value(QStringLiteral("nb_read_frames")).toString().toInt(), each.frames);
        // 16:15 pixels make 720 x 576 a 4:3 picture: 720 x 16 / 15 = 768, and 768 to 576 is 4 to
        // 3.
        if (each.subtype == W::s_dvStream) {
            EXPECT_EQ(video.value(QStringLiteral("sample_aspect_ratio")).toString(), QLatin1String("16:15"));
        }
        if (each.timeBase) {
            EXPECT_EQ(video.value(QStringLiteral("time_base")).toString(), QLatin1String(each.timeBase));
        }
        QJsonObject const audio = QuickTimeExporterTest_Stream(probe, "audio");
        if (!each.sound) {
            EXPECT_TRUE(audio.isEmpty());
        } else {
            EXPECT_EQ(audio.value(QStringLiteral("codec_name")).toString(), QLatin1String(each.sound));
            EXPECT_EQ(audio.value(QStringLiteral("sample_rate")).toString().toInt(), each.soundRate);
        }

        std::vector<QImage> const decoded = Decoded(probed, each.width, each.height);
        // The loop below indexes the pictures by frame number, so a wrong count has to stop the
        // test here.
        ASSERT_EQ(int(decoded.size()), each.frames);
        // The worst picture decides, so one bad frame cannot hide behind a good average. The start
        // value 99 is what equal pictures score.
        double worst = 99;
        std::vector<QImage> standard;
        if (each.subtype == W::s_dvStream) {
            // 4:3 fills the whole frame: its pixels are 16:15.
            for (QImage const& picture : rendered)
                standard.push_back(picture.scaled(720, 576, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        for (int frame = 0; frame < each.frames; ++frame) {
            // Finds the scene frame that is on show when a DV picture falls due, rounding down:
            // pictures 0 to 2 show scene frame 0, picture 3 shows 36 / 25 = 1, and picture 99
            // shows 1188 / 25 = 47, the last one.
            int const scene = each.subtype == W::s_dvStream ? frame * kRate / 25 : frame;
            QImage const& expected = (standard.empty() ? rendered : standard)[std::size_t(scene)];
            worst = std::min(worst, QuickTimeExporterTest_Psnr(expected, decoded[std::size_t(frame)]));
        }
        EXPECT_GE(worst, each.minPsnr);

        // The PCM sound is the mix, sample for sample.
        if (each.sound && each.soundRate == 44100) {
            std::vector<std::int16_t> const sound = DecodedSound(path, 44100);
            // The file may hold a little more sound than the mix but not less, because the loop
            // reads both up to the mix's length.
            ASSERT_GE(sound.size(), mix.size());
            double signal = 0;
            double noise = 0;
            for (std::size_t i = 0; i < mix.size(); ++i) {
                signal += double(mix[i]) * mix[i];
                // The difference is made a double before it is squared: two 16-bit samples may lie
                // 65535 apart, and the square of that does not fit an int.
                noise += double(mix[i] - sound[i]) * (mix[i] - sound[i]);
            }
            // 40 dB allows the noise one ten-thousandth of the signal's energy. Without any noise
            // the quotient would divide by zero, so 99 stands in for it.
            EXPECT_GE(noise == 0 ? 99.0 : 10 * std::log10(signal / noise), 40.0);
        }
    }
}

namespace {

// A null answer is recorded together with the inner type that was looked for, and read as 0, so
// the remaining checks still run.
std::uint32_t QuickTimeExporterTest_Big(QT_AtomContainer const& settings, QT_OSType outer, QT_OSType inner, int size,
                                        int at, int bytes)
{
    QByteArray const* data = EX_MovieSettingsAtoms::Find(settings, outer, inner, size);
    EXPECT_NE(data, nullptr) << inner;
    return data ? EX_MovieSettingsAtoms::GetBig(*data, at, bytes) : 0;
}

// Answers the settings last stored for a format, or nullopt when nothing is stored. A caller that
// dereferences the result at once relies on an export having stored them before.
std::optional<QT_AtomContainer> QuickTimeExporterTest_Stored(unsigned long subtype)
{
    // The format's key in the preferences is its four-byte code as text, the highest byte first:
    // 0x4D6F6F56 gives "MooV", with shifts of 24, 16, 8 and 0.
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
        text[std::size_t(i)] = char((subtype >> (24 - 8 * i)) & 0xFF);
    std::string const bytes =
        PR_Preferences::GetInstance()->LoadUserBinaryPref(UT_String("ExportQuickTime"), UT_String(text.c_str()));
    if (bytes.empty())
        return std::nullopt;
    return QT_AtomContainer::FromBytes(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

} // namespace

// The defaults of each format, which an export with them also stores.
TEST_F(QuickTimeExporterTest, DefaultSettingsChooseTheCodecAndTheFrameRate)
{
    using Q = EX_QuickTimeExporter;
    // The fields are the values expected at fixed places in the atoms: the codec at 0 in the
    // spatial atom, the temporal quality at 0 and the key frame distance at 8 in the temporal one.
    struct Case
    {
        unsigned long subtype;
        std::uint32_t codec;
        std::uint32_t temporal;
        std::uint32_t keyFrames;
    };
    // The key frame distance depends on the project's rate: 2 seconds at 12 frames a second make
    // 24. Animation has neither temporal quality nor key frames, so both are 0.
    Case const cases[] = {
        {W::s_avi, 0x63766964, 0x200, 24},       // Cinepak: temporal quality and key frames every 2 s
        {W::s_quickTimeMovie, 0x726C6520, 0, 0}, // Animation
    };
    for (Case const& each : cases) {
        EX_QuickTimeExporter exporter;
        // No DoExport follows: choosing the settings and storing them both happen within
        // PrepareExport.
        ASSERT_TRUE(exporter.PrepareExport(each.subtype, PL_FileSpec(m_folder.filePath("a").toUtf8().constData()),
                                           m_scenes, nullptr, EX_ExporterBase::kDefaultSettings, nullptr));
        // The exporter's own settings and the stored copy go through the same checks, so an atom
        // lost on the way into the preferences and back would show.
        for (QT_AtomContainer const& settings :
             {exporter.GetComponentSettings(), *QuickTimeExporterTest_Stored(each.subtype)}) {
            EXPECT_EQ(QuickTimeExporterTest_Big(settings, Q::s_video, Q::s_spatial, 14, 0, 4), each.codec);
            EXPECT_EQ(QuickTimeExporterTest_Big(settings, Q::s_video, Q::s_spatial, 14, 8, 2), 24u);
            EXPECT_EQ(QuickTimeExporterTest_Big(settings, Q::s_video, Q::s_spatial, 14, 10, 4), 0x400u);
            EXPECT_EQ(QuickTimeExporterTest_Big(settings, Q::s_video, Q::s_temporal, 12, 0, 4), each.temporal);
            // The rate is kept as 16.16 fixed point, so 12 is 786432. It stands here in the
            // temporal atom and again in the frame rate atom, and the two have to agree.
            EXPECT_EQ(QuickTimeExporterTest_Big(settings, Q::s_video, Q::s_temporal, 12, 4, 4), 12u << 16);
            EXPECT_EQ(QuickTimeExporterTest_Big(settings, Q::s_video, Q::s_temporal, 12, 8, 4), each.keyFrames);
            EXPECT_EQ(QuickTimeExporterTest_Big(settings, Q::s_time, Q::s_frameRate, 4, 0, 4), 12u * 65536);
            EXPECT_EQ(QuickTimeExporterTest_Big(settings, 0, Q::s_soundEnabled, 1, 0, 1), 1u);
        }
    }
}

// Takes the preferences through three states, each with stored settings asked for: nothing stored
// yet, the entry deleted, and an entry that is no atom container.
TEST_F(QuickTimeExporterTest, StoredSettingsThatAreMissingOrDamagedGiveTheDefaultsUnstored)
{
    PL_FileSpec const file(m_folder.filePath("a.mov").toUtf8().constData());
    {
        EX_QuickTimeExporter exporter;
        ASSERT_TRUE(exporter.PrepareExport(W::s_quickTimeMovie, file, m_scenes, nullptr,
                                           EX_ExporterBase::kStoredSettings, nullptr));
        // The exporter under test was prepared before this comparison starts. The one inside the
        // lambda stores the defaults, so preparing it earlier would give the first something to
        // find.
        EXPECT_EQ(exporter.GetComponentSettings().ToBytes(), [&] {
            EX_QuickTimeExporter defaults;
            defaults.PrepareExport(W::s_quickTimeMovie, file, m_scenes, nullptr, EX_ExporterBase::kDefaultSettings,
                                   nullptr);
            return defaults.GetComponentSettings().ToBytes();
        }());
    }
    // The defaults that the lambda's exporter stored are removed, or the check below for an empty
    // entry would find them.
    PR_Preferences::GetInstance()->DeleteUserPref(UT_String("ExportQuickTime"));
    {
        EX_QuickTimeExporter exporter;
        ASSERT_TRUE(exporter.PrepareExport(W::s_quickTimeMovie, file, m_scenes, nullptr,
                                           EX_ExporterBase::kStoredSettings, nullptr));
        // Falling back on the defaults must not write them: an entry that was missing stays
        // missing.
        EXPECT_FALSE(QuickTimeExporterTest_Stored(W::s_quickTimeMovie).has_value());
    }
    // The length is passed because the text begins with zero bytes, at which a plain C string
    // would end. Four bytes and the seven letters make 11.
    PR_Preferences::GetInstance()->StoreUserBinaryPref(UT_String("ExportQuickTime"), UT_String("MooV"),
                                                       std::string("\0\0\0\x20garbage", 11));
    EX_QuickTimeExporter exporter;
    ASSERT_TRUE(exporter.PrepareExport(W::s_quickTimeMovie, file, m_scenes, nullptr, EX_ExporterBase::kStoredSettings,
                                       nullptr));
    // The codec read is Animation's, so the damaged entry gave way to the QuickTime defaults
    // instead of making PrepareExport fail.
    EXPECT_EQ(QuickTimeExporterTest_Big(exporter.GetComponentSettings(), EX_QuickTimeExporter::s_video,
                                        EX_QuickTimeExporter::s_spatial, 14, 0, 4),
              0x726C6520u);
}

TEST_F(QuickTimeExporterTest, WithoutSoundCellsNoSoundIsWrittenAndSoundIsStoredOff)
{
    CDopeSheetObj& scene = *m_project->GetDopeSheetAt(0);
    // The sound level is taken out of the scene, so the composition order and the iterator that
    // SetUp prepared with it have to be made anew before the export.
    ASSERT_TRUE(scene.DeleteLevel(m_sound->GetLevelId(), false));
    scene.GetSPCompositionOrder()->UpdateVisibleLevels();
    scene.GetSPCompositionOrder()->InvalidateFrameRange();
    m_scenes.InitIterator(m_project.get(), true, -1, -1);
    QString const path = m_folder.filePath(QStringLiteral("silent.mov"));
    ASSERT_TRUE(Export(W::s_quickTimeMovie, PL_FileSpec(path.toUtf8().constData())));
    EXPECT_TRUE(QuickTimeExporterTest_Stream(QuickTimeExporterTest_Probe(path), "audio").isEmpty());
    // A probe that failed would also show no audio stream. Seeing the video stream proves that the
    // file was read.
    EXPECT_FALSE(QuickTimeExporterTest_Stream(QuickTimeExporterTest_Probe(path), "video").isEmpty());
    // The export asks for the default settings, which have sound on when the scene has some. Here
    // the stored copy must say 0.
    EXPECT_EQ(QuickTimeExporterTest_Big(*QuickTimeExporterTest_Stored(W::s_quickTimeMovie), 0,
                                        EX_QuickTimeExporter::s_soundEnabled, 1, 0, 1),
              0u);
}

namespace {

// The duration in seconds of the file's first stream of that type, as ffprobe reads it; -1 without one.
double QuickTimeExporterTest_Duration(QString const& path, char const* type)
{
    std::optional<QByteArray> const out = QuickTimeExporterTest_Run(
        QStringLiteral("ffprobe"), {QStringLiteral("-show_entries"), QStringLiteral("stream=codec_type,duration"),
                                    QStringLiteral("-of"), QStringLiteral("json"), path});
    // ffprobe gives the duration as text, so it is read as a string and then converted. The -1 for
    // a stream that is not there lies far from the expected lengths and fails the comparison.
    QJsonObject const stream =
        QuickTimeExporterTest_Stream(out ? QJsonDocument::fromJson(*out).object() : QJsonObject(), type);
    return stream.isEmpty() ? -1 : stream.value(QStringLiteral("duration")).toString().toDouble();
}

} // namespace

// The movie ends with its pictures: a sound that runs on past the last picture is cut there, sound and pictures
// lasting alike, and the export says so in a warning; a sound that ends with the pictures is not mentioned, nor one
// that a range shorter than the pictures ends.
TEST_F(QuickTimeExporterTest, ASoundLongerThanThePicturesIsCutWithTheMovieAndTheExportSaysSo)
{
    struct Case
    {
        // The length of the tone that replaces the scene's sound. In frames it is 12 times as
        // much: 72 for 6 seconds, 48 for 4.
        double seconds;
        int first; // the typed range, -1 for the whole scene
        int last;
        int frames;
        // Whether the warning is expected. It depends on the sound running past the scene's last
        // picture, not on a range ending it sooner.
        bool cut;
    };
    // 6 seconds are 72 frames against 48 pictures, so both rows with 6 warn, the one with a short
    // range too. 4 seconds end with frame 48: the last row still stops the sound at frame 24, but
    // no warning is due because the range did that.
    Case const cases[] = {
        {6.0, -1, -1, kFrames, true}, {4.0, -1, -1, kFrames, false}, {6.0, 1, 24, 24, true}, {4.0, 1, 24, 24, false}};
    CDopeSheetObj& scene = *m_project->GetDopeSheetAt(0);
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s over frames " + std::to_string(c.first) + " to " +
                     std::to_string(c.last));
        // The level is replaced in each round, and m_sound follows it so that the next round
        // deletes the right one.
        ASSERT_TRUE(scene.DeleteLevel(m_sound->GetLevelId(), false));
        m_sound = AS_SoundLevel::BuildLevel(UT_String("Voice"), scene.GetNextLevelId());
        scene.AddLevel(m_sound);
        std::vector<unsigned char> const wav = Tone(c.seconds);
        ASSERT_GT(
            m_sound->Import(
                m_project->GetSoundFileManager()->CreateWithPtr(UT_String("tone.wav"), wav.data(), wav.size()), 0),
            0);
        scene.GetSPCompositionOrder()->UpdateVisibleLevels();
        scene.GetSPCompositionOrder()->InvalidateFrameRange();
        m_scenes.InitIterator(m_project.get(), true, c.first, c.last);

        // The recorder is declared before the setter that installs it, so it outlives the
        // installation. Both are new in each round, so the count of messages starts at 0.
        UT_RecordingMessageHandler messages;
        UT_MsgHandlerSetter const showing(&messages);
        QString const path = m_folder.filePath(QStringLiteral("cut.mov"));
        ASSERT_TRUE(Export(W::s_quickTimeMovie, PL_FileSpec(path.toUtf8().constData())));
        double const seconds = double(c.frames) / kRate;
        // The tolerance is half a frame, about 0.042 s, so a track one frame too long or too short
        // (0.083 s) fails.
        EXPECT_NEAR(QuickTimeExporterTest_Duration(path, "video"), seconds, 0.5 / kRate);
        EXPECT_NEAR(QuickTimeExporterTest_Duration(path, "audio"), seconds, 0.5 / kRate);
        // The first message is read below, so a wrong count has to stop the test before that.
        ASSERT_EQ(messages.GetMessages().size(), c.cut ? 1u : 0u);
        if (c.cut) {
            EXPECT_EQ(messages.GetMessages()[0].type, UT_MessageHandler::kWarning);
            std::string const text = messages.GetMessages()[0].text.utf8();
            // The warning names both places: where the sound would have ended, frame 72 for 6
            // seconds, and where the movie ends, frame 48 or 24.
            EXPECT_NE(text.find("frame " + std::to_string(int(c.seconds * kRate))), std::string::npos) << text;
            EXPECT_NE(text.find("frame " + std::to_string(c.frames)), std::string::npos) << text;
        }
    }
}

// A write that fails, a folder that cannot be written and a cancel: the user's old file stays byte for byte, and no
// temporary is left beside it.
TEST_F(QuickTimeExporterTest, AFailedOrCancelledExportKeepsTheOldFile)
{
    // The first three faults must come out of the export as exceptions, the cancel as a false
    // result. The file and the folder must look the same after each of the four.
    enum class Fault
    {
        Write,
        Create,
        ReadOnlyFolder,
        Cancel,
    };
    for (Fault fault : {Fault::Write, Fault::Create, Fault::ReadOnlyFolder, Fault::Cancel}) {
        for (unsigned long subtype : {W::s_quickTimeMovie, W::s_imageSequence}) {
            SCOPED_TRACE(std::to_string(int(fault)) + " " + std::to_string(subtype));
            if (fault == Fault::ReadOnlyFolder && ::geteuid() == 0)
                continue; // the superuser writes anywhere
            // Each round has a folder of its own, so something left behind by one fault cannot be
            // blamed on another.
            QTemporaryDir folder;
            QString const path = folder.filePath(QStringLiteral("keep.mov"));
            QByteArray const old("the user's own movie");
            {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(old);
            }
            // Declared before the override that refers to it, so the override is undone while the
            // object still exists. It is installed after the old movie has been written and the
            // fault set.
            FaultyFileSystem faulty;
            std::optional<UT_Hook<DB_FileSystem*>::ScopedOverride> installed;
            if (fault == Fault::Write)
                faulty.FailCall(FaultyFileSystem::kWrite, 3, ENOSPC, true);
            // A sequence makes a file for each picture and a movie just one, hence 5 against 1:
            // the failure comes when earlier pictures have already been made, and those must be
            // gone as well.
            if (fault == Fault::Create)
                faulty.FailCall(FaultyFileSystem::kCreate, subtype == W::s_imageSequence ? 5 : 1, EACCES, true);
            installed.emplace(DB_FileSystem::Hook(), &faulty);
            // Without the write permission no file can be made or renamed in the folder. This has
            // to come after the old movie is in place.
            if (fault == Fault::ReadOnlyFolder)
                QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
            QuickTimeExporterTest_Progress progress(fault == Fault::Cancel ? 10 : -1);
            PL_FileSpec const file(path.toUtf8().constData());
            if (fault == Fault::Cancel)
                EXPECT_FALSE(Export(subtype, file, &progress));
            else
                EXPECT_THROW(Export(subtype, file, &progress), std::runtime_error);
            // The folder becomes writable again before the checks, so that QTemporaryDir can
            // delete it with its contents.
            QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            EXPECT_EQ(Read(path), old);
            // Hidden entries are listed too, because a temporary may have a name that begins with
            // a dot.
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{QStringLiteral("keep.mov")});
        }
    }
}

namespace {

// The first picture of a file as ffmpeg decodes it, with its alpha.
QImage QuickTimeExporterTest_DecodedRgba(QString const& path, int width, int height)
{
    std::optional<QByteArray> const raw = QuickTimeExporterTest_Run(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-i"), path, QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"),
         QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgba"), QStringLiteral("-")});
    // A failed or cut-off decoding gives a null picture, which the caller asserts against.
    // Otherwise the constructor below would wrap fewer bytes than the picture needs.
    if (!raw || raw->size() < qsizetype(width) * height * 4)
        return {};
    // The wrapped bytes belong to `raw`, so the picture is copied before they go.
    return QImage(reinterpret_cast<uchar const*>(raw->constData()), width, height, width * 4, QImage::Format_RGBA8888)
        .copy();
}

} // namespace

// A sequence's pictures carry the scene's background as opaque pixels; settings that keep the alpha leave the
// background clear, and what is drawn stays opaque either way.
TEST_F(QuickTimeExporterTest, ImageSequenceIsOpaqueUnlessItsSettingsKeepTheAlpha)
{
    VS_RGBA const background = m_project->GetDopeSheetAt(0)->GetBackgroundColor();
    // The two rounds differ in where the settings come from: kDefaultSettings gives opaque
    // pictures, although the container of the format's defaults asks for alpha. That same
    // container, once stored and asked for as kStoredSettings, is taken at its word.
    for (bool const keepAlpha : {false, true}) {
        SCOPED_TRACE(keepAlpha ? "alpha kept" : "default");
        if (keepAlpha) {
            // The format's own defaults ask for alpha.
            QByteArray const bytes = EX_QuickTimeExporter::DefaultComponentSettings(W::s_imageSequence).ToBytes();
            PR_Preferences::GetInstance()->StoreUserBinaryPref(
                UT_String("ExportQuickTime"), UT_String("grex"),
                std::string(bytes.constData(), std::size_t(bytes.size())));
        }
        // Each round writes under its own name, so the second cannot pass or fail on the first
        // one's picture.
        QString const name = keepAlpha ? QStringLiteral("clear") : QStringLiteral("opaque");
        ASSERT_TRUE(Export(W::s_imageSequence, PL_FileSpec(m_folder.filePath(name + ".png").toUtf8().constData()),
                           nullptr, keepAlpha ? EX_ExporterBase::kStoredSettings : EX_ExporterBase::kDefaultSettings));
        QImage const picture = QuickTimeExporterTest_DecodedRgba(m_folder.filePath(name + "0001.png"), kWidth, kHeight);
        ASSERT_FALSE(picture.isNull());
        // The box does not reach the corner, so this pixel shows the background alone.
        QRgb const corner = picture.pixel(0, 0);
        if (keepAlpha) {
            EXPECT_EQ(qAlpha(corner), 0);
        } else {
            EXPECT_EQ(qAlpha(corner), 255);
            EXPECT_EQ(qRed(corner), background.r);
            EXPECT_EQ(qGreen(corner), background.g);
            EXPECT_EQ(qBlue(corner), background.b);
        }
        // The first frame's box is red 200, green 40, blue 0.
        int box = 0;
        int opaqueInBox = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                QRgb const pixel = picture.pixel(x, y);
                // PNG loses nothing, so a narrow tolerance is enough to find the box. An edge
                // pixel that is partly clear can keep this colour, which is why the alpha is
                // counted separately.
                if (std::abs(qRed(pixel) - 200) < 6 && std::abs(qGreen(pixel) - 40) < 6 && qBlue(pixel) < 6) {
                    ++box;
                    opaqueInBox += qAlpha(pixel) == 255;
                }
            }
        // Only the anti-aliased edge may be partly clear.
        EXPECT_GT(box, 100);
        // Together with the count above, which proves that the box was found at all, this asks
        // that most of its pixels be opaque.
        EXPECT_GT(opaqueInBox, box / 2);
    }
}

namespace {

// The centre of the pixels near a colour, or (-1, -1) when there are none.
QPointF QuickTimeExporterTest_CentreOf(QImage const& picture, QRgb colour)
{
    // Averages the positions of the pixels whose red, green and blue each lie less than 24 from
    // the colour. That is wide enough for codecs that lose detail, and the mean evens out single
    // stray pixels at the edges.
    double x = 0;
    double y = 0;
    int count = 0;
    for (int row = 0; row < picture.height(); ++row)
        for (int column = 0; column < picture.width(); ++column) {
            QRgb const pixel = picture.pixel(column, row);
            if (std::abs(qRed(pixel) - qRed(colour)) < 24 && std::abs(qGreen(pixel) - qGreen(colour)) < 24 &&
                std::abs(qBlue(pixel) - qBlue(colour)) < 24) {
                x += column;
                y += row;
                ++count;
            }
        }
    // The answer (-1, -1) avoids a division by zero and lies outside the picture, so a caller can
    // tell it by a negative x.
    return count == 0 ? QPointF(-1, -1) : QPointF(x / count, y / count);
}

} // namespace

// A camera of an odd height: a codec that takes only multiples of 4 gets the picture scaled to the nearest such
// size, with no black row, and the box where the QuickTime movie has it. A small 4:3 camera three rows short of a
// multiple of 4 shows it as a large one would.
TEST_F(QuickTimeExporterTest, ACodecNeedingMultiplesOfFourGetsThePictureScaled)
{
    // 180 is 4 x 45 and stays. 135 lies between 132 and 136, and the nearer, 136, is the height
    // the AVI must have.
    constexpr int kOddWidth = 180;
    constexpr int kOddHeight = 135;
    constexpr int kScaledHeight = 136;
    m_project->SettingsChanged(kRate, kOddWidth, kOddHeight);
    m_scenes.InitIterator(m_project.get(), true, -1, -1);
    // The QuickTime movie takes the odd size as it is, so its first picture serves as the
    // reference for the two formats that have to scale.
    QString const reference = m_folder.filePath(QStringLiteral("reference.mov"));
    ASSERT_TRUE(Export(W::s_quickTimeMovie, PL_FileSpec(reference.toUtf8().constData())));
    std::vector<QImage> const expected = Decoded(reference, kOddWidth, kOddHeight);
    ASSERT_EQ(expected.size(), std::size_t(kFrames));
    QRgb const ink = qRgb(200, 40, 0);
    QPointF const centre = QuickTimeExporterTest_CentreOf(expected[0], ink);
    // Rules out the answer for a box that was not found, which would make the comparisons below
    // meaningless.
    ASSERT_GE(centre.x(), 0);

    QString const path = m_folder.filePath(QStringLiteral("odd.avi"));
    ASSERT_TRUE(Export(W::s_avi, PL_FileSpec(path.toUtf8().constData())));
    QJsonObject const video = QuickTimeExporterTest_Stream(QuickTimeExporterTest_Probe(path), "video");
    EXPECT_EQ(video.value(QStringLiteral("width")).toInt(), kOddWidth);
    ASSERT_EQ(video.value(QStringLiteral("height")).toInt(), kScaledHeight);
    std::vector<QImage> const decoded = Decoded(path, kOddWidth, kScaledHeight);
    ASSERT_EQ(decoded.size(), std::size_t(kFrames));
    // The last row shows the background as the QuickTime movie's last row does.
    QImage const& first = decoded[0];
    // Every ninth column gives 20 samples across the row. Row 135 of the scaled picture is held
    // against row 134 of the reference, the last row of each.
    for (int x = 0; x < kOddWidth; x += 9) {
        QRgb const written = first.pixel(x, kScaledHeight - 1);
        QRgb const wanted = expected[0].pixel(x, kOddHeight - 1);
        EXPECT_NEAR(qGray(written), qGray(wanted), 24) << x;
    }
    QPointF const scaled = QuickTimeExporterTest_CentreOf(first, ink);
    EXPECT_NEAR(scaled.x(), centre.x(), 1.0);
    // The box has to move with the scaling: a centre at y = 67 belongs at 67 x 136 / 135 = 67.5.
    // Keeping within one pixel shows that the picture was stretched and not shifted.
    EXPECT_NEAR(scaled.y(), centre.y() * kScaledHeight / kOddHeight, 1.0);

    // A 4:3 camera fills the PAL DV frame (16:15 pixels), the box where it is in the camera's picture: the first
    // picture shows it.
    QString const dv = m_folder.filePath(QStringLiteral("odd.dv"));
    // The first picture is enough here, so the other DV pictures are not decoded.
    ASSERT_TRUE(Export(W::s_dvStream, PL_FileSpec(dv.toUtf8().constData())));
    std::vector<QImage> const standard = Decoded(dv, 720, 576, 1);
    ASSERT_FALSE(standard.empty());
    QPointF const filled = QuickTimeExporterTest_CentreOf(standard[0], ink);
    // The DV position is taken back into the camera's picture: 720 / 180 = 4 DV pixels make one
    // across, 576 / 135 = 4.27 one down. Bars at the sides or at the top would move the centre out
    // of the tolerance.
    EXPECT_NEAR(filled.x() * kOddWidth / 720.0, centre.x(), 1.0);
    EXPECT_NEAR(filled.y() * kOddHeight / 576.0, centre.y(), 1.0);
}

namespace {

// What ffprobe reads of a file's pictures: their size and the shape they are shown at.
struct QuickTimeExporterTest_Shape
{
    int width = 0;
    int height = 0;
    double shown = 0; // width over height as displayed
};

// Answers the stored size and the displayed shape of the first video stream. When ffprobe fails or
// finds no such stream the fields stay 0, and the caller has to check the width before using them.
QuickTimeExporterTest_Shape QuickTimeExporterTest_ShapeOf(QString const& path)
{
    std::optional<QByteArray> const out =
        QuickTimeExporterTest_Run(QStringLiteral("ffprobe"), {QStringLiteral("-select_streams"), QStringLiteral("v"),
                                                              QStringLiteral("-show_entries"),
                                                              QStringLiteral("stream=width,height,sample_aspect_ratio"),
                                                              QStringLiteral("-of"), QStringLiteral("json"), path});
    QuickTimeExporterTest_Shape shape;
    QJsonArray const streams =
        out ? QJsonDocument::fromJson(*out).object().value(QStringLiteral("streams")).toArray() : QJsonArray();
    if (streams.isEmpty())
        return shape;
    QJsonObject const stream = streams.first().toObject();
    shape.width = stream.value(QStringLiteral("width")).toInt();
    shape.height = stream.value(QStringLiteral("height")).toInt();
    QStringList const pixel = stream.value(QStringLiteral("sample_aspect_ratio")).toString().split(QLatin1Char(':'));
    // Pixels count as square when the file gives no ratio or one with a zero in it. With "16:15" a
    // 720 x 576 picture is shown at 720 x 1.0667 / 576 = 1.333.
    double pixelShape = 1;
    if (pixel.size() == 2 && pixel[0].toInt() > 0 && pixel[1].toInt() > 0)
        pixelShape = pixel[0].toDouble() / pixel[1].toDouble();
    shape.shown = shape.height > 0 ? shape.width * pixelShape / shape.height : 0;
    return shape;
}

// The mean colour of a row (vertical false) or a column of a picture.
QColor QuickTimeExporterTest_EdgeColour(QImage const& picture, int at, bool column)
{
    double red = 0;
    double green = 0;
    double blue = 0;
    // A column has as many pixels as the picture is high, a row as many as it is wide. Taking the
    // mean over that length evens out codec noise, while an edge that is padding keeps its own
    // colour.
    int const count = column ? picture.height() : picture.width();
    for (int i = 0; i < count; ++i) {
        QRgb const pixel = column ? picture.pixel(at, i) : picture.pixel(i, at);
        red += qRed(pixel);
        green += qGreen(pixel);
        blue += qBlue(pixel);
    }
    return QColor(int(red / count), int(green / count), int(blue / count));
}

// The largest difference in one channel, not a sum: (30, 150, 210) and (34, 141, 210) are 9 apart.
int QuickTimeExporterTest_Distance(QColor const& a, QColor const& b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

} // namespace

// Cameras of 500 x 375 and 180 x 135 through every format, their sizes as the settings dialog shows them (rounded
// to the codec's multiples): each movie is at the camera's size or at the codec's with the camera's display shape,
// and its outer rows and columns are the camera's own, as the camera's frame rendered alone shows them.
TEST_F(QuickTimeExporterTest, EveryFormatShowsTheWholeCameraFrameAndNothingBeyondIt)
{
    // A backdrop reaching past the camera's frame on every side, in a colour no padding has.
    CDopeSheetObj& scene = *m_project->GetDopeSheetAt(0);
    CM_Palette* palette = m_project->GetMainPaletteList()->CreateDefaultPalette();
    auto* backdrop = AS_VectorGraphicLevelObj::BuildLevel(UT_String("Backdrop"), scene.GetNextLevelId());
    scene.AddLevel(backdrop);
    backdrop->SetPalList(m_project->GetMainPaletteList());
    // Id 99 lies just below the ids of the box's colours, so the stroke finds this colour and no
    // other.
    auto color = std::make_unique<CM_Color>(UT_String("backdrop"), CM_Color::kSolid, 99, true);
    color->AddColorMarker(CM_GradientData(0.0, CM_Rgba(30, 150, 210, 255)));
    palette->AddColor(std::move(color));
    DopeSheetDrawingId const drawing = backdrop->CreateDrawing(UT_String("sky"));
    // One drawing fills cells 0 and 1, which are the frames 1 and 2 that the iterator is limited
    // to below. A longer range would need more cells.
    for (unsigned frame = 0; frame < 2; ++frame)
        backdrop->SetCellDrawingId(drawing, frame);
    auto* content = new GR_VectorDrawingObj();
    namespace support = DrawingTestSupport;
    support::AddStroke(
        *support::AddLayerOnTop(*content),
        support::MakeStrokeData(support::MakeRectanglePath(-90000, -90000, 90000, 90000), support::MakeColor(99)));
    backdrop->GetDrawing(drawing)->SetDrawingObj(content);

    struct Format
    {
        unsigned long subtype;
        char const* file;
    };
    Format const formats[] = {{W::s_quickTimeMovie, "movie.mov"},
                              {W::s_avi, "movie.avi"},
                              {W::s_dvStream, "movie.dv"},
                              {W::s_imageSequence, "pictures.png"}};
    // Both cameras are 4:3 and have a height that is no multiple of 4, so a codec that rounds must
    // change it: 375 to 376 and 135 to 136.
    for (QSize const camera : {QSize(500, 375), QSize(180, 135)}) {
        m_project->SettingsChanged(kRate, camera.width(), camera.height());
        scene.GetSPCompositionOrder()->UpdateVisibleLevels();
        scene.GetSPCompositionOrder()->InvalidateFrameRange();
        m_scenes.InitIterator(m_project.get(), true, 1, 2);
        // The camera's frame is rendered here without any exporter or codec, at the camera's own
        // size, and serves as the reference for the four formats.
        MMX_VideoTrackSource source(nullptr, camera.width(), camera.height(), 24, m_scenes, nullptr);
        MMX_ExportDataRequest request;
        request.timeScale = kRate * 100;
        ASSERT_EQ(source.GetData(request), 0);
        auto const* description = static_cast<MMX_ImageDescription const*>(request.description);
        QImage const alone = QImage(static_cast<uchar const*>(request.dataPtr), description->width, description->height,
                                    description->bytesPerRow, QImage::Format_ARGB32)
                                 .convertToFormat(QImage::Format_RGB888);
        for (Format const& format : formats) {
            SCOPED_TRACE(std::to_string(camera.width()) + " x " + std::to_string(camera.height()) + " " + format.file);
            // The camera's width goes into the name, as in 500movie.mov, so the second camera's
            // files do not meet the first one's.
            QString const name = QString::number(camera.width()) + QLatin1String(format.file);
            QString const path = m_folder.filePath(name);
            // The settings dialog, accepted as it opens, shows the size the codec writes.
            ModalScript const accept({[](QWidget* dialog) { ModalScript::Click(dialog, QStringLiteral("OK")); }});
            {
                EX_QuickTimeExporter exporter;
                // With kUserSettings the settings dialog opens inside this call, so the script
                // that clicks OK has to be in place before it. What is exported is then the size
                // the dialog wrote back.
                ASSERT_TRUE(exporter.PrepareExport(format.subtype, PL_FileSpec(path.toUtf8().constData()), m_scenes,
                                                   nullptr, EX_ExporterBase::kUserSettings, nullptr));
                ASSERT_TRUE(exporter.DoExport(nullptr, nullptr));
            }
            // The sequence's first picture stands for the whole: 500pictures.png becomes
            // 500pictures0001.png.
            QString const probed = format.subtype == W::s_imageSequence
                                       ? m_folder.filePath(name.section(QLatin1Char('.'), 0, 0) + "0001.png")
                                       : path;
            QuickTimeExporterTest_Shape const shape = QuickTimeExporterTest_ShapeOf(probed);
            ASSERT_GT(shape.width, 0);
            // A movie at the camera's size needs no further check of its shape. One at 500 x 376
            // has to carry a pixel ratio: with square pixels it would be shown at 1.3298 instead
            // of 1.3333, which is more than the tolerance of 0.001.
            if (QSize(shape.width, shape.height) != camera) {
                EXPECT_NEAR(shape.shown, double(camera.width()) / camera.height(), 0.001)
                    << shape.width << " x " << shape.height;
            }
            std::vector<QImage> const decoded = Decoded(probed, shape.width, shape.height, 1);
            ASSERT_EQ(decoded.size(), 1u);
            QImage const& picture = decoded[0];
            // The reference is stretched to the movie's stored size without regard to its shape,
            // because the decoded picture comes in stored pixels, before any pixel ratio is
            // applied.
            QImage const wanted =
                alone.scaled(shape.width, shape.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            for (bool const column : {false, true}) {
                int const last = (column ? shape.width : shape.height) - 1;
                // The first and the last row, then the first and the last column: padding on one
                // side alone is enough to fail.
                for (int const at : {0, last}) {
                    QColor const written = QuickTimeExporterTest_EdgeColour(picture, at, column);
                    QColor const expected = QuickTimeExporterTest_EdgeColour(wanted, at, column);
                    // 12 leaves room for what the codecs lose. A black edge in place of the
                    // backdrop, which is 210 in blue, would be 210 away.
                    EXPECT_LE(QuickTimeExporterTest_Distance(written, expected), 12)
                        << (column ? "column " : "row ") << at << ": " << written.name().toStdString() << " for "
                        << expected.name().toStdString();
                }
            }
        }
    }
}
