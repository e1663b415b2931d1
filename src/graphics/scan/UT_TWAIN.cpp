#include "graphics/scan/UT_TWAIN.h"

#include "foundation/messages/UT_MessageBox.h"
#include "foundation/settings/UserSettings.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/bitmap/BM_UncompressedBitmap.h"
#include "graphics/scan/UT_ScanBoundedCall.h"
#include "graphics/scan/UT_ScanDeviceSettings.h"
#include "graphics/scan/UT_ScanFrameReader.h"
#include "graphics/scan/UT_ScanPageAssembler.h"
#include "graphics/scan/UT_ScanUserInterface.h"
#include "graphics/scan/UT_TWAINListener.h"

#include <QEventLoop>
#include <QTimer>

#include <exception>
#include <new>
#include <stdexcept>

UT_TWAIN* UT_TWAIN::s_instance = nullptr;

namespace {

std::chrono::milliseconds s_responseTimeout(10000);
// Instances that have the scanner service open, and whether it is up: it is
// shut down when the last lets go, unless a given-up call still runs in it.
int s_serviceUsers = 0;
bool s_serviceUp = false;

// A device list longer than this is taken for a fault.
constexpr int kMaxDevices = 4096;

UT_String FromSaneValue(SANE_String_Const text)
{
    return text ? UT_String(text) : UT_String();
}

void ReportError(UT_String const& text)
{
    UT_MessageBox(UT_MessageHandler::kError, UT_String(), text);
}

UT_String const kSettingsSection = u"Scanner";
UT_String const kDefaultSourceEntry = u"DefaultSource";

UT_String StoredDefaultSource()
{
    return UserSettings::PL_ReadUserSetting(UserSettings::s_currentUser, UT_String(), kSettingsSection,
                                            kDefaultSourceEntry, UT_String());
}

void StoreDefaultSource(UT_String const& name)
{
    UserSettings::PL_WriteUserSetting(UserSettings::s_currentUser, UT_String(), kSettingsSection, kDefaultSourceEntry,
                                      name);
}

} // namespace

// ---------------------------------------------------------------------------
// Instance and service

UT_TWAIN* UT_TWAIN::CreateInstance()
{
    if (!s_instance && InitTwainLibrary()) {
        auto* instance =
            new UT_TWAIN("Quen Dala Animation inc.", "Quen Dala Studio", "Quen Dala Studio Mac", "3.0", 3, 0);
        // A service that cannot start leaves the instance in state 2; opening
        // a scanner then reports that scanning is not available.
        instance->openDSM();
    }
    return s_instance;
}

bool UT_TWAIN::InitTwainLibrary()
{
    return true;
}

UT_TWAIN* UT_TWAIN::GetInstance()
{
    return s_instance;
}

UT_TWAIN::UT_TWAIN(char const* manufacturer, char const* productFamily, char const* productName,
                   char const* versionInfo, int majorNum, int minorNum)
    : QObject(nullptr), m_sane(PL_Sane::GetInstance())
{
    m_applicationIdentity.m_id = 1;
    m_applicationIdentity.m_majorNum = static_cast<uint16_t>(majorNum);
    m_applicationIdentity.m_minorNum = static_cast<uint16_t>(minorNum);
    m_applicationIdentity.m_language = 13;
    m_applicationIdentity.m_country = 1;
    m_applicationIdentity.m_info = FromSaneValue(versionInfo);
    m_applicationIdentity.m_protocolMajor = 1;
    m_applicationIdentity.m_protocolMinor = 9;
    m_applicationIdentity.m_supportedGroups = 3;
    m_applicationIdentity.m_manufacturer = FromSaneValue(manufacturer);
    m_applicationIdentity.m_productFamily = FromSaneValue(productFamily);
    m_applicationIdentity.m_productName = FromSaneValue(productName);
    if (!s_instance)
        s_instance = this;
}

UT_TWAIN::~UT_TWAIN()
{
    if (m_state >= kTransferReady)
        AbortTransfer();
    if (m_state == kSourceEnabled)
        disableDS();
    EndListener();
    if (m_state == kSourceOpen)
        closeDS();
    if (m_state == kManagerOpen)
        closeDSM();
    if (s_instance == this)
        s_instance = nullptr;
}

void UT_TWAIN::SetResponseTimeout(std::chrono::milliseconds timeout)
{
    s_responseTimeout = timeout;
}

std::chrono::milliseconds UT_TWAIN::GetResponseTimeout()
{
    return s_responseTimeout;
}

int UT_TWAIN::openDSM()
{
    if (m_state != kManagerLoaded)
        return -1;
    if (s_serviceUp && s_serviceUsers == 0 && UT_ScanBoundedCall::AbandonedCallsRunning() == 0) {
        // Left up while a given-up call ran in it; restarted now that it is
        // safe, so that the device list and configuration are fresh.
        m_sane.Exit();
        s_serviceUp = false;
    }
    if (!s_serviceUp) {
        SANE_Int version = 0;
        const SANE_Status status = m_sane.Init(&version);
        if (status != SANE_STATUS_GOOD)
            return status;
        s_serviceUp = true;
    }
    ++s_serviceUsers;
    m_state = kManagerOpen;
    return SANE_STATUS_GOOD;
}

int UT_TWAIN::closeDSM()
{
    if (m_state != kManagerOpen)
        return -1;
    --s_serviceUsers;
    // Shutting the service down under a call still running in it would pull
    // the driver away from that call.
    if (s_serviceUsers == 0 && UT_ScanBoundedCall::AbandonedCallsRunning() == 0) {
        m_sane.Exit();
        s_serviceUp = false;
    }
    m_state = kManagerLoaded;
    return SANE_STATUS_GOOD;
}

// ---------------------------------------------------------------------------
// Sources

std::vector<UT_ScanDevice> UT_TWAIN::ListDevices(SANE_Status& status)
{
    std::vector<UT_ScanDevice> devices;
    SANE_Device const** list = nullptr;
    status = m_sane.GetDevices(&list, SANE_FALSE);
    if (status != SANE_STATUS_GOOD || !list)
        return devices;
    for (int i = 0; i < kMaxDevices && list[i]; ++i) {
        if (!list[i]->name)
            continue;
        devices.push_back({FromSaneValue(list[i]->name), FromSaneValue(list[i]->vendor), FromSaneValue(list[i]->model),
                           FromSaneValue(list[i]->type)});
    }
    return devices;
}

UT_ScanDevice UT_TWAIN::FindDefaultSource(SANE_Status& status)
{
    const std::vector<UT_ScanDevice> devices = ListDevices(status);
    if (devices.empty())
        return {};
    const UT_String stored = StoredDefaultSource();
    for (auto const& device : devices) {
        if (!stored.empty() && device.m_name == stored)
            return device;
    }
    return devices.front();
}

int UT_TWAIN::selectDS()
{
    if (m_state <= kManagerLoaded) {
        const int result = openDSM();
        if (result != SANE_STATUS_GOOD) {
            ReportError(UT_LoadString("IDS_SCAN_NOT_AVAILABLE\0UT_Strings"));
            return result;
        }
    }
    SANE_Status status = SANE_STATUS_GOOD;
    const std::vector<UT_ScanDevice> devices = ListDevices(status);
    if (status != SANE_STATUS_GOOD)
        return status;

    UT_String const current = m_sourceIdentity.IsEmpty() ? StoredDefaultSource() : m_sourceIdentity.m_name;
    int currentIndex = -1;
    for (size_t i = 0; i < devices.size(); ++i) {
        if (devices[i].m_name == current)
            currentIndex = static_cast<int>(i);
    }
    const int chosen = UT_ScanUserInterface::GetInstance().ChooseDevice(devices, currentIndex);
    if (chosen < 0 || chosen >= static_cast<int>(devices.size()))
        return SANE_STATUS_CANCELLED;
    m_sourceIdentity = devices[static_cast<size_t>(chosen)];
    StoreDefaultSource(m_sourceIdentity.m_name);
    return SANE_STATUS_GOOD;
}

int UT_TWAIN::openDS()
{
    if (m_state <= kManagerLoaded && openDSM() != SANE_STATUS_GOOD) {
        ReportError(UT_LoadString("IDS_SCAN_NOT_AVAILABLE\0UT_Strings"));
        return -1;
    }
    if (m_state != kManagerOpen)
        return -1;

    UT_ScanDevice device = m_sourceIdentity;
    if (device.IsEmpty()) {
        SANE_Status status = SANE_STATUS_GOOD;
        device = FindDefaultSource(status);
        if (device.IsEmpty()) {
            ReportError(UT_LoadString("IDS_SCAN_NO_DEVICE\0UT_Strings"));
            return status != SANE_STATUS_GOOD ? status : SANE_STATUS_INVAL;
        }
    }
    SANE_Handle handle = nullptr;
    const SANE_Status status = m_sane.Open(device.m_name.utf8().c_str(), &handle);
    if (status != SANE_STATUS_GOOD || !handle) {
        ReportError(UT_FormatMessage(UT_LoadString("IDS_SCAN_CANNOT_OPEN\0UT_Strings"), device.m_name,
                                     FromSaneValue(m_sane.StatusText(status))));
        return status != SANE_STATUS_GOOD ? status : SANE_STATUS_INVAL;
    }
    m_device = std::make_shared<UT_ScanOpenDevice>(m_sane, handle);
    m_handle = handle;
    m_deviceAbandoned = false;
    m_sourceIdentity = device;
    m_state = kSourceOpen;
    return SANE_STATUS_GOOD;
}

int UT_TWAIN::closeDS()
{
    if (m_state != kSourceOpen)
        return -1;
    int result = SANE_STATUS_GOOD;
    // The device closes when its last user lets go: here, or, while a call
    // given up on still runs in it, when that call returns. Given up or not,
    // the device is forgotten: a driver that does not close must not keep the
    // application waiting.
    auto release = [device = std::move(m_device)]() mutable { device.reset(); };
    if (!UT_ScanBoundedCall::Run(std::move(release), s_responseTimeout)) {
        AbandonDevice();
        result = SANE_STATUS_IO_ERROR;
    }
    m_handle = nullptr;
    m_deviceAbandoned = false;
    m_state = kManagerOpen;
    return result;
}

int UT_TWAIN::negociateCaps()
{
    return SANE_STATUS_GOOD;
}

// ---------------------------------------------------------------------------
// Acquisition

int UT_TWAIN::enableDS(UT_TWAINListener* listener)
{
    if (!listener || m_loop)
        return -1;
    if (m_state <= kManagerOpen && openDS() != SANE_STATUS_GOOD)
        return -1;
    if (m_state != kSourceOpen)
        return -1;
    negociateCaps();

    m_listener = listener;
    m_scansDone = 0;
    m_closePending = false;
    m_state = kSourceEnabled;
    m_listener->Start();
    QTimer::singleShot(0, this, &UT_TWAIN::ShowSourceUserInterface);

    // Waits for the acquisition to end without spinning: every step that
    // leaves the enabled states quits the loop.
    QEventLoop loop;
    m_loop = &loop;
    if (m_state > kSourceOpen)
        loop.exec();
    m_loop = nullptr;
    EndListener();
    return SANE_STATUS_GOOD;
}

int UT_TWAIN::disableDS()
{
    if (m_state != kSourceEnabled)
        return -1;
    CancelDevice();
    m_state = kSourceOpen;
    QuitLoopWhenDisabled();
    return SANE_STATUS_GOOD;
}

void UT_TWAIN::Cancel()
{
    if (m_state >= kTransferReady) {
        m_closePending = true;
        AbortTransfer();
        return;
    }
    if (m_state == kSourceEnabled) {
        m_closePending = true;
        PostSourceMessage(kMsgCloseDSReq);
    }
}

void UT_TWAIN::PostSourceMessage(uint16_t message)
{
    if (m_state <= kSourceOpen)
        return;
    if (message == kMsgXferReady)
        QTimer::singleShot(0, this, &UT_TWAIN::xferReady);
    else if (message == kMsgCloseDSReq)
        QTimer::singleShot(0, this, &UT_TWAIN::closeRequest);
}

void UT_TWAIN::ShowSourceUserInterface()
{
    if (m_state != kSourceEnabled)
        return;
    if (m_closePending || m_deviceAbandoned) {
        PostSourceMessage(kMsgCloseDSReq);
        return;
    }
    try {
        UT_ScanOptions options = UT_ScanDeviceSettings::Read(m_sane, m_handle);
        const bool scan = UT_ScanUserInterface::GetInstance().EditOptions(m_sourceIdentity, options, m_scansDone);
        if (m_state != kSourceEnabled)
            return;
        if (!scan || m_closePending) {
            PostSourceMessage(kMsgCloseDSReq);
            return;
        }
        UT_ScanDeviceSettings::Apply(m_sane, m_handle, options);
        PostSourceMessage(kMsgXferReady);
    } catch (std::exception const& error) {
        ReportError(FromSaneValue(error.what()));
        PostSourceMessage(kMsgCloseDSReq);
    }
}

void UT_TWAIN::xferReady()
{
    if (m_state != kSourceEnabled || !m_listener || m_closePending)
        return;
    m_state = kTransferReady;
    m_transferRound = true;
    m_pagesDone = 0;
    m_feeder = UT_ScanDeviceSettings::IsFeeder(m_sane, m_handle, m_sourceIdentity);
    m_transferWindowShown = true;
    UT_ScanUserInterface::GetInstance().BeginTransfer(*this);
    if (m_state == kTransferReady)
        StartImage();
}

// Starts the next page: its first frame, its picture and its reading.
void UT_TWAIN::StartImage()
{
    if (m_deviceAbandoned) {
        ImageFailed();
        return;
    }
    SANE_Status status = m_sane.Start(m_handle);
    if (status == SANE_STATUS_NO_DOCS && m_pagesDone > 0) {
        // The feeder is empty: every page has been taken.
        CancelDevice();
        m_state = kSourceEnabled;
        FinishTransfers();
        return;
    }
    if (status == SANE_STATUS_CANCELLED || status == SANE_STATUS_NO_DOCS) {
        if (status == SANE_STATUS_NO_DOCS)
            ReportDeviceError(status);
        ImageFailed();
        return;
    }
    if (status != SANE_STATUS_GOOD) {
        SetupFailed(status);
        return;
    }
    m_assembler = std::make_unique<UT_ScanPageAssembler>(m_listener->Wants8bitGrayScale());
    if (!StartFrame(status)) {
        if (status != SANE_STATUS_GOOD)
            SetupFailed(status);
        else
            ImageFailed();
    }
}

// Readies the picture for the frame just started and starts reading it.
// False when the frame cannot be taken; status tells a device failure apart.
bool UT_TWAIN::StartFrame(SANE_Status& status)
{
    SANE_Parameters parameters{};
    status = m_sane.GetParameters(m_handle, &parameters);
    if (status != SANE_STATUS_GOOD)
        return false;
    try {
        if (!m_assembler->BeginFrame(parameters)) {
            ReportError(UT_LoadString("IDS_SCAN_UNSUPPORTED_PICTURE\0UT_Strings"));
            return false;
        }
    } catch (std::bad_alloc const&) {
        ReportOutOfMemory();
        return false;
    } catch (std::length_error const&) {
        ReportOutOfMemory();
        return false;
    }
    try {
        m_reader = UT_ScanFrameReader::Create(
            m_device, [this](unsigned char const* data, size_t size) { OnFrameData(data, size); },
            [this](SANE_Status end) { OnFrameEnd(end); });
    } catch (std::exception const& error) {
        ReportError(FromSaneValue(error.what()));
        return false;
    }
    m_state = kTransferring;
    return true;
}

void UT_TWAIN::OnFrameData(unsigned char const* data, size_t size)
{
    if (m_state != kTransferring || !m_assembler)
        return;
    try {
        m_assembler->AddData(data, size);
    } catch (std::bad_alloc const&) {
        ReportOutOfMemory();
        AbortTransfer();
        return;
    } catch (std::length_error const&) {
        ReportOutOfMemory();
        AbortTransfer();
        return;
    }
    UT_ScanUserInterface::GetInstance().TransferProgress(m_pagesDone + 1, m_assembler->GetRowsDone(),
                                                         m_assembler->GetRowsTotal());
}

void UT_TWAIN::OnFrameEnd(SANE_Status status)
{
    RetireReader();
    if (m_state != kTransferring)
        return;
    if (status != SANE_STATUS_EOF) {
        m_state = kTransferReady;
        if (status != SANE_STATUS_CANCELLED)
            ReportDeviceError(status);
        ImageFailed();
        return;
    }
    m_assembler->EndFrame();
    if (m_assembler->IsComplete()) {
        m_state = kTransferReady;
        ImageDone();
        return;
    }
    // The next colour of a three-pass page.
    status = m_sane.Start(m_handle);
    if (status == SANE_STATUS_GOOD && StartFrame(status))
        return;
    m_state = kTransferReady;
    if (status != SANE_STATUS_GOOD && status != SANE_STATUS_CANCELLED)
        ReportDeviceError(status);
    ImageFailed();
}

void UT_TWAIN::ImageDone()
{
    std::unique_ptr<BM_UncompressedBitmap> picture;
    try {
        picture = m_assembler->TakePicture();
    } catch (std::bad_alloc const&) {
        ReportOutOfMemory();
    }
    m_assembler.reset();
    if (!picture) {
        ImageFailed();
        return;
    }
    ++m_pagesDone;
    // A feeder may hold more pages; anything else has given its one.
    if (!m_feeder) {
        CancelDevice();
        m_state = kSourceEnabled;
    }
    m_listener->AddImage(picture.release());
    // The listener may have let events run: a cancel or a closing request
    // may have come meanwhile.
    if (m_state != kTransferReady)
        FinishTransfers();
    else if (m_closePending)
        ImageFailed();
    else
        StartImage();
}

// The page is lost and the pages still to come are discarded; the scanner
// stays enabled for another scan.
void UT_TWAIN::ImageFailed()
{
    CancelDevice();
    RetireReader();
    m_assembler.reset();
    m_state = kSourceEnabled;
    FinishTransfers();
}

// The device could not begin a page: the acquisition ends.
void UT_TWAIN::SetupFailed(SANE_Status status)
{
    m_assembler.reset();
    ReportDeviceError(status);
    m_state = kSourceEnabled;
    m_transferRound = false;
    EndTransferWindow();
    disableDS();
    EndListener();
}

// Ends a round of transfers (once, however many ways lead here); the
// scanner's window comes back for another scan unless it is to close.
void UT_TWAIN::FinishTransfers()
{
    if (m_state != kSourceEnabled || !m_transferRound)
        return;
    m_transferRound = false;
    EndTransferWindow();
    ++m_scansDone;
    if (m_closePending || m_deviceAbandoned)
        PostSourceMessage(kMsgCloseDSReq);
    else
        QTimer::singleShot(0, this, &UT_TWAIN::ShowSourceUserInterface);
}

// Stops a transfer under way and drops its page; the state is then 5.
void UT_TWAIN::AbortTransfer()
{
    if (m_state < kTransferReady)
        return;
    CancelDevice();
    RetireReader();
    m_assembler.reset();
    m_state = kSourceEnabled;
    FinishTransfers();
}

void UT_TWAIN::RetireReader()
{
    if (!m_reader)
        return;
    // A reader still reading lets go of the device once the device has been
    // cancelled; one that does not in time leaves the device abandoned.
    if (!m_reader->Stop(m_deviceAbandoned ? std::chrono::milliseconds(0) : s_responseTimeout))
        AbandonDevice();
    // Often called from the reader's own handlers: it goes once they return.
    m_reader.release()->deleteLater();
}

void UT_TWAIN::EndTransferWindow()
{
    if (!m_transferWindowShown)
        return;
    m_transferWindowShown = false;
    UT_ScanUserInterface::GetInstance().EndTransfer();
}

void UT_TWAIN::closeRequest()
{
    if (m_state >= kTransferReady) {
        // Never leaves a transfer without its listener: acted on when the
        // transfer has ended.
        m_closePending = true;
        return;
    }
    if (m_state != kSourceEnabled)
        return;
    disableDS();
    EndListener();
}

// ---------------------------------------------------------------------------
// Device calls that may hang, and reports

void UT_TWAIN::CancelDevice()
{
    if (!m_device || m_deviceAbandoned)
        return;
    auto cancel = [device = m_device] { device->GetSane().Cancel(device->GetHandle()); };
    if (!UT_ScanBoundedCall::Run(cancel, s_responseTimeout))
        AbandonDevice();
}

void UT_TWAIN::AbandonDevice()
{
    if (m_deviceAbandoned)
        return;
    m_deviceAbandoned = true;
    m_closePending = true;
    ReportError(UT_FormatMessage(UT_LoadString("IDS_SCAN_NOT_RESPONDING\0UT_Strings"), m_sourceIdentity.m_name));
}

void UT_TWAIN::QuitLoopWhenDisabled()
{
    if (m_loop && m_state <= kSourceOpen)
        m_loop->quit();
}

void UT_TWAIN::EndListener()
{
    if (!m_listener)
        return;
    UT_TWAINListener* listener = m_listener;
    m_listener = nullptr;
    listener->End();
}

void UT_TWAIN::ReportDeviceError(SANE_Status status)
{
    ReportError(
        UT_FormatMessage(UT_LoadString("IDS_SCAN_DEVICE_ERROR\0UT_Strings"), FromSaneValue(m_sane.StatusText(status))));
}

void UT_TWAIN::ReportOutOfMemory()
{
    UT_MessageBox(UT_MessageHandler::kError, UT_String(), UT_LoadString("IDS_OUT_OF_MEM_SCAN\0UT_Strings"), UT_String(),
                  UT_String(), UT_String());
}
