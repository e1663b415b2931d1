#pragma once

#include "foundation/shared/UT_Hook.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// One sound channel of a player: 22050 Hz, 2 channels, native 16-bit samples. The player queues whole buffers, each
// with a tag of its own; the output plays them in order and reports each tag once it has been played. A report may
// come on any thread, never while the output holds a lock of its own, and may still arrive for a buffer that Quiet
// dropped: the player ignores a tag it no longer waits for.
class MMX_AudioOutput
{
public:
    static constexpr unsigned long s_rate = 22050;
    static constexpr int s_channels = 2;
    static constexpr int s_bytesPerFrame = 4;

    using PlayedReport = std::function<void(std::uint64_t tag)>;
    using Factory = std::function<std::unique_ptr<MMX_AudioOutput>()>;

    virtual ~MMX_AudioOutput() = default;

    // Before the first Queue; the report lives as long as the output.
    virtual void Open(PlayedReport played) = 0;
    // Copies the frames; they play after everything queued before.
    virtual void Queue(std::uint64_t tag, const void* frames, std::size_t frameCount) = 0;
    // Cuts off what plays and drops everything queued, at once.
    virtual void Quiet() = 0;

    // The output a new player gets: the installed factory's, or a silent one.
    static std::unique_ptr<MMX_AudioOutput> Create();
    // The application installs its device output; empty means the silent one.
    static UT_Hook<Factory>& FactoryHook();
};

// The output without a device: every buffer is reported played after its real duration, and nothing is heard. A
// thread of its own keeps the time, so reports arrive as a device's would.
class MMX_NullAudioOutput : public MMX_AudioOutput
{
public:
    MMX_NullAudioOutput();
    ~MMX_NullAudioOutput() override;

    void Open(PlayedReport played) override;
    void Queue(std::uint64_t tag, const void* frames, std::size_t frameCount) override;
    void Quiet() override;

private:
    using Clock = std::chrono::steady_clock;
    struct Pending
    {
        std::uint64_t tag;
        Clock::duration length;
    };

    void Run();

    PlayedReport m_played;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Pending> m_queue;
    // When the buffer at the front of the queue began, or began to wait for its turn.
    Clock::time_point m_frontStart;
    bool m_ending = false;
    std::thread m_thread;
};
