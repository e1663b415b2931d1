/*
 * Shows the current element's position, pivots, rotation, scales and type, and turns each change
 * into an element command. The seven coordinate edits are driven by one table whose entries tie a
 * widget name to its unit, its command kind and its number field; rotation and the two scales are
 * handled beside it. Refresh fills the fields from the element and then writes them to the widgets
 * in one go. A finished edit is read back into its field, compared, and sent for the element that
 * Refresh last kept.
 */
#include "app/scenepanels/CElementTabDlg.h"

#include "app/views/signalBlocker.h"
#include "document/motion/SP_Utils.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "uikit/dialogs/UI_DialogController.h"
#include "uikit/widgets/UI_WidgetFactory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

using CElementTabDlg_Cmd = DC_UpdateElementCommand;

// Used both when comparing a scale and when recording it, so a typed value beyond the limit counts
// as the limit itself in both places. Negative scales are allowed down to the same size.
double CElementTabDlg_ClampScale(double value)
{
    return std::clamp(value, -CElementTabDlg::kScaleLimit, CElementTabDlg::kScaleLimit);
}

// The element's value of a coordinate edit, in world units.
double CElementTabDlg_ModelValue(const AS_BaseLevelElement& element, CElementTabDlg_Cmd::enElementDataType kind,
                                 const char* name)
{
    // The axis is the last two letters of the name: "rotPivotEW" has 10 characters, so the pointer
    // moves 8 on and leaves "EW". A name in the table must therefore end in its axis.
    const QLatin1String axis(name + std::char_traits<char>::length(name) - 2);
    // Both rotation pivot kinds read the same point and the axis picks the part. Any kind not
    // named here falls through to the scale pivot.
    const C3DPoint& point = kind == CElementTabDlg_Cmd::eMove              ? element.GetOffset()
                            : kind == CElementTabDlg_Cmd::eRotationPivotNS ? element.GetRotationPivot()
                            : kind == CElementTabDlg_Cmd::eRotationPivotEW ? element.GetRotationPivot()
                                                                           : element.GetScalePivot();
    // EW is x, NS is y, and anything else, here FB, is z.
    return axis == QLatin1String("EW") ? point.GetX() : axis == QLatin1String("NS") ? point.GetY() : point.GetZ();
}

} // namespace

// Each name serves as the key for finding the edit in the form, for matching the sender of an edit
// and for telling the axis. The three offsets must stay first, because Refresh enables them by
// index. A pivot has a command kind for each axis, while the offsets share one move.
CElementTabDlg::CElementTabDlg(QWidget* parent, const char* name)
    : SP_ScenePanelDlg(parent, name),
      m_coordinates{{
          {"offsetNS", UT_Coordinate::eFieldsNorthSouth, CElementTabDlg_Cmd::eMove, {}},
          {"offsetEW", UT_Coordinate::eFieldsEastWest, CElementTabDlg_Cmd::eMove, {}},
          {"offsetFB", UT_Coordinate::eFieldsFrontBack, CElementTabDlg_Cmd::eMove, {}},
          {"rotPivotEW", UT_Coordinate::eFieldsEastWest, CElementTabDlg_Cmd::eRotationPivotEW, {}},
          {"rotPivotNS", UT_Coordinate::eFieldsNorthSouth, CElementTabDlg_Cmd::eRotationPivotNS, {}},
          {"scalePivotEW", UT_Coordinate::eFieldsEastWest, CElementTabDlg_Cmd::eScalingPivotEW, {}},
          {"scalePivotNS", UT_Coordinate::eFieldsNorthSouth, CElementTabDlg_Cmd::eScalingPivotNS, {}},
      }}
{
}

void CElementTabDlg::RegisterWidget()
{
    UI_WidgetFactory::GetInstance()->Register(
        QStringLiteral("CElementTabDlg"),
        [](QWidget* parent, const char* name) -> QWidget* { return new CElementTabDlg(parent, name); });
}

void CElementTabDlg::FinishCreate()
{
    UI_DialogController::LoadToolTips(this);
    for (const char* axis : {"NS", "EW", "FB"})
        SetAxisIcon(FormChild<QLabel>(axis), axis, false);
    m_propScale = FormChild<QCheckBox>("propScale");
    for (Coordinate& coordinate : m_coordinates) {
        // The form needs a line edit of exactly this name for each entry in the table.
        coordinate.edit = FormChild<QLineEdit>(coordinate.name);
        coordinate.field.SetUnit(coordinate.axisUnit);
        coordinate.field.InputValue(UT_String("0.00"));
    }
    m_scaleNSEdit = FormChild<QLineEdit>("scaleNS");
    m_scaleEWEdit = FormChild<QLineEdit>("scaleEW");
    m_rotationEdit = FormChild<QLineEdit>("rotation");
    m_elementType = FormChild<QComboBox>("elementType");
    m_nameLabel = FormChild<QLabel>("elementName");
    m_startLabel = FormChild<QLabel>("elementStartFrame");
    m_durationLabel = FormChild<QLabel>("elementDuration");
    InitRotationAndScales(m_Rotation, m_ScaleEW, m_ScaleNS);
    UpdateFieldUnits();
    UI_DialogController::CorrectCustomFont(this);
    KeepOutOfTheWindowSize();
}

void CElementTabDlg::UpdateFieldUnits()
{
    const bool showUnits = UnitPreference("showUnits", 1) != 0;
    for (Coordinate& coordinate : m_coordinates) {
        coordinate.field.ShowUnit(showUnits);
        ApplyCoordinateUnit(coordinate.field, coordinate.axisUnit);
    }
    ApplyAngleUnit(m_Rotation, true);
}

// Handles every field in one direction per call. Refresh therefore sets all the fields before
// calling it once, instead of writing the edits value by value.
void CElementTabDlg::UpdateData(bool fromWidgets)
{
    for (Coordinate& coordinate : m_coordinates) {
        if (fromWidgets)
            ReadField(coordinate.edit, coordinate.field);
        else
            ShowField(coordinate.edit, coordinate.field);
    }
    if (fromWidgets) {
        ReadField(m_rotationEdit, m_Rotation);
        ReadField(m_scaleEWEdit, m_ScaleEW);
        ReadField(m_scaleNSEdit, m_ScaleNS);
    } else {
        ShowField(m_rotationEdit, m_Rotation);
        ShowField(m_scaleEWEdit, m_ScaleEW);
        ShowField(m_scaleNSEdit, m_ScaleNS);
    }
}

bool CElementTabDlg::CanBeTransformed(AS_BaseLevelElement* element)
{
    // The call needs this second result, but only the returned answer matters here.
    bool isLinkedChild = false;
    return !SP_Utils::HasPivotLinkedParent(element, isLinkedChild);
}

void CElementTabDlg::Refresh()
{
    AS_BaseLevelElement* element = AS_GlobalCellIteratorObservable.GetCurrentBaseLevelElementPtr();
    if (element == nullptr || m_nameLabel == nullptr)
        return;
    m_Element = element;
    UpdateFieldUnits();
    m_nameLabel->setText(element->GetDecoratedLevelName().ToQString());
    // The first frame is counted from 0 and shown from 1, while the duration is shown as it is: an
    // element starting at 0 with a range of 12 reads 1 and 12.
    m_startLabel->setText(QString::number(element->FirstFrame() + 1));
    m_durationLabel->setText(QString::number(element->Range()));
    {
        // setCurrentIndex() signals a change just as a user's choice does, so the signals are held
        // to keep a refresh from issuing a command. The combo box rows must follow the order of
        // the element type values, as the type is used directly as the index. The check box below
        // is guarded for the same reason.
        const auto blocker = signalBlocker(m_elementType);
        m_elementType->setCurrentIndex(static_cast<int>(element->GetElementType()));
    }
    const bool proportional = element->IsProportionalScaling();
    {
        const auto blocker = signalBlocker(m_propScale);
        m_propScale->setChecked(proportional);
    }
    m_Rotation.SetValue(element->GetRotation(), UT_Angle::eDegrees);
    for (Coordinate& coordinate : m_coordinates) {
        coordinate.field.SetValue(CElementTabDlg_ModelValue(*element, coordinate.kind, coordinate.name),
                                  UT_Coordinate::eWorldUnits);
    }
    m_ScaleNS.SetValue(element->GetScaleNS());
    m_ScaleEW.SetValue(element->GetScaleEW());
    UpdateData(false);

    const bool transformable = CanBeTransformed(element);
    // Indexes 0 to 2 are the NS, EW and FB offsets of the table built in the constructor.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_rotationEdit, m_coordinates[0].edit, m_coordinates[1].edit,
                                                           m_coordinates[2].edit, m_scaleNSEdit, m_propScale})
        widget->setEnabled(transformable);
    // With proportional scaling on, the EW scale is closed to typing.
    m_scaleEWEdit->setEnabled(!proportional);
}

// Null means the name is not a coordinate, which the callers use to go on to rotation and scale.
// The pointer leads into the panel's own table, so changes made through it last.
CElementTabDlg::Coordinate* CElementTabDlg::FindCoordinate(const QString& name)
{
    const auto found = std::find_if(m_coordinates.begin(), m_coordinates.end(),
                                    [&name](const Coordinate& c) { return name == QLatin1String(c.name); });
    return found != m_coordinates.end() ? &*found : nullptr;
}

bool CElementTabDlg::IsDataChanged(const QString& name)
{
    // Scales are compared after clamping, so going from the limit to twice the limit is no change.
    // Coordinates and rotation are compared in the unit their field currently has.
    const auto clamped = [](const GUT_Number& field) { return CElementTabDlg_ClampScale(field.GetValue()); };
    if (Coordinate* coordinate = FindCoordinate(name))
        return ChangedOnRead(coordinate->field,
                             [](const GUT_Coordinate& field) { return field.GetValue(field.GetUnit()); });
    if (name == QLatin1String("rotation"))
        return ChangedOnRead(m_Rotation, [](const GUT_Angle& field) { return field.GetValue(field.GetUnit()); });
    if (name == QLatin1String("scaleNS"))
        return ChangedOnRead(m_ScaleNS, clamped);
    if (name == QLatin1String("scaleEW"))
        return ChangedOnRead(m_ScaleEW, clamped);
    return false;
}

void CElementTabDlg::OnEditLostFocus()
{
    const QObject* source = sender();
    const QString name = source != nullptr ? source->objectName() : QString();
    // IsDataChanged comes before the values are used because it brings the typed text into the
    // field; the code below takes the value from the field without reading the edit again. When
    // nothing changed, or there is no element, the edits are rewritten from the fields.
    if (m_Element == nullptr || !IsDataChanged(name)) {
        UpdateData(false);
        return;
    }
    DC_UpdateElementCommand::stElementData_t record;
    if (Coordinate* coordinate = FindCoordinate(name)) {
        const double value = coordinate->field.GetValue(UT_Coordinate::eWorldUnits);
        record.value = value;
        // A move needs all three parts, so the two axes not edited come from the element. With an
        // offset of 1, 2, 0 and "offsetNS" edited to 5, the record gets 1, 5, 0. Pivot edits need
        // only the single value, as their kind names the axis.
        if (coordinate->kind == CElementTabDlg_Cmd::eMove) {
            const C3DPoint& offset = m_Element->GetOffset();
            record.x = name == QLatin1String("offsetEW") ? value : offset.GetX();
            record.y = name == QLatin1String("offsetNS") ? value : offset.GetY();
            record.z = name == QLatin1String("offsetFB") ? value : offset.GetZ();
        }
        ExecuteElementCommand(coordinate->kind, record);
    } else if (name == QLatin1String("rotation")) {
        record.value = m_Rotation.GetValue(UT_Angle::eDegrees);
        ExecuteElementCommand(CElementTabDlg_Cmd::eRotate, record);
    } else {
        // Only the two scale names are left at this point, since IsDataChanged has turned unknown
        // names away.
        const bool ns = name == QLatin1String("scaleNS");
        record.value = CElementTabDlg_ClampScale((ns ? m_ScaleNS : m_ScaleEW).GetValue());
        ExecuteElementCommand(ns ? CElementTabDlg_Cmd::eVerticalScale : CElementTabDlg_Cmd::eHorizontalScale, record);
    }
}

void CElementTabDlg::OnSelchangeElemType(int index)
{
    DC_UpdateElementCommand::stElementData_t record;
    // A combo box reports -1 when nothing is selected; that and any index above 2 become the first
    // type.
    record.elementType = index >= 0 && index <= 2 ? static_cast<AS_BaseLevelElement::enElementType_t>(index)
                                                  : AS_BaseLevelElement::kElementType0;
    ExecuteElementCommand(CElementTabDlg_Cmd::eElementType, record);
}

void CElementTabDlg::OnPropScaling(bool on)
{
    // The check is needed here, ahead of the one in ExecuteElementCommand, because switching off
    // reads the element's EW scale.
    if (m_Element == nullptr)
        return;
    DC_UpdateElementCommand::stElementData_t record;
    record.keepProportions = on ? 1 : 0;
    // Switching off sends the present EW scale along with the flag; switching on sends the flag
    // alone.
    if (!on)
        record.value = m_Element->GetScaleEW();
    ExecuteElementCommand(CElementTabDlg_Cmd::eKeepProportions, record);
}

void CElementTabDlg::ExecuteElementCommand(DC_UpdateElementCommand::enElementDataType kind,
                                           const DC_UpdateElementCommand::stElementData_t& record)
{
    // An edit made with no element, no animation set or no current scene is dropped without a
    // message. OnSelchangeElemType relies on this check, as it has none of its own.
    if (m_Element == nullptr || m_AnimationSet == nullptr || m_AnimationSet->GetCurrentDopeSheet() == nullptr)
        return;
    DC_UpdateElementCommand command(m_AnimationSet, m_Element->GetLevelId(), kind, record,
                                    m_AnimationSet->GetCurrentDopeSheet()->GetId());
    Execute(command, command.GetLabel());
}
