// The timeline's rows rebuilt after one change of timing, over a scene of 200 drawing levels by 2000 frames (a new
// drawing every fourth frame, held in between) under 20 pegs: the change is heard, marked and the rows, bars and
// cell marks refreshed. Budget: one frame of the interface, 16 ms.
//
// The yardstick walks the same scene reading the drawing of every cell, the least a rebuild has to read.
#include "RatioReporter.h"

#include "app/timeline/TL_WebQuenLayerList.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Measures how long the timeline's layer list takes to absorb one timing change, against a bare
// read of the same cells. Both benchmarks first make the Qt application, then borrow one scene
// that is built on first use and kept until exit, so building it stays outside the timed loops.
// The first connects a layer list to that scene and repeatedly hands it the same change followed
// by an update. The second only sums drawing ids, and main turns the two times into a ratio.
constexpr int kLevels = 200;
constexpr int kPegs = 20;
constexpr int kFrames = 2000;

// QApplication keeps referring to argc and argv for as long as it lives, so they are static like
// the application itself.
QApplication& BenchTimelineUpdateApplication()
{
    static int argc = 1;
    static char name[] = "bench_timeline_update";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return application;
}

struct BenchTimelineUpdateScene
{
    // Pegs come first because each drawing level is hung under one as soon as it exists. Levels
    // are dealt out by l % kPegs, so level 37 goes under peg 17 and each peg ends up with 10
    // levels.
    BenchTimelineUpdateScene()
    {
        project = std::make_unique<CAnimationSetObj>();
        project->InitializeEmptyAnim(UT_String());
        CAnimationSetObj::s_pAS = project.get();
        scene = project->GetDopeSheetAt(0);
        project->SetCurrentDopeSheet(scene, CAnimationSetObj::kProjectScene);
        AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
        std::vector<AS_PegLevelObj*> pegs;
        for (int p = 0; p < kPegs; ++p) {
            const DopeSheetLevelId id = scene->GetNextLevelId();
            scene->AddLevel(AS_PegLevelObj::BuildLevel(UT_String(("Peg " + std::to_string(p)).c_str()), id));
            pegs.push_back(dynamic_cast<AS_PegLevelObj*>(scene->GetLevelPtr(id)));
        }
        for (int l = 0; l < kLevels; ++l) {
            const DopeSheetLevelId id = scene->GetNextLevelId();
            scene->AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String(("Ink " + std::to_string(l)).c_str()), id));
            auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevelPtr(id));
            // The -1 never reaches a cell, since frame 0 already creates a drawing. Frames 0 to 3
            // share the first drawing and 4 to 7 the second, giving 500 drawings a level.
            DopeSheetDrawingId drawing = -1;
            for (int frame = 0; frame < kFrames; ++frame) {
                if (frame % 4 == 0)
                    drawing = level->CreateDrawing(UT_String(std::to_string(frame).c_str()));
                level->SetCellDrawingId(drawing, static_cast<unsigned>(frame));
            }
            levels.push_back(level);
            // Both positions are looked up from level ids on every pass, so nothing here relies on
            // positions staying put while levels are added and moved.
            order->ChangeParent(order->GetIdxFromLevelId(id),
                                order->GetIdxFromLevelId(pegs[static_cast<size_t>(l % kPegs)]->GetLevelId()));
        }
        order->UpdateVisibleLevels();
        AS_GlobalCellIteratorObservable.Initialize(scene, order);
    }
    ~BenchTimelineUpdateScene()
    {
        // The global iterator lets go of the scene and order before the project is destroyed, and
        // s_pAS is cleared last, so it still points to the project during that destruction.
        AS_GlobalCellIteratorObservable.Initialize(nullptr, nullptr);
        project.reset();
        CAnimationSetObj::s_pAS = nullptr;
    }

    std::unique_ptr<CAnimationSetObj> project;
    CDopeSheetObj* scene = nullptr;
    std::vector<AS_DrawingLevelObj*> levels;
};

// Callers make the application first, so this static is constructed after it and destroyed before
// it.
BenchTimelineUpdateScene& BenchTimelineUpdateSharedScene()
{
    static BenchTimelineUpdateScene scene;
    return scene;
}

void BM_TimelineUpdate(benchmark::State& state)
{
    BenchTimelineUpdateApplication();
    BenchTimelineUpdateScene& scene = BenchTimelineUpdateSharedScene();
    TL_WebQuenLayerList list;
    list.ConnectToDataSet(scene.project.get(), &AS_GlobalCellIteratorObservable, nullptr);
    AS_DopeSheetUpdateData timing(AS_DopeSheetUpdateData::kTimingChanged, AS_DopeSheetUpdateData::kTimingCategory);
    timing.m_cells = AS_GlobalCellIteratorObservable;
    // The change concerns a single level, the one at index 100.
    timing.m_cells.SetSelection(scene.levels[kLevels / 2]);
    for (auto _ : state) {
        // The scene itself is not edited in the loop, so every iteration starts from the same
        // cells.
        list.OnUpdateDopeSheet(timing);
        list.Update(true);
        benchmark::DoNotOptimize(list.GetNumberOfLayers());
    }
    // Disconnects the list while the shared scene, which outlives it, is still there.
    list.ConnectToDataSet(nullptr, nullptr, nullptr);
}
BENCHMARK(BM_TimelineUpdate)->Unit(benchmark::kMillisecond);

void BM_TimelineUpdateYardstick(benchmark::State& state)
{
    BenchTimelineUpdateApplication();
    BenchTimelineUpdateScene& scene = BenchTimelineUpdateSharedScene();
    for (auto _ : state) {
        long sum = 0;
        for (const AS_DrawingLevelObj* level : scene.levels) {
            // Range is used as a count of frames starting at FirstFrame, so the last cell read is
            // first + range - 1.
            const int first = level->FirstFrame();
            const int range = level->Range();
            for (int frame = 0; frame < range; ++frame)
                sum += level->GetCellDrawingId(static_cast<unsigned>(first + frame));
        }
        // Using the sum keeps the compiler from dropping the reads.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TimelineUpdateYardstick)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](const RatioReporter& reporter) {
        // The names given to TimeOf must match the functions registered with BENCHMARK.
        PrintRatio("rows rebuilt after one timing change, 200 levels by 2000 frames",
                   reporter.TimeOf("BM_TimelineUpdate"), "a plain walk reading every cell",
                   reporter.TimeOf("BM_TimelineUpdateYardstick"), "ms");
    });
}
