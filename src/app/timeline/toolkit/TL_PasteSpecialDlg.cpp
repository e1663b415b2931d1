/*
 * Shows a form of check boxes and converts between them and a DD_DropMode. The constructor loads
 * the form, looks up the boxes, then connects the five that others depend on. SetDropMode fills
 * the boxes and GetDropMode reads them back. EnabledCheckboxes keeps the dependent boxes
 * consistent, both after a user's click and after a mode is set.
 */
#include "app/timeline/toolkit/TL_PasteSpecialDlg.h"

#include "document/dragdrop/DD_DropMode.h"
#include "foundation/strings/UT_LoadString.h"

#include <QCheckBox>
#include <QDialog>

#include <stdexcept>

namespace {
const char* PasteSpecialCaptionKey(TL_PasteSpecialDlg::Config config)
{
    switch (config) {
    case TL_PasteSpecialDlg::kCutSpecial:
        return "IDS_TL_CUTSPECIAL_TITLE";
    case TL_PasteSpecialDlg::kDragDropSpecial:
        return "IDS_TL_DRAGDROP_TITLE";
    case TL_PasteSpecialDlg::kPasteSpecial:
        break;
    }
    // The paste title also serves as the answer for a value outside the enum.
    return "IDS_TL_PASTESPECIAL_TITLE";
}

constexpr int kPasteSpecialDrawingOn = 1;
constexpr int kPasteSpecialDrawingOff = 2;
} // namespace

TL_PasteSpecialDlg::TL_PasteSpecialDlg(Config config, QWidget* parent)
    : UI_DialogController(nullptr, "TL_PasteSpecialDlg"), m_config(config)
{
    LoadDialog("forms/TL_PasteSpecialDlg.ui", parent, true);
    Dialog()->setWindowTitle(UT_LoadString(UT_String(PasteSpecialCaptionKey(config)), "TL_Strings").ToQString());
    // The lookups need the loaded form, and the connections and rules below need the boxes.
    m_chMotion = Box("m_chMotion");
    m_chRotation = Box("m_chRotation");
    m_chScaling = Box("m_chScaling");
    m_chPivotPath = Box("m_chPivotPath");
    m_chVelocity = Box("m_chVelocity");
    m_chSkew = Box("m_chSkew");
    m_chCreateKeyframe = Box("m_chCreateKeyframe");
    m_chDrawing = Box("m_chDrawing");
    m_chDrawingTiming = Box("m_chDrawingTiming");
    m_chAutoExtendExposure = Box("m_chAutoExtendExposure");
    m_chKeyFrameMode = Box("m_chKeyFrameMode");
    m_chUpdateColors = Box("m_chUpdateColors");
    for (QCheckBox* box : {m_chDrawingTiming, m_chAutoExtendExposure, m_chMotion, m_chRotation, m_chScaling})
        connect(box, &QCheckBox::toggled, this, &TL_PasteSpecialDlg::EnabledCheckboxes);
    // Connecting raises no signal, so the rules are run once by hand for the form's initial state.
    EnabledCheckboxes();
    InstallOKCancelButtons(UT_String("m_OKCancelButtons"));
}

// Throws when the form has no such box, so the stored pointers are never null once construction
// succeeds.
QCheckBox* TL_PasteSpecialDlg::Box(const char* name) const
{
    auto* box = Dialog()->findChild<QCheckBox*>(QString::fromLatin1(name));
    if (!box)
        throw std::runtime_error(std::string("The paste special form lacks its box ") + name + ".");
    return box;
}

void TL_PasteSpecialDlg::SetDropMode(const DD_DropMode& mode)
{
    // The rules run once, at the end, on the boxes as the mode sets them.
    const QSignalBlocker blockMotion(m_chMotion);
    // These are the five boxes connected to EnabledCheckboxes; the others need no blocker.
    const QSignalBlocker blockRotation(m_chRotation);
    const QSignalBlocker blockScaling(m_chScaling);
    const QSignalBlocker blockTiming(m_chDrawingTiming);
    const QSignalBlocker blockExtend(m_chAutoExtendExposure);
    m_chMotion->setChecked(mode.m_motion);
    m_chRotation->setChecked(mode.m_rotation);
    m_chScaling->setChecked(mode.m_scaling);
    m_chPivotPath->setChecked(mode.m_pivotPath);
    m_chVelocity->setChecked(mode.m_velocity);
    m_chSkew->setChecked(mode.m_skew);
    m_chCreateKeyframe->setChecked(mode.m_createKeyframe);
    // Any value other than 1 clears the box, so a mode of 0 comes back from GetDropMode as 2.
    m_chDrawing->setChecked(mode.m_drawingMode == kPasteSpecialDrawingOn);
    m_chDrawingTiming->setChecked(mode.m_drawingTiming);
    m_chAutoExtendExposure->setChecked(mode.m_autoExtendExposure);
    m_chKeyFrameMode->setChecked(mode.m_keyframeMode);
    m_chUpdateColors->setChecked(mode.m_updateColors);
    EnabledCheckboxes();
}

// Reads the checked state even of disabled boxes: turning drawing timing off greys out its
// dependents but does not clear their values in the result.
DD_DropMode TL_PasteSpecialDlg::GetDropMode() const
{
    DD_DropMode mode;
    mode.m_motion = m_chMotion->isChecked();
    mode.m_rotation = m_chRotation->isChecked();
    mode.m_scaling = m_chScaling->isChecked();
    mode.m_pivotPath = m_chPivotPath->isChecked();
    mode.m_velocity = m_chVelocity->isChecked();
    mode.m_skew = m_chSkew->isChecked();
    mode.m_createKeyframe = m_chCreateKeyframe->isChecked();
    mode.m_drawingMode = m_chDrawing->isChecked() ? kPasteSpecialDrawingOn : kPasteSpecialDrawingOff;
    mode.m_drawingTiming = m_chDrawingTiming->isChecked();
    mode.m_autoExtendExposure = m_chAutoExtendExposure->isChecked();
    mode.m_keyframeMode = m_chKeyFrameMode->isChecked();
    mode.m_updateColors = m_chUpdateColors->isChecked();
    return mode;
}

void TL_PasteSpecialDlg::EnabledCheckboxes()
{
    const bool timing = m_chDrawingTiming->isChecked();
    m_chDrawing->setEnabled(timing);
    m_chAutoExtendExposure->setEnabled(timing);
    m_chUpdateColors->setEnabled(timing);
    // Needs both levels: with timing off it is disabled even while the extend box is still
    // checked.
    m_chKeyFrameMode->setEnabled(timing && m_chAutoExtendExposure->isChecked());
    if (m_config == kPasteSpecial)
        return;
    // For cut and drag and drop, pivot path and velocity follow these three boxes. With all three
    // on, both are checked and locked; with scaling off, say, both are cleared and left for the
    // user to choose. Each run overwrites their earlier state, including what SetDropMode put
    // there.
    const bool allThree = m_chMotion->isChecked() && m_chRotation->isChecked() && m_chScaling->isChecked();
    // Neither box is connected to this slot, so setting them does not call it again.
    m_chPivotPath->setChecked(allThree);
    m_chVelocity->setChecked(allThree);
    m_chPivotPath->setEnabled(!allThree);
    m_chVelocity->setEnabled(!allThree);
}
