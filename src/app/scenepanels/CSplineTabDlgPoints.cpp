// The motion point tab's sliders, its add-point dialog and its two lock boxes.
#include "app/scenepanels/CSplineTabDlg.h"

#include "app/functioneditor/AddControlPointDlg.h"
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

#include <QApplication>
#include <QSlider>

#include <cmath>

namespace {

// Takes the identifier of a panel text rather than the text itself; the wording shown comes from
// PanelText.
void CSplineTabDlgPoints_Warn(const char* key)
{
    UT_MessageBox(UT_MessageHandler::kWarning, UT_String(), UT_String(SP_ScenePanelDlg::PanelText(key)));
}

} // namespace

// --- Sliders ---------------------------------------------------------------------------------------------------------

void CSplineTabDlg::OnTensionSliderChange(int position)
{
    // The slots pick their shape by ShapeIndex, so the entries of m_shapes must stand in the order
    // of that enum.
    SliderChanged(m_shapes[kTension], position);
}

void CSplineTabDlg::OnContinuitySliderChange(int position)
{
    SliderChanged(m_shapes[kContinuity], position);
}

void CSplineTabDlg::OnBiasSliderChange(int position)
{
    SliderChanged(m_shapes[kBias], position);
}

void CSplineTabDlg::OnTensionSliderPressed()
{
    SliderPressed();
}

void CSplineTabDlg::OnContinuitySliderPressed()
{
    SliderPressed();
}

void CSplineTabDlg::OnBiasSliderPressed()
{
    SliderPressed();
}

void CSplineTabDlg::OnTensionSliderMoved(int position)
{
    SliderMoved(m_shapes[kTension], position);
}

void CSplineTabDlg::OnContinuitySliderMoved(int position)
{
    SliderMoved(m_shapes[kContinuity], position);
}

void CSplineTabDlg::OnBiasSliderMoved(int position)
{
    SliderMoved(m_shapes[kBias], position);
}

void CSplineTabDlg::OnTensionSliderReleased()
{
    SliderReleased(m_shapes[kTension]);
}

void CSplineTabDlg::OnContinuitySliderReleased()
{
    SliderReleased(m_shapes[kContinuity]);
}

void CSplineTabDlg::OnBiasSliderReleased()
{
    SliderReleased(m_shapes[kBias]);
}

void CSplineTabDlg::SliderPressed()
{
    // While this is set, SliderChanged ignores value changes, so a drag only previews through
    // SliderMoved and nothing is recorded until release. A value change without a press, such as
    // one from the keyboard, is committed at once.
    m_SliderDown = 1;
}

// Previews a slider position on the selected point, or on the whole path while Shift is held,
// without recording a command. SliderChanged also runs it once more just before committing, so the
// state of Shift at that moment decides which points the command covers.
void CSplineTabDlg::SliderMoved(Shape& shape, int position)
{
    CCatmullPoint* point = SelectedShapedPoint();
    if (point == nullptr)
        return;
    // The point gets its value from before the edit back before Shift is checked, because the
    // check may take the snapshot of all points. With 0.2 saved and 0.6 previewed, pressing Shift
    // now stores 0.2 for this point; without this line it would store 0.6 and undo would return to
    // the preview.
    DC_UpdateSplinePointCommand::SetShape(*point, shape.kind, shape.saved);
    CheckForMultiPointSlider(shape.kind);
    const float value = SliderValue(position);
    shape.cached = value;
    shape.field.SetValue(value);
    UpdateData(false);
    C3DFunction* path = MotionPath();
    if (m_MultiPointEdit) {
        for (const auto& each : path->GetPointList()) {
            // Points of another type carry no shape values and are passed over.
            if (auto* catmull = dynamic_cast<CCatmullPoint*>(each.get()))
                DC_UpdateSplinePointCommand::SetShape(*catmull, shape.kind, value);
        }
    } else {
        DC_UpdateSplinePointCommand::SetShape(*point, shape.kind, value);
    }
    // The points were changed directly, so the path is marked dirty before anyone is told to look
    // at it again.
    path->MakeDirty();
    NotifyPathChanged();
}

void CSplineTabDlg::SliderReleased(Shape& shape)
{
    // Must be cleared before the call below, which returns at once while the slider counts as
    // down.
    m_SliderDown = 0;
    SliderChanged(shape, shape.slider->value());
}

void CSplineTabDlg::SliderChanged(Shape& shape, int position)
{
    if (m_SliderDown != 0)
        return;
    m_committingSlider = true;
    SliderMoved(shape, position);
    // SliderMoved returns silently when no shaped point is selected, so the selection is tested
    // again here, and this exit has to clear the flag as well.
    if (SelectedShapedPoint() == nullptr) {
        m_committingSlider = false;
        return;
    }
    const float value = SliderValue(position);
    shape.cached = value;
    shape.field.SetValue(value);
    UpdateData(false);
    PointRecord record;
    record.value = value;
    OnReleaseSlider(shape.kind, record);
    m_committingSlider = false;
}

// Acts only when Shift changes state. The snapshot is therefore taken once, as Shift goes down,
// and later moves cannot overwrite it with previewed values.
void CSplineTabDlg::CheckForMultiPointSlider(PointKind kind)
{
    const bool shift = PL_Keyboard::Flags(true).IsShiftPressed();
    C3DFunction* path = MotionPath();
    if (shift && !m_MultiPointEdit) {
        if (path == nullptr)
            return;
        DC_UpdateSplinePointCommand::CopyAllPointParams(path->GetPointList(), m_SavedPointParams, kind);
        m_MultiPointEdit = true;
    } else if (!shift && m_MultiPointEdit) {
        if (path != nullptr) {
            // Shift was let go in mid-drag: every point returns to its snapshot value, and
            // SliderMoved then applies the preview to the selected point alone.
            DC_UpdateSplinePointCommand::ApplyAllPointParams(path->GetPointList(), m_SavedPointParams, kind);
            path->MakeDirty();
        }
        m_SavedPointParams.clear();
        m_MultiPointEdit = false;
    }
}

void CSplineTabDlg::OnReleaseSlider(PointKind kind, PointRecord record)
{
    C3DFunction* path = MotionPath();
    CCatmullPoint* point = SelectedShapedPoint();
    if (path != nullptr && point != nullptr) {
        // The points get their values from before the drag back first, so that the command finds them as they were
        // and its inverse restores them.
        if (m_MultiPointEdit) {
            DC_UpdateSplinePointCommand::RestoreAndSetAllPointParams(path->GetPointList(), m_SavedPointParams, kind,
                                                                     record.value);
            record.points = m_SavedPointParams;
        } else {
            // All three shape values go back, not just the one being dragged.
            point->SetTension(m_shapes[kTension].saved);
            point->SetContinuity(m_shapes[kContinuity].saved);
            point->SetBias(m_shapes[kBias].saved);
            record.keyNumber = point->GetPointNumber();
            record.frame = SceneFrameOf(*point);
        }
        ExecutePointCommand(kind, m_MultiPointEdit, record);
    }
    // The committed values become the starting point of the next edit. This and the clearing below
    // happen even when there was no point to change, so no snapshot leaks into the next drag.
    for (Shape& shape : m_shapes)
        shape.saved = shape.cached;
    m_SavedPointParams.clear();
    m_MultiPointEdit = false;
}

// --- Adding a point --------------------------------------------------------------------------------------------------

void CSplineTabDlg::OnAddControlPoint()
{
    // The dialog counts frames from 1, the scene from 0, and the path's keys from the peg's start.
    // With start 10 and duration 20, last is 29, so typed frames 11 to 30 are accepted; typing 15
    // gives scene frame 14 and path frame 4.
    C3DFunction* path = MotionPath();
    if (SelectedPoint() == nullptr || path == nullptr)
        return;
    const int start = m_Peg->GetStartFrame();
    const int last = start + m_Peg->GetPegDuration() - 1;
    AddControlPointDlg dialog(this, start + 1.0);
    // The dialog comes back, with what the user typed, until it gives a frame a point can take or is cancelled.
    for (;;) {
        if (dialog.Exec() != 1)
            return;
        const double m = dialog.GetFrame() - 1.0;
        const bool keyFrame = dialog.GetType() == AddControlPointDlg::eKeyFrame;
        // For a key frame the whole frame below is tested for an existing key, so typing 15.5 with
        // a key at frame 15 reports the existing key first; the whole-number warning appears only
        // when that frame is free. Points that are not key frames may take fractional frames.
        if (m < start || m > last)
            CSplineTabDlgPoints_Warn("IDS_SUI_VALID_FRAME_NUMBER");
        else if (path->IsKeyPoint(keyFrame ? std::floor(m - start) : m - start))
            CSplineTabDlgPoints_Warn("IDS_SUI_KEY_FRAME_ALREADY_EXIST");
        else if (keyFrame && m != std::floor(m))
            CSplineTabDlgPoints_Warn("IDS_SUI_FRAME_NUMBER_INTEGER");
        else
            break;
    }
    const double m = dialog.GetFrame() - 1.0;
    const bool keyFrame = dialog.GetType() == AddControlPointDlg::eKeyFrame;
    // The position is read from the path as it is now, so the new point starts out on the existing
    // curve.
    const short added = AddControlPoint(m_Peg->GetPegMotionPathValueAt(m), m, keyFrame);
    if (added < 0)
        return;
    SelectPoint(added);
    Refresh();
}

short CSplineTabDlg::AddControlPoint(const C3DPoint& position, double frame, bool lockedInTime)
{
    if (m_Peg == nullptr || m_AnimationSet == nullptr || m_AnimationSet->GetCurrentDopeSheet() == nullptr)
        return -1;
    DC_AddSplinePointCommand command(m_AnimationSet, m_Peg->GetLevelId(), position, frame, lockedInTime,
                                     m_AnimationSet->GetCurrentDopeSheet()->GetId(),
                                     SceneKeyPreferences::CreateConstantKeyFrame(),
                                     SceneKeyPreferences::UseLinearSpline(), false);
    Execute(command, command.GetLabel());
    // The number is known only once the command has run, so it is read after Execute.
    return command.GetKeyNumber();
}

// --- Lock in time and constant key frame -----------------------------------------------------------------------------

bool CSplineTabDlg::HasOtherKeyAt(double frame, short number) const
{
    const C3DFunction* path = MotionPath();
    // Without a path the number is -1, which counts as no other key.
    const short key = path != nullptr ? path->GetKeyPointNumber(frame) : short(-1);
    return key >= 0 && key != number;
}

void CSplineTabDlg::OnLockInTime(bool on)
{
    C3DFunctionPoint* point = SelectedPoint();
    if (point == nullptr)
        return;
    const short number = point->GetPointNumber();
    const double start = m_Peg->GetStartFrame();
    const double b = SceneFrameOf(*point);
    if (!on) {
        LockInTime(number, b, false);
    } else {
        const double below = std::floor(b);
        // c is the nearest whole frame, with halves going up, and e is the whole frame on the
        // other side. For b = 12.3 they are 12 and 13; for 12.5 they are 13 and 12; for exactly 12
        // they are 12 and 13.
        const double c = b - below < 0.5 ? below : below + 1.0;
        const double e = c == below ? below + 1.0 : below;
        // The point itself may sit on the whole frame already; only another key takes the frame from it.
        if (!HasOtherKeyAt(c - start, number))
            LockInTime(number, c, true);
        else if (!HasOtherKeyAt(e - start, number))
            LockInTime(number, e, true);
        else
            QApplication::beep();
    }
    // Needed after the beep too: the box has already been toggled, though the point was left
    // unlocked.
    Refresh();
}

// The frame travels with the lock, so locking can also move the point to a whole frame; unlocking
// passes the point's own frame and leaves it in place.
void CSplineTabDlg::LockInTime(short pointNumber, double frame, bool lock)
{
    PointRecord record;
    record.keyNumber = pointNumber;
    record.frame = frame;
    record.lock = lock ? 1 : 0;
    ExecutePointCommand(DC_UpdateSplinePointCommand::eLockInTime, false, record);
}

void CSplineTabDlg::OnConstantKeyFrame(bool on)
{
    C3DFunctionPoint* point = SelectedPoint();
    if (point == nullptr)
        return;
    PointRecord record;
    record.keyNumber = point->GetPointNumber();
    record.constant = on ? 1 : 0;
    ExecutePointCommand(DC_UpdateSplinePointCommand::eConstantInterval, false, record);
    Refresh();
}
