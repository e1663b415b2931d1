#include "app/media/MMX_QtAudioOutput.h"
#include "document/media/MMX_SoundPlayer.h"
#include "document/support/MMX_ManualAudioOutput.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace MMX_QtAudioOutputTest {

using Clock = std::chrono::steady_clock;

// Seconds from the queueing of the tone until its report; -1 when none came within 5 s.
double SecondsUntilPlayed(MMX_QtAudioOutput& output, const std::vector<std::int16_t>& tone)
{
    std::mutex mutex;
    std::vector<std::uint64_t> reported;
    output.Open([&](std::uint64_t tag) {
        std::lock_guard<std::mutex> lock(mutex);
        reported.push_back(tag);
    });
    const Clock::time_point start = Clock::now();
    output.Queue(7, tone.data(), tone.size() / 2);
    const bool played = MMX_WaitUntil(
        [&] {
            std::lock_guard<std::mutex> lock(mutex);
            return !reported.empty();
        },
        std::chrono::milliseconds(5000));
    if (!played)
        return -1.0;
    EXPECT_EQ(reported.front(), 7u);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<std::int16_t> Tone(double seconds)
{
    const auto frames = static_cast<std::size_t>(seconds * MMX_AudioOutput::s_rate);
    std::vector<std::int16_t> samples(2 * frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[2 * i] = samples[2 * i + 1] =
            static_cast<std::int16_t>(3000.0 * std::sin(2.0 * M_PI * 440.0 * double(i) / MMX_AudioOutput::s_rate));
    return samples;
}

// Without a device the buffers are reported as a device would play them: never before their duration has passed.
TEST(QtAudioOutput, WithoutADeviceFallsBackAndStillReportsInRealTime)
{
    if (!QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "this machine has an audio device";
    MMX_QtAudioOutput output;
    const double seconds = SecondsUntilPlayed(output, Tone(0.3));
    EXPECT_FALSE(output.HasDevice());
    EXPECT_GE(seconds, 0.29);
}

// Without a device the user is told once in a run, however many outputs open, and again after a new notice is set.
TEST(QtAudioOutput, WithoutADeviceTheUserIsToldOnce)
{
    if (!QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "this machine has an audio device";
    int told = 0;
    struct Forget
    {
        ~Forget() { MMX_QtAudioOutput::SetNoDeviceNotice({}); }
    } forget;
    // A notice an earlier test's outputs posted is delivered first, so that it cannot count as this test's.
    QCoreApplication::processEvents();
    MMX_QtAudioOutput::SetNoDeviceNotice([&told] { ++told; });
    for (int round = 1; round <= 2; ++round) {
        for (int outputs = 0; outputs < 3; ++outputs) {
            MMX_QtAudioOutput output;
            output.Open([](std::uint64_t) {});
        }
        // Each notice is posted to the event loop: once it has run, a second turn brings no other.
        ASSERT_TRUE(QTest::qWaitFor([&] { return told >= round; }, 20000)) << "the user was never told";
        QCoreApplication::processEvents();
        EXPECT_EQ(told, round);
        MMX_QtAudioOutput::SetNoDeviceNotice([&told] { ++told; });
    }
}

// On a device a tone is reported once the device has played it, not when it was handed over.
TEST(QtAudioOutput, OnADeviceAOneSecondToneReportsPlayedAfterItsDuration)
{
    if (QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "no audio device";
    MMX_QtAudioOutput output;
    const double seconds = SecondsUntilPlayed(output, Tone(1.0));
    if (!output.HasDevice())
        GTEST_SKIP() << "the device refused the format";
    EXPECT_GE(seconds, 0.9);
}

// On a device an output plays on after any number of quiets: each one starts the device anew, and a sound queued
// after it is still played and reported, as the timeline's scrubbing quiets its one output at the end of every drag.
TEST(QtAudioOutput, OnADeviceATonePlaysAfterEveryQuiet)
{
    if (QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "no audio device";
    MMX_QtAudioOutput output;
    std::mutex mutex;
    std::vector<std::uint64_t> reported;
    output.Open([&](std::uint64_t tag) {
        std::lock_guard<std::mutex> lock(mutex);
        reported.push_back(tag);
    });
    if (!output.HasDevice())
        GTEST_SKIP() << "the device refused the format";
    const std::vector<std::int16_t> tone = Tone(0.1);
    for (std::uint64_t quiets = 1; quiets <= 12; ++quiets) {
        output.Quiet();
        output.Queue(quiets, tone.data(), tone.size() / 2);
        EXPECT_TRUE(MMX_WaitUntil(
            [&] {
                std::lock_guard<std::mutex> lock(mutex);
                return std::find(reported.begin(), reported.end(), quiets) != reported.end();
            },
            std::chrono::milliseconds(5000)))
            << "the tone queued after quiet " << quiets << " was never played";
        ASSERT_TRUE(output.HasDevice()) << "the output fell silent after quiet " << quiets;
    }
}

// A buffer of `frames` frames whose samples all hold `value`.
std::vector<std::int16_t> Constant(std::size_t frames, std::int16_t value)
{
    return std::vector<std::int16_t>(2 * frames, value);
}

// The feed hands out what was queued byte for byte and reports each buffer as its last byte goes, also once the
// storage of played and dropped buffers carries later ones of other lengths.
TEST(QtAudioFeed, HandsOutEachBufferWholeAndReportsItAsItsLastByteGoes)
{
    std::vector<std::uint64_t> reported;
    MMX_QtAudioFeed feed([&](std::uint64_t tag) { reported.push_back(tag); });
    ASSERT_TRUE(feed.open(QIODevice::ReadOnly));
    const std::vector<std::vector<std::int16_t>> rounds[] = {
        {Constant(8192, 1), Constant(8192, 2)},
        {Constant(100, 3), Constant(8192, 4), Constant(5000, 5)},
        {Constant(8192, 6)},
    };
    std::uint64_t tag = 0;
    for (const auto& round : rounds) {
        reported.clear();
        std::vector<std::int16_t> expected;
        std::vector<std::uint64_t> tags;
        for (const auto& buffer : round) {
            feed.Append(++tag, buffer.data(), buffer.size() / 2);
            expected.insert(expected.end(), buffer.begin(), buffer.end());
            tags.push_back(tag);
        }
        EXPECT_EQ(feed.bytesAvailable(), qint64(expected.size() * 2));
        // Read in pieces that end inside buffers: the last piece before a buffer's end reports nothing.
        QByteArray read;
        while (feed.bytesAvailable() > 0) {
            const std::size_t before = reported.size();
            read += feed.read(6000);
            EXPECT_LE(reported.size(), before + 2);
        }
        ASSERT_EQ(read.size(), qsizetype(expected.size() * 2));
        EXPECT_EQ(std::memcmp(read.constData(), expected.data(), std::size_t(read.size())), 0);
        EXPECT_EQ(reported, tags);

        // A buffer dropped half-read gives its storage up too, and is never reported.
        feed.Append(++tag, round.front().data(), round.front().size() / 2);
        feed.read(100);
        feed.Clear();
        EXPECT_EQ(feed.bytesAvailable(), 0);
        EXPECT_EQ(reported, tags);
    }
}

// A device that found the feed empty goes idle until told there is more: every buffer queued tells it. A buffer is
// reported once the device has played its last byte, and while one waits for that the feed hands out silence, so
// that the device neither stops nor waits to fill its buffer before a short sound (a scrubbed frame) starts.
TEST(QtAudioFeed, TellsTheDeviceOfEveryBufferAndReportsItOnceTheDeviceHasPlayedIt)
{
    std::vector<std::uint64_t> reported;
    qint64 playedBytes = 0;
    MMX_QtAudioFeed feed([&](std::uint64_t tag) { reported.push_back(tag); }, [&] { return playedBytes; });
    ASSERT_TRUE(feed.open(QIODevice::ReadOnly));
    int told = 0;
    QObject::connect(&feed, &QIODevice::readyRead, [&] { ++told; });
    EXPECT_EQ(feed.read(4000).size(), 0) << "nothing to play";

    const std::vector<std::int16_t> tone = Constant(1000, 7);
    feed.Append(1, tone.data(), 1000);
    EXPECT_EQ(told, 1);
    const QByteArray first = feed.read(8000);
    ASSERT_EQ(first.size(), 8000);
    EXPECT_EQ(std::memcmp(first.constData(), tone.data(), 4000), 0);
    EXPECT_EQ(first.mid(4000), QByteArray(4000, '\0')) << "silence follows the buffer";
    EXPECT_TRUE(reported.empty()) << "reported before the device played it";
    playedBytes = 3996;
    EXPECT_EQ(feed.read(400).size(), 400);
    EXPECT_TRUE(reported.empty());
    playedBytes = 4000;
    feed.ReportPlayed();
    EXPECT_EQ(reported, (std::vector<std::uint64_t>{1}));
    EXPECT_EQ(feed.read(4000).size(), 0) << "silence only while a buffer waits for its report";

    // A quiet: nothing goes to the device until it has started again, and its count starts from nothing.
    feed.Hold();
    feed.Append(2, tone.data(), 1000);
    EXPECT_EQ(feed.read(4000).size(), 0);
    feed.Restarted();
    playedBytes = 0;
    EXPECT_EQ(feed.read(4000).size(), 4000);
    playedBytes = 4000;
    feed.ReportPlayed();
    EXPECT_EQ(reported, (std::vector<std::uint64_t>{1, 2}));
}

TEST(QtAudioOutput, IsWhatPlayersGetOnceTheApplicationStarted)
{
    // RegisterAppTypes installed it; a player streams over it to the end, device or not.
    std::unique_ptr<MMX_AudioOutput> output = MMX_AudioOutput::Create();
    EXPECT_NE(dynamic_cast<MMX_QtAudioOutput*>(output.get()), nullptr);
    std::unique_ptr<MMX_SoundPlayer> player =
        MMX_SoundPlayer::CreateSoundPlayer(new MMX_TestToneIterator(11025), std::move(output));
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(MMX_WaitUntil([&] { return !player->IsPlaying(); }));
}

} // namespace MMX_QtAudioOutputTest
