// How long a pen sample takes from its Qt events to the tool manager, and whether a long stroke loses samples while
// the event queue is busy. The yardstick hands the same samples to the same kind of receiver in plain code: a
// vector of points and pressures passed to a virtual call.
#include "RatioReporter.h"
#include "app/views/CanvasViewTestSupport.h"
#include "app/views/QDSCanvasWidget.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

using namespace canvas_test;

namespace {

constexpr int kStrokeSamples = 1000;
// How many samples arrive before the queue drains and the posted move is handled.
constexpr int kSamplesPerDrain = 10;

using Probe = UT_Hook<std::function<bool()>>::ScopedOverride;

// Counts what reaches the tool: messages and the samples in their runs.
class CountingToolManager : public QuietCanvasToolManager<DT_ToolManager>
{
public:
    CountingToolManager() : QuietCanvasToolManager("CountingToolManager") {}
    bool HandleToolMessage(DrawingViewToolMessage message, PL_Keyboard::Flags, UT_Point const*, float*, int count,
                           PL_Window const&) override
    {
        ++messages;
        if (message == MouseMove || message == LeftButtonDown)
            samples += count;
        return false;
    }

    long messages = 0;
    long samples = 0;
};

struct PenBench
{
    CountingToolManager counter;
    AttachedView<QDSCanvasWidget> attached;
    PenBench()
    {
        attached.view.SetToolManager(&counter);
        attached.Paint();
    }
    void PenDown()
    {
        Tablet(attached.canvas, QEvent::TabletPress, {1, 1}, 0.5);
        Mouse(attached.canvas, QEvent::MouseButtonPress, {1, 1});
    }
    void PenUp(QPoint at)
    {
        Tablet(attached.canvas, QEvent::TabletRelease, at, 0.0);
        Mouse(attached.canvas, QEvent::MouseButtonRelease, at);
    }
    // One sample as Qt delivers it: the tablet event, then the mouse move made from it.
    void Sample(int i)
    {
        QPoint const at(2 + i % 180, 2 + (i / 180) % 90);
        Tablet(attached.canvas, QEvent::TabletMove, at, 0.1 + 0.8 * (i % 100) / 100.0);
        Mouse(attached.canvas, QEvent::MouseMove, at);
    }
};

void BM_PenSampleToTool(benchmark::State& state)
{
    Probe idle(CCanvasView::PendingEventsHook(), [] { return false; });
    PenBench bench;
    bench.PenDown();
    int i = 0;
    for (auto _ : state)
        bench.Sample(i++);
    bench.PenUp({1, 1});
    if (bench.counter.samples < i)
        state.SkipWithError("samples were lost");
    state.counters["samples_per_message"] =
        benchmark::Counter(static_cast<double>(bench.counter.samples) / static_cast<double>(bench.counter.messages));
}
BENCHMARK(BM_PenSampleToTool)->Unit(benchmark::kMicrosecond);

// The same hand-over in plain code: each sample is gathered in a run and passed on in one virtual call.
class PlainReceiver
{
public:
    virtual ~PlainReceiver() = default;
    virtual void Take(std::vector<UT_Point> const& points, std::vector<float> const& pressures)
    {
        samples += static_cast<long>(points.size());
        benchmark::DoNotOptimize(pressures.data());
    }
    long samples = 0;
};

// A run of samples as the view keeps it, handed to a receiver the optimiser cannot see through.
class PlainRun
{
public:
    PlainRun() : m_target(Hidden(&receiver))
    {
        m_points.reserve(50);
        m_pressures.reserve(50);
    }
    void Add(int i, float pressure)
    {
        m_points.emplace_back(2 + i % 180, 2 + (i / 180) % 90);
        m_pressures.push_back(pressure);
    }
    void HandOver()
    {
        m_target->Take(m_points, m_pressures);
        m_points.clear();
        m_pressures.clear();
    }

    PlainReceiver receiver;

private:
    // Read back through a volatile, so that the call stays virtual.
    static PlainReceiver* Hidden(PlainReceiver* receiver)
    {
        PlainReceiver* volatile hidden = receiver;
        return hidden;
    }

    PlainReceiver* m_target;
    std::vector<UT_Point> m_points;
    std::vector<float> m_pressures;
};

void BM_PlainSampleHandOver(benchmark::State& state)
{
    PlainRun run;
    int i = 0;
    for (auto _ : state) {
        run.Add(i, 0.1f + 0.8f * static_cast<float>(i % 100) / 100.0f);
        run.HandOver();
        ++i;
    }
    benchmark::DoNotOptimize(static_cast<long const&>(run.receiver.samples));
}
BENCHMARK(BM_PlainSampleHandOver)->Unit(benchmark::kMicrosecond);

// A 1000-sample stroke while the queue is busy: the samples gather behind one posted move each time the queue
// drains, and every one of them must reach the tool.
void BM_BusyQueueStroke(benchmark::State& state)
{
    Probe busy(CCanvasView::PendingEventsHook(), [] { return true; });
    double kept = 0;
    double messages = 0;
    for (auto _ : state) {
        PenBench bench;
        bench.PenDown();
        for (int i = 0; i < kStrokeSamples - 1; ++i) {
            bench.Sample(i);
            if (i % kSamplesPerDrain == kSamplesPerDrain - 1)
                QCoreApplication::sendPostedEvents(&bench.attached.canvas, QEvent::MouseMove);
        }
        bench.PenUp({1, 1});
        QCoreApplication::sendPostedEvents(&bench.attached.canvas, QEvent::MouseMove);
        kept = static_cast<double>(bench.counter.samples) / kStrokeSamples;
        messages = static_cast<double>(bench.counter.messages);
    }
    state.counters["kept"] = kept;
    state.counters["tool_messages"] = messages;
    if (kept < 1.0)
        state.SkipWithError("the stroke lost samples");
}
BENCHMARK(BM_BusyQueueStroke)->Unit(benchmark::kMillisecond);

void BM_PlainBusyStroke(benchmark::State& state)
{
    for (auto _ : state) {
        PlainRun run;
        for (int i = 0; i < kStrokeSamples; ++i) {
            run.Add(i, 0.5f);
            if (i % kSamplesPerDrain == kSamplesPerDrain - 1 || i == kStrokeSamples - 1)
                run.HandOver();
        }
        benchmark::DoNotOptimize(static_cast<long const&>(run.receiver.samples));
    }
}
BENCHMARK(BM_PlainBusyStroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        double const sample = times.TimeOf("BM_PenSampleToTool");
        double const plainSample = times.TimeOf("BM_PlainSampleHandOver");
        if (sample > 0 && plainSample > 0)
            std::printf("pen sample to tool message: %.2f us, plain hand-over: %.3f us, ratio %.1f\n", sample,
                        plainSample, sample / plainSample);
        double const stroke = times.TimeOf("BM_BusyQueueStroke");
        double const plainStroke = times.TimeOf("BM_PlainBusyStroke");
        if (stroke > 0 && plainStroke > 0)
            std::printf("busy %d-sample stroke: %.2f ms, plain: %.4f ms, ratio %.1f\n", kStrokeSamples, stroke,
                        plainStroke, stroke / plainStroke);
    });
}
