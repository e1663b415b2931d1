// The select tool on a selection of 1000 strokes, in a drawing of those strokes that is the current cell of a scene
// of 100 levels by 100 drawings, driven through the real drawing tool manager as the drawing view drives it.
//
// Releasing a move, of 100, 1000 and 5000 strokes: the whole drawing is selected with a rubber band, then each run
// presses on a stroke, drags the selection 20 pixels across (alternately there and back) and releases; only the
// release is timed. It replaces the
// selected strokes by moved copies in new layers, removes the originals, files the one undo entry and selects the
// result. The yardstick is CGAL's planar arrangement built from the same moved strokes (each of their segments
// inserted, crossings looked for), which is the least a planar map of those strokes costs.
//
// Budget: a release of 1000 strokes within 8 ms and 3 times its yardstick, and linear in the strokes moved: the time
// per stroke at 5000 within a quarter more than at 1000.
//
// One drag-preview frame: while the selection is dragged, each move of the pointer brings the picture saved at the
// press back and draws the selection's outline moved with the pointer. The feedback goes to a bitmap canvas of the
// view's size, as it goes to the window of a view that draws at once. The yardstick strokes the same moved paths with
// Qt's antialiased painter, one pixel wide, on a QImage of the same size.
#include "PainterCanvasStart.h"
#include "RatioReporter.h"
#include "StrokeYardsticks.h"
#include "ToolSceneEditor.h"

#include "app/drawtools/DT_SelectTool.h"
#include "app/selection/DT_DrawingSelection.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "render/qpainter/VS_CanvasCG.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench_select_tool {

using namespace DrawingTestSupport;
using ToolEnum = DT_DrawingToolManager::ToolEnum;

constexpr int kLevels = 100;
constexpr int kDrawingsPerLevel = 100;
constexpr int kSelectedStrokes = 1000;
constexpr int kStrokeCounts[] = {100, kSelectedStrokes, 5000};
constexpr int kDragPixels = 20;
constexpr double kReleaseBudgetMs = 8.0;
constexpr double kReleaseBudgetRatio = 3.0;

// Small strokes of three points over the middle of the view (from 20 to 180 pixels across, 15 to 85 down), 40 to a
// row (10 for 100 strokes), none touching another, committed as a drawing tool commits them (so that their layer is
// known to be planar, as a user's drawing is, and the first release is timed like the others). One a quarter of the way
// down and across is a small filled square, where the drags take hold: away from the middle of the selection, where its
// pivot handle would take the press instead (for 1000 strokes, the 7th of the 11th column).
int PerRow(int strokes)
{
    return strokes < 1000 ? 10 : 40;
}

int GripStroke(int strokes)
{
    int const perRow = PerRow(strokes);
    return strokes / perRow / 4 * perRow + perRow / 4;
}

std::size_t SelectedStrokes(DT_DrawingSelection const& selection)
{
    std::size_t count = 0;
    for (auto const& [layer, entry] : selection.GetLayers())
        count += entry.second.size();
    return count;
}

// The scene, the manager with the select tool, and every stroke of the drawing selected with a rubber band over the
// whole view.
class SelectBench
{
public:
    explicit SelectBench(int strokes)
        : m_scene(kLevels, kDrawingsPerLevel, new GR_VectorDrawingObj()), m_editor(m_scene, ToolEnum::Select),
          m_strokes(strokes)
    {
        m_grip = m_editor.Device(bench_support::FillViewWithSmallStrokes(
            m_editor, strokes, PerRow(strokes), GripStroke(strokes), bench_support::SmallStrokes::Committed));
        m_editor.Drag(UT_Point(1, 1), UT_Point(199, 99));
        if (SelectedStrokes(Selection()) != static_cast<std::size_t>(strokes))
            throw std::logic_error("the rubber band did not select every stroke");
    }

    int Strokes() const { return m_strokes; }

    DT_DrawingSelection& Selection() { return dynamic_cast<DT_SelectTool&>(*m_editor.Tool()).GetSelection(); }
    bench_support::ToolSceneEditor& Editor() { return m_editor; }
    // Where the selection is held now, and where a drag from there takes it: across and back in turn.
    UT_Point From() const { return m_out ? UT_Point(m_grip.x + kDragPixels, m_grip.y) : m_grip; }
    UT_Point To() const { return m_out ? m_grip : UT_Point(m_grip.x + kDragPixels, m_grip.y); }
    void Moved() { m_out = !m_out; }

private:
    bench_support::SceneOfLevels m_scene;
    bench_support::ToolSceneEditor m_editor;
    int m_strokes;
    UT_Point m_grip;
    bool m_out = false;
};

// Made on first use, after the application object, and destroyed before it.
std::unique_ptr<SelectBench> g_bench;

// One scene at a time: another count of strokes makes a new one.
SelectBench& Bench(int strokes = kSelectedStrokes)
{
    if (!g_bench || g_bench->Strokes() != strokes) {
        g_bench.reset();
        g_bench = std::make_unique<SelectBench>(strokes);
    }
    return *g_bench;
}

void BM_ReleaseOfAMove(benchmark::State& state)
{
    SelectBench& bench = Bench(static_cast<int>(state.range(0)));
    bench_support::ToolSceneEditor& editor = bench.Editor();
    editor.History().ClearAll();
    bool moved = true;
    for (auto _ : state) {
        state.PauseTiming();
        UT_Point const from = bench.From();
        UT_Point const to = bench.To();
        editor.Press(from);
        editor.MoveTo(UT_Point((from.x + to.x) / 2, from.y));
        editor.MoveTo(to);
        state.ResumeTiming();
        editor.Release(to);
        state.PauseTiming();
        bench.Moved();
        moved = moved && editor.History().GetUndoCount() == 1 && !bench.Selection().IsEmpty();
        editor.History().ClearAll();
        state.ResumeTiming();
    }
    if (!moved)
        state.SkipWithError("a release did not move the selection as one undo entry");
    else if (CountStrokes(editor.Drawing()) != bench.Strokes())
        state.SkipWithError("the moves changed the number of strokes");
    state.counters["layers"] = CountLayers(editor.Drawing());
}

void BM_CgalArrangementOfTheMovedStrokes(benchmark::State& state)
{
    SelectBench& bench = Bench(static_cast<int>(state.range(0)));
    // The strokes where the last move left them.
    bench_support::CgalStrokeArrangement const yardstick(bench.Editor().Drawing());
    std::size_t edges = 0;
    for (auto _ : state) {
        auto arrangement = yardstick.Build();
        edges = arrangement->number_of_edges();
        // The arrangement is freed untimed, as the drawing's old layers are freed long after the release.
        state.PauseTiming();
        arrangement.reset();
        state.ResumeTiming();
    }
    if (edges != yardstick.Segments())
        state.SkipWithError("the arrangement does not hold every segment once");
    state.counters["segments"] = static_cast<double>(yardstick.Segments());
}

// Each count's release and yardstick in turn, over the same scene.
void RegisterReleases()
{
    for (int strokes : kStrokeCounts) {
        benchmark::RegisterBenchmark("BM_ReleaseOfAMove", BM_ReleaseOfAMove)
            ->Arg(strokes)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("BM_CgalArrangementOfTheMovedStrokes", BM_CgalArrangementOfTheMovedStrokes)
            ->Arg(strokes)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

void BM_DragPreviewFrame(benchmark::State& state)
{
    SelectBench& bench = Bench();
    bench_support::ToolSceneEditor& editor = bench.Editor();
    VS_CanvasCG window(200, 100, true);
    editor.DrawFeedbackOn(&window);
    UT_Point const from = bench.From();
    editor.Press(from);
    int const before = window.GetDrawCounter();
    int step = 0;
    for (auto _ : state) {
        // The pointer swings between 5 and 24 pixels from the press, a pixel at a time.
        editor.MoveTo(UT_Point(from.x + 5 + step % 20, from.y + step % 7));
        ++step;
    }
    int const frames = window.GetDrawCounter() - before;
    // Back at the press point: the release leaves the drawing as it was.
    editor.MoveTo(from);
    editor.Release(from);
    editor.DrawFeedbackOn(nullptr);
    if (frames < step)
        state.SkipWithError("a move drew no feedback frame");
    state.counters["frames_per_move"] = step > 0 ? static_cast<double>(frames) / step : 0.0;
}
BENCHMARK(BM_DragPreviewFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PainterStrokesTheMovedPaths(benchmark::State& state)
{
    // The selection's strokes in device pixels, as the view maps them, before the drag moves them.
    bench_support::PainterPreviewFrame yardstick(Bench().Editor());
    int step = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(yardstick.Draw(5 + step % 20, step % 7).constBits());
        ++step;
    }
}
BENCHMARK(BM_PainterStrokesTheMovedPaths)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintRatios(RatioReporter const& times)
{
    constexpr double kFrameMs = 16.0;
    auto const timeOf = [&times](char const* benchmark, int strokes) {
        return times.TimeOf(std::string(benchmark) + "/" + std::to_string(strokes) + "/real_time");
    };
    for (int strokes : kStrokeCounts)
        PrintRatio("release of a move of " + std::to_string(strokes) + " strokes",
                   timeOf("BM_ReleaseOfAMove", strokes), "CGAL arrangement of the moved strokes",
                   timeOf("BM_CgalArrangementOfTheMovedStrokes", strokes));
    double const release = timeOf("BM_ReleaseOfAMove", kSelectedStrokes);
    double const yardstick = timeOf("BM_CgalArrangementOfTheMovedStrokes", kSelectedStrokes);
    if (release > 0 && yardstick > 0) {
        bool const within = release <= kReleaseBudgetMs && release <= kReleaseBudgetRatio * yardstick;
        std::printf("release of %d strokes: %.2f ms, %.2f times the yardstick (%s %.0f ms and %.0f times)\n",
                    kSelectedStrokes, release, release / yardstick, within ? "within" : "over", kReleaseBudgetMs,
                    kReleaseBudgetRatio);
    }
    // Growth against the strokes moved: linear is 1.0.
    double const fewest = timeOf("BM_ReleaseOfAMove", kStrokeCounts[0]);
    double const most = timeOf("BM_ReleaseOfAMove", kStrokeCounts[2]);
    if (fewest > 0 && release > 0 && most > 0)
        std::printf("release per stroke against 1000 strokes: %.2f at 100, %.2f at 5000 (%s: linear is 1 or less "
                    "at 5000)\n",
                    fewest / kStrokeCounts[0] / (release / kSelectedStrokes),
                    most / kStrokeCounts[2] / (release / kSelectedStrokes),
                    most / kStrokeCounts[2] <= 1.25 * release / kSelectedStrokes ? "within" : "over");
    double const frame = times.TimeOf("BM_DragPreviewFrame/real_time");
    PrintRatio("drag-preview frame of 1000 strokes", frame, "painter stroking the same paths",
               times.TimeOf("BM_PainterStrokesTheMovedPaths/real_time"));
    if (frame > 0)
        std::printf("preview frame: %.2f ms (%s a frame of %.0f ms)\n", frame, frame <= kFrameMs ? "within" : "over",
                    kFrameMs);
}

} // namespace bench_select_tool

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    StartAsTheApplicationOnThePainterCanvas();
    bench_select_tool::RegisterReleases();
    int const result = RunWithRatios(argc, argv, bench_select_tool::PrintRatios);
    bench_select_tool::g_bench.reset();
    return result;
}
