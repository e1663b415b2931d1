// What a user waits for in the drawing view: the real program (QDSApplication, its main window and views, the
// painter renderer, the offscreen platform), whose current drawing holds 1,500 and then 10,000 small brush strokes.
// Each action goes in as the user's input events to the drawing view's window and is timed until the view has
// repainted what it shows: the events handled, then a synchronous repaint of the canvas widget (as the next frame of
// the screen paints it).
//
// - stroke release: a short brush stroke drawn over the strokes; only the release is timed (then undone, untimed);
// - drop: about 600 strokes selected with a rubber band, pressed on and dragged 20 pixels (there and back in turn);
//   only the release is timed;
// - undo / redo of that move, by their shortcuts;
// - paint click: the paint bucket in the area between the strokes and a frame around them (then undone: the undo is
//   a row of its own);
// - nudge: one arrow key with the reposition-all tool, which moves the whole drawing by a step, as the nudge of
//   bench_lattice_tool moves a level of 100 drawings (the lattice tool itself takes no arrow key).
//
// Budgets: a stroke release within 16 ms, every other action within 50 ms, at both sizes. Beside each row the
// program prints the model step alone as the tools' own benchmarks measure it, so that the view's share shows.
#include "RatioReporter.h"

#include "app/RegisterAppTypes.h"
#include "app/journeys/JourneyApp.h"
#include "app/views/CCanvasView.h"
#include "app/views/QDSCanvasWidget.h"
#include "document/RegisterDocumentTypes.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/support/ScratchHome.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_PenStyleObservable.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/support/DrawingTestSupport.h"
#include "uikit/RegisterUikitTypes.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QMainWindow>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kSmallDrawing = 1500;
constexpr int kLargeDrawing = 10000;

// The grid of strokes covers the middle of the view: from 15 % to 85 % of its width and height.
constexpr double kGridFrom = 0.15;
constexpr double kGridTo = 0.85;
// The rubber band takes as many of the grid's top rows as hold about this many strokes, at either size.
constexpr int kSelectedStrokes = 600;

class WindowBench
{
public:
    explicit WindowBench(int strokes) : m_strokes(strokes)
    {
        m_app.Start();
        m_canvas = m_app.Canvas();
        if (!m_canvas)
            throw std::runtime_error("no drawing view");
        // A first stroke through the window makes the current cell's drawing.
        m_app.ChooseTool("brushTool");
        m_app.Drag(m_canvas,
                   JourneyApp::Line(JourneyApp::At(m_canvas, 0.05, 0.05), JourneyApp::At(m_canvas, 0.08, 0.06)));
        FillDrawing();
        Repaint();
    }

    int Strokes() const { return m_strokes; }
    JourneyApp& App() { return m_app; }
    QWidget* Canvas() const { return m_canvas; }

    // The events already sent handled, then the view's picture painted.
    void Repaint() const
    {
        QCoreApplication::processEvents();
        m_canvas->repaint();
    }

    // The time of the action and the repaint that shows it, in seconds.
    double Timed(std::function<void()> const& action) const
    {
        auto const start = std::chrono::steady_clock::now();
        action();
        Repaint();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // Where, in the canvas's pixels, the grid's row and column fractions fall.
    QPoint GridAt(double column, double row) const
    {
        double const x = kGridFrom + (kGridTo - kGridFrom) * column;
        double const y = kGridFrom + (kGridTo - kGridFrom) * row;
        return JourneyApp::At(m_canvas, x, y);
    }

    // The rubber band over the top rows of the grid, with the select tool.
    void SelectTopRows()
    {
        m_app.ChooseTool("drawingSelectTool");
        m_app.Click(m_canvas, JourneyApp::At(m_canvas, 0.02, 0.98));
        // Each stroke lies from 0.2 to 0.7 of its row's height: the band ends a tenth of a row below the last row
        // it takes, above the next row's strokes.
        int const rows = std::max(1, int(std::lround(double(kSelectedStrokes) / m_perRow)));
        m_app.Drag(m_canvas, JourneyApp::Line(GridAt(-0.05, -0.05), GridAt(1.05, (rows + 0.1) / m_rows)));
        Repaint();
    }

    // A point on the first stroke of the grid, where a press grabs the selection.
    QPoint OnFirstStroke() const { return m_firstStroke; }

    // Whether the action changed the current drawing: a row that timed an action doing nothing would read as fast.
    bool Changes(std::function<void()> const& action)
    {
        uint64_t const before = CurrentDrawingStamp();
        action();
        uint64_t const after = CurrentDrawingStamp();
        return after != 0 && after != before;
    }
    // By the program's own shortcuts: the offscreen platform's standard Redo is Ctrl+Y, which the program leaves
    // unbound.
    bool Undo()
    {
        return Changes([&] { m_app.PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z)); });
    }
    bool Redo()
    {
        return Changes([&] { m_app.PressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)); });
    }

private:
    static uint64_t CurrentDrawingStamp()
    {
        AS_DopeSheetDrawingObj* cell = AS_GlobalCellIteratorObservable.GetDrawing();
        GR_DrawingObj* drawing = cell ? cell->GetDrawingObj() : nullptr;
        return drawing ? drawing->GetModificationStamp().GetValue() : 0;
    }

    // The grid of small closed brush shapes laid out over the view's middle, as one layer of the current drawing.
    void FillDrawing()
    {
        QObject* delegate = nullptr;
        if (auto* widget = dynamic_cast<QDSCanvasWidget*>(m_canvas))
            widget->GetDelegate(&delegate);
        auto* view = dynamic_cast<CCanvasView*>(delegate);
        AS_DopeSheetDrawingObj* cell = AS_GlobalCellIteratorObservable.GetDrawing();
        auto* drawing = cell ? dynamic_cast<GR_VectorDrawingObj*>(cell->GetDrawingObj()) : nullptr;
        if (!view || !drawing)
            throw std::runtime_error("no vector drawing in the current cell");
        CGraphicOps& ops = view->GetGrOps();
        GR_Point2d from;
        GR_Point2d to;
        ops.DeviceToModel(UT_Point(int(m_canvas->width() * kGridFrom), int(m_canvas->height() * kGridFrom)), from);
        ops.DeviceToModel(UT_Point(int(m_canvas->width() * kGridTo), int(m_canvas->height() * kGridTo)), to);
        int const perRow = int(std::lround(std::sqrt(m_strokes * 1.6)));
        int const rows = (m_strokes + perRow - 1) / perRow;
        m_perRow = perRow;
        m_rows = rows;
        double const dx = (to.x - from.x) / perRow;
        double const dy = (to.y - from.y) / rows;
        std::vector<GR_StrokeData*> data;
        // The pen's colour, as the first stroke took it, inside each closed outline: a filled shape.
        CM_ColorId_t const pen = GR_GlobalPenStyleObservable().GetPenStyle().GetColorID();
        UT_SharedPtr<GR_Color> const colour(new GR_Color(pen));
        for (int i = 0; i < m_strokes; ++i) {
            double const x = from.x + (i % perRow + 0.2) * dx;
            double const y = from.y + (i / perRow + 0.2) * dy;
            data.push_back(new GR_StrokeData(DrawingTestSupport::MakeStrokeData(
                DrawingTestSupport::MakePolylinePath(
                    {{x, y}, {x + 0.5 * dx, y + 0.25 * dy}, {x + 0.25 * dx, y + 0.5 * dy}, {x, y}}),
                colour, {})));
        }
        // A frame around the grid: the paint bucket fills the area between it and the strokes.
        GR_Point2d frameFrom;
        GR_Point2d frameTo;
        ops.DeviceToModel(UT_Point(int(m_canvas->width() * 0.05), int(m_canvas->height() * 0.05)), frameFrom);
        ops.DeviceToModel(UT_Point(int(m_canvas->width() * 0.95), int(m_canvas->height() * 0.95)), frameTo);
        data.push_back(new GR_StrokeData(DrawingTestSupport::MakeStrokeData(
            DrawingTestSupport::MakeRectanglePath(frameFrom.x, frameTo.y, frameTo.x, frameFrom.y), {}, {},
            DrawingTestSupport::MakeHairLine(pen.Value()))));
        GR_DrawingAccess access(&ops);
        access.SetCurrentDrawing(drawing);
        GR_Layer* made = access.CreateLayerAbove(data, GR_Layer::GeneralLayer, nullptr);
        if (!made || DrawingTestSupport::CountStrokes(*drawing) < m_strokes)
            throw std::runtime_error("the strokes did not all go into the drawing");
        for (GR_StrokeData* left : data)
            delete left;
        GR_Point2d first(from.x + 0.3 * dx, from.y + 0.3 * dy);
        UT_Point device;
        ops.ModelToDevice(first, device);
        m_firstStroke = QPoint(device.x, device.y);
        m_canvas->update();
    }

    JourneyApp m_app;
    int m_strokes;
    int m_perRow = 1;
    int m_rows = 1;
    QWidget* m_canvas = nullptr;
    QPoint m_firstStroke;
};

// Made on first use, after the application's types are registered; one drawing size at a time.
std::unique_ptr<WindowBench> g_bench;

WindowBench& Bench(int strokes)
{
    if (!g_bench || g_bench->Strokes() != strokes) {
        g_bench.reset();
        g_bench = std::make_unique<WindowBench>(strokes);
    }
    return *g_bench;
}

// A row whose action left the drawing as it was ends with an error instead of a figure.
void RequireChange(benchmark::State& state, bool changed, char const* what)
{
    if (!changed)
        state.SkipWithError(what);
}

void BM_StrokeRelease(benchmark::State& state)
{
    WindowBench& bench = Bench(int(state.range(0)));
    bench.App().ChooseTool("brushTool");
    QPoint const from = bench.GridAt(0.3, 0.6);
    for (auto _ : state) {
        bench.App().PressAndMove(bench.Canvas(), JourneyApp::Line(from, from + QPoint(40, 15), 12));
        bool made = false;
        state.SetIterationTime(bench.Timed(
            [&] { made = bench.Changes([&] { bench.App().Release(bench.Canvas(), from + QPoint(40, 15)); }); }));
        RequireChange(state, made && bench.Undo(), "the stroke was not drawn and undone");
        bench.Repaint();
    }
}

void BM_DropOf600(benchmark::State& state)
{
    WindowBench& bench = Bench(int(state.range(0)));
    bench.SelectTopRows();
    QPoint grip = bench.OnFirstStroke();
    int step = 20;
    for (auto _ : state) {
        QPoint const to = grip + QPoint(step, 0);
        bench.App().PressAndMove(bench.Canvas(), JourneyApp::Line(grip, to, 8));
        bool moved = false;
        state.SetIterationTime(
            bench.Timed([&] { moved = bench.Changes([&] { bench.App().Release(bench.Canvas(), to); }); }));
        RequireChange(state, moved, "the drop moved nothing");
        grip = to;
        step = -step;
    }
}

// Undo and redo of a 600-stroke move in turn; each is one iteration.
void BM_UndoRedoOfTheMove(benchmark::State& state)
{
    WindowBench& bench = Bench(int(state.range(0)));
    bench.SelectTopRows();
    QPoint const grip = bench.OnFirstStroke();
    bool const moved =
        bench.Changes([&] { bench.App().Drag(bench.Canvas(), JourneyApp::Line(grip, grip + QPoint(20, 0), 8)); });
    RequireChange(state, moved, "the drag moved nothing");
    bench.Repaint();
    bool const undo = state.range(1) == 0;
    for (auto _ : state) {
        bool undone = false;
        bool redone = false;
        if (undo) {
            state.SetIterationTime(bench.Timed([&] { undone = bench.Undo(); }));
            redone = bench.Redo();
        } else {
            undone = bench.Undo();
            bench.Repaint();
            state.SetIterationTime(bench.Timed([&] { redone = bench.Redo(); }));
        }
        RequireChange(state, undone && redone, "the move was not undone and redone");
        bench.Repaint();
    }
}

// The paint click (range 1 = 0) or the undo of it (1), the other half untimed.
void BM_PaintClick(benchmark::State& state)
{
    WindowBench& bench = Bench(int(state.range(0)));
    bench.App().ChooseTool("paintTool");
    QPoint const around = JourneyApp::At(bench.Canvas(), 0.5, 0.9);
    bool const undo = state.range(1) == 1;
    for (auto _ : state) {
        bool painted = false;
        bool undone = false;
        auto const click = [&] { painted = bench.Changes([&] { bench.App().Click(bench.Canvas(), around); }); };
        if (undo) {
            click();
            bench.Repaint();
            state.SetIterationTime(bench.Timed([&] { undone = bench.Undo(); }));
        } else {
            state.SetIterationTime(bench.Timed(click));
            undone = bench.Undo();
            bench.Repaint();
        }
        RequireChange(state, painted && undone, "the paint was not filled and undone");
    }
}

void BM_LatticeNudge(benchmark::State& state)
{
    WindowBench& bench = Bench(int(state.range(0)));
    bench.App().ChooseTool("repositionAllTool");
    bench.App().Activate(bench.Canvas());
    bool right = true;
    for (auto _ : state) {
        QKeySequence const key(right ? Qt::Key_Right : Qt::Key_Left);
        bool nudged = false;
        state.SetIterationTime(bench.Timed([&] { nudged = bench.Changes([&] { bench.App().PressKeys(key); }); }));
        RequireChange(state, nudged, "the nudge moved nothing");
        right = !right;
    }
}

void SizesOf(benchmark::internal::Benchmark* b)
{
    b->Arg(kSmallDrawing)->Arg(kLargeDrawing)->UseManualTime()->Unit(benchmark::kMillisecond);
}

void UndoRedoSizes(benchmark::internal::Benchmark* b)
{
    b->ArgsProduct({{kSmallDrawing, kLargeDrawing}, {0, 1}})->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_StrokeRelease)->Apply(SizesOf)->Iterations(10);
BENCHMARK(BM_DropOf600)->Apply(SizesOf)->Iterations(10);
BENCHMARK(BM_UndoRedoOfTheMove)->Apply(UndoRedoSizes)->Iterations(10);
BENCHMARK(BM_PaintClick)->Apply(UndoRedoSizes)->Iterations(10);
BENCHMARK(BM_LatticeNudge)->Apply(SizesOf)->Iterations(10);

struct Row
{
    char const* name;
    char const* what;
    double budget;
    char const* model;
};

void PrintRows(RatioReporter const& reporter)
{
    // The model steps as the tools' own benchmarks last measured them (bench/README.md).
    Row const rows[] = {
        {"BM_StrokeRelease", "stroke release", 16, "pen-up to stroke 7.3-11 ms in 10,000 strokes (bench_brush_stroke)"},
        {"BM_DropOf600", "drop of 600 strokes moved 20 px", 50, "select tool release 3.3-3.8 ms (bench_select_tool)"},
        {"BM_UndoRedoOfTheMove/0", "undo of the move", 50,
         "journal cycle of one stroke 0.4-0.6 ms (bench_drawing_undo)"},
        {"BM_UndoRedoOfTheMove/1", "redo of the move", 50,
         "journal cycle of one stroke 0.4-0.6 ms (bench_drawing_undo)"},
        {"BM_PaintClick/0", "paint click around the strokes", 50,
         "hall click 31-50 ms at 5,000, 37-72 ms at 10,000 (bench_paint_fill)"},
        {"BM_PaintClick/1", "undo of the paint", 50, "journal cycle of one stroke 0.4-0.6 ms (bench_drawing_undo)"},
        {"BM_LatticeNudge", "lattice nudge", 50,
         "nudge of 100 drawings of 200 strokes 12.9-14.5 ms (bench_lattice_tool)"},
    };
    for (Row const& row : rows) {
        std::string const base(row.name);
        std::size_t const slash = base.find('/');
        for (int strokes : {kSmallDrawing, kLargeDrawing}) {
            std::string const size = "/" + std::to_string(strokes);
            std::string const name =
                slash == std::string::npos ? base + size : base.substr(0, slash) + size + base.substr(slash);
            double const ms = reporter.TimeOf(name + "/iterations:10/manual_time");
            if (ms > 0)
                std::printf("%s, %d strokes: %.1f ms to the screen (budget %.0f ms, %s); model step alone: %s\n",
                            row.what, strokes, ms, row.budget, ms <= row.budget ? "within" : "over", row.model);
        }
    }
}

// The offscreen platform's screen is 800 by 600 unless its configuration says otherwise: the program gets a screen of
// 1920 by 1080, as a user's.
void UseOffscreenScreenOfFullHd()
{
    QString const path = QDir::temp().filePath(QStringLiteral("bench_window_actions_screen.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the offscreen screen's configuration");
    file.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toLocal8Bit());
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ScratchHome::GiveTheProcessItsOwn();
    // The plain offscreen platform (as the test environment sets it) would give the 800 by 600 screen, where the view
    // is a quarter of a user's and its repaints a fraction of theirs: only a platform with its own options is kept.
    QByteArray const platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        UseOffscreenScreenOfFullHd();
    QStandardPaths::setTestModeEnabled(true);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    RegisterUikitTypes();
    RegisterAppTypes();
    int const status = RunWithRatios(argc, argv, PrintRows);
    g_bench.reset();
    return status;
}
