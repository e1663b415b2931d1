#pragma once

#include "graphics/scan/PL_Sane.h"

// An open scanner device, closed when the last of its users lets go. Its users are the connection that opened it
// and every call on it that runs on a thread of its own (a bounded cancel or close, a reading thread). A call that
// was given up on keeps the device open until it returns, since closing a device under a call still running in its
// driver is not allowed; the device is closed then, on that call's thread, before the call counts as finished (so
// the scanner service is not shut down under the close).
class UT_ScanOpenDevice
{
public:
    UT_ScanOpenDevice(PL_Sane& sane, SANE_Handle handle) : m_sane(sane), m_handle(handle) {}
    ~UT_ScanOpenDevice() { m_sane.Close(m_handle); }
    UT_ScanOpenDevice(UT_ScanOpenDevice const&) = delete;
    UT_ScanOpenDevice& operator=(UT_ScanOpenDevice const&) = delete;

    PL_Sane& GetSane() const { return m_sane; }
    SANE_Handle GetHandle() const { return m_handle; }

private:
    PL_Sane& m_sane;
    SANE_Handle m_handle;
};
