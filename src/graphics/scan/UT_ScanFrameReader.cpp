#include "graphics/scan/UT_ScanFrameReader.h"

#include "graphics/scan/UT_ScanSelectReader.h"
#include "graphics/scan/UT_ScanThreadReader.h"

std::unique_ptr<UT_ScanFrameReader> UT_ScanFrameReader::Create(std::shared_ptr<UT_ScanOpenDevice> const& device,
                                                               DataHandler onData, EndHandler onEnd)
{
    PL_Sane& sane = device->GetSane();
    SANE_Handle const handle = device->GetHandle();
    if (sane.SetIoMode(handle, SANE_TRUE) == SANE_STATUS_GOOD) {
        SANE_Int fd = -1;
        if (sane.GetSelectFd(handle, &fd) == SANE_STATUS_GOOD && fd >= 0)
            return std::make_unique<UT_ScanSelectReader>(sane, handle, fd, std::move(onData), std::move(onEnd));
        // Non-blocking reads with nothing to wait on could only be polled:
        // blocking reads on a thread instead.
        sane.SetIoMode(handle, SANE_FALSE);
    }
    return std::make_unique<UT_ScanThreadReader>(device, std::move(onData), std::move(onEnd));
}

UT_ScanFrameReader::UT_ScanFrameReader(DataHandler onData, EndHandler onEnd)
    : m_onData(std::move(onData)), m_onEnd(std::move(onEnd))
{
}

UT_ScanFrameReader::~UT_ScanFrameReader() = default;
