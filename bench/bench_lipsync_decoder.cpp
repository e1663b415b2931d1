// The recogniser's decoder (MatchData) over one 16-second chunk of speech-like sound (1598 frames) with eight models
// of the built-in mouth models' shape (random valid parameters, fixed seed), beside Eigen scoring the same 672
// Gaussians per frame (8 models x 3 states x 4 streams x 7 mixtures) in a plain loop. Prints both times, the ratio,
// and the decoder's time against the budget of 150 ms per chunk.
#include "document/lipsync/DataFile.h"
#include "document/lipsync/LS_Decoder.h"
#include "document/lipsync/LS_FrontEnd.h"
#include "document/lipsync/LS_SpeechIO.h"
#include "document/lipsync/LipSyncConfigAdaptor.h"
#include "document/lipsync/LipsyncMemoryManager.h"
#include "lipsync/SyntheticSpeech.h"
#include "support/LipSyncModelStreams.h"

#include "RatioReporter.h"

#include <Eigen/Dense>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Two benchmarks share inputs that function-local statics build once, on first use: Models() makes
// the random models, Streams() serialises them for the decoder, and Frames() runs the front end
// over synthetic speech. BM_Decoder puts the streams in place through a hook, initialises the
// decoder, then refills and matches a file in each pass. BM_EigenGaussians flattens the same
// models into one list and scores it against the same frames. main finds both times by benchmark
// name, so renaming a benchmark means changing its lookup too.
constexpr int kSamples = 128000;
// Windows of 200 samples, 80 apart, give (128000 - 200) / 80 + 1 = 1597 + 1 = 1598 frames. Both
// loops step through Frames() up to this count, so it must not exceed what the front end produced.
constexpr int kFrames = 1598;
char const* const kMouths[] = {"A", "B", "C", "D", "E", "F", "G", "X"};

std::vector<LipSyncModels::Model> const& Models()
{
    static std::vector<LipSyncModels::Model> const models = [] {
        std::vector<LipSyncModels::Model> made;
        // Seeds run from 100 to 107 and the second argument from -2.0 to 1.5, so the eight models
        // differ yet are the same in every run.
        for (unsigned int m = 0; m < 8; ++m)
            made.push_back(LipSyncModels::BuiltInShape(100 + m, 0.5f * float(m) - 2.0f));
        return made;
    }();
    return models;
}

LipSyncConfigAdaptor::StreamTable const& Streams()
{
    // Starts from the built-in table and replaces only the entries of the eight mouths; model m
    // goes under kMouths[m], so the two orders must stay in step.
    static LipSyncConfigAdaptor::StreamTable const table = [] {
        LipSyncConfigAdaptor::StreamTable streams = LipSyncConfigAdaptor::BuiltInStreams();
        for (int m = 0; m < 8; ++m)
            streams[kMouths[m]] = LipSyncModels::Write(Models()[std::size_t(m)]).Bytes();
        return streams;
    }();
    return table;
}

// The MFCC_E frames of the chunk, as the front end codes them.
std::vector<float> const& Frames()
{
    static std::vector<float> const frames = [] {
        std::vector<std::int16_t> const samples = SyntheticSpeech(kSamples, 16);
        LipsyncMemoryManager memory;
        LS::DataFile file;
        // 2 * kSamples is the sound's size in bytes, at two bytes a sample.
        LS::LipSyncEnc(samples.data(), 2 * kSamples, &file);
        // The floats are copied out because file and memory both end with this lambda. Each frame
        // takes nine.
        return std::vector<float>(file.Floats(), file.Floats() + std::size_t(file.nSamples) * 9);
    }();
    return frames;
}

void BM_Decoder(benchmark::State& state)
{
    // In place before the adaptor and the decoder are set up, and until the function returns. The
    // table is static, so the pointer stays valid throughout.
    UT_Hook<LipSyncConfigAdaptor::StreamTable const*>::ScopedOverride const streams(LipSyncConfigAdaptor::StreamsHook(),
                                                                                    &Streams());
    std::vector<float> const& frames = Frames();
    LipsyncMemoryManager memory;
    LipSyncConfigAdaptor adaptor;
    // Done once, before the loop, so setting up the models is not timed.
    LS::InitDecoder(adaptor);
    for (auto _ : state) {
        LS::DataFile file;
        // 36 bytes are nine floats, the stride at which the loop below walks the frames.
        LS::SpCreate(100000, 36, LS::MFCC | LS::kHasEnergy, &file);
        for (int t = 0; t < kFrames; ++t)
            LS::PutSample(&file, t, frames.data() + 9 * t);
        std::vector<LipSincer::OneMouth_t> mouths;
        LS::MatchData(&file, mouths, nullptr);
        // Paired with each MatchData and inside the timing, so its cost counts as decoding.
        LS::DisposePLR();
        if (mouths.empty())
            state.SkipWithError("no mouths decoded");
        benchmark::DoNotOptimize(mouths.data());
    }
}
BENCHMARK(BM_Decoder)->Unit(benchmark::kMillisecond);

struct Gaussian
{
    Eigen::VectorXf mean;
    Eigen::MatrixXf inverse;
    float gConst;
    int stream;
};

void BM_EigenGaussians(benchmark::State& state)
{
    std::vector<Gaussian> gaussians;
    for (LipSyncModels::Model const& model : Models()) {
        for (auto const& stateMixtures : model.mixtures) {
            for (std::size_t s = 0; s < stateMixtures.size(); ++s) {
                for (LipSyncModels::Mixture const& mix : stateMixtures[s]) {
                    int const n = static_cast<int>(mix.mean.size());
                    // The maps only view the mixture's floats; the Gaussian's own vector and
                    // matrix copy them.
                    Gaussian g{Eigen::Map<Eigen::VectorXf const>(mix.mean.data(), n),
                               Eigen::Map<Eigen::MatrixXf const>(mix.inverse.data(), n, n), mix.gConst, int(s)};
                    gaussians.push_back(g);
                }
            }
        }
    }
    if (gaussians.size() != 672)
        state.SkipWithError("not 672 Gaussians");
    // The frames' streams in the models' layout; random values stand for the deltas, which do not change the cost.
    std::vector<float> const& frames = Frames();
    // These must equal the sizes of the means in each stream, or the subtraction below would mix
    // vectors of different lengths.
    int const widths[] = {8, 8, 8, 3};
    std::vector<Eigen::VectorXf> observation;
    for (int s = 0; s < 4; ++s)
        observation.push_back(Eigen::VectorXf::Random(widths[s]));
    // Work vectors made once, so that the loop allocates nothing.
    std::vector<Eigen::VectorXf> d;
    std::vector<Eigen::VectorXf> y;
    for (int s = 0; s < 4; ++s) {
        d.emplace_back(widths[s]);
        y.emplace_back(widths[s]);
    }
    for (auto _ : state) {
        float total = 0;
        for (int t = 0; t < kFrames; ++t) {
            // Only stream 0 follows the sound: it takes the first eight of the frame's nine
            // floats, while streams 1 to 3 keep their random values.
            std::memcpy(observation[0].data(), frames.data() + 9 * t, 8 * sizeof(float));
            for (Gaussian const& g : gaussians) {
                std::size_t const s = std::size_t(g.stream);
                // noalias writes straight into the work vectors, with no temporary; this is
                // allowed because no target appears on its own right-hand side.
                d[s].noalias() = observation[s] - g.mean;
                y[s].noalias() = g.inverse * d[s];
                total += -0.5f * (d[s].dot(y[s]) + g.gConst);
            }
        }
        // Without a use of the sum the compiler could drop the whole scoring loop.
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_EigenGaussians)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](RatioReporter const& reporter) {
        double const ours = reporter.TimeOf("BM_Decoder");
        double const eigen = reporter.TimeOf("BM_EigenGaussians");
        // Both times must be positive before one is divided by the other.
        if (ours > 0 && eigen > 0) {
            std::printf("decoding 1598 frames: %.2f ms; Eigen's 672 Gaussians a frame: %.2f ms; ratio %.2f\n", ours,
                        eigen, ours / eigen);
            std::printf("per 16-s chunk: %.2f ms (budget 150 ms): %s\n", ours, ours <= 150 ? "within" : "OVER");
        }
    });
}
