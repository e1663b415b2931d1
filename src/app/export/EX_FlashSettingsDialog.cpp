/*
 * Shows the SWF settings in a form and hands the chosen values back through getters. The
 * constructor loads the form, finds its controls by name and fills them from its arguments. The
 * slider holds the JPEG quality, and the text field is only a view of it: typed text goes to the
 * slider, and the slider's value is written back to the field. Nothing is stored here, so the
 * caller reads the getters while the dialog object still exists.
 */
#include "app/export/EX_FlashSettingsDialog.h"

#include "app/export/EX_FormWidget.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <stdexcept>
#include <string>

namespace EX_FlashSettingsDialogDetail {

constexpr char kForm[] = "forms/FlashSettings.ui";

// Throws when the form has no such control, so the constructor can use the result without a null
// check.
template <class T> T* FindControl(QDialog* dialog, char const* name)
{
    return EX_FormWidget<T>(dialog, "SWF settings", name);
}

} // namespace EX_FlashSettingsDialogDetail

EX_FlashSettingsDialog::EX_FlashSettingsDialog(int jpegQuality, bool exportClip, bool exportPalette, bool compress,
                                               Stage const& stage, QWidget* parent)
    : UI_DialogController(parent, "EX_FlashSettingsDialog")
{
    using EX_FlashSettingsDialogDetail::FindControl;
    // This must come first: Dialog() and the lookups below work on the form loaded here.
    LoadDialog(EX_FlashSettingsDialogDetail::kForm, parent, true);
    QDialog* dialog = Dialog();
    m_stage = FindControl<QLabel>(dialog, "m_lStage");
    m_stage->setText(UT_FormatMessage(UT_LoadString(UT_String("IDS_EX_FLASH_STAGE_FROM_SETTINGS"), nullptr),
                                      stage.frameRate, stage.width, stage.height)
                         .ToQString());
    m_exportClip = FindControl<QCheckBox>(dialog, "m_chExportClip");
    m_exportPalette = FindControl<QCheckBox>(dialog, "m_chExportPalette");
    m_compress = FindControl<QCheckBox>(dialog, "m_chCompress");
    m_jpegQualitySlider = FindControl<QSlider>(dialog, "m_slJpegQuality");
    m_jpegQualityField = FindControl<QLineEdit>(dialog, "m_leJpegQuality");
    InstallOKCancelButtons(UT_String("m_OKCancelButtons"));

    m_jpegQualityField->setValidator(new QIntValidator(0, 100, m_jpegQualityField));
    // The filter brings the field's events to eventFilter, which acts on FocusOut.
    m_jpegQualityField->installEventFilter(this);
    m_jpegQualitySlider->setValue(jpegQuality);
    // The slider may not have moved (the value was already its own), so the field is filled here.
    onSLJpegQualitySliderMoved(m_jpegQualitySlider->value());
    m_exportClip->setChecked(exportClip);
    m_exportPalette->setChecked(exportPalette);
    m_compress->setChecked(compress);
}

int EX_FlashSettingsDialog::GetJpegQuality() const
{
    // Read from the slider, not the field, so half-typed text never gets out as a quality.
    return m_jpegQualitySlider->value();
}

bool EX_FlashSettingsDialog::GetExportClip() const
{
    return m_exportClip->isChecked();
}

bool EX_FlashSettingsDialog::GetExportPalette() const
{
    return m_exportPalette->isChecked();
}

bool EX_FlashSettingsDialog::GetKompress() const
{
    return m_compress->isChecked();
}

void EX_FlashSettingsDialog::onSLJpegQualitySliderMoved(int value)
{
    m_jpegQualityField->setText(QString::number(value));
}

void EX_FlashSettingsDialog::onLEJpegQualityKillFocus()
{
    // toInt clears ok for text that is no whole number, such as an empty field. The slider then
    // stays where it was.
    bool ok = false;
    int const value = m_jpegQualityField->text().toInt(&ok, 10);
    // The slider clamps to its range; an empty field takes the slider's value back rather than a quality of 0.
    if (ok)
        m_jpegQualitySlider->setValue(value);
    onSLJpegQualitySliderMoved(m_jpegQualitySlider->value());
}

bool EX_FlashSettingsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_jpegQualityField && event->type() == QEvent::FocusOut)
        onLEJpegQualityKillFocus();
    // The event is passed on even after it was used, so the field still handles its own loss of
    // focus.
    return UI_DialogController::eventFilter(watched, event);
}

void EX_FlashSettingsDialog::Accept()
{
    // A value typed without leaving the field counts.
    onLEJpegQualityKillFocus();
    UI_DialogController::Accept();
}
