/*
 * Builds a form from a scanner's settings and turns the widgets back into settings on request. The
 * constructor keeps a copy of the options and makes a widget only for a setting that is present,
 * so a null widget pointer means the scanner lacks it. StoreOptions starts from that copy and
 * overwrites only the values that have widgets, passing typed numbers through Constrain. Combo
 * boxes list their choices in the vector's order, and the row later serves as index into the same
 * vector.
 */
#include "uikit/scan/GUT_ScanOptionsDialog.h"

#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString Text(char const* id)
{
    return UT_LoadString(id).ToQString();
}

// Spin boxes need finite bounds; a setting without any gets these.
constexpr double kWidestRange = 1.0e6;

} // namespace

GUT_ScanOptionsDialog::GUT_ScanOptionsDialog(UT_ScanDevice const& device, UT_ScanOptions const& options,
                                             QWidget* parent)
    : QDialog(parent), m_options(options)
{
    UT_String const name = device.m_model.empty() ? device.m_name : device.m_model;
    setWindowTitle(UT_FormatMessage(UT_LoadString("IDS_SCAN_OPTIONS_TITLE\0GUT_ScanStrings"), name).ToQString());
    auto* layout = new QVBoxLayout(this);

    auto* settings = new QGridLayout;
    layout->addLayout(settings);
    if (options.m_hasMode)
        m_mode = AddChoice(settings, "IDS_SCAN_MODE\0GUT_ScanStrings", "mode", options.m_modes, options.m_mode);
    if (options.m_hasSource)
        m_source =
            AddChoice(settings, "IDS_SCAN_SOURCE\0GUT_ScanStrings", "source", options.m_sources, options.m_source);
    if (options.m_resolution.m_present) {
        if (!options.m_resolution.m_choices.empty()) {
            // Choices and current value go through the same format, because AddChoice finds the
            // current row by comparing text; 300.0 becomes "300" on both sides.
            std::vector<UT_String> choices;
            for (double choice : options.m_resolution.m_choices)
                choices.push_back(UT_FormatMessage(u"%g", choice));
            m_resolutionChoices =
                AddChoice(settings, "IDS_SCAN_RESOLUTION\0GUT_ScanStrings", "resolution", choices,
                          UT_FormatMessage(u"%g", options.m_resolution.Constrain(options.m_resolution.m_value)));
        } else {
            m_resolution = AddNumber(settings, "IDS_SCAN_RESOLUTION\0GUT_ScanStrings", "resolution",
                                     options.m_resolution, Text("IDS_SCAN_DPI_SUFFIX\0GUT_ScanStrings"), 0);
        }
    }

    if (options.HasArea()) {
        auto* area = new QGroupBox(Text("IDS_SCAN_AREA\0GUT_ScanStrings"), this);
        // AddNumber makes its widgets as children of the dialog; adding them to this layout moves
        // them into the group box.
        auto* corners = new QGridLayout(area);
        const QString suffix = options.m_areaInPixels ? Text("IDS_SCAN_PIXEL_SUFFIX\0GUT_ScanStrings")
                                                      : Text("IDS_SCAN_MM_SUFFIX\0GUT_ScanStrings");
        // Pixels are whole numbers; millimetres get one decimal.
        const int decimals = options.m_areaInPixels ? 0 : 1;
        // The four edits exist together or not at all, which lets StoreOptions test m_left alone.
        m_left = AddNumber(corners, "IDS_SCAN_LEFT\0GUT_ScanStrings", "left", options.m_left, suffix, decimals);
        m_top = AddNumber(corners, "IDS_SCAN_TOP\0GUT_ScanStrings", "top", options.m_top, suffix, decimals);
        m_right = AddNumber(corners, "IDS_SCAN_RIGHT\0GUT_ScanStrings", "right", options.m_right, suffix, decimals);
        m_bottom = AddNumber(corners, "IDS_SCAN_BOTTOM\0GUT_ScanStrings", "bottom", options.m_bottom, suffix, decimals);
        layout->addWidget(area);
    }

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* scan = buttons->addButton(Text("IDS_SCAN_SCAN_BUTTON\0GUT_ScanStrings"), QDialogButtonBox::AcceptRole);
    scan->setObjectName(QStringLiteral("scan"));
    scan->setDefault(true);
    QPushButton* close =
        buttons->addButton(Text("IDS_SCAN_CLOSE_BUTTON\0GUT_ScanStrings"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QComboBox* GUT_ScanOptionsDialog::AddChoice(QGridLayout* layout, char const* label, char const* name,
                                            std::vector<UT_String> const& choices, UT_String const& current)
{
    auto* box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(name));
    for (auto const& choice : choices)
        box->addItem(choice.ToQString());
    // A current value missing from the list gives -1 from findText and so selects the first row.
    // An empty box stays at -1 even then, which StoreOptions checks for.
    box->setCurrentIndex(std::max(0, box->findText(current.ToQString())));
    // Read once, before anything is added: the label extends the grid, and a second call would put
    // the box one row lower.
    const int row = layout->rowCount();
    layout->addWidget(new QLabel(Text(label), this), row, 0);
    layout->addWidget(box, row, 1);
    return box;
}

QDoubleSpinBox* GUT_ScanOptionsDialog::AddNumber(QGridLayout* layout, char const* label, char const* name,
                                                 UT_ScanOptions::Range const& range, QString const& suffix,
                                                 int decimals)
{
    auto* box = new QDoubleSpinBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setDecimals(decimals);
    // The range must precede setValue, which clamps to the bounds in force: under Qt's default
    // maximum of 99.99 a resolution of 300 would be cut to about 100.
    box->setRange(std::max(range.m_minimum, -kWidestRange), std::min(range.m_maximum, kWidestRange));
    box->setSuffix(suffix);
    box->setValue(range.m_value);
    const int row = layout->rowCount();
    layout->addWidget(new QLabel(Text(label), this), row, 0);
    layout->addWidget(box, row, 1);
    return box;
}

double GUT_ScanOptionsDialog::Value(QDoubleSpinBox const* box, UT_ScanOptions::Range const& range)
{
    // The box rounds its bounds and value to its decimals, so it can hold a number just outside
    // the scanner's range: a maximum of 297.18 at one decimal becomes 297.2.
    return range.Constrain(box->value());
}

void GUT_ScanOptionsDialog::StoreOptions(UT_ScanOptions& options) const
{
    // A full copy first, so that settings without a widget, and the ranges and choices, come back
    // as they were given.
    options = m_options;
    if (m_mode && m_mode->currentIndex() >= 0)
        options.m_mode = m_options.m_modes[static_cast<size_t>(m_mode->currentIndex())];
    if (m_source && m_source->currentIndex() >= 0)
        options.m_source = m_options.m_sources[static_cast<size_t>(m_source->currentIndex())];
    // Takes the number from the list, not from the box's text, which the %g format may have
    // rounded.
    if (m_resolutionChoices && m_resolutionChoices->currentIndex() >= 0)
        options.m_resolution.m_value =
            m_options.m_resolution.m_choices[static_cast<size_t>(m_resolutionChoices->currentIndex())];
    if (m_resolution)
        options.m_resolution.m_value = Value(m_resolution, m_options.m_resolution);
    if (m_left) {
        options.m_left.m_value = Value(m_left, m_options.m_left);
        options.m_top.m_value = Value(m_top, m_options.m_top);
        options.m_right.m_value = Value(m_right, m_options.m_right);
        options.m_bottom.m_value = Value(m_bottom, m_options.m_bottom);
        // Corners given the wrong way round still mean the same rectangle.
        if (options.m_left.m_value > options.m_right.m_value) {
            // Left 200 and right 50 become 50 and 200. Each value now sits under the other
            // corner's range, so both are constrained again.
            std::swap(options.m_left.m_value, options.m_right.m_value);
            options.m_left.m_value = options.m_left.Constrain(options.m_left.m_value);
            options.m_right.m_value = options.m_right.Constrain(options.m_right.m_value);
        }
        if (options.m_top.m_value > options.m_bottom.m_value) {
            std::swap(options.m_top.m_value, options.m_bottom.m_value);
            options.m_top.m_value = options.m_top.Constrain(options.m_top.m_value);
            options.m_bottom.m_value = options.m_bottom.Constrain(options.m_bottom.m_value);
        }
    }
}
