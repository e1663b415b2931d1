/*
 * Lists the scanners found, one row per device, and reports the row the user picked. The
 * constructor adds the rows in the order of the device vector and does not sort them, so a row
 * number doubles as an index into that vector. OK stays disabled while no row is current, as with
 * an empty list.
 */
#include "uikit/scan/GUT_ScanDeviceDialog.h"

#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString DeviceText(char const* id)
{
    return UT_LoadString(id).ToQString();
}

QString DeviceEntry(UT_ScanDevice const& device)
{
    // A missing vendor or model leaves a stray blank at one end, which the trimming takes off: ""
    // and "X1" give "X1".
    UT_String const product = (device.m_vendor + u" " + device.m_model).TrimLeft().TrimRight();
    return UT_FormatMessage(UT_LoadString("IDS_SCAN_DEVICE_ENTRY\0GUT_ScanStrings"), product, device.m_name)
        .ToQString();
}

} // namespace

GUT_ScanDeviceDialog::GUT_ScanDeviceDialog(std::vector<UT_ScanDevice> const& devices, int current, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(DeviceText("IDS_SCAN_CHOOSE_TITLE\0GUT_ScanStrings"));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(devices.empty() ? DeviceText("IDS_SCAN_NO_SCANNER_FOUND\0GUT_ScanStrings")
                                              : DeviceText("IDS_SCAN_CHOOSE_PROMPT\0GUT_ScanStrings"),
                              this);
    prompt->setObjectName(QStringLiteral("prompt"));
    layout->addWidget(prompt);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("devices"));
    for (auto const& device : devices)
        m_list->addItem(DeviceEntry(device));
    // An index out of range falls back to the first row: 5 with two devices selects row 0.
    if (current >= 0 && current < m_list->count())
        m_list->setCurrentRow(current);
    else if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    layout->addWidget(m_list);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_list, &QListWidget::currentRowChanged, this, &GUT_ScanDeviceDialog::UpdateButtons);
    // The first selection was made before currentRowChanged was connected, so OK is set once by
    // hand.
    UpdateButtons();
}

int GUT_ScanDeviceDialog::GetChosenIndex() const
{
    return m_list->currentRow();
}

void GUT_ScanDeviceDialog::UpdateButtons()
{
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(m_list->currentRow() >= 0);
}
