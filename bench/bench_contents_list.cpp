// Refreshing the template browser's contents list on a folder of 2000 sound nodes, in the list mode and in the
// details mode (seven columns), beside a plain QTreeWidget filled with the same seven texts per row. Budget: 100 ms.
// Then a drawing level of 100 drawings in large icons: the first refresh renders every thumbnail, the second renders
// none (checked: the thumbnail canvas keeps a mark painted on it between the two).

#include "RatioReporter.h"
#include "app/library/TB_ItemCol.h"
#include "app/library/TB_LeftTreeCtrl.h"
#include "app/library/TB_PreviewCtrl.h"
#include "app/library/TB_RightListCtrl.h"
#include "document/RegisterDocumentTypes.h"
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/library/TB_CatalogRootNode.h"
#include "document/library/TB_SoundFileNode.h"
#include "document/library/TB_TemplateMgr.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/RegisterFoundationTypes.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/renderer/SR_BitMapCanvas.h"
#include "graphics/support/DrawingTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace bench_contents_list {

constexpr int kNodes = 2000;
constexpr int kDrawings = 100;

struct Browser
{
    std::unique_ptr<CAnimationSetObj> project = std::make_unique<CAnimationSetObj>();
    TB_CatalogNode* folder = nullptr;
    AS_DrawingLevelObj* level = nullptr;
    TB_ItemCol items;
    std::unique_ptr<TB_PreviewCtrl> preview;
    std::unique_ptr<TB_LeftTreeCtrl> tree;
    std::unique_ptr<TB_RightListCtrl> list;

    Browser()
    {
        project->InitializeEmptyAnim(UT_String());
        CAnimationSetObj::s_pAS = project.get();
        auto* root = new TB_CatalogRootNode(UT_String("Library"));
        TB_TemplateMgr::GetInstance().InsertNode(root, UT_String());
        folder = new TB_CatalogNode(root, UT_String("Sounds"), false);
        root->AddChild(folder);
        const DD_DragDataStore bytes(new unsigned char[4]{'R', 'I', 'F', 'F'}, 4);
        for (int n = 0; n < kNodes; ++n)
            folder->AddChild(
                new TB_SoundFileNode(folder, UT_String(("Sound " + std::to_string(n) + ".wav").c_str()), bytes, false));
        CDopeSheetObj* scene = project->GetDopeSheetAt(0);
        const DopeSheetLevelId id = scene->GetNextLevelId();
        scene->AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String("Ink"), id));
        level = dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevelPtr(id));
        for (int d = 0; d < kDrawings; ++d) {
            const DopeSheetDrawingId drawing = level->CreateDrawing(UT_String(std::to_string(d + 1).c_str()));
            auto* content = new GR_VectorDrawingObj();
            namespace support = DrawingTestSupport;
            support::AddStroke(
                *support::AddLayerOnTop(*content),
                support::MakeStrokeData(support::MakeRectanglePath(0, 0, 10.0 + d, 10.0 + d), support::MakeColor(1)));
            level->GetDrawing(drawing)->SetDrawingObj(content);
        }
        preview = std::make_unique<TB_PreviewCtrl>(items, nullptr);
        tree = std::make_unique<TB_LeftTreeCtrl>(items, preview.get(), nullptr);
        list = std::make_unique<TB_RightListCtrl>(items, *preview, nullptr);
        tree->SetRightPane(list.get());
        list->SetLeftPane(tree.get());
        list->ConnectToAnimationSet(project.get());
        tree->ConnectToAnimationSet(project.get());
        tree->CrtlSyncToRootNodes();
        tree->setCurrentItem(tree->GetItemFromGuid(folder->GetId()));
    }
    // The tree item of the drawing level.
    QTreeWidgetItem* LevelItem() const
    {
        const TB_ItemId id = items.FindIf([&](const TB_ItemEntry& entry) {
            return !entry.second.HasNodeId() && entry.second.GetLevelId() == level->GetCommonLevelId();
        });
        return items.At(id).GetTreeItem();
    }
};

Browser& TheBrowser()
{
    static Browser s_browser;
    return s_browser;
}

void RefreshFolder(benchmark::State& state, UI_MultipleListView::Mode mode)
{
    Browser& browser = TheBrowser();
    browser.tree->setCurrentItem(browser.tree->GetItemFromGuid(browser.folder->GetId()));
    browser.list->setMode(mode);
    for (auto _ : state) {
        browser.list->RefreshAllItem(true);
        benchmark::DoNotOptimize(browser.list->count());
    }
    if (browser.list->count() != kNodes)
        state.SkipWithError("the list does not show every node");
}

void BM_ListMode(benchmark::State& state)
{
    RefreshFolder(state, UI_MultipleListView::eSmallIcons);
}
BENCHMARK(BM_ListMode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DetailsMode(benchmark::State& state)
{
    RefreshFolder(state, UI_MultipleListView::eList);
}
BENCHMARK(BM_DetailsMode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainTreeOfTheSameTexts(benchmark::State& state)
{
    for (auto _ : state) {
        QTreeWidget tree;
        tree.setColumnCount(7);
        for (int n = 0; n < kNodes; ++n)
            new QTreeWidgetItem(&tree, QStringList{QStringLiteral("Sound %1.wav").arg(n), QStringLiteral("Sound"),
                                                   QStringLiteral("4"), QString(), QString(), QString(), QString()});
        tree.sortItems(0, Qt::AscendingOrder);
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
}
BENCHMARK(BM_PlainTreeOfTheSameTexts)->Unit(benchmark::kMillisecond)->UseRealTime();

// The second refresh of a level in large icons takes every thumbnail from the cache.
void BM_SecondLargeIconRefresh(benchmark::State& state)
{
    Browser& browser = TheBrowser();
    browser.tree->setCurrentItem(browser.LevelItem());
    browser.list->setMode(UI_MultipleListView::eLargeIcons);
    browser.list->RefreshAllItem(false);
    QImage* canvas = browser.list->GetThumbnailCanvas().GetImage();
    for (auto _ : state) {
        canvas->fill(Qt::magenta);
        browser.list->RefreshAllItem(false);
        if (canvas->pixelColor(0, 0) != QColor(Qt::magenta)) {
            state.SkipWithError("a second refresh rendered a thumbnail");
            break;
        }
    }
    browser.list->setMode(UI_MultipleListView::eSmallIcons);
}
BENCHMARK(BM_SecondLargeIconRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintRatios(RatioReporter const& times)
{
    constexpr double kBudgetMs = 100.0;
    const double plain = times.TimeOf("BM_PlainTreeOfTheSameTexts/real_time");
    for (const char* mode : {"BM_ListMode", "BM_DetailsMode"}) {
        const double ours = times.TimeOf(std::string(mode) + "/real_time");
        PrintRatio((std::string("contents list of 2000 nodes, ") + mode).c_str(), ours, "QTreeWidget of the same texts",
                   plain);
        if (ours > 0)
            std::printf("%s refreshed in %.2f ms (%s the budget of %.0f ms)\n", mode, ours,
                        ours <= kBudgetMs ? "within" : "over", kBudgetMs);
    }
}

} // namespace bench_contents_list

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    return RunWithRatios(argc, argv, bench_contents_list::PrintRatios);
}
