// The tracks an encoder pulls from a movie export: durations, samples, settings and the end of data.
#include "app/media/MMX_TrackSource.h"
#include "app/media/MMX_BitmapExporter.h"
#include "app/media/MMX_QuickTimeCanvas.h"
#include "app/media/MovieTestMuxer.h"
#include "document/media/AS_SoundCol.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundBufferDesc.h"
#include "document/media/MMX_SoundData.h"
#include "document/media/MMX_SoundWriter.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SceneExportIterator.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/renderer/SR_BitMapRenderer.h"
#include "graphics/support/DrawingTestSupport.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace MMX_TrackSourceTestParts {

// Media types as four-character codes. They are the outer key of the export settings, above the
// code of the single setting, and the video one is also what a video sample reports as its
// description type.
constexpr std::uint32_t kVideo = QT_FourCharCode("vide");
constexpr std::uint32_t kSound = QT_FourCharCode("soun");

// A constant stereo sound of `seconds` at 44100 Hz, one cell over frames [0, frames).
struct SoundCell
{
    // Builds the sound the long way round: raw samples go through the writer into a file image,
    // which is imported as sound data and then wrapped in a buffer placed on the frames. With
    // loops above 1 a short sound fills a long cell, so half a second looped 14400 times covers
    // two hours.
    SoundCell(double seconds, std::uint32_t frames, std::uint32_t loops = 1)
    {
        // Counts sample frames, not single values. One second gives 44100 of them and, with two
        // interleaved channels, 88200 values in the vector below.
        const auto count = static_cast<std::size_t>(seconds * 44100);
        std::vector<std::int16_t> samples(count * 2, 1000);
        MMX_SoundWriter writer(false, 44100, 16, 2);
        // The length passed is in sample frames, half the number of values in the vector.
        writer.AddSamples(reinterpret_cast<const unsigned char*>(samples.data()), static_cast<unsigned long>(count));
        unsigned long size = 0;
        const unsigned char* image = writer.GetData(size);
        std::vector<char> bytes(image, image + size);
        UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
        EXPECT_TRUE(sound->ImportFile_priv(bytes.data(), static_cast<unsigned long>(bytes.size()), UT_String("a.wav")));
        MMX_SoundBufferDesc desc;
        desc.m_startTime = 0;
        desc.m_stopTime = static_cast<float>(seconds);
        desc.m_startFrame = 0;
        desc.m_stopFrame = frames;
        desc.m_loopCount = loops;
        desc.m_volume = 1.0f;
        buffer = MMX_SoundBuffer::Create(sound, desc);
        column.push_back(AS_SoundColElem(buffer.get()));
    }
    // Declared before the column and therefore destroyed after it, because the column's element is
    // made from this buffer's raw pointer.
    std::unique_ptr<MMX_SoundBuffer> buffer;
    AS_SoundCol column;
};

// A red box that moves right with every one of the first 24 frames, on a level of its own.
void AddMovingBox(CAnimationSetObj& project, CDopeSheetObj& scene)
{
    // The id that joins strokes to their colour: the palette entry is created with it and each
    // box's stroke colour is made from it. If the two differed, the boxes would not refer to the
    // red entry.
    constexpr std::int64_t ink = 41;
    CM_Palette* palette = project.GetMainPaletteList()->CreateDefaultPalette();
    auto color = std::make_unique<CM_Color>(UT_String("ink"), CM_Color::kSolid, ink, true);
    color->AddColorMarker(CM_GradientData(0.0, CM_Rgba(200, 20, 20, 255)));
    palette->AddColor(std::move(color));
    AS_VectorGraphicLevelObj* level = AS_VectorGraphicLevelObj::BuildLevel(UT_String("Box"), scene.GetNextLevelId());
    scene.AddLevel(level);
    level->SetPalList(project.GetMainPaletteList());
    namespace support = DrawingTestSupport;
    for (int frame = 0; frame < 24; ++frame) {
        // Drawing names count from 1 while frames count from 0, so frame 0 shows drawing "1" and
        // frame 23 shows drawing "24".
        const DopeSheetDrawingId drawing = level->CreateDrawing(UT_String(std::to_string(frame + 1).c_str()));
        level->SetCellDrawingId(drawing, unsigned(frame));
        auto* content = new GR_VectorDrawingObj();
        // The left edge runs from -2400 at frame 0 to 2200 at frame 23. The box is 600 wide and
        // steps by 200, so neighbouring frames overlap but differ at both edges, which the picture
        // comparison relies on.
        const int x = -2400 + frame * 200;
        support::AddStroke(
            *support::AddLayerOnTop(*content),
            support::MakeStrokeData(support::MakeRectanglePath(x, -300, x + 600, 300), support::MakeColor(ink)));
        level->GetDrawing(drawing)->SetDrawingObj(content);
    }
    // Comes after the loop, once the new level and its drawings are all in place, as SetUp does
    // for its own level.
    scene.GetSPCompositionOrder()->UpdateVisibleLevels();
    scene.GetSPCompositionOrder()->InvalidateFrameRange();
}

// Runs a tool of the ffmpeg suite; the answer is its standard output, none when it failed.
std::optional<QByteArray> RunTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, QStringList{QStringLiteral("-v"), QStringLiteral("error")} << arguments);
    // waitForFinished also answers false when the tool could not be started, so a missing tool
    // gives no value just like a crash, a non-zero exit code or a run longer than two minutes.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

} // namespace MMX_TrackSourceTestParts

// Sets up a project of 12 frames per second with one level, and an export iterator over 24 frames
// of it. In the video track's time scale of 1200 a frame therefore lasts 100 units, the figure
// behind the times expected in the tests.
class MMX_TrackSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_project.InitializeEmptyAnim(UT_String());
        // The project is also reachable through this static pointer, so it is set before the rest
        // of the scene is built.
        CAnimationSetObj::s_pAS = &m_project;
        m_project.SettingsChanged(12, m_project.GetCameraWidth(), m_project.GetCameraHeight());
        CDopeSheetObj& scene = *m_project.GetDopeSheetAt(0);
        AS_VectorGraphicLevelObj* level = AS_VectorGraphicLevelObj::BuildLevel(UT_String("A"), scene.GetNextLevelId());
        scene.AddLevel(level);
        level->SetCellDrawingId(level->CreateDrawing(UT_String("1")), 0, 30);
        scene.GetSPCompositionOrder()->UpdateVisibleLevels();
        scene.GetSPCompositionOrder()->InvalidateFrameRange();
        m_project.SetCurrentDopeSheet(&scene, CAnimationSetObj::kProjectScene);
        // Left to the end of the setup, when the frame rate, the level and the current scene are
        // settled. Frames 1 to 24 here are numbered from 1, while the tests render them as 0 to
        // 23.
        m_frames.InitIterator(&m_project, false, 1, 24);
    }
    // The project is a member and is destroyed after TearDown, so the static pointer has to be
    // cleared here or it would dangle into the next test.
    void TearDown() override { CAnimationSetObj::s_pAS = nullptr; }

    CAnimationSetObj m_project;
    AS_SceneExportIterator m_frames;
};

TEST_F(MMX_TrackSourceTest, VideoLastsItsFramesAndRendersTheRequestedOne)
{
    ASSERT_EQ(m_frames.GetTotalNbOfFrames(), 24);
    MMX_VideoTrackSource video(nullptr, 64, 48, 24, m_frames, nullptr);
    video.SetTrackId(3);
    MMX_TimeRecord duration;
    ASSERT_EQ(video.GetProperty(MMX_TrackSource::s_duration, &duration), 0);
    // 24 frames of 100 units make 2400, and the track reports one unit less. The samples
    // themselves still claim 100 units each, so whoever writes them must shorten the last one.
    EXPECT_EQ(duration.value, 2399);
    EXPECT_EQ(duration.scale, 1200);
    std::int32_t width = 0;
    ASSERT_EQ(video.GetProperty(QT_FourCharCode("wdth"), &width), 0);
    // The size is answered in 16.16 fixed point: 64 pixels read as 4194304, and a reader shifts
    // right by 16 to get pixels back.
    EXPECT_EQ(width, 64 << 16);

    MMX_ExportDataRequest request;
    // A time in the middle of a frame, to show the rounding down: 1250 / 100 is 12, so the sample
    // is frame 12 and the answered time is its start, 1200.
    request.requestedTime = 1250;
    request.timeScale = 1200;
    ASSERT_EQ(video.GetData(request), 0);
    EXPECT_EQ(request.trackId, 3);
    EXPECT_EQ(request.actualTime, 1200);
    EXPECT_EQ(request.actualSampleCount, 1);
    EXPECT_EQ(request.durationPerSample, 100);
    EXPECT_EQ(request.descriptionType, MMX_TrackSourceTestParts::kVideo);
    const auto* description = static_cast<const MMX_ImageDescription*>(request.description);
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->width, 64);
    EXPECT_EQ(description->height, 48);
    // The size follows from the row length in the description, not from width times four, so a
    // padded row would be counted too.
    EXPECT_EQ(request.dataSize, std::int64_t(description->bytesPerRow) * 48);

    // The sample's pixels are frame 12 as the exporter renders it.
    MMX_QuickTimeCanvas canvas;
    ASSERT_TRUE(canvas.Create(64, 48, 32));
    SR_BitMapRenderer renderer(true, true, true, true, true, true, false);
    MMX_BitmapExporter exporter(&renderer, &canvas, m_frames, nullptr);
    ASSERT_TRUE(exporter.RenderFrame(12));
    // The image wraps the sample's memory without copying it. The comparison therefore has to come
    // before the next GetData call, which may reuse that memory.
    const QImage sample(static_cast<const uchar*>(request.dataPtr), 64, 48, description->bytesPerRow,
                        QImage::Format_ARGB32);
    EXPECT_EQ(sample, *canvas.GetImage());

    // Frame 23 covers 2300 to 2399, so 2400 is the first time past the last frame.
    request.requestedTime = 2400;
    EXPECT_EQ(video.GetData(request), MMX_TrackSource::s_endOfData);
}

TEST_F(MMX_TrackSourceTest, AVideoCanvasThatCannotBeMadeIsOutOfMemory)
{
    // A width of 0 leaves no canvas to make. The constructor has no result to report that with, so
    // the failure shows up in the first GetData call.
    MMX_VideoTrackSource video(nullptr, 0, 48, 32, m_frames, nullptr);
    MMX_ExportDataRequest request;
    EXPECT_EQ(video.GetData(request), MMX_TrackSource::s_memoryFull);
}

// Settings are answered with their sizes from the record the exporter hands in; what is missing, or short, or not
// a setting at all is a parameter error.
TEST_F(MMX_TrackSourceTest, SettingsComeFromTheHandedInRecord)
{
    MMX_ExportSettings settings;
    // One byte more than the four asked for below: a longer value is cut to the requested size, so
    // the last byte read is 4 and not 5.
    settings.values[MMX_TrackSourceTestParts::kVideo][QT_FourCharCode("ksim")] = {1, 2, 3, 4, 5};
    // One byte only, while the caller asks for two. A short value is refused, not padded.
    settings.values[MMX_TrackSourceTestParts::kVideo][QT_FourCharCode("cflg")] = {9};
    settings.values[MMX_TrackSourceTestParts::kVideo][QT_FourCharCode("cdec")] = {7, 7, 7};
    settings.values[MMX_TrackSourceTestParts::kSound][QT_FourCharCode("sscc")] = {2, 0};
    // Present in the record and of the right length, yet still refused below: being in the record
    // is not enough, the code must also be one the source answers as a setting.
    settings.values[MMX_TrackSourceTestParts::kVideo][QT_FourCharCode("prog")] = {1, 1, 1, 1};
    MMX_VideoTrackSource video(&settings, 64, 48, 24, m_frames, nullptr);
    MMX_TrackSourceTestParts::SoundCell cell(1.0, 12);
    MMX_AudioTrackSource sound(&settings, cell.column, 23, 12);

    std::uint8_t four[4] = {};
    EXPECT_EQ(video.GetProperty(QT_FourCharCode("ksim"), four), 0);
    EXPECT_EQ(four[3], 4);
    std::uint8_t two[2] = {};
    EXPECT_EQ(video.GetProperty(QT_FourCharCode("cflg"), two), MMX_TrackSource::s_parameter);
    // Asked for through a vector, a setting comes back with its full length, so the caller need
    // not know the size beforehand.
    std::vector<std::uint8_t> whole;
    EXPECT_EQ(video.GetProperty(QT_FourCharCode("cdec"), &whole), 0);
    EXPECT_EQ(whole, std::vector<std::uint8_t>(3, 7));
    EXPECT_EQ(video.GetProperty(QT_FourCharCode("sequ"), four), MMX_TrackSource::s_parameter);
    EXPECT_EQ(video.GetProperty(QT_FourCharCode("prog"), four), MMX_TrackSource::s_parameter);
    EXPECT_EQ(sound.GetProperty(QT_FourCharCode("prog"), four), MMX_TrackSource::s_parameter);
    EXPECT_EQ(sound.GetProperty(QT_FourCharCode("sscc"), two), 0);
    EXPECT_EQ(two[0], 2);
    // The record does hold this code, but under video. Each source looks under its own media type,
    // so the sound source does not find it.
    EXPECT_EQ(sound.GetProperty(QT_FourCharCode("ksim"), four), MMX_TrackSource::s_parameter);
    for (MMX_TrackSource* source : {static_cast<MMX_TrackSource*>(&video), static_cast<MMX_TrackSource*>(&sound)}) {
        bool configured = false;
        EXPECT_EQ(source->GetProperty(MMX_TrackSource::s_useConfiguredSettings, &configured), 0);
        EXPECT_TRUE(configured);
    }
    // Without a record the source can still be built, and asking for a setting is then a parameter
    // error, as it is for a missing one.
    MMX_VideoTrackSource unset(nullptr, 64, 48, 24, m_frames, nullptr);
    EXPECT_EQ(unset.GetProperty(QT_FourCharCode("ksim"), four), MMX_TrackSource::s_parameter);
}

// 24 frames at 12 frames per second: two seconds of sound, delivered in runs of at most 256 sample frames up to the
// start of the last frame.
TEST_F(MMX_TrackSourceTest, SoundStopsWhereTheLastFrameBegins)
{
    // Three seconds of sound, longer than the two of the track, so what ends the data is the last
    // frame and not the end of the sound.
    MMX_TrackSourceTestParts::SoundCell cell(3.0, 36);
    // The arguments are the index of the last frame, 23, and the frame rate. The duration counts
    // that frame in full: (23 + 1) / 12 is 2 seconds, or 88200 sample frames.
    MMX_AudioTrackSource sound(nullptr, cell.column, 23, 12);
    sound.SetTrackId(5);
    MMX_TimeRecord duration;
    ASSERT_EQ(sound.GetProperty(MMX_TrackSource::s_duration, &duration), 0);
    EXPECT_EQ(duration.value, 2 * 44100);
    EXPECT_EQ(duration.scale, 44100);
    EXPECT_EQ(sound.GetDescription().dataFormat, QT_FourCharCode("twos"));
    // The rate in unsigned 16.16 fixed point: 44100 is 0xAC44, placed in the upper half.
    EXPECT_EQ(sound.GetDescription().sampleRate, 0xAC440000u);

    MMX_ExportDataRequest request;
    request.timeScale = 44100;
    std::int64_t delivered = 0;
    while (sound.GetData(request) == 0) {
        // Each run must start where the one before ended, so neither a gap nor an overlap goes
        // unnoticed.
        ASSERT_EQ(request.actualTime, delivered);
        ASSERT_LE(request.actualSampleCount, 256);
        // Four bytes per sample frame, two channels of 16 bits. Index 1 below is thus the second
        // channel of the run's first sample frame.
        ASSERT_EQ(request.dataSize, request.actualSampleCount * 4);
        ASSERT_EQ(request.trackId, 5);
        EXPECT_EQ(static_cast<const std::int16_t*>(request.dataPtr)[1], 1000);
        delivered += request.actualSampleCount;
        request.requestedTime = delivered;
    }
    const std::int64_t end = 23 * 44100 / 12;
    // The last frame begins at 23 * 44100 / 12 = 84525. Runs are not cut there: the one that
    // crosses the mark is delivered whole. With full runs of 256 that makes 331 runs and 84736
    // sample frames, and 84480 before the last run is still short of the mark.
    EXPECT_GE(delivered, end);
    EXPECT_LT(delivered - 256, end);
    // A request back inside the sound seeks there.
    request.requestedTime = 1000;
    ASSERT_EQ(sound.GetData(request), 0);
    EXPECT_EQ(request.actualTime, 1000);
}

// Past half an hour the end test's products no longer fit 32 bits: at 24 frames per second, two hours of frames
// still have data an hour in.
TEST_F(MMX_TrackSourceTest, LongSoundKeepsGoingPastHalfAnHour)
{
    // Two hours at 24 frames per second are 172800 frames, so the last index is 172799.
    const int lastFrame = 2 * 3600 * 24 - 1;
    MMX_TrackSourceTestParts::SoundCell cell(0.5, lastFrame + 1, 4 * 3600);
    MMX_AudioTrackSource sound(nullptr, cell.column, lastFrame, 24);
    MMX_TimeRecord duration;
    ASSERT_EQ(sound.GetProperty(MMX_TrackSource::s_duration, &duration), 0);
    EXPECT_EQ(duration.value, std::int64_t(2) * 3600 * 44100);
    MMX_ExportDataRequest request;
    request.timeScale = 44100;
    // An hour in is sample 158760000. Times 24 that is 3810240000, beyond the signed 32-bit limit
    // of 2147483647, so a product kept in 32 bits would misjudge the end here.
    request.requestedTime = std::int64_t(3600) * 44100;
    EXPECT_EQ(sound.GetData(request), 0);
    EXPECT_EQ(request.actualTime, std::int64_t(3600) * 44100);
    // The first sample at or past the start of the last frame.
    const std::int64_t end = (std::int64_t(lastFrame) * 44100 + 23) / 24;
    // 172799 * 44100 / 24 is 317518162.5, and adding 23 before the division rounds it up to
    // 317518163. The sample before that still lies ahead of the last frame and gets data, the next
    // one does not.
    request.requestedTime = end - 1;
    EXPECT_EQ(sound.GetData(request), 0);
    request.requestedTime = end;
    EXPECT_EQ(sound.GetData(request), MMX_TrackSource::s_endOfData);
}

// A test encoder pulls both tracks of 24 frames at 12 frames per second into a movie: what ffprobe and ffmpeg read
// back is what the sources answered, timed as they said, and the picture of every frame is the renderer's.
TEST_F(MMX_TrackSourceTest, AMoviePulledFromTheSourcesReadsBackAsRendered)
{
    using MMX_TrackSourceTestParts::RunTool;
    // The fixture's own drawing is given no content, so without the box there would be no movement
    // to tell the frames apart by.
    MMX_TrackSourceTestParts::AddMovingBox(m_project, *m_project.GetDopeSheetAt(0));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString movie = folder.filePath(QStringLiteral("export.mov"));
    MMX_VideoTrackSource video(nullptr, 64, 48, 24, m_frames, nullptr);
    MMX_TrackSourceTestParts::SoundCell cell(3.0, 36);
    MMX_AudioTrackSource sound(nullptr, cell.column, 23, 12);
    const MovieTestMuxResult written = MuxMovieTestFile(movie, video, &sound);
    ASSERT_TRUE(written.error.isEmpty()) << written.error.toStdString();
    EXPECT_EQ(written.videoSamples, 24);
    // The sound stops with the run of samples that reaches the start of the last frame.
    const std::int64_t soundEnd = 23 * 44100 / 12;
    EXPECT_GE(written.soundSamples, soundEnd);
    EXPECT_LT(written.soundSamples - MMX_AudioTrackSource::s_bufferFrames, soundEnd);

    // Counting makes ffprobe decode the streams, which fills in the number of frames read. The
    // entries ask for facts on streams and on single frames, which arrive as two separate arrays.
    const std::optional<QByteArray> probed = RunTool(
        QStringLiteral("ffprobe"),
        {QStringLiteral("-count_frames"), QStringLiteral("-show_entries"),
         QStringLiteral("stream=codec_type,time_base,duration_ts,nb_read_frames:frame=media_type,pts,nb_samples"),
         QStringLiteral("-of"), QStringLiteral("json"), movie});
    ASSERT_TRUE(probed.has_value());
    const QJsonObject report = QJsonDocument::fromJson(*probed).object();
    // Output that is not valid JSON parses to an empty object, so this one check also catches a
    // failed parse.
    ASSERT_FALSE(report.isEmpty()) << probed->toStdString();
    bool sawVideo = false;
    bool sawSound = false;
    for (const QJsonValue& value : report[QStringLiteral("streams")].toArray()) {
        const QJsonObject stream = value.toObject();
        if (stream[QStringLiteral("codec_type")].toString() == QStringLiteral("video")) {
            sawVideo = true;
            // ffprobe writes this count as a JSON string but the duration as a number, hence the
            // two different conversions.
            EXPECT_EQ(stream[QStringLiteral("nb_read_frames")].toString(), QStringLiteral("24"));
            EXPECT_EQ(stream[QStringLiteral("time_base")].toString(), QStringLiteral("1/1200"));
            // The whole track lasts 2399 units because the muxer shortens the last sample: it
            // starts at 2300 and gets 99 units in place of 100.
            EXPECT_EQ(stream[QStringLiteral("duration_ts")].toInteger(), 2399);
        } else {
            sawSound = true;
            EXPECT_EQ(stream[QStringLiteral("time_base")].toString(), QStringLiteral("1/44100"));
            EXPECT_EQ(stream[QStringLiteral("duration_ts")].toInteger(), written.soundSamples);
        }
    }
    EXPECT_TRUE(sawVideo && sawSound) << probed->toStdString();
    std::vector<std::int64_t> videoTimes;
    std::int64_t decodedSamples = 0;
    for (const QJsonValue& value : report[QStringLiteral("frames")].toArray()) {
        const QJsonObject frame = value.toObject();
        // Frames of both streams share one array. Video times are kept one by one to check the
        // 100-unit spacing, while for sound the sum of samples is enough.
        if (frame[QStringLiteral("media_type")].toString() == QStringLiteral("video"))
            videoTimes.push_back(frame[QStringLiteral("pts")].toInteger());
        else
            decodedSamples += frame[QStringLiteral("nb_samples")].toInteger();
    }
    EXPECT_EQ(decodedSamples, written.soundSamples);
    ASSERT_EQ(videoTimes.size(), 24u);
    for (std::size_t frame = 0; frame < videoTimes.size(); ++frame)
        EXPECT_EQ(videoTimes[frame], std::int64_t(frame) * 100) << frame;

    // Decoded, every frame is the renderer's image of that frame, pixel for pixel.
    const QString pattern = folder.filePath(QStringLiteral("frame%02d.png"));
    // Passthrough keeps ffmpeg from repeating or dropping frames to even out the rate, so files
    // and frames match one to one. The pictures go to files, so the check looks at whether the
    // tool succeeded and not at its output.
    ASSERT_TRUE(RunTool(QStringLiteral("ffmpeg"),
                        {QStringLiteral("-nostdin"), QStringLiteral("-i"), movie, QStringLiteral("-map"),
                         QStringLiteral("0:v"), QStringLiteral("-fps_mode"), QStringLiteral("passthrough"),
                         QStringLiteral("-pix_fmt"), QStringLiteral("rgba"), pattern})
                    .has_value());
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("frame*.png")}).size(), 24);
    MMX_QuickTimeCanvas canvas;
    ASSERT_TRUE(canvas.Create(64, 48, 32));
    SR_BitMapRenderer renderer(true, true, true, true, true, true, false);
    MMX_BitmapExporter exporter(&renderer, &canvas, m_frames, nullptr);
    // Starts as a null image, so the first frame differs from it without further ado; from the
    // second frame on the check is a real one.
    QImage previous;
    for (int frame = 0; frame < 24; ++frame) {
        ASSERT_TRUE(exporter.RenderFrame(frame));
        const QImage expected = canvas.GetImage()->convertToFormat(QImage::Format_ARGB32);
        // ffmpeg numbers its files from 1 with two digits, so frame 0 is read from frame01.png.
        // Both images are converted to one format because QImage treats different formats as
        // unequal.
        const QImage decoded(folder.filePath(QStringLiteral("frame%1.png").arg(frame + 1, 2, 10, QChar('0'))));
        EXPECT_EQ(decoded.convertToFormat(QImage::Format_ARGB32), expected) << frame;
        // The box moves: equal pictures would prove nothing about which frame landed where.
        EXPECT_NE(expected, previous) << frame;
        previous = expected;
    }
}
