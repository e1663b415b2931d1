// Vector drawings of 1000, 5000 and 20000 small hairline strokes exported as SWF shapes: a new drawing (the
// optimiser on a copy, the shape built and the movie written out) and the placement of the cached shape in 100
// frames. The yardstick is QSvgGenerator writing every stroke's Bezier path of the same drawing. Prints the time
// and size ratios against the SVG (budgets 3 and 0.5) and how the new drawing's time grows from 1000 strokes to
// 20000 (budget 25).
#include "OneDrawingProject.h"
#include "RatioReporter.h"

#include "document/RegisterDocumentTypes.h"
#include "document/flash/FL_ExportBitmap.h"
#include "document/flash/FL_ExportDrawing.h"
#include "document/flash/FL_FlashExport.h"
#include "document/flash/FL_SizeReporter.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/swfmodel/flaColorXForm.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaMatrix.h"
#include "document/swfmodel/flaMovie.h"
#include "foundation/RegisterFoundationTypes.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/support/DrawingTestSupport.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// Exports one shared drawing in two ways and compares time and size. ExportVectorDrawingOf builds
// a drawing per stroke count on first use and hands it to the benchmarks and the size report
// alike, so SWF and SVG work on identical strokes. For SWF, an ExportVectorMovie bundles a movie
// with its exporters: Place puts the drawing into a frame and Write then turns the movie into
// bytes. For SVG, ExportVectorPaintStrokes replays the strokes through a QPainter. The types must
// be registered before the first drawing is built, and the drawings are dropped before main
// returns.
constexpr int kExportVectorWidth = 640;
constexpr int kExportVectorHeight = 480;
// Also the divisor that turns an iteration's time into a time per frame in main, so the loop and
// the report stay in step.
constexpr int kExportVectorFrames = 100;
// The ink colour the small strokes are drawn with (their line style's colour id).
constexpr long long kExportVectorInk = 1;

// A drawing entry owning a drawing of rows of small strokes, with palettes that know its ink.
struct ExportVectorDrawing
{
    // The strokes go in first, then the palette gets a colour under the id the strokes refer to;
    // with another id the export would find no ink for them in these palettes.
    explicit ExportVectorDrawing(int strokes) : palettes(false)
    {
        auto* content = new GR_VectorDrawingObj();
        bench_support::AddRowsOfSmallStrokes(*DrawingTestSupport::AddLayerOnTop(*content, GR_Layer::PencilLayer),
                                             strokes, -500.0, -500.0);
        entry.SetDrawingObj(content);
        drawing = content;
        CM_Palette* const palette = palettes.CreateNewPalette(UT_String("Main"), UT_String("Style"));
        auto ink = std::make_unique<CM_Color>(UT_String("Ink"), CM_Color::kSolid, kExportVectorInk, true);
        // A single opaque black marker, the same black as the pen of the SVG side.
        ink->AddColorMarker(CM_GradientData(0.0, CM_Rgba(0, 0, 0, 255)));
        palette->AddColor(std::move(ink));
    }

    AS_DopeSheetDrawingObj entry;
    // A borrowed, read-only view of the drawing held by the entry, kept for the SVG side; it must
    // not be used after the entry has gone.
    GR_VectorDrawingObj const* drawing = nullptr;
    CM_PaletteList palettes;
};

// Cleared before main returns: palettes and drawings must go while the types they use are still there.
std::map<int, std::unique_ptr<ExportVectorDrawing>>& ExportVectorDrawings()
{
    static std::map<int, std::unique_ptr<ExportVectorDrawing>> drawings;
    return drawings;
}

ExportVectorDrawing& ExportVectorDrawingOf(int strokes)
{
    // Indexing inserts a null pointer for a new stroke count, which the test below then fills. The
    // reference handed out stays good until the map is cleared, because adding other sizes does
    // not move the drawing behind its pointer.
    auto& drawing = ExportVectorDrawings()[strokes];
    if (!drawing)
        drawing = std::make_unique<ExportVectorDrawing>(strokes);
    return *drawing;
}

// One export of the drawing: a movie, its exporters and the frames.
struct ExportVectorMovie
{
    // The cast keeps the aspect ratio at 640 / 480 = 1.333; dividing the two ints would give 1.
    explicit ExportVectorMovie(ExportVectorDrawing& drawing, int frames)
        : reporter(nullptr), exportMatrix(FL_FlashExport::Get12FieldsToFlashTransformation(
                                 static_cast<double>(kExportVectorWidth) / kExportVectorHeight)),
          bitmaps(movie, 80, exportMatrix, reporter),
          exporter(movie, bitmaps, &drawing.palettes, exportMatrix, reporter)
    {
        movie.SetFrameSize(kExportVectorWidth, kExportVectorHeight);
        movie.CreateFrames(frames);
    }

    // The depth starts at 1 again in each call, since a frame here receives just this one drawing.
    // The frame index must be below the movie's frame count. The result is that of ExportDrawing,
    // and BM_SwfNewDrawing takes anything but 1 as a failure.
    int Place(ExportVectorDrawing& drawing, int frame)
    {
        int depth = 1;
        return exporter.ExportDrawing(*movie.GetFrame(frame), depth, UT_String("drawing"), &drawing.entry, flaMatrix(),
                                      0, flaColorXForm(), 0, 1.0f, false);
    }

    // Dumps the whole movie into a new writer, so the returned byte count covers everything placed
    // up to now.
    std::size_t Write()
    {
        flaDump writer(kExportVectorWidth, nullptr);
        movie.DumpMovieToBuffer(writer);
        return writer.GetBuffer().size();
    }

    // The order of these members matters: they are constructed from top to bottom, and bitmaps
    // takes the movie, matrix and reporter while exporter takes bitmaps as well.
    flaMovie movie;
    FL_SizeReporter reporter;
    VS_Matrix exportMatrix;
    FL_ExportBitmap bitmaps;
    FL_ExportDrawing exporter;
};

void BM_SwfNewDrawing(benchmark::State& state)
{
    int const strokes = static_cast<int>(state.range(0));
    ExportVectorDrawing& drawing = ExportVectorDrawingOf(strokes);
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new movie in each iteration, so no shape from an earlier pass is in it and the full
        // cost of a new drawing is paid again. The source drawing was fetched before the loop and
        // stays out of the time.
        ExportVectorMovie movie(drawing, 1);
        if (movie.Place(drawing, 0) != 1) {
            state.SkipWithError("nothing was placed");
            return;
        }
        bytes = movie.Write();
    }
    state.counters["bytes_per_stroke"] = static_cast<double>(bytes) / strokes;
}

// One iteration places the cached shape in 100 new frames.
void BM_SwfPlacement(benchmark::State& state)
{
    int const strokes = static_cast<int>(state.range(0));
    ExportVectorDrawing& drawing = ExportVectorDrawingOf(strokes);
    ExportVectorMovie movie(drawing, 1);
    // Untimed first placement in frame 0, which makes the shape that the timed placements then
    // reuse.
    movie.Place(drawing, 0);
    for (auto _ : state) {
        state.PauseTiming();
        // The new frames are expected behind the existing ones: the first iteration fills frames 1
        // to 100, the second 101 to 200. Creating them happens while the clock is stopped.
        int const first = static_cast<int>(movie.movie.GetFrameCount());
        movie.movie.CreateFrames(kExportVectorFrames);
        state.ResumeTiming();
        for (int frame = first; frame < first + kExportVectorFrames; ++frame)
            benchmark::DoNotOptimize(movie.Place(drawing, frame));
    }
    state.SetItemsProcessed(state.iterations() * kExportVectorFrames);
}

// Every stroke's path as QPainterPath segments, in pixels of the same frame.
void ExportVectorPaintStrokes(QPainter& painter, GR_VectorDrawingObj const& content)
{
    // 0.0002 * 640 = 0.128 pixels per drawing unit. With the origin in the middle of the frame and
    // y turned downwards, the point (-500, -500) lands on pixel (256, 304).
    double const scale = 0.0002 * kExportVectorWidth;
    for (GR_LayerNode const* node = content.GetBottomLayerNode(); node; node = node->GetNextLayerNode())
        for (GR_VectorStroke const* stroke : node->GetLayer()->GetStrokes()) {
            GR_BezierPath2d const& bezier = stroke->GetPath();
            QPainterPath path;
            auto pixel = [scale](GR_Point2d const& p) {
                return QPointF(p.x * scale + kExportVectorWidth / 2.0, kExportVectorHeight / 2.0 - p.y * scale);
            };
            path.moveTo(pixel(bezier.GetPoint(0)));
            for (unsigned curve = 0; curve < bezier.GetNumBezier(); ++curve) {
                // Neighbouring curves share an end point, so the difference of two boundary
                // indices is the degree. Boundaries 0, 3, 4 mean a cubic over points 0 to 3 and
                // then a line from point 3 to 4. The start point is already the path's current
                // position and is not added again.
                unsigned const first = bezier.GetBoundaryIndex(curve);
                unsigned const degree = bezier.GetBoundaryIndex(curve + 1) - first;
                if (degree == 1)
                    path.lineTo(pixel(bezier.GetPoint(first + 1)));
                else if (degree == 2)
                    path.quadTo(pixel(bezier.GetPoint(first + 1)), pixel(bezier.GetPoint(first + 2)));
                else if (degree == 3)
                    path.cubicTo(pixel(bezier.GetPoint(first + 1)), pixel(bezier.GetPoint(first + 2)),
                                 pixel(bezier.GetPoint(first + 3)));
            }
            // One call per stroke, so that the SVG gets a path of its own for each, as a
            // counterpart to the separate strokes of the drawing.
            painter.drawPath(path);
        }
}

void BM_SvgGenerator(benchmark::State& state)
{
    int const strokes = static_cast<int>(state.range(0));
    ExportVectorDrawing& drawing = ExportVectorDrawingOf(strokes);
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(QSize(kExportVectorWidth, kExportVectorHeight));
        generator.setViewBox(QRect(0, 0, kExportVectorWidth, kExportVectorHeight));
        {
            // The inner block ends the painter before the size is read: QSvgGenerator writes the
            // document to its device when painting ends, so an earlier size would miss the
            // content.
            QPainter painter(&generator);
            // A pen of width 0 is Qt's cosmetic hairline, one pixel wide whatever the
            // transformation.
            painter.setPen(QPen(Qt::black, 0));
            ExportVectorPaintStrokes(painter, *drawing.drawing);
        }
        bytes = buffer.size();
    }
    state.counters["bytes_per_stroke"] = static_cast<double>(bytes) / strokes;
}

BENCHMARK(BM_SwfNewDrawing)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
// The fixed count becomes part of the benchmark's name, "/iterations:500", which main looks up, so
// both must change together. It also bounds the movie's growth to 1 + 500 * 100 = 50001 frames.
BENCHMARK(BM_SwfPlacement)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond)->Iterations(500);
BENCHMARK(BM_SvgGenerator)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The written sizes, measured once outside the timing.
void ExportVectorPrintSizes(int strokes)
{
    ExportVectorDrawing& drawing = ExportVectorDrawingOf(strokes);
    ExportVectorMovie movie(drawing, 1);
    movie.Place(drawing, 0);
    // The placement above must come first, or the movie would be written without the drawing.
    double const ours = static_cast<double>(movie.Write());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(kExportVectorWidth, kExportVectorHeight));
    {
        QPainter painter(&generator);
        painter.setPen(QPen(Qt::black, 0));
        ExportVectorPaintStrokes(painter, *drawing.drawing);
    }
    double const theirs = static_cast<double>(buffer.size());
    std::printf("%d strokes: %.1f bytes per stroke, SVG %.1f, size ratio %.2f (budget 0.5)\n", strokes, ours / strokes,
                theirs / strokes, ours / theirs);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QGuiApplication is constructed, which is when Qt picks its platform
    // plugin. A value already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    int const result = RunWithRatios(argc, argv, [](RatioReporter const& times) {
        for (int const strokes : {1000, 5000, 20000}) {
            std::string const n = std::to_string(strokes);
            PrintRatio("new drawing of " + n + " strokes", times.TimeOf("BM_SwfNewDrawing/" + n), "SVG",
                       times.TimeOf("BM_SvgGenerator/" + n));
            // A time of zero or less counts as not measured, so sizes are not worked out for a
            // stroke count whose benchmark did not run.
            if (times.TimeOf("BM_SwfNewDrawing/" + n) > 0)
                ExportVectorPrintSizes(strokes);
        }
        double const small = times.TimeOf("BM_SwfNewDrawing/1000");
        double const large = times.TimeOf("BM_SwfNewDrawing/20000");
        // Twenty times the strokes would take 20 times as long with linear growth; the budget of
        // 25 leaves a quarter on top.
        if (small > 0 && large > 0)
            std::printf("new drawing, 20000 strokes against 1000: %.2f times (budget 25)\n", large / small);
        for (int const strokes : {1000, 5000, 20000}) {
            // This is the time of one iteration, thus of 100 placements: 150 us would print as 1.5
            // us per frame.
            double const hundred = times.TimeOf("BM_SwfPlacement/" + std::to_string(strokes) + "/iterations:500");
            if (hundred > 0)
                std::printf("placement of the %d-stroke drawing: %.3f us per frame\n", strokes,
                            hundred / kExportVectorFrames);
        }
    });
    // Comes after RunWithRatios because the report itself still uses the drawings for the sizes.
    ExportVectorDrawings().clear();
    return result;
}
