// Load and save of a template catalog of 5000 nodes (folders of image nodes whose files lie in the library
// folder), beside QFile reading and writing the catalog's bytes; the first save of such a catalog, all of whose
// nodes are new (each gets a file name no other node has and its own file), beside the re-save of the catalog; and
// the sizes of 1000 unmodified nodes, which read each node's file once and keep nothing in memory.

#include "RatioReporter.h"
#include "document/RegisterDocumentTypes.h"
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/library/TB_CatalogRootNode.h"
#include "document/library/TB_ImageFileNode.h"
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/database/CDatabaseManager.h"
#include "graphics/RegisterGraphicsTypes.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kFolders = 100;
constexpr int kNodesPerFolder = 49;
constexpr int kSizedNodes = 1000;
constexpr double kLoadBudgetMs = 200.0;
// A save writes little more than the catalog's bytes: within this many times a plain write of them.
constexpr double kSaveBudgetRatio = 10.0;
// A first save also writes a small file per node: within this many times the re-save of the catalog.
constexpr double kFirstSaveBudgetRatio = 5.0;

// A catalog of new nodes in a library folder: 100 folders of 49 image nodes of 64 bytes each.
struct NewCatalog
{
    QTemporaryDir dir;
    PL_FileSpec folder;
    PL_FileSpec catalog;
    std::unique_ptr<TB_CatalogRootNode> root;

    NewCatalog()
    {
        folder = PL_FileSpec(UT_String(dir.path()));
        catalog = PL_FileSpec(UT_String(dir.path() + "/Library.qdc"));
        root = std::make_unique<TB_CatalogRootNode>(UT_String("Library"));
        root->SetTemplateFolder(folder);
        root->SetSavePath(UT_String("Library.qdc"));
        const unsigned char bytes[64] = {0x89, 'P', 'N', 'G'};
        for (int f = 0; f < kFolders; ++f) {
            auto* group = new TB_CatalogNode(root.get(), UT_String(("Folder " + std::to_string(f)).c_str()), true);
            root->AddChild(group);
            for (int n = 0; n < kNodesPerFolder; ++n) {
                auto* copy = new unsigned char[sizeof bytes];
                std::memcpy(copy, bytes, sizeof bytes);
                const DD_DragDataStore content(copy, sizeof bytes);
                const std::string name = "Image " + std::to_string(f) + "-" + std::to_string(n) + ".png";
                group->AddChild(new TB_ImageFileNode(group, UT_String(name.c_str()), content, true));
            }
        }
    }

    // One save transaction of the catalog and the files of its modified nodes.
    bool Save()
    {
        const SmPtr<DB_ErrorLog> errorLog = CDatabaseManager::GetErrorLog();
        const SmPtr<DB_SaveLog> saveLog = CDatabaseManager::GetSaveLog();
        CDatabaseManager::StoreTemplateRoot(saveLog->AddNewFileEntry(catalog), root.get());
        return saveLog->Execute() && errorLog->IsEmpty();
    }
};

// The catalog saved once: its re-saves write the catalog file alone.
struct CatalogFixture : NewCatalog
{
    CatalogFixture()
    {
        if (!Save())
            throw std::runtime_error("the catalog cannot be written");
        root->SaveWasSuccessfull();
    }
};

CatalogFixture& TheCatalog()
{
    static CatalogFixture s_fixture;
    return s_fixture;
}

void BM_LoadCatalog(benchmark::State& state)
{
    CatalogFixture& fixture = TheCatalog();
    for (auto _ : state) {
        std::unique_ptr<CPersistentObjBase> loaded(CDatabaseManager::LoadTemplateRoot(fixture.catalog));
        if (!loaded)
            throw std::runtime_error("no catalog read");
    }
}

void BM_SaveCatalog(benchmark::State& state)
{
    CatalogFixture& fixture = TheCatalog();
    for (auto _ : state) {
        if (!fixture.Save())
            throw std::runtime_error("the catalog save failed");
    }
}

// The first save of a catalog of new nodes, each into a fresh library folder.
void BM_FirstSaveOfNewCatalog(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto catalog = std::make_unique<NewCatalog>();
        state.ResumeTiming();
        if (!catalog->Save())
            throw std::runtime_error("the first save failed");
        state.PauseTiming();
        catalog.reset();
        state.ResumeTiming();
    }
}

void BM_QFileReadCatalogBytes(benchmark::State& state)
{
    CatalogFixture& fixture = TheCatalog();
    for (auto _ : state) {
        QFile file(fixture.catalog.GetFilePath().ToQString());
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("no catalog to read");
        benchmark::DoNotOptimize(file.readAll().size());
    }
}

void BM_QFileWriteCatalogBytes(benchmark::State& state)
{
    CatalogFixture& fixture = TheCatalog();
    QFile source(fixture.catalog.GetFilePath().ToQString());
    source.open(QIODevice::ReadOnly);
    const QByteArray bytes = source.readAll();
    const QString copy = fixture.dir.path() + "/Copy.qdc";
    for (auto _ : state) {
        QFile file(copy);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            throw std::runtime_error("the copy cannot be written");
        file.flush();
        file.close();
    }
}

// A freshly read catalog: the first sizes read the files, each once; the content is released at once.
void BM_SizesOfUnmodifiedNodes(benchmark::State& state)
{
    CatalogFixture& fixture = TheCatalog();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CPersistentObjBase> loaded(CDatabaseManager::LoadTemplateRoot(fixture.catalog));
        auto* root = dynamic_cast<TB_CatalogRootNode*>(loaded.get());
        root->SetTemplateFolder(fixture.folder);
        state.ResumeTiming();
        int sized = 0;
        std::uint64_t total = 0;
        for (auto group = root->Begin(); group != root->End() && sized < kSizedNodes; ++group) {
            auto* folder = dynamic_cast<TB_CatalogNode*>(*group);
            for (auto node = folder->Begin(); node != folder->End() && sized < kSizedNodes; ++node, ++sized) {
                auto* image = dynamic_cast<TB_ImageFileNode*>(*node);
                total += image->GetSize();
                // Asked again, the size is known without reading the file.
                total += image->GetSize();
                if (image->HasContent() || image->HasLoadFailed())
                    throw std::runtime_error("a size kept the content, or found no file");
            }
        }
        benchmark::DoNotOptimize(total);
    }
}

} // namespace

BENCHMARK(BM_LoadCatalog)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QFileReadCatalogBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveCatalog)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QFileWriteCatalogBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstSaveOfNewCatalog)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_SizesOfUnmodifiedNodes)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication application(argc, argv);
    // Names are compared by the rules of the user's language: measured with a language of its own rules rather
    // than the plain code-point order of the C locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    return RunWithRatios(argc, argv, [](RatioReporter const& reporter) {
        const int nodes = kFolders * (kNodesPerFolder + 1);
        const double load = reporter.TimeOf("BM_LoadCatalog/real_time");
        const double read = reporter.TimeOf("BM_QFileReadCatalogBytes/real_time");
        const double save = reporter.TimeOf("BM_SaveCatalog/real_time");
        const double write = reporter.TimeOf("BM_QFileWriteCatalogBytes/real_time");
        PrintRatio("load of a catalog of " + std::to_string(nodes) + " nodes", load, "QFile read", read);
        PrintRatio("save of that catalog", save, "QFile write", write);
        if (load > 0)
            std::printf("load: %.2f ms (%s the budget of %.0f ms)\n", load, load <= kLoadBudgetMs ? "within" : "over",
                        kLoadBudgetMs);
        if (save > 0 && write > 0)
            std::printf("save: %.1f times the raw write (%s the budget of %.0f times)\n", save / write,
                        save <= kSaveBudgetRatio * write ? "within" : "over", kSaveBudgetRatio);
        const double firstSave = reporter.TimeOf("BM_FirstSaveOfNewCatalog/iterations:1/real_time");
        PrintRatio("first save of " + std::to_string(nodes) + " new nodes", firstSave, "re-save", save);
        if (firstSave > 0 && save > 0)
            std::printf("first save: %.1f times the re-save (%s the budget of %.0f times)\n", firstSave / save,
                        firstSave <= kFirstSaveBudgetRatio * save ? "within" : "over", kFirstSaveBudgetRatio);
        const double sizes = reporter.TimeOf("BM_SizesOfUnmodifiedNodes/real_time");
        if (sizes > 0 && read > 0)
            std::printf("sizes of %d unmodified nodes: %.3f ms, %.1f times the read of the whole catalog\n",
                        kSizedNodes, sizes, sizes / read);
    });
}
