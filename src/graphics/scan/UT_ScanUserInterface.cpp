/*
 * Lets an acquisition run with no dialogs installed: a scanner is picked without asking, one scan
 * is made and progress goes unseen.
 */
#include "graphics/scan/UT_ScanUserInterface.h"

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
    // True for the first scan; the next call, with scansDone at 1, closes the scanner.
    return scansDone == 0;
}

void UT_ScanUserInterface::BeginTransfer(UT_TWAIN&) {}

void UT_ScanUserInterface::TransferProgress(int, int, int) {}

void UT_ScanUserInterface::EndTransfer() {}

UT_Hook<UT_ScanUserInterface*>& UT_ScanUserInterface::Hook()
{
    // Static, because the hook keeps its address between calls.
    static UT_ScanUserInterface s_defaults;
    static UT_Hook<UT_ScanUserInterface*> s_hook(&s_defaults);
    return s_hook;
}
