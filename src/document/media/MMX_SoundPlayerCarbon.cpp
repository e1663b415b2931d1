#include "document/media/MMX_SoundPlayerCarbon.h"

#include "document/media/MMX_AudioOutput.h"
#include "foundation/threads/PL_SimpleThread.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <utility>

namespace MMX_SoundPlayerCarbonDetail {

std::uint64_t SteadyNanoseconds()
{
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

} // namespace MMX_SoundPlayerCarbonDetail

MMX_SoundPlayerCarbon::MMX_SoundPlayerCarbon(MMX_SoundDataIteratorInterface* iterator,
                                             std::unique_ptr<MMX_AudioOutput> output, Clock clock)
    : MMX_SoundPlayer(iterator),
      m_clock(clock ? std::move(clock) : Clock(MMX_SoundPlayerCarbonDetail::SteadyNanoseconds)),
      m_output(output ? std::move(output) : MMX_AudioOutput::Create())
{
}

MMX_SoundPlayerCarbon::~MMX_SoundPlayerCarbon()
{
    Stop_impl();
    JoinStreamingThread();
    m_output.reset();
}

void MMX_SoundPlayerCarbon::Init_impl()
{
    m_output->Open([this](std::uint64_t tag) { OnBufferPlayed(tag); });
}

void MMX_SoundPlayerCarbon::MarkQueued(Buffer& buffer, unsigned long frames)
{
    buffer.frames = frames;
    buffer.last = frames < s_bufferFrames;
    buffer.queued = true;
    buffer.tag = m_nextTag++;
}

void MMX_SoundPlayerCarbon::QueueBuffer(Buffer& buffer)
{
    m_output->Queue(buffer.tag, buffer.samples.data(), buffer.frames);
}

void MMX_SoundPlayerCarbon::QueueUnlessQuieted(Buffer& buffer)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (!m_quieted)
        QueueBuffer(buffer);
}

unsigned long MMX_SoundPlayerCarbon::FillSoundBuffer(Buffer& buffer)
{
    unsigned long frames = s_bufferFrames;
    FillNextPlayerBuffer(buffer.samples.data(), frames);
    return std::min(frames, s_bufferFrames);
}

bool MMX_SoundPlayerCarbon::PlaySoundBuffer(Buffer& buffer, unsigned long frames)
{
    if (frames == 0) {
        buffer.queued = false;
        return false;
    }
    MarkQueued(buffer, frames);
    QueueBuffer(buffer);
    return true;
}

bool MMX_SoundPlayerCarbon::FillAndPlaySoundBuffer(int index)
{
    Buffer& buffer = m_buffers[static_cast<std::size_t>(index)];
    return PlaySoundBuffer(buffer, FillSoundBuffer(buffer));
}

void MMX_SoundPlayerCarbon::OnBufferPlayed(std::uint64_t tag)
{
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(m_streamMutex);
        for (Buffer& buffer : m_buffers) {
            if (buffer.queued && buffer.tag == tag) {
                buffer.queued = false;
                wake = !m_frameMode;
                // The clock counts the buffer as soon as the output reports it, not once the streaming thread
                // gets round to it: what the player says it has played is what the output played.
                m_baseCount += static_cast<std::uint32_t>(buffer.frames);
                m_startTime = m_clock();
            }
        }
        TakeFramePlayed(tag);
    }
    // Woken after the unlock, the streaming thread does not wake only to wait for the mutex; the output's report
    // never outlives the player (the output goes first), so the condition is still there.
    if (wake)
        m_streamCondition.notify_one();
}

void MMX_SoundPlayerCarbon::TakeFramePlayed(std::uint64_t tag)
{
    const auto played = std::find_if(m_frameQueue.begin(), m_frameQueue.end(),
                                     [tag](const QueuedFrame& queued) { return queued.tag == tag; });
    if (played == m_frameQueue.end())
        return;
    m_frameQueued -= played->frames;
    m_frameQueue.erase(played);
}

std::uint64_t MMX_SoundPlayerCarbon::PlayingFrames() const
{
    const Buffer* playing = nullptr;
    for (const Buffer& buffer : m_buffers) {
        if (buffer.queued && (!playing || buffer.tag < playing->tag))
            playing = &buffer;
    }
    return playing ? playing->frames : 0;
}

void MMX_SoundPlayerCarbon::JoinStreamingThread()
{
    if (m_thread) {
        m_thread->Wait();
        m_thread.reset();
    }
}

void MMX_SoundPlayerCarbon::Play_impl()
{
    {
        std::lock_guard<std::mutex> lock(m_streamMutex);
        if (m_state != kStopped)
            return;
    }
    // A stream that ended by itself left its thread finishing; only the user interface thread starts streams.
    JoinStreamingThread();
    std::lock_guard<std::mutex> lock(m_streamMutex);
    if (m_state != kStopped)
        return;
    {
        std::lock_guard<std::mutex> queueLock(m_queueMutex);
        m_quieted = false;
    }
    m_baseCount = 0;
    m_startTime = m_clock();
    for (Buffer& buffer : m_buffers) {
        buffer.frames = 0;
        buffer.queued = false;
        buffer.last = false;
    }
    if (!FillAndPlaySoundBuffer(0))
        return;
    FillAndPlaySoundBuffer(1);
    m_state = kPlaying;
    m_thread = std::make_unique<PL_SimpleThread>(&MMX_SoundPlayerCarbon::StreamingThreadFunc, this);
    m_thread->Start();
}

void MMX_SoundPlayerCarbon::StreamingThreadFunc(void* player)
{
    static_cast<MMX_SoundPlayerCarbon*>(player)->Stream();
}

void MMX_SoundPlayerCarbon::Stream()
{
    std::unique_lock<std::mutex> lock(m_streamMutex);
    std::size_t current = 0;
    while (m_state == kPlaying) {
        Buffer& buffer = m_buffers[current];
        if (buffer.queued) {
            m_streamCondition.wait(lock);
            continue;
        }
        if (buffer.last)
            break;
        // The buffer is out of the output's hands, so only this thread touches it: mixing runs without the stream
        // mutex, and neither the output's reports nor the user interface's clock and status wait for a refill.
        lock.unlock();
        unsigned long frames = 0;
        try {
            frames = FillSoundBuffer(buffer);
        } catch (const std::exception&) {
            // A sound that stops decoding mid-stream ends like a stream that has run out.
        }
        lock.lock();
        // A stop during the refill has quieted the output: nothing more is queued.
        if (m_state != kPlaying)
            break;
        const std::size_t other = 1 - current;
        if (frames == 0) {
            buffer.queued = false;
            if (!m_buffers[other].queued)
                break;
        } else {
            // After a gap in which the output had nothing, this buffer plays from now.
            if (!m_buffers[other].queued)
                m_startTime = m_clock();
            MarkQueued(buffer, frames);
            // Handed over without the stream mutex: the output may wake its own thread, whose report would
            // otherwise find the mutex held and put both threads through a wake-up more per buffer.
            lock.unlock();
            QueueUnlessQuieted(buffer);
            lock.lock();
        }
        current = other;
    }
    const int ended = m_state;
    m_state = kStopped;
    lock.unlock();
    if (ended == kPlaying || ended == kStopping)
        NotifSoundStopped();
}

void MMX_SoundPlayerCarbon::Stop_impl()
{
    {
        std::lock_guard<std::mutex> lock(m_streamMutex);
        if (m_state == kStopped) {
            // A stream that ended by itself leaves its thread to be joined.
            if (!m_thread)
                return;
        } else {
            m_state = kStopping;
            m_streamCondition.notify_all();
        }
    }
    {
        // The streaming thread hands its buffers over outside the stream mutex: once quieted, it queues nothing.
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_quieted = true;
        m_output->Quiet();
    }
    JoinStreamingThread();
}

bool MMX_SoundPlayerCarbon::IsPlaying_impl() const
{
    std::lock_guard<std::mutex> lock(m_streamMutex);
    return m_state == kPlaying;
}

std::uint32_t MMX_SoundPlayerCarbon::GetCurrentSample_impl() const
{
    std::lock_guard<std::mutex> lock(m_streamMutex);
    if (m_state != kPlaying)
        return 0;
    // Between reports the time runs on the clock, but never past the end of the buffer that plays: an output that is
    // late to report holds the position instead of letting it run ahead of what was heard.
    const std::uint64_t elapsed = m_clock() - m_startTime;
    const std::uint64_t sinceReport = std::min<std::uint64_t>(elapsed * 2205 / 100000000, PlayingFrames());
    return m_baseCount + static_cast<std::uint32_t>(sinceReport);
}

void MMX_SoundPlayerCarbon::StartFrameMode_impl()
{
    std::lock_guard<std::mutex> lock(m_streamMutex);
    if (m_state != kStopped)
        return;
    m_frameMode = true;
    m_frameQueue.clear();
    m_frameQueued = 0;
}

void MMX_SoundPlayerCarbon::StopFrameMode_impl()
{
    std::lock_guard<std::mutex> lock(m_streamMutex);
    if (!m_frameMode)
        return;
    m_output->Quiet();
    m_frameMode = false;
    m_frameQueue.clear();
    m_frameQueued = 0;
}

void MMX_SoundPlayerCarbon::DoFrameMode_impl(int, void* frames, unsigned long count)
{
    std::lock_guard<std::mutex> lock(m_streamMutex);
    if (!m_frameMode || count == 0)
        return;
    // Frames play one after the other, each whole; a backlog that would outgrow what frame mode keeps is cut off,
    // what plays included, so that the sound heard is never far behind the frame shown.
    if (!m_frameQueue.empty() && m_frameQueued + count > s_frameModeBacklog) {
        m_output->Quiet();
        m_frameQueue.clear();
        m_frameQueued = 0;
    }
    const std::uint64_t tag = m_nextTag++;
    m_frameQueue.push_back({tag, count});
    m_frameQueued += count;
    m_output->Queue(tag, frames, count);
}
