// One idle-time validation pass over the actions of tool bars: 300 actions whose receiver is the fifth object along
// the chain of command (focus widget, three parents, then the window that has the slots). The yardstick does the same
// job in plain code: per command, a walk over five handler tables keyed by name, and a call of the update function
// found.

#include "RatioReporter.h"

#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <QApplication>
#include <QFocusEvent>
#include <QToolBar>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Times a pass of the idle validator over connected actions and, beside it, a plain model of the
// same lookup, then prints the ratio of the two. Both sides cycle through the four names in
// kSlots, so each name serves 75 of the 300 commands, and both put the handlers at the far end of
// a chain of kDepth.
constexpr int kActions = 300;
constexpr int kDepth = 5;

class CommandWindow : public QWidget
{
    Q_OBJECT

public slots:
    void OnA() {}
    void OnUpdateA(GUT_CmdUI* cmdUI) { cmdUI->SetCheck(true, true); }
    void OnB() {}
    void OnUpdateB(GUT_CmdUI* cmdUI) { cmdUI->SetEnabled(false); }
    void OnC() {}
    void OnUpdateC(GUT_CmdUI* cmdUI) { cmdUI->SetCheck(false, false); }
    // Has no OnUpdateD beside it: the case of a command without an update function, which the
    // plain tables mirror with an empty one.
    void OnD() {}
};

// The leading 1 is the code Qt's SLOT macro puts before a signature. The plain tables skip it and
// take three characters, so "1OnA()" gives "OnA".
char const* const kSlots[] = {"1OnA()", "1OnB()", "1OnC()", "1OnD()"};

void BM_IdleValidation(benchmark::State& state)
{
    GUT_NullTarget::Init();
    CommandWindow window;
    // Runs from the window to the innermost child, so back() is the widget that gets the focus
    // event. Each child belongs to its parent, and the window frees them all.
    std::vector<QWidget*> chain{&window};
    for (int level = 1; level < kDepth; ++level) {
        chain.push_back(new QWidget(chain.back()));
    }
    QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(chain.back(), &focus);

    QToolBar toolBar;
    std::vector<std::unique_ptr<GUT_Action>> actions;
    for (int i = 0; i < kActions; ++i) {
        actions.push_back(std::make_unique<GUT_Action>(nullptr, "action"));
        actions.back()->Connect(GUT_ActionTarget(), kSlots[i % 4]);
        actions.back()->addTo(&toolBar, false);
    }
    GUT_IdleTimeValidator* validator = GUT_IdleTimeValidator::GetInstance();
    for (auto _ : state) {
        validator->OnValidate();
    }
    state.SetItemsProcessed(state.iterations() * kActions);
}
BENCHMARK(BM_IdleValidation)->Unit(benchmark::kMicrosecond);

struct PlainState
{
    bool enabled = false;
    bool on = false;
};

using Handlers = std::unordered_map<std::string, std::function<void(PlainState&)>>;

void BM_PlainTables(benchmark::State& state)
{
    std::array<Handlers, kDepth> chain;
    // The last table: a lookup misses in four empty ones first, which makes 1500 finds per
    // iteration.
    Handlers& window = chain.back();
    window["OnA"] = [](PlainState& s) { s.on = true; };
    window["OnB"] = [](PlainState& s) { s.enabled = false; };
    window["OnC"] = [](PlainState& s) { s.on = false; };
    window["OnD"] = nullptr;
    std::vector<std::string> commands;
    for (int i = 0; i < kActions; ++i) {
        commands.push_back(std::string(kSlots[i % 4] + 1, 3));
    }
    std::vector<PlainState> shown(kActions);
    for (auto _ : state) {
        for (int i = 0; i < kActions; ++i) {
            PlainState s;
            for (Handlers const& handlers : chain) {
                auto const found = handlers.find(commands[i]);
                if (found != handlers.end()) {
                    // Finding the name enables the command; its function may then revoke that, as
                    // OnB does. An empty function is tested for because calling it would throw.
                    s.enabled = true;
                    if (found->second) {
                        found->second(s);
                    }
                    break;
                }
            }
            shown[i] = s;
        }
        benchmark::DoNotOptimize(shown.data());
    }
    state.SetItemsProcessed(state.iterations() * kActions);
}
BENCHMARK(BM_PlainTables)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QApplication, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        double const ours = times.TimeOf("BM_IdleValidation");
        double const plain = times.TimeOf("BM_PlainTables");
        // A benchmark the command line filtered out has time 0, so this also guards the division.
        if (ours > 0 && plain > 0)
            std::printf("idle validation of %d actions: %.1f us, plain tables: %.1f us, ratio %.1f\n", kActions, ours,
                        plain, ours / plain);
    });
}

#include "bench_action_validation.moc"
