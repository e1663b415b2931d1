// One mouse move of a clip dragged along a sound level of 500 clips of 10 frames, 5 frames apart: the sound level
// editor's clip drag reads the clips' frames from its model and makes room for the dragged clip (every insertion
// place among the clips it overlaps is tried and weighed). The dragged clip is 30 frames long, so it overlaps two or
// three clips; each move puts it at the next of a fixed walk of frames along the level. A second run weighs a clip as
// long as the level, which overlaps all 500 and makes 501 trials: the worst a move can be.
//
// The yardstick copies the same 500 spans and puts them in start order with std::stable_sort, which is what any
// layout of dragged clips has to do at least once a move. The budget is 1 ms a move.
#include "RatioReporter.h"

#include "app/soundeditor/SE_SoundLevelDlgData.h"
#include "app/soundeditor/SE_SoundLevelDragOperations.h"
#include "app/soundeditor/SpanLayout.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/scene/AS_DopeSheetSoundCell.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kClips = 500;
constexpr int kClipLength = 10;
constexpr int kClipStep = 15;

// The level's clips over one silent sound, owned here as the edit command would own them.
class BenchSpanLayoutLevel
{
public:
    BenchSpanLayoutLevel()
    {
        UT_SharedPtr<MMX_SoundData> const sound(new MMX_SoundData());
        for (int i = 0; i < kClips; ++i) {
            MMX_SoundBufferDesc desc;
            desc.m_startFrame = static_cast<std::uint32_t>(i * kClipStep);
            desc.m_stopFrame = desc.m_startFrame + kClipLength;
            desc.m_stopTime = 1.0f;
            m_cells.emplace_back(MMX_SoundBuffer::Create(sound, desc).release());
        }
    }
    ~BenchSpanLayoutLevel()
    {
        for (AS_DopeSheetSoundCell const& cell : m_cells)
            delete cell.GetSoundBuffer();
    }
    BenchSpanLayoutLevel(BenchSpanLayoutLevel const&) = delete;
    BenchSpanLayoutLevel& operator=(BenchSpanLayoutLevel const&) = delete;

    std::vector<AS_DopeSheetSoundCell> m_cells;
    bool m_streamed = false;
};

// Frames along the level, in an order that does not follow the caches.
std::vector<long> BenchSpanLayoutWalk()
{
    std::vector<long> frames;
    for (long frame = 0; frame < kClips * kClipStep; frame += 7)
        frames.push_back(frame);
    std::shuffle(frames.begin(), frames.end(), std::mt19937(5));
    return frames;
}

// The middle clip made 30 frames long (or as long as the level) and dragged by the mouse.
void BM_DragMove(benchmark::State& state)
{
    BenchSpanLayoutLevel level;
    SE_SoundLevelDlgData model(level.m_cells, level.m_streamed, 24, 0);
    int const dragged = kClips / 2;
    MMX_SoundBufferDesc desc = level.m_cells[dragged].GetSoundBuffer()->GetProperties();
    desc.m_stopFrame = desc.m_startFrame + static_cast<std::uint32_t>(state.range(0));
    model.SetSoundDesc(dragged, desc);
    SE_SoundLevelDragClip drag(&model, dragged, static_cast<long>(desc.m_startFrame));
    std::vector<long> const walk = BenchSpanLayoutWalk();
    std::size_t next = 0;
    for (auto _ : state) {
        drag.MouseDragged(walk[next]);
        next = (next + 1) % walk.size();
        long start = 0;
        long stop = 0;
        drag.GetStartAndStopFrame(dragged, start, stop);
        benchmark::DoNotOptimize(start);
    }
}
BENCHMARK(BM_DragMove)->Arg(30)->Arg(kClips* kClipStep)->Unit(benchmark::kMicrosecond);

// The spans of the same level, copied and ordered by start.
void BM_StableSortSpans(benchmark::State& state)
{
    std::vector<SpanLayout::Span> spans;
    for (int i = 0; i < kClips; ++i)
        spans.push_back({i * kClipStep, kClipLength});
    // Out of order as the drag leaves them before they are placed.
    std::shuffle(spans.begin(), spans.end(), std::mt19937(5));
    for (auto _ : state) {
        std::vector<SpanLayout::Span> sorted = spans;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](SpanLayout::Span const& a, SpanLayout::Span const& b) { return a.start < b.start; });
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(BM_StableSortSpans)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](RatioReporter const& reporter) {
        double const sort = reporter.TimeOf("BM_StableSortSpans");
        PrintRatio("a 30-frame clip dragged through 500 clips, one move", reporter.TimeOf("BM_DragMove/30"),
                   "stable_sort of the 500 spans", sort, "us");
        PrintRatio("a clip as long as the level dragged through 500 clips, one move",
                   reporter.TimeOf("BM_DragMove/7500"), "stable_sort of the 500 spans", sort, "us");
    });
}
