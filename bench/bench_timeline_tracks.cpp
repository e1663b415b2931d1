// The visible part of the timeline's track area, 800 by 608 pixels (32 rows of 100 cells), scrolled to the middle
// of a scene of 200 element rows by 2000 frames at 8 pixels a cell, with a drawing mark in every cell (a new drawing
// every fourth frame, a held one in between) and one row selected: one full repaint of what is seen (row
// backgrounds, the cell grid, the bars, the marks and the current-frame line).
//
// The yardstick paints the same cells with QPainter directly on an image of the same size and format: the row
// fills, a grid line per cell, a bar per row and one small mark per cell, the least any track area has to draw.
#include "RatioReporter.h"

#include "app/timeline/TL_LayerKinds.h"
#include "app/timeline/TL_TimelineMapper.h"
#include "app/timeline/TL_TracksControl.h"
#include "app/timeline/support/FakeLayerList.h"
#include "app/timeline/toolkit/TL_GraphicToolbox.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 200;
constexpr int kFrames = 2000;
constexpr int kCellWidth = 8;
constexpr int kVisibleWidth = 800;
constexpr int kVisibleHeight = 32 * 19;
constexpr int kScrollX = kFrames / 2 * kCellWidth;
constexpr int kScrollY = kRows / 2 * 19;

QApplication& BenchTimelineTracksApplication()
{
    static int argc = 1;
    static char name[] = "bench_timeline_tracks";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return application;
}

void BM_TimelineTracks(benchmark::State& state)
{
    BenchTimelineTracksApplication();
    auto list = FakeLayerList::Elements(kRows, kFrames);
    for (int row = 0; row < kRows; ++row) {
        TL_Track& track = list->GetLayer(row)->GetTrack();
        for (int frame = 0; frame < kFrames; ++frame)
            track.SetFrameSymbol(frame, frame % 4 == 0 ? TL_ElementLayer::GetDrawingSymbol()
                                                       : TL_ElementLayer::GetRepetitionDrawingSymbol());
    }
    list->SetSelection(TL_Selection(kRows / 2 + 3, TL_CellsSelection(kFrames / 2 + 10, 20)));
    TL_TimelineMapper mapper;
    TL_TracksControl control(nullptr, kCellWidth);
    control.SetMapper(&mapper);
    control.SetLayerList(list.get());
    control.SetSize(kFrames * kCellWidth, kRows * 19);
    control.SetCurrentFrame(kFrames / 2 + 40, false);

    QImage image(kVisibleWidth, kVisibleHeight, QImage::Format_RGB32);
    QWidget widget;
    QPainter painter(&image);
    TL_GraphicToolbox toolbox(&painter, &widget);
    for (auto _ : state) {
        control.Draw(&toolbox, -kScrollX, -kScrollY, kScrollX, kScrollY, kVisibleWidth, kVisibleHeight);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TimelineTracks)->Unit(benchmark::kMicrosecond);

void BM_TimelineTracksYardstick(benchmark::State& state)
{
    BenchTimelineTracksApplication();
    QImage image(kVisibleWidth, kVisibleHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    const QColor odd(0xED, 0xF3, 0xFE);
    const QColor grid(Qt::lightGray);
    const QColor bar(0xE0, 0xC0, 0x80);
    const int cells = kVisibleWidth / kCellWidth;
    const int rows = kVisibleHeight / 19;
    for (auto _ : state) {
        for (int row = 0; row < rows; ++row)
            painter.fillRect(0, row * 19, kVisibleWidth, 19, (kScrollY / 19 + row) % 2 ? odd : QColor(Qt::white));
        painter.setPen(grid);
        for (int cell = 0; cell < cells; ++cell)
            painter.drawLine(cell * kCellWidth + kCellWidth - 1, 0, cell * kCellWidth + kCellWidth - 1,
                             kVisibleHeight - 1);
        painter.setPen(Qt::black);
        for (int row = 0; row < rows; ++row) {
            painter.fillRect(0, row * 19 + 1, kVisibleWidth, 16, bar);
            for (int cell = 0; cell < cells; ++cell)
                painter.drawLine(cell * kCellWidth, row * 19 + 9, cell * kCellWidth + kCellWidth - 1, row * 19 + 9);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TimelineTracksYardstick)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](const RatioReporter& reporter) {
        PrintRatio("visible track area, 200 rows by 2000 frames", reporter.TimeOf("BM_TimelineTracks"), "QPainter",
                   reporter.TimeOf("BM_TimelineTracksYardstick"), "us");
    });
}
