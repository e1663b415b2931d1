/*
 * Shows the current camera's values and turns each finished edit into a camera command. Refresh
 * carries values from the camera into number fields, which handle the units, and from there into
 * the line edits; when an edit loses focus the path runs back, from text to field to command
 * record. FinishCreate has to run first, as it finds the widgets the other methods use. The camera
 * kept by the last successful Refresh is the one that later edits address.
 */
#include "app/scenepanels/CCameraTabDlg.h"

#include "app/views/signalBlocker.h"
#include "document/motion/CFunctionBase.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "uikit/dialogs/UI_DialogController.h"
#include "uikit/widgets/UI_WidgetFactory.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>

CCameraTabDlg::CCameraTabDlg(QWidget* parent, const char* name) : SP_ScenePanelDlg(parent, name) {}

void CCameraTabDlg::RegisterWidget()
{
    UI_WidgetFactory::GetInstance()->Register(
        QStringLiteral("CCameraTabDlg"),
        [](QWidget* parent, const char* name) -> QWidget* { return new CCameraTabDlg(parent, name); });
}

void CCameraTabDlg::FinishCreate()
{
    UI_DialogController::LoadToolTips(this);
    SetAxisIcon(FormChild<QLabel>("NS"), "NS", true);
    SetAxisIcon(FormChild<QLabel>("EW"), "EW", true);
    SetAxisIcon(FormChild<QLabel>("FB"), "FB", true);
    m_offsetNSEdit = FormChild<QLineEdit>("offsetNS");
    m_offsetEWEdit = FormChild<QLineEdit>("offsetEW");
    m_offsetFBEdit = FormChild<QLineEdit>("offsetFB");
    m_staticFOVEdit = FormChild<QLineEdit>("staticFOV");
    m_buttonGroup = FormChild<QButtonGroup>("buttonGroup");
    m_nameLabel = FormChild<QLabel>("name");
    m_resolutionLabel = FormChild<QLabel>("resolution");

    // The form cannot number a group's buttons: 0 is the static angle, 1 the animated function.
    m_buttonGroup->setId(FormChild<QAbstractButton>("fovStatic"), 0);
    m_buttonGroup->setId(FormChild<QAbstractButton>("fovAnimated"), 1);
    // idClicked comes from a click and not from setChecked(), so it reports the user's choice; the
    // id it carries is the 0 or 1 set above.
    connect(m_buttonGroup, &QButtonGroup::idClicked, this, &CCameraTabDlg::OnChangeFOVType);

    const std::pair<GUT_Coordinate*, UT_Coordinate::Units> offsets[] = {
        {&m_OffsetEW, UT_Coordinate::eFieldsEastWest},
        {&m_OffsetFB, UT_Coordinate::eFieldsFrontBack},
        {&m_OffsetNS, UT_Coordinate::eFieldsNorthSouth},
    };
    for (const auto& [field, unit] : offsets) {
        field->SetUnit(unit);
        field->InputValue(UT_String("0.00"));
    }
    m_StaticFOV.SetUnit(UT_Angle::eDegrees);
    m_StaticFOV.ShowUnit(true);
    m_StaticFOV.InputValue(UT_String("0.00"));
    UpdateFieldUnits();
    UI_DialogController::CorrectCustomFont(this);
    KeepOutOfTheWindowSize();
}

// Runs at creation and again on each Refresh that finds a camera, so changed unit preferences
// reach the tab without rebuilding it.
void CCameraTabDlg::UpdateFieldUnits()
{
    const bool showUnits = UnitPreference("showUnits", 1) != 0;
    for (GUT_Coordinate* field : {&m_OffsetEW, &m_OffsetNS, &m_OffsetFB})
        field->ShowUnit(showUnits);
    ApplyCoordinateUnit(m_OffsetEW, UT_Coordinate::eFieldsEastWest);
    ApplyCoordinateUnit(m_OffsetNS, UT_Coordinate::eFieldsNorthSouth);
    ApplyCoordinateUnit(m_OffsetFB, UT_Coordinate::eFieldsFrontBack);
    ApplyAngleUnit(m_StaticFOV, false);
}

// Moves all four values at once in either direction. Reading overwrites the fields with whatever
// the edits hold, so a field set from code must be shown before the next read or its new value is
// lost; SetOffset and SetStaticAngle do this themselves.
void CCameraTabDlg::UpdateData(bool fromWidgets)
{
    if (fromWidgets) {
        ReadField(m_offsetEWEdit, m_OffsetEW);
        ReadField(m_offsetNSEdit, m_OffsetNS);
        ReadField(m_offsetFBEdit, m_OffsetFB);
        ReadField(m_staticFOVEdit, m_StaticFOV);
    } else {
        ShowField(m_offsetEWEdit, m_OffsetEW);
        ShowField(m_offsetNSEdit, m_OffsetNS);
        ShowField(m_offsetFBEdit, m_OffsetFB);
        ShowField(m_staticFOVEdit, m_StaticFOV);
    }
}

void CCameraTabDlg::SetName(const UT_String& name)
{
    m_nameLabel->setText(name.ToQString());
}

void CCameraTabDlg::SetResolution(int width, int height)
{
    const UT_String format(PanelText("IDS_SUI_RESOLUTION"));
    m_resolutionLabel->setText(UT_FormatMessage(format.utf8().c_str(), width, height).ToQString());
}

// Reads the edits first, so the result is what the user has typed, turned into world units
// whatever unit the field displays.
double CCameraTabDlg::GetOffset(GUT_Coordinate& field)
{
    UpdateData(true);
    return field.GetValue(UT_Coordinate::eWorldUnits);
}

void CCameraTabDlg::SetOffset(GUT_Coordinate& field, double value)
{
    field.SetValue(value, UT_Coordinate::eWorldUnits);
    UpdateData(false);
}

double CCameraTabDlg::GetOffsetNS()
{
    return GetOffset(m_OffsetNS);
}
double CCameraTabDlg::GetOffsetEW()
{
    return GetOffset(m_OffsetEW);
}
double CCameraTabDlg::GetOffsetFB()
{
    return GetOffset(m_OffsetFB);
}
void CCameraTabDlg::SetOffsetNS(double value)
{
    SetOffset(m_OffsetNS, value);
}
void CCameraTabDlg::SetOffsetEW(double value)
{
    SetOffset(m_OffsetEW, value);
}
void CCameraTabDlg::SetOffsetFB(double value)
{
    SetOffset(m_OffsetFB, value);
}

double CCameraTabDlg::GetStaticAngle()
{
    UpdateData(true);
    return m_StaticFOV.GetValue(UT_Angle::eDegrees);
}

void CCameraTabDlg::SetStaticAngle(double degrees)
{
    m_StaticFOV.SetValue(degrees, UT_Angle::eDegrees);
    UpdateData(false);
}

void CCameraTabDlg::Refresh()
{
    AS_CameraLevelObj* camera = AS_GlobalCellIteratorObservable.GetCurrentCameraLevelPtr();
    // The name label is null until FinishCreate has run, so this also covers a refresh that comes
    // too early.
    if (camera == nullptr || m_nameLabel == nullptr)
        return;
    m_Camera = camera;
    // Units are settled before the values go in, so that the setters below write their text in the
    // current unit.
    UpdateFieldUnits();
    SetName(camera->GetDecoratedLevelName());
    SetResolution(static_cast<int>(camera->GetWidth()), static_cast<int>(camera->GetHeight()));
    SetOffsetNS(camera->GetOffsetNS());
    SetOffsetEW(camera->GetOffsetEW());
    SetOffsetFB(camera->GetOffsetFB());
    SetStaticAngle(camera->GetFOVValue());
    {
        // The group's signals are held while the camera's mode is shown, so that displaying it is
        // not taken for a choice. The lookup relies on the ids given in FinishCreate; without them
        // button() would find nothing for 0 or 1.
        const auto blocker = signalBlocker(m_buttonGroup);
        m_buttonGroup->button(camera->IsConstantFOV() ? 0 : 1)->setChecked(true);
    }
    m_staticFOVEdit->setEnabled(camera->IsConstantFOV());
}

bool CCameraTabDlg::IsDataChanged(const QString& name)
{
    // Offsets are judged in world units and the angle in degrees, so the comparison works on
    // values and not on the way the text is written. A name that belongs to none of the four edits
    // counts as unchanged.
    const auto world = [](const GUT_Coordinate& field) { return field.GetValue(UT_Coordinate::eWorldUnits); };
    const std::pair<const char*, GUT_Coordinate*> offsets[] = {
        {"offsetEW", &m_OffsetEW}, {"offsetNS", &m_OffsetNS}, {"offsetFB", &m_OffsetFB}};
    for (const auto& [fieldName, field] : offsets) {
        if (name == QLatin1String(fieldName))
            return ChangedOnRead(*field, world);
    }
    if (name == QLatin1String("staticFOV"))
        return ChangedOnRead(m_StaticFOV, [](const GUT_Angle& field) { return field.GetValue(UT_Angle::eDegrees); });
    return false;
}

void CCameraTabDlg::OnEditLostFocus()
{
    const QObject* source = sender();
    const QString name = source != nullptr ? source->objectName() : QString();
    // Without a camera the typed text is not even read, and the edits go back to the values in the
    // fields. An unchanged value is written out again too, which puts the text back in the field's
    // own form. A call without a sender has an empty name and ends here as well.
    if (m_Camera == nullptr || !IsDataChanged(name)) {
        UpdateData(false);
        return;
    }
    // A move carries the whole position, so the record starts from the camera's own offsets and
    // only the edited axis is replaced. With EW 1, NS 2, FB 0 and NS edited to 3, the record holds
    // 1, 3, 0.
    DC_UpdateCameraCommand::stCAMERA_DATA_t record;
    record.offsetEW = m_Camera->GetOffsetEW();
    record.offsetNS = m_Camera->GetOffsetNS();
    record.offsetFB = m_Camera->GetOffsetFB();
    if (name == QLatin1String("offsetEW")) {
        record.offsetEW = GetOffsetEW();
        SetOffsetEW(record.offsetEW);
    } else if (name == QLatin1String("offsetNS")) {
        record.offsetNS = GetOffsetNS();
        SetOffsetNS(record.offsetNS);
    } else if (name == QLatin1String("offsetFB")) {
        record.offsetFB = GetOffsetFB();
        SetOffsetFB(record.offsetFB);
    } else {
        // Only the static angle can get here, since IsDataChanged refuses other names. The
        // camera's present mode goes along so that a new angle does not switch it.
        const double angle = GetStaticAngle();
        SetStaticAngle(angle);
        ExecuteCameraCommand(DC_UpdateCameraCommand::eZoom, ZoomRecord(angle, m_Camera->IsConstantFOV()), nullptr);
        return;
    }
    ExecuteCameraCommand(DC_UpdateCameraCommand::eMove, record, nullptr);
}

void CCameraTabDlg::OnChangeFOVType(int id)
{
    if (m_Camera == nullptr)
        return;
    const bool staticAngle = id == 0;
    // Clicking the mode the camera already has produces no command.
    if (m_Camera->IsConstantFOV() == staticAngle)
        return;
    m_staticFOVEdit->setEnabled(staticAngle);
    const UT_String label(PanelText("IDS_SUI_CAMERA_MODE"));
    // The angle in the edit is sent for both modes, also when switching to the animated function.
    ExecuteCameraCommand(DC_UpdateCameraCommand::eZoom, ZoomRecord(GetStaticAngle(), staticAngle), &label);
}

DC_UpdateCameraCommand::stCAMERA_DATA_t CCameraTabDlg::ZoomRecord(double degrees, bool staticAngle) const
{
    DC_UpdateCameraCommand::stCAMERA_DATA_t record;
    record.value = degrees;
    record.flagA = staticAngle ? 1 : 0;
    CFunctionBase* function = m_Camera->GetFOVFunctionBox().Get();
    // release() leaves the copy as a raw pointer in the record, so whoever receives the record
    // must pass it on or delete it. A camera without a function gives null.
    record.function = function != nullptr ? function->Duplicate(true).release() : nullptr;
    return record;
}

void CCameraTabDlg::ExecuteCameraCommand(DC_UpdateCameraCommand::enCameraDataType kind,
                                         const DC_UpdateCameraCommand::stCAMERA_DATA_t& record, const UT_String* label)
{
    // No command will take the record here, so the function copy is deleted on the spot; deleting
    // null does nothing. The callers have already made sure that m_Camera is set, which the code
    // below depends on.
    if (m_AnimationSet == nullptr || m_AnimationSet->GetCurrentDopeSheet() == nullptr) {
        delete record.function;
        return;
    }
    DC_UpdateCameraCommand command(m_AnimationSet, m_Camera->GetLevelId(), kind, record,
                                   m_AnimationSet->GetCurrentDopeSheet()->GetId());
    Execute(command, label != nullptr ? *label : command.GetLabel());
}
