// Exporting 100 frames of 1280 × 720 as a movie, per format: our software renderer's frames (timed on their own),
// then our encoder converting, encoding and muxing the same pictures (timed apart from rendering), beside the ffmpeg
// tool encoding those pictures, written beforehand as PNG files, with the same encoder, run from the same program.
// Budget: our encoding and muxing at most 1.3 times ffmpeg's.

#include "RatioReporter.h"

#include "app/export/EX_MovieWriter.h"
#include "app/media/MMX_TrackSource.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SceneExportIterator.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Rendering, our encoding and ffmpeg's encoding are timed as separate benchmarks. ffmpeg first
// draws a test pattern into numbered PNG files in a temporary folder; the fixture loads them,
// ReplayedFrames hands the images to EX_MovieWriter::Write, and BM_Ffmpeg has the tool read the
// files itself. Formats() ties the two sides together: its index is the argument of both encoding
// benchmarks and part of the names under which main looks up their times. BM_Render uses none of
// these pictures and builds a small scene of its own.
constexpr int kExportFrames = 100;
constexpr int kExportWidth = 1280;
constexpr int kExportHeight = 720;
constexpr int kExportRate = 12;
constexpr double kBudgetRatio = 1.3;

bool RunFfmpeg(QStringList const& arguments)
{
    QProcess ffmpeg;
    // -nostdin keeps the tool from reading the terminal, and -y lets repeated passes overwrite the
    // output of the one before.
    ffmpeg.start(
        QStringLiteral("ffmpeg"),
        QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-nostdin"), QStringLiteral("-y")}
            << arguments);
    // Waits up to ten minutes. The wait also fails if the program could not be started, and the
    // exit code means something only after a normal exit, hence the order of the tests.
    return ffmpeg.waitForFinished(600000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

// The pictures, as PNG files for ffmpeg and as images for our encoder.
struct MovieExportFixture
{
    // Deletes the folder with everything in it when the fixture, a static, is destroyed at the end
    // of the program.
    QTemporaryDir folder;
    std::vector<QImage> pictures;
    bool ready = false;

    QString Path(QString const& name) const { return QDir(folder.path()).filePath(name); }
};

MovieExportFixture& TheMovieExportFixture()
{
    static MovieExportFixture fixture;
    // Runs once, after the fixture it fills has been constructed. If ffmpeg fails, ready stays
    // false for the rest of the run and the encoding benchmarks skip themselves.
    static bool const made = [] {
        MovieExportFixture& f = fixture;
        if (!RunFfmpeg(
                {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                 QStringLiteral("testsrc=size=%1x%2:rate=%3").arg(kExportWidth).arg(kExportHeight).arg(kExportRate),
                 QStringLiteral("-frames:v"), QString::number(kExportFrames), f.Path("frame%04d.png")}))
            return false;
        // ffmpeg numbers its images from 1, so the names run from frame0001.png to frame0100.png,
        // padded to four digits as in the %04d pattern.
        for (int frame = 1; frame <= kExportFrames; ++frame)
            f.pictures.push_back(QImage(f.Path(QStringLiteral("frame%1.png").arg(frame, 4, 10, QLatin1Char('0'))))
                                     .convertToFormat(QImage::Format_ARGB32));
        // An image that cannot be read still adds a null QImage to the list, so the count alone
        // would not show that loading failed.
        f.ready = f.pictures.size() == std::size_t(kExportFrames) && !f.pictures.front().isNull();
        return f.ready;
    }();
    (void)made;
    return fixture;
}

// Hands the encoder the pictures as the renderer's track would, without rendering.
class ReplayedFrames : public MMX_TrackSource
{
public:
    // Keeps a reference, so the vector must outlive this source; the fixture's does.
    explicit ReplayedFrames(std::vector<QImage> const& pictures) : MMX_TrackSource(nullptr), m_pictures(pictures) {}
    // Answers every property request with the same code and leaves the output pointer untouched.
    int GetProperty(std::uint32_t, void*) const override { return s_parameter; }
    int GetData(MMX_ExportDataRequest& request) override
    {
        // A frame lasts 100 time units: times 200 to 299 give frame 2, and time 10000 gives frame
        // 100, which is past the last picture and ends the data.
        std::size_t const frame = std::size_t(request.requestedTime / 100);
        if (frame >= m_pictures.size())
            return s_endOfData;
        QImage const& picture = m_pictures[frame];
        // Four bytes a pixel make a row of 1280 * 4 = 5120 bytes and a picture of 5120 * 720 =
        // 3686400.
        m_description = {picture.width(), picture.height(), 32, int(picture.bytesPerLine()), picture.sizeInBytes()};
        request.dataPtr = picture.constBits();
        // The request receives pointers to this member and to the picture's own pixels, not
        // copies, so both must still exist after the call returns. A local description would not.
        request.description = &m_description;
        request.actualSampleCount = 1;
        return s_noErr;
    }

private:
    std::vector<QImage> const& m_pictures;
    MMX_ImageDescription m_description;
};

struct Format
{
    char const* name;
    std::uint32_t subtype;
    char const* file;
    QStringList ffmpeg; // the encoder's arguments after the input
};

std::vector<Format> const& Formats()
{
    // The order matters, since the benchmarks choose an entry by index. For DV, ffmpeg scales 1280
    // × 720 to 720 × 405, which keeps the shape, and pads it to 576 lines with 85 above and 86
    // below; at 25 images a second the 100 pictures at 12 become about 208.
    static std::vector<Format> const formats = {
        {"mov_qtrle",
         EX_MovieWriter::s_quickTimeMovie,
         "ours.mov",
         {QStringLiteral("-c:v"), QStringLiteral("qtrle"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"),
          QStringLiteral("theirs.mov")}},
        {"avi_cinepak",
         EX_MovieWriter::s_avi,
         "ours.avi",
         {QStringLiteral("-c:v"), QStringLiteral("cinepak"), QStringLiteral("-g"), QStringLiteral("24"),
          QStringLiteral("theirs.avi")}},
        {"dv",
         EX_MovieWriter::s_dvStream,
         "ours.dv",
         {QStringLiteral("-vf"), QStringLiteral("scale=720:405,pad=720:576:0:85,fps=25"), QStringLiteral("-c:v"),
          QStringLiteral("dvvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-f"),
          QStringLiteral("dv"), QStringLiteral("theirs.dv")}},
        {"png_sequence",
         EX_MovieWriter::s_imageSequence,
         "ours.png",
         {QStringLiteral("-c:v"), QStringLiteral("png"), QStringLiteral("-pix_fmt"), QStringLiteral("rgba"),
          QStringLiteral("theirs%04d.png")}},
    };
    return formats;
}

void BM_Encode(benchmark::State& state)
{
    MovieExportFixture& f = TheMovieExportFixture();
    Format const& format = Formats()[std::size_t(state.range(0))];
    state.SetLabel(format.name);
    if (!f.ready) {
        state.SkipWithError("ffmpeg could not make the pictures");
        return;
    }
    EX_MovieWriter::Settings settings;
    settings.subtype = format.subtype;
    settings.frameRate = kExportRate;
    settings.width = kExportWidth;
    settings.height = kExportHeight;
    // Matches ffmpeg's pixel formats: rgba for the PNG sequence, rgb24 for the QuickTime movie.
    settings.depth = format.subtype == EX_MovieWriter::s_imageSequence ? 32 : 24;
    // 2 * 12 = 24 frames, the same as the -g 24 given to ffmpeg's Cinepak encoder.
    settings.keyFrameRate = 2 * kExportRate;
    for (auto _ : state) {
        ReplayedFrames frames(f.pictures);
        EX_MovieWriter::Write(f.Path(QString::fromLatin1(format.file)).toStdString(), settings, frames, kExportFrames,
                              nullptr, nullptr);
    }
}

void BM_Ffmpeg(benchmark::State& state)
{
    MovieExportFixture& f = TheMovieExportFixture();
    Format const& format = Formats()[std::size_t(state.range(0))];
    state.SetLabel(format.name);
    if (!f.ready) {
        state.SkipWithError("ffmpeg could not make the pictures");
        return;
    }
    // -framerate stands before -i because it applies to the input; without it ffmpeg would read
    // the images at its default rate.
    QStringList arguments{QStringLiteral("-framerate"), QString::number(kExportRate), QStringLiteral("-i"),
                          f.Path(QStringLiteral("frame%04d.png"))};
    // Output names are recognised by their prefix "theirs" and moved into the temporary folder;
    // other arguments pass unchanged. A new format's output name must start the same way.
    for (QString const& argument : format.ffmpeg)
        arguments << (argument.startsWith(QLatin1String("theirs")) ? f.Path(argument) : argument);
    for (auto _ : state) {
        // The encoding happens in a child process, so its wall-clock time is measured by hand,
        // process start included, and reported in seconds.
        QElapsedTimer timer;
        timer.start();
        if (!RunFfmpeg(arguments)) {
            state.SkipWithError("ffmpeg failed");
            break;
        }
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
}

// Rendering the frames of a 1280 × 720 scene through the video track, on its own.
void BM_Render(benchmark::State& state)
{
    CAnimationSetObj project;
    project.InitializeEmptyAnim(UT_String());
    // The global points at a local object, so it is cleared at the end of the function, before the
    // project is destroyed.
    CAnimationSetObj::s_pAS = &project;
    project.SettingsChanged(kExportRate, kExportWidth, kExportHeight);
    CDopeSheetObj& scene = *project.GetDopeSheetAt(0);
    AS_VectorGraphicLevelObj* level = AS_VectorGraphicLevelObj::BuildLevel(UT_String("A"), scene.GetNextLevelId());
    scene.AddLevel(level);
    // One drawing, with no strokes added, serves the whole range.
    level->SetCellDrawingId(level->CreateDrawing(UT_String("1")), 0, kExportFrames);
    // Called after the level and its cells are set, so that the composition order takes them in.
    scene.GetSPCompositionOrder()->UpdateVisibleLevels();
    scene.GetSPCompositionOrder()->InvalidateFrameRange();
    project.SetCurrentDopeSheet(&scene, CAnimationSetObj::kProjectScene);
    AS_SceneExportIterator frames;
    frames.InitIterator(&project, true, -1, -1);
    for (auto _ : state) {
        MMX_VideoTrackSource source(nullptr, kExportWidth, kExportHeight, 24, frames, nullptr);
        for (int frame = 0; frame < kExportFrames; ++frame) {
            MMX_ExportDataRequest request;
            // With 12 * 100 = 1200 units a second, frame 3 is asked for at 300 / 1200 = 0.25 s,
            // which is 3 / 12.
            request.requestedTime = frame * 100;
            request.timeScale = kExportRate * 100;
            benchmark::DoNotOptimize(source.GetData(request));
        }
    }
    CAnimationSetObj::s_pAS = nullptr;
}

BENCHMARK(BM_Render)->Unit(benchmark::kMillisecond)->Iterations(3);
// The range must cover the indices of Formats(), here 0 to 3. The fixed iteration count and the
// manual time add suffixes to the benchmark names, which main spells out.
BENCHMARK(BM_Encode)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Ffmpeg)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    // Qt reads this variable when the application object is constructed, so it is set first. A
    // platform chosen by the user is kept; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        for (std::size_t i = 0; i < Formats().size(); ++i) {
            std::string const index = std::to_string(i);
            std::string const what = std::string(Formats()[i].name) + " encode and mux";
            double const ours = times.TimeOf("BM_Encode/" + index + "/iterations:3");
            double const theirs = times.TimeOf("BM_Ffmpeg/" + index + "/iterations:3/manual_time");
            PrintRatio(what, ours, "ffmpeg", theirs);
            // If ffmpeg took 200 ms, for instance, up to 1.3 * 200 = 260 ms would count as within
            // the budget.
            if (ours > 0 && theirs > 0)
                std::printf("%s: %s the budget of %.1f times ffmpeg\n", what.c_str(),
                            ours <= kBudgetRatio * theirs ? "within" : "over", kBudgetRatio);
        }
    });
}
