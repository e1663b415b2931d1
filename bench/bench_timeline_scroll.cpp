// One step of vertical scrolling in a timeline of 10 000 element rows (100 frames each) shown in a dock window of
// 1000 by 600 pixels: the layers pane's scroll bar moves by one page, the timeline frame brings the tracks pane to
// the same position and both panes repaint (the events are processed) (rows, headers, tracks, ruler and band). The
// steps run down and back up the list so that every step is a real move.
//
// The yardstick does the same job with Qt's item views: two QTableViews over a plain model of 10 000 rows (one
// column of names beside 100 columns of cells), their vertical scroll bars joined so that moving one moves the
// other, both repainted at once after each step.
#include "RatioReporter.h"

#include "app/timeline/TL_Timeline.h"
#include "app/timeline/support/FakeLayerList.h"
#include "app/timeline/toolkit/TL_CommandHandlerQT.h"
#include "app/timeline/toolkit/TL_DockWindow.h"
#include "app/timeline/toolkit/TL_DockWindowQT.h"
#include "app/timeline/toolkit/TL_QTDockWnd.h"
#include "app/timeline/toolkit/TL_QTSplitterWnd.h"
#include "app/timeline/toolkit/TL_ScrollBar.h"
#include "app/timeline/toolkit/TL_SplitterWindowQT.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 10000;
constexpr int kFrames = 100;
constexpr int kPage = 29 * 19;

class BenchTimelineScrollFrame : public TL_Timeline
{
public:
    using TL_Timeline::TL_Timeline;
    void AdjustPlaybackRange(bool) override {}
};

// Down by one page until the end, then back up, and so on.
class BenchTimelineScrollWalk
{
public:
    explicit BenchTimelineScrollWalk(int last) : m_last(last) {}
    int Next()
    {
        if (m_position + m_step * kPage > m_last || m_position + m_step * kPage < 0)
            m_step = -m_step;
        m_position += m_step * kPage;
        return m_position;
    }

private:
    int m_last;
    int m_position = 0;
    int m_step = 1;
};

void BM_TimelineScroll(benchmark::State& state)
{
    auto list = FakeLayerList::Elements(kRows, kFrames);
    TL_CommandHandlerQT handler;
    auto* splitter = new TL_SplitterWindowQT(&handler);
    BenchTimelineScrollFrame frame(splitter);
    frame.SetLayerList(list.get());
    TL_DockWindow dock(new TL_DockWindowQT(&handler, nullptr));
    dock.SetReference(&frame);
    dock.Create();
    auto* window = static_cast<TL_QTDockWnd*>(dock.GetImplementation()->GetNativeWindow());
    window->resize(1000, 600);
    window->show();
    QApplication::processEvents();
    frame.Update();
    QApplication::processEvents();
    TL_ScrollBar& bar = frame.GetLayersView().GetScrollControl().GetVerticalScrollBar();
    BenchTimelineScrollWalk walk(kRows * 19 - 600);
    for (auto _ : state) {
        bar.SetScrollPosition(walk.Next());
        QApplication::processEvents();
    }
    if (frame.GetTracksView().GetYScrollPosition() != frame.GetLayersView().GetYScrollPosition())
        state.SkipWithError("the panes are out of step");
}
BENCHMARK(BM_TimelineScroll)->Unit(benchmark::kMillisecond);

class BenchTimelineScrollModel : public QAbstractTableModel
{
public:
    explicit BenchTimelineScrollModel(int columns) : m_columns(columns) {}
    int rowCount(const QModelIndex&) const override { return kRows; }
    int columnCount(const QModelIndex&) const override { return m_columns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return m_columns == 1 ? QVariant(QStringLiteral("e%1").arg(index.row())) : QVariant(QStringLiteral("|"));
    }

private:
    int m_columns;
};

void BM_TimelineScrollYardstick(benchmark::State& state)
{
    BenchTimelineScrollModel names(1);
    BenchTimelineScrollModel cells(kFrames);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* left = new QTableView;
    auto* right = new QTableView;
    left->setModel(&names);
    right->setModel(&cells);
    for (QTableView* view : {left, right}) {
        view->verticalHeader()->setDefaultSectionSize(19);
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        layout->addWidget(view);
    }
    right->horizontalHeader()->setDefaultSectionSize(8);
    QObject::connect(left->verticalScrollBar(), &QScrollBar::valueChanged, right->verticalScrollBar(),
                     &QScrollBar::setValue);
    window.resize(1000, 600);
    window.show();
    QApplication::processEvents();
    BenchTimelineScrollWalk walk(left->verticalScrollBar()->maximum());
    for (auto _ : state) {
        left->verticalScrollBar()->setValue(walk.Next());
        left->viewport()->update();
        right->viewport()->update();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_TimelineScrollYardstick)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Made here, so that it ends before the statics Qt tears down at exit.
    int qtArgc = 1;
    char name[] = "bench_timeline_scroll";
    char* qtArgv[] = {name, nullptr};
    QApplication application(qtArgc, qtArgv);
    return RunWithRatios(argc, argv, [](const RatioReporter& reporter) {
        PrintRatio("one scroll step of 10 000 rows, both panes in step", reporter.TimeOf("BM_TimelineScroll"),
                   "QTableView pair", reporter.TimeOf("BM_TimelineScrollYardstick"));
    });
}
