#pragma once

#include "graphics/scan/UT_ScanFrameReader.h"

#include <QSocketNotifier>

#include <vector>

// Reads a device in non-blocking mode whenever the descriptor it offers to
// wait on is ready.
class UT_ScanSelectReader : public UT_ScanFrameReader
{
    Q_OBJECT
public:
    UT_ScanSelectReader(PL_Sane& sane, SANE_Handle handle, int fd, DataHandler onData, EndHandler onEnd);

    bool Stop(std::chrono::milliseconds timeout) override;

private:
    void ReadAvailable();

    PL_Sane& m_sane;
    SANE_Handle m_handle;
    QSocketNotifier m_notifier;
    std::vector<SANE_Byte> m_buffer;
    bool m_stopped = false;
};
