// The sound player over a scene's mixer: 16 WAV cells of 4 seconds at 44100 Hz stereo, one starting every second at
// 24 frames a second (about 20 s of sound), played at 22050 Hz stereo. Measured: the time from Play() to the first
// buffer handed to the output (budget 20 ms), and the CPU time the player spends streaming the whole sound on an
// output that reports each buffer played as soon as it is queued: its Play() on the calling thread (the first two
// buffers) and its streaming thread, beside the CPU time of pulling the same mixer in a plain loop of 8192-frame
// buffers on a thread of its own (and, for comparison, on the thread that opened the mixer). The output's own thread
// is the stand-in for the device and is not counted. Both sides pull on a thread started for the run, and while
// either runs its caller is blocked (in a join, or waiting for the stream's last buffer), so that neither meets
// wake-ups the other does not. The ratio is the player's overhead (budget 5 %); also printed,
// the streaming CPU per second of sound. Opening the mixer (decoding its cells)
// happens when the player is made, before Play(), and is timed by neither side.
#include "document/media/AS_SoundCol.h"
#include "document/media/MMX_AudioOutput.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundData.h"
#include "document/media/MMX_SoundPlayer.h"
#include "document/media/MMX_SoundTrackDataIterator.h"
#include "document/media/MMX_SoundWriter.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

constexpr unsigned long kPlayerBenchRate = 22050;
constexpr int kPlayerBenchFps = 24;
constexpr int kPlayerBenchCells = 16;
constexpr int kPlayerBenchCellSeconds = 4;
constexpr unsigned long kPlayerBenchBuffer = 8192;

struct PlayerBenchFixture
{
    std::vector<std::unique_ptr<MMX_SoundBuffer>> buffers;
    AS_SoundCol column;
};

UT_SharedPtr<MMX_SoundData> PlayerBenchTone(double frequency)
{
    constexpr unsigned long rate = 44100;
    const unsigned long frames = rate * kPlayerBenchCellSeconds;
    std::vector<std::int16_t> samples(2 * frames);
    for (unsigned long i = 0; i < frames; ++i)
        samples[2 * i] = samples[2 * i + 1] =
            static_cast<std::int16_t>(4000.0 * std::sin(2.0 * M_PI * frequency * double(i) / rate));
    MMX_SoundWriter writer(false, rate, 16, 2);
    writer.AddSamples(reinterpret_cast<const unsigned char*>(samples.data()), frames);
    unsigned long size = 0;
    const unsigned char* image = writer.GetData(size);
    UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
    if (!sound->ImportFile_priv(reinterpret_cast<const char*>(image), size, UT_String("cell.wav")))
        throw std::runtime_error("the sound cannot be read");
    return sound;
}

PlayerBenchFixture& ThePlayerBenchFixture()
{
    static PlayerBenchFixture fixture;
    if (!fixture.buffers.empty())
        return fixture;
    for (int i = 0; i < kPlayerBenchCells; ++i) {
        MMX_SoundBufferDesc desc;
        desc.m_stopTime = kPlayerBenchCellSeconds;
        desc.m_startFrame = static_cast<std::uint32_t>(i * kPlayerBenchFps);
        desc.m_stopFrame = desc.m_startFrame + kPlayerBenchCellSeconds * kPlayerBenchFps;
        fixture.buffers.push_back(MMX_SoundBuffer::Create(PlayerBenchTone(220.0 + 40.0 * i), desc));
        fixture.column.emplace_back(fixture.buffers.back().get());
    }
    return fixture;
}

MMX_SoundTrackDataIterator* PlayerBenchMixer()
{
    auto* mixer = new MMX_SoundTrackDataIterator(true, kPlayerBenchRate, 16, 2, kPlayerBenchFps);
    mixer->AddBuffers(ThePlayerBenchFixture().column);
    return mixer;
}

double PlayerBenchThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Reports every buffer played as soon as it is queued, from a thread of its own (the player's lock is held while it
// queues), and says when the first buffer arrived. Buffers queued from a thread other than the one that made the
// output come from the streaming thread: the output notes that thread's CPU time at each, less what its own Queue
// calls took (the output is not the player), so the last note holds the streaming thread's work up to its last
// buffer (all that is left after it is the wait for the last report).
class PlayerBenchInstantOutput : public MMX_AudioOutput
{
public:
    PlayerBenchInstantOutput() : m_owner(std::this_thread::get_id()), m_thread([this] { Run(); }) {}
    ~PlayerBenchInstantOutput() override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ending = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    void Open(PlayedReport played) override { m_played = std::move(played); }
    void Queue(std::uint64_t tag, const void*, std::size_t frames) override
    {
        const bool streaming = std::this_thread::get_id() != m_owner;
        const double cpu = streaming ? PlayerBenchThreadSeconds() : 0.0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (streaming)
                m_streamingCpu = cpu - m_queueCpu;
            m_frames += frames;
            m_shortQueued = m_shortQueued || frames < kPlayerBenchBuffer;
            if (m_first == std::chrono::steady_clock::time_point())
                m_first = std::chrono::steady_clock::now();
            m_tags.push_back(tag);
        }
        m_changed.notify_all();
        if (frames < kPlayerBenchBuffer)
            m_ended.notify_all();
        if (streaming) {
            const double spent = PlayerBenchThreadSeconds() - cpu;
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queueCpu += spent;
        }
    }
    void Quiet() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tags.clear();
    }
    // Whether reports are sent; off, the output only notes the first buffer.
    void SetReporting(bool reporting)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reporting = reporting;
    }
    // Blocks until a buffer shorter than a whole one (the stream's end) has been queued, or for at most two
    // seconds (a stream of whole buffers only ends without one).
    void WaitForShortBuffer()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_ended.wait_for(lock, std::chrono::seconds(2), [this] { return m_shortQueued; });
    }
    std::size_t Frames()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_frames;
    }
    std::chrono::steady_clock::time_point First()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_first;
    }
    // The streaming thread's CPU time at its last buffer; 0 when it queued none.
    double StreamingCpu()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_streamingCpu;
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_ending) {
            if (m_tags.empty() || !m_reporting) {
                m_changed.wait(lock);
                continue;
            }
            const std::uint64_t tag = m_tags.front();
            m_tags.pop_front();
            lock.unlock();
            m_played(tag);
            lock.lock();
        }
    }

    PlayedReport m_played;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Apart from m_changed, so that the waiting caller is not woken by every buffer.
    std::condition_variable m_ended;
    std::deque<std::uint64_t> m_tags;
    std::chrono::steady_clock::time_point m_first;
    std::size_t m_frames = 0;
    double m_streamingCpu = 0.0;
    // The streaming thread's CPU time spent in Queue so far.
    double m_queueCpu = 0.0;
    const std::thread::id m_owner;
    bool m_ending = false;
    bool m_reporting = true;
    bool m_shortQueued = false;
    std::thread m_thread;
};

void BM_PlayToFirstBuffer(benchmark::State& state)
{
    for (auto _ : state) {
        auto output = std::make_unique<PlayerBenchInstantOutput>();
        output->SetReporting(false);
        PlayerBenchInstantOutput* watched = output.get();
        std::unique_ptr<MMX_SoundPlayer> player =
            MMX_SoundPlayer::CreateSoundPlayer(PlayerBenchMixer(), std::move(output));
        player->Seek(5.0f);
        const auto start = std::chrono::steady_clock::now();
        player->Play();
        const auto first = watched->First();
        state.SetIterationTime(std::chrono::duration<double>(first - start).count());
        player->Stop();
    }
}
// Each iteration makes a player, whose mixer decodes its cells outside the timed part: a fixed count keeps the run
// short.
BENCHMARK(BM_PlayToFirstBuffer)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

// The player's CPU seconds for streaming the whole mixer: its Play() on this thread and its streaming thread.
double PlayerBenchStreamOnce(std::size_t& frames)
{
    auto output = std::make_unique<PlayerBenchInstantOutput>();
    PlayerBenchInstantOutput* watched = output.get();
    std::unique_ptr<MMX_SoundPlayer> player = MMX_SoundPlayer::CreateSoundPlayer(PlayerBenchMixer(), std::move(output));
    const double start = PlayerBenchThreadSeconds();
    player->Play();
    const double inPlay = PlayerBenchThreadSeconds() - start;
    // Blocked while the stream runs, as the loop's caller is in its join: a caller waking every few milliseconds
    // would take the streaming thread's core from it.
    watched->WaitForShortBuffer();
    while (player->IsPlaying())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    frames = watched->Frames();
    // A new streaming thread's CPU clock starts at 0.
    return inPlay + watched->StreamingCpu();
}

void BM_StreamThroughPlayer(benchmark::State& state)
{
    std::size_t frames = 0;
    for (auto _ : state)
        state.SetIterationTime(PlayerBenchStreamOnce(frames));
    state.counters["frames"] = double(frames);
}
BENCHMARK(BM_StreamThroughPlayer)->UseManualTime()->Unit(benchmark::kMillisecond);

// Pulls the whole mixer in 8192-frame buffers, as the player does; the frames pulled.
std::size_t PlayerBenchPullAll(MMX_SoundTrackDataIterator& mixer)
{
    std::vector<std::int16_t> buffer(2 * kPlayerBenchBuffer);
    std::size_t total = 0;
    for (unsigned long frames = kPlayerBenchBuffer; mixer.FillNextBuffer(buffer.data(), frames);
         frames = kPlayerBenchBuffer) {
        total += frames;
        benchmark::DoNotOptimize(buffer.data());
    }
    return total;
}

// The plain loop on the thread that opened the mixer.
void BM_PullMixerInALoop(benchmark::State& state)
{
    std::size_t total = 0;
    for (auto _ : state) {
        std::unique_ptr<MMX_SoundTrackDataIterator> mixer(PlayerBenchMixer());
        // Opened as the player opens it, before its clock starts.
        mixer->Begin(kPlayerBenchRate, 16, 2);
        const double start = PlayerBenchThreadSeconds();
        total = PlayerBenchPullAll(*mixer);
        state.SetIterationTime(PlayerBenchThreadSeconds() - start);
    }
    state.counters["frames"] = double(total);
}
BENCHMARK(BM_PullMixerInALoop)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same loop on a new thread, as the player streams on a thread of its own: the mixer's freshly decoded cells are
// then read from another core's point of view, which costs the same whether the player or a plain loop reads them.
double PlayerBenchPullOnAThreadOnce(std::size_t& frames)
{
    std::unique_ptr<MMX_SoundTrackDataIterator> mixer(PlayerBenchMixer());
    mixer->Begin(kPlayerBenchRate, 16, 2);
    double cpu = 0;
    std::thread worker([&] {
        frames = PlayerBenchPullAll(*mixer);
        // A new thread's CPU clock starts at 0.
        cpu = PlayerBenchThreadSeconds();
    });
    worker.join();
    return cpu;
}

void BM_PullMixerOnItsOwnThread(benchmark::State& state)
{
    std::size_t frames = 0;
    for (auto _ : state)
        state.SetIterationTime(PlayerBenchPullOnAThreadOnce(frames));
    state.counters["frames"] = double(frames);
}
BENCHMARK(BM_PullMixerOnItsOwnThread)->UseManualTime()->Unit(benchmark::kMillisecond);

// The player and the loop on its own thread in turn, so that both meet the same load on a shared machine: the
// iteration time is the player's, the counter the ratio of the sums.
void BM_PlayerBesideLoopInTurn(benchmark::State& state)
{
    double player = 0;
    double loop = 0;
    std::vector<double> pairs;
    std::size_t frames = 0;
    for (auto _ : state) {
        const double ours = PlayerBenchStreamOnce(frames);
        const double theirs = PlayerBenchPullOnAThreadOnce(frames);
        player += ours;
        loop += theirs;
        if (theirs > 0)
            pairs.push_back(ours / theirs);
        state.SetIterationTime(ours);
    }
    state.counters["ratio"] = loop > 0 ? player / loop : 0.0;
    // A run that lands on a slow or busy core costs either side up to half as much again: the median pair is
    // beside the sums, as a figure that one such run does not move.
    std::sort(pairs.begin(), pairs.end());
    state.counters["pair_median"] = pairs.empty() ? 0.0 : pairs[pairs.size() / 2];
}
BENCHMARK(BM_PlayerBesideLoopInTurn)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const int result = RunWithRatios(argc, argv, [](RatioReporter const& reporter) {
        const double first = reporter.TimeOf("BM_PlayToFirstBuffer/iterations:50/manual_time");
        if (first > 0)
            std::printf("Play() to the first queued buffer: %.2f ms (budget 20 ms)\n", first);
        const double streamed = reporter.TimeOf("BM_StreamThroughPlayer/manual_time");
        const double pulled = reporter.TimeOf("BM_PullMixerInALoop/manual_time");
        const double pulledOnThread = reporter.TimeOf("BM_PullMixerOnItsOwnThread/manual_time");
        PrintRatio("CPU of the mixer streamed through the player (budget 1.05)", streamed,
                   "a plain loop on a thread of its own", pulledOnThread);
        PrintRatio("the same, beside a plain loop on the thread that opened the mixer", streamed, "a plain loop there",
                   pulled);
        const double seconds =
            double((kPlayerBenchCells - 1) * kPlayerBenchFps + kPlayerBenchCellSeconds * kPlayerBenchFps) /
            kPlayerBenchFps;
        if (streamed > 0)
            std::printf("streaming CPU: %.2f ms per second of sound\n", streamed / seconds);
        std::printf("measured in turn (BM_PlayerBesideLoopInTurn, its ratio and pair_median columns): the player "
                    "beside the loop on a thread of its own under the same load\n");
    });
    ThePlayerBenchFixture().buffers.clear();
    return result;
}
