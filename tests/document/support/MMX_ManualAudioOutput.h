#pragma once

#include "document/media/MMX_AudioOutput.h"
#include "document/media/MMX_SoundDataIteratorInterface.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// An output for tests that plays nothing until the test says a buffer has played. It remembers every buffer queued
// and every Quiet, so that a test sees what a player handed to the device. The test keeps a handle to the shared
// record while the player owns the output.
class MMX_ManualAudioOutput : public MMX_AudioOutput
{
public:
    struct Record
    {
        std::mutex mutex;
        PlayedReport played;
        // Waiting to be played, oldest first.
        std::deque<std::pair<std::uint64_t, std::vector<std::int16_t>>> queue;
        // Every buffer ever queued, in order.
        std::vector<std::vector<std::int16_t>> history;
        int quiets = 0;
        // Called by Quiet, on the thread that silences the output, outside the record's lock.
        std::function<void()> onQuiet;

        std::size_t Queued()
        {
            std::lock_guard<std::mutex> lock(mutex);
            return queue.size();
        }
        std::vector<std::size_t> QueuedSizes()
        {
            std::lock_guard<std::mutex> lock(mutex);
            std::vector<std::size_t> sizes;
            for (const auto& entry : queue)
                sizes.push_back(entry.second.size() / 2);
            return sizes;
        }
        int Quiets()
        {
            std::lock_guard<std::mutex> lock(mutex);
            return quiets;
        }
        // Reports the oldest queued buffer played; false when none waits.
        bool PlayOne()
        {
            std::uint64_t tag = 0;
            PlayedReport report;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (queue.empty())
                    return false;
                tag = queue.front().first;
                queue.pop_front();
                report = played;
            }
            if (report)
                report(tag);
            return true;
        }
        // Every sample queued so far, in order.
        std::vector<std::int16_t> AllSamples()
        {
            std::lock_guard<std::mutex> lock(mutex);
            std::vector<std::int16_t> all;
            for (const auto& buffer : history)
                all.insert(all.end(), buffer.begin(), buffer.end());
            return all;
        }
    };

    explicit MMX_ManualAudioOutput(std::shared_ptr<Record> record) : m_record(std::move(record)) {}

    void Open(PlayedReport played) override
    {
        std::lock_guard<std::mutex> lock(m_record->mutex);
        m_record->played = std::move(played);
    }
    void Queue(std::uint64_t tag, const void* frames, std::size_t frameCount) override
    {
        const auto* samples = static_cast<const std::int16_t*>(frames);
        std::vector<std::int16_t> copy(samples, samples + frameCount * 2);
        std::lock_guard<std::mutex> lock(m_record->mutex);
        m_record->history.push_back(copy);
        m_record->queue.emplace_back(tag, std::move(copy));
    }
    void Quiet() override
    {
        std::function<void()> onQuiet;
        {
            std::lock_guard<std::mutex> lock(m_record->mutex);
            m_record->queue.clear();
            ++m_record->quiets;
            onQuiet = m_record->onQuiet;
        }
        if (onQuiet)
            onQuiet();
    }
    ~MMX_ManualAudioOutput() override
    {
        std::lock_guard<std::mutex> lock(m_record->mutex);
        m_record->played = nullptr;
    }

private:
    std::shared_ptr<Record> m_record;
};

// The silent output, keeping a copy of everything queued in a record the test holds.
class MMX_RecordingAudioOutput : public MMX_NullAudioOutput
{
public:
    explicit MMX_RecordingAudioOutput(std::shared_ptr<MMX_ManualAudioOutput::Record> record)
        : m_record(std::move(record))
    {
    }
    void Queue(std::uint64_t tag, const void* frames, std::size_t frameCount) override
    {
        const auto* samples = static_cast<const std::int16_t*>(frames);
        {
            std::lock_guard<std::mutex> lock(m_record->mutex);
            m_record->history.emplace_back(samples, samples + frameCount * 2);
        }
        MMX_NullAudioOutput::Queue(tag, frames, frameCount);
    }

private:
    std::shared_ptr<MMX_ManualAudioOutput::Record> m_record;
};

// A stereo 16-bit stream of `frames` frames in which every sample of frame i is value(i); counts its seeks.
class MMX_TestToneIterator : public MMX_SoundDataIteratorInterface
{
public:
    using Value = std::function<std::int16_t(unsigned long frame)>;

    explicit MMX_TestToneIterator(
        unsigned long frames, Value value = [](unsigned long) { return 1000; })
        : m_frames(frames), m_value(std::move(value))
    {
    }

    void Begin(unsigned long rate, int bits, int channels) override
    {
        m_sampleRate = static_cast<std::uint32_t>(rate);
        m_bitsPerSample = bits;
        m_channels = channels;
        m_position = 0;
    }
    void Seek(unsigned long frame) override
    {
        m_position = std::min(frame, m_frames);
        ++m_seeks;
        m_lastSeek = frame;
    }
    bool FillNextBuffer(void* buffer, unsigned long& frames) override
    {
        frames = std::min(frames, m_frames - m_position);
        auto* out = static_cast<std::int16_t*>(buffer);
        for (unsigned long i = 0; i < frames; ++i)
            out[2 * i] = out[2 * i + 1] = m_value(m_position + i);
        m_position += frames;
        return frames > 0;
    }
    unsigned long GetSampleCount() const override { return m_frames; }

    std::atomic<int> m_seeks{0};
    std::atomic<unsigned long> m_lastSeek{0};

private:
    unsigned long m_frames;
    Value m_value;
    unsigned long m_position = 0;
};

// Polls until the condition holds, handling posted events meanwhile; false after the timeout, which a passing test
// never waits out, however loaded the machine.
inline bool MMX_WaitUntil(const std::function<bool()>& condition,
                          std::chrono::milliseconds timeout = std::chrono::milliseconds(60000))
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
