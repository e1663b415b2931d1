// The pressure brush as the user meets it, through the drawing view, the real drawing tool manager and the brush
// tool, in a drawing that already holds 1000 strokes (and 10,000 for the pen-up).
//
// Pen-up: from the release of a recorded stroke to its contours inserted as a new layer with the undo entry closed
// (rasterise, trace, smooth, fit, insert), for a short stroke and for one 2000 pixels long, in a drawing of 1000 and
// of 10,000 strokes. The yardstick is an independent tracer (potrace) on the very raster our tracer read. The whole
// pen-up must fit in one frame, 16 ms, whatever the size of the drawing.
//
// Brush input: one pen sample from its Qt events through the view's routing, the recorder and the drawing of the new
// piece of the trail into the window. The yardstick draws the same piece with Qt's painter (a round-capped line between
// the last two samples) into an image of the view's size. A sample must cost far below the millisecond between two
// samples of a pen at 1000 samples per second, or samples pile up.
#include "RatioReporter.h"

#include "app/RegisterAppTypes.h"
#include "app/drawtools/DT_BrushTool.h"
#include "app/drawtools/DT_FreehandRecorder.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/drawtools/support/DrawingViewFixture.h"
#include "document/RegisterDocumentTypes.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/color/CM_ColorId_t.h"
#include "graphics/context/GR_PenStyleObservable.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/renderer/VS_VectorizationCanvas.h"
#include "graphics/support/DrawingTestSupport.h"
#include "render/qpainter/VS_CanvasCG.h"
#include "uikit/RegisterUikitTypes.h"

#include "PotraceYardstick.h"
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace {

using ToolEnum = DT_DrawingToolManager::ToolEnum;
using ToolTypeEnum = DT_DrawingToolManager::ToolTypeEnum;

// The drawing sizes of the pen-up; the input benchmark runs in the first.
constexpr int kStrokesInDrawing = 1000;
constexpr int kStrokesInLargeDrawing = 10000;
constexpr int kShortStroke = 0;
constexpr int kLongStroke = 1;
// Samples after which the input benchmark lifts the pen and starts a new stroke, as a user does.
constexpr int kSamplesPerStroke = 500;

struct PenPoint
{
    QPointF at;
    qreal pressure;
};

// A pen sample run: a wave of rising pressure, `length` device pixels wide, around the middle of the view.
std::vector<PenPoint> StrokeOfLength(double length)
{
    int const samples = std::max(16, static_cast<int>(length / 6.0));
    std::vector<PenPoint> run;
    for (int i = 0; i < samples; ++i) {
        double const t = static_cast<double>(i) / (samples - 1);
        double const x = 100.0 + (t - 0.5) * length;
        double const y = 50.0 + 20.0 * std::sin(t * 6.0 * std::numbers::pi);
        run.push_back({QPointF(x, y), 0.2 + 0.6 * t});
    }
    return run;
}

// The fixture of the drawing tools' tests, kept alive for a benchmark: the brush is current in the drawing view,
// whose current drawing holds `strokes` short strokes spread over the view.
class BrushBench : public DrawingViewFixture
{
public:
    explicit BrushBench(int strokes) : m_strokes(strokes)
    {
        SetUp();
        Host().drawingViewInFocus = true;
        FillCurrentDrawing();
        Toolbox().UseRealTool(ToolTypeEnum::VectorToolType, ToolEnum::Brush);
        RebuildManager();
        CPenStyle& pen = GR_GlobalPenStyleObservable().GetPenStyle();
        pen.SetMinSize(0);
        pen.SetMaxSize(1);
        pen.SetSmoothing(1);
        pen.SetColorID(CM_ColorId_t(CM_kDefaultColorId));
        Manager().SelectTool(ToolEnum::Brush);
    }
    ~BrushBench() override { TearDown(); }
    void TestBody() override {}
    int StrokesFilled() const { return m_strokes; }

    // Everything of a stroke but the pen-up.
    void PenDownAndRecord(std::vector<PenPoint> const& run)
    {
        canvas_test::Tablet(Widget(), QEvent::TabletPress, run.front().at, run.front().pressure);
        canvas_test::Mouse(Widget(), QEvent::MouseButtonPress, run.front().at.toPoint());
        for (std::size_t i = 1; i < run.size(); ++i)
            Sample(run[i]);
    }
    void Sample(PenPoint const& sample)
    {
        canvas_test::Tablet(Widget(), QEvent::TabletMove, sample.at, sample.pressure);
        canvas_test::Mouse(Widget(), QEvent::MouseMove, sample.at.toPoint());
    }
    void PenUp(PenPoint const& last)
    {
        canvas_test::Tablet(Widget(), QEvent::TabletRelease, last.at, 0.0);
        canvas_test::Mouse(Widget(), QEvent::MouseButtonRelease, last.at.toPoint());
    }
    void Undo() { Project().GetUndoRedoManager()->Undo(); }
    CGraphicOps& Ops() { return View().GetGrOps(); }
    int Strokes() const { return DrawingTestSupport::CountStrokes(*CurrentVectorDrawing()); }

    DT_BrushTool& Brush()
    {
        return dynamic_cast<DT_BrushTool&>(*Manager().GetTool(ToolTypeEnum::VectorToolType, ToolEnum::Brush));
    }
    // The one-bit raster the last pen-up traced.
    BM_PixelMap<BM_Pixel1> const& LastRaster()
    {
        auto* context = dynamic_cast<DT_VectorToolContext*>(Manager().GetToolContext(ToolTypeEnum::VectorToolType));
        if (!context || !context->GetVectCanvas().GetBitmap())
            throw std::logic_error("no vectorisation raster");
        return *context->GetVectCanvas().GetBitmap();
    }

private:
    // A grid of small strokes over the same part of the view whatever their number: 40 to a row for 1000 strokes,
    // a larger drawing packs more, smaller ones, so that the strokes never touch.
    void FillCurrentDrawing()
    {
        GR_VectorDrawingObj* drawing = CurrentVectorDrawingOfInk();
        GR_Layer* layer = DrawingTestSupport::AddLayerOnTop(*drawing, GR_Layer::PencilLayer);
        double const scale = std::sqrt(static_cast<double>(kStrokesInDrawing) / m_strokes);
        int const perRow = static_cast<int>(std::lround(40 / scale));
        for (int i = 0; i < m_strokes; ++i) {
            double const x = -1.5 + (i % perRow) * 0.075 * scale;
            double const y = -0.75 + (i / perRow) * 0.06 * scale;
            double const d = 0.015 * scale;
            DrawingTestSupport::AddStroke(
                *layer, DrawingTestSupport::MakeStrokeData(
                            DrawingTestSupport::MakePolylinePath({{x, y}, {x + 2 * d, y + d}, {x + d, y + 2 * d}}), {},
                            {}, DrawingTestSupport::MakeHairLine(1)));
        }
    }
    GR_VectorDrawingObj* CurrentVectorDrawingOfInk()
    {
        auto* drawing =
            dynamic_cast<GR_VectorDrawingObj*>(Ink().GetDrawing(Ink().GetCellDrawingId(0u))->GetDrawingObj());
        if (!drawing)
            throw std::logic_error("the current cell has no vector drawing");
        return drawing;
    }

    int m_strokes;
};

// Made on first use, after the application object, and destroyed before it; one drawing size at a time, since the
// fixture's project is the current one.
std::unique_ptr<BrushBench> g_bench;

BrushBench& Bench(int strokes = kStrokesInDrawing)
{
    if (g_bench && g_bench->StrokesFilled() != strokes)
        g_bench.reset();
    if (!g_bench)
        g_bench = std::make_unique<BrushBench>(strokes);
    return *g_bench;
}

double StrokeLength(int which)
{
    return which == kLongStroke ? 2000.0 : 120.0;
}

void BM_PenUpToStrokeInserted(benchmark::State& state)
{
    BrushBench& bench = Bench(static_cast<int>(state.range(1)));
    auto const run = StrokeOfLength(StrokeLength(static_cast<int>(state.range(0))));
    int const before = bench.Strokes();
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.PenDownAndRecord(run);
        state.ResumeTiming();
        bench.PenUp(run.back());
        state.PauseTiming();
        added = bench.Strokes() - before;
        bench.Undo();
        state.ResumeTiming();
    }
    if (added <= 0 || bench.Strokes() != before)
        state.SkipWithError("the stroke was not inserted, or undo did not remove it");
    state.counters["contours"] = added;
}
BENCHMARK(BM_PenUpToStrokeInserted)
    ->ArgsProduct({{kShortStroke, kLongStroke}, {kStrokesInDrawing, kStrokesInLargeDrawing}})
    ->Unit(benchmark::kMillisecond);

// The raster of the stroke, copied into the other tracer's bitmap, cropped to the inked part.
potrace_yardstick::Bitmap RasterOfStroke(int which)
{
    BrushBench& bench = Bench(g_bench ? g_bench->StrokesFilled() : kStrokesInDrawing);
    auto const run = StrokeOfLength(StrokeLength(which));
    bench.PenDownAndRecord(run);
    bench.PenUp(run.back());
    bench.Undo();
    BM_PixelMap<BM_Pixel1> const& raster = bench.LastRaster();
    unsigned right = 0, bottom = 0;
    for (unsigned y = 0; y < raster.GetHeight(); ++y)
        for (unsigned x = 0; x < raster.GetWidth(); ++x)
            if (raster.GetPixelAt(x, y)->m_level != 0) {
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    return potrace_yardstick::MakeBitmap(int(right), int(bottom), [&raster](int x, int y) {
        return raster.GetPixelAt(unsigned(x), unsigned(y))->m_level != 0;
    });
}

void BM_PotraceSameRaster(benchmark::State& state)
{
    potrace_yardstick::Bitmap raster = RasterOfStroke(static_cast<int>(state.range(0)));
    if (raster.bitmap.w == 0) {
        state.SkipWithError("the stroke left no raster");
        return;
    }
    std::size_t const outlines = potrace_yardstick::TraceEachIteration(state, raster).outlines;
    state.counters["outlines"] = static_cast<double>(outlines);
    state.counters["pixels"] = static_cast<double>(raster.bitmap.w) * raster.bitmap.h;
}
BENCHMARK(BM_PotraceSameRaster)->Arg(kShortStroke)->Arg(kLongStroke)->Unit(benchmark::kMillisecond);

// The pen moves on a closed loop inside the view, its pressure rising and falling.
PenPoint InputSample(int i)
{
    double const angle = i * 0.05;
    double const pressure = 0.2 + 0.6 * std::abs(std::sin(i * 0.01));
    return {QPointF(100.0 + 70.0 * std::cos(angle), 50.0 + 35.0 * std::sin(angle)), pressure};
}

// The view's drawing context carries a canvas only while a frame is painted; between frames the brush draws its trail
// straight into the window. A painter bitmap canvas of the view's size stands for that window here.
class WindowBetweenFrames
{
public:
    explicit WindowBetweenFrames(CGraphicOps& ops) : m_ops(ops), m_window(200, 100, true)
    {
        m_previous = m_ops.SetVisualCanvas(&m_window);
    }
    ~WindowBetweenFrames() { m_ops.SetVisualCanvas(m_previous); }

private:
    CGraphicOps& m_ops;
    VS_CanvasCG m_window;
    VS_Canvas* m_previous = nullptr;
};

void BM_BrushSample(benchmark::State& state)
{
    BrushBench& bench = Bench();
    WindowBetweenFrames window(bench.Ops());
    int const before = bench.Strokes();
    int i = 0;
    std::size_t recorded = 0;
    std::size_t sent = 0;
    // The circle shows only when the sample's frame was open, that is when its piece of trail was drawn.
    std::size_t drawn = 0;
    auto startStroke = [&] { bench.PenDownAndRecord({InputSample(i)}); };
    auto endStroke = [&] {
        if (DT_FreehandRecorder* recorder = bench.Brush().GetRecorder())
            recorded += recorder->GetPath().GetNumPoints();
        bench.PenUp(InputSample(i));
        if (bench.Strokes() != before)
            bench.Undo();
    };
    startStroke();
    for (auto _ : state) {
        bench.Sample(InputSample(++i));
        ++sent;
        if (bench.Brush().GetOverlayRadius() > 0.0f)
            ++drawn;
        if (i % kSamplesPerStroke == 0) {
            state.PauseTiming();
            endStroke();
            startStroke();
            state.ResumeTiming();
        }
    }
    endStroke();
    double const samples = static_cast<double>(std::max<std::size_t>(sent, 1));
    state.counters["recorded_per_sample"] = static_cast<double>(recorded) / samples;
    state.counters["drawn_per_sample"] = static_cast<double>(drawn) / samples;
}
BENCHMARK(BM_BrushSample)->Unit(benchmark::kMicrosecond);

// The new piece of the trail drawn plainly: a round-capped line of the sample's width between the last two samples.
void BM_PainterSegment(benchmark::State& state)
{
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    std::vector<QPointF> kept;
    kept.reserve(kSamplesPerStroke + 1);
    int i = 0;
    for (auto _ : state) {
        auto const sample = InputSample(++i);
        kept.push_back(sample.at);
        if (kept.size() > 1) {
            painter.setPen(QPen(Qt::black, 2.0 * 63.0 * sample.pressure, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(kept[kept.size() - 2], kept.back());
        }
        if (i % kSamplesPerStroke == 0)
            kept.clear();
    }
    benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK(BM_PainterSegment)->Unit(benchmark::kMicrosecond);

void PrintRatios(RatioReporter const& times)
{
    constexpr double kFrameBudgetMs = 16.0;
    for (int strokes : {kStrokesInDrawing, kStrokesInLargeDrawing}) {
        for (auto [which, name] : {std::pair{kShortStroke, "short"}, std::pair{kLongStroke, "2000-pixel"}}) {
            double const ours =
                times.TimeOf("BM_PenUpToStrokeInserted/" + std::to_string(which) + "/" + std::to_string(strokes));
            double const other = times.TimeOf("BM_PotraceSameRaster/" + std::to_string(which));
            if (ours > 0 && other > 0)
                std::printf("%s stroke in %d strokes: pen-up to inserted %.2f ms (%s the %.0f ms budget), potrace "
                            "alone %.2f ms, ratio %.1f\n",
                            name, strokes, ours, ours <= kFrameBudgetMs ? "within" : "over", kFrameBudgetMs, other,
                            ours / other);
        }
    }
    double const sample = times.TimeOf("BM_BrushSample");
    double const painter = times.TimeOf("BM_PainterSegment");
    if (sample > 0 && painter > 0)
        std::printf("brush input: %.1f us per sample (%.1f%% of the 1 ms between samples), painter segment %.1f us, "
                    "ratio %.1f\n",
                    sample, sample / 10.0, painter, sample / painter);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    RegisterUikitTypes();
    RegisterAppTypes();
    int const result = RunWithRatios(argc, argv, PrintRatios);
    g_bench.reset();
    return result;
}
