// Store and load of a synthetic object graph of about 100 MB in a data file, next to plain fwrite and fread of the
// same number of bytes. The graph: many small typed objects, leaves shared by several of them, and long texts.

#include "RatioReporter.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/CPersistentType.h"
#include "foundation/persist/DB_FileIO.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/persist/DB_TypeIds.h"
#include "foundation/shared/UT_ShareBase.h"
#include "foundation/shared/UT_SharedPtr.h"

#include <QDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A leaf is counted through UT_ShareBase, so the items pointing at it own it together. Load must
// read the fields in the order Store writes them; the same holds for the classes below.
class BenchLeaf : public CPersistentObjBase, public UT_ShareBase
{
public:
    BenchLeaf() = default;
    BenchLeaf(std::int32_t id, UT_String name) : m_id(id), m_weight(id * 0.5), m_name(std::move(name)) {}

    void Load(CPersistentStore& store) override { store >> m_id >> m_weight >> m_name; }
    void Store(CPersistentStore& store) const override { store << m_id << m_weight << m_name; }

private:
    std::int32_t m_id = 0;
    double m_weight = 0;
    UT_String m_name;
};

class BenchItem : public CPersistentObjBase
{
public:
    void Load(CPersistentStore& store) override { store >> m_id >> m_flags >> m_values >> m_leaf >> m_text; }
    void Store(CPersistentStore& store) const override { store << m_id << m_flags << m_values << m_leaf << m_text; }

    std::int32_t m_id = 0;
    unsigned char m_flags = 0;
    std::vector<std::int32_t> m_values;
    // Up to eight items point at the same leaf, so the store meets one object through several
    // references.
    UT_SharedPtr<BenchLeaf> m_leaf;
    UT_String m_text;
};

class BenchGraph : public CPersistentObjBase
{
public:
    // The graph owns its items through raw pointers, including those that Load puts into the
    // vector, so each must be a separate heap object that nothing else deletes.
    ~BenchGraph() override
    {
        for (BenchItem* item : m_items)
            delete item;
    }
    void Load(CPersistentStore& store) override { DB_LoadDynamicVector(store, m_items); }
    void Store(CPersistentStore& store) const override { DB_StoreDynamicVector(store, m_items); }

    std::vector<BenchItem*> m_items;
};

} // namespace

// The unnamed namespace is closed for these lines because a specialization has to stand in a
// namespace enclosing its template. They must also come before any use that would instantiate the
// general template for these classes.
template <> inline constexpr std::uint16_t DB_TypeId<BenchLeaf> = 0xF201;
template <> inline constexpr std::uint16_t DB_TypeId<BenchItem> = 0xF202;
template <> inline constexpr std::uint16_t DB_TypeId<BenchGraph> = 0xF203;

namespace {

// About 100 MB stored: 120000 items of which every tenth carries a text of 4000 units, one shared leaf per eight
// items.
std::unique_ptr<BenchGraph> MakeGraph()
{
    auto graph = std::make_unique<BenchGraph>();
    // 12000 items carry this text; at two bytes a unit that is 96 MB, nearly the whole size of the
    // graph.
    UT_String const longText(4000, u'\u00E9');
    UT_SharedPtr<BenchLeaf> leaf;
    for (std::int32_t i = 0; i < 120000; ++i) {
        auto item = std::make_unique<BenchItem>();
        item->m_id = i;
        // Keeps the low eight bits: item 300 gets 44.
        item->m_flags = static_cast<unsigned char>(i);
        item->m_values.assign(16, i);
        // Item 0 makes the first leaf, so no item is left without one. Replacing the pointer does
        // not end the previous leaf, which its eight items still hold.
        if (i % 8 == 0)
            leaf = new BenchLeaf(i, UT_String("leaf number ") + UT_String(std::to_string(i).c_str()));
        item->m_leaf = leaf;
        item->m_text = i % 10 == 0 ? longText : UT_String("item");
        graph->m_items.push_back(item.release());
    }
    return graph;
}

// Declared ahead because the constructor of Fixture calls the function, whose body needs the
// complete struct.
struct Fixture;
void WritePlainFile(Fixture const& fixture);

struct Fixture
{
    QString folder = QDir::tempPath() + "/qd_bench_persistent_store";
    PL_FileSpec storeFile;
    PL_FileSpec plainFile;
    std::unique_ptr<BenchGraph> graph;
    std::uint64_t storedBytes = 0;
    std::vector<unsigned char> plainBytes;

    Fixture()
    {
        // The type objects are made before the first store or load, and are static so that they
        // last beyond this constructor.
        static CPersistentType<BenchLeaf> const s_leafType("BenchLeaf");
        static CPersistentType<BenchItem> const s_itemType("BenchItem");
        static CPersistentType<BenchGraph> const s_graphType("BenchGraph");
        QDir().mkpath(folder);
        storeFile = PL_FileSpec(UT_String(folder + "/graph.qdd"));
        plainFile = PL_FileSpec(UT_String(folder + "/plain.bin"));
        graph = MakeGraph();
        // Both files are written here, so the reading benchmarks find them even when a filter
        // leaves the writing ones out. The order matters: the length of the stored file sets the
        // size of the plain data, which must be filled before it is written.
        DB_FileIO::StoreTaggedFile(storeFile, graph.get(), DB_FileIO::eVectorDrawingFile, nullptr);
        storedBytes = storeFile.GetFileLength();
        plainBytes.assign(storedBytes, 0x5A);
        WritePlainFile(*this);
    }
    ~Fixture()
    {
        // rmdir removes a folder only if it is empty, so the files go first.
        storeFile.Delete();
        plainFile.Delete();
        QDir().rmdir(folder);
    }
};

// Built on the first call and kept until the program ends. The benchmarks call it ahead of their
// loops, so the costly setup is not timed, and a run that executes none of them never builds the
// graph.
Fixture& TheFixture()
{
    static Fixture s_fixture;
    return s_fixture;
}

void ReportRate(benchmark::State& state, std::uint64_t bytes)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    // The invariant rate multiplies the amount by the iterations and divides by the elapsed time:
    // 100 MB in 0.2 s an iteration shows as 500 MB/s.
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_StoreGraphToFile(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        DB_FileIO::StoreTaggedFile(f.storeFile, f.graph.get(), DB_FileIO::eVectorDrawingFile, nullptr);
    ReportRate(state, f.storedBytes);
}

void BM_LoadGraphFromFile(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        auto loaded = std::make_unique<BenchGraph>();
        DB_FileIO::LoadTaggedFile(f.storeFile, loaded.get(), DB_FileIO::eVectorDrawingFile, nullptr);
        if (loaded->m_items.size() != f.graph->m_items.size())
            throw std::runtime_error("graph read back incomplete");
        // Deleting 120000 items is not part of loading. The reset has to happen before the timer
        // resumes, or the destructor at the end of the loop body would be timed.
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
    ReportRate(state, f.storedBytes);
}

void BM_StoreGraphToMemory(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        // A new stream for each iteration, so its growth is timed too. It is declared before the
        // store that writes to it and so is destroyed after it.
        DB_MemFile stream;
        CPersistentStore store(stream, true);
        store.StoreObject(f.graph.get());
        benchmark::DoNotOptimize(stream.GetLength());
    }
    // Uses the length of the file, not of the stream, so that the rate has the same base as in the
    // other benchmarks.
    ReportRate(state, f.storedBytes);
}

// The same number of bytes, written and read in blocks as large as the store's file buffer.
constexpr std::size_t kPlainBlock = 64 * 1024;

void WritePlainFile(Fixture const& f)
{
    std::FILE* file = std::fopen(f.plainFile.GetUTF8Path().c_str(), "wb");
    if (!file)
        throw std::runtime_error("plain file cannot be created");
    // The last block takes what is left: 100000 bytes would go out as 65536 and 34464.
    for (std::size_t at = 0; at < f.plainBytes.size(); at += kPlainBlock)
        std::fwrite(f.plainBytes.data() + at, 1, std::min(kPlainBlock, f.plainBytes.size() - at), file);
    // Closing flushes what is still buffered, so a write error may show up only here.
    if (std::fclose(file) != 0)
        throw std::runtime_error("plain write failed");
}

void BM_PlainFwrite(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        WritePlainFile(f);
    ReportRate(state, f.storedBytes);
}

void BM_PlainFread(benchmark::State& state)
{
    Fixture& f = TheFixture();
    std::string const path = f.plainFile.GetUTF8Path();
    // Allocated and zeroed before the loop, so the timing covers opening, reading and closing
    // alone.
    std::vector<unsigned char> buffer(f.plainBytes.size());
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file)
            throw std::runtime_error("plain file cannot be opened");
        std::size_t total = 0;
        for (std::size_t at = 0; at < buffer.size(); at += kPlainBlock)
            total += std::fread(buffer.data() + at, 1, std::min(kPlainBlock, buffer.size() - at), file);
        // Closed before the total is checked, so a short read does not leave the file open.
        std::fclose(file);
        if (total != buffer.size())
            throw std::runtime_error("plain read incomplete");
        benchmark::DoNotOptimize(buffer.data());
    }
    ReportRate(state, f.storedBytes);
}

// Wall-clock time counts the waiting for the disk, which processor time would miss. UseRealTime
// also adds "/real_time" to the names, and main has to look them up with that ending.
BENCHMARK(BM_PlainFwrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoreGraphToFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoreGraphToMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainFread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadGraphFromFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        double const fwriteTime = times.TimeOf("BM_PlainFwrite/real_time");
        double const freadTime = times.TimeOf("BM_PlainFread/real_time");
        PrintRatio("store to file", times.TimeOf("BM_StoreGraphToFile/real_time"), "fwrite", fwriteTime);
        // Storing to memory is set against fwrite as well, which shows beside the line above how
        // much of the store's time goes into the file.
        PrintRatio("store to memory", times.TimeOf("BM_StoreGraphToMemory/real_time"), "fwrite", fwriteTime);
        PrintRatio("load from file", times.TimeOf("BM_LoadGraphFromFile/real_time"), "fread", freadTime);
    });
}
