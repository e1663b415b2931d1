// What a user waits for in the drawing view: the real program (QDSApplication, its main window and views, the
// painter renderer, the offscreen platform), whose current drawing holds 1,500, 5,000 and then 10,000 strokes. Two
// drawings of each size:
//
// - brush strokes, as users make them: every stroke drawn with the brush tool through the view's window, so that each
//   is a layer of its own, 10 to 40 points long, each crossing its neighbours, inside a frame drawn with the rectangle
//   tool; the setup reads the layer count back and fails unless there is one layer for every stroke and the frame;
// - one layer of small filled shapes that cross none of each other, in a frame, put into the drawing in one edit.
//
// Each action goes in as the user's input events to the drawing view's window and is timed until the view has
// repainted what it shows: the events handled, then a synchronous repaint of the canvas widget (as the next frame of
// the screen paints it).
//
// - stroke release: a short brush stroke drawn over the strokes; only the release is timed (then undone, untimed);
// - drop: about 600 strokes selected with a rubber band, pressed on and dragged 20 pixels (there and back in turn);
//   only the release is timed;
// - undo / redo of that move, by their shortcuts;
// - nudge: one arrow key with the reposition-all tool, which moves the whole drawing by a step;
// - paint click: the paint bucket in the area between the strokes and the frame around them, its undo and its redo.
//
// Each row sets up what it needs and leaves the drawing as it found it, so that it runs alone as well as after the
// others; the drawing of a size is made once for the rows that run on it.
//
// Budgets: a stroke release within 16 ms at every size; every other action within 50 ms at 1,500 strokes and 100 ms
// at 5,000, and it ends at 10,000; from 5,000 to 10,000 strokes an action on the 600 grows at most 1.3 times, one on
// every stroke at most 2.2 times.
#include "RatioReporter.h"

#include "app/RegisterAppTypes.h"
#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/journeys/BrushStrokeGrid.h"
#include "app/journeys/JourneyApp.h"
#include "app/selection/DT_Selection.h"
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
#include "graphics/drawing/GR_LayerNode.h"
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
#include <QWindow>
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kSizes[] = {1500, 5000, 10000};
constexpr int kMiddleSize = 5000;
constexpr int kLargestSize = 10000;

// The grid of strokes covers the middle of the view: from 15 % to 85 % of its width and height.
constexpr double kGridFrom = 0.15;
constexpr double kGridTo = 0.85;
// The rubber band takes as many of the grid's top rows as hold about this many strokes, at either size.
constexpr int kSelectedStrokes = 600;

enum class Kind
{
    BrushStrokes,
    OneLayer,
};

char const* NameOf(Kind kind)
{
    return kind == Kind::BrushStrokes ? "brush" : "onelayer";
}

int CountLayers(GR_VectorDrawingObj const& drawing)
{
    int layers = 0;
    for (GR_LayerNode const* node = drawing.GetBottomLayerNode(); node; node = node->GetNextLayerNode())
        ++layers;
    return layers;
}

class WindowBench
{
public:
    WindowBench(Kind kind, int strokes) : m_kind(kind), m_strokes(strokes)
    {
        m_app.Start();
        m_canvas = m_app.Canvas();
        if (!m_canvas)
            throw std::runtime_error("no drawing view");
        if (kind == Kind::BrushStrokes)
            DrawBrushStrokes();
        else
            FillOneLayer();
        Repaint();
        if (!qEnvironmentVariableIsEmpty("QD_BENCH_SHOT"))
            m_canvas->grab().save(qEnvironmentVariable("QD_BENCH_SHOT"));
    }

    Kind KindOf() const { return m_kind; }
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

    // Where, in the canvas's pixels, the grid's column and row fractions fall.
    QPoint GridAt(double column, double row) const
    {
        double const x = kGridFrom + (kGridTo - kGridFrom) * column;
        double const y = kGridFrom + (kGridTo - kGridFrom) * row;
        return JourneyApp::At(m_canvas, x, y);
    }

    // Nothing selected, with the select tool.
    void SelectNothing()
    {
        m_app.ChooseTool("drawingSelectTool");
        m_app.Click(m_canvas, JourneyApp::At(m_canvas, 0.02, 0.98));
        Repaint();
    }

    // The rubber band over the top rows of the grid, with the select tool; how many objects it selected.
    unsigned SelectTopRows()
    {
        SelectNothing();
        int const rows = std::max(1, int(std::lround(double(kSelectedStrokes) / m_perRow)));
        m_app.Drag(m_canvas, JourneyApp::Line(GridAt(-0.05, -0.05), GridAt(1.05, (rows + m_bandBelowRow) / m_rows)));
        Repaint();
        return SelectedObjects();
    }

    unsigned SelectedObjects() const
    {
        DT_DrawingToolManager* manager = ToolManager();
        return manager ? manager->GetSelection().GetPaintedZoneSelection().CountPrimaryObjects() : 0;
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
        GR_DrawingObj* drawing = CurrentDrawing();
        return drawing ? drawing->GetModificationStamp().GetValue() : 0;
    }
    static GR_VectorDrawingObj* CurrentDrawing()
    {
        AS_DopeSheetDrawingObj* cell = AS_GlobalCellIteratorObservable.GetDrawing();
        return cell ? dynamic_cast<GR_VectorDrawingObj*>(cell->GetDrawingObj()) : nullptr;
    }

    CCanvasView* View() const
    {
        QObject* delegate = nullptr;
        if (auto* widget = dynamic_cast<QDSCanvasWidget*>(m_canvas))
            widget->GetDelegate(&delegate);
        return dynamic_cast<CCanvasView*>(delegate);
    }
    DT_DrawingToolManager* ToolManager() const
    {
        CCanvasView* view = View();
        return view ? dynamic_cast<DT_DrawingToolManager*>(view->GetToolManager()) : nullptr;
    }

    void LayGrid(double cellsPerRowFactor)
    {
        m_perRow = int(std::lround(std::sqrt(m_strokes * cellsPerRowFactor)));
        m_rows = (m_strokes + m_perRow - 1) / m_perRow;
    }

    // The brush strokes, each through the window with the brush tool, and the frame around them with the rectangle
    // tool; then the drawing read back: a layer for every stroke and one for the frame.
    void DrawBrushStrokes()
    {
        // Cells taller than wide, so that a stroke's pixels stay inside its row.
        LayGrid(3.0);
        m_bandBelowRow = 0.0;
        m_app.ChooseTool("brushTool");
        BrushStrokeGrid const grid(m_canvas, m_strokes, m_perRow, kGridFrom, kGridTo);
        grid.DrawAll();
        Repaint();
        m_app.ChooseTool("rectangleTool");
        m_app.Drag(m_canvas,
                   JourneyApp::Line(JourneyApp::At(m_canvas, 0.05, 0.05), JourneyApp::At(m_canvas, 0.95, 0.95)));
        GR_VectorDrawingObj* drawing = CurrentDrawing();
        int const layers = drawing ? CountLayers(*drawing) : 0;
        if (layers != m_strokes + 1)
            throw std::runtime_error("the drawing holds " + std::to_string(layers) + " layers for " +
                                     std::to_string(m_strokes) + " brush strokes and a frame");
        std::vector<QPoint> const first = grid.Points(0);
        m_firstStroke = first[first.size() / 2];
    }

    // The grid of small closed brush shapes laid out over the view's middle, as one layer of the current drawing.
    void FillOneLayer()
    {
        // A first stroke through the window makes the current cell's drawing.
        m_app.ChooseTool("brushTool");
        m_app.Drag(m_canvas,
                   JourneyApp::Line(JourneyApp::At(m_canvas, 0.05, 0.05), JourneyApp::At(m_canvas, 0.08, 0.06)));
        CCanvasView* view = View();
        GR_VectorDrawingObj* drawing = CurrentDrawing();
        if (!view || !drawing)
            throw std::runtime_error("no vector drawing in the current cell");
        CGraphicOps& ops = view->GetGrOps();
        GR_Point2d from;
        GR_Point2d to;
        ops.DeviceToModel(UT_Point(int(m_canvas->width() * kGridFrom), int(m_canvas->height() * kGridFrom)), from);
        ops.DeviceToModel(UT_Point(int(m_canvas->width() * kGridTo), int(m_canvas->height() * kGridTo)), to);
        LayGrid(1.6);
        // Each shape lies from 0.2 to 0.7 of its row's height: the band ends a tenth of a row below the last row
        // it takes, above the next row's shapes.
        m_bandBelowRow = 0.1;
        double const dx = (to.x - from.x) / m_perRow;
        double const dy = (to.y - from.y) / m_rows;
        std::vector<GR_StrokeData*> data;
        // The pen's colour, as the first stroke took it, inside each closed outline: a filled shape.
        CM_ColorId_t const pen = GR_GlobalPenStyleObservable().GetPenStyle().GetColorID();
        UT_SharedPtr<GR_Color> const colour(new GR_Color(pen));
        for (int i = 0; i < m_strokes; ++i) {
            double const x = from.x + (i % m_perRow + 0.2) * dx;
            double const y = from.y + (i / m_perRow + 0.2) * dy;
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
    Kind m_kind;
    int m_strokes;
    int m_perRow = 1;
    int m_rows = 1;
    // Where the rubber band ends below the last row it takes, in rows.
    double m_bandBelowRow = 0.1;
    QWidget* m_canvas = nullptr;
    QPoint m_firstStroke;
};

// Made on first use, after the application's types are registered; one drawing at a time, kept for the rows that
// follow on it.
std::unique_ptr<WindowBench> g_bench;

WindowBench& Bench(Kind kind, int strokes)
{
    if (!g_bench || g_bench->KindOf() != kind || g_bench->Strokes() != strokes) {
        g_bench.reset();
        auto const start = std::chrono::steady_clock::now();
        g_bench = std::make_unique<WindowBench>(kind, strokes);
        std::fprintf(stderr, "the %s drawing of %d strokes made in %.1f s\n", NameOf(kind), strokes,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return *g_bench;
}

// A row whose action left the drawing as it was ends with an error instead of a figure.
void RequireChange(benchmark::State& state, bool changed, char const* what)
{
    if (!changed)
        state.SkipWithError(what);
}

void StrokeRelease(benchmark::State& state, WindowBench& bench)
{
    bench.SelectNothing();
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

// The top rows selected; false, with the row's error, when the band took nothing.
bool SelectTheMoved(benchmark::State& state, WindowBench& bench)
{
    unsigned const selected = bench.SelectTopRows();
    state.counters["selected"] = double(selected);
    RequireChange(state, selected > 0, "the rubber band selected nothing");
    return selected > 0;
}

void DropOf600(benchmark::State& state, WindowBench& bench)
{
    if (!SelectTheMoved(state, bench))
        return;
    QPoint const start = bench.OnFirstStroke();
    QPoint grip = start;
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
    // Back where the row found them, for the rows after it.
    if (grip != start)
        bench.App().Drag(bench.Canvas(), JourneyApp::Line(grip, start, 8));
    bench.SelectNothing();
}

// Undo (range 1 = 0) or redo (1) of a 600-stroke move, the other half untimed.
void UndoRedoOfTheMove(benchmark::State& state, WindowBench& bench, bool undo)
{
    if (!SelectTheMoved(state, bench))
        return;
    QPoint const grip = bench.OnFirstStroke();
    bool const moved =
        bench.Changes([&] { bench.App().Drag(bench.Canvas(), JourneyApp::Line(grip, grip + QPoint(20, 0), 8)); });
    RequireChange(state, moved, "the drag moved nothing");
    if (!moved)
        return;
    bench.Repaint();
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
    bench.Undo();
    bench.SelectNothing();
}

enum class PaintStep
{
    Click,
    Undo,
    Redo,
};

// The paint click, its undo or its redo; the other steps of the cycle untimed.
void Paint(benchmark::State& state, WindowBench& bench, PaintStep timed)
{
    bench.SelectNothing();
    bench.App().ChooseTool("paintTool");
    QPoint const around = JourneyApp::At(bench.Canvas(), 0.5, 0.92);
    for (auto _ : state) {
        bool done = true;
        auto const step = [&](PaintStep which, std::function<bool()> const& action) {
            if (which == timed) {
                state.SetIterationTime(bench.Timed([&] { done = action() && done; }));
            } else {
                done = action() && done;
                bench.Repaint();
            }
        };
        step(PaintStep::Click, [&] { return bench.Changes([&] { bench.App().Click(bench.Canvas(), around); }); });
        step(PaintStep::Undo, [&] { return bench.Undo(); });
        if (timed == PaintStep::Redo) {
            step(PaintStep::Redo, [&] { return bench.Redo(); });
            done = bench.Undo() && done;
            bench.Repaint();
        }
        RequireChange(state, done, "the paint was not filled, undone and redone");
    }
}

void Nudge(benchmark::State& state, WindowBench& bench)
{
    bench.SelectNothing();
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
    // An odd count of nudges leaves the drawing a step off: back.
    if (!right)
        bench.App().PressKeys(QKeySequence(Qt::Key_Left));
    bench.Repaint();
}

// What grows from 5,000 to 10,000 strokes with an action: the 600 it moves, or every stroke of the drawing.
enum class Reach
{
    OneStroke,
    TheMoved,
    EveryStroke,
};

struct Row
{
    char const* name;
    char const* what;
    double budget;
    Reach reach;
    std::function<void(benchmark::State&, WindowBench&)> run;
};

std::vector<Row> const& Rows()
{
    static std::vector<Row> const rows = {
        {"BM_StrokeRelease", "stroke release", 16, Reach::OneStroke, StrokeRelease},
        {"BM_DropOf600", "drop of 600 strokes moved 20 px", 50, Reach::TheMoved, DropOf600},
        {"BM_UndoOfTheMove", "undo of the move", 50, Reach::TheMoved,
         [](benchmark::State& state, WindowBench& bench) { UndoRedoOfTheMove(state, bench, true); }},
        {"BM_RedoOfTheMove", "redo of the move", 50, Reach::TheMoved,
         [](benchmark::State& state, WindowBench& bench) { UndoRedoOfTheMove(state, bench, false); }},
        {"BM_Nudge", "reposition-all nudge", 50, Reach::EveryStroke, Nudge},
        {"BM_PaintClick", "paint click around the strokes", 50, Reach::EveryStroke,
         [](benchmark::State& state, WindowBench& bench) { Paint(state, bench, PaintStep::Click); }},
        {"BM_UndoOfThePaint", "undo of the paint", 50, Reach::EveryStroke,
         [](benchmark::State& state, WindowBench& bench) { Paint(state, bench, PaintStep::Undo); }},
        {"BM_RedoOfThePaint", "redo of the paint", 50, Reach::EveryStroke,
         [](benchmark::State& state, WindowBench& bench) { Paint(state, bench, PaintStep::Redo); }},
    };
    return rows;
}

std::string RowName(Row const& row, Kind kind, int strokes)
{
    return std::string(row.name) + "/" + NameOf(kind) + "/" + std::to_string(strokes);
}

// Drawing by drawing, so that each is made once in a whole run.
void RegisterRows()
{
    for (Kind kind : {Kind::BrushStrokes, Kind::OneLayer})
        for (int strokes : kSizes)
            for (Row const& row : Rows())
                benchmark::RegisterBenchmark(
                    RowName(row, kind, strokes).c_str(),
                    [&row, kind, strokes](benchmark::State& state) { row.run(state, Bench(kind, strokes)); })
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(10);
}

double BudgetAt(Row const& row, int strokes)
{
    if (row.reach == Reach::OneStroke)
        return row.budget;
    return strokes <= 1500 ? row.budget : strokes <= kMiddleSize ? 2 * row.budget : 0;
}

double GrowthBudget(Row const& row)
{
    return row.reach == Reach::TheMoved ? 1.3 : row.reach == Reach::EveryStroke ? 2.2 : 0;
}

void PrintRows(RatioReporter const& reporter)
{
    for (Kind kind : {Kind::BrushStrokes, Kind::OneLayer}) {
        for (Row const& row : Rows()) {
            auto const timeAt = [&](int strokes) {
                return reporter.TimeOf(RowName(row, kind, strokes) + "/iterations:10/manual_time");
            };
            for (int strokes : kSizes) {
                double const ms = timeAt(strokes);
                if (ms <= 0)
                    continue;
                double const budget = BudgetAt(row, strokes);
                if (budget > 0)
                    std::printf("%s, %s, %d strokes: %.1f ms to the screen (budget %.0f ms, %s)\n", NameOf(kind),
                                row.what, strokes, ms, budget, ms <= budget ? "within" : "over");
                else
                    std::printf("%s, %s, %d strokes: %.1f ms to the screen\n", NameOf(kind), row.what, strokes, ms);
            }
            double const middle = timeAt(kMiddleSize);
            double const largest = timeAt(kLargestSize);
            if (middle > 0 && largest > 0) {
                double const growth = largest / middle;
                double const budget = GrowthBudget(row);
                if (budget > 0)
                    std::printf("%s, %s, growth from 5,000 to 10,000 strokes: %.2fx (budget %.1fx, %s)\n", NameOf(kind),
                                row.what, growth, budget, growth <= budget ? "within" : "over");
                else
                    std::printf("%s, %s, growth from 5,000 to 10,000 strokes: %.2fx\n", NameOf(kind), row.what, growth);
            }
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
    RegisterRows();
    int const status = RunWithRatios(argc, argv, PrintRows);
    g_bench.reset();
    return status;
}
