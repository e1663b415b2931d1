#include "graphics/scan/UT_ScanThreadReader.h"

#include "graphics/scan/UT_ScanBoundedCall.h"

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {
constexpr SANE_Int kThreadReadSize = 64 * 1024;
// Bytes the thread may read ahead of the main thread before it waits.
constexpr size_t kMaxQueued = 8 * 1024 * 1024;
// A device that answers a blocking read with no bytes is asked again after
// this pause rather than at once.
constexpr std::chrono::milliseconds kEmptyReadPause(10);
} // namespace

// What the reading thread and the main thread share; it outlives whichever
// of them lets go of it last.
struct UT_ScanThreadReader::Channel
{
    std::mutex m_mutex;
    std::condition_variable m_roomOrStop;
    std::condition_variable m_finished;
    std::deque<std::vector<unsigned char>> m_chunks;
    size_t m_queued = 0;
    bool m_stop = false;
    bool m_done = false;
    bool m_abandoned = false;
    SANE_Status m_status = SANE_STATUS_GOOD;
    int m_wakeFd = -1;

    Channel() : m_wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
    {
        if (m_wakeFd < 0)
            throw std::system_error(errno, std::generic_category(), "scanner reader wake-up descriptor");
    }
    ~Channel() { close(m_wakeFd); }
    void Wake() const
    {
        const uint64_t one = 1;
        // Fails only when the counter is full, and then a wake-up is due anyway.
        [[maybe_unused]] const ssize_t written = write(m_wakeFd, &one, sizeof one);
    }
    // Called with the mutex held, by the one who leaves the other behind.
    void Abandon()
    {
        if (!m_done && !m_abandoned) {
            m_abandoned = true;
            UT_ScanBoundedCall::NoteAbandoned();
        }
    }
};

UT_ScanThreadReader::UT_ScanThreadReader(std::shared_ptr<UT_ScanOpenDevice> device, DataHandler onData,
                                         EndHandler onEnd)
    : UT_ScanFrameReader(std::move(onData), std::move(onEnd)), m_channel(std::make_shared<Channel>())
{
    m_notifier = std::make_unique<QSocketNotifier>(m_channel->m_wakeFd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &UT_ScanThreadReader::Deliver);
    m_thread = std::thread(&UT_ScanThreadReader::Read, m_channel, std::move(device));
}

UT_ScanThreadReader::~UT_ScanThreadReader()
{
    if (!m_thread.joinable())
        return;
    // Not stopped by the owner: the device was not cancelled, so the thread
    // may stay in a read for long. It is left to end by itself.
    std::unique_lock lock(m_channel->m_mutex);
    m_channel->m_stop = true;
    m_channel->m_roomOrStop.notify_all();
    const bool done = m_channel->m_done;
    m_channel->Abandon();
    lock.unlock();
    if (done)
        m_thread.join();
    else
        m_thread.detach();
}

void UT_ScanThreadReader::Read(std::shared_ptr<Channel> channel, std::shared_ptr<UT_ScanOpenDevice> device)
{
    PL_Sane* const sane = &device->GetSane();
    SANE_Handle const handle = device->GetHandle();
    std::vector<SANE_Byte> buffer(kThreadReadSize);
    SANE_Status status = SANE_STATUS_GOOD;
    for (;;) {
        {
            std::unique_lock lock(channel->m_mutex);
            channel->m_roomOrStop.wait(lock, [&] { return channel->m_stop || channel->m_queued < kMaxQueued; });
            if (channel->m_stop) {
                status = SANE_STATUS_CANCELLED;
                break;
            }
        }
        SANE_Int length = 0;
        status = sane->Read(handle, buffer.data(), kThreadReadSize, &length);
        if (status == SANE_STATUS_GOOD && (length < 0 || length > kThreadReadSize))
            status = SANE_STATUS_IO_ERROR;
        if (status != SANE_STATUS_GOOD)
            break;
        if (length == 0) {
            std::this_thread::sleep_for(kEmptyReadPause);
            continue;
        }
        {
            std::lock_guard lock(channel->m_mutex);
            channel->m_chunks.emplace_back(buffer.begin(), buffer.begin() + length);
            channel->m_queued += static_cast<size_t>(length);
        }
        channel->Wake();
    }
    // Closes the device when the owner has let go of it (it gave up waiting for this thread), while the thread
    // still counts as running.
    device.reset();
    std::lock_guard lock(channel->m_mutex);
    channel->m_done = true;
    channel->m_status = status;
    if (channel->m_abandoned)
        UT_ScanBoundedCall::NoteAbandonedFinished();
    channel->m_finished.notify_all();
    channel->Wake();
}

void UT_ScanThreadReader::Deliver()
{
    uint64_t wakeUps = 0;
    [[maybe_unused]] const ssize_t got = read(m_channel->m_wakeFd, &wakeUps, sizeof wakeUps);
    // The handlers may run an event loop: no delivery may start inside another.
    m_notifier->setEnabled(false);

    std::deque<std::vector<unsigned char>> chunks;
    bool done = false;
    SANE_Status status = SANE_STATUS_GOOD;
    {
        std::lock_guard lock(m_channel->m_mutex);
        chunks.swap(m_channel->m_chunks);
        m_channel->m_queued = 0;
        done = m_channel->m_done;
        status = m_channel->m_status;
        m_channel->m_roomOrStop.notify_all();
    }
    for (auto const& chunk : chunks) {
        if (m_stopped)
            return;
        m_onData(chunk.data(), chunk.size());
    }
    if (m_stopped)
        return;
    if (!done) {
        m_notifier->setEnabled(true);
        return;
    }
    m_stopped = true;
    m_thread.join();
    m_onEnd(status);
}

bool UT_ScanThreadReader::Stop(std::chrono::milliseconds timeout)
{
    m_stopped = true;
    m_notifier->setEnabled(false);
    if (!m_thread.joinable())
        return true;
    std::unique_lock lock(m_channel->m_mutex);
    m_channel->m_stop = true;
    m_channel->m_roomOrStop.notify_all();
    const bool done = m_channel->m_finished.wait_for(lock, timeout, [&] { return m_channel->m_done; });
    if (!done)
        m_channel->Abandon();
    lock.unlock();
    if (done)
        m_thread.join();
    else
        m_thread.detach();
    return done;
}
