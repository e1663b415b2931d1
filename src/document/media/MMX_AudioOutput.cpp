/*
 * Hands a new player its sound output and implements the silent one, whose worker thread stands in
 * for a device's clock. Queue, Quiet and the destructor change the shared queue or the ending flag
 * under one mutex and wake the thread, which waits out the front buffer's length and then reports
 * its tag.
 */
#include "document/media/MMX_AudioOutput.h"

#include <utility>

std::unique_ptr<MMX_AudioOutput> MMX_AudioOutput::Create()
{
    if (const Factory& factory = FactoryHook().Get()) {
        if (std::unique_ptr<MMX_AudioOutput> output = factory())
            return output;
    }
    return std::make_unique<MMX_NullAudioOutput>();
}

UT_Hook<MMX_AudioOutput::Factory>& MMX_AudioOutput::FactoryHook()
{
    static UT_Hook<Factory> hook;
    return hook;
}

MMX_NullAudioOutput::MMX_NullAudioOutput() : m_thread([this] { Run(); }) {}

MMX_NullAudioOutput::~MMX_NullAudioOutput()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void MMX_NullAudioOutput::Open(PlayedReport played)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_played = std::move(played);
}

void MMX_NullAudioOutput::Queue(std::uint64_t tag, const void*, std::size_t frameCount)
{
    const auto length = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(frameCount) / s_rate));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only an empty queue restarts the clock; behind other buffers, this one begins where its
        // predecessor ends.
        if (m_queue.empty())
            m_frontStart = Clock::now();
        m_queue.push_back({tag, length});
    }
    m_changed.notify_all();
}

void MMX_NullAudioOutput::Quiet()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.clear();
    }
    m_changed.notify_all();
}

void MMX_NullAudioOutput::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_ending) {
        if (m_queue.empty()) {
            m_changed.wait(lock);
            continue;
        }
        const Clock::time_point end = m_frontStart + m_queue.front().length;
        // A wait can end early, and Quiet may have emptied the queue meanwhile, so the loop starts
        // over and looks at everything again.
        if (Clock::now() < end) {
            m_changed.wait_until(lock, end);
            continue;
        }
        const std::uint64_t tag = m_queue.front().tag;
        m_queue.pop_front();
        // Counting from the computed end, not from the time of waking, keeps delays from adding
        // up: three buffers of 2205 frames end 100, 200 and 300 ms after the first began.
        m_frontStart = end;
        PlayedReport played = m_played;
        // The player takes its own lock in the report, and may call Quiet under it.
        lock.unlock();
        if (played)
            played(tag);
        lock.lock();
    }
}
