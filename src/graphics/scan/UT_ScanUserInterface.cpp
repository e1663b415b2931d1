#include "graphics/scan/UT_ScanUserInterface.h"

namespace {
std::unique_ptr<UT_ScanUserInterface>& Installed()
{
    static std::unique_ptr<UT_ScanUserInterface> s_installed;
    return s_installed;
}
} // namespace

UT_ScanUserInterface::~UT_ScanUserInterface() = default;

int UT_ScanUserInterface::ChooseDevice(std::vector<UT_ScanDevice> const& devices, int current)
{
    if (devices.empty())
        return -1;
    if (current >= 0 && current < static_cast<int>(devices.size()))
        return current;
    return 0;
}

bool UT_ScanUserInterface::EditOptions(UT_ScanDevice const&, UT_ScanOptions&, int scansDone)
{
    return scansDone == 0;
}

void UT_ScanUserInterface::BeginTransfer(UT_TWAIN&) {}

void UT_ScanUserInterface::TransferProgress(int, int, int) {}

void UT_ScanUserInterface::EndTransfer() {}

UT_ScanUserInterface& UT_ScanUserInterface::GetInstance()
{
    static UT_ScanUserInterface s_defaults;
    UT_ScanUserInterface* installed = Installed().get();
    return installed ? *installed : s_defaults;
}

void UT_ScanUserInterface::SetInstance(std::unique_ptr<UT_ScanUserInterface> userInterface)
{
    Installed() = std::move(userInterface);
}
