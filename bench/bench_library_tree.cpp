// Building the template browser's library tree for a project of 50 scenes of 40 drawing levels each and a library
// of 2000 folders (40 folders of 49 sub-folders), beside a plain QTreeWidget filled with the same texts in the same
// shape. Budget: 200 ms.

#include "RatioReporter.h"
#include "app/library/TB_ItemCol.h"
#include "app/library/TB_LeftTreeCtrl.h"
#include "document/RegisterDocumentTypes.h"
#include "document/library/TB_CatalogRootNode.h"
#include "document/library/TB_TemplateMgr.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/RegisterFoundationTypes.h"
#include "graphics/RegisterGraphicsTypes.h"

#include <QApplication>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace bench_library_tree {

// Both the project and the plain tree loop over these counts: 50 x 40 = 2000 levels, and 40
// folders plus 40 x 49 = 1960 sub-folders make 2000. The label in PrintRatios repeats the figures
// as text, so change it along with them.
constexpr int kScenes = 50;
constexpr int kLevelsPerScene = 40;
constexpr int kFolders = 40;
constexpr int kSubFolders = 49;

struct Project
{
    std::unique_ptr<CAnimationSetObj> project = std::make_unique<CAnimationSetObj>();

    Project()
    {
        project->InitializeEmptyAnim(UT_String());
        // The static gets a raw pointer while the unique_ptr stays the owner, so the project must
        // outlive whatever reads it through s_pAS.
        CAnimationSetObj::s_pAS = project.get();
        // Counting from 1 adds 49 scenes; the total is 50 only together with one scene already
        // there after InitializeEmptyAnim.
        for (int s = 1; s < kScenes; ++s) {
            auto* scene = new CDopeSheetObj();
            scene->Initialize(project->GetNextDopeSheetId(), UT_String(("Scene " + std::to_string(s)).c_str()),
                              project->GetMainPaletteList());
            project->AddDopeSheet(scene, -1);
        }
        // Runs over the project's own scene count, so a scene that the loop above did not add gets
        // its 40 levels too.
        for (std::size_t s = 0; s < project->GetNumberOfDopeSheets(); ++s) {
            CDopeSheetObj* scene = project->GetDopeSheetAt(s);
            for (int l = 0; l < kLevelsPerScene; ++l)
                scene->AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String(("Level " + std::to_string(l)).c_str()),
                                                                     scene->GetNextLevelId()));
        }
        // The library goes into the TB_TemplateMgr singleton, not into this struct: constructing a
        // second Project would insert another root.
        auto* root = new TB_CatalogRootNode(UT_String("Library"));
        TB_TemplateMgr::GetInstance().InsertNode(root, UT_String());
        for (int f = 0; f < kFolders; ++f) {
            auto* folder = new TB_CatalogNode(root, UT_String(("Folder " + std::to_string(f)).c_str()), false);
            root->AddChild(folder);
            for (int g = 0; g < kSubFolders; ++g)
                folder->AddChild(new TB_CatalogNode(folder, UT_String(("Sub " + std::to_string(g)).c_str()), false));
        }
    }
};

// Built on the first call and kept until exit. The delay matters: construction happens inside the
// benchmark run, after main has registered the types.
Project& TheProject()
{
    static Project s_project;
    return s_project;
}

void BM_LibraryTree(benchmark::State& state)
{
    // Fetched ahead of the loop so that building the project is not timed.
    Project& project = TheProject();
    for (auto _ : state) {
        // Declared before the tree, which is constructed with it, so it is destroyed after the
        // tree.
        TB_ItemCol items;
        TB_LeftTreeCtrl tree(items, nullptr, nullptr);
        tree.ConnectToAnimationSet(project.project.get());
        tree.CrtlSyncToRootNodes();
        benchmark::DoNotOptimize(tree.topLevelItemCount());
        // Disconnecting, and then destroying the tree and the items, still falls inside the timed
        // iteration.
        tree.ConnectToAnimationSet(nullptr);
    }
}
BENCHMARK(BM_LibraryTree)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainTreeOfTheSameTexts(benchmark::State& state)
{
    for (auto _ : state) {
        QTreeWidget tree;
        // Items belong to their parent and die with the tree at the end of the iteration, so this
        // side's time includes teardown as well.
        auto* projectItem = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("Project")});
        for (int s = 0; s < kScenes; ++s) {
            auto* scene = new QTreeWidgetItem(projectItem, QStringList{QStringLiteral("Scene %1").arg(s)});
            for (int l = 0; l < kLevelsPerScene; ++l)
                new QTreeWidgetItem(scene, QStringList{QStringLiteral("Level %1").arg(l)});
        }
        auto* library = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("Library")});
        for (int f = 0; f < kFolders; ++f) {
            auto* folder = new QTreeWidgetItem(library, QStringList{QStringLiteral("Folder %1").arg(f)});
            for (int g = 0; g < kSubFolders; ++g)
                new QTreeWidgetItem(folder, QStringList{QStringLiteral("Sub %1").arg(g)});
        }
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
}
BENCHMARK(BM_PlainTreeOfTheSameTexts)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintRatios(RatioReporter const& times)
{
    constexpr double kBudgetMs = 200.0;
    // UseRealTime appends "/real_time" to the registered name; without that suffix the lookup
    // would not match.
    double const ours = times.TimeOf("BM_LibraryTree/real_time");
    PrintRatio("library tree of 50 x 40 levels and 2000 folders", ours, "QTreeWidget of the same texts",
               times.TimeOf("BM_PlainTreeOfTheSameTexts/real_time"));
    if (ours > 0)
        std::printf("built in %.2f ms (%s the budget of %.0f ms)\n", ours, ours <= kBudgetMs ? "within" : "over",
                    kBudgetMs);
}

} // namespace bench_library_tree

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable has to be set by now, since the constructor loads the platform plugin;
    // widgets need a QApplication, not just a QGuiApplication.
    QApplication app(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    return RunWithRatios(argc, argv, bench_library_tree::PrintRatios);
}
