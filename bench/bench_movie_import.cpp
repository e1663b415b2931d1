// Importing a 10-second 1280 × 720 movie at 24 images a second into a scene (decoded, converted, each picture made a
// bitmap drawing exposed on its frames), beside the ffmpeg tool decoding the same file to nothing
// (`ffmpeg -i movie -f null -`), run from the same program. The movie is made once by ffmpeg beforehand.

#include "RatioReporter.h"

#include "app/media/MMX_MovieClipImportCommand.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/messages/UT_SilentProgress.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Each pass of BM_MovieImport runs the import command on a fresh project, while
// BM_FfmpegDecodeToNull starts the tool on the same file. Movie() makes that file on first use and
// returns an empty path if ffmpeg fails, in which case both benchmarks skip. RunFfmpeg waits up to
// ten minutes and succeeds only on a normal exit with code 0. Both are registered with real time,
// because the CPU time of a child process is not counted in this one, and main's lookups carry the
// resulting suffix.
bool RunFfmpeg(QStringList const& arguments)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-nostdin")} << arguments);
    return ffmpeg.waitForFinished(600000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

QString const& Movie()
{
    // Declared before path, whose initialiser needs the folder; being static, it keeps the movie
    // until the program ends.
    static QTemporaryDir folder;
    static QString const path = [] {
        QString const movie = QDir(folder.path()).filePath(QStringLiteral("movie.mov"));
        if (!RunFfmpeg({QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                        QStringLiteral("testsrc=size=1280x720:rate=24:duration=10"), QStringLiteral("-c:v"),
                        QStringLiteral("mjpeg"), QStringLiteral("-q:v"), QStringLiteral("3"), movie}))
            return QString();
        return movie;
    }();
    return path;
}

void BM_MovieImport(benchmark::State& state)
{
    if (Movie().isEmpty()) {
        state.SkipWithError("ffmpeg could not make the movie");
        return;
    }
    for (auto _ : state) {
        // Building the empty project is not part of an import, so the timer stands still
        // meanwhile.
        state.PauseTiming();
        auto project = std::make_unique<CAnimationSetObj>();
        project->InitializeEmptyAnim(UT_String());
        CAnimationSetObj::s_pAS = project.get();
        UT_SilentProgress progress;
        state.ResumeTiming();
        MMX_MovieClipImportCommand command(PL_FileSpec(UT_String(Movie())), UT_String("Clip"), 24, 0.0f,
                                           *project->GetDopeSheetAt(0), *project, progress);
        // The command returned by Execute is owned here and must be deleted by this code.
        std::unique_ptr<UT_Command> undo(command.Execute());
        benchmark::DoNotOptimize(undo.get());
        state.PauseTiming();
        // The undo command goes while its project still exists, and the global pointer is cleared
        // before the project it points to is deleted.
        undo.reset();
        CAnimationSetObj::s_pAS = nullptr;
        project.reset();
        // The next pass begins with PauseTiming, which expects a running timer.
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MovieImport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FfmpegDecodeToNull(benchmark::State& state)
{
    if (Movie().isEmpty()) {
        state.SkipWithError("ffmpeg could not make the movie");
        return;
    }
    for (auto _ : state) {
        // The null output writes no file, so the time is that of starting the tool and decoding.
        if (!RunFfmpeg(
                {QStringLiteral("-i"), Movie(), QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")}))
            state.SkipWithError("ffmpeg failed");
    }
}
BENCHMARK(BM_FfmpegDecodeToNull)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return RunWithRatios(argc, argv, [](RatioReporter const& reporter) {
        PrintRatio("movie import", reporter.TimeOf("BM_MovieImport/real_time"), "ffmpeg to null",
                   reporter.TimeOf("BM_FfmpegDecodeToNull/real_time"));
    });
}
