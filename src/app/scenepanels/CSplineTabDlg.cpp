/*
 * Shows and edits the control point selected on the current peg's motion path, together with the
 * peg's rotation, pivot and scale at that point's frame. Refresh adds the static part of the peg
 * to the animated part for display, and the Commit methods take it off again before they store a
 * value. Offsets and curve shape belong to the point and go out as point commands; rotation, pivot
 * and scales are keys of separate functions and go out as spline commands. A typed frame moves the
 * selection to a nearby point and leaves the path alone. FinishCreate must come first, as the
 * other methods rely on its widgets.
 */
#include "app/scenepanels/CSplineTabDlg.h"

#include "app/functioneditor/AddControlPointDlg.h"
#include "app/toolbase/DT_ToolHost.h"
#include "app/views/signalBlocker.h"
#include "document/commands/DC_ScenePlanningSupport.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/CCatmullPoint.h"
#include "document/motion/SceneKeyPreferences.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/input/PL_Keyboard.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/UI_Accelerators.h"
#include "uikit/dialogs/UI_DialogController.h"
#include "uikit/resources/RM_GetResource.h"
#include "uikit/widgets/UI_WidgetFactory.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>

#include <cmath>

namespace {

using CSplineTabDlg_PointCmd = DC_UpdateSplinePointCommand;
using CSplineTabDlg_KeyCmd = DC_UpdateSplineCommand;

// Points far enough outside any peg that the other neighbour always wins when one of the two is missing.
constexpr double kCSplineTabDlg_NoPrevious = -99999.0;
constexpr double kCSplineTabDlg_NoNext = 99999.0;

// The number of the key of a 1D function at the frame (counted from the peg's start), -1 when none.
short CSplineTabDlg_KeyAt(const CFunctionBox& function, double frame)
{
    return function.Get() != nullptr ? function.Get()->GetKeyPointNumber(frame) : short(-1);
}

// Same lookup for functions with three coordinates, used here for the pivot path.
short CSplineTabDlg_KeyAt(const C3DFunctionBox& function, double frame)
{
    return function.Get() != nullptr ? function.Get()->GetKeyPointNumber(frame) : short(-1);
}

// The bound fills the placeholder of the translated text; callers without a bound can leave it
// out.
void CSplineTabDlg_Warn(const char* key, double bound = 0.0)
{
    const UT_String text(SP_ScenePanelDlg::PanelText(key));
    UT_MessageBox(UT_MessageHandler::kWarning, UT_String(), UT_FormatMessage(text, bound));
}

} // namespace

// The order of both tables matters. Refresh takes coordinates 0 to 2 as the offsets and 3 and 4 as
// the pivot, and the shapes are indexed by kTension, kContinuity and kBias. A new entry in the
// middle would enable or fill the wrong edits.
CSplineTabDlg::CSplineTabDlg(QWidget* parent, const char* name)
    : SP_ScenePanelDlg(parent, name), m_coordinates{{
                                          {"offsetNS", UT_Coordinate::eFieldsNorthSouth, {}},
                                          {"offsetEW", UT_Coordinate::eFieldsEastWest, {}},
                                          {"offsetFB", UT_Coordinate::eFieldsFrontBack, {}},
                                          {"pivotNS", UT_Coordinate::eFieldsNorthSouth, {}},
                                          {"pivotEW", UT_Coordinate::eFieldsEastWest, {}},
                                      }},
      m_shapes{{
          {"tension", "tensionSlider", CSplineTabDlg_PointCmd::eTension, {}},
          {"continuity", "continuitySlider", CSplineTabDlg_PointCmd::eContinuity, {}},
          {"bias", "biasSlider", CSplineTabDlg_PointCmd::eBias, {}},
      }}
{
}

void CSplineTabDlg::RegisterWidget()
{
    UI_WidgetFactory::GetInstance()->Register(
        QStringLiteral("CSplineTabDlg"),
        [](QWidget* parent, const char* name) -> QWidget* { return new CSplineTabDlg(parent, name); });
}

// --- Set-up and display ----------------------------------------------------------------------------------------------

void CSplineTabDlg::FinishCreate()
{
    UI_DialogController::LoadToolTips(this);
    for (const char* axis : {"NS", "EW", "FB"})
        SetAxisIcon(FormChild<QLabel>(axis), axis, false);
    m_addPoint = FormChild<QToolButton>("addPoint");
    m_removePoint = FormChild<QToolButton>("removePoint");
    m_nextPoint = FormChild<QToolButton>("nextPoint");
    m_previousPoint = FormChild<QToolButton>("previousPoint");
    // The mask drops the alpha byte and leaves the red, green and blue of the button colour for
    // tinting the icons.
    const unsigned colour = palette().color(QPalette::Button).rgb() & 0xFFFFFFu;
    m_addPoint->setIcon(RM_LoadFadeWhiteIconSet(UT_String("icons/add.png"), colour));
    m_removePoint->setIcon(RM_LoadFadeWhiteIconSet(UT_String("icons/delete.png"), colour));
    m_nextPoint->setIcon(RM_LoadFadeWhiteIconSet(UT_String("icons/next.png"), colour));
    m_previousPoint->setIcon(RM_LoadFadeWhiteIconSet(UT_String("icons/previous.png"), colour));

    for (Coordinate& coordinate : m_coordinates) {
        // The table name serves twice: it finds the widget in the form, and later it matches the
        // sender's object name in FindCoordinate. The shapes work the same way.
        coordinate.edit = FormChild<QLineEdit>(coordinate.name);
        coordinate.field.SetUnit(coordinate.axisUnit);
        coordinate.field.InputValue(UT_String("0.00"));
    }
    for (Shape& shape : m_shapes) {
        shape.edit = FormChild<QLineEdit>(shape.name);
        shape.slider = FormChild<QSlider>(shape.sliderName);
        shape.field.SetUnit(UT_Number::eDecimalNumber);
        shape.field.InputValue(UT_String("0.00"));
    }
    m_rotationEdit = FormChild<QLineEdit>("rotation");
    m_scaleNSEdit = FormChild<QLineEdit>("scaleNS");
    m_scaleEWEdit = FormChild<QLineEdit>("scaleEW");
    m_frameEdit = FormChild<QLineEdit>("frame");
    m_lockInTime = FormChild<QCheckBox>("lockInTime");
    m_constantKeyFrame = FormChild<QCheckBox>("constantKeyFrame");
    m_nameLabel = FormChild<QLabel>("name");
    InitRotationAndScales(m_Rotation, m_ScaleEW, m_ScaleNS);
    UpdateFieldUnits();
    UI_DialogController::CorrectCustomFont(this);
    KeepOutOfTheWindowSize();
}

// Only the coordinates follow the showUnits preference; the rotation shows its unit in any case.
// The axis unit is passed along because each coordinate measures in fields of its own direction.
void CSplineTabDlg::UpdateFieldUnits()
{
    const bool showUnits = UnitPreference("showUnits", 1) != 0;
    for (Coordinate& coordinate : m_coordinates) {
        coordinate.field.ShowUnit(showUnits);
        ApplyCoordinateUnit(coordinate.field, coordinate.axisUnit);
    }
    m_Rotation.ShowUnit(true);
    ApplyAngleUnit(m_Rotation, true);
}

// Moves all the edits at once, not just one. Reading therefore replaces field values not yet
// shown, and showing replaces typed text not yet read, so callers must pick the direction with the
// whole tab in mind.
void CSplineTabDlg::UpdateData(bool fromWidgets)
{
    if (fromWidgets) {
        for (Coordinate& coordinate : m_coordinates)
            ReadField(coordinate.edit, coordinate.field);
        ReadField(m_scaleNSEdit, m_ScaleNS);
        ReadField(m_scaleEWEdit, m_ScaleEW);
        ReadField(m_rotationEdit, m_Rotation);
        for (Shape& shape : m_shapes)
            ReadField(shape.edit, shape.field);
        // The frame is kept as plain text, so that OnEditLostFocus can still tell an entry that is
        // no number.
        m_FrameText = UT_String(m_frameEdit->text());
        return;
    }
    for (Coordinate& coordinate : m_coordinates)
        ShowField(coordinate.edit, coordinate.field);
    ShowField(m_scaleNSEdit, m_ScaleNS);
    ShowField(m_scaleEWEdit, m_ScaleEW);
    ShowField(m_rotationEdit, m_Rotation);
    for (Shape& shape : m_shapes)
        ShowField(shape.edit, shape.field);
    const auto blocker = signalBlocker(m_frameEdit);
    m_frameEdit->setText(m_FrameText.ToQString());
}

void CSplineTabDlg::Refresh()
{
    AS_PegLevelObj* peg = AS_GlobalCellIteratorObservable.GetCurrentPegLevelPtr();
    if (peg == nullptr || m_nameLabel == nullptr)
        return;
    // Set before SelectedPoint is called, because that method accepts the selection only if it
    // belongs to m_Peg. It is updated even when no spline point is selected.
    m_Peg = peg;
    if (AS_GlobalCellIteratorObservable.GetSelectionType() != AS_CellIterator::kSplinePointSelection)
        return;
    UpdateFieldUnits();
    C3DFunctionPoint* point = SelectedPoint();
    if (point == nullptr)
        return;
    const AS_CommonPegLevel::Attributes& functions = peg->GetPegCommon()->GetAttributes();
    const AS_PegLevelObj::Attributes& offsets = peg->GetAttributes();
    const bool locked = point->GetLockedInTime();
    m_frameEdit->setEnabled(true);
    // Rotation, pivot and scales are keyed by frame, so they can be edited only where the point is
    // locked in time. The offsets below belong to the point itself and stay editable.
    for (QLineEdit* edit : {m_rotationEdit, m_coordinates[3].edit, m_coordinates[4].edit, m_scaleNSEdit})
        edit->setEnabled(locked);
    m_scaleEWEdit->setEnabled(locked && !functions.proportionalScaling);
    for (std::size_t axis = 0; axis < 3; ++axis)
        m_coordinates[axis].edit->setEnabled(true);

    // Counted from 0 over the scene: a point at frame 4 of a peg that starts at 10 gives 14, and
    // the tab shows 15.
    const double s = SceneFrameOf(*point);
    SetFrame(s + 1.0);
    SetName(peg->GetDecoratedLevelName());
    // Rotation adds up: a static 10 degrees and an animated 35 show as 45. CommitRotation does the
    // reverse subtraction, so the two have to change together.
    m_Rotation.SetValue(functions.staticRotation + peg->GetPegRotationAngleValueAt(s), UT_Angle::eDegrees);
    SetCoordinate("offsetEW", offsets.offsetEW + point->GetX());
    SetCoordinate("offsetNS", offsets.offsetNS + point->GetY());
    SetCoordinate("offsetFB", offsets.offsetFB + point->GetZ());
    // The pivot is shown as evaluated, with no static part added, and CommitPivot likewise stores
    // it as typed.
    const C3DPoint pivot = peg->GetPegPivotPointValueAt(s, false);
    SetCoordinate("pivotNS", pivot.GetY());
    SetCoordinate("pivotEW", pivot.GetX());
    // Scales multiply instead of adding: a static 2 and a key of 1.5 show as 3. CommitScale
    // divides by the same static scale.
    m_ScaleEW.SetValue(functions.staticScale.GetEW() * peg->GetPegScaleEWValueAt(s));
    m_ScaleNS.SetValue(functions.staticScale.GetNS() * peg->GetPegScaleNSValueAt(s));
    UpdateData(false);
    // The lock box must be set before EnableByPoint runs, which reads it to decide on the constant
    // key frame box.
    SetLockInTime(locked);
    SetConstantKeyframe(point->GetConstantKeyFrame());
    // Points of other curve types have no tension, continuity or bias, so the shape fields keep
    // what they last showed and EnableByPoint disables them.
    if (const auto* shaped = dynamic_cast<const CCatmullPoint*>(point)) {
        SetBias(shaped->GetBias());
        SetContinuity(shaped->GetContinuity());
        SetTension(shaped->GetTension());
    }
    // The saved values are what RefuseShape goes back to. They must not follow the display while a
    // slider is held or being committed, or the value from before that edit would be lost.
    if (m_SliderDown == 0 && !m_committingSlider) {
        for (Shape& shape : m_shapes)
            shape.saved = shape.cached;
    }
    EnableByPoint(*point);
}

// Sets the buttons and boxes by the point's place in the peg. In a peg of 10 frames, frame 0 is
// the first point and frame 9 the last; everything between is an inner point, which alone can be
// removed or have its lock changed.
void CSplineTabDlg::EnableByPoint(const C3DFunctionPoint& point)
{
    const double f = point.GetFrame();
    const int d = m_Peg->GetPegDuration();
    const bool first = f == 0.0;
    const bool last = !first && f == d - 1;
    const bool inner = !first && !last;
    m_previousPoint->setEnabled(!first);
    m_nextPoint->setEnabled(!last);
    m_removePoint->setEnabled(inner);
    m_lockInTime->setEnabled(inner);
    // The ends are always keys in time, so their constant interval can be chosen whatever the lock box says.
    m_constantKeyFrame->setEnabled(!inner || m_lockInTime->isChecked());
    // Only the points of a Catmull curve have a shape to edit.
    const bool shaped = inner && dynamic_cast<const CCatmullPoint*>(&point) != nullptr;
    for (Shape& shape : m_shapes) {
        shape.slider->setEnabled(shaped);
        shape.edit->setEnabled(shaped);
    }
}

CSplineTabDlg::Coordinate* CSplineTabDlg::FindCoordinate(const QString& name)
{
    for (Coordinate& coordinate : m_coordinates) {
        if (name == QLatin1String(coordinate.name))
            return &coordinate;
    }
    return nullptr;
}

CSplineTabDlg::Shape* CSplineTabDlg::FindShape(const QString& name)
{
    for (Shape& shape : m_shapes) {
        if (name == QLatin1String(shape.name))
            return &shape;
    }
    return nullptr;
}

// Returns the field's value in world units without reading the edits first, unlike ReadCoordinate.
// The comparison is by content, and an unknown name gives 0.
double CSplineTabDlg::CoordinateValue(const char* name) const
{
    for (const Coordinate& coordinate : m_coordinates) {
        if (std::string_view(coordinate.name) == name)
            return coordinate.field.GetValue(UT_Coordinate::eWorldUnits);
    }
    return 0.0;
}

// Changes the field only. Refresh uses it to fill several coordinates before one
// UpdateData(false); ShowCoordinate is the variant that displays at once. An unknown name is
// ignored.
void CSplineTabDlg::SetCoordinate(const char* name, double worldUnits)
{
    if (Coordinate* coordinate = FindCoordinate(QLatin1String(name)))
        coordinate->field.SetValue(worldUnits, UT_Coordinate::eWorldUnits);
}

// Reads every edit of the tab, so text still being typed elsewhere enters its field too. The other
// getters that call UpdateData(true) do the same.
double CSplineTabDlg::ReadCoordinate(const char* name)
{
    UpdateData(true);
    return CoordinateValue(name);
}

void CSplineTabDlg::ShowCoordinate(const char* name, double worldUnits)
{
    SetCoordinate(name, worldUnits);
    UpdateData(false);
}

double CSplineTabDlg::GetRotationAngle()
{
    UpdateData(true);
    return m_Rotation.GetValue(UT_Angle::eDegrees);
}

void CSplineTabDlg::SetRotationAngle(double degrees)
{
    m_Rotation.SetValue(degrees, UT_Angle::eDegrees);
    UpdateData(false);
}

double CSplineTabDlg::GetScaleNS()
{
    UpdateData(true);
    return m_ScaleNS.GetValue();
}

double CSplineTabDlg::GetScaleEW()
{
    UpdateData(true);
    return m_ScaleEW.GetValue();
}

void CSplineTabDlg::SetScaleNS(double value)
{
    m_ScaleNS.SetValue(value);
    UpdateData(false);
}

void CSplineTabDlg::SetScaleEW(double value)
{
    m_ScaleEW.SetValue(value);
    UpdateData(false);
}

double CSplineTabDlg::GetFrame()
{
    UpdateData(true);
    // The result is the displayed frame, counted from 1. Text that is not a number gives 0, which
    // is no frame the tab shows for a peg starting at 0 or later.
    return m_FrameText.ToQString().trimmed().toDouble();
}

UT_String CSplineTabDlg::GetFrameStr()
{
    UpdateData(true);
    return m_FrameText;
}

void CSplineTabDlg::SetFrame(double frame)
{
    // Points can lie between frames: 12 is written as "12" and 12.5 as "12.50".
    const bool whole = frame == std::floor(frame);
    m_FrameText = UT_String(QString::asprintf(whole ? "%.0f" : "%.2f", frame));
    UpdateData(false);
}

void CSplineTabDlg::SetName(const UT_String& name)
{
    m_nameLabel->setText(name.ToQString());
}

float CSplineTabDlg::GetTension()
{
    UpdateData(true);
    return static_cast<float>(m_shapes[kTension].field.GetValue());
}

float CSplineTabDlg::GetContinuity()
{
    UpdateData(true);
    return static_cast<float>(m_shapes[kContinuity].field.GetValue());
}

float CSplineTabDlg::GetBias()
{
    UpdateData(true);
    return static_cast<float>(m_shapes[kBias].field.GetValue());
}

void CSplineTabDlg::SetTension(float value)
{
    ShowShape(m_shapes[kTension], value);
}

void CSplineTabDlg::SetContinuity(float value)
{
    ShowShape(m_shapes[kContinuity], value);
}

void CSplineTabDlg::SetBias(float value)
{
    ShowShape(m_shapes[kBias], value);
}

// Keeps slider, field and cached value in step. A value equal to the cached one returns early and
// leaves all three alone, so code that alters the field or slider by another route must update the
// cache itself, as RefuseShape does.
void CSplineTabDlg::ShowShape(Shape& shape, float value)
{
    if (value == shape.cached)
        return;
    {
        // Moving the slider from here must not be taken for a drag by the user.
        const auto blocker = signalBlocker(shape.slider);
        shape.slider->setValue(SliderPosition(value));
    }
    shape.field.SetValue(value);
    shape.cached = value;
    UpdateData(false);
}

bool CSplineTabDlg::GetLockInTime() const
{
    return m_lockInTime->isChecked();
}

bool CSplineTabDlg::GetConstantKeyFrame() const
{
    return m_constantKeyFrame->isChecked();
}

// Shows the state without raising the box's signal, so a refresh does not look like a click.
// SetConstantKeyframe does the same.
void CSplineTabDlg::SetLockInTime(bool on)
{
    const auto blocker = signalBlocker(m_lockInTime);
    m_lockInTime->setChecked(on);
}

void CSplineTabDlg::SetConstantKeyframe(bool on)
{
    const auto blocker = signalBlocker(m_constantKeyFrame);
    m_constantKeyFrame->setChecked(on);
}

// Maps -1 to 0, 0 to the middle and 1 to kSliderRange. The cast drops the fraction, so a value
// typed between two slider steps survives in the field but not in the slider's position.
int CSplineTabDlg::SliderPosition(float value)
{
    return static_cast<int>((value + 1.0f) * kSliderRange * 0.5f);
}

// The inverse of SliderPosition: position 0 gives -1 and the middle gives 0.
float CSplineTabDlg::SliderValue(int position)
{
    return static_cast<float>(position) / (kSliderRange / 2) - 1.0f;
}

// Both bounds are themselves valid: with -1 and 1, an entry of 1 passes, while 1.2 shows a warning
// naming the maximum and is refused.
bool CSplineTabDlg::IsValidEntry(float value, float minimum, float maximum)
{
    if (value < minimum) {
        CSplineTabDlg_Warn("IDS_SUI_MIN_VALUE", minimum);
        return false;
    }
    if (value > maximum) {
        CSplineTabDlg_Warn("IDS_SUI_MAX_VALUE", maximum);
        return false;
    }
    return true;
}

// --- The selected point ----------------------------------------------------------------------------------------------

C3DFunction* CSplineTabDlg::MotionPath() const
{
    // Null when there is no peg or the peg has no motion path. The pointer is borrowed from the
    // peg.
    return m_Peg != nullptr ? m_Peg->GetPegCommon()->GetAttributes().motionPath.Get() : nullptr;
}

// Gives the point only if the current selection is a spline point of this very peg and its index
// still fits the path; otherwise null, which callers must check. The path keeps ownership of the
// point.
C3DFunctionPoint* CSplineTabDlg::SelectedPoint() const
{
    const auto& cells = AS_GlobalCellIteratorObservable;
    C3DFunction* path = MotionPath();
    if (path == nullptr || cells.GetSelectionType() != AS_CellIterator::kSplinePointSelection ||
        cells.GetCurrentPegLevelPtr() != m_Peg)
        return nullptr;
    const int index = cells.GetSelectedSplinePointIndex();
    if (index < 0 || index >= static_cast<int>(path->GetPointList().size()))
        return nullptr;
    return path->GetPointList()[static_cast<std::size_t>(index)].get();
}

CCatmullPoint* CSplineTabDlg::SelectedShapedPoint() const
{
    return dynamic_cast<CCatmullPoint*>(SelectedPoint());
}

// Needs m_Peg to be set. Keeps the point's fraction, and counts from 0 like the peg's start frame.
double CSplineTabDlg::SceneFrameOf(const C3DFunctionPoint& point) const
{
    return m_Peg->GetStartFrame() + point.GetFrame();
}

void CSplineTabDlg::SelectPoint(short number)
{
    AS_GlobalCellIteratorObservable.SelectSplinePoint(m_Peg, number);
    // Selecting alone is followed by an explicit update, which tells the observers of the cell
    // iterator about the new selection.
    AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{1, -1});
}

// Selects the point at the given scene frame, counted from 0, or the nearest one if none is there.
// Nothing on the path moves.
void CSplineTabDlg::SetNewFrame(double frame)
{
    C3DFunction* path = MotionPath();
    if (path == nullptr || path->GetPointList().empty())
        return;
    const double start = m_Peg->GetStartFrame();
    // Keeps the frame inside the peg: with a start of 10 and a duration of 20, it ends up between
    // 10 and 29.
    const double f = std::clamp(frame, start, start + m_Peg->GetPegDuration() - 1);
    short target = path->IsKeyPoint(f - start) ? path->GetKeyPointNumber(f - start) : short(-1);
    if (target < 0) {
        const short next = path->GetNextPoint(f - start);
        // Past the last point there is no next one, and the previous one is the last.
        const short previous =
            next < 0 ? path->GetPointList().back()->GetPointNumber() : path->GetPreviousPoint(f - start);
        const C3DFunctionPoint* before = previous >= 0 ? path->GetFunctionPoint(previous) : nullptr;
        const C3DFunctionPoint* after = next >= 0 ? path->GetFunctionPoint(next) : nullptr;
        const double pf = before != nullptr ? SceneFrameOf(*before) : kCSplineTabDlg_NoPrevious;
        const double nf = after != nullptr ? SceneFrameOf(*after) : kCSplineTabDlg_NoNext;
        // With points at scene frames 10 and 18, frame 13 picks the first, 3 frames away against
        // 5. Frame 14 lies halfway, and the strict comparison then favours the next point.
        target = f - pf < nf - f ? previous : next;
    }
    if (target >= 0)
        SelectPoint(target);
}

// --- Typed edits -----------------------------------------------------------------------------------------------------

bool CSplineTabDlg::IsDataChanged(const QString& name)
{
    const auto plain = [](const GUT_Number& field) { return field.GetValue(); };
    if (name == QLatin1String("frame")) {
        // The frame is compared as text, so retyping 12 as 12.0 counts as a change. The old text
        // must be copied before UpdateData overwrites it.
        const UT_String before = m_FrameText;
        UpdateData(true);
        return before != m_FrameText;
    }
    if (Coordinate* coordinate = FindCoordinate(name))
        return ChangedOnRead(coordinate->field,
                             [](const GUT_Coordinate& field) { return field.GetValue(UT_Coordinate::eWorldUnits); });
    if (Shape* shape = FindShape(name))
        return ChangedOnRead(shape->field, plain);
    if (name == QLatin1String("rotation"))
        return ChangedOnRead(m_Rotation, [](const GUT_Angle& field) { return field.GetValue(UT_Angle::eDegrees); });
    if (name == QLatin1String("scaleNS"))
        return ChangedOnRead(m_ScaleNS, plain);
    if (name == QLatin1String("scaleEW"))
        return ChangedOnRead(m_ScaleEW, plain);
    return false;
}

// Handles every line edit of the tab and tells them apart by the sender's object name. An
// unchanged edit is only shown again, so merely leaving a field sends no command.
void CSplineTabDlg::OnEditLostFocus()
{
    const QObject* source = sender();
    const QString name = source != nullptr ? source->objectName() : QString();
    if (!IsDataChanged(name)) {
        UpdateData(false);
        return;
    }
    C3DFunctionPoint* point = SelectedPoint();
    if (point == nullptr)
        return;
    // The key commands for rotation, pivot and scale get the frame without its fraction, whereas
    // the point commands work out the exact frame from the point.
    const int t = static_cast<int>(SceneFrameOf(*point));
    if (name == QLatin1String("frame")) {
        bool number = false;
        // The typed frame counts from 1 and SetNewFrame from 0, hence the subtraction: 14 looks
        // for frame 13. Text that is no number is replaced by the selected point's own frame.
        const double typed = m_FrameText.ToQString().trimmed().toDouble(&number);
        if (number)
            SetNewFrame(typed - 1.0);
        else
            SetFrame(SceneFrameOf(*point) + 1.0);
    } else if (name == QLatin1String("rotation")) {
        CommitRotation(*point, t);
    } else if (name.startsWith(QLatin1String("offset"))) {
        // One prefix covers all three offsets, since a move always stores the complete position.
        CommitOffsets(*point);
    } else if (name.startsWith(QLatin1String("pivot"))) {
        CommitPivot(t);
    } else if (name == QLatin1String("scaleNS") || name == QLatin1String("scaleEW")) {
        CommitScale(name == QLatin1String("scaleNS"), t);
    } else if (Shape* shape = FindShape(name)) {
        CommitShape(*shape, *point);
    }
}

void CSplineTabDlg::CommitRotation(const C3DFunctionPoint& point, int frame)
{
    (void)point;
    const AS_CommonPegLevel::Attributes& functions = m_Peg->GetPegCommon()->GetAttributes();
    CSplineTabDlg_KeyCmd::unSplineData_t record;
    // Key lookups use frames counted from the peg's start, while the record holds the scene frame.
    // A result of -1 tells the command that no key lies at this frame yet.
    record.keyNumber = CSplineTabDlg_KeyAt(functions.rotationAngle, frame - m_Peg->GetStartFrame());
    record.frame = frame;
    // Only the animated part is stored: 45 typed over a static 10 gives a key of 35.
    record.value = m_Rotation.GetValue(UT_Angle::eDegrees) - functions.staticRotation;
    ExecuteSplineCommand(CSplineTabDlg_KeyCmd::eRotation, record);
}

void CSplineTabDlg::CommitOffsets(const C3DFunctionPoint& point)
{
    const AS_PegLevelObj::Attributes& offsets = m_Peg->GetAttributes();
    PointRecord record;
    record.keyNumber = point.GetPointNumber();
    record.frame = SceneFrameOf(point);
    // East-west is X, north-south Y and front-back Z, each less the peg's own offset, which
    // Refresh added for display. The axes that were not edited go along with the values in their
    // fields.
    record.position = C3DPoint(static_cast<float>(CoordinateValue("offsetEW") - offsets.offsetEW),
                               static_cast<float>(CoordinateValue("offsetNS") - offsets.offsetNS),
                               static_cast<float>(CoordinateValue("offsetFB") - offsets.offsetFB));
    ExecutePointCommand(CSplineTabDlg_PointCmd::eMove, false, record);
}

void CSplineTabDlg::CommitPivot(int frame)
{
    const AS_CommonPegLevel::Attributes& functions = m_Peg->GetPegCommon()->GetAttributes();
    CSplineTabDlg_KeyCmd::unSplineData_t record;
    record.keyNumber = CSplineTabDlg_KeyAt(functions.pivotPath, frame - m_Peg->GetStartFrame());
    record.frame = frame;
    // The tab has no field for the pivot's depth, so the present one is read from the peg and
    // passed on; otherwise editing the other two would reset it.
    const double depth = m_Peg->GetPegPivotPointValueAt(frame, false).GetZ();
    record.pivot = C3DPoint(static_cast<float>(CoordinateValue("pivotEW")),
                            static_cast<float>(CoordinateValue("pivotNS")), static_cast<float>(depth));
    ExecuteSplineCommand(CSplineTabDlg_KeyCmd::ePivot, record);
}

void CSplineTabDlg::CommitScale(bool northSouth, int frame)
{
    const AS_CommonPegLevel::Attributes& functions = m_Peg->GetPegCommon()->GetAttributes();
    const double staticScale = northSouth ? functions.staticScale.GetNS() : functions.staticScale.GetEW();
    // The key holds a factor of the static scale; over a static scale of 0 no factor gives the typed scale, so
    // the edit is refused and the field shows the peg's scale again.
    if (staticScale == 0.0) {
        QApplication::beep();
        Refresh();
        return;
    }
    const double frameInPeg = frame - m_Peg->GetStartFrame();
    const short key = CSplineTabDlg_KeyAt(northSouth ? functions.scaleNS : functions.scaleEW, frameInPeg);
    // A typed 3 over a static scale of 2 becomes a factor of 1.5.
    const double value = (northSouth ? m_ScaleNS : m_ScaleEW).GetValue() / staticScale;
    CSplineTabDlg_KeyCmd::unSplineData_t record;
    record.frame = frame;
    // With proportional scaling both halves of the record get the same key number and factor, and
    // one command sets both scales. Otherwise only the edited direction is filled in.
    if (northSouth || functions.proportionalScaling) {
        record.nsKeyNumber = key;
        record.nsValue = value;
    }
    if (!northSouth || functions.proportionalScaling) {
        record.ewKeyNumber = key;
        record.ewValue = value;
    }
    const auto kind = functions.proportionalScaling ? CSplineTabDlg_KeyCmd::eBothScales
                      : northSouth                  ? CSplineTabDlg_KeyCmd::eScaleNS
                                                    : CSplineTabDlg_KeyCmd::eScaleEW;
    ExecuteSplineCommand(kind, record);
}

// An entry outside -1 to 1 warns and goes back to the saved value; a valid one becomes a point
// command of the shape's own kind.
void CSplineTabDlg::CommitShape(Shape& shape, const C3DFunctionPoint& point)
{
    const auto value = static_cast<float>(shape.field.GetValue());
    if (IsValidEntry(value, -1.0f, 1.0f)) {
        PointRecord record;
        record.keyNumber = point.GetPointNumber();
        record.frame = SceneFrameOf(point);
        record.value = value;
        ExecutePointCommand(shape.kind, false, record);
    } else if (CCatmullPoint* catmull = SelectedShapedPoint()) {
        RefuseShape(shape, *catmull);
    }
    // Takes over what the tab now shows as the value to return to. After a refusal the two are
    // already equal.
    shape.saved = shape.cached;
}

// Puts the saved value back into cache, field, slider and the point itself. The point is written
// directly, with no command, so the change has to be announced separately by NotifyPathChanged.
void CSplineTabDlg::RefuseShape(Shape& shape, CCatmullPoint& point)
{
    shape.cached = shape.saved;
    shape.field.SetValue(shape.saved);
    {
        const auto blocker = signalBlocker(shape.slider);
        shape.slider->setValue(SliderPosition(shape.saved));
    }
    if (shape.kind == CSplineTabDlg_PointCmd::eTension)
        point.SetTension(shape.saved);
    else if (shape.kind == CSplineTabDlg_PointCmd::eContinuity)
        point.SetContinuity(shape.saved);
    else
        point.SetBias(shape.saved);
    UpdateData(false);
    NotifyPathChanged();
    // Selected once the field and the refresh that follows the notice show the value again: writing the text
    // drops a selection.
    shape.edit->selectAll();
    // Leaves the user in the refused edit with its text selected, ready to type another value.
    shape.edit->setFocus();
}

// For the functions keyed over time: rotation, pivot and scales. Does nothing unless peg,
// animation set and current dope sheet are all present.
void CSplineTabDlg::ExecuteSplineCommand(DC_UpdateSplineCommand::enSplineDataType kind,
                                         const DC_UpdateSplineCommand::unSplineData_t& record)
{
    if (m_Peg == nullptr || m_AnimationSet == nullptr || m_AnimationSet->GetCurrentDopeSheet() == nullptr)
        return;
    DC_UpdateSplineCommand command(m_AnimationSet, m_Peg->GetLevelId(), kind, record,
                                   m_AnimationSet->GetCurrentDopeSheet()->GetId());
    Execute(command, command.GetLabel());
}

// For the points of the motion path themselves, with the same conditions as ExecuteSplineCommand.
// The edits in this tab pass false for allPoints, so they address a single point.
void CSplineTabDlg::ExecutePointCommand(PointKind kind, bool allPoints, const PointRecord& record)
{
    if (m_Peg == nullptr || m_AnimationSet == nullptr || m_AnimationSet->GetCurrentDopeSheet() == nullptr)
        return;
    DC_UpdateSplinePointCommand command(m_AnimationSet, m_Peg->GetLevelId(), kind, allPoints, record,
                                        m_AnimationSet->GetCurrentDopeSheet()->GetId());
    Execute(command, command.GetLabel());
}

void CSplineTabDlg::NotifyPathChanged()
{
    // m_Peg is passed on without a check, so call this only when a peg is set. RefuseShape meets
    // that, because a selected point implies one.
    if (m_AnimationSet != nullptr && m_AnimationSet->GetDopeSheetNotifProxy() != nullptr)
        DC_ScenePlanning::Notify(m_AnimationSet, m_Peg, AS_DopeSheetUpdateData::kPegUpdated);
}

// --- Buttons that reach the scene views' point actions -------------------------------------------------------------

void CSplineTabDlg::RunActionOnPoint(const char* actionId)
{
    // Without a selected point of this peg the action is not started, even if a button is still
    // enabled.
    if (SelectedPoint() == nullptr)
        return;
    UI_Accelerators* accelerators = DT_ToolHost::Get().GetAccelerators();
    // The action is looked up by its id, and a missing accelerator table or an unknown id makes
    // the button do nothing. The ids passed in below must therefore match registered actions.
    if (GUT_Action* action = accelerators != nullptr ? accelerators->GetAction(QString::fromLatin1(actionId)) : nullptr)
        action->activateAction();
}

void CSplineTabDlg::OnRemoveControlPoint()
{
    RunActionOnPoint("deleteSplinePoint");
}

void CSplineTabDlg::OnNextControlPoint()
{
    RunActionOnPoint("navNextSplinePoint");
}

void CSplineTabDlg::OnPreviousControlPoint()
{
    RunActionOnPoint("navPrevSplinePoint");
}
