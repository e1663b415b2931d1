// Exporting 100 frames of 1280 × 720 24-bit bitmaps as an SWF movie at JPEG quality 80 (each bitmap encoded, its
// rectangle shape made and placed, the movie written), beside FFmpeg's mjpeg encoder writing an SWF of the same
// frames from PNG files written beforehand, at the -q:v whose PSNR (both movies decoded by FFmpeg) is nearest ours.
// Prints how many times FFmpeg's time ours takes (budget 1.5) and how many times its file size ours is (budget 1.3).
#include "document/flash/FL_ExportBitmap.h"
#include "document/flash/FL_SizeReporter.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/swfmodel/flaColorXForm.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaMatrix.h"
#include "document/swfmodel/flaMovie.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/drawing/GR_BitmapDrawingObj.h"
#include "graphics/imagefile/BM_QDTBitmap.h"

#include "RatioReporter.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// Draws a set of synthetic frames once and keeps them in two forms: drawing objects in memory for
// our exporter, and PNG files in a temporary folder for an ffmpeg child process. Whichever
// benchmark runs first builds that shared fixture outside its timed loop, and the build also
// measures our PSNR and searches for the matching FFmpeg quality. Each timed pass then writes its
// whole movie again over the same path. The closing report takes the times from the reporter, the
// PSNRs from the fixture and the sizes from the files on disk, so it has to come after the
// benchmarks.
constexpr int kExportFrames = 100;
constexpr int kExportWidth = 1280;
constexpr int kExportHeight = 720;
constexpr int kExportRate = 24;
constexpr unsigned kExportQuality = 80;

struct ExportBitmapsFixture
{
    // Holds the PNGs and both movies. The directory is deleted with the fixture, which is static,
    // so the files are still there for the final report.
    QTemporaryDir folder;
    // Indexed by frame: drawings[i] has the same pixels as the i-th PNG.
    std::vector<std::unique_ptr<AS_DopeSheetDrawingObj>> drawings;
    QString oursPath;
    QString theirsPath;
    // The chosen -q:v; 0 means that no FFmpeg encode succeeded.
    int quality = 0;
    double oursPsnr = 0;
    double theirsPsnr = 0;
};

// A moving picture like an animation's frames: soft gradients and a few moving discs with hard edges.
std::unique_ptr<BM_PixelMap<BM_PixelRgb24>> ExportBitmapFrame(int index)
{
    auto map = std::make_unique<BM_PixelMap<BM_PixelRgb24>>(kExportWidth, kExportHeight);
    double const t = index / static_cast<double>(kExportFrames);
    for (int y = 0; y < kExportHeight; ++y) {
        // The row's start is asked for on every line, so padding between rows does no harm; within
        // a row the pixels must be three adjacent bytes.
        auto* bytes = reinterpret_cast<std::uint8_t*>(map->GetPixelAt(0, static_cast<unsigned>(y)));
        for (int x = 0; x < kExportWidth; ++x, bytes += 3) {
            double value[3] = {120 + 100 * std::sin(x * 0.004 + t * 6), 110 + 90 * std::cos(y * 0.006 - t * 4),
                               128 + 80 * std::sin((x + y) * 0.003 + t * 3)};
            // Each disc overwrites one channel with a flat value, and later discs win. Disc 3
            // falls on channel 0 again (3 % 3) with 240 - 150 = 90, replacing disc 0's 240 where
            // the two overlap.
            for (int disc = 0; disc < 4; ++disc) {
                double const cx = kExportWidth * (0.2 + 0.2 * disc) + 200 * std::sin(t * 6.28 + disc);
                double const cy = kExportHeight * 0.5 + 180 * std::cos(t * 6.28 * (disc + 1) / 2);
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < 60.0 * 60.0)
                    value[disc % 3] = 240 - 50 * disc;
            }
            // The waves and discs stay between 20 and 240, so the clamp matters only if the
            // amplitudes are changed; it keeps the cast to a byte in range.
            for (int channel = 0; channel < 3; ++channel)
                bytes[channel] = static_cast<std::uint8_t>(std::clamp(value[channel], 0.0, 255.0));
        }
    }
    return map;
}

// Copies row by row because QImage aligns its scan lines to 4 bytes. At this width a row is 3840
// bytes and has no padding, but other widths may. Bytes are copied in the order they have, which
// Format_RGB888 reads as red, green, blue.
QImage ExportBitmapImage(BM_PixelMap<BM_PixelRgb24> const& map)
{
    QImage image(kExportWidth, kExportHeight, QImage::Format_RGB888);
    for (int y = 0; y < kExportHeight; ++y)
        std::memcpy(image.scanLine(y), map.GetPixelAt(0, static_cast<unsigned>(y)), kExportWidth * 3);
    return image;
}

// Exports the drawings as the movie's frames and writes the file.
std::size_t ExportBitmapMovie(ExportBitmapsFixture& f)
{
    flaMovie movie;
    movie.SetFrameSize(kExportWidth, kExportHeight);
    movie.SetFrameRate(kExportRate);
    movie.CreateFrames(kExportFrames);
    FL_SizeReporter reporter(nullptr);
    double const aspect = static_cast<double>(kExportWidth) / kExportHeight;
    // The negative y scale flips the vertical axis. The offsets are half of a frame one unit wide:
    // 0.5 across and 0.5 / 1.7778 = 0.28125 down.
    VS_Matrix const toMovie = VS_Matrix::CreateScale(VS_Vector(0.0002f, -0.0002f, 1.0f)) *
                              VS_Matrix::CreateTranslate(VS_Vector(0.5f, static_cast<float>(0.5 / aspect), 0.0f));
    FL_ExportBitmap exporter(movie, kExportQuality, toMovie, reporter);
    for (int index = 0; index < kExportFrames; ++index)
        exporter.ExportBitmap(*movie.GetFrame(index), 1, "frame", f.drawings[static_cast<std::size_t>(index)].get(),
                              flaMatrix(), 0, flaColorXForm(), 0);
    flaDump writer(kExportWidth, &reporter);
    movie.DumpMovieToBuffer(writer);
    bool compress = false;
    std::vector<std::uint8_t> const image = writer.GetFileImage(compress);
    // Opening truncates the previous pass's movie, and the stream's destructor flushes and closes
    // it on return, so the PSNR run can read the file straight afterwards.
    std::ofstream file(f.oursPath.toStdString(), std::ios::binary);
    file.write(reinterpret_cast<char const*>(image.data()), static_cast<std::streamsize>(image.size()));
    return image.size();
}

// Blocks until the process ends, for at most ten minutes. A program that cannot be started also
// gives false. The error text is filled in whatever the result, since ffmpeg writes its log to
// standard error.
bool RunFfmpeg(QStringList const& arguments, QString* errorText = nullptr)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", arguments);
    bool const ran = ffmpeg.waitForFinished(600000) && ffmpeg.exitCode() == 0;
    if (errorText)
        *errorText = QString::fromUtf8(ffmpeg.readAllStandardError());
    return ran;
}

// The frame rate stands before -i because it describes the PNG sequence being read. The output
// path is the same for every quality, hence -y to overwrite it.
QStringList FfmpegEncodeArguments(ExportBitmapsFixture const& f, int quality)
{
    return {"-v",
            "error",
            "-y",
            "-framerate",
            QString::number(kExportRate),
            "-i",
            f.folder.filePath("frame%03d.png"),
            "-c:v",
            "mjpeg",
            "-q:v",
            QString::number(quality),
            "-f",
            "swf",
            f.theirsPath};
}

// FFmpeg's average PSNR of the movie's frames against the PNG frames; 0 when it cannot tell.
double ExportBitmapPsnr(ExportBitmapsFixture const& f, QString const& movie)
{
    // The psnr filter logs its summary at info level, so a quieter -v would leave nothing to
    // match. Reading the PNGs at the movie's rate pairs frames of equal index, and both inputs are
    // converted to rgb24 before they are compared.
    QString errors;
    RunFfmpeg({"-v", "info", "-i", movie, "-framerate", QString::number(kExportRate), "-i",
               f.folder.filePath("frame%03d.png"), "-lavfi", "[0:v]format=rgb24[a];[1:v]format=rgb24[b];[a][b]psnr",
               "-f", "null", "-"},
              &errors);
    QRegularExpressionMatch const match = QRegularExpression("average:([0-9.]+)").match(errors);
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

ExportBitmapsFixture& TheExportBitmapsFixture()
{
    static ExportBitmapsFixture fixture;
    static bool const made = [] {
        ExportBitmapsFixture& f = fixture;
        for (int index = 0; index < kExportFrames; ++index) {
            auto map = ExportBitmapFrame(index);
            // Saved before map.release() below, which leaves map empty. PNG is lossless, so both
            // encoders start from the same pixels.
            ExportBitmapImage(*map).save(f.folder.filePath(QString::asprintf("frame%03d.png", index)));
            auto drawing = std::make_unique<AS_DopeSheetDrawingObj>();
            drawing->SetDrawingObj(new GR_BitmapDrawingObj(new BM_QDTBitmap(map.release())));
            f.drawings.push_back(std::move(drawing));
        }
        f.oursPath = f.folder.filePath("ours.swf");
        f.theirsPath = f.folder.filePath("theirs.swf");
        ExportBitmapMovie(f);
        // Needed before the search, which measures every candidate against it.
        f.oursPsnr = ExportBitmapPsnr(f, f.oursPath);
        // The quality scale whose PSNR is nearest ours.
        double nearest = 1e9;
        // Lower values mean finer quantising. If ours were 38.0 dB, with 38.5 at scale 4 and 37.8
        // at 5, the distances 0.5 and 0.2 would select 5; on a tie the lower scale stays.
        for (int quality = 2; quality <= 31; ++quality) {
            // A failure at the first scale leaves quality at 0, which the FFmpeg benchmark checks;
            // a later one keeps the best found so far.
            if (!RunFfmpeg(FfmpegEncodeArguments(f, quality)))
                break;
            double const psnr = ExportBitmapPsnr(f, f.theirsPath);
            if (std::abs(psnr - f.oursPsnr) < nearest) {
                nearest = std::abs(psnr - f.oursPsnr);
                f.quality = quality;
                f.theirsPsnr = psnr;
            }
        }
        return true;
    }();
    (void)made;
    return fixture;
}

void BM_ExportBitmaps(benchmark::State& state)
{
    ExportBitmapsFixture& f = TheExportBitmapsFixture();
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = ExportBitmapMovie(f);
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_FfmpegMjpegSwf(benchmark::State& state)
{
    ExportBitmapsFixture& f = TheExportBitmapsFixture();
    if (f.quality == 0) {
        state.SkipWithError("ffmpeg did not run");
        return;
    }
    // Wall time is taken by hand around the child process, so it includes ffmpeg's start-up and
    // its reading of the PNGs.
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!RunFfmpeg(FfmpegEncodeArguments(f, f.quality))) {
            state.SkipWithError("ffmpeg failed");
            break;
        }
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(f.theirsPath).size());
}

// The iteration count and manual timing become part of the benchmark names, such as
// "/iterations:3/manual_time". The lookups in main spell these out and must change along with
// them.
BENCHMARK(BM_ExportBitmaps)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FfmpegMjpegSwf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    // Benchmarks run headless unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Constructed after the platform variable is set, because Qt chooses its platform plugin here.
    QGuiApplication app(argc, argv);
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        double const ours = times.TimeOf("BM_ExportBitmaps/iterations:3");
        double const theirs = times.TimeOf("BM_FfmpegMjpegSwf/iterations:3/manual_time");
        ExportBitmapsFixture const& f = TheExportBitmapsFixture();
        if (ours <= 0 || theirs <= 0)
            return;
        // The search leaves the movie of the last scale it tried at theirsPath; the timed runs
        // replace it with one at the chosen quality, and that is the size wanted here.
        double const oursSize = static_cast<double>(QFileInfo(f.oursPath).size());
        double const theirsSize = static_cast<double>(QFileInfo(f.theirsPath).size());
        std::printf("%d frames of %d x %d at quality %u: PSNR %.2f dB; FFmpeg at -q:v %d gives %.2f dB. "
                    "Time %.2f times FFmpeg's (budget 1.5), size %.2f times FFmpeg's (budget 1.3)\n",
                    kExportFrames, kExportWidth, kExportHeight, kExportQuality, f.oursPsnr, f.quality, f.theirsPsnr,
                    ours / theirs, oursSize / theirsSize);
    });
}
