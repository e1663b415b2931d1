#include "graphics/scan/UT_ScanSelectReader.h"

namespace {
constexpr SANE_Int kReadSize = 64 * 1024;
// Bytes read per wake-up before other events get their turn.
constexpr size_t kBytesPerWake = 1024 * 1024;
} // namespace

UT_ScanSelectReader::UT_ScanSelectReader(PL_Sane& sane, SANE_Handle handle, int fd, DataHandler onData,
                                         EndHandler onEnd)
    : UT_ScanFrameReader(std::move(onData), std::move(onEnd)), m_sane(sane), m_handle(handle),
      m_notifier(fd, QSocketNotifier::Read), m_buffer(kReadSize)
{
    connect(&m_notifier, &QSocketNotifier::activated, this, &UT_ScanSelectReader::ReadAvailable);
}

void UT_ScanSelectReader::ReadAvailable()
{
    // The handlers may run an event loop (a progress window): no second read
    // may start inside the first.
    m_notifier.setEnabled(false);
    size_t delivered = 0;
    while (!m_stopped) {
        SANE_Int length = 0;
        SANE_Status status = m_sane.Read(m_handle, m_buffer.data(), kReadSize, &length);
        if (status == SANE_STATUS_GOOD && (length < 0 || length > kReadSize))
            status = SANE_STATUS_IO_ERROR;
        if (status != SANE_STATUS_GOOD) {
            m_stopped = true;
            m_onEnd(status);
            return;
        }
        if (length == 0)
            break; // nothing more until the descriptor is ready again
        m_onData(m_buffer.data(), static_cast<size_t>(length));
        delivered += static_cast<size_t>(length);
        if (delivered >= kBytesPerWake)
            break; // the descriptor is still ready: the next turn reads on
    }
    if (!m_stopped)
        m_notifier.setEnabled(true);
}

bool UT_ScanSelectReader::Stop(std::chrono::milliseconds)
{
    m_stopped = true;
    m_notifier.setEnabled(false);
    return true;
}
