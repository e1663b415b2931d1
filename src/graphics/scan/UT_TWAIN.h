#pragma once

#include "graphics/scan/PL_Sane.h"
#include "graphics/scan/UT_ScanDevice.h"
#include "graphics/scan/UT_ScanOpenDevice.h"
#include "graphics/scan/UT_ScanOptions.h"
#include "graphics/scan/UT_TWAINIdentity.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

class QEventLoop;
class UT_ScanFrameReader;
class UT_ScanPageAssembler;
class UT_TWAINListener;

// The application's connection to scanners, on the SANE scanner service.
//
// The connection steps through numbered states: 2 service loaded, 3 service
// open (sane_init done), 4 source open (a device open), 5 source enabled (an
// acquisition under way, its settings window up), 6 transfer ready (pages
// are being taken), 7 transferring (one page is being read). Every operation
// returns the scanner service's status of its last call (0 for success), or
// -1 when it is called in a state where it cannot act.
//
// An acquisition (enableDS) runs a nested event loop until the user closes
// the scanner. Inside it the scanner's settings are asked for before each
// scan (UT_ScanUserInterface); a scan takes every page the scanner has (a
// document feeder until it is empty), reading without blocking the event
// loop, and hands each page to the listener as a bitmap. Cancel stops it at
// any time. Calls that could hang in a dead driver (cancel, close) are waited
// for a bounded time, then given up on and reported.
//
// There is at most one instance at a time; it lives on the main thread.
class UT_TWAIN : public QObject
{
    Q_OBJECT
public:
    enum State : int32_t
    {
        kManagerLoaded = 2,
        kManagerOpen = 3,
        kSourceOpen = 4,
        kSourceEnabled = 5,
        kTransferReady = 6,
        kTransferring = 7,
    };
    // What the scanner side tells the connection.
    enum SourceMessage : uint16_t
    {
        kMsgXferReady = 0x101,
        kMsgCloseDSReq = 0x102,
    };

    // The instance, made (with the service opened) when there is none; null
    // when none could be made.
    static UT_TWAIN* CreateInstance();
    // True: the scanner service is linked with the application.
    static bool InitTwainLibrary();
    // The instance, or null.
    static UT_TWAIN* GetInstance();

    UT_TWAIN(char const* manufacturer, char const* productFamily, char const* productName, char const* versionInfo,
             int majorNum, int minorNum);
    // Steps the connection down: an acquisition under way ends (the listener
    // gets its End), the source is disabled and closed, the service closed.
    ~UT_TWAIN() override;

    int openDSM();
    int closeDSM();
    // Lets the user choose the scanner from the service's list; the choice is
    // kept as the default scanner. A cancelled choice changes nothing.
    int selectDS();
    // Opens the chosen scanner, or the default one when none was chosen.
    int openDS();
    int closeDS();
    // Runs one acquisition with listener and returns when it has ended.
    int enableDS(UT_TWAINListener* listener);
    // Nothing is negotiated: pages are converted as they come.
    int negociateCaps();
    int disableDS();

    // Stops the acquisition under way at once: a page being read is dropped
    // and the scanner closes. Safe to call from any handler on the main thread.
    void Cancel();

    int32_t GetState() const { return m_state; }
    UT_TWAINIdentity const& GetApplicationIdentity() const { return m_applicationIdentity; }
    // The chosen (or opened) scanner; empty when none was chosen.
    UT_ScanDevice const& GetSourceIdentity() const { return m_sourceIdentity; }

    // How long a call that may hang in a driver is waited for.
    static void SetResponseTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds GetResponseTimeout();

private slots:
    void closeRequest();
    void xferReady();

private:
    // The scanner side's messages arrive here; acted on from the event loop.
    void PostSourceMessage(uint16_t message);
    void ShowSourceUserInterface();

    std::vector<UT_ScanDevice> ListDevices(SANE_Status& status);
    UT_ScanDevice FindDefaultSource(SANE_Status& status);

    void StartImage();
    bool StartFrame(SANE_Status& status);
    void OnFrameData(unsigned char const* data, size_t size);
    void OnFrameEnd(SANE_Status status);
    void ImageDone();
    void ImageFailed();
    void SetupFailed(SANE_Status status);
    void FinishTransfers();
    void AbortTransfer();
    void RetireReader();
    void EndTransferWindow();

    void CancelDevice();
    void AbandonDevice();
    void QuitLoopWhenDisabled();
    void EndListener();
    void ReportDeviceError(SANE_Status status);
    void ReportOutOfMemory();

    int32_t m_state = kManagerLoaded;
    UT_TWAINIdentity m_applicationIdentity;
    UT_ScanDevice m_sourceIdentity;
    UT_TWAINListener* m_listener = nullptr;

    PL_Sane& m_sane;
    // The open device, and its handle for the calls made on this thread.
    std::shared_ptr<UT_ScanOpenDevice> m_device;
    SANE_Handle m_handle = nullptr;
    // A call on the device overran and was given up on: the device is left
    // alone from then on, and closes when that call returns.
    bool m_deviceAbandoned = false;
    QEventLoop* m_loop = nullptr;
    int m_scansDone = 0;
    bool m_closePending = false;
    bool m_feeder = false;
    bool m_transferWindowShown = false;
    bool m_transferRound = false;
    int m_pagesDone = 0;
    std::unique_ptr<UT_ScanPageAssembler> m_assembler;
    std::unique_ptr<UT_ScanFrameReader> m_reader;

    static UT_TWAIN* s_instance;
};
