// Resampling a 2000-frame motion path: the Kochanek-Bartels path with its velocity timing, beside plain code that
// does the same job the textbook way (uniform Catmull-Rom segments, then one arc-length lookup per frame).
#include "RatioReporter.h"

#include "document/motion/C3DPoint.h"
#include "document/motion/CCatmullCurve.h"
#include "document/motion/CCatmullPoint.h"
#include "document/motion/CFunctionBox.h"
#include "document/motion/CInterpolation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// 41 keys make 40 segments, and 40 steps in a segment give the plain version 1601 samples,
// counting the starting point.
constexpr int kFrames = 2000;
constexpr int kKeys = 41;
constexpr int kStepsPerSegment = 40;

// Both benchmarks take their keys from here, so they resample the same path. x grows by 10 a key
// up to 400, while y and z swing within 50 and 20 of zero.
C3DPoint KeyPosition(int k)
{
    return C3DPoint(static_cast<float>(k * 10), static_cast<float>(std::sin(k * 0.7) * 50.0),
                    static_cast<float>(std::cos(k * 0.3) * 20.0));
}

// The product comes before the integer division, so key 40 lands exactly on frame 1999; dividing
// first would give 49 frames a key and end at 1960. Key 1 falls on 49 and key 2 on 99, so the gaps
// are 49 or 50 frames.
int KeyFrame(int k)
{
    return k * (kFrames - 1) / (kKeys - 1);
}

struct Path
{
    Path() : velocity(std::make_unique<CInterpolation>(0, 0.0, static_cast<short>(kFrames - 1), 100.0))
    {
        curve.SetVelocityFunction(&velocity);
        for (int k = 0; k < kKeys; ++k) {
            auto key = std::make_unique<CCatmullPoint>(true, true, 0.0f, 0.0f, 0.0f);
            key->SetPoint(KeyPosition(k));
            key->SetFrame(KeyFrame(k));
            curve.InsertPoint(std::move(key));
        }
        curve.Resequence();
    }

    // Declared before the curve, which is given its address: members are destroyed in reverse
    // order, so the function outlives the curve.
    CFunctionBox velocity;
    CCatmullCurve curve;
};

void BM_CatmullCurveResample(benchmark::State& state)
{
    Path path;
    for (auto _ : state) {
        path.curve.DiscretizeCurve(true);
        benchmark::DoNotOptimize(path.curve.GetDiscretizedCurve().GetNumberOfFramePoints());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_CatmullCurveResample)->Unit(benchmark::kMicrosecond);

using Vec = std::array<double, 3>;

Vec ToVec(const C3DPoint& p)
{
    return {p.GetX(), p.GetY(), p.GetZ()};
}

// Uniform Catmull-Rom samples of all segments, the cumulated arc length, then for every frame the position at an
// even share of the length between its two keys.
void BM_PlainCatmullRomResample(benchmark::State& state)
{
    std::vector<Vec> keys;
    for (int k = 0; k < kKeys; ++k)
        keys.push_back(ToVec(KeyPosition(k)));
    std::vector<Vec> samples;
    std::vector<double> lengths;
    std::vector<Vec> frames;
    for (auto _ : state) {
        // Clearing keeps the capacity, so later iterations do not pay for growing the vectors
        // again.
        samples.clear();
        lengths.clear();
        frames.clear();
        samples.push_back(keys[0]);
        lengths.push_back(0.0);
        for (int k = 0; k + 1 < kKeys; ++k) {
            // The outer neighbours are clamped at the ends: segment 0 uses key 0 twice and segment
            // 39 uses key 40 twice.
            const Vec& p0 = keys[static_cast<std::size_t>(std::max(k - 1, 0))];
            const Vec& p1 = keys[static_cast<std::size_t>(k)];
            const Vec& p2 = keys[static_cast<std::size_t>(k + 1)];
            const Vec& p3 = keys[static_cast<std::size_t>(std::min(k + 2, kKeys - 1))];
            // Starts at 1 because t = 0 is the last sample of the segment before. Sample k * 40 is
            // therefore key k, which the lookup below relies on.
            for (int s = 1; s <= kStepsPerSegment; ++s) {
                double const t = static_cast<double>(s) / kStepsPerSegment;
                Vec point;
                for (int i = 0; i < 3; ++i) {
                    point[i] =
                        0.5 * (2 * p1[i] + (-p0[i] + p2[i]) * t + (2 * p0[i] - 5 * p1[i] + 4 * p2[i] - p3[i]) * t * t +
                               (-p0[i] + 3 * p1[i] - 3 * p2[i] + p3[i]) * t * t * t);
                }
                // Refers into samples, so the length must be taken before the push_back below,
                // which may move the storage.
                const Vec& last = samples.back();
                lengths.push_back(lengths.back() + std::sqrt((point[0] - last[0]) * (point[0] - last[0]) +
                                                             (point[1] - last[1]) * (point[1] - last[1]) +
                                                             (point[2] - last[2]) * (point[2] - last[2])));
                samples.push_back(point);
            }
        }
        for (int frame = 0; frame < kFrames; ++frame) {
            // Finds the segment holding the frame and stops at 39, so frame 1999 gets share 1 of
            // the last segment. Frame 74 lies in segment 1: (74 - 49) / (99 - 49) = 0.5, half the
            // arc length between samples 40 and 80.
            int k = 0;
            while (k + 2 < kKeys && KeyFrame(k + 1) <= frame)
                ++k;
            double const share = static_cast<double>(frame - KeyFrame(k)) / (KeyFrame(k + 1) - KeyFrame(k));
            std::size_t const first = static_cast<std::size_t>(k) * kStepsPerSegment;
            double const target = lengths[first] + share * (lengths[first + kStepsPerSegment] - lengths[first]);
            auto const it =
                std::lower_bound(lengths.begin() + static_cast<std::ptrdiff_t>(first), lengths.end(), target);
            // Frame 0 has target 0 and finds entry 0; raising it to 1 keeps b - 1 valid, and the
            // weight of 0 still yields the first sample.
            std::size_t const b = std::max<std::size_t>(static_cast<std::size_t>(it - lengths.begin()), 1);
            double const gap = lengths[b] - lengths[b - 1];
            // Two coinciding samples leave no length between them; the weight 0 avoids dividing by
            // zero.
            double const w = gap > 0.0 ? (target - lengths[b - 1]) / gap : 0.0;
            Vec position;
            for (int i = 0; i < 3; ++i)
                position[i] = samples[b - 1][i] + (samples[b][i] - samples[b - 1][i]) * w;
            frames.push_back(position);
        }
        benchmark::DoNotOptimize(frames.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_PlainCatmullRomResample)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        // The names must match the registered functions. The check for positive times also guards
        // the division by plain.
        double const ours = times.TimeOf("BM_CatmullCurveResample");
        double const plain = times.TimeOf("BM_PlainCatmullRomResample");
        if (ours > 0 && plain > 0)
            std::printf("%d-frame path resample: %.1f us, plain Catmull-Rom: %.1f us, ratio %.2f\n", kFrames, ours,
                        plain, ours / plain);
    });
}
