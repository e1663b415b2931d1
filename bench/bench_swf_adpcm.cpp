// Three minutes of 22050 Hz stereo (a tone under noise, fixed seed) coded for an SWF movie: by our ADPCM coder with
// 5-bit codes, as the exporter writes every sound it converts, and by libavcodec's adpcm_swf encoder (4-bit codes,
// one block a packet) as the yardstick. Both are decoded by libavcodec afterwards; besides the times and their ratio
// the program prints each coding's size and its signal-to-noise ratio against the original. Budget: an SNR not below
// libavcodec's, at most twice its time.
#include "document/flash/FL_Adpcm.h"
#include "document/flash/support/SwfAdpcmReference.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kAdpcmBenchRate = 22050;
constexpr std::size_t kAdpcmBenchFrames = std::size_t{180} * kAdpcmBenchRate;

std::vector<std::int16_t> const& AdpcmBenchSignal()
{
    static std::vector<std::int16_t> const signal = [] {
        std::mt19937 random(2026);
        std::normal_distribution<double> noise(0.0, 1500.0);
        std::vector<std::int16_t> samples;
        samples.reserve(kAdpcmBenchFrames * 2);
        for (std::size_t i = 0; i < kAdpcmBenchFrames; ++i)
            for (int channel = 0; channel < 2; ++channel) {
                double const t = static_cast<double>(i) / kAdpcmBenchRate;
                double const value = 9000 * std::sin(2 * M_PI * (440.0 + 110 * channel) * t) + noise(random);
                samples.push_back(static_cast<std::int16_t>(std::clamp(value, -32768.0, 32767.0)));
            }
        return samples;
    }();
    return signal;
}

std::vector<std::uint8_t> AdpcmBenchOurs()
{
    std::vector<std::int16_t> const& signal = AdpcmBenchSignal();
    std::vector<std::uint8_t> out(kAdpcmBenchFrames * 2 + 6);
    FL_Adpcm encoder(true, 5);
    out.resize(encoder.Compress(signal.data(), out.data(), static_cast<unsigned int>(kAdpcmBenchFrames)));
    return out;
}

void BM_OursAdpcm5(benchmark::State& state)
{
    AdpcmBenchSignal();
    for (auto _ : state)
        benchmark::DoNotOptimize(AdpcmBenchOurs());
}
BENCHMARK(BM_OursAdpcm5)->Unit(benchmark::kMillisecond);

void BM_LibavcodecAdpcm4(benchmark::State& state)
{
    AdpcmBenchSignal();
    for (auto _ : state)
        benchmark::DoNotOptimize(SwfAdpcmReference::Encode(AdpcmBenchSignal(), 2, kAdpcmBenchRate));
}
BENCHMARK(BM_LibavcodecAdpcm4)->Unit(benchmark::kMillisecond);

void AdpcmBenchPrintQuality()
{
    std::vector<std::uint8_t> const ours = AdpcmBenchOurs();
    std::vector<std::int16_t> const oursDecoded = SwfAdpcmReference::Decode(ours, 2, kAdpcmBenchRate);
    std::size_t theirsSize = 0;
    std::vector<std::int16_t> theirsDecoded;
    for (std::vector<std::uint8_t> const& packet : SwfAdpcmReference::Encode(AdpcmBenchSignal(), 2, kAdpcmBenchRate)) {
        theirsSize += packet.size();
        std::vector<std::int16_t> const decoded = SwfAdpcmReference::Decode(packet, 2, kAdpcmBenchRate);
        theirsDecoded.insert(theirsDecoded.end(), decoded.begin(), decoded.end());
    }
    std::printf("5-bit ours: %zu bytes, SNR %.1f dB; 4-bit libavcodec: %zu bytes, SNR %.1f dB\n", ours.size(),
                SwfAdpcmReference::Snr(AdpcmBenchSignal(), oursDecoded), theirsSize,
                SwfAdpcmReference::Snr(AdpcmBenchSignal(), theirsDecoded));
}

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](RatioReporter const& reporter) {
        PrintRatio("three minutes of stereo coded", reporter.TimeOf("BM_OursAdpcm5"), "libavcodec",
                   reporter.TimeOf("BM_LibavcodecAdpcm4"));
        AdpcmBenchPrintQuality();
    });
}
