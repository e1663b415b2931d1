#pragma once

#include "graphics/scan/PL_Sane.h"
#include "graphics/scan/UT_ScanOpenDevice.h"

#include <QObject>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

// Reads the bytes of one frame from a started device while the main thread's
// event loop runs, and hands them to the main thread as they come. Nothing
// waits by spinning: a device that offers a descriptor to wait on is read
// when the descriptor is ready; any other is read by a thread of its own.
//
// The handlers run on the main thread from the event loop. After the end
// handler the reader has let go of the device. A reader must not be deleted
// from inside one of its handlers (retire it with deleteLater).
class UT_ScanFrameReader : public QObject
{
    Q_OBJECT
public:
    using DataHandler = std::function<void(unsigned char const* data, size_t size)>;
    // SANE_STATUS_EOF for a frame read to its end; otherwise the failure,
    // SANE_STATUS_CANCELLED included.
    using EndHandler = std::function<void(SANE_Status status)>;

    // Reads the frame that sane_start has just begun on the device, which a
    // reader that reads on a thread of its own keeps open until that thread
    // ends. Throws std::system_error when no reader can be made.
    static std::unique_ptr<UT_ScanFrameReader> Create(std::shared_ptr<UT_ScanOpenDevice> const& device,
                                                      DataHandler onData, EndHandler onEnd);

    ~UT_ScanFrameReader() override;

    // Delivers nothing more. The device must have been cancelled first, so
    // that a read under way returns. Waits at most timeout for the reading to
    // let go of the device; false when it did not, and the device must then
    // be left alone.
    virtual bool Stop(std::chrono::milliseconds timeout) = 0;

protected:
    UT_ScanFrameReader(DataHandler onData, EndHandler onEnd);

    DataHandler m_onData;
    EndHandler m_onEnd;
};
