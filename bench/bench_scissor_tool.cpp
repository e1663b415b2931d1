// The scissor on a drawing of 1000 strokes, the current cell of a scene of 10 levels by 10 drawings, driven through
// the real drawing tool manager as the drawing view drives it.
//
// One cut and one committed drag: a rubber-band rectangle of 60 by 30 pixels is cut out of the drawing (a deep copy of
// the drawing, cut along the outline), then the piece is pressed (a picking pass), dragged 20 pixels and released
// (the piece's strokes moved in the copy, the drawing's content replaced by the copy, one undo entry). Undoing the
// entry afterwards is not timed. The yardstick is a deep copy of the same drawing through a memory store alone
// (`DB_CopyObject`), the copy every gesture of the scissor made at least once before it copied the drawing directly.
#include "PainterCanvasStart.h"
#include "RatioReporter.h"
#include "StrokeYardsticks.h"
#include "ToolSceneEditor.h"

#include "app/drawtools/DT_CutterTool.h"
#include "foundation/persist/DB_CopyObject.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace bench_scissor_tool {

using namespace DrawingTestSupport;
using ToolEnum = DT_DrawingToolManager::ToolEnum;

constexpr int kLevels = 10;
constexpr int kDrawingsPerLevel = 10;
constexpr int kStrokes = 1000;
constexpr int kPerRow = 40;
constexpr int kGripStroke = 12 * kPerRow + 20;
constexpr int kDragPixels = 20;

class ScissorBench
{
public:
    ScissorBench()
        : m_scene(kLevels, kDrawingsPerLevel, new GR_VectorDrawingObj()), m_editor(m_scene, ToolEnum::Scissor)
    {
        m_grip = m_editor.Device(bench_support::FillViewWithSmallStrokes(m_editor, kStrokes, kPerRow, kGripStroke));
    }

    bench_support::ToolSceneEditor& Editor() { return m_editor; }
    DT_CutterTool& Tool() { return dynamic_cast<DT_CutterTool&>(*m_editor.Tool()); }
    UT_Point Grip() const { return m_grip; }

private:
    bench_support::SceneOfLevels m_scene;
    bench_support::ToolSceneEditor m_editor;
    UT_Point m_grip;
};

// Made on first use, after the application object, and destroyed before it.
std::unique_ptr<ScissorBench> g_bench;

ScissorBench& Bench()
{
    if (!g_bench)
        g_bench = std::make_unique<ScissorBench>();
    return *g_bench;
}

void BM_CutAndCommitOneDrag(benchmark::State& state)
{
    ScissorBench& bench = Bench();
    bench_support::ToolSceneEditor& editor = bench.Editor();
    editor.History().ClearAll();
    const int strokes = CountStrokes(editor.Drawing());
    const UT_Point grip = bench.Grip();
    bool committed = true;
    for (auto _ : state) {
        editor.Drag(UT_Point(grip.x - 30, grip.y - 15), UT_Point(grip.x + 30, grip.y + 15));
        editor.Press(grip);
        editor.MoveTo(UT_Point(grip.x + kDragPixels / 2, grip.y));
        editor.MoveTo(UT_Point(grip.x + kDragPixels, grip.y));
        editor.Release(UT_Point(grip.x + kDragPixels, grip.y));
        state.PauseTiming();
        committed =
            committed && bench.Tool().GetState() == DT_CutterTool::Moved && editor.History().GetUndoCount() == 1;
        editor.History().Undo();
        editor.History().ClearAll();
        bench.Tool().ResetTool();
        state.ResumeTiming();
    }
    if (!committed)
        state.SkipWithError("a drag did not commit the piece as one undo entry");
    else if (CountStrokes(editor.Drawing()) != strokes)
        state.SkipWithError("undoing the drags did not give the drawing back");
    state.counters["strokes"] = strokes;
}
BENCHMARK(BM_CutAndCommitOneDrag)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DeepCopyOfTheDrawing(benchmark::State& state)
{
    GR_VectorDrawingObj const& drawing = Bench().Editor().Drawing();
    for (auto _ : state) {
        GR_VectorDrawingObj* copy = nullptr;
        DB_CopyObject<GR_VectorDrawingObj>(&drawing, copy, nullptr);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        if (!copy)
            state.SkipWithError("the drawing did not copy");
        delete copy;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeepCopyOfTheDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintRatios(RatioReporter const& times)
{
    PrintRatio("scissor cut and one committed drag in 1000 strokes", times.TimeOf("BM_CutAndCommitOneDrag/real_time"),
               "deep copy of the drawing alone", times.TimeOf("BM_DeepCopyOfTheDrawing/real_time"));
}

} // namespace bench_scissor_tool

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    StartAsTheApplicationOnThePainterCanvas();
    int const result = RunWithRatios(argc, argv, bench_scissor_tool::PrintRatios);
    bench_scissor_tool::g_bench.reset();
    return result;
}
