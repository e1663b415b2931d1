/*
 * Shows the choices for a paste as check boxes and passes them to the caller. The constructor
 * fills the boxes from static flags, which outlive the dialog, and each click refreshes the OK
 * button. On Accept the boxes go into the flags and then the flags into the caller's spec, while
 * Reject stops after the flags. One pivot flag serves two boxes, and the peg's attributes decide
 * which of them counts.
 */
#include "app/sceneplanning/CPasteSpecialDlg.h"

#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "foundation/config/config.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/widgets/UI_OKCancelButtons.h"

#include <QCheckBox>
#include <QDialog>

#include <stdexcept>
#include <string>

// A run starts with motion, rotation and scale on, and with tension, continuity, bias and pivot
// off. The flags belong to the class, so what one dialog leaves in them is where the next one
// starts.
bool CPasteSpecialDlg::m_shouldPasteMotionX = true;
bool CPasteSpecialDlg::m_shouldPasteMotionY = true;
bool CPasteSpecialDlg::m_shouldPasteMotionZ = true;
bool CPasteSpecialDlg::m_shouldPasteTension = false;
bool CPasteSpecialDlg::m_shouldPasteContinuity = false;
bool CPasteSpecialDlg::m_shouldPasteBias = false;
bool CPasteSpecialDlg::m_shouldPastePivotPoint = false;
bool CPasteSpecialDlg::m_shouldPasteRotation = true;
bool CPasteSpecialDlg::m_shouldPasteScaleX = true;
bool CPasteSpecialDlg::m_shouldPasteScaleY = true;

CPasteSpecialDlg::CPasteSpecialDlg(SP_SplinePointPasteSpec& spec, AS_PegLevelObj* peg, bool lockedInTime,
                                   QWidget* parent)
    : UI_DialogController(nullptr, "CPasteSpecialDlg"), m_peg(peg), m_lockedInTime(lockedInTime), m_spec(spec)
{
    // The form has to be loaded before the first Box call, which searches it.
    LoadDialog("forms/SUI_PasteSpecialDlg.ui", parent, true);
    m_chMotionEW = Box("m_chMotionEW", "IDS_WHATSTHIS_PASTESPECIAL_EW");
    m_chMotionNS = Box("m_chMotionNS", "IDS_WHATSTHIS_PASTESPECIAL_NS");
    m_chMotionFB = Box("m_chMotionFB", "IDS_WHATSTHIS_PASTESPECIAL_FB");
    m_chMotionTension = Box("m_chMotionTension", "IDS_WHATSTHIS_PASTESPECIAL_TENSION");
    m_chMotionContinuity = Box("m_chMotionContinuity", "IDS_WHATSTHIS_PASTESPECIAL_CONTINUITY");
    m_chMotionBias = Box("m_chMotionBias", "IDS_WHATSTHIS_PASTESPECIAL_BIAS");
    m_chMotionEW->setChecked(m_shouldPasteMotionX);
    m_chMotionNS->setChecked(m_shouldPasteMotionY);
    m_chMotionFB->setChecked(m_shouldPasteMotionZ);
    m_chMotionTension->setChecked(m_shouldPasteTension);
    m_chMotionContinuity->setChecked(m_shouldPasteContinuity);
    m_chMotionBias->setChecked(m_shouldPasteBias);

    m_chRotationAngle = Box("m_chRotationAngle", "IDS_WHATSTHIS_PASTESPECIAL_ANGLE");
    m_chRotationPivot = Box("m_chRotationPivot", "IDS_WHATSTHIS_PASTESPECIAL_ROTATIONPIVOT");
    m_chScaleNS = Box("m_chScaleNS", "IDS_WHATSTHIS_PASTESPECIAL_SCALENS");
    m_chScaleEW = Box("m_chScaleEW", "IDS_WHATSTHIS_PASTESPECIAL_SCALEEW");
    m_chScalePivot = Box("m_chScalePivot", "IDS_WHATSTHIS_PASTESPECIAL_SCALEPIVOT");
    if (!lockedInTime) {
        // A point free in time has no frame of its own at which to key the other functions.
        for (QCheckBox* box : {m_chRotationAngle, m_chRotationPivot, m_chScaleNS, m_chScaleEW, m_chScalePivot})
            box->setEnabled(false);
        // The flags of these functions are dropped too, so a choice made for an earlier locked
        // point does not come back.
        m_shouldPasteScaleY = m_shouldPastePivotPoint = m_shouldPasteRotation = m_shouldPasteScaleX = false;
    } else {
        // If the pivot applies to scaling, the pivot box beside rotation is disabled and the one
        // beside scale shows the shared pivot flag; otherwise the two swap roles.
        bool const scaling = PivotAppliesToScaling();
        (scaling ? m_chRotationPivot : m_chScalePivot)->setEnabled(false);
        (scaling ? m_chScalePivot : m_chRotationPivot)->setChecked(m_shouldPastePivotPoint);
        m_chRotationAngle->setChecked(m_shouldPasteRotation);
        m_chScaleEW->setChecked(m_shouldPasteScaleX);
        m_chScaleNS->setChecked(m_shouldPasteScaleY);
    }
    m_buttons = InstallOKCancelButtons(UT_String("m_OKCancelButtons"));
    // Setting a box from code does not emit clicked, so the OK button has not followed the boxes
    // yet. This has to come after the buttons are installed.
    AdjustControls();
}

QCheckBox* CPasteSpecialDlg::Box(char const* name, char const* whatsThisKey)
{
    auto* box = Dialog()->findChild<QCheckBox*>(QString::fromLatin1(name));
    // A missing box ends the construction, which is why the other methods use the box pointers
    // without a null check.
    if (!box)
        throw std::runtime_error(std::string("The paste special form lacks its box ") + name + ".");
    // The name is held in a local string so that the pointer from c_str stays valid during the
    // lookup.
    std::string const table = config::GetContextHelpName().utf8();
    box->setWhatsThis(UT_LoadString(UT_String(whatsThisKey), table.c_str()).ToQString());
    connect(box, &QCheckBox::clicked, this, &CPasteSpecialDlg::onChClicked);
    return box;
}

bool CPasteSpecialDlg::PivotAppliesToScaling() const
{
    // Without a peg or its common data the answer is false, which puts the pivot beside rotation.
    AS_CommonPegLevel* common = m_peg ? m_peg->GetPegCommon() : nullptr;
    return common && common->GetAttributes().pivotAppliesToScaling;
}

bool CPasteSpecialDlg::IsDataValid() const
{
    for (QCheckBox const* box :
         {m_chMotionEW, m_chMotionNS, m_chMotionFB, m_chMotionTension, m_chMotionContinuity, m_chMotionBias,
          m_chRotationAngle, m_chRotationPivot, m_chScaleNS, m_chScaleEW, m_chScalePivot})
        if (box->isChecked())
            return true;
    return false;
}

void CPasteSpecialDlg::AdjustControls()
{
    if (m_buttons)
        m_buttons->EnableBtnOK(IsDataValid());
}

void CPasteSpecialDlg::onChClicked()
{
    AdjustControls();
}

void CPasteSpecialDlg::saveIntoStatic()
{
    m_shouldPasteMotionX = m_chMotionEW->isChecked();
    m_shouldPasteMotionY = m_chMotionNS->isChecked();
    m_shouldPasteMotionZ = m_chMotionFB->isChecked();
    m_shouldPasteTension = m_chMotionTension->isChecked();
    m_shouldPasteContinuity = m_chMotionContinuity->isChecked();
    m_shouldPasteBias = m_chMotionBias->isChecked();
    // The same test as in the constructor picks the box, so the flag is read from the one it was
    // shown in.
    m_shouldPastePivotPoint = (PivotAppliesToScaling() ? m_chScalePivot : m_chRotationPivot)->isChecked();
    m_shouldPasteRotation = m_chRotationAngle->isChecked();
    m_shouldPasteScaleX = m_chScaleEW->isChecked();
    m_shouldPasteScaleY = m_chScaleNS->isChecked();
}

void CPasteSpecialDlg::OutputData()
{
    m_spec.motionX = m_shouldPasteMotionX;
    m_spec.motionY = m_shouldPasteMotionY;
    m_spec.motionZ = m_shouldPasteMotionZ;
    m_spec.tension = m_shouldPasteTension;
    m_spec.continuity = m_shouldPasteContinuity;
    m_spec.bias = m_shouldPasteBias;
    m_spec.pivotPoint = m_shouldPastePivotPoint;
    m_spec.rotation = m_shouldPasteRotation;
    m_spec.scaleX = m_shouldPasteScaleX;
    m_spec.scaleY = m_shouldPasteScaleY;
}

void CPasteSpecialDlg::Accept()
{
    // Returning before anything is stored leaves the flags and the caller's spec as they were when
    // no box is checked.
    if (!IsDataValid())
        return;
    saveIntoStatic();
    OutputData();
    UI_DialogController::Accept();
}

void CPasteSpecialDlg::Reject()
{
    saveIntoStatic();
    UI_DialogController::Reject();
}
