/*
 * Shows the current peg's static transformation and settings, and turns each edit into one peg
 * command. Refresh copies the peg's attributes into the unit-aware fields and the check boxes, and
 * UpdateData moves values between those fields and the line edits in either direction. When an
 * edit loses focus, the sender's object name picks both the field to compare and the kind of
 * command; the check boxes and pivot buttons send theirs directly. ExecutePegCommand is the one
 * way out to the document. FinishCreate has to run before the other methods, since it looks up the
 * widgets they use.
 */
#include "app/scenepanels/CPegTabDlg.h"

#include "app/views/signalBlocker.h"
#include "document/motion/CCatmullCurve.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "uikit/dialogs/UI_DialogController.h"
#include "uikit/widgets/UI_WidgetFactory.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

// Limits the magnitude and keeps the sign: 12000 becomes 9999 and -12000 becomes -9999, so a
// mirrored scale stays mirrored.
double CPegTabDlg_ClampScale(double value)
{
    return std::clamp(value, -CPegTabDlg::kScaleLimit, CPegTabDlg::kScaleLimit);
}

} // namespace

CPegTabDlg::CPegTabDlg(QWidget* parent, const char* name) : SP_ScenePanelDlg(parent, name) {}

void CPegTabDlg::RegisterWidget()
{
    UI_WidgetFactory::GetInstance()->Register(
        QStringLiteral("CPegTabDlg"),
        [](QWidget* parent, const char* name) -> QWidget* { return new CPegTabDlg(parent, name); });
}

// Object names given here must match the form. Those of the line edits are also compared in
// IsDataChanged and OnEditLostFocus, so renaming one means changing all three places.
void CPegTabDlg::FinishCreate()
{
    UI_DialogController::LoadToolTips(this);
    SetAxisIcon(FormChild<QLabel>("NS"), "NS", false);
    SetAxisIcon(FormChild<QLabel>("EW"), "EW", false);
    m_scaleNSEdit = FormChild<QLineEdit>("scaleNS");
    m_scaleEWEdit = FormChild<QLineEdit>("scaleEW");
    m_rotationEdit = FormChild<QLineEdit>("rotation");
    m_skewEdit = FormChild<QLineEdit>("skewing");
    m_propScale = FormChild<QCheckBox>("propScale");
    m_constantZ = FormChild<QCheckBox>("constantZ");
    m_groupOnExport = FormChild<QCheckBox>("groupOnExport");
    m_addCompositeForGroup = FormChild<QCheckBox>("addCompositeForGroup");
    m_pivotApplyToScaling = FormChild<QButtonGroup>("pivotApplyToScaling");
    m_nameLabel = FormChild<QLabel>("name");
    m_startLabel = FormChild<QLabel>("start");
    m_durationLabel = FormChild<QLabel>("duration");
    m_loopedLabel = FormChild<QLabel>("looped");

    // The form cannot number the buttons of a group: the pivot stays out of scaling (0) or applies to it (1).
    m_pivotApplyToScaling->setId(FormChild<QAbstractButton>("pivotNotScaling"), 0);
    m_pivotApplyToScaling->setId(FormChild<QAbstractButton>("pivotScaling"), 1);
    // idClicked follows a click by the user and not setChecked, so showing the peg's setting does
    // not send a command.
    connect(m_pivotApplyToScaling, &QButtonGroup::idClicked, this, &CPegTabDlg::OnTogglePivotAppliesToScaling);

    for (GUT_Angle* angle : {&m_Rotation, &m_Skew}) {
        angle->SetUnit(UT_Angle::eDegrees);
        angle->ShowUnit(true);
        angle->InputValue(UT_String("0.00"));
    }
    // The scales start at zero only until the first Refresh puts the peg's own values in.
    for (GUT_Number* scale : {&m_ScaleEW, &m_ScaleNS}) {
        scale->SetUnit(UT_Number::eDecimalNumber);
        scale->InputValue(UT_String("0.00"));
    }
    m_StartFrame = 0;
    m_Duration = 0;
    m_startLabel->setText(QString::number(m_StartFrame));
    m_durationLabel->setText(QString::number(m_Duration));
    UpdateFieldUnits();
    UI_DialogController::CorrectCustomFont(this);
    KeepOutOfTheWindowSize();
}

// Rotation shows its unit by the showUnits preference, on by default, while skew shows it
// regardless. Refresh calls this each time, so a changed preference takes effect at the next
// refresh.
void CPegTabDlg::UpdateFieldUnits()
{
    m_Rotation.ShowUnit(UnitPreference("showUnits", 1) != 0);
    m_Skew.ShowUnit(true);
    ApplyAngleUnit(m_Rotation, true);
    ApplyAngleUnit(m_Skew, true);
}

void CPegTabDlg::UpdateData(bool fromWidgets)
{
    if (fromWidgets) {
        ReadField(m_rotationEdit, m_Rotation);
        ReadField(m_skewEdit, m_Skew);
        ReadField(m_scaleEWEdit, m_ScaleEW);
        ReadField(m_scaleNSEdit, m_ScaleNS);
    } else {
        ShowField(m_rotationEdit, m_Rotation);
        ShowField(m_skewEdit, m_Skew);
        ShowField(m_scaleEWEdit, m_ScaleEW);
        ShowField(m_scaleNSEdit, m_ScaleNS);
    }
}

// Loads everything from the peg and sends no command. Without a current peg, or before
// FinishCreate has found the labels, it leaves the tab and m_Peg as they are.
void CPegTabDlg::Refresh()
{
    AS_PegLevelObj* peg = AS_GlobalCellIteratorObservable.GetCurrentPegLevelPtr();
    if (peg == nullptr || m_nameLabel == nullptr)
        return;
    // Stored before the display work because ShowLoop reads m_Peg.
    m_Peg = peg;
    UpdateFieldUnits();
    const AS_CommonPegLevel::Attributes& statics = peg->GetPegCommon()->GetAttributes();

    m_nameLabel->setText(peg->GetDecoratedLevelName().ToQString());
    // The document counts frames from 0 and the tab from 1: a peg starting at frame 0 shows 1.
    m_StartFrame = peg->GetStartFrame() + 1;
    m_Duration = peg->GetPegDuration();
    m_startLabel->setText(QString::number(m_StartFrame));
    m_durationLabel->setText(QString::number(m_Duration));
    m_Rotation.SetValue(statics.staticRotation, UT_Angle::eDegrees);
    m_Skew.SetValue(statics.staticSkewing, UT_Angle::eDegrees);
    ShowLoop();
    {
        // Signals are held back while a stored value is shown, so that the change is not taken for
        // an edit.
        const auto blocker = signalBlocker(m_pivotApplyToScaling);
        m_pivotApplyToScaling->button(statics.pivotAppliesToScaling ? 1 : 0)->setChecked(true);
    }
    m_ScaleNS.SetValue(statics.staticScale.GetNS());
    m_ScaleEW.SetValue(statics.staticScale.GetEW());
    {
        const auto blocker = signalBlocker(m_propScale);
        m_propScale->setChecked(statics.proportionalScaling);
    }
    // With proportional scaling the north-south scale is the one to type in, and the other edit
    // only follows it.
    m_scaleEWEdit->setEnabled(!statics.proportionalScaling);
    {
        // A missing motion path and a path of another type both give a null curve here, and the
        // box is then shown unchecked.
        const auto* curve = dynamic_cast<const CCatmullCurve*>(statics.motionPath.Get());
        const auto blocker = signalBlocker(m_constantZ);
        m_constantZ->setChecked(curve != nullptr && curve->IsConstantZ());
    }
    // The two export settings of the peg are shown like every other one, so that a click never sets what is
    // already set or hides what the peg holds.
    {
        const auto exportBlocker = signalBlocker(m_groupOnExport);
        const auto compositeBlocker = signalBlocker(m_addCompositeForGroup);
        m_groupOnExport->setChecked(peg->GetAttributes().runtimeFlagA);
        m_addCompositeForGroup->setChecked(peg->GetAttributes().runtimeFlagB);
    }
    // The fields set above reach the line edits only here, so this has to follow the last
    // SetValue.
    UpdateData(false);
}

void CPegTabDlg::ShowLoop()
{
    if (m_Peg->GetLoopFlag()) {
        const UT_String format(PanelText("IDS_SUI_LOOP_OVER"));
        m_loopedLabel->setText(UT_FormatMessage(format.utf8().c_str(), m_Peg->Range()).ToQString());
    } else {
        m_loopedLabel->setText(PanelText("IDS_SUI_NOT_LOOP"));
    }
}

bool CPegTabDlg::IsDataChanged(const QString& name)
{
    const auto degrees = [](const GUT_Angle& field) { return field.GetValue(UT_Angle::eDegrees); };
    const auto plain = [](const GUT_Number& field) { return field.GetValue(); };
    if (name == QLatin1String("rotation"))
        return ChangedOnRead(m_Rotation, degrees);
    if (name == QLatin1String("skewing"))
        return ChangedOnRead(m_Skew, degrees);
    if (name == QLatin1String("scaleNS"))
        return ChangedOnRead(m_ScaleNS, plain);
    if (name == QLatin1String("scaleEW"))
        return ChangedOnRead(m_ScaleEW, plain);
    // An unknown or empty name counts as unchanged, which makes OnEditLostFocus restore the
    // display instead of sending a command.
    return false;
}

void CPegTabDlg::OnEditLostFocus()
{
    const QObject* source = sender();
    const QString name = source != nullptr ? source->objectName() : QString();
    // Redisplaying an unchanged field also puts its text back into the field's own format.
    if (m_Peg == nullptr || !IsDataChanged(name)) {
        UpdateData(false);
        return;
    }
    using Cmd = DC_UpdatePegCommand;
    // Angles go out in degrees whatever unit is displayed. Only the scales are clamped to
    // kScaleLimit.
    if (name == QLatin1String("rotation"))
        ExecutePegCommand(Cmd::eStaticRotation, m_Rotation.GetValue(UT_Angle::eDegrees), false);
    else if (name == QLatin1String("skewing"))
        ExecutePegCommand(Cmd::eStaticSkew, m_Skew.GetValue(UT_Angle::eDegrees), false);
    else if (name == QLatin1String("scaleNS"))
        ExecutePegCommand(Cmd::eStaticScaleNS, CPegTabDlg_ClampScale(m_ScaleNS.GetValue()), false);
    else if (name == QLatin1String("scaleEW"))
        ExecutePegCommand(Cmd::eStaticScaleEW, CPegTabDlg_ClampScale(m_ScaleEW.GetValue()), false);
}

void CPegTabDlg::OnPropScaling(bool on)
{
    m_scaleEWEdit->setEnabled(!on);
    if (m_Peg == nullptr)
        return;
    // Switching proportions off sends the peg's present east-west scale along, for example 1.5,
    // and switching them on sends 0.0 with the flag set.
    const double ew = m_Peg->GetPegCommon()->GetAttributes().staticScale.GetEW();
    ExecutePegCommand(DC_UpdatePegCommand::eKeepProportions, on ? 0.0 : ew, on);
}

// Mirrors the typed text into the disabled east-west edit as the user types. Only the widget
// changes: m_ScaleEW keeps its value until the edits are next read, and no command is sent.
void CPegTabDlg::OnChangeScaleNS(const QString& text)
{
    if (m_propScale->isChecked()) {
        const auto blocker = signalBlocker(m_scaleEWEdit);
        m_scaleEWEdit->setText(text);
    }
}

// This and the next two settings travel in the flag, so their value is just 0.0.
void CPegTabDlg::OnGroupOnExport(bool on)
{
    ExecutePegCommand(DC_UpdatePegCommand::eGroupOnExport, 0.0, on);
}

void CPegTabDlg::OnAddCompositeForGroup(bool on)
{
    ExecutePegCommand(DC_UpdatePegCommand::eAddCompositeForGroup, 0.0, on);
}

void CPegTabDlg::OnTogglePivotAppliesToScaling(int id)
{
    // The ids are those set in FinishCreate: 1 means the pivot applies to scaling.
    ExecutePegCommand(DC_UpdatePegCommand::ePivotAppliesToScaling, 0.0, id == 1);
}

void CPegTabDlg::OnConstantZ()
{
    UpdateData(true);
    ExecutePegCommand(DC_UpdatePegCommand::eConstantZ, 0.0, m_constantZ->isChecked());
}

void CPegTabDlg::ExecutePegCommand(DC_UpdatePegCommand::enPegDataType kind, double value, bool flag)
{
    // Without a peg, an animation set or a current dope sheet there is nothing to address the
    // command to, and the edit is dropped silently.
    if (m_Peg == nullptr || m_AnimationSet == nullptr || m_AnimationSet->GetCurrentDopeSheet() == nullptr)
        return;
    DC_UpdatePegCommand::stPegData_t record;
    record.value = value;
    record.flagA = flag ? 1 : 0;
    DC_UpdatePegCommand command(m_AnimationSet, m_Peg->GetLevelId(), kind, record,
                                m_AnimationSet->GetCurrentDopeSheet()->GetId());
    Execute(command, command.GetLabel());
}
