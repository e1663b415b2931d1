#pragma once

#include "graphics/scan/UT_ScanDevice.h"

#include <QDialog>

#include <vector>

class QDialogButtonBox;
class QListWidget;

// Lets the user pick the scanner to use from the scanner service's list.
class GUT_ScanDeviceDialog : public QDialog
{
    Q_OBJECT
public:
    // current: the index of the present choice, selected at first (-1: none).
    GUT_ScanDeviceDialog(std::vector<UT_ScanDevice> const& devices, int current, QWidget* parent = nullptr);

    // The index of the selected scanner, -1 when none is.
    int GetChosenIndex() const;

private:
    void UpdateButtons();

    QListWidget* m_list = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};
