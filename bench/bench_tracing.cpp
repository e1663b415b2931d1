// Tracing a scanned drawing and fitting curves to its outlines, beside an independent tracer (when its library is
// installed) on the same picture.
#include "RatioReporter.h"
#include "graphics/bitmap/BM_Pixel1.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/fill/GR_Bitmap2Vector.h"
#include "graphics/vector/GR_BezierPath2dFitter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#ifdef QD_HAVE_POTRACE
#include "PotraceYardstick.h"
#endif

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Draws a synthetic scan once, then times tracing its outlines, tracing plus curve fitting, and,
// where potrace is available, potrace on the same ink. Drawing produces one byte per pixel, which
// Picture and OtherPicture each convert to the form their tracer takes. These are cached in
// function statics and first requested before the timed loops, so making the picture is not
// measured. Each benchmark also reports counts of what it found, and main compares the times.
constexpr int kSide = 2048;
constexpr double kFitTolerance = 1.0;

// A small deterministic generator, so that every run traces the same picture.
class Random
{
public:
    // The seed must not be zero: shifts and exclusive-ors of zero give zero, so every number would
    // be zero.
    explicit Random(uint64_t seed) : m_state(seed) {}
    uint64_t Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }
    // Dropping 11 bits leaves 53, as many as a double holds exactly, and dividing by 2^53 gives a
    // fraction from 0 up to but not including 1. A fraction of 0.5 turns the range -400 to 400
    // into 0.
    double Uniform(double lo, double hi) { return lo + (hi - lo) * double(Next() >> 11) / double(1ull << 53); }

private:
    uint64_t m_state;
};

// Ink coverage of a scanned pen drawing: thick strokes along random cubic curves whose width swells and thins,
// rough edges and scattered specks of dust.
const std::vector<uint8_t>& Drawing()
{
    static const std::vector<uint8_t> s_ink = [] {
        std::vector<uint8_t> ink(size_t(kSide) * kSide, 0);
        Random random(20240607);
        // Inks the pixels within r of the centre, visiting only the enclosing box clipped to the
        // picture. For cx = 10.4 and r = 1.2 the box spans columns 9 to 12, and the distance test
        // keeps at most 10 and 11. A centre far outside gives an empty box, and a tiny disc lying
        // between pixel positions leaves no ink.
        auto stamp = [&](double cx, double cy, double r) {
            const int x0 = std::max(0, int(cx - r)), x1 = std::min(kSide - 1, int(cx + r) + 1);
            const int y0 = std::max(0, int(cy - r)), y1 = std::min(kSide - 1, int(cy + r) + 1);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                        ink[size_t(y) * kSide + size_t(x)] = 1;
        };
        for (int stroke = 0; stroke < 160; ++stroke) {
            double px[4], py[4];
            px[0] = random.Uniform(0, kSide), py[0] = random.Uniform(0, kSide);
            // Each control point lies within 400 pixels of the previous one on either axis, so a
            // stroke may run off the picture; stamp clips it.
            for (int k = 1; k < 4; ++k) {
                px[k] = px[k - 1] + random.Uniform(-400, 400);
                py[k] = py[k - 1] + random.Uniform(-400, 400);
            }
            const double width = random.Uniform(2.0, 9.0);
            // Neighbouring control points are at most about 566 pixels apart, which limits a step
            // along the curve to 3 * 566 / 1500, about 1.13 pixels, so strokes come out
            // practically unbroken.
            const int samples = 1500;
            for (int i = 0; i <= samples; ++i) {
                const double t = double(i) / samples, s = 1.0 - t;
                const double x = s * s * s * px[0] + 3 * s * s * t * px[1] + 3 * s * t * t * px[2] + t * t * t * px[3];
                const double y = s * s * s * py[0] + 3 * s * s * t * py[1] + 3 * s * t * t * py[2] + t * t * t * py[3];
                // The sine runs from 0 at the ends to 1 in the middle, so a width of 5 gives radii
                // from 3 up to 5, before a jitter of up to 0.7. Even the thinnest case, 2.0 * 0.6
                // - 0.7, stays positive.
                stamp(x, y, width * (0.6 + 0.4 * std::sin(t * 3.14159265358979)) + random.Uniform(-0.7, 0.7));
            }
        }
        // Dust: single specks and small clumps.
        for (int speck = 0; speck < 6000; ++speck)
            stamp(random.Uniform(0, kSide), random.Uniform(0, kSide), random.Uniform(0.3, 1.6));
        // Scanner noise along the edges: a pixel next to a boundary flips now and then.
        std::vector<uint8_t> noisy = ink;
        // The outermost pixels are skipped so that all four neighbours exist.
        for (int y = 1; y + 1 < kSide; ++y)
            for (int x = 1; x + 1 < kSide; ++x) {
                const size_t i = size_t(y) * kSide + size_t(x);
                // Edges are judged on the untouched ink while flips go into the copy, so one flip
                // cannot make its neighbour count as an edge.
                const bool edge = ink[i] != ink[i + 1] || ink[i] != ink[i - 1] || ink[i] != ink[i + kSide] ||
                                  ink[i] != ink[i - kSide];
                // A random number is drawn only for edge pixels, and about one in eight of them
                // flips, gaining or losing ink.
                if (edge && random.Next() % 8 == 0)
                    noisy[i] ^= 1;
            }
        return noisy;
    }();
    return s_ink;
}

const BM_PixelMap<BM_Pixel1>& Picture()
{
    static const BM_PixelMap<BM_Pixel1> s_picture = [] {
        BM_PixelMap<BM_Pixel1> picture(kSide, kSide);
        const auto& ink = Drawing();
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                picture.SetPixelAt(unsigned(x), unsigned(y), BM_Pixel1{ink[size_t(y) * kSide + size_t(x)]});
        return picture;
    }();
    return s_picture;
}

void BM_TraceOutlines(benchmark::State& state)
{
    BM_PixelMap<BM_Pixel1> picture = Picture();
    BM_PixelMap<BM_Pixel2> flags;
    size_t outlines = 0, points = 0;
    for (auto _ : state) {
        // A fresh vector each time keeps the counts to one trace; its allocation and release are
        // part of the measured time.
        std::vector<GR_TracedEdge> edges;
        GR_Bitmap2Vector<BM_Pixel1>(picture, flags).Vectorize(edges);
        outlines = edges.size();
        points = 0;
        for (const auto& edge : edges)
            points += edge.m_path.GetNumPoints();
    }
    // Set after the loop, the counters describe the last iteration and are not totals over all of
    // them.
    state.counters["outlines"] = double(outlines);
    state.counters["points"] = double(points);
}

void BM_TraceAndFitCurves(benchmark::State& state)
{
    BM_PixelMap<BM_Pixel1> picture = Picture();
    BM_PixelMap<BM_Pixel2> flags;
    // One fitter serves every outline and iteration, so its construction is not timed.
    GR_BezierPath2dFitter fitter(
        kFitTolerance, 3, GR_BezierPath2dFitter::RecursiveMethod, GR_BezierPath2dFitter::ChordLengthParametrization,
        GR_BezierPath2dFitter::CurvatureCornerDetection, GR_BezierPath2dFitter::SubdivideLinearInterpolation,
        GR_BezierPath2dFitter::NoTangentOptimization, 3, 100.0);
    size_t outlines = 0, segments = 0;
    for (auto _ : state) {
        std::vector<GR_TracedEdge> edges;
        // Tracing is repeated inside the timed loop, so the cost of fitting alone is roughly this
        // benchmark's time less that of BM_TraceOutlines.
        GR_Bitmap2Vector<BM_Pixel1>(picture, flags).Vectorize(edges);
        outlines = edges.size();
        segments = 0;
        GR_BezierPath2d fitted;
        for (const auto& edge : edges) {
            fitter.Fit(edge.m_path, fitted, false);
            segments += fitted.GetNumBezier();
        }
    }
    state.counters["outlines"] = double(outlines);
    state.counters["segments"] = double(segments);
}

#ifdef QD_HAVE_POTRACE
// The same picture in the other tracer's bitmap.
const potrace_yardstick::Bitmap& OtherPicture()
{
    // Reads the same array as Picture, with the same row-by-row index, so both tracers see
    // identical ink.
    static const potrace_yardstick::Bitmap s_bitmap = potrace_yardstick::MakeBitmap(
        kSide, kSide, [](int x, int y) { return Drawing()[size_t(y) * kSide + size_t(x)] != 0; });
    return s_bitmap;
}

void BM_Potrace(benchmark::State& state)
{
    potrace_yardstick::Bitmap bitmap = OtherPicture();
    // There is no loop over state here; the state is handed on to the helper, which returns the
    // counts.
    const potrace_yardstick::Counts counts = potrace_yardstick::TraceEachIteration(state, bitmap);
    state.counters["outlines"] = double(counts.outlines);
    state.counters["segments"] = double(counts.segments);
}
#endif

} // namespace

BENCHMARK(BM_TraceOutlines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceAndFitCurves)->Unit(benchmark::kMillisecond);
#ifdef QD_HAVE_POTRACE
BENCHMARK(BM_Potrace)->Unit(benchmark::kMillisecond);
#endif

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        // This lookup is compiled in even without QD_HAVE_POTRACE, when no benchmark of that name
        // is registered, so both lines below depend on what TimeOf returns for a name that has not
        // run.
        double const potrace = times.TimeOf("BM_Potrace");
        PrintRatio("outlines", times.TimeOf("BM_TraceOutlines"), "potrace", potrace);
        PrintRatio("outlines and curves", times.TimeOf("BM_TraceAndFitCurves"), "potrace", potrace);
    });
}
