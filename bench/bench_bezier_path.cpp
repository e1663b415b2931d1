// Flattening runs for every stroke at every redraw; fitting runs for every freehand stroke and every smoothing.

#include "graphics/vector/GR_Bezier2d.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_BezierPath2dFitter.h"
#include "graphics/vector/GR_BezierPathDiscretizer.h"

#include "RatioReporter.h"

#include <QPainterPath>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A wavy stroke of `curves` cubics, each about 60 units long.
GR_BezierPath2d Wave(int curves)
{
    // The flag passed to Append is true for points on the curve and false for control points. The
    // path holds 3 * curves + 1 points, 49 for 16 cubics, because neighbours share an end point.
    GR_BezierPath2d path;
    path.Append(GR_Point2d(0, 0), true);
    for (int k = 0; k < curves; ++k) {
        const double x = 60.0 * k;
        // Alternating the sign keeps the joins smooth: the first cubic arrives at (60, 0) from
        // (40, 40) and the next leaves towards (80, -40), the same direction.
        const double up = k % 2 == 0 ? 40.0 : -40.0;
        path.Append(GR_Point2d(x + 20, up), false);
        path.Append(GR_Point2d(x + 40, up), false);
        path.Append(GR_Point2d(x + 60, 0), true);
    }
    return path;
}

void BM_FlattenPath(benchmark::State& state)
{
    const GR_BezierPath2d path = Wave(static_cast<int>(state.range(0)));
    const GR_BezierPathDiscretizer discretizer(1.0, nullptr);
    std::vector<GR_Point2d> points;
    for (auto _ : state) {
        points.clear();
        benchmark::DoNotOptimize(discretizer.Discretize(path, points));
    }
    // Size of the last iteration's result. The Qt benchmark reports the same counter, so the times
    // can be read beside the number of points each side produced.
    state.counters["points"] = static_cast<double>(points.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FlattenPath)->Arg(16)->Arg(256);

// The yardstick of flattening: Qt's painter path of the same cubics made into polygons, at Qt's own fixed tolerance.
void BM_QtFlattenPath(benchmark::State& state)
{
    const GR_BezierPath2d wave = Wave(static_cast<int>(state.range(0)));
    QPainterPath path(QPointF(0, 0));
    // Steps from one end point to the next: with 49 points the last k is 45, giving 16 cubics.
    // Adding 3 to k, instead of subtracting it from the unsigned count, cannot wrap on a short
    // path.
    for (unsigned k = 0; k + 3 < wave.GetNumPoints(); k += 3)
        path.cubicTo(QPointF(wave.GetPoint(k + 1).x, wave.GetPoint(k + 1).y),
                     QPointF(wave.GetPoint(k + 2).x, wave.GetPoint(k + 2).y),
                     QPointF(wave.GetPoint(k + 3).x, wave.GetPoint(k + 3).y));
    std::size_t points = 0;
    for (auto _ : state) {
        const QList<QPolygonF> polygons = path.toSubpathPolygons();
        // The path has a single subpath, so the first polygon holds all its points.
        points = polygons.isEmpty() ? 0 : static_cast<std::size_t>(polygons.front().size());
        benchmark::DoNotOptimize(polygons.constData());
    }
    state.counters["points"] = static_cast<double>(points);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_QtFlattenPath)->Arg(16)->Arg(256);

// A recorded freehand stroke: a point every unit along a sine wave with a little noise.
GR_BezierPath2d FreehandStroke(int points)
{
    // Every point is appended with the flag true, so the stroke has no control points. One sine
    // period is about 251 points: 200 points cover less than one wave, 2000 about eight.
    GR_BezierPath2d path;
    for (int i = 0; i < points; ++i)
        path.Append(GR_Point2d(i, 50 * std::sin(i / 40.0) + 0.3 * std::sin(i * 7.0)), true);
    return path;
}

void BM_FitFreehandStroke(benchmark::State& state)
{
    const GR_BezierPath2d stroke = FreehandStroke(static_cast<int>(state.range(0)));
    GR_BezierPath2dFitter fitter(
        2.0, 3, GR_BezierPath2dFitter::RecursiveMethod, GR_BezierPath2dFitter::ChordLengthParametrization,
        GR_BezierPath2dFitter::CurvatureCornerDetection, GR_BezierPath2dFitter::SubdivideLinearInterpolation,
        GR_BezierPath2dFitter::NoTangentOptimization, 3, 100.0);
    GR_BezierPath2d out;
    for (auto _ : state) {
        fitter.Fit(stroke, out, false);
        benchmark::DoNotOptimize(out.GetNumPoints());
    }
    // Items here are input points, whereas the flattening benchmarks count cubics.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FitFreehandStroke)->Arg(200)->Arg(2000);

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        // These strings must match the Arg values registered above, since times are looked up by
        // benchmark name. No unit is set on those benchmarks, so their times are in nanoseconds.
        for (std::string const curves : {"16", "256"})
            PrintRatio("flattening " + curves + " cubics", times.TimeOf("BM_FlattenPath/" + curves), "Qt painter path",
                       times.TimeOf("BM_QtFlattenPath/" + curves), "ns");
    });
}
