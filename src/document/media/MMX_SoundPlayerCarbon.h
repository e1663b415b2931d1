#pragma once

#include "document/media/MMX_SoundPlayer.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

class MMX_AudioOutput;
class PL_SimpleThread;

// The streaming player: two buffers of 8192 frames, refilled by a streaming thread of the player's own whenever the
// output reports one played, so that the output always has up to two buffers to play. In frame mode no thread runs:
// each frame's sound is queued directly, after the frames still playing, up to the frame-mode backlog. The clock
// counts the frames of the buffers the output has reported played, plus the time since the last report, up to the
// length of the buffer playing now.
class MMX_SoundPlayerCarbon : public MMX_SoundPlayer
{
public:
    static constexpr unsigned long s_bufferFrames = 8192;

    MMX_SoundPlayerCarbon(MMX_SoundDataIteratorInterface* iterator, std::unique_ptr<MMX_AudioOutput> output,
                          Clock clock);
    ~MMX_SoundPlayerCarbon() override;

protected:
    void Init_impl() override;
    void Play_impl() override;
    void Stop_impl() override;
    bool IsPlaying_impl() const override;
    std::uint32_t GetCurrentSample_impl() const override;
    void StartFrameMode_impl() override;
    void StopFrameMode_impl() override;
    void DoFrameMode_impl(int frame, void* frames, unsigned long count) override;

private:
    enum State
    {
        kStopped = 0,
        kPlaying = 1,
        kStopping = 2,
    };

    struct Buffer
    {
        // Starts a cache line: at the offset the members before it left, mixing into it measured a few per cent
        // slower than into a buffer from the allocator.
        alignas(64) std::array<std::int16_t, s_bufferFrames * 2> samples{};
        unsigned long frames = 0;
        bool queued = false;
        bool last = false;
        // The tag the output reports the buffer played with.
        std::uint64_t tag = 0;
    };

    // With the stream mutex held: true when the buffer was filled and queued.
    bool FillAndPlaySoundBuffer(int index);
    // The next frames of the stream into a buffer the output does not hold; how many came.
    unsigned long FillSoundBuffer(Buffer& buffer);
    // With the stream mutex held: queues the buffer's frames, or marks it not queued when there are none.
    bool PlaySoundBuffer(Buffer& buffer, unsigned long frames);
    // With the stream mutex held: the buffer holds `frames` frames and waits for the output under a new tag.
    void MarkQueued(Buffer& buffer, unsigned long frames);
    void QueueBuffer(Buffer& buffer);
    // Without the stream mutex: queues the marked buffer unless a stop has quieted the output meanwhile.
    void QueueUnlessQuieted(Buffer& buffer);
    void OnBufferPlayed(std::uint64_t tag);
    // With the stream mutex held: the frames of the buffer the output plays now (the oldest it holds), past which
    // the clock never runs; 0 while it holds none.
    std::uint64_t PlayingFrames() const;
    // With the stream mutex held: a frame-mode buffer played leaves the backlog.
    void TakeFramePlayed(std::uint64_t tag);
    static void StreamingThreadFunc(void* player);
    void Stream();
    void JoinStreamingThread();

    Clock m_clock;
    bool m_frameMode = false;
    mutable std::mutex m_streamMutex;
    // Orders the streaming thread's queueing against a stop's quiet; taken alone, or after the stream mutex.
    std::mutex m_queueMutex;
    bool m_quieted = false;
    std::condition_variable m_streamCondition;
    std::array<Buffer, 2> m_buffers;
    std::uint64_t m_nextTag = 1;
    std::uint64_t m_startTime = 0;
    std::uint32_t m_baseCount = 0;
    // Frame mode: the frames' buffers the output holds, oldest first, and their sample frames together.
    struct QueuedFrame
    {
        std::uint64_t tag;
        unsigned long frames;
    };
    std::deque<QueuedFrame> m_frameQueue;
    unsigned long m_frameQueued = 0;
    int m_state = kStopped;
    std::unique_ptr<PL_SimpleThread> m_thread;
    // Last, so that it goes first: no report arrives once it is gone.
    std::unique_ptr<MMX_AudioOutput> m_output;
};
