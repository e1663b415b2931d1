#pragma once

#include "graphics/scan/UT_ScanDevice.h"
#include "graphics/scan/UT_ScanOptions.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QGridLayout;

// The scanner's settings before a scan: mode, paper source, resolution and
// scan area, each shown only when the scanner has it. "Scan" accepts the
// dialog, "Close" rejects it.
class GUT_ScanOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    GUT_ScanOptionsDialog(UT_ScanDevice const& device, UT_ScanOptions const& options, QWidget* parent = nullptr);

    // The user's settings, each within what the scanner allows.
    void StoreOptions(UT_ScanOptions& options) const;

private:
    QComboBox* AddChoice(QGridLayout* layout, char const* label, char const* name,
                         std::vector<UT_String> const& choices, UT_String const& current);
    QDoubleSpinBox* AddNumber(QGridLayout* layout, char const* label, char const* name,
                              UT_ScanOptions::Range const& range, QString const& suffix, int decimals);
    static double Value(QDoubleSpinBox const* box, UT_ScanOptions::Range const& range);

    UT_ScanOptions m_options;
    QComboBox* m_mode = nullptr;
    QComboBox* m_source = nullptr;
    QComboBox* m_resolutionChoices = nullptr;
    QDoubleSpinBox* m_resolution = nullptr;
    QDoubleSpinBox* m_left = nullptr;
    QDoubleSpinBox* m_top = nullptr;
    QDoubleSpinBox* m_right = nullptr;
    QDoubleSpinBox* m_bottom = nullptr;
};
