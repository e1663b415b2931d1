// The vectorising import of a scanned A4 page of line art at 300 dpi (2480 x 3508 grey pixels): the page filtered
// (box average), thresholded, traced, smoothed, refitted and scaled into model units, as the import does before it
// builds the drawing. The yardstick is potrace's library tracing the same thresholded bits (outlines and curves).
#include "RatioReporter.h"
#include "document/RegisterDocumentTypes.h"
#include "document/import/IM_BmpVectorize.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/RegisterFoundationTypes.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/bitmap/BM_PixelGray8.h"
#include "graphics/bitmap/BM_PixelMap.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#ifdef QD_HAVE_POTRACE
#include "PotraceYardstick.h"
#endif

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Times a full import pass, filter and threshold through to smoothed strokes, on one synthetic
// page. Page() draws that page on first use and keeps it in a static, so drawing it stays outside
// the timed loop. When QD_HAVE_POTRACE is defined, the same vectorizer class also prepares the
// bits for potrace, so both sides start from the same ink. That preparation happens before
// potrace's tracing, while our timed loop repeats filtering and thresholding in each pass. main
// registers the types first, because the benchmarks build their project objects while they run.
constexpr int kWidth = 2480;
constexpr int kHeight = 3508;
// The paper is drawn at 235 and the pens at 20 to 40, so this level lies between them and only
// blurred edge pixels come near it.
constexpr unsigned char kThreshold = 178;

// A small deterministic generator, so that every run traces the same page.
class VectorizeBench_Random
{
public:
    explicit VectorizeBench_Random(uint64_t seed) : m_state(seed) {}
    double Uniform(double lo, double hi)
    {
        // A xorshift step: a state of zero would stay zero for good, so the seed must not be zero.
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        // The top 53 bits fit a double exactly, and dividing by 2^53 gives a fraction from 0 up to
        // but not including 1. With lo 2, hi 8 and a fraction of 0.5 the result is 5.
        return lo + (hi - lo) * double(m_state >> 11) / double(1ull << 53);
    }

private:
    uint64_t m_state;
};

// Line art as a scanner gives it: 300 antialiased pen curves of 2 to 8 pixels, 40 circles and some hatching, on a
// slightly grey paper.
const BM_PixelMap<BM_PixelGray8>& Page()
{
    static const BM_PixelMap<BM_PixelGray8> s_page = [] {
        QImage picture(kWidth, kHeight, QImage::Format_Grayscale8);
        picture.fill(QColor(235, 235, 235));
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        VectorizeBench_Random random(20261215);
        for (int i = 0; i < 300; ++i) {
            QPainterPath curve;
            const double x = random.Uniform(0, kWidth), y = random.Uniform(0, kHeight);
            curve.moveTo(x, y);
            // The offsets are relative to the start point, so a curve that begins near an edge may
            // run off the page, where the painter clips it.
            curve.cubicTo(x + random.Uniform(-500, 500), y + random.Uniform(-500, 500), x + random.Uniform(-500, 500),
                          y + random.Uniform(-500, 500), x + random.Uniform(-600, 600), y + random.Uniform(-600, 600));
            painter.setPen(QPen(QColor(20, 20, 20), random.Uniform(2, 8), Qt::SolidLine, Qt::RoundCap));
            painter.drawPath(curve);
        }
        for (int i = 0; i < 40; ++i) {
            painter.setPen(QPen(QColor(30, 30, 30), random.Uniform(2, 5)));
            painter.drawEllipse(QPointF(random.Uniform(0, kWidth), random.Uniform(0, kHeight)), random.Uniform(20, 200),
                                random.Uniform(20, 200));
        }
        painter.setPen(QPen(QColor(40, 40, 40), 2));
        for (int i = 0; i < 200; ++i) {
            // The 200 lines start 8 pixels apart, from x = 200 to x = 1792, and lean 120 to the
            // right over 400 rows. The last ends at (1912, 3200), still inside the page.
            const double x = 200 + 8 * i, y = 2800;
            painter.drawLine(QPointF(x, y), QPointF(x + 120, y + 400));
        }
        // Painting has to be finished before the pixels are read back below.
        painter.end();
        BM_PixelMap<BM_PixelGray8> page(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            // Grayscale8 stores one byte per pixel, so row[x] is the grey level itself. Going
            // through the scan line also keeps the copy independent of any padding at the end of a
            // row.
            const uchar* row = picture.constScanLine(y);
            for (int x = 0; x < kWidth; ++x)
                page.GetPixelAt(unsigned(x), unsigned(y))->m_level = row[x];
        }
        return page;
    }();
    return s_page;
}

void BM_VectorizePage(benchmark::State& state)
{
    CAnimationSetObj project;
    project.InitializeEmptyAnim(UT_String());
    CDopeSheetObj* scene = project.GetDopeSheetAt(0);
    AS_CellIterator at(scene, scene->GetSPCompositionOrder());
    // The vectorizer is given the project's address, so the project is declared before it and
    // destroyed after it.
    IM_BmpVectorize vectorizer(at, &project, kThreshold, IM_FilterContainer::kBoxAverage, false);
    IM_BmpVectorize::FilterList filters;
    IM_BmpVectorize::CreateFilterList(IM_FilterContainer::kBoxAverage, filters);
    const BM_PixelMap<BM_PixelGray8>& page = Page();
    size_t strokes = 0, points = 0;
    for (auto _ : state) {
        if (!vectorizer.IM_ProcessBwImage(filters, page)) {
            state.SkipWithError("the page was refused");
            // Once a run is marked as failed the loop must be left; no counters are set for it.
            return;
        }
        vectorizer.Vectorize();
        strokes = vectorizer.GetProcessedStrokes().size();
        // Reset in each pass, so the counter gives the points of one page and not a sum over the
        // iterations.
        points = 0;
        for (const GR_StrokeData& stroke : vectorizer.GetProcessedStrokes())
            points += stroke.m_path.GetNumPoints();
    }
    state.counters["outlines"] = double(strokes);
    state.counters["points"] = double(points);
}

#ifdef QD_HAVE_POTRACE
// The page filtered and thresholded as ours is, in potrace's bitmap.
const potrace_yardstick::Bitmap& ThresholdedPage()
{
    // The project and the vectorizer last only as long as this lambda; what stays for later calls
    // is the finished bitmap.
    static const potrace_yardstick::Bitmap s_bitmap = [] {
        CAnimationSetObj project;
        project.InitializeEmptyAnim(UT_String());
        CDopeSheetObj* scene = project.GetDopeSheetAt(0);
        AS_CellIterator at(scene, scene->GetSPCompositionOrder());
        IM_BmpVectorize vectorizer(at, &project, kThreshold, IM_FilterContainer::kBoxAverage, false);
        IM_BmpVectorize::FilterList filters;
        IM_BmpVectorize::CreateFilterList(IM_FilterContainer::kBoxAverage, filters);
        vectorizer.IM_ProcessBwImage(filters, Page());
        const BM_PixelMap<BM_Pixel1>& bits = *vectorizer.GetThresholdedImage();
        // Our bits are 0 for ink, the leftmost pixel in the top bit.
        return potrace_yardstick::MakeBitmap(kWidth, kHeight, [&bits](int x, int y) {
            const auto* row = reinterpret_cast<const unsigned char*>(bits.GetPixelAt(0, unsigned(y)));
            // For x = 10 this tests byte 1 with the mask 0x20. A clear bit is ink and is reported
            // as true.
            return !(row[x / 8] & (0x80u >> (x % 8)));
        });
    }();
    return s_bitmap;
}

void BM_Potrace(benchmark::State& state)
{
    // Taken before the tracing starts, so building the thresholded page does not count towards
    // potrace's time.
    potrace_yardstick::Bitmap bitmap = ThresholdedPage();
    state.counters["outlines"] = double(potrace_yardstick::TraceEachIteration(state, bitmap).outlines);
}
#endif

} // namespace

// UseRealTime measures wall-clock time and appends "/real_time" to the benchmark's name; main
// looks the result up under that full name, so the two must change together.
BENCHMARK(BM_VectorizePage)->Unit(benchmark::kMillisecond)->UseRealTime();
#ifdef QD_HAVE_POTRACE
BENCHMARK(BM_Potrace)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

int main(int argc, char** argv)
{
    // The platform is read when the application object is constructed, so the variable has to be
    // set before that. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        PrintRatio("A4 page at 300 dpi vectorised (budget 5 s)", times.TimeOf("BM_VectorizePage/real_time"), "potrace",
                   times.TimeOf("BM_Potrace/real_time"));
    });
}
