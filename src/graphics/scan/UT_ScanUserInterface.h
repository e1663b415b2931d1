#pragma once

#include "foundation/shared/UT_Hook.h"
#include "graphics/scan/UT_ScanDevice.h"
#include "graphics/scan/UT_ScanOptions.h"

#include <vector>

class UT_TWAIN;

// What scanning asks of the user: which scanner, which settings, and a way to
// follow and stop a transfer. The user interface installs dialogs; without
// them the answers are the safe defaults below, so that scanning works (and
// can be tested) with no window at all.
class UT_ScanUserInterface
{
public:
    virtual ~UT_ScanUserInterface();

    // The index of the scanner chosen among devices, or -1 when the user
    // cancels. current is the index of the present choice (-1 for none).
    // Default: current when there is one, else the first scanner.
    virtual int ChooseDevice(std::vector<UT_ScanDevice> const& devices, int current);

    // Shown while the scanner is enabled, before each scan; scansDone counts
    // the scans made so far in this acquisition. The user edits options
    // (within the ranges given) and answers true to scan, false to close the
    // scanner. Default: one scan with the scanner's own settings.
    virtual bool EditOptions(UT_ScanDevice const& device, UT_ScanOptions& options, int scansDone);

    // A transfer of pages begins; source.Cancel() stops it at any time.
    virtual void BeginTransfer(UT_TWAIN& source);
    // Rows received of the current page (1 for the first); rowsTotal is -1
    // when the scanner does not know the page height in advance.
    virtual void TransferProgress(int page, int rowsDone, int rowsTotal);
    virtual void EndTransfer();

    // The installed interface; the defaults when none is.
    static UT_ScanUserInterface& GetInstance() { return *Hook().Get(); }
    // Where the user interface installs its dialogs (not owned; they must
    // outlive their use).
    static UT_Hook<UT_ScanUserInterface*>& Hook();
};
