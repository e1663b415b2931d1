// The layer tree of a drawing as the brush makes it, one layer per stroke, and an edit of 600 of its layers through
// the editing interface and the drawing undo, at 1,500, 5,000 and 10,000 layers:
//
// - move: the 600 bottom layers taken away and their strokes, moved 30 units, laid on top as new layers (what a drop
//   of a selection does to a drawing of one stroke a layer), filed as one undo step;
// - undo, redo: that step undone and redone by the project's history.
//
// The strokes are closed outlines of 12 points, each crossing its neighbours. Yardstick: a plain vector of 600 + N
// entries, 600 taken from the front and appended at the end one at a time, the list of layers written the textbook
// way. An edit that touches 600 layers should cost the same however many other layers the drawing holds: the program
// prints the growth of each from 5,000 to 10,000 layers (budget: 1.3).
#include "OneDrawingProject.h"
#include "RatioReporter.h"

#include "app/drawtools/DT_UtilCommand.h"
#include "app/drawtools/DT_VectorDrawingCommand.h"
#include "document/RegisterDocumentTypes.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/tree/UT_NodePosition.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/support/DrawingTestSupport.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace DrawingTestSupport;

constexpr int kMoved = 600;
constexpr double kCell = 20.0;
constexpr double kStep = 30.0;

// A closed outline of 12 points around the centre, reaching into the neighbouring cells.
GR_BezierPath2d Outline(double cx, double cy)
{
    GR_BezierPath2d path;
    for (int k = 0; k < 12; ++k) {
        double const angle = 6.283185307179586 * k / 12.0;
        double const radius = (k % 2 ? 0.6 : 0.9) * kCell;
        path.Append(GR_Point2d(cx + radius * std::cos(angle), cy + 0.4 * radius * std::sin(angle)), true);
    }
    path.Append(path.GetPoint(0), true);
    return path;
}

GR_BezierPath2d OutlineOf(int i, double dx = 0.0)
{
    return Outline((i % 100) * kCell + dx, (i / 100) * kCell);
}

class LayerTreeScene
{
public:
    explicit LayerTreeScene(int layers) : m_project(new GR_VectorDrawingObj()), m_layers(layers)
    {
        m_access.SetCurrentDrawing(&m_project.Drawing());
        for (int i = 0; i < layers; ++i)
            AddLayerOfPaths(m_access, {OutlineOf(i)});
    }
    ~LayerTreeScene() { m_access.SetCurrentDrawing(nullptr); }

    int Layers() const { return m_layers; }
    int CountLayers() const { return m_project.Drawing().GetLayerCount(); }
    UT_UndoRedoManager& History() { return m_project.History(); }

    // The bottom 600 layers away, their strokes on top, moved: one undo step.
    void Move()
    {
        DT_Util::UndoListener listener;
        m_access.AddListener(&listener);
        for (int i = 0; i < kMoved; ++i) {
            UT_NodePosition const bottom(m_project.Drawing().GetBottomLayerNode());
            m_access.EraseNodeAt(bottom);
            AddLayerOfPaths(m_access, {OutlineOf(i, m_moves % 2 ? -kStep : kStep)});
        }
        m_access.RemoveListener(&listener);
        History().AddUndo(listener.Retrieve(), UT_String("Move"));
        ++m_moves;
    }

private:
    bench_support::OneDrawingProject m_project;
    GR_DrawingAccess m_access{nullptr};
    int m_layers;
    int m_moves = 0;
};

std::unique_ptr<LayerTreeScene> g_scene;

LayerTreeScene& SceneOf(int layers)
{
    if (!g_scene || g_scene->Layers() != layers) {
        g_scene.reset();
        g_scene = std::make_unique<LayerTreeScene>(layers);
    }
    return *g_scene;
}

template <class Action> double Seconds(Action const& action)
{
    auto const start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Which of the three is timed: 0 the move, 1 its undo, 2 its redo; each iteration does all three, then undoes.
void BM_LayerTree(benchmark::State& state)
{
    LayerTreeScene& scene = SceneOf(static_cast<int>(state.range(0)));
    int const timed = static_cast<int>(state.range(1));
    int const layers = scene.CountLayers();
    for (auto _ : state) {
        double const move = Seconds([&] { scene.Move(); });
        double const undo = Seconds([&] { scene.History().Undo(); });
        double const redo = Seconds([&] { scene.History().Redo(); });
        scene.History().Undo();
        scene.History().ClearAll();
        state.SetIterationTime(timed == 0 ? move : timed == 1 ? undo : redo);
    }
    if (scene.CountLayers() != layers)
        state.SkipWithError("the undo did not give the layers back");
}
BENCHMARK(BM_LayerTree)
    ->ArgsProduct({{1500, 5000, 10000}, {0, 1, 2}})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_PlainVectorReorder(benchmark::State& state)
{
    auto const size = static_cast<std::size_t>(state.range(0));
    std::vector<int> list(size);
    for (std::size_t i = 0; i < size; ++i)
        list[i] = static_cast<int>(i);
    for (auto _ : state) {
        for (int i = 0; i < kMoved; ++i) {
            int const bottom = list.front();
            list.erase(list.begin());
            list.push_back(bottom);
        }
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_PlainVectorReorder)->Arg(1500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintRows(RatioReporter const& times)
{
    char const* const what[] = {"move", "undo", "redo"};
    for (int action = 0; action < 3; ++action) {
        std::string const tail = "/" + std::to_string(action) + "/iterations:5/manual_time";
        for (int layers : {1500, 5000, 10000}) {
            double const ours = times.TimeOf("BM_LayerTree/" + std::to_string(layers) + tail);
            double const plain = times.TimeOf("BM_PlainVectorReorder/" + std::to_string(layers) + "/real_time");
            if (ours > 0 && plain > 0)
                PrintRatio(std::string(what[action]) + " of 600 layers in " + std::to_string(layers), ours,
                           "plain vector", plain);
        }
        double const at5000 = times.TimeOf("BM_LayerTree/5000" + tail);
        double const at10000 = times.TimeOf("BM_LayerTree/10000" + tail);
        if (at5000 > 0 && at10000 > 0)
            std::printf("%s of 600 layers, 10,000 layers against 5,000: growth %.2f (budget 1.3)\n", what[action],
                        at10000 / at5000);
    }
}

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
    int const status = RunWithRatios(argc, argv, PrintRows);
    g_scene.reset();
    return status;
}
