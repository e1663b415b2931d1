// The waveform of a sound (1500 pairs a second, decoded from the sound's bytes in memory) beside the ffmpeg program
// resampling the same file to 1500 Hz, per minute of audio. Prints how many times the program's time ours takes.
#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundData.h"
#include "document/media/MMX_SoundWriter.h"

#include "RatioReporter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <stdexcept>
#include <string>

namespace {

// Compares two ways of reducing the same minute of stereo sound to 1500 values a second, once from
// WAV and once from MP3. The fixture is built on first use and holds each sound twice: as bytes in
// memory for our import, and as a file on disk for the ffmpeg program. Benchmark argument 0
// selects the WAV and 1 the MP3, and main pairs the results by that number. ffmpeg has to be
// installed even to time our side alone, since it encodes the MP3, and its own timings include
// starting the process.
constexpr unsigned long kRate = 44100;
constexpr unsigned long kSeconds = 60;

// The temporary folder is deleted together with this object, so the fixture must outlive each
// ffmpeg run that reads from it.
struct Fixture
{
    QTemporaryDir folder;
    std::map<std::string, QByteArray> bytes; // by file name
};

QByteArray Run(QStringList const& arguments)
{
    QProcess process;
    process.start("ffmpeg", arguments);
    // The limit is five minutes, in milliseconds. A failed start, a timeout and a non-zero exit
    // code all end in the same exception.
    if (!process.waitForStarted() || !process.waitForFinished(300000) || process.exitCode() != 0)
        throw std::runtime_error("ffmpeg failed: " + arguments.join(' ').toStdString());
    return process.readAllStandardOutput();
}

Fixture& TheFixture()
{
    static Fixture fixture = [] {
        Fixture f;
        // A minute of stereo music-like sound: two drifting tones over noise.
        MMX_SoundWriter writer(false, kRate, 16, 2);
        std::mt19937 random(5);
        std::uniform_int_distribution<int> noise(-2000, 2000);
        // One second of interleaved left and right samples, refilled for each second of the sound.
        std::vector<std::int16_t> samples(kRate * 2);
        for (unsigned long second = 0; second < kSeconds; ++second) {
            for (unsigned long i = 0; i < kRate; ++i) {
                // Time runs on across the seconds, so the tones do not jump where one block meets
                // the next.
                double const t = double(second * kRate + i) / kRate;
                // The left tone's phase grows with (220 + t) * t, so its frequency climbs from 220
                // Hz to 340 Hz over the minute, while the right stays at 330 Hz. The peak is 12000
                // + 2000 = 14000, well within 16 bits.
                samples[2 * i] = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * (220 + t) * t) + noise(random));
                samples[2 * i + 1] = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 330 * t) + noise(random));
            }
            // The count is in stereo frames: kRate of them, though the buffer holds twice as many
            // values.
            writer.AddSamples(reinterpret_cast<unsigned char const*>(samples.data()), kRate);
        }
        unsigned long size = 0;
        unsigned char const* const image = writer.GetData(size);
        // QByteArray copies the bytes here, so the fixture does not depend on the writer's memory
        // after the lambda returns.
        f.bytes["minute.wav"] = QByteArray(reinterpret_cast<char const*>(image), static_cast<qsizetype>(size));
        QString const wav = f.folder.filePath("minute.wav");
        QFile file(wav);
        if (!file.open(QIODevice::WriteOnly) || file.write(f.bytes["minute.wav"]) != qint64(size))
            throw std::runtime_error("cannot write the test sound");
        // Closing flushes the file, so that ffmpeg reads all of it.
        file.close();
        Run({"-v", "error", "-y", "-i", wav, "-c:a", "libmp3lame", "-b:a", "192k", f.folder.filePath("minute.mp3")});
        QFile mp3(f.folder.filePath("minute.mp3"));
        if (!mp3.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the mp3 sound");
        f.bytes["minute.mp3"] = mp3.readAll();
        return f;
    }();
    return fixture;
}

char const* NameOf(benchmark::State const& state)
{
    return state.range(0) == 0 ? "minute.wav" : "minute.mp3";
}

void BM_WaveForm(benchmark::State& state)
{
    // Fetched before the loop, so that making and encoding the sound is not timed.
    QByteArray const& bytes = TheFixture().bytes.at(NameOf(state));
    for (auto _ : state) {
        // A new sound object for each pass, so that import and decoding are repeated and no
        // earlier waveform can be reused.
        UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
        if (!sound->ImportFile_priv(bytes.constData(), static_cast<unsigned long>(bytes.size()),
                                    UT_String(NameOf(state))))
            throw std::runtime_error("import failed");
        MMX_SoundBuffer buffer(sound);
        // At least 60 * 1500 = 90,000 entries are required; a waveform cut short would otherwise
        // pass for a fast one.
        if (!buffer.ComputeWaveForm(nullptr) || sound->GetWaveForm()->size() < kSeconds * 1500)
            throw std::runtime_error("waveform failed");
        benchmark::DoNotOptimize(sound->GetWaveForm()->data());
    }
    state.SetLabel(NameOf(state));
}
BENCHMARK(BM_WaveForm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FfmpegTo1500Hz(benchmark::State& state)
{
    QString const path = TheFixture().folder.filePath(NameOf(state));
    for (auto _ : state) {
        QByteArray const out = Run({"-v", "error", "-i", path, "-ar", "1500", "-ac", "2", "-f", "s16le", "-"});
        // Each output frame is two channels of two bytes, so a minute is at least 60 * 1500 * 4 =
        // 360,000 bytes.
        if (out.size() < qsizetype(kSeconds * 1500 * 4))
            throw std::runtime_error("ffmpeg gave too little");
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetLabel(NameOf(state));
}
BENCHMARK(BM_FfmpegTo1500Hz)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](RatioReporter const& reporter) {
        for (char const* arg : {"0", "1"}) {
            // The argument is part of the benchmark's registered name, as in "BM_WaveForm/0".
            double const ours = reporter.TimeOf(std::string("BM_WaveForm/") + arg);
            double const theirs = reporter.TimeOf(std::string("BM_FfmpegTo1500Hz/") + arg);
            // A line is printed only when both times are above zero, which also keeps the ratio
            // from dividing by zero.
            if (ours > 0 && theirs > 0)
                std::printf("waveform per minute of %s: %.2f ms, ffmpeg -ar 1500: %.2f ms, ratio %.2f\n",
                            arg[0] == '0' ? "WAV" : "MP3", ours, theirs, ours / theirs);
        }
    });
}
