// The select tool on a selection of 1000 strokes, in a drawing of those strokes that is the current cell of a scene
// of 100 levels by 100 drawings, driven through the real drawing tool manager as the drawing view drives it.
//
// Releasing a move: the whole drawing is selected with a rubber band, then each run presses on a stroke, drags the
// selection 20 pixels across (alternately there and back) and releases; only the release is timed. It replaces the
// selected strokes by moved copies in new layers, removes the originals, files the one undo entry and selects the
// result. The yardstick is CGAL's planar arrangement built from the same moved strokes (each of their segments
// inserted, crossings looked for), which is the least a planar map of those strokes costs.
//
// One drag-preview frame: while the selection is dragged, each move of the pointer brings the picture saved at the
// press back and draws the selection's outline moved with the pointer. The feedback goes to a bitmap canvas of the
// view's size, as it goes to the window of a view that draws at once. The yardstick strokes the same moved paths with
// Qt's antialiased painter, one pixel wide, on a QImage of the same size.
#include "PainterCanvasStart.h"
#include "RatioReporter.h"
#include "ToolSceneEditor.h"

#include "app/drawtools/DT_SelectTool.h"
#include "app/selection/DT_DrawingSelection.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "render/qpainter/VS_CanvasCG.h"

#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Arrangement_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace bench_select_tool {

using namespace DrawingTestSupport;
using ToolEnum = DT_DrawingToolManager::ToolEnum;

constexpr int kLevels = 100;
constexpr int kDrawingsPerLevel = 100;
constexpr int kSelectedStrokes = 1000;
constexpr int kPerRow = 40;
constexpr int kDragPixels = 20;

// 1000 small strokes of three points over the middle of the view (from 20 to 180 pixels across, 15 to 85 down), 40 to
// a row, none touching another. The 7th of the 11th column is a small filled square, where the drags take hold: away
// from the middle of the selection, where its pivot handle would take the press instead.
constexpr int kGripStroke = 6 * kPerRow + 10;

GR_Point2d FillView(bench_support::ToolSceneEditor& editor)
{
    GR_Point2d const a = editor.Model(UT_Point(20, 15));
    GR_Point2d const b = editor.Model(UT_Point(180, 85));
    double const dx = (b.x - a.x) / kPerRow;
    double const dy = (b.y - a.y) / (kSelectedStrokes / kPerRow);
    GR_Layer* layer = AddLayerOnTop(editor.Drawing(), GR_Layer::PencilLayer);
    GR_Point2d grip;
    for (int i = 0; i < kSelectedStrokes; ++i) {
        double const x = a.x + (i % kPerRow) * dx;
        double const y = a.y + (i / kPerRow) * dy;
        if (i == kGripStroke) {
            // A small filled square, which the pick finds under the pointer.
            grip = GR_Point2d(x + 0.4 * dx, y + 0.4 * dy);
            AddStroke(*layer, MakeStrokeData(MakeRectanglePath(x, y, x + 0.8 * dx, y + 0.8 * dy), {}, MakeColor(2),
                                             MakeHairLine(1)));
            continue;
        }
        AddStroke(*layer,
                  MakeStrokeData(MakePolylinePath({{x, y}, {x + 0.4 * dx, y + 0.2 * dy}, {x + 0.2 * dx, y + 0.4 * dy}}),
                                 {}, {}, MakeHairLine(1)));
    }
    return grip;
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
    SelectBench() : m_scene(kLevels, kDrawingsPerLevel, new GR_VectorDrawingObj()), m_editor(m_scene, ToolEnum::Select)
    {
        m_grip = m_editor.Device(FillView(m_editor));
        m_editor.Drag(UT_Point(1, 1), UT_Point(199, 99));
        if (SelectedStrokes(Selection()) != kSelectedStrokes)
            throw std::logic_error("the rubber band did not select every stroke");
    }

    DT_DrawingSelection& Selection() { return dynamic_cast<DT_SelectTool&>(*m_editor.Tool()).GetSelection(); }
    bench_support::ToolSceneEditor& Editor() { return m_editor; }
    // Where the selection is held now, and where a drag from there takes it: across and back in turn.
    UT_Point From() const { return m_out ? UT_Point(m_grip.x + kDragPixels, m_grip.y) : m_grip; }
    UT_Point To() const { return m_out ? m_grip : UT_Point(m_grip.x + kDragPixels, m_grip.y); }
    void Moved() { m_out = !m_out; }

private:
    bench_support::SceneOfLevels m_scene;
    bench_support::ToolSceneEditor m_editor;
    UT_Point m_grip;
    bool m_out = false;
};

// Made on first use, after the application object, and destroyed before it.
std::unique_ptr<SelectBench> g_bench;

SelectBench& Bench()
{
    if (!g_bench)
        g_bench = std::make_unique<SelectBench>();
    return *g_bench;
}

void BM_ReleaseOfAMove(benchmark::State& state)
{
    SelectBench& bench = Bench();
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
    else if (CountStrokes(editor.Drawing()) != kSelectedStrokes)
        state.SkipWithError("the moves changed the number of strokes");
    state.counters["layers"] = CountLayers(editor.Drawing());
}
BENCHMARK(BM_ReleaseOfAMove)->Unit(benchmark::kMillisecond)->UseRealTime();

// The polylines of every stroke of the drawing, in model units.
std::vector<std::vector<GR_Point2d>> StrokePoints(GR_VectorDrawingObj const& drawing)
{
    std::vector<std::vector<GR_Point2d>> strokes;
    for (GR_Layer const* layer : LayersOf(drawing))
        for (GR_VectorStroke const* stroke : StrokesOf(*layer)) {
            GR_BezierPath2d const& path = stroke->GetPath();
            std::vector<GR_Point2d> points;
            for (unsigned k = 0; k < path.GetNumPoints(); ++k)
                points.push_back(path.GetPoint(k));
            strokes.push_back(std::move(points));
        }
    return strokes;
}

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Traits = CGAL::Arr_segment_traits_2<Kernel>;
using Arrangement = CGAL::Arrangement_2<Traits>;
using CgalPoint = Traits::Point_2;
using CgalSegment = Traits::Curve_2;

void BM_CgalArrangementOfTheMovedStrokes(benchmark::State& state)
{
    SelectBench& bench = Bench();
    // The strokes where the last move left them.
    std::vector<CgalSegment> segments;
    for (std::vector<GR_Point2d> const& points : StrokePoints(bench.Editor().Drawing()))
        for (std::size_t k = 1; k < points.size(); ++k)
            segments.emplace_back(CgalPoint(points[k - 1].x, points[k - 1].y), CgalPoint(points[k].x, points[k].y));
    std::size_t edges = 0;
    for (auto _ : state) {
        auto arrangement = std::make_unique<Arrangement>();
        CGAL::insert(*arrangement, segments.begin(), segments.end());
        edges = arrangement->number_of_edges();
        // The arrangement is freed untimed, as the drawing's old layers are freed long after the release.
        state.PauseTiming();
        arrangement.reset();
        state.ResumeTiming();
    }
    if (edges != segments.size())
        state.SkipWithError("the arrangement does not hold every segment once");
    state.counters["segments"] = static_cast<double>(segments.size());
}
BENCHMARK(BM_CgalArrangementOfTheMovedStrokes)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    bench_support::ToolSceneEditor& editor = Bench().Editor();
    // The selection's strokes in device pixels, as the view maps them, before the drag moves them.
    std::vector<QPainterPath> paths;
    for (std::vector<GR_Point2d> const& points : StrokePoints(editor.Drawing())) {
        QPainterPath path;
        for (std::size_t k = 0; k < points.size(); ++k) {
            GR_Point2d device;
            editor.Ops().ModelToDevice(points[k], device);
            if (k == 0)
                path.moveTo(device.x, device.y);
            else
                path.lineTo(device.x, device.y);
        }
        paths.push_back(path);
    }
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 128, 0), 1.0));
        painter.translate(5 + step % 20, step % 7);
        for (QPainterPath const& path : paths)
            painter.drawPath(path);
        painter.end();
        ++step;
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PainterStrokesTheMovedPaths)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintRatios(RatioReporter const& times)
{
    constexpr double kFrameMs = 16.0;
    double const release = times.TimeOf("BM_ReleaseOfAMove/real_time");
    PrintRatio("release of a move of 1000 strokes", release, "CGAL arrangement of the moved strokes",
               times.TimeOf("BM_CgalArrangementOfTheMovedStrokes/real_time"));
    double const frame = times.TimeOf("BM_DragPreviewFrame/real_time");
    PrintRatio("drag-preview frame of 1000 strokes", frame, "painter stroking the same paths",
               times.TimeOf("BM_PainterStrokesTheMovedPaths/real_time"));
    if (release > 0)
        std::printf("release: %.2f ms (%s a frame of %.0f ms)\n", release, release <= kFrameMs ? "within" : "over",
                    kFrameMs);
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
    int const result = RunWithRatios(argc, argv, bench_select_tool::PrintRatios);
    bench_select_tool::g_bench.reset();
    return result;
}
