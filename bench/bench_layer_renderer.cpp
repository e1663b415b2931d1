// Building and replaying recorded vector layers of 1k, 10k and 50k strokes, beside GLU's tessellator filling the same
// outlines. The layer is a grid of small closed squares, each stroke the outline of one filled contour; building
// flattens, triangulates and records it, replaying plays the recording onto the software picking canvas. The
// yardstick tessellates the very outlines the build fills, one contour at a time. The ratios (ours / GLU) are
// printed after the runs, and how the build's time per stroke grows from the smallest layer to the largest.
//
// The builds are timed from the second on: after an edit a layer is built again by a renderer and a canvas whose pools
// already have their room. The first build of a session also pays for touching fresh memory, which on a virtual
// machine can cost more than the build itself; it is left out of the figures.
#include "RatioReporter.h"

#include "graphics/canvas/VS_CanvasObj.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/fill/GluTessellation.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "graphics/renderer/GR_LayerRenderer.h"
#include "graphics/renderer/VS_PickingCanvas.h"
#include "support/DrawingTestSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace DrawingTestSupport;

constexpr int kCanvasSize = 512;

struct Scene
{
    GR_VectorDrawingObj drawing;
    GR_Layer* layer = nullptr;
    glu_reference::Outline outlines; // one square per entry
};

Scene& SceneOf(int strokes)
{
    static std::map<int, std::unique_ptr<Scene>> cache;
    auto found = cache.find(strokes);
    if (found != cache.end())
        return *found->second;
    auto scene = std::make_unique<Scene>();
    scene->layer = AddLayerOnTop(scene->drawing);
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(strokes))));
    for (int i = 0; i < strokes; ++i) {
        const double x = (i % columns) * 4.0;
        const double y = (i / columns) * 4.0;
        AddStroke(*scene->layer,
                  MakeStrokeData(MakeRectanglePath(x, y, x + 3.0, y + 3.0), MakeColor(1 + i % 7), {}, MakeHairLine(1)));
        scene->outlines.push_back({{x, y}, {x + 3.0, y}, {x + 3.0, y + 3.0}, {x, y + 3.0}});
    }
    scene->layer->UpdateTopology();
    return *cache.emplace(strokes, std::move(scene)).first->second;
}

struct Context
{
    explicit Context(double extent)
    {
        ops.SetRenderMode(true);
        ops.SetWindowCoord(UT_Rect(0, 0, kCanvasSize, kCanvasSize));
        const float scale = static_cast<float>(2.0 / extent);
        ops.SetProjectionMatrix(VS_Matrix::CreateScale(VS_Vector(scale, scale, 1.0f)) *
                                VS_Matrix::CreateTranslate(VS_Vector(-1.0f, -1.0f, 0.0f)));
        ops.SetVisualCanvas(&canvas);
    }
    ~Context() { ops.SetVisualCanvas(nullptr); }

    GR_CanvasRendererAdaptor adaptor;
    CGraphicOps ops{&adaptor};
    VS_PickingCanvas canvas{kCanvasSize, kCanvasSize, false};
};

double Extent(int strokes)
{
    return std::ceil(std::sqrt(static_cast<double>(strokes))) * 4.0;
}

void BM_BuildLayer(benchmark::State& state)
{
    const int strokes = static_cast<int>(state.range(0));
    Scene& scene = SceneOf(strokes);
    Context context(Extent(strokes));
    GR_LayerRenderer renderer;
    delete renderer.BuildCanvasObj(context.ops, scene.layer, true, true, 2.0);
    for (auto _ : state) {
        std::unique_ptr<VS_CanvasObj> object(renderer.BuildCanvasObj(context.ops, scene.layer, true, true, 2.0));
        benchmark::DoNotOptimize(object.get());
    }
    state.counters["strokes"] = strokes;
}
BENCHMARK(BM_BuildLayer)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_ReplayLayer(benchmark::State& state)
{
    const int strokes = static_cast<int>(state.range(0));
    Scene& scene = SceneOf(strokes);
    Context context(Extent(strokes));
    GR_LayerRenderer renderer;
    std::unique_ptr<VS_CanvasObj> object(renderer.BuildCanvasObj(context.ops, scene.layer, true, true, 2.0));
    const VS_Vector none(0.0f, 0.0f, 0.0f);
    for (auto _ : state) {
        context.canvas.BeginDraw(true, true);
        object->Draw(&context.canvas, nullptr, false, none, none, GR_LayerRenderer::s_drawMask);
        benchmark::DoNotOptimize(context.canvas.GetPixel(1, 1));
    }
    state.counters["strokes"] = strokes;
}
BENCHMARK(BM_ReplayLayer)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_GluTessellateLayerOutlines(benchmark::State& state)
{
    const int strokes = static_cast<int>(state.range(0));
    const Scene& scene = SceneOf(strokes);
    glu_reference::Tessellator tessellator;
    for (auto _ : state) {
        std::size_t triangles = 0;
        for (const auto& square : scene.outlines)
            triangles += tessellator.Run({square}).triangles.size();
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["strokes"] = strokes;
}
BENCHMARK(BM_GluTessellateLayerOutlines)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)

    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        for (const char* size : {"1000", "10000", "50000"}) {
            const std::string suffix = std::string("/") + size;
            double const glu = times.TimeOf("BM_GluTessellateLayerOutlines" + suffix);
            double const build = times.TimeOf("BM_BuildLayer" + suffix);
            double const replay = times.TimeOf("BM_ReplayLayer" + suffix);
            if (glu > 0.0 && build > 0.0)
                std::printf("%s strokes: build %.2f ms, replay %.2f ms, GLU tessellation %.2f ms, build / GLU %.2f\n",
                            size, build, replay, glu, build / glu);
        }
        double const small = times.TimeOf("BM_BuildLayer/1000") / 1000.0;
        double const large = times.TimeOf("BM_BuildLayer/50000") / 50000.0;
        if (small > 0.0 && large > 0.0)
            std::printf("build time per stroke: %.2f us at 1000 strokes, %.2f us at 50000 (%.2f times)\n",
                        1000.0 * small, 1000.0 * large, large / small);
    });
}
