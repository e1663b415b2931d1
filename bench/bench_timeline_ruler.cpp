// The visible part of the timeline's ruler strip (range bar, frame ruler and current-frame marker) in a window 800
// pixels wide at 8 pixels a cell, the strip scrolled to its middle: once for a scene of 16 000 frames and once for a
// scene of 100 frames. Drawing only what meets the repaint area makes both cost the same; the first ratio printed
// compares them.
//
// The yardstick draws the same visible labels and ticks with QPainter directly on an image of the same size and
// format (no range bar or marker), the least any ruler has to do.
#include "RatioReporter.h"

#include "app/timeline/TL_TimelineMapper.h"
#include "app/timeline/TL_TimelineRuler.h"
#include "app/timeline/toolkit/TL_GraphicToolbox.h"
#include "foundation/units/UT_TimeUnits.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kVisibleWidth = 800;
constexpr int kCellWidth = 8;
constexpr int kRulerHeight = 23;

QGuiApplication& BenchTimelineRulerApplication()
{
    static int argc = 1;
    static char name[] = "bench_timeline_ruler";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    return application;
}

// The left edge of the visible part: the middle of the scene, on a cell boundary.
int BenchTimelineRulerScroll(int frames)
{
    return frames > kVisibleWidth / kCellWidth ? frames / 2 * kCellWidth : 0;
}

void BM_TimelineRuler(benchmark::State& state)
{
    BenchTimelineRulerApplication();
    const int frames = static_cast<int>(state.range(0));
    TL_TimelineMapper mapper;
    TL_TimelineRuler ruler(nullptr);
    ruler.SetMapper(&mapper);
    ruler.SetCellWidth(kCellWidth);
    ruler.SetSize(frames * kCellWidth, kRulerHeight);
    ruler.SetPlaybackRangeFree(true);
    ruler.SetStartFrameRange(frames / 4);
    ruler.SetEndFrameRange(frames * 3 / 4);
    ruler.SetLastFrame(frames);
    const int scroll = BenchTimelineRulerScroll(frames);
    ruler.SetCurrentFrame(scroll / kCellWidth + 10, false);

    QImage image(kVisibleWidth, kRulerHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    TL_GraphicToolbox toolbox(&painter, nullptr);
    for (auto _ : state) {
        ruler.Draw(&toolbox, -scroll, 0, scroll, 0, kVisibleWidth, kRulerHeight);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TimelineRuler)->Arg(100)->Arg(16000)->Unit(benchmark::kMicrosecond);

void BM_TimelineRulerYardstick(benchmark::State& state)
{
    BenchTimelineRulerApplication();
    const int frames = static_cast<int>(state.range(0));
    const int scroll = BenchTimelineRulerScroll(frames);
    const UT_TimeUnits& units = *UT_TimeUnits::GetInstance();
    QImage image(kVisibleWidth, kRulerHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    const QFont font(QStringLiteral("DejaVu Sans"), 10);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    for (auto _ : state) {
        painter.setPen(Qt::darkGray);
        const int first = scroll / kCellWidth;
        const int last = (scroll + kVisibleWidth + kCellWidth - 1) / kCellWidth;
        for (int cell = first; cell <= last; ++cell) {
            const int left = cell * kCellWidth - scroll;
            if (units.ShouldLabelCell(cell)) {
                const QString label = QString::fromStdString(units.GetFrameLabel(cell));
                const QRect bounds = metrics.boundingRect(label);
                painter.drawText(QRect(left + kCellWidth / 2 - bounds.width() / 2, 1, bounds.width(), bounds.height()),
                                 Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, label);
            }
            painter.drawLine(left + kCellWidth - 1, kRulerHeight - 3, left + kCellWidth - 1, kRulerHeight - 6);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TimelineRulerYardstick)->Arg(100)->Arg(16000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](const RatioReporter& reporter) {
        const double small = reporter.TimeOf("BM_TimelineRuler/100");
        const double large = reporter.TimeOf("BM_TimelineRuler/16000");
        PrintRatio("visible ruler, 16000 frames against 100 frames", large, "100 frames", small, "us");
        PrintRatio("visible ruler of 16000 frames", large, "QPainter",
                   reporter.TimeOf("BM_TimelineRulerYardstick/16000"), "us");
        PrintRatio("visible ruler of 100 frames", small, "QPainter", reporter.TimeOf("BM_TimelineRulerYardstick/100"),
                   "us");
    });
}
