// The reposition-all tool and the lattice tool, driven through the real drawing tool manager as the drawing view
// drives it.
//
// A nudge of the reposition-all tool: the current cell belongs to a level of 100 drawings of 200 strokes each, and
// each run presses an arrow key (right and left in turn), which moves every drawing of the level by a tenth of a
// pixel: each drawing's layers are replaced by moved copies, the originals removed, one undo entry filed. Only the
// key is timed. The yardstick is CGAL's planar arrangement of the same moved strokes, one arrangement per drawing (each
// of their segments inserted, crossings looked for), which is the least a planar map of those drawings costs.
//
// One lattice preview frame: 1000 strokes selected with a rubber band, a corner of their lattice dragged; each move of
// the pointer brings the picture saved at the press back and draws every selected stroke mapped through the
// deformed lattice. The feedback goes to a bitmap canvas of the view's size, as it goes to the window of a view that
// draws at once. The yardstick strokes the same 1000 paths with Qt's antialiased painter, one pixel wide, moved with
// the pointer on a QImage of the same size (it moves them rather than deforming them).
#include "PainterCanvasStart.h"
#include "RatioReporter.h"
#include "StrokeYardsticks.h"
#include "ToolSceneEditor.h"

#include "app/drawtools/DT_LatticeTool.h"
#include "app/drawtools/DT_RepositionAllDrawingTool.h"
#include "app/selection/DT_DrawingSelection.h"
#include "render/qpainter/VS_CanvasCG.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace bench_lattice_tool {

using ToolEnum = DT_DrawingToolManager::ToolEnum;

constexpr int kLevelDrawings = 100;
constexpr int kStrokesPerDrawing = 200;
constexpr int kLatticeStrokes = 1000;
constexpr int kPerRow = 40;

// A level of 100 drawings of 200 strokes, its first drawing current, with the reposition-all tool.
class NudgeBench
{
public:
    NudgeBench()
        : m_scene(1, kLevelDrawings, SmallStrokes(), kStrokesPerDrawing), m_editor(m_scene, ToolEnum::RepositionAll)
    {
        if (Tool().GetLevelDrawings().size() != std::size_t(kLevelDrawings))
            throw std::logic_error("the tool does not see every drawing of the level");
    }

    DT_RepositionAllDrawingTool& Tool() { return dynamic_cast<DT_RepositionAllDrawingTool&>(*m_editor.Tool()); }
    bench_support::ToolSceneEditor& Editor() { return m_editor; }
    // Right and left in turn, so that the drawings stay where they were.
    int NextKey()
    {
        m_right = !m_right;
        return m_right ? Qt::Key_Right : Qt::Key_Left;
    }

private:
    static GR_VectorDrawingObj* SmallStrokes()
    {
        auto* drawing = new GR_VectorDrawingObj();
        bench_support::AddRowsOfSmallStrokes(*DrawingTestSupport::AddLayerOnTop(*drawing, GR_Layer::PencilLayer),
                                             kStrokesPerDrawing);
        return drawing;
    }

    bench_support::SceneOfLevels m_scene;
    bench_support::ToolSceneEditor m_editor;
    bool m_right = false;
};

std::size_t LatticeBench_SelectedStrokes(DT_DrawingSelection const& selection)
{
    std::size_t count = 0;
    for (auto const& [layer, entry] : selection.GetLayers())
        count += entry.second.size();
    return count;
}

// A drawing of 1000 strokes over the view, all selected with the lattice tool's rubber band.
class LatticeBench
{
public:
    LatticeBench() : m_scene(1, 1, new GR_VectorDrawingObj()), m_editor(m_scene, ToolEnum::Perspective)
    {
        bench_support::FillViewWithSmallStrokes(m_editor, kLatticeStrokes, kPerRow);
        m_editor.Press(UT_Point(1, 1));
        m_editor.MoveTo(UT_Point(100, 50));
        m_editor.MoveTo(UT_Point(199, 99));
        m_editor.Release(UT_Point(199, 99));
        if (LatticeBench_SelectedStrokes(Tool().GetSelection()) != std::size_t(kLatticeStrokes) ||
            !Tool().GetManipulator().HasLattice())
            throw std::logic_error("the rubber band did not select every stroke");
    }

    DT_LatticeTool& Tool() { return dynamic_cast<DT_LatticeTool&>(*m_editor.Tool()); }
    bench_support::ToolSceneEditor& Editor() { return m_editor; }
    // The lattice's lower right corner, in device pixels.
    UT_Point Corner() { return m_editor.Device(Tool().GetManipulator().GetLattice()[2]); }

private:
    bench_support::SceneOfLevels m_scene;
    bench_support::ToolSceneEditor m_editor;
};

// One scene lives at a time (the project and the cell iterator are global): made on first use, after the application
// object, and destroyed before it.
std::unique_ptr<NudgeBench> g_nudge;
std::unique_ptr<LatticeBench> g_lattice;

NudgeBench& Nudge()
{
    if (!g_nudge) {
        g_lattice.reset();
        g_nudge = std::make_unique<NudgeBench>();
    }
    return *g_nudge;
}

LatticeBench& Lattice()
{
    if (!g_lattice) {
        g_nudge.reset();
        g_lattice = std::make_unique<LatticeBench>();
    }
    return *g_lattice;
}

void BM_NudgeOfALevel(benchmark::State& state)
{
    NudgeBench& bench = Nudge();
    bench_support::ToolSceneEditor& editor = bench.Editor();
    editor.History().ClearAll();
    bool moved = true;
    for (auto _ : state) {
        state.PauseTiming();
        int const key = bench.NextKey();
        state.ResumeTiming();
        editor.Key(key, UT_String());
        state.PauseTiming();
        moved = moved && editor.History().GetUndoCount() == 1;
        // The old layers are freed with the history, long after the key.
        editor.History().ClearAll();
        state.ResumeTiming();
    }
    if (!moved)
        state.SkipWithError("a nudge did not move the level as one undo entry");
    else if (DrawingTestSupport::CountStrokes(editor.Drawing()) != kStrokesPerDrawing)
        state.SkipWithError("the nudges changed the number of strokes");
    state.counters["strokes"] = double(kLevelDrawings) * kStrokesPerDrawing;
}
BENCHMARK(BM_NudgeOfALevel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CgalArrangementsOfTheMovedLevel(benchmark::State& state)
{
    NudgeBench& bench = Nudge();
    // The drawings where the last nudge left them.
    std::vector<bench_support::CgalStrokeArrangement> yardsticks;
    std::size_t segments = 0;
    for (GR_VectorDrawingObj const* drawing : bench.Tool().GetLevelDrawings()) {
        yardsticks.emplace_back(*drawing);
        segments += yardsticks.back().Segments();
    }
    std::size_t edges = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<bench_support::CgalStrokeArrangement::Arrangement>> arrangements;
        for (bench_support::CgalStrokeArrangement const& yardstick : yardsticks)
            arrangements.push_back(yardstick.Build());
        state.PauseTiming();
        edges = 0;
        for (auto const& arrangement : arrangements)
            edges += arrangement->number_of_edges();
        arrangements.clear();
        state.ResumeTiming();
    }
    if (edges != segments)
        state.SkipWithError("the arrangements do not hold every segment once");
    state.counters["segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_CgalArrangementsOfTheMovedLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LatticePreviewFrame(benchmark::State& state)
{
    LatticeBench& bench = Lattice();
    bench_support::ToolSceneEditor& editor = bench.Editor();
    VS_CanvasCG window(200, 100, true);
    editor.DrawFeedbackOn(&window);
    UT_Point const corner = bench.Corner();
    editor.Press(corner);
    int const before = window.GetDrawCounter();
    int step = 0;
    for (auto _ : state) {
        // The pointer swings between 5 and 24 pixels from the press, a pixel at a time.
        editor.MoveTo(UT_Point(corner.x - 5 - step % 20, corner.y - step % 7));
        ++step;
    }
    int const frames = window.GetDrawCounter() - before;
    // The press took the corner (not a rubber band), and the moves bent the lattice.
    bool const bent = bench.Tool().GetDragState() == 1;
    // Back at the press point, then the lattice dropped: the drawing is left as it was.
    editor.MoveTo(corner);
    editor.Release(corner);
    editor.DrawFeedbackOn(nullptr);
    if (!bent)
        state.SkipWithError("the drag did not take the lattice's corner");
    else if (frames < step)
        state.SkipWithError("a move drew no feedback frame");
    state.counters["frames_per_move"] = step > 0 ? static_cast<double>(frames) / step : 0.0;
}
BENCHMARK(BM_LatticePreviewFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PainterStrokesTheSamePaths(benchmark::State& state)
{
    bench_support::PainterPreviewFrame yardstick(Lattice().Editor());
    int step = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(yardstick.Draw(-5 - step % 20, -(step % 7)).constBits());
        ++step;
    }
}
BENCHMARK(BM_PainterStrokesTheSamePaths)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintRatios(RatioReporter const& times)
{
    constexpr double kFrameMs = 16.0;
    double const nudge = times.TimeOf("BM_NudgeOfALevel/real_time");
    PrintRatio("nudge of a level of 100 drawings of 200 strokes", nudge, "CGAL arrangements of the moved drawings",
               times.TimeOf("BM_CgalArrangementsOfTheMovedLevel/real_time"));
    double const frame = times.TimeOf("BM_LatticePreviewFrame/real_time");
    PrintRatio("lattice preview frame of 1000 strokes", frame, "painter stroking the same paths",
               times.TimeOf("BM_PainterStrokesTheSamePaths/real_time"));
    if (nudge > 0)
        std::printf("nudge: %.2f ms (%s a frame of %.0f ms)\n", nudge, nudge <= kFrameMs ? "within" : "over", kFrameMs);
    if (frame > 0)
        std::printf("preview frame: %.2f ms (%s a frame of %.0f ms)\n", frame, frame <= kFrameMs ? "within" : "over",
                    kFrameMs);
}

} // namespace bench_lattice_tool

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    StartAsTheApplicationOnThePainterCanvas();
    int const result = RunWithRatios(argc, argv, bench_lattice_tool::PrintRatios);
    bench_lattice_tool::g_lattice.reset();
    bench_lattice_tool::g_nudge.reset();
    return result;
}
