// Cubic-cubic intersection: collecting every crossing, and the first-meeting and first-gap searches on which
// contour following and gap closing rest.

#include "graphics/vector/GR_Bezier2d.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Builds a degree-3 curve with both ends closed. The scale multiplies every control point, so the
// shape stays the same and only its size changes: at scale 10 the point {100, 0} becomes {1000,
// 0}.
GR_Bezier2d Cubic(GR_Point2d p0, GR_Point2d p1, GR_Point2d p2, GR_Point2d p3, double scale)
{
    GR_Bezier2d curve(3, GR_Constants::Closed, GR_Constants::Closed);
    const GR_Point2d points[4] = {p0, p1, p2, p3};
    for (unsigned i = 0; i < 4; ++i)
        curve.SetPoint(i, GR_Point2d(points[i].x * scale, points[i].y * scale));
    return curve;
}

// The arch and the flatter arch that crosses it twice, scaled so that the subdivision depth grows with the argument.
GR_Bezier2d Arch(double scale)
{
    // At t = 0.5 this arch reaches (50, 75) and the flat one (50, 57.5), while at the ends it lies
    // 50 below it; hence one crossing on each flank.
    return Cubic({0, 0}, {0, 100}, {100, 100}, {100, 0}, scale);
}

GR_Bezier2d FlatArch(double scale)
{
    return Cubic({0, 50}, {30, 60}, {70, 60}, {100, 50}, scale);
}

void BM_CollectCubicCrossings(benchmark::State& state)
{
    const double scale = static_cast<double>(state.range(0));
    const GR_Bezier2d a = Arch(scale);
    const GR_Bezier2d b = FlatArch(scale);
    std::vector<GR_Segment2d::Intersection> records;
    for (auto _ : state) {
        // Each iteration starts with an empty vector, but its capacity is kept, so growth of the
        // vector does not recur.
        records.clear();
        benchmark::DoNotOptimize(a.GetIntersections(b, records));
    }
}
BENCHMARK(BM_CollectCubicCrossings)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);

void BM_FirstCubicCrossing(benchmark::State& state)
{
    const double scale = static_cast<double>(state.range(0));
    const GR_Bezier2d a = Arch(scale);
    const GR_Bezier2d b = FlatArch(scale);
    GR_Segment2d::Intersection from;
    from.m_first.m_t = 0.0;
    for (auto _ : state) {
        GR_Segment2d::Intersection best;
        // The bound starts at the far end of the parameter range, opposite to from, and is set
        // again for each iteration so that no earlier result narrows the search.
        best.m_first.m_t = 1.0;
        benchmark::DoNotOptimize(a.GetMinIntersection(b, from, best));
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_FirstCubicCrossing)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);

void BM_LastCubicGap(benchmark::State& state)
{
    const double scale = static_cast<double>(state.range(0));
    const GR_Bezier2d a = Arch(scale);
    // Passes just above the arch's top without crossing it.
    const GR_Bezier2d b = Cubic({0, 72.5}, {30, 82.5}, {70, 82.5}, {100, 72.5}, scale);
    const GR_Bezier2d::GapTest acceptAll;
    GR_Segment2d::Intersection from;
    from.m_first.m_t = 1.0;
    // Halfway along, the curves are at heights 75 and 80, so the gap of 5 * scale stays inside
    // this limit at every scale.
    const double distance = 8.0 * scale;
    for (auto _ : state) {
        GR_Segment2d::Intersection best;
        // Mirror image of the first-crossing search: from sits at 1 and the bound starts at 0.
        best.m_first.m_t = 0.0;
        benchmark::DoNotOptimize(a.GetMaxGap(b, from, distance, acceptAll, best));
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_LastCubicGap)->Arg(1)->Arg(10)->Arg(100);

void BM_LoopSelfCrossing(benchmark::State& state)
{
    // The inner control points are swapped in x, so the curve crosses itself at (50, 30) * scale,
    // at t of about 0.113 and 0.887.
    const GR_Bezier2d loop = Cubic({0, 0}, {200, 100}, {-100, 100}, {100, 0}, static_cast<double>(state.range(0)));
    std::vector<GR_Segment2d::Intersection> records;
    for (auto _ : state) {
        records.clear();
        benchmark::DoNotOptimize(loop.GetIntersections(records));
    }
}
BENCHMARK(BM_LoopSelfCrossing)->Arg(1)->Arg(10)->Arg(100);

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](RatioReporter const&) {});
}
