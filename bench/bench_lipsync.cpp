// Lip-sync detection of a minute of speech, as the exposure sheet runs it: a sound cell playing the committed 20-second
// recording of an English voice three times over (60 s at 8000 Hz), read by the cell reader, decoded chunk by chunk
// by the recogniser with the built-in mouth models and written into the cell at 24 frames a second. Beside it the
// allphone decoder of an independent recogniser (pocketsphinx with its US English models, when installed) finds the
// phones of the same minute, upsampled to the 16 kHz its models want, in one utterance. Prints both times, the ratio
// and our time against the budget of 2 s per minute of speech.
#include "document/lipsync/LipSyncAlgorithm.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundData.h"
#include "document/scene/AS_DopeSheetSoundCell.h"
#include "foundation/files/PL_FileSpec.h"

#include "RatioReporter.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#ifdef QD_HAVE_POCKETSPHINX
#include <pocketsphinx.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kRepeats = 3;
constexpr double kSeconds = 60.0;
constexpr double kFps = 24.0;
constexpr double kBudgetMs = 2000.0;
constexpr int kWavHeader = 44;

// The recording's 8 kHz samples, three times over.
std::vector<std::int16_t> const& Minute()
{
    static std::vector<std::int16_t> const minute = [] {
        QFile file(QStringLiteral(QD_TEST_DATA_DIR "/lipsync/en029-m7.wav"));
        std::vector<std::int16_t> samples;
        if (!file.open(QIODevice::ReadOnly))
            return samples;
        QByteArray const bytes = file.readAll().mid(kWavHeader);
        std::vector<std::int16_t> once(static_cast<std::size_t>(bytes.size()) / 2);
        std::memcpy(once.data(), bytes.constData(), once.size() * 2);
        for (int r = 0; r < kRepeats; ++r)
            samples.insert(samples.end(), once.begin(), once.end());
        return samples;
    }();
    return minute;
}

void PutLittleEndian(QByteArray& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

// The minute as a 16-bit mono WAV file.
bool WriteMinute(QString const& path)
{
    std::vector<std::int16_t> const& samples = Minute();
    auto const dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    QByteArray wav("RIFF");
    PutLittleEndian(wav, 36 + dataBytes, 4);
    wav.append("WAVEfmt ");
    PutLittleEndian(wav, 16, 4);
    PutLittleEndian(wav, 1, 2);
    PutLittleEndian(wav, 1, 2);
    PutLittleEndian(wav, 8000, 4);
    PutLittleEndian(wav, 16000, 4);
    PutLittleEndian(wav, 2, 2);
    PutLittleEndian(wav, 16, 2);
    wav.append("data");
    PutLittleEndian(wav, dataBytes, 4);
    wav.append(reinterpret_cast<char const*>(samples.data()), static_cast<qsizetype>(dataBytes));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(wav) == wav.size();
}

void BM_LipSyncDetection(benchmark::State& state)
{
    QTemporaryDir const scratch;
    QString const path = scratch.filePath(QStringLiteral("minute.wav"));
    if (Minute().empty() || !WriteMinute(path)) {
        state.SkipWithError("the recording cannot be read");
        return;
    }
    UT_SharedPtr<MMX_SoundData> const sound(new MMX_SoundData());
    if (!sound->ImportFile_priv(PL_FileSpec(path.toUtf8().constData()), UT_String("minute.wav"))) {
        state.SkipWithError("the minute cannot be imported");
        return;
    }
    MMX_SoundBufferDesc desc;
    desc.m_stopTime = static_cast<float>(kSeconds);
    desc.m_stopFrame = static_cast<std::uint32_t>(kSeconds * kFps);
    std::unique_ptr<MMX_SoundBuffer> const buffer = MMX_SoundBuffer::Create(sound, desc);
    AS_DopeSheetSoundCell cell(buffer.get());
    for (auto _ : state) {
        LipSyncAlgorithm::ComputeLipSync(&cell, kFps, nullptr);
        if (cell.GetMouthCodes().size() < static_cast<std::size_t>(kSeconds * kFps) - 1)
            state.SkipWithError("the minute was not decoded");
        benchmark::DoNotOptimize(cell.GetMouthCodes().data());
    }
}
BENCHMARK(BM_LipSyncDetection)->Unit(benchmark::kMillisecond);

#ifdef QD_HAVE_POCKETSPHINX

// The minute at 16 kHz: each sample, then the mean of it and the next.
std::vector<std::int16_t> Upsampled()
{
    std::vector<std::int16_t> const& minute = Minute();
    std::vector<std::int16_t> out;
    out.reserve(minute.size() * 2);
    for (std::size_t i = 0; i < minute.size(); ++i) {
        int const next = i + 1 < minute.size() ? minute[i + 1] : minute[i];
        out.push_back(minute[i]);
        out.push_back(static_cast<std::int16_t>((minute[i] + next) / 2));
    }
    return out;
}

void BM_PocketsphinxAllphone(benchmark::State& state)
{
    std::vector<std::int16_t> const samples = Upsampled();
    cmd_ln_t* const config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", QD_POCKETSPHINX_MODELDIR "/en-us/en-us",
                                         "-allphone", QD_POCKETSPHINX_MODELDIR "/en-us/en-us-phone.lm.bin", "-lw",
                                         "2.0", "-beam", "1e-20", "-pbeam", "1e-20", "-logfn", "/dev/null", nullptr);
    ps_decoder_t* const decoder = config ? ps_init(config) : nullptr;
    if (!decoder) {
        state.SkipWithError("pocketsphinx's models cannot be loaded");
        if (config)
            cmd_ln_free_r(config);
        return;
    }
    for (auto _ : state) {
        ps_start_utt(decoder);
        ps_process_raw(decoder, samples.data(), samples.size(), FALSE, TRUE);
        ps_end_utt(decoder);
        int phones = 0;
        for (ps_seg_t* seg = ps_seg_iter(decoder); seg; seg = ps_seg_next(seg))
            ++phones;
        if (phones == 0)
            state.SkipWithError("no phones decoded");
        benchmark::DoNotOptimize(phones);
    }
    ps_free(decoder);
    cmd_ln_free_r(config);
}
// Minutes a run: one decode per repetition.
BENCHMARK(BM_PocketsphinxAllphone)->Unit(benchmark::kMillisecond)->Iterations(1);

#endif

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](RatioReporter const& reporter) {
        double const ours = reporter.TimeOf("BM_LipSyncDetection");
        // The yardstick runs one iteration per repetition, which its name carries.
        double const theirs = reporter.TimeOf("BM_PocketsphinxAllphone/iterations:1");
        PrintRatio("lip-sync detection of 60 s of speech", ours, "pocketsphinx allphone", theirs);
        if (ours > 0 && theirs <= 0)
            std::printf(
                "lip-sync detection: no ratio, pocketsphinx allphone did not run (not built in or filtered out)\n");
        if (ours > 0)
            std::printf("lip-sync detection: %.0f ms per minute of speech, budget %.0f ms: %s\n", ours, kBudgetMs,
                        ours <= kBudgetMs ? "within" : "over");
    });
}
