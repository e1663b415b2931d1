// Filling traced outlines: our monotone-polygon triangulation beside GLU's tessellator on the same outlines, and the
// growth of crossing resolution with the number of points.
//
// The traced outline is the pixel-edge outline of a bitmap of blobs with holes (as the bitmap tracer produces: only
// the corners, diagonal pixel contacts as shared corners). The ribbon is one self-crossing path of two zigzags whose
// segments cross their counterparts, so its crossings grow with its points.

#include "RatioReporter.h"
#include "graphics/fill/GR_QDTriangulation.h"
#include "graphics/fill/GluTessellation.h"
#include "graphics/fill/TracedBlobs.h"
#include "graphics/fill/TriangulationTestSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace {

using traced_blobs::Outline;
using traced_blobs::Path;
using triangulation_test::Fill;
using triangulation_test::ToGlu;

std::size_t PointCount(const Outline& outline)
{
    std::size_t count = 0;
    for (const Path& path : outline)
        count += path.size();
    return count;
}

// The traced outline of the smallest blob bitmap that has at least `points` corners.
const Outline& TracedOutline(int points)
{
    static std::map<int, Outline> cache;
    auto it = cache.find(points);
    if (it != cache.end())
        return it->second;
    int size = 16;
    Outline outline = traced_blobs::Trace(traced_blobs::Blobs(size), size);
    while (PointCount(outline) < static_cast<std::size_t>(points)) {
        size += 4;
        outline = traced_blobs::Trace(traced_blobs::Blobs(size), size);
    }
    return cache.emplace(points, std::move(outline)).first->second;
}

// One path: a zigzag to the right, then a zigzag back shifted by half a step, crossing the first at every step.
Outline Ribbon(int points)
{
    Path path;
    const int half = points / 2;
    for (int i = 0; i < half; ++i)
        path.emplace_back(i * 4.0, (i % 2 ? 10.0 : -10.0) + 0.25 * std::sin(i * 0.7));
    for (int i = half - 1; i >= 0; --i)
        path.emplace_back(i * 4.0 + 2.0, (i % 2 ? 10.0 : -10.0) + 0.25 * std::cos(i * 0.3));
    return {path};
}

// Exposes the crossing resolution on its own.
class CrossingResolution : public GR_QDTriangulation
{
public:
    using GR_QDTriangulation::ResolveIntersections;
};

void RunTriangulation(benchmark::State& state, const Outline& outline)
{
    GR_QDTriangulation triangulation;
    bool complete = true;
    for (auto _ : state) {
        Fill(triangulation, outline);
        complete = triangulation.Triangulate() && complete;
        benchmark::DoNotOptimize(triangulation.Triangles().data());
    }
    state.counters["points"] = static_cast<double>(PointCount(outline));
    state.counters["paths"] = static_cast<double>(outline.size());
    state.counters["triangles"] = static_cast<double>(triangulation.Triangles().size());
    state.counters["added"] =
        static_cast<double>(triangulation.PointCollection().Size()) - static_cast<double>(PointCount(outline));
    state.counters["complete"] = complete ? 1 : 0;
}

void RunGlu(benchmark::State& state, const Outline& outline)
{
    const glu_reference::Outline input = ToGlu(outline);
    glu_reference::Tessellator tessellator;
    std::size_t triangles = 0;
    for (auto _ : state) {
        triangles = tessellator.Run(input).triangles.size();
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["points"] = static_cast<double>(PointCount(outline));
    state.counters["triangles"] = static_cast<double>(triangles);
}

void RunResolution(benchmark::State& state, const Outline& outline)
{
    CrossingResolution resolution;
    for (auto _ : state) {
        state.PauseTiming();
        Fill(resolution, outline);
        state.ResumeTiming();
        resolution.ResolveIntersections();
    }
    const double points = static_cast<double>(PointCount(outline));
    state.counters["points"] = points;
    state.counters["added"] = static_cast<double>(resolution.PointCollection().Size()) - points;
    state.SetComplexityN(static_cast<benchmark::IterationCount>(points));
}

void BM_TriangulateTracedOutline(benchmark::State& state)
{
    RunTriangulation(state, TracedOutline(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_TriangulateTracedOutline)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_GluTessellateTracedOutline(benchmark::State& state)
{
    RunGlu(state, TracedOutline(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_GluTessellateTracedOutline)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_ResolveCrossingsTracedOutline(benchmark::State& state)
{
    RunResolution(state, TracedOutline(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ResolveCrossingsTracedOutline)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_ResolveCrossingsRibbon(benchmark::State& state)
{
    RunResolution(state, Ribbon(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ResolveCrossingsRibbon)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_TriangulateRibbon(benchmark::State& state)
{
    RunTriangulation(state, Ribbon(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_TriangulateRibbon)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_GluTessellateRibbon(benchmark::State& state)
{
    RunGlu(state, Ribbon(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_GluTessellateRibbon)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        for (std::string const shape : {"TracedOutline", "Ribbon"}) {
            for (std::string const size : {"1000", "5000", "20000"})
                PrintRatio(shape + " of " + size + " points", times.TimeOf("BM_Triangulate" + shape + "/" + size),
                           "GLU", times.TimeOf("BM_GluTessellate" + shape + "/" + size));
        }
    });
}
