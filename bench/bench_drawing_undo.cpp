// One stroke drawn into a drawing of 1000 strokes, the edit filed as an undo step, undone, redone and undone again,
// in scenes of 10 and of 100 vector levels of 100 drawings each. Ours journals the edit (the drawing edit journal);
// the yardstick does the same job plainly, keeping the whole drawing before and after the edit and reading the one
// wanted back at each step. Prints both times per scene size, their ratio, and how the journal's time changes from
// the small scene to the large one: finding the edited drawing must not cost more in a scene of more drawings.
#include "OneDrawingProject.h"
#include "RatioReporter.h"

#include "app/drawtools/DT_UtilCommand.h"
#include "app/drawtools/DT_VectorDrawingCommand.h"
#include "document/RegisterDocumentTypes.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/drawing/GR_VectorDrawingRecord.h"
#include "graphics/support/DrawingTestSupport.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace DrawingTestSupport;

constexpr int kDrawingsPerLevel = 100;
constexpr int kStrokes = 1000;

// The caller takes over the raw pointer; here it goes straight into SetDrawingObj. The strokes all
// sit on one pencil layer.
GR_VectorDrawingObj* MakeDrawing(int strokes)
{
    auto* content = new GR_VectorDrawingObj();
    bench_support::AddRowsOfSmallStrokes(*AddLayerOnTop(*content, GR_Layer::PencilLayer), strokes);
    return content;
}

// A project of one scene with the levels; the edited drawing, of 1000 strokes, is the first of the last level and
// the current cell.
class Scene
{
public:
    // levels must be at least 1, since the code after the loop dereferences the last level built.
    // Both benchmarks build the scene before their timed loop, so its cost stays out of the times.
    explicit Scene(int levels)
    {
        m_project = std::make_unique<CAnimationSetObj>();
        m_project->InitializeEmptyAnim(UT_String());
        // The static is a plain pointer to the project m_project owns. It is good only while this
        // Scene lives, and a second Scene alive at the same time would take it over.
        CAnimationSetObj::s_pAS = m_project.get();
        CDopeSheetObj* scene = m_project->GetDopeSheetAt(0);
        AS_VectorGraphicLevelObj* last = nullptr;
        for (int l = 0; l < levels; ++l) {
            DopeSheetLevelId const levelId = scene->GetNextLevelId();
            scene->AddLevel(
                AS_VectorGraphicLevelObj::BuildLevel(UT_String(("L" + std::to_string(l)).c_str()), levelId));
            last = dynamic_cast<AS_VectorGraphicLevelObj*>(scene->GetLevelPtr(levelId));
            for (int d = 0; d < kDrawingsPerLevel; ++d) {
                DopeSheetDrawingId const id = last->CreateDrawing();
                last->SetCellDrawingId(id, unsigned(d));
                // Just one drawing is heavy. With 10 levels it is drawing 0 of level index 9, so
                // the scene holds 999 drawings of one stroke and one of 1000; with 100 levels it
                // is 9999 and one. The edited drawing is thus the same in both sizes and only its
                // surroundings grow.
                last->GetDrawing(id)->SetDrawingObj(MakeDrawing(l == levels - 1 && d == 0 ? kStrokes : 1));
            }
        }
        m_project->SetCurrentDopeSheet(scene, CAnimationSetObj::kProjectScene);
        AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
        // The observable must know the scene and its order before a position is set, and the
        // position is given as an index in that order, so the level id is translated first.
        AS_GlobalCellIteratorObservable.Initialize(scene, order);
        AS_GlobalCellIteratorObservable.SetCurrentPos(
            0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, order->GetIdxFromLevelId(last->GetLevelId())));
        m_drawing = dynamic_cast<GR_VectorDrawingObj*>(last->GetDrawing(0u)->GetDrawingObj());
        // Stops a run that would measure the wrong thing: the drawing being edited and the one the
        // global iterator reports as current must be the same object.
        if (!m_drawing || AS_GlobalCellIteratorObservable.GetDrawing() != last->GetDrawing(0u))
            throw std::logic_error("the edited drawing is not the current cell");
        m_access.SetCurrentDrawing(m_drawing);
    }
    // Tears down from the users to the owner: the access and the global iterator let go of the
    // drawing and the scene before the project is destroyed. The static is cleared last, so it is
    // still set while the project's destructor runs.
    ~Scene()
    {
        m_access.SetCurrentDrawing(nullptr);
        AS_GlobalCellIteratorObservable.Initialize(nullptr, nullptr);
        m_project.reset();
        CAnimationSetObj::s_pAS = nullptr;
    }

    GR_DrawingAccess& Access() { return m_access; }
    GR_VectorDrawingObj& Drawing() { return *m_drawing; }
    UT_UndoRedoManager& History() { return *m_project->GetUndoRedoManager(); }

    // The stroke goes in through m_access, the same object BM_Journal hangs its listener on; a
    // change made directly on the drawing would bypass that access.
    void DrawOneStroke() { AddLayerOfPaths(m_access, {MakePolylinePath({{3.0, 7.0}, {500.0, 400.0}, {900.0, 20.0}})}); }

private:
    std::unique_ptr<CAnimationSetObj> m_project;
    GR_DrawingAccess m_access{nullptr};
    // Borrowed from the project's last level, and valid until m_project is reset.
    GR_VectorDrawingObj* m_drawing = nullptr;
};

void BM_Journal(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    // Taken once the scene is complete, as the count the drawing must be back at after the last
    // iteration.
    int const strokes = CountStrokes(scene.Drawing());
    for (auto _ : state) {
        // A new listener for each iteration, attached just around the stroke. It is removed before
        // the undo and redo steps, so their changes to the drawing do not reach it.
        DT_Util::UndoListener listener;
        scene.Access().AddListener(&listener);
        scene.DrawOneStroke();
        scene.Access().RemoveListener(&listener);
        scene.History().AddUndo(listener.Retrieve(), UT_String("Stroke"));
        scene.History().Undo();
        scene.History().Redo();
        // This second undo leaves the drawing without the stroke, so every iteration starts from
        // the same 1000 strokes instead of a growing drawing.
        scene.History().Undo();
        // Empties the history so that steps do not pile up from one iteration to the next. It lies
        // inside the timed loop and counts towards the journal's time.
        scene.History().ClearAll();
    }
    // Compares the number of strokes, not their shapes; a mismatch marks the run as failed.
    if (CountStrokes(scene.Drawing()) != strokes)
        state.SkipWithError("the undo did not give the drawing back");
}
// UseRealTime and Arg both become part of the reported name, as in BM_Journal/10/real_time. The
// lookup in main spells out that name, so a change here must be made there too.
BENCHMARK(BM_Journal)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

void Keep(GR_VectorDrawingObj const& drawing, DB_MemFile& file)
{
    CPersistentStore store(file, true);
    GR_VectorDrawingRecord::Store(drawing, store);
}

void Bring(GR_VectorDrawingObj& drawing, DB_MemFile& file)
{
    // The snapshot taken before the edit is loaded twice in an iteration, so each load begins by
    // resetting the file.
    file.Reset();
    CPersistentStore store(file, true);
    GR_VectorDrawingRecord::Load(drawing, store);
}

void BM_WholeDrawingSnapshots(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    int const strokes = CountStrokes(scene.Drawing());
    for (auto _ : state) {
        DB_MemFile before;
        DB_MemFile after;
        Keep(scene.Drawing(), before);
        scene.DrawOneStroke();
        Keep(scene.Drawing(), after);
        // The access is detached while the drawing's content is replaced underneath it, and
        // attached again afterwards because the next iteration draws through it.
        scene.Access().SetCurrentDrawing(nullptr);
        // The three loads stand for undo, redo and undo, matching the steps of BM_Journal, and
        // also end on the drawing without the stroke.
        Bring(scene.Drawing(), before);
        Bring(scene.Drawing(), after);
        Bring(scene.Drawing(), before);
        scene.Access().SetCurrentDrawing(&scene.Drawing());
    }
    if (CountStrokes(scene.Drawing()) != strokes)
        state.SkipWithError("the snapshots did not give the drawing back");
}
BENCHMARK(BM_WholeDrawingSnapshots)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Benchmarks run headless unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin when the application object is constructed, so the environment
    // variable has to be set before this line.
    QGuiApplication app(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        // Holds the journal's time at 10 levels. The loop must therefore visit 10 before 100; if
        // the small scene gave no usable time, this stays 0 and the growth line is not printed.
        double small = 0;
        for (int levels : {10, 100}) {
            double const ours = times.TimeOf("BM_Journal/" + std::to_string(levels) + "/real_time");
            double const plain = times.TimeOf("BM_WholeDrawingSnapshots/" + std::to_string(levels) + "/real_time");
            // Skips a size lacking either time, which also keeps the divisions below from dividing
            // by zero.
            if (ours <= 0 || plain <= 0)
                continue;
            // A ratio below 1 means the journal is faster: 2 ms against 8 ms prints 0.25.
            std::printf("%d levels x %d drawings, one stroke in %d: journal %.3f ms, whole-drawing snapshots %.3f ms, "
                        "ratio %.2f\n",
                        levels, kDrawingsPerLevel, kStrokes, ours, plain, ours / plain);
            if (levels == 10)
                small = ours;
            else if (small > 0)
                std::printf("journal, 100 levels against 10: ratio %.2f\n", ours / small);
        }
    });
}
