#pragma once

#include "graphics/bitmap/BM_UncompressedBitmap.h"
#include "graphics/scan/PL_Sane.h"
#include "graphics/scan/UT_ScanUserInterface.h"
#include "graphics/scan/UT_TWAIN.h"
#include "graphics/scan/UT_TWAINListener.h"

#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The scanner service's own test device, configured in a private folder:
// SANE_CONFIG_DIR names a folder holding dll.conf (the one line "test") and a
// copy of the system's test.conf with the settings a case asks for. The
// service reads the files each time it starts, so settings apply from the
// next CreateInstance on; but it looks up the folder only the first time, so
// the folder is one for the whole test program.
class ScanTestDevice
{
public:
    // False when the test device is not installed.
    static bool IsAvailable();
    // Writes test.conf with these settings changed ("depth" -> "16", ...).
    static void Configure(std::map<std::string, std::string> const& settings);

private:
    static QTemporaryDir& Folder();
};

// A listener that keeps what it gets and checks the order of the calls.
class ScanRecordingListener : public UT_TWAINListener
{
public:
    explicit ScanRecordingListener(bool wantsGray = false) : m_wantsGray(wantsGray) {}

    void Start() override;
    void AddImage(BM_UncompressedBitmap* image) override;
    void End() override;
    bool Wants8bitGrayScale() const override { return m_wantsGray; }

    bool m_wantsGray;
    int m_starts = 0;
    int m_ends = 0;
    bool m_orderBroken = false;
    std::vector<std::unique_ptr<BM_UncompressedBitmap>> m_images;
    std::function<void()> m_onImage;
};

// Answers for the scanner's windows, scripted by a test.
class ScriptedUserInterface : public UT_ScanUserInterface
{
public:
    int ChooseDevice(std::vector<UT_ScanDevice> const& devices, int current) override;
    bool EditOptions(UT_ScanDevice const& device, UT_ScanOptions& options, int scansDone) override;
    void BeginTransfer(UT_TWAIN& source) override;
    void TransferProgress(int page, int rowsDone, int rowsTotal) override;
    void EndTransfer() override;

    // -2 keeps the default answer.
    int m_chosen = -2;
    int m_scans = 1;
    std::function<void(UT_ScanOptions&)> m_edit;
    // Cancels the transfer once this many rows of the page have come.
    int m_cancelAtRow = 0;

    std::vector<UT_ScanDevice> m_devicesShown;
    std::vector<int> m_scansDoneSeen;
    std::vector<UT_ScanOptions> m_optionsShown;
    int m_transfersBegun = 0;
    int m_transfersEnded = 0;
    int m_cancels = 0;
    UT_TWAIN* m_source = nullptr;
};

// A scanner service that passes every call to the library; tests override
// the calls they want to go wrong.
class ForwardingSane : public PL_Sane
{
public:
    SANE_Status Init(SANE_Int* versionCode) override { return Library().Init(versionCode); }
    void Exit() override { Library().Exit(); }
    SANE_Status GetDevices(SANE_Device const*** list, SANE_Bool localOnly) override
    {
        return Library().GetDevices(list, localOnly);
    }
    SANE_Status Open(SANE_String_Const name, SANE_Handle* handle) override { return Library().Open(name, handle); }
    void Close(SANE_Handle handle) override { Library().Close(handle); }
    SANE_Option_Descriptor const* GetOptionDescriptor(SANE_Handle handle, SANE_Int option) override
    {
        return Library().GetOptionDescriptor(handle, option);
    }
    SANE_Status ControlOption(SANE_Handle handle, SANE_Int option, SANE_Action action, void* value,
                              SANE_Int* info) override
    {
        return Library().ControlOption(handle, option, action, value, info);
    }
    SANE_Status GetParameters(SANE_Handle handle, SANE_Parameters* parameters) override
    {
        return Library().GetParameters(handle, parameters);
    }
    SANE_Status Start(SANE_Handle handle) override { return Library().Start(handle); }
    SANE_Status Read(SANE_Handle handle, SANE_Byte* data, SANE_Int maxLength, SANE_Int* length) override
    {
        return Library().Read(handle, data, maxLength, length);
    }
    void Cancel(SANE_Handle handle) override { Library().Cancel(handle); }
    SANE_Status SetIoMode(SANE_Handle handle, SANE_Bool nonBlocking) override
    {
        return Library().SetIoMode(handle, nonBlocking);
    }
    SANE_Status GetSelectFd(SANE_Handle handle, SANE_Int* fd) override { return Library().GetSelectFd(handle, fd); }
    SANE_String_Const StatusText(SANE_Status status) override { return Library().StatusText(status); }

private:
    static PL_Sane& Library() { return PL_Sane::GetLibrary(); }
};
