#pragma once

#include "graphics/scan/UT_ScanUserInterface.h"

#include <QPointer>

class GUT_ScanProgressDialog;

// The scanner's windows: the scanner chooser, the settings before each scan
// and the progress of a transfer, shown over the active window.
class GUT_ScanUserInterface : public UT_ScanUserInterface
{
public:
    ~GUT_ScanUserInterface() override;

    int ChooseDevice(std::vector<UT_ScanDevice> const& devices, int current) override;
    bool EditOptions(UT_ScanDevice const& device, UT_ScanOptions& options, int scansDone) override;
    void BeginTransfer(UT_TWAIN& source) override;
    void TransferProgress(int page, int rowsDone, int rowsTotal) override;
    void EndTransfer() override;

private:
    QPointer<GUT_ScanProgressDialog> m_progress;
};
