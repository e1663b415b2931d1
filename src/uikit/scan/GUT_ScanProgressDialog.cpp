/*
 * Shows the page being received and how many of its rows have come, while the scan runs elsewhere
 * and reports through SetProgress. A cancel is passed to the callback given to the constructor,
 * and the dialog's owner decides when it goes.
 */
#include "uikit/scan/GUT_ScanProgressDialog.h"

#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

GUT_ScanProgressDialog::GUT_ScanProgressDialog(std::function<void()> onCancel, QWidget* parent)
    : QDialog(parent), m_onCancel(std::move(onCancel))
{
    setWindowTitle(UT_LoadString("IDS_SCAN_PROGRESS_TITLE\0GUT_ScanStrings").ToQString());
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("page"));
    layout->addWidget(m_label);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("progress"));
    layout->addWidget(m_bar);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* cancel = buttons->addButton(UT_LoadString("IDS_SCAN_CANCEL_BUTTON\0GUT_ScanStrings").ToQString(),
                                             QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::rejected, this, &GUT_ScanProgressDialog::reject);
    layout->addWidget(buttons);
    SetProgress(1, 0, -1);
}

void GUT_ScanProgressDialog::SetProgress(int page, int rowsDone, int rowsTotal)
{
    m_label->setText(UT_FormatMessage(UT_LoadString("IDS_SCAN_PROGRESS_PAGE\0GUT_ScanStrings"), page).ToQString());
    if (rowsTotal > 0) {
        m_bar->setRange(0, rowsTotal);
        // setValue ignores a number above the maximum, so a surplus row count is cut: 3310 of 3300
        // shows a full bar.
        m_bar->setValue(std::min(rowsDone, rowsTotal));
    } else {
        m_bar->setRange(0, 0); // height unknown: a busy bar
    }
}

void GUT_ScanProgressDialog::reject()
{
    // QDialog::reject is not called, so the window stays visible until its owner hides it; without
    // a callback, cancelling does nothing.
    if (m_onCancel)
        m_onCancel();
}
