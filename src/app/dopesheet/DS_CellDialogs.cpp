/*
 * Four small modal-style forms that each ask for a number and hand it back through getters once
 * the user confirms. A constructor loads its form, looks up the widgets, sets their ranges and
 * installs the OK and Cancel buttons; the caller then presets values and reads them afterwards.
 * Each Accept checks the typed text first and passes on to the base class only if it is valid, so
 * a refused entry leaves the dialog open with a warning.
 */
#include "app/dopesheet/DS_CellDialogs.h"

#include "app/dopesheet/DS_DialogSupport.h"
#include "foundation/strings/UT_FormatMessage.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>

namespace DS_CellDialogsParts {

// The form must already be loaded: FormWidget throws on a null dialog as well as on a missing
// widget. The range set here is also what AcceptableOrWarn later judges the text by.
QSpinBox* SpinBox(QDialog* dialog, const char* name, int minimum, int maximum)
{
    auto* spinBox = DS_DialogSupport::FormWidget<QSpinBox>(dialog, name);
    spinBox->setRange(minimum, maximum);
    return spinBox;
}

// True when the text is one the box takes; otherwise the dialog's warning is shown.
bool AcceptableOrWarn(QSpinBox* spinBox, const char* key)
{
    // The text is tested rather than value(), because a spin box can still give its last valid
    // number while the text is empty or half typed.
    if (DS_DialogSupport::SpinBoxTextAcceptable(spinBox))
        return true;
    DS_DialogSupport::ShowError(key);
    return false;
}

} // namespace DS_CellDialogsParts

// --- CCreateCellDialog ---

CCreateCellDialog::CCreateCellDialog(bool namingAllowed, QWidget* parent)
    : UI_DialogController(nullptr, "Create Cell Dialog"), m_namingAllowed(namingAllowed),
      m_rememberedNamed(namingAllowed)
{
    using DS_DialogSupport::FormWidget;
    // Loading comes first, since Dialog() is what the look-ups below search.
    LoadDialog("forms/DS_CreateCellDlg.ui", parent, true);
    m_numberEdit = FormWidget<QSpinBox>(Dialog(), "m_numberEdit");
    // A fresh spin box takes 0; the range set next lifts it to 1, so the dialog opens on 1 unless
    // SetNumber is called.
    m_numberEdit->setValue(0);
    m_numberEdit->setRange(1, 999);
    m_namedCheckBox = FormWidget<QCheckBox>(Dialog(), "m_namedCheckBox");
    m_inAllElementsCheckBox = FormWidget<QCheckBox>(Dialog(), "m_inAllElementsCheckBox");
    m_beforeButton = FormWidget<QRadioButton>(Dialog(), "m_beforeButton");
    m_afterButton = FormWidget<QRadioButton>(Dialog(), "m_afterButton");
    m_namedCheckBox->setChecked(namingAllowed);
    m_namedCheckBox->setEnabled(namingAllowed);
    m_inAllElementsCheckBox->setChecked(false);
    m_beforeButton->setChecked(true);
    // Connected after the initial setChecked(false), so setting up the form does not run the
    // toggle logic.
    connect(m_inAllElementsCheckBox, &QCheckBox::toggled, this, &CCreateCellDialog::OnInAllElementsToggled);
    InstallOKCancelButtons(UT_String("m_OKCancelButtons"));
}

void CCreateCellDialog::SetBefore(bool before)
{
    // Both buttons are set because Qt ignores unchecking the checked button of an exclusive group.
    // For "after", it is the second call that moves the mark.
    m_beforeButton->setChecked(before);
    m_afterButton->setChecked(!before);
}

bool CCreateCellDialog::GetBefore() const
{
    return m_beforeButton->isChecked();
}

void CCreateCellDialog::SetNumber(int number)
{
    m_numberEdit->setValue(number);
}

int CCreateCellDialog::GetNumber() const
{
    return m_numberEdit->value();
}

void CCreateCellDialog::SetInAllElements(bool on)
{
    // A real change of state emits toggled, so a call from code switches the named box off or back
    // just as a click does.
    m_inAllElementsCheckBox->setChecked(on);
}

bool CCreateCellDialog::GetInAllElements() const
{
    return m_inAllElementsCheckBox->isChecked();
}

void CCreateCellDialog::SetNamed(bool on)
{
    m_namedCheckBox->setChecked(on);
}

bool CCreateCellDialog::GetNamed() const
{
    return m_namedCheckBox->isChecked();
}

// Relies on being called once per change of the box, which starts unchecked: m_namedForcedOff
// flips on each call and so follows the box. For example, with named checked, the first toggle
// stores true, clears and disables the box; the second restores true and enables it.
void CCreateCellDialog::OnInAllElementsToggled()
{
    // Only a choice made while the box was free is stored; during the forced state the box is off,
    // and storing that would lose the user's choice.
    if (!m_namedForcedOff)
        m_rememberedNamed = m_namedCheckBox->isChecked();
    // Where naming is not allowed, the constructor has already disabled the box, so it just stays
    // cleared and the forced state is never entered.
    if (!m_namingAllowed) {
        m_namedCheckBox->setChecked(false);
        return;
    }
    if (!m_namedForcedOff) {
        m_namedCheckBox->setChecked(false);
        m_namedForcedOff = true;
    } else {
        m_namedCheckBox->setChecked(m_rememberedNamed);
        m_namedForcedOff = false;
    }
    m_namedCheckBox->setEnabled(!m_namedForcedOff);
}

void CCreateCellDialog::Accept()
{
    if (DS_CellDialogsParts::AcceptableOrWarn(m_numberEdit, "IDS_DS_INVALID_CELL_NUMBER"))
        UI_DialogController::Accept();
}

// --- CExposureDialog ---

CExposureDialog::CExposureDialog(QWidget* parent) : UI_DialogController(nullptr, "Set Exposure Dialog")
{
    LoadDialog("forms/DS_ExposureDlg.ui", parent, true);
    m_framesEdit = DS_CellDialogsParts::SpinBox(Dialog(), "m_framesEdit", 1, 999);
    InstallOKCancelButtons(UT_String("m_OKCancelButtons"));
}

void CExposureDialog::SetFrames(int frames)
{
    m_framesEdit->setValue(frames);
}

int CExposureDialog::GetFrames() const
{
    return m_framesEdit->value();
}

void CExposureDialog::Accept()
{
    if (DS_CellDialogsParts::AcceptableOrWarn(m_framesEdit, "IDS_DS_INVALID_FRAMES"))
        UI_DialogController::Accept();
}

// --- DS_ExtendExposureDlg ---

DS_ExtendExposureDlg::DS_ExtendExposureDlg(int firstFrame, QWidget* parent)
    : UI_DialogController(nullptr, "Extend Exposure Dialog"), m_lowestFrame(firstFrame + 1)
{
    LoadDialog("forms/DS_ExtendExposureDlg.ui", parent, true);
    m_frameEdit = DS_CellDialogsParts::SpinBox(Dialog(), "m_frameEdit", 1, 16000);
    InstallOKCancelButtons(UT_String("m_OKCancelButtons"));
}

void DS_ExtendExposureDlg::SetFrame(int frame)
{
    m_frameEdit->setValue(frame);
}

int DS_ExtendExposureDlg::GetFrame() const
{
    return m_frameEdit->value();
}

void DS_ExtendExposureDlg::Accept()
{
    if (!DS_CellDialogsParts::AcceptableOrWarn(m_frameEdit, "IDS_DS_INVALID_FRAMES"))
        return;
    // This limit is checked here and not set as the box's minimum, so that the warning can name
    // the lowest frame. With a lowest frame of 12, an entry of 11 is refused and 12 passes.
    if (m_frameEdit->value() < m_lowestFrame) {
        const UT_String format = DS_DialogSupport::LoadText("IDS_EXTEND_EXPOSURE");
        return DS_DialogSupport::ShowErrorText(UT_FormatMessage(format, m_lowestFrame));
    }
    UI_DialogController::Accept();
}

// --- DS_CreateCycleDlg ---

DS_CreateCycleDlg::DS_CreateCycleDlg(QWidget* parent) : UI_DialogController(nullptr, "Create Cycle Dialog")
{
    LoadDialog("forms/DS_CreateCycleDlg.ui", parent, true);
    // A typed 1 is below the minimum, so Accept refuses it with the warning.
    m_cycleEdit = DS_CellDialogsParts::SpinBox(Dialog(), "m_cycleEdit", 2, 100);
    InstallOKCancelButtons(UT_String("m_OKCancelButtons"));
}

void DS_CreateCycleDlg::SetCycle(int count)
{
    m_cycleEdit->setValue(count);
}

int DS_CreateCycleDlg::GetCycle() const
{
    return m_cycleEdit->value();
}

void DS_CreateCycleDlg::Accept()
{
    if (DS_CellDialogsParts::AcceptableOrWarn(m_cycleEdit, "IDS_DS_INVALID_CYCLE_NUMBER"))
        UI_DialogController::Accept();
}
