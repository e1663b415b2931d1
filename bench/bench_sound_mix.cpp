// A scene's sound mixed by time: 32 cells of 8 seconds, half WAV and half MP3, starting every 40 frames over a
// minute at 24 frames a second, pulled at 22050 Hz stereo in buffers of 8192 frames. Beside it the ffmpeg program
// decoding the same files, delaying each to its cell's start and mixing them to a null output. Prints both times,
// the ratio, and the time of one 8192-frame buffer (371 ms of sound), whose budget is 5 ms.
#include "document/media/AS_SoundCol.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundData.h"
#include "document/media/MMX_SoundTrackDataIterator.h"
#include "foundation/files/PL_FileSpec.h"

#include "RatioReporter.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Times the project's mixer against an ffmpeg process on one scene of overlapping sound cells. A
// fixture, made on first use and shared by both benchmarks, generates the two sound files and the
// cells placed over them. One benchmark pulls the mixer until it runs dry, the other hands ffmpeg
// the same files with matching delays. After the runs, main turns the times into a ratio and a
// cost per buffer, then empties the fixture.
constexpr unsigned long kMixBenchRate = 22050;
constexpr int kMixBenchFps = 24;
constexpr int kMixBenchCells = 32;
constexpr int kMixBenchCellFrames = 8 * kMixBenchFps;
constexpr int kMixBenchSpacing = 40;
constexpr unsigned long kMixBenchBuffer = 8192;

void MixBenchRun(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(300000) || process.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + " failed: " + arguments.join(' ').toStdString());
}

struct MixBenchFixture
{
    QTemporaryDir folder;
    std::vector<QString> files;
    // Owns the sound buffers; the column's entries are built from raw pointers to them, so the
    // column must not be used once these are cleared.
    std::vector<std::unique_ptr<MMX_SoundBuffer>> buffers;
    AS_SoundCol column;
};

MixBenchFixture& TheMixBenchFixture()
{
    static MixBenchFixture fixture;
    // A filled file list marks the fixture as built, and it stays filled after main clears the
    // buffers.
    if (!fixture.files.empty())
        return fixture;
    QDir const folder(fixture.folder.path());
    QString const wav = folder.filePath("cell.wav");
    QString const mp3 = folder.filePath("cell.mp3");
    // One sine per channel, 440 Hz left and 660 Hz right, scaled to 0.3 so that overlapping cells
    // leave headroom.
    MixBenchRun("sox", {"-n", "-r", "44100", "-b", "16", "-c", "2", wav, "synth", "8", "sine", "440", "sine", "660",
                        "vol", "0.3"});
    MixBenchRun("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=f=550:d=8:r=44100", "-ac", "2", "-c:a",
                           "libmp3lame", "-b:a", "128k", mp3});
    for (int i = 0; i < kMixBenchCells; ++i) {
        QString const path = i % 2 ? mp3 : wav;
        UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
        if (!sound->ImportFile_priv(PL_FileSpec(path.toUtf8().constData()), UT_String(i % 2 ? "cell.mp3" : "cell.wav")))
            throw std::runtime_error("the sound cannot be read");
        MMX_SoundBufferDesc desc;
        // The stop time is in seconds and must match the frame span: cell 1 covers frames 40 to
        // 232, which is 192 frames or 8 s. With starts 40 frames apart, up to five cells sound at
        // once.
        desc.m_stopTime = 8;
        desc.m_startFrame = static_cast<std::uint32_t>(i * kMixBenchSpacing);
        desc.m_stopFrame = desc.m_startFrame + kMixBenchCellFrames;
        fixture.buffers.push_back(MMX_SoundBuffer::Create(sound, desc));
        fixture.column.emplace_back(fixture.buffers.back().get());
        fixture.files.push_back(path);
    }
    return fixture;
}

void BM_MixSceneSound(benchmark::State& state)
{
    MixBenchFixture& f = TheMixBenchFixture();
    std::vector<std::int16_t> buffer(2 * kMixBenchBuffer);
    std::int64_t buffers = 0;
    for (auto _ : state) {
        // A mixer is made in every iteration because pulling uses it up, so its setup is part of
        // the measured time.
        MMX_SoundTrackDataIterator mixer(true, kMixBenchRate, 16, 2, kMixBenchFps);
        mixer.AddBuffers(f.column);
        mixer.Begin(kMixBenchRate, 16, 2);
        // The count is set back to a whole buffer before each pull, since the call can leave a
        // shorter one in it.
        for (unsigned long frames = kMixBenchBuffer; mixer.FillNextBuffer(buffer.data(), frames);
             frames = kMixBenchBuffer)
            ++buffers;
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["buffers"] = benchmark::Counter(double(buffers) / double(state.iterations()));
}
BENCHMARK(BM_MixSceneSound)->Unit(benchmark::kMillisecond);

void BM_FfmpegMixSceneSound(benchmark::State& state)
{
    MixBenchFixture& f = TheMixBenchFixture();
    QStringList arguments{"-v", "error"};
    QString graph;
    for (int i = 0; i < kMixBenchCells; ++i) {
        arguments << "-i" << f.files[std::size_t(i)];
        // Milliseconds, multiplied before dividing to keep precision: cell 1 gives 40000 / 24 =
        // 1666.
        int const delay = i * kMixBenchSpacing * 1000 / kMixBenchFps;
        graph += QString("[%1]adelay=%2:all=1[d%1];").arg(i).arg(delay);
    }
    for (int i = 0; i < kMixBenchCells; ++i)
        graph += QString("[d%1]").arg(i);
    // Without normalize=0, amix would scale the inputs down instead of plainly adding them.
    graph += QString("amix=inputs=%1:normalize=0,aresample=%2").arg(kMixBenchCells).arg(kMixBenchRate);
    arguments << "-filter_complex" << graph << "-ac"
              << "2"
              << "-f"
              << "null"
              << "-";
    for (auto _ : state)
        MixBenchRun("ffmpeg", arguments);
}
BENCHMARK(BM_FfmpegMixSceneSound)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const int result = RunWithRatios(argc, argv, [](RatioReporter const& reporter) {
        double const ours = reporter.TimeOf("BM_MixSceneSound");
        PrintRatio("a minute of 32 cells mixed", ours, "ffmpeg", reporter.TimeOf("BM_FfmpegMixSceneSound"));
        // 60 s and the last cell's tail at 22050 Hz, in buffers of 8192 frames.
        double const buffers = double((kMixBenchCells - 1) * kMixBenchSpacing + kMixBenchCellFrames) * kMixBenchRate /
                               kMixBenchFps / kMixBenchBuffer;
        // The scene spans 1432 frames, about 160.6 buffers, so 160 ms a run prints roughly 1 ms.
        // The division relies on the benchmark reporting in milliseconds.
        if (ours > 0)
            std::printf("one 8192-frame buffer: %.2f ms (budget 5 ms)\n", ours / buffers);
    });
    // Static objects are destroyed after main returns; the sound buffers must go earlier, while
    // the registry of buffers still exists.
    TheMixBenchFixture().buffers.clear();
    return result;
}
