// Pasting a run of sound cells into a sound level: the cells are read from their drag sequence, placed and joined
// again where they play on from each other. Beside it, plain code doing the same job on bare records: inserting them
// into a sorted vector and joining neighbours in one pass. Prints how many times the plain code's time ours takes.
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/dragdrop/DD_SharedCellsBank.h"
#include "document/media/MMX_SoundWriter.h"
#include "document/scene/AS_SoundFileManager.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/persist/DB_RegisterObjList.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kRate = 24;
constexpr long kFramesPerCell = 2;

// A project with a level of `cells` cells of one sound, each two frames long, every other one quieter so that the
// paste keeps them apart, and the drag sequence of all of them.
struct Fixture
{
    std::unique_ptr<CAnimationSetObj> project;
    std::unique_ptr<AS_SoundLevel> source;
    std::unique_ptr<DD_DragDataStore> sequence;
    long frames = 0;
};

// Emptied before the program ends: the sound buffers must go while the registry of buffers still exists.
std::map<long, Fixture>& Fixtures()
{
    static std::map<long, Fixture> fixtures;
    return fixtures;
}

Fixture& TheFixture(long cells)
{
    Fixture& f = Fixtures()[cells];
    if (f.project)
        return f;
    f.project = std::make_unique<CAnimationSetObj>();
    f.project->InitializeEmptyAnim(UT_String());
    f.project->SettingsChanged(kRate, 500, 375);
    CAnimationSetObj::s_pAS = f.project.get();
    f.frames = cells * kFramesPerCell;
    const unsigned long samples = static_cast<unsigned long>(f.frames) * 22050 / kRate;
    MMX_SoundWriter writer(false, 22050, 16, 1);
    std::vector<std::int16_t> zeros(samples);
    writer.AddSamples(reinterpret_cast<const unsigned char*>(zeros.data()), samples);
    unsigned long size = 0;
    const unsigned char* image = writer.GetData(size);
    f.source.reset(AS_SoundLevel::BuildLevel(UT_String("Source"), 2001));
    if (f.source->Import(reinterpret_cast<const char*>(image), static_cast<unsigned int>(size), UT_String("run.wav"),
                         0) <= 0)
        throw std::runtime_error("the sound cannot be placed");
    for (long frame = kFramesPerCell; frame < f.frames; frame += kFramesPerCell)
        f.source->SplitSoundCell(f.source->GetSoundCellAt(static_cast<int>(frame)), frame);
    for (long frame = kFramesPerCell; frame < f.frames; frame += 2 * kFramesPerCell) {
        MMX_SoundBufferDesc desc;
        f.source->GetSoundDesc(frame, &desc);
        desc.m_volume = 0.5f;
        f.source->SetSoundDesc(frame, &desc);
    }
    DB_RegisterObjList objects;
    f.sequence.reset(dynamic_cast<DD_DragDataStore*>(f.source->CreateSequence(0, f.frames, objects, DD_DragMode())));
    return f;
}

void BM_PasteSoundCells(benchmark::State& state)
{
    Fixture& f = TheFixture(state.range(0));
    CAnimationSetObj::s_pAS = f.project.get();
    for (auto _ : state) {
        std::unique_ptr<AS_SoundLevel> target(AS_SoundLevel::BuildLevel(UT_String("Target"), 2002));
        DD_SharedCellsBankList banks;
        DB_RegisterObjList objects;
        target->DropSequence(0, f.frames, *f.sequence, DD_DropMode::GetClipBoardDefault(), banks, objects, false);
        if (target->GetCells().size() != static_cast<std::size_t>(state.range(0)))
            throw std::runtime_error("the paste lost cells");
        benchmark::DoNotOptimize(target.get());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PasteSoundCells)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

struct PlainCell
{
    std::uint32_t start;
    std::uint32_t stop;
    float startTime;
    float stopTime;
    float volume;
};

void BM_PlainPaste(benchmark::State& state)
{
    const long cells = state.range(0);
    std::vector<PlainCell> records;
    for (long i = 0; i < cells; ++i) {
        const auto start = static_cast<std::uint32_t>(i * kFramesPerCell);
        records.push_back({start, start + static_cast<std::uint32_t>(kFramesPerCell), static_cast<float>(start) / kRate,
                           static_cast<float>(start + kFramesPerCell) / kRate, i % 2 ? 0.5f : 1.0f});
    }
    for (auto _ : state) {
        std::vector<PlainCell> level;
        for (const PlainCell& record : records) {
            const auto at = std::upper_bound(level.begin(), level.end(), record.start,
                                             [](std::uint32_t start, const PlainCell& c) { return start < c.start; });
            level.insert(at, record);
        }
        std::size_t kept = 0;
        for (std::size_t next = 1; next < level.size(); ++next) {
            PlainCell& into = level[kept];
            const PlainCell& from = level[next];
            const float end = into.startTime + static_cast<float>(into.stop - into.start) / kRate;
            if (into.stop == from.start && into.volume == from.volume && std::fabs(end - from.startTime) < 4.5e-5f) {
                into.stop = from.stop;
                into.stopTime = from.stopTime;
            } else {
                level[++kept] = from;
            }
        }
        level.resize(level.empty() ? 0 : kept + 1);
        benchmark::DoNotOptimize(level.data());
    }
    state.SetItemsProcessed(state.iterations() * cells);
}
BENCHMARK(BM_PlainPaste)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    const int result = RunWithRatios(argc, argv, [](RatioReporter const& reporter) {
        for (const char* arg : {"10", "100", "1000"}) {
            const double ours = reporter.TimeOf(std::string("BM_PasteSoundCells/") + arg);
            const double plain = reporter.TimeOf(std::string("BM_PlainPaste/") + arg);
            if (ours > 0 && plain > 0)
                std::printf("paste of %s sound cells: %.1f us, plain records: %.1f us, ratio %.1f\n", arg, ours, plain,
                            ours / plain);
        }
    });
    Fixtures().clear();
    return result;
}
