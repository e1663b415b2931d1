#pragma once

#include "graphics/scan/UT_ScanFrameReader.h"

#include <QSocketNotifier>

#include <memory>
#include <thread>

// Reads a device that offers nothing to wait on: a thread of its own makes
// the blocking reads and wakes the main thread through an event descriptor.
class UT_ScanThreadReader : public UT_ScanFrameReader
{
    Q_OBJECT
public:
    UT_ScanThreadReader(std::shared_ptr<UT_ScanOpenDevice> device, DataHandler onData, EndHandler onEnd);
    ~UT_ScanThreadReader() override;

    bool Stop(std::chrono::milliseconds timeout) override;

    struct Channel;

private:
    static void Read(std::shared_ptr<Channel> channel, std::shared_ptr<UT_ScanOpenDevice> device);
    void Deliver();

    std::shared_ptr<Channel> m_channel;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::thread m_thread;
    bool m_stopped = false;
};
