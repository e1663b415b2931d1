// Releasing a key drag in the function editor: a rotation function of 2000 keys shown for a peg of a project, one
// middle key moved, then the release that turns the edit into one undoable peg command, tells the other views and
// takes the new backup. The yardstick is copying the same function once, the least such a release must do to keep
// the function as it was for undo. Budget 16 ms.
#include "RatioReporter.h"

#include "app/functioneditor/CFunctionEditor2.h"
#include "document/motion/CFunctionBase.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

#include <QApplication>

#include <cmath>
#include <memory>

namespace {

constexpr int kKeys = 2000;
constexpr int kDuration = kKeys * 2;

struct ApplyScene
{
    ApplyScene()
    {
        project.InitializeEmptyAnim(UT_String());
        CAnimationSetObj::s_pAS = &project;
        CDopeSheetObj* scene = project.GetDopeSheetAt(0);
        project.SetCurrentDopeSheet(scene, CAnimationSetObj::kProjectScene);
        peg = AS_PegLevelObj::BuildPeg(UT_String("Peg"), scene->GetNextLevelId(), kDuration);
        scene->AddLevel(peg);
        CFunctionBase* rotation = peg->GetPegCommon()->GetAttributes().rotationAngle.Get();
        for (int i = 1; i + 1 < kKeys; ++i)
            rotation->MakeKeyPoint(i * 2, 90.0 * std::sin(i * 0.37), false, 0, false);
        project.SetCurrentDopeSheet(scene->GetId());
        AS_GlobalCellIteratorObservable.SetSelection(peg);
        editor = std::make_unique<CFunctionEditor2>(&project, nullptr, nullptr);
        editor->resize(900, 600);
        editor->AddObservers();
        editor->InitForRotation();
        editor->ResetForCurrent(true, true);
    }

    CAnimationSetObj project;
    AS_PegLevelObj* peg = nullptr;
    std::unique_ptr<CFunctionEditor2> editor;
};

ApplyScene& Scene()
{
    static ApplyScene scene;
    return scene;
}

void BM_ReleaseKeyDrag(benchmark::State& state)
{
    ApplyScene& scene = Scene();
    double value = 10.0;
    for (auto _ : state) {
        double frame = 0;
        value = -value;
        scene.editor->GetFunction()->MovePoint(kKeys / 2, value, frame);
        scene.editor->ViewAreaSelectionEndMove(true);
    }
    state.counters["keys"] = static_cast<double>(scene.editor->GetFunction()->GetPointList().size());
}
BENCHMARK(BM_ReleaseKeyDrag)->Unit(benchmark::kMillisecond);

void BM_CopyFunction(benchmark::State& state)
{
    ApplyScene& scene = Scene();
    CFunctionBase* rotation = scene.peg->GetPegCommon()->GetAttributes().rotationAngle.Get();
    for (auto _ : state)
        benchmark::DoNotOptimize(rotation->Duplicate(true));
}
BENCHMARK(BM_CopyFunction)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunWithRatios(argc, argv, [](RatioReporter const& ratios) {
        PrintRatio("release of a key drag", ratios.TimeOf("BM_ReleaseKeyDrag"), "copying the function",
                   ratios.TimeOf("BM_CopyFunction"));
    });
}
