/*
 * Runs the scanner dialogs modally and manages the progress dialog across one transfer.
 * BeginTransfer creates it, TransferProgress feeds it and EndTransfer drops it; m_progress is a
 * QPointer, so it turns null if the parent window destroys the dialog first.
 */
#include "uikit/scan/GUT_ScanUserInterface.h"

#include "graphics/scan/UT_TWAIN.h"
#include "uikit/scan/GUT_ScanDeviceDialog.h"
#include "uikit/scan/GUT_ScanOptionsDialog.h"
#include "uikit/scan/GUT_ScanProgressDialog.h"

#include <QApplication>

GUT_ScanUserInterface::~GUT_ScanUserInterface()
{
    delete m_progress.data();
}

int GUT_ScanUserInterface::ChooseDevice(std::vector<UT_ScanDevice> const& devices, int current)
{
    GUT_ScanDeviceDialog dialog(devices, current, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return dialog.GetChosenIndex();
}

bool GUT_ScanUserInterface::EditOptions(UT_ScanDevice const& device, UT_ScanOptions& options, int)
{
    GUT_ScanOptionsDialog dialog(device, options, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Reached only on acceptance, so a closed dialog leaves the caller's options untouched.
    dialog.StoreOptions(options);
    return true;
}

void GUT_ScanUserInterface::BeginTransfer(UT_TWAIN& source)
{
    delete m_progress.data();
    // The connection outlives its transfers: the dialog goes at the latest
    // when the transfer ends.
    m_progress = new GUT_ScanProgressDialog([&source] { source.Cancel(); }, QApplication::activeWindow());
    m_progress->show();
}

void GUT_ScanUserInterface::TransferProgress(int page, int rowsDone, int rowsTotal)
{
    if (m_progress)
        m_progress->SetProgress(page, rowsDone, rowsTotal);
}

void GUT_ScanUserInterface::EndTransfer()
{
    if (m_progress) {
        m_progress->hide();
        // Deletion waits for the event loop, so a call from inside one of the dialog's own
        // handlers does not destroy it while in use. The pointer is cleared at once, and late
        // progress is ignored.
        m_progress->deleteLater();
        m_progress = nullptr;
    }
}
