// The show-strokes overlay of a drawing of 1000 strokes in two layers (500 short horizontal lines, each crossed by
// one of 500 short vertical lines in the other layer): the overlay is rebuilt after every edit while strokes are
// shown. Ours copies the drawing, merges its layers (finding where strokes of different layers cross) and collects
// the free ends and junctions. The yardstick does comparable plain work: it copies every stroke path and counts the
// stroke ends at each position in an ordered map, finding no crossings. Prints both times and their ratio; a third
// run shows how much of ours is the copy and merge alone.
#include "OneDrawingProject.h"
#include "RatioReporter.h"

#include "app/drawtools/DT_ShowStroke.h"
#include "document/RegisterDocumentTypes.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/RegisterFoundationTypes.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/support/DrawingTestSupport.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using namespace DrawingTestSupport;

constexpr int kCrossings = 500;
constexpr int kColumns = 25;

GR_VectorDrawingObj* MakeDrawing()
{
    auto* content = new GR_VectorDrawingObj();
    GR_Layer* horizontal = AddLayerOnTop(*content, GR_Layer::PencilLayer);
    GR_Layer* vertical = AddLayerOnTop(*content, GR_Layer::PencilLayer);
    for (int i = 0; i < kCrossings; ++i) {
        double const x = (i % kColumns) * 25.0;
        double const y = (i / kColumns) * 25.0;
        AddStroke(*horizontal,
                  MakeStrokeData(MakePolylinePath({{x, y + 10.0}, {x + 20.0, y + 10.0}}), {}, {}, MakeHairLine(1)));
        AddStroke(*vertical,
                  MakeStrokeData(MakePolylinePath({{x + 10.0, y}, {x + 10.0, y + 20.0}}), {}, {}, MakeHairLine(1)));
    }
    return content;
}

// A project whose current cell holds the drawing.
struct Scene : bench_support::OneDrawingProject
{
    Scene() : OneDrawingProject(MakeDrawing()) {}
};

void BM_BuildOverlay(benchmark::State& state)
{
    Scene const scene;
    CGraphicOps ops(nullptr);
    std::size_t points = 0;
    for (auto _ : state) {
        DT_ShowStroke overlay;
        overlay.Build(ops);
        points = overlay.GetInterestPoints().size();
        benchmark::DoNotOptimize(overlay.GetStrokes().data());
    }
    // Four free ends around each crossing, and the crossing itself.
    if (points != 5u * kCrossings)
        state.SkipWithError("the overlay missed interest points");
}
BENCHMARK(BM_BuildOverlay)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyAndMergeOnly(benchmark::State& state)
{
    Scene const scene;
    CGraphicOps ops(nullptr);
    for (auto _ : state) {
        GR_VectorDrawingObj merged;
        GR_DrawingAccess access(&ops);
        access.SetCurrentDrawing(&merged);
        access.Paste(&scene.Drawing());
        access.Merge();
        benchmark::DoNotOptimize(merged.GetTopLayer());
        access.SetCurrentDrawing(nullptr);
    }
}
BENCHMARK(BM_CopyAndMergeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainEndCount(benchmark::State& state)
{
    Scene const scene;
    for (auto _ : state) {
        std::vector<GR_BezierPath2d> paths;
        std::map<std::pair<double, double>, int> ends;
        for (GR_Layer const* layer : LayersOf(scene.Drawing())) {
            for (GR_VectorStroke const* stroke : StrokesOf(*layer)) {
                paths.push_back(stroke->GetPath());
                GR_BezierPath2d const& path = paths.back();
                for (unsigned b : {0u, path.GetNumBoundaries() - 1}) {
                    GR_Point2d const at = path.GetBoundaryPoint(b);
                    ++ends[{at.x, at.y}];
                }
            }
        }
        benchmark::DoNotOptimize(ends.size());
    }
}
BENCHMARK(BM_PlainEndCount)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Benchmarks run headless unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        double const ours = times.TimeOf("BM_BuildOverlay/real_time");
        double const merge = times.TimeOf("BM_CopyAndMergeOnly/real_time");
        double const plain = times.TimeOf("BM_PlainEndCount/real_time");
        if (ours > 0 && plain > 0)
            std::printf("show-strokes overlay of %d strokes: %.3f ms, plain end count %.3f ms, ratio %.2f\n",
                        2 * kCrossings, ours, plain, ours / plain);
        if (ours > 0 && merge > 0)
            std::printf("copy and merge alone: %.3f ms, %.0f%% of the overlay\n", merge, 100.0 * merge / ours);
    });
}
