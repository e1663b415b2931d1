// One second of interactive playback of a scene of 100 vector levels at 24 frames a second: the playback control
// steps the current frame and every view fetches the drawing of each level at that frame. Time on the playback's
// clock is simulated: a frame takes 10 ms to draw (all ticks kept) or 100 ms (ticks dropped), so the counters show
// how many frames a second of playback shows, how many ticks it drops and how far the scene gets, with and without
// skip frames. The yardstick plays the same second with plain code: it chooses the same frames and fetches the same
// drawings without the control and its notifications. Prints the ratio of the two per case.
#include "RatioReporter.h"

#include "app/shell/CInteractivePlaybackControl.h"
#include "document/RegisterDocumentTypes.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/RegisterFoundationTypes.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kLevels = 100;
constexpr int kFrames = 48;
constexpr int kRate = 24;
constexpr std::int64_t kSecondMs = 1000;

class SimulatedClock : public CInteractivePlaybackControl::Clock
{
public:
    explicit SimulatedClock(std::int64_t const* now) : m_now(now) {}
    void Restart() override { m_start = *m_now; }
    std::int64_t ElapsedMilliseconds() const override { return *m_now - m_start; }

private:
    std::int64_t const* m_now;
    std::int64_t m_start = 0;
};

// A scene of 100 vector levels exposing one drawing on each of 48 frames, current in the application's iterator.
class Scene
{
public:
    Scene()
    {
        m_project = std::make_unique<CAnimationSetObj>();
        m_project->InitializeEmptyAnim(UT_String());
        CAnimationSetObj::s_pAS = m_project.get();
        m_scene = m_project->GetDopeSheetAt(0);
        for (int l = 0; l < kLevels; ++l) {
            DopeSheetLevelId const levelId = m_scene->GetNextLevelId();
            m_scene->AddLevel(
                AS_VectorGraphicLevelObj::BuildLevel(UT_String(("L" + std::to_string(l)).c_str()), levelId));
            auto* level = dynamic_cast<AS_VectorGraphicLevelObj*>(m_scene->GetLevelPtr(levelId));
            for (int f = 0; f < kFrames; ++f) {
                DopeSheetDrawingId const id = level->CreateDrawing();
                level->SetCellDrawingId(id, unsigned(f));
                level->GetDrawing(id)->SetDrawingObj(new GR_VectorDrawingObj());
            }
        }
        m_project->SetCurrentDopeSheet(m_scene, CAnimationSetObj::kProjectScene);
        AS_GlobalCellIteratorObservable.Initialize(m_scene, m_scene->GetSPCompositionOrder());
        m_settings = std::make_unique<SPO_SettingsMgr>(m_project.get());
        m_settings->SetPlaybackFreeRange(true);
        m_settings->SetPlaybackStartFrame(0);
        m_settings->SetPlaybackEndFrame(kFrames - 1);
    }
    ~Scene()
    {
        m_settings.reset();
        AS_GlobalCellIteratorObservable.Initialize(nullptr, nullptr);
        m_project.reset();
        CAnimationSetObj::s_pAS = nullptr;
    }

    // What a view does with a frame: the drawing of every level there.
    int FetchDrawings(int frame) const
    {
        int found = 0;
        for (std::size_t i = 0; i < m_scene->GetNumberOfLevel(); ++i) {
            auto const* level = dynamic_cast<AS_DrawingLevelObj const*>(m_scene->GetLevelListElem(i).GetLevel());
            if (AS_DopeSheetDrawingObj* drawing = level ? level->GetDrawing(unsigned(frame)) : nullptr)
                found += drawing->GetDrawingObj() != nullptr;
        }
        return found;
    }
    SPO_SettingsMgr* Settings() const { return m_settings.get(); }

private:
    std::unique_ptr<CAnimationSetObj> m_project;
    CDopeSheetObj* m_scene = nullptr;
    std::unique_ptr<SPO_SettingsMgr> m_settings;
};

// A view: draws every frame a playback tick shows, which takes `drawMs` of the playback's time.
class View : public AS_CellIteratorObserverInterface
{
public:
    View(Scene const& scene, std::int64_t* now, std::int64_t drawMs) : m_scene(scene), m_now(now), m_drawMs(drawMs)
    {
        AS_GlobalCellIteratorObservable.AttachObserver(this);
    }
    ~View() override { AS_GlobalCellIteratorObservable.DetachObserver(this); }
    void OnUpdateCellIterator(AS_CellIteratorObserverData const& data) override
    {
        if (data.m_code != CInteractivePlaybackControl::s_tickKind)
            return;
        benchmark::DoNotOptimize(m_scene.FetchDrawings(AS_GlobalCellIteratorObservable.GetCurrentFrame()));
        *m_now += m_drawMs;
        ++shown;
    }
    int shown = 0;

private:
    Scene const& m_scene;
    std::int64_t* m_now;
    std::int64_t m_drawMs;
};

// The frame timer fires at the first period boundary after the previous frame was drawn; ticks missed meanwhile
// are dropped.
std::int64_t NextTick(std::int64_t now, std::int64_t period)
{
    return (now + period - 1) / period * period;
}

void Report(benchmark::State& state, int shown, int lastFrame)
{
    // The ticks of one second, the first at 0.
    std::int64_t const period = CInteractivePlaybackControl::FramePeriod(kRate);
    int const ticks = static_cast<int>((kSecondMs + period - 1) / period);
    state.counters["frames_shown"] = shown;
    state.counters["ticks_dropped"] = ticks - shown;
    state.counters["last_frame"] = lastFrame;
}

void BM_PlaybackControl(benchmark::State& state)
{
    bool const skip = state.range(0) != 0;
    std::int64_t const drawMs = state.range(1);
    Scene scene;
    std::int64_t const period = CInteractivePlaybackControl::FramePeriod(kRate);
    int lastFrame = 0;
    std::int64_t now = 0;
    View view(scene, &now, drawMs);
    // Made once: the control reads and writes its preferences when it is made and goes.
    CInteractivePlaybackControl control(nullptr, scene.Settings(), std::make_unique<SimulatedClock>(&now));
    control.On24FPS();
    if (skip)
        control.OnSkipFrame();
    for (auto _ : state) {
        now = 0;
        view.shown = 0;
        AS_GlobalCellIteratorObservable.SetCurrentFrame(0);
        control.OnPlay();
        while (control.IsPlaying() && now < kSecondMs) {
            control.OnTimeOut();
            control.OnIdle();
            now = NextTick(now, period);
        }
        lastFrame = AS_GlobalCellIteratorObservable.GetCurrentFrame();
        if (control.IsPlaying())
            control.OnStop();
    }
    int const shown = view.shown;
    Report(state, shown, lastFrame);
}

void BM_PlainPlayback(benchmark::State& state)
{
    bool const skip = state.range(0) != 0;
    std::int64_t const drawMs = state.range(1);
    Scene scene;
    std::int64_t const period = CInteractivePlaybackControl::FramePeriod(kRate);
    int shown = 0;
    int frame = 0;
    for (auto _ : state) {
        std::int64_t now = 0;
        shown = 0;
        frame = 0;
        while (now < kSecondMs && frame < kFrames) {
            AS_GlobalCellIteratorObservable.SetCurrentFrame(frame);
            benchmark::DoNotOptimize(scene.FetchDrawings(frame));
            now += drawMs;
            ++shown;
            int const next = skip ? static_cast<int>(static_cast<double>(now) / 1000.0 * kRate + 0.5) : frame + 1;
            if (next >= kFrames)
                break;
            frame = next;
            now = NextTick(now, period);
        }
    }
    Report(state, shown, frame);
}

void Cases(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"skip", "draw_ms"});
    for (int skip : {0, 1})
        for (int drawMs : {10, 100})
            benchmark->Args({skip, drawMs});
    benchmark->Unit(benchmark::kMicrosecond)->UseRealTime();
}
BENCHMARK(BM_PlaybackControl)->Apply(Cases);
BENCHMARK(BM_PlainPlayback)->Apply(Cases);

} // namespace

int main(int argc, char** argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        for (int skip : {0, 1}) {
            for (int drawMs : {10, 100}) {
                std::string const args = "/skip:" + std::to_string(skip) + "/draw_ms:" + std::to_string(drawMs);
                double const ours = times.TimeOf("BM_PlaybackControl" + args + "/real_time");
                double const plain = times.TimeOf("BM_PlainPlayback" + args + "/real_time");
                if (ours <= 0 || plain <= 0)
                    continue;
                std::printf("one second at %d fps, %d levels, skip frames %s, %d ms a frame: control %.1f us, plain "
                            "%.1f us, ratio %.2f\n",
                            kRate, kLevels, skip ? "on" : "off", drawMs, ours, plain, ours / plain);
            }
        }
    });
}
