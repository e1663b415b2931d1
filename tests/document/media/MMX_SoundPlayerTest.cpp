#include "SoundMixTestSupport.h"

#include "document/media/MMX_AudioOutput.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundPlayer.h"
#include "document/support/MMX_ManualAudioOutput.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

namespace MMX_SoundPlayerTest {

using Record = MMX_ManualAudioOutput::Record;
constexpr std::uint64_t kSecond = 1000000000;

// A player over a tone on the manual output, with a clock the test moves.
struct Rig
{
    explicit Rig(
        unsigned long frames, MMX_TestToneIterator::Value value = [](unsigned long) { return 1000; })
        : record(std::make_shared<Record>()), now(std::make_shared<std::atomic<std::uint64_t>>(kSecond))
    {
        tone = new MMX_TestToneIterator(frames, std::move(value));
        auto clock = now;
        player = MMX_SoundPlayer::CreateSoundPlayer(tone, std::make_unique<MMX_ManualAudioOutput>(record),
                                                    [clock] { return clock->load(); });
    }

    // Reports buffers played until the player has queued `frames` frames in all.
    bool PlayUntilQueued(std::size_t frames)
    {
        while (record->AllSamples().size() / 2 < frames) {
            if (!MMX_WaitUntil([&] { return record->Queued() > 0; }))
                return false;
            record->PlayOne();
            if (!MMX_WaitUntil([&] { return record->Queued() == 2; }))
                return false;
        }
        return true;
    }

    std::shared_ptr<Record> record;
    std::shared_ptr<std::atomic<std::uint64_t>> now;
    MMX_TestToneIterator* tone = nullptr;
    std::unique_ptr<MMX_SoundPlayer> player;
};

struct StreamCase
{
    unsigned long frames;
    std::vector<std::size_t> firstQueued;
    int buffers;
};

class SoundPlayerStreams : public ::testing::TestWithParam<StreamCase>
{
};

TEST_P(SoundPlayerStreams, EndAfterTheirLastBufferHasPlayed)
{
    const StreamCase& c = GetParam();
    Rig rig(c.frames);
    rig.player->Play();
    EXPECT_EQ(rig.record->QueuedSizes(), c.firstQueued);
    for (int played = 0; played < c.buffers; ++played) {
        ASSERT_TRUE(MMX_WaitUntil([&] { return rig.record->Queued() > 0; })) << "buffer " << played;
        EXPECT_TRUE(rig.player->IsPlaying()) << "buffer " << played;
        rig.record->PlayOne();
    }
    EXPECT_TRUE(MMX_WaitUntil([&] { return !rig.player->IsPlaying(); }));
    EXPECT_EQ(rig.record->AllSamples().size() / 2, c.frames);
    EXPECT_FLOAT_EQ(rig.player->GetCurrentPlayTime(), -1.0f);
}

INSTANTIATE_TEST_SUITE_P(SoundPlayer, SoundPlayerStreams,
                         ::testing::Values(StreamCase{5000, {5000}, 1}, StreamCase{8192, {8192}, 1},
                                           StreamCase{16384, {8192, 8192}, 2}, StreamCase{20000, {8192, 8192}, 3}));

TEST(SoundPlayer, AStreamWithoutFramesDoesNotStart)
{
    Rig rig(0);
    rig.player->Play();
    EXPECT_FALSE(rig.player->IsPlaying());
    EXPECT_EQ(rig.record->Queued(), 0u);
}

TEST(SoundPlayer, StopSilencesAndWaitsForTheStream)
{
    Rig rig(100000);
    rig.player->Stop(); // stopped: returns at once
    EXPECT_EQ(rig.record->Quiets(), 0);

    rig.player->Play();
    ASSERT_TRUE(rig.player->IsPlaying());
    rig.player->Stop();
    EXPECT_FALSE(rig.player->IsPlaying());
    EXPECT_EQ(rig.record->Quiets(), 1);
    EXPECT_EQ(rig.record->Queued(), 0u);
    rig.player->Stop();
    EXPECT_EQ(rig.record->Quiets(), 1);

    // It plays again after a stop.
    rig.player->Play();
    EXPECT_TRUE(rig.player->IsPlaying());
    EXPECT_EQ(rig.record->Queued(), 2u);
}

TEST(SoundPlayer, TheClockCountsPlayedBuffersAndTimeSince)
{
    Rig rig(100000);
    EXPECT_FLOAT_EQ(rig.player->GetCurrentPlayTime(), -1.0f);
    rig.player->Seek(1.0f);
    rig.player->Play();
    EXPECT_FLOAT_EQ(rig.player->GetCurrentPlayTime(), 1.0f);
    *rig.now += kSecond / 10;
    EXPECT_FLOAT_EQ(rig.player->GetCurrentPlayTime(), 1.0f + 2205.0f / 22050.0f);

    rig.record->PlayOne();
    ASSERT_TRUE(MMX_WaitUntil([&] { return rig.record->Queued() == 2; }));
    EXPECT_FLOAT_EQ(rig.player->GetCurrentPlayTime(), 1.0f + 8192.0f / 22050.0f);
    *rig.now += kSecond / 100;
    EXPECT_FLOAT_EQ(rig.player->GetCurrentPlayTime(), 1.0f + (8192.0f + 220.0f) / 22050.0f);

    rig.player->Stop();
    EXPECT_FLOAT_EQ(rig.player->GetCurrentPlayTime(), -1.0f);
}

// While a stop silences the output, the stream is stopping (or, its thread quick, already stopped): the player no
// longer plays and has no time.
TEST(SoundPlayer, AStoppingPlayerHasNoClock)
{
    Rig rig(100000);
    rig.player->Seek(1.0f);
    rig.player->Play();
    *rig.now += kSecond / 10;
    ASSERT_GT(rig.player->GetCurrentPlayTime(), 1.0f);
    float whileStopping = 0.0f;
    bool playingWhileStopping = true;
    {
        std::lock_guard<std::mutex> lock(rig.record->mutex);
        rig.record->onQuiet = [&] {
            whileStopping = rig.player->GetCurrentPlayTime();
            playingWhileStopping = rig.player->IsPlaying();
        };
    }
    rig.player->Stop();
    EXPECT_EQ(rig.record->Quiets(), 1);
    EXPECT_FLOAT_EQ(whileStopping, -1.0f);
    EXPECT_FALSE(playingWhileStopping);
}

// Holds the streaming thread inside its refill of the third buffer (frames from 16384) until the test opens it.
struct RefillGate
{
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    std::atomic<bool> entered{false};

    std::int16_t Value(unsigned long frame)
    {
        if (frame == 16384) {
            entered = true;
            std::unique_lock<std::mutex> lock(mutex);
            opened.wait(lock, [this] { return open; });
        }
        return 1000;
    }
    void Open()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
};

// The user interface asks for the clock and the state while a slow refill runs; a stop during the refill silences
// the output and queues nothing more.
TEST(SoundPlayer, ARefillKeepsNeitherTheClockNorAStopWaitingForMore)
{
    auto gate = std::make_shared<RefillGate>();
    Rig rig(100000, [gate](unsigned long frame) { return gate->Value(frame); });
    rig.player->Play();
    rig.record->PlayOne();
    ASSERT_TRUE(MMX_WaitUntil([&] { return gate->entered.load(); }));

    // Asked on a thread of its own, so that a query stuck behind the refill fails the test instead of hanging it.
    std::atomic<bool> answered{false};
    std::atomic<bool> playing{false};
    std::atomic<float> time{0.0f};
    std::thread asking([&] {
        playing = rig.player->IsPlaying();
        time = rig.player->GetCurrentPlayTime();
        answered = true;
    });
    const bool answeredDuringRefill = MMX_WaitUntil([&] { return answered.load(); });
    EXPECT_TRUE(answeredDuringRefill);
    EXPECT_TRUE(playing);
    EXPECT_FLOAT_EQ(time, 8192.0f / 22050.0f);

    std::thread stopping([&] { rig.player->Stop(); });
    EXPECT_TRUE(MMX_WaitUntil([&] { return rig.record->Quiets() == 1; }));
    gate->Open();
    stopping.join();
    asking.join();
    EXPECT_FALSE(rig.player->IsPlaying());
    EXPECT_EQ(rig.record->Queued(), 0u);
    EXPECT_EQ(rig.record->AllSamples().size() / 2, 16384u);
}

TEST(SoundPlayer, SeekIsIgnoredWhilePlayingOrScrubbing)
{
    Rig rig(100000);
    rig.player->Seek(0.5f);
    EXPECT_EQ(rig.tone->m_seeks, 1);
    EXPECT_EQ(rig.tone->m_lastSeek, 11025u);

    rig.player->Play();
    rig.player->Seek(2.0f);
    EXPECT_EQ(rig.tone->m_seeks, 1);
    rig.player->Stop();

    rig.player->StartScrubbing(0.0f, 1.0f);
    const int seeks = rig.tone->m_seeks;
    rig.player->Seek(2.0f);
    rig.player->Play();
    rig.player->Stop();
    EXPECT_EQ(rig.tone->m_seeks, seeks);
    EXPECT_FALSE(rig.player->IsPlaying()); // a scrubbing player does not play
    rig.player->StopScrubbing();
    EXPECT_FALSE(rig.player->IsScrubbing());
}

// One step of frame mode: a frame to play (or -1: the test reports the oldest buffer played), then what the output
// holds and how often it was cut off and the stream sought.
struct FrameStep
{
    int frame;
    std::vector<std::size_t> queued;
    int quiets;
    int seeks;
};

// Every frame passed is heard, each whole and in turn: a pointer that skips frames going forward hears the ones it
// skipped, a step back seeks, and a backlog the output would take too long to play is cut off, what plays included.
TEST(SoundPlayer, FrameModeQueuesEveryFramePassedAndCutsOffOnlyALongBacklog)
{
    Rig rig(100000);
    rig.player->StartFrameMode();
    const std::vector<std::size_t> four(4, 918);
    const std::vector<FrameStep> steps{
        {5, {918}, 0, 1},
        {6, {918, 918}, 0, 1},
        {-1, {918}, 0, 1},
        {7, {918, 918}, 0, 1},
        {9, {918, 918, 918, 918}, 0, 1}, // 8 and 9, read on without seeking
        {-1, {918, 918, 918}, 0, 1},
        {4, four, 0, 2}, // back: a seek, after what still plays
        // 36 ahead: the last 17 frames passed (24 to 40) are what the backlog holds; the 14th of them would outgrow
        // it with the 4 queued, and the 4 that follow the cut are left.
        {40, four, 1, 3},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const FrameStep& step = steps[i];
        if (step.frame < 0)
            rig.record->PlayOne();
        else
            rig.player->DoFrameMode(step.frame, 24.0f);
        EXPECT_EQ(rig.record->QueuedSizes(), step.queued) << "step " << i;
        EXPECT_EQ(rig.record->Quiets(), step.quiets) << "step " << i;
        EXPECT_EQ(rig.tone->m_seeks, step.seeks) << "step " << i;
    }
    EXPECT_EQ(rig.tone->m_lastSeek, static_cast<unsigned long>(24.0f / 24.0f * 22050.0f));
    // Every frame queued reached the output whole: 5 to 9, 4, then 24 to 40.
    const std::vector<std::int16_t> heard = rig.record->AllSamples();
    EXPECT_EQ(heard.size(), 2u * (5 + 1 + 17) * 918);
    rig.player->StopFrameMode();
    EXPECT_EQ(rig.record->Quiets(), 2);
    rig.player->DoFrameMode(41, 24.0f);
    EXPECT_EQ(rig.record->Queued(), 0u);
}

TEST(SoundPlayer, FrameModePlaysALongFrameWholeAndRefusesNoFrameRate)
{
    Rig rig(100000);
    rig.player->StartFrameMode();
    rig.player->DoFrameMode(0, 1.0f);
    EXPECT_EQ(rig.record->QueuedSizes(), std::vector<std::size_t>{22050});
    EXPECT_EQ(rig.record->Quiets(), 0);
    EXPECT_THROW(rig.player->DoFrameMode(1, 0.0f), std::invalid_argument);
    EXPECT_EQ(rig.record->Queued(), 1u);
}

TEST(SoundPlayer, FrameModeWaitsWhilePlainPlaybackRuns)
{
    Rig rig(100000);
    rig.player->Play();
    rig.player->StartFrameMode();
    rig.player->DoFrameMode(0, 24.0f);
    EXPECT_EQ(rig.record->QueuedSizes(), (std::vector<std::size_t>{8192, 8192}));
}

// An output late to report holds the position at the end of the buffer it plays: the time never runs ahead of
// what was heard, and interactive playback, which follows it, never shows a frame before its sound.
TEST(SoundPlayer, TheTimeNeverRunsPastTheEndOfTheBufferPlaying)
{
    Rig rig(100000);
    rig.player->Play();
    ASSERT_TRUE(rig.player->IsPlaying());
    *rig.now += kSecond / 10;
    EXPECT_NEAR(rig.player->GetCurrentPlayTime(), 0.1f, 0.001f) << "between reports the time runs";
    *rig.now += 100 * kSecond;
    EXPECT_FLOAT_EQ(rig.player->GetCurrentPlayTime(), 8192.0f / 22050.0f);
    ASSERT_TRUE(rig.record->PlayOne());
    ASSERT_TRUE(MMX_WaitUntil([&] { return rig.record->Queued() == 2; }));
    *rig.now += 100 * kSecond;
    EXPECT_FLOAT_EQ(rig.player->GetCurrentPlayTime(), 16384.0f / 22050.0f);
    rig.player->Stop();
}

// Indices of the frames whose left sample is 0 (the first of every slice fades in from 0).
std::vector<std::size_t> SliceStarts(const std::vector<std::int16_t>& samples)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < samples.size() / 2; ++i) {
        if (samples[2 * i] == 0)
            starts.push_back(i);
    }
    return starts;
}

struct SliceCase
{
    float seconds;
    std::size_t frames;
};

class SoundPlayerSlices : public ::testing::TestWithParam<SliceCase>
{
};

// Each slice is heard once: a position held after its slice has played gives silence, and a move starts the next.
TEST_P(SoundPlayerSlices, AreCutToThreeSecondsNeverShorterThan800FramesAndHeardOncePerPosition)
{
    Rig rig(400000, [](unsigned long) { return 10000; });
    rig.player->StartScrubbing(-1.0f, GetParam().seconds);
    EXPECT_EQ(rig.tone->m_lastSeek, 0u); // a negative position is 0
    const std::size_t length = GetParam().frames;
    ASSERT_TRUE(rig.PlayUntilQueued(2 * length + 1));
    std::vector<std::int16_t> samples = rig.record->AllSamples();
    EXPECT_EQ(SliceStarts(samples).front(), 0u);
    EXPECT_NE(samples[2 * (length / 2)], 0) << "the slice sounds";
    EXPECT_NE(samples[2 * (length - 401)], 0) << "the slice runs its full length";
    std::size_t heardAfter = 0;
    for (std::size_t i = length; i < samples.size() / 2; ++i)
        heardAfter += samples[2 * i] != 0;
    EXPECT_EQ(heardAfter, 0u) << "the held position repeated";
    EXPECT_EQ(rig.tone->m_seeks, 1);
    EXPECT_FLOAT_EQ(rig.player->GetCurrentPlayTime(), 0.0f);

    const std::size_t heard = samples.size() / 2;
    rig.player->DoScrubbing(1.0f);
    ASSERT_TRUE(rig.PlayUntilQueued(heard + 2 * 8192 + 1));
    samples = rig.record->AllSamples();
    EXPECT_EQ(rig.tone->m_lastSeek, 22050u) << "the move started a slice at its position";
    std::size_t heardNow = 0;
    for (std::size_t i = heard; i < samples.size() / 2; ++i)
        heardNow += samples[2 * i] != 0;
    EXPECT_GT(heardNow, std::min<std::size_t>(length, 2 * 8192) / 2);
    rig.player->StopScrubbing();
}

INSTANTIATE_TEST_SUITE_P(SoundPlayer, SoundPlayerSlices,
                         ::testing::Values(SliceCase{5.0f, 66150}, SliceCase{1.0f, 22050}, SliceCase{0.0f, 800},
                                           SliceCase{0.01f, 800}));

TEST(SoundPlayer, AScrubMoveShortensTheSliceOnceAndTheNextStartsAtTheLastPosition)
{
    Rig rig(400000);
    rig.player->StartScrubbing(0.0f, 3.0f);
    ASSERT_EQ(rig.tone->m_seeks, 1);
    rig.player->DoScrubbing(0.5f);
    rig.player->DoScrubbing(1.0f);
    EXPECT_FLOAT_EQ(rig.player->GetCurrentPlayTime(), 1.0f);
    rig.record->PlayOne();
    ASSERT_TRUE(MMX_WaitUntil([&] { return rig.record->Queued() == 2; }));
    // 16384 frames had been produced: the slice ends 400 frames on and the next starts at 1 s.
    EXPECT_EQ(rig.tone->m_seeks, 2);
    EXPECT_EQ(rig.tone->m_lastSeek, 22050u);
    const std::vector<std::int16_t> samples = rig.record->AllSamples();
    EXPECT_EQ(samples[2 * (16384 + 400)], 0);
    rig.player->StopScrubbing();
}

TEST(SoundPlayerLoopFiller, FadesInFromZeroAndOutTo0025)
{
    MMX_TestToneIterator tone(5000, [](unsigned long) { return 10000; });
    tone.Begin(22050, 16, 2);
    MMX_SoundPlayer::LoopFiller filler(&tone, 0, 1000);
    std::vector<std::int16_t> samples(2 * 1200);
    EXPECT_EQ(filler.FillBuffer(samples.data(), 1200), 1000u);
    EXPECT_EQ(samples[0], 0);
    EXPECT_NEAR(samples[2 * 200], 5000, 1);
    EXPECT_NEAR(samples[2 * 200 + 1], 5000, 1);
    EXPECT_NEAR(samples[2 * 399], 9975, 1);
    EXPECT_EQ(samples[2 * 400], 10000);
    EXPECT_EQ(samples[2 * 600], 10000);
    EXPECT_NEAR(samples[2 * 800], 5000, 1);
    EXPECT_EQ(samples[2 * 999], 25);
    EXPECT_EQ(filler.FillBuffer(samples.data(), 10), 0u);
}

TEST(SoundPlayerLoopFiller, FillsWhatTheStreamLacksWithSilence)
{
    MMX_TestToneIterator tone(700, [](unsigned long) { return 10000; });
    tone.Begin(22050, 16, 2);
    MMX_SoundPlayer::LoopFiller filler(&tone, 0, 1000);
    std::vector<std::int16_t> samples(2 * 1000, 77);
    EXPECT_EQ(filler.FillBuffer(samples.data(), 1000), 1000u);
    EXPECT_EQ(samples[2 * 500], 10000);
    EXPECT_EQ(samples[2 * 700], 0);
    EXPECT_EQ(samples[2 * 999 + 1], 0);
}

struct AbortCase
{
    unsigned long before; // frames produced before the moves
    int moves;
    unsigned long after; // frames the slice still gives
};

class SoundPlayerAborts : public ::testing::TestWithParam<AbortCase>
{
};

TEST_P(SoundPlayerAborts, EndTheSliceOnceWithinOrAfterTheFirst4410Frames)
{
    const AbortCase& c = GetParam();
    MMX_TestToneIterator tone(100000);
    tone.Begin(22050, 16, 2);
    MMX_SoundPlayer::LoopFiller filler(&tone, 0, 20000);
    std::vector<std::int16_t> samples(2 * 20000);
    ASSERT_EQ(filler.FillBuffer(samples.data(), c.before), c.before);
    for (int move = 0; move < c.moves; ++move)
        filler.Abort();
    EXPECT_EQ(filler.FillBuffer(samples.data(), 20000), c.after);
    EXPECT_EQ(filler.FillBuffer(samples.data(), 20000), 0u);

    // The next slice runs whole from its new position; its first move gives it 4410 more frames.
    filler.Reset(3000, 20000);
    EXPECT_EQ(tone.m_lastSeek, 3000u);
    ASSERT_EQ(filler.FillBuffer(samples.data(), 100), 100u);
    filler.Abort();
    EXPECT_EQ(filler.FillBuffer(samples.data(), 20000), 4410u);
}

INSTANTIATE_TEST_SUITE_P(SoundPlayer, SoundPlayerAborts,
                         ::testing::Values(AbortCase{1000, 1, 4410}, AbortCase{4410, 1, 4410}, AbortCase{4411, 1, 400},
                                           AbortCase{5000, 3, 400}, AbortCase{19800, 1, 200}, AbortCase{0, 2, 4410}));

// --- The registry, in real time on the silent output, with the stop-all hook as start-up installs it. ---

class SoundPlayerRegistry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MMX_SoundPlayer::StopAllHook().IsInstalled());
        ASSERT_EQ(MMX_SoundPlayer::RegisteredCount(), 0u);
    }
    void TearDown() override
    {
        MMX_SoundPlayer::PlayerStopAll();
        EXPECT_EQ(MMX_SoundPlayer::RegisteredCount(), 0u);
    }

    std::unique_ptr<MMX_SoundBuffer> Buffer(const char* name, std::size_t frames)
    {
        return MMX_SoundBuffer::Create(SoundMixWav16(name, SoundMixConstant(frames, 1000)), 24);
    }
};

TEST_F(SoundPlayerRegistry, ASecondStartOfAPlayingBufferDoesNothing)
{
    // Ten seconds: it still plays however slowly the machine gets to the second start.
    std::unique_ptr<MMX_SoundBuffer> buffer = Buffer("two.wav", 441000);
    ASSERT_TRUE(buffer);
    MMX_SoundPlayer::PlayerStart(buffer.get(), 0.0f);
    ASSERT_TRUE(MMX_SoundPlayer::PlayerIsPlaying(buffer.get()));
    ASSERT_TRUE(MMX_WaitUntil([&] { return MMX_SoundPlayer::PlayerGetCurrentTime(buffer.get()) > 0.05f; }));
    const float before = MMX_SoundPlayer::PlayerGetCurrentTime(buffer.get());
    MMX_SoundPlayer::PlayerStart(buffer.get(), 0.0f);
    EXPECT_EQ(MMX_SoundPlayer::RegisteredCount(), 1u);
    EXPECT_GE(MMX_SoundPlayer::PlayerGetCurrentTime(buffer.get()), before); // not restarted
    MMX_SoundPlayer::PlayerStop(buffer.get());
    EXPECT_FALSE(MMX_SoundPlayer::PlayerIsPlaying(buffer.get()));
    EXPECT_FLOAT_EQ(MMX_SoundPlayer::PlayerGetCurrentTime(buffer.get()), -1.0f);
    MMX_SoundPlayer::PlayerStop(buffer.get()); // unregistered: nothing
}

TEST_F(SoundPlayerRegistry, AStreamsEndFreesItsPlayer)
{
    std::unique_ptr<MMX_SoundBuffer> buffer = Buffer("short.wav", 2205);
    MMX_SoundPlayer::PlayerStart(buffer.get(), 0.0f);
    EXPECT_EQ(MMX_SoundPlayer::RegisteredCount(), 1u);
    EXPECT_TRUE(MMX_WaitUntil([] { return MMX_SoundPlayer::RegisteredCount() == 0; }));
    // The buffer plays again once its player is gone.
    MMX_SoundPlayer::PlayerStart(buffer.get(), 0.0f);
    EXPECT_TRUE(MMX_SoundPlayer::PlayerIsPlaying(buffer.get()));
}

TEST_F(SoundPlayerRegistry, TheCellFormStopsAfterItsFrames)
{
    // The whole one lasts ten seconds, far beyond the two frames of the cut one however slow the machine.
    std::unique_ptr<MMX_SoundBuffer> whole = Buffer("whole.wav", 441000);
    std::unique_ptr<MMX_SoundBuffer> cut = Buffer("cut.wav", 44100);
    MMX_SoundPlayer::PlayerStart(whole.get(), -1, 24, 0.0f);
    MMX_SoundPlayer::PlayerStart(cut.get(), 2, 24, 0.0f);
    EXPECT_TRUE(MMX_WaitUntil([&] { return !MMX_SoundPlayer::PlayerIsPlaying(cut.get()); }));
    EXPECT_TRUE(MMX_SoundPlayer::PlayerIsPlaying(whole.get()));
}

TEST_F(SoundPlayerRegistry, ASilentStreamIsNotKept)
{
    std::unique_ptr<MMX_SoundBuffer> buffer = Buffer("silent.wav", 2205);
    MMX_SoundPlayer::PlayerStart(buffer.get(), 5.0f); // past the end
    EXPECT_EQ(MMX_SoundPlayer::RegisteredCount(), 0u);
    MMX_SoundPlayer::PlayerStart(buffer.get(), 0.0f);
    EXPECT_TRUE(MMX_SoundPlayer::PlayerIsPlaying(buffer.get()));
}

TEST_F(SoundPlayerRegistry, ADeletedBufferStopsItsPlayer)
{
    std::unique_ptr<MMX_SoundBuffer> buffer = Buffer("deleted.wav", 44100);
    MMX_SoundPlayer::PlayerStart(buffer.get(), 0.0f);
    ASSERT_EQ(MMX_SoundPlayer::RegisteredCount(), 1u);
    buffer.reset();
    EXPECT_EQ(MMX_SoundPlayer::RegisteredCount(), 0u);
}

TEST_F(SoundPlayerRegistry, AnUnreadableSoundIsReportedOnce)
{
    UT_RecordingMessageHandler handler;
    UT_MsgHandlerSetter const setter(&handler);
    UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
    ASSERT_TRUE(sound->ImportFile_priv("garbage!", 8, UT_String("bad.wav")));
    MMX_SoundBuffer buffer(sound);
    MMX_SoundPlayer::PlayerStart(&buffer, 0.0f);
    EXPECT_EQ(MMX_SoundPlayer::RegisteredCount(), 0u);
    ASSERT_EQ(handler.GetMessages().size(), 1u);
    EXPECT_NE(handler.GetMessages()[0].text.find(u"bad.wav"), UT_String::npos);
}

TEST_F(SoundPlayerRegistry, StartsAndStopAllsWhileStreamsEndNeitherDeadlockNorLeak)
{
    std::vector<std::unique_ptr<MMX_SoundBuffer>> buffers;
    for (const char* name : {"c1.wav", "c2.wav", "c3.wav", "c4.wav"})
        buffers.push_back(Buffer(name, 300));
    std::mt19937 random(7);
    for (int cycle = 0; cycle < 200; ++cycle) {
        for (const auto& buffer : buffers)
            MMX_SoundPlayer::PlayerStart(buffer.get(), 0.0f);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        QCoreApplication::processEvents();
        MMX_SoundPlayer::PlayerStopAll();
    }
    EXPECT_EQ(MMX_SoundPlayer::RegisteredCount(), 0u);
    // Reports of streams that ended before the stops find nothing to remove.
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
}

TEST_F(SoundPlayerRegistry, StopAllOnAnEmptyRegistryReturnsAtOnce)
{
    MMX_SoundPlayer::PlayerStopAll();
    EXPECT_EQ(MMX_SoundPlayer::RegisteredCount(), 0u);
}

TEST(SoundOutput, TheSilentOutputReportsEachBufferAfterItsDuration)
{
    MMX_NullAudioOutput output;
    std::mutex mutex;
    std::vector<std::pair<std::uint64_t, std::chrono::steady_clock::time_point>> reports;
    output.Open([&](std::uint64_t tag) {
        std::lock_guard<std::mutex> lock(mutex);
        reports.emplace_back(tag, std::chrono::steady_clock::now());
    });
    // Ten buffers of a tenth of a second each, queued at once.
    constexpr std::uint64_t kBuffers = 10;
    constexpr auto kBufferLength = std::chrono::milliseconds(100);
    std::vector<std::int16_t> frames(2 * 2205);
    const auto start = std::chrono::steady_clock::now();
    for (std::uint64_t tag = 1; tag <= kBuffers; ++tag)
        output.Queue(tag, frames.data(), 2205);
    ASSERT_TRUE(MMX_WaitUntil([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return reports.size() == kBuffers;
    }));
    for (std::uint64_t k = 0; k < kBuffers; ++k) {
        EXPECT_EQ(reports[k].first, k + 1);
        // Never before its end: a millisecond's grace for the rounding of a buffer's length.
        EXPECT_GE(reports[k].second - start, (k + 1) * kBufferLength - std::chrono::milliseconds(1))
            << "buffer " << k + 1;
    }
    // Nor late: each buffer is due when the one before it was due, not when it was reported, so a late wake of the
    // output's thread delays only its own report. An output that reported each buffer a whole buffer's length after
    // its end would be a second behind by the last one; one in time is behind only by the wake of its last report,
    // far less than a second on any load.
    EXPECT_LT(reports.back().second - start, 2 * kBuffers * kBufferLength);

    // A quieted buffer is never reported: the one queued after it is the next report.
    const std::uint64_t quieted = kBuffers + 1;
    const std::uint64_t next = kBuffers + 2;
    output.Queue(quieted, frames.data(), 2205);
    output.Quiet();
    output.Queue(next, frames.data(), 22);
    ASSERT_TRUE(MMX_WaitUntil([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return reports.size() > kBuffers;
    }));
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(reports[kBuffers].first, next);
}

} // namespace MMX_SoundPlayerTest
