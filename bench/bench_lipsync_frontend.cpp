// The speech front end of lip-sync detection (LipSyncEnc, then SpOp's deltas and accelerations) over 60 s of
// speech-like sound at 8 kHz, beside FFTW doing the same 5998 real 256-point transforms that the front end's FFTs
// do. Prints both times, the ratio, and the time per minute of speech against the budget of 100 ms.
#include "document/lipsync/DataFile.h"
#include "document/lipsync/LS_FrontEnd.h"
#include "document/lipsync/LS_SpeechIO.h"
#include "document/lipsync/LipsyncMemoryManager.h"
#include "lipsync/SyntheticSpeech.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kSamples = 60 * 8000;
constexpr int kFrames = (kSamples - 200) / 80 + 1; // 5998
constexpr int kFftSize = 256;

std::vector<std::int16_t> const& Speech()
{
    static std::vector<std::int16_t> const samples = SyntheticSpeech(kSamples, 2024);
    return samples;
}

void BM_FrontEnd(benchmark::State& state)
{
    std::vector<std::int16_t> const& samples = Speech();
    for (auto _ : state) {
        LipsyncMemoryManager memory;
        LS::DataFile file;
        LS::LipSyncEnc(samples.data(), 2 * kSamples, &file);
        LS::SpOp(&file);
        if (file.nSamples != kFrames)
            state.SkipWithError("wrong number of frames");
        benchmark::DoNotOptimize(file.data);
    }
}
BENCHMARK(BM_FrontEnd)->Unit(benchmark::kMillisecond);

void BM_FftwTransforms(benchmark::State& state)
{
    std::vector<std::int16_t> const& samples = Speech();
    float* const in = fftwf_alloc_real(kFftSize);
    fftwf_complex* const out = fftwf_alloc_complex(kFftSize / 2 + 1);
    fftwf_plan const plan = fftwf_plan_dft_r2c_1d(kFftSize, in, out, FFTW_MEASURE);
    for (auto _ : state) {
        for (int t = 0; t < kFrames; ++t) {
            for (int i = 0; i < 200; ++i)
                in[i] = samples[std::size_t(t * 80 + i)];
            for (int i = 200; i < kFftSize; ++i)
                in[i] = 0;
            fftwf_execute(plan);
            benchmark::DoNotOptimize(out[1][0]);
        }
    }
    fftwf_destroy_plan(plan);
    fftwf_free(out);
    fftwf_free(in);
}
BENCHMARK(BM_FftwTransforms)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](RatioReporter const& reporter) {
        double const ours = reporter.TimeOf("BM_FrontEnd");
        double const fftw = reporter.TimeOf("BM_FftwTransforms");
        if (ours > 0 && fftw > 0) {
            std::printf("front end of 60 s: %.2f ms; FFTW's 5998 transforms: %.2f ms; ratio %.1f\n", ours, fftw,
                        ours / fftw);
            std::printf("per minute of speech: %.2f ms (budget 100 ms): %s\n", ours, ours <= 100 ? "within" : "OVER");
        }
    });
}
