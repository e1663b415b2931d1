// The function editor's edits of the shown function and the values panel that follows the view's selection. Each
// user action changes the live function through the adapter and is then committed as one undoable command.
#include "app/functioneditor/CCurvePickerDlg.h"
#include "app/functioneditor/CFunctionEditor2.h"
#include "app/functioneditor/CReshapeDlg.h"
#include "app/functioneditor/CToolsDlg.h"
#include "app/functioneditor/CViewArea.h"
#include "document/commands/SP_Keyframe.h"
#include "document/motion/CFunctionAdapterBase.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/CUIControlPoint.h"
#include "document/motion/SceneKeyPreferences.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"

#include <QApplication>
#include <QCheckBox>

#include <QLabel>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace CFunctionEditorEditing_Impl {
// Bound on a key or handle value in the function's own units, not in the displayed unit; ClipValue
// applies it on both sides of zero.
constexpr double kEditorClipLimit = 100000.0;
// Smallest direction, in radians, that MoveControlPoint accepts as a real reading when it measures
// a moved handle.
constexpr double kEditorDirectionEpsilon = 0.0001;
constexpr double kEditorPi = std::numbers::pi;

// The function's shape code of each reshape preset but the constant one.
constexpr short kEditorShapeOfPreset[CReshapeDlg::kPresetCount] = {0, 1, 2, 0, 5, 6, 4, 3};

double EditorRadiansToDegrees(double radians)
{
    return radians * 180.0 / kEditorPi;
}
} // namespace CFunctionEditorEditing_Impl

using namespace CFunctionEditorEditing_Impl;

// --- display --------------------------------------------------------------------------------------------------------

void CFunctionEditor2::OnInitDialogFunctionEditor()
{
    // Switching to this mode undoes what the 1D mode shows and hides, since both modes share one
    // set of child widgets.
    m_tools->SetIs1DEditor(false);
    m_tools->show();
    m_curvePicker->show();
    m_projection->hide();
    m_projectionLabel->hide();
    m_values1D->hide();
    RefreshReshapeButtons();
    for (QWidget* shown :
         std::initializer_list<QWidget*>{m_reshape, m_reshapeLabel, m_values, m_curveType, m_curveTypeLabel})
        shown->show();
    // All fields start blank: value 0 with the last argument true is how this editor writes a
    // field that has nothing to show. The frame field alone stays enabled, because a frame can be
    // typed whatever is selected.
    for (int f = CValuesDlg::FIELD_FRAME; f <= CValuesDlg::FIELD_ANGLE2; ++f) {
        if (f != CValuesDlg::FIELD_FRAME)
            m_values->EnableField(static_cast<CValuesDlg::enFields_t>(f), false);
        m_values->SetField(static_cast<CValuesDlg::enFields_t>(f), 0, true);
    }
    SetConstantKeyFrame(false);
    // The offered types are set before one is selected, and the adapter is asked for its type only
    // when the choice is enabled.
    m_curveType->EnableCurveType(m_curveTypeEnabled, m_offerInterpolation, m_offerSpline, m_offerVelocityBased);
    if (m_curveTypeEnabled && m_adapter != nullptr)
        m_curveType->SelectCurveType(m_adapter->GetCurveType());
    // Conversion is reset first so that a unit left by the previously shown kind or by the 1D mode
    // does not carry over. The angle kinds may then switch it on again, depending on the user's
    // angle unit.
    SetConversionParameter(false, 0, 0);
    SetUseAngleForConversion(false);
    const bool angle = m_kind == eSPRotationAngle || m_kind == eSPSkewingAngle || m_kind == eSPFieldOfView;
    if (angle && PreferenceOf("UIUnits", "angleUnit", 0) == 1) {
        SetUseAngleForConversion(true);
        SetConversionParameter(true, 0, 1);
    }
}

// The group as a whole depends on the kind, the single buttons on the adapter. The constant preset
// has its own permission, so it can be available while the other shapes are not. Without a
// function or an adapter each preset is disabled.
void CFunctionEditor2::RefreshReshapeButtons()
{
    m_reshape->setEnabled(m_kind != eSPNoFunction);
    const bool shown = HasFunction() && m_adapter != nullptr;
    m_reshape->EnableReshape(CReshapeDlg::eConstant, shown && m_adapter->AllowReshapeConstant());
    for (int preset = CReshapeDlg::eEaseInOut; preset < CReshapeDlg::kPresetCount; ++preset)
        m_reshape->EnableReshape(static_cast<CReshapeDlg::enReshape_t>(preset), shown && m_adapter->AllowReshape());
}

// Refills the panel from the selected key without touching the tool buttons, which
// OnViewAreaSelChanged handles. With no function, or no key at the selected number, the constant
// box is cleared and disabled and the other fields keep what they show.
void CFunctionEditor2::RefreshControls()
{
    CFunctionPoint* key = nullptr;
    if (HasFunction()) {
        EnableConstantKeyFrame(m_adapter != nullptr && m_adapter->AllowConstantKeyFrame());
        key = m_function->GetKeyPoint(static_cast<short>(m_viewArea->GetPointNumber()));
    }
    if (key == nullptr) {
        EnableConstantKeyFrame(false);
        SetConstantKeyFrame(false);
        return;
    }
    if (m_is1D)
        Display1DKey(key);
    else
        DisplayFunctionEditorValues(m_viewArea->GetPointNumber(), key);
}

// Writes one key and its two handles into the panel. Handle fields are blanked on the outer sides
// of the curve: the first key has no segment to its left and the last none to its right, even if a
// control point object exists there.
void CFunctionEditor2::DisplayFunctionEditorValues(int index, CFunctionPoint* key)
{
    // Keys store frames relative to m_startFrame and counted from 0, while the user sees them
    // counted from 1. With a start frame of 4, a key at 7 is shown as 12.
    m_values->SetField(CValuesDlg::FIELD_FRAME, key->GetEW() + m_startFrame + 1, false);
    m_values->SetField(CValuesDlg::FIELD_VALUE, FtoD(key->GetNS()), false);
    CUIControlPoint* left = key->GetLeftControlPoint();
    if (index > 0 && left != nullptr) {
        m_values->SetField(CValuesDlg::FIELD_DIST1, Distance(key, left), false);
        m_values->SetField(CValuesDlg::FIELD_ANGLE1, Angle(key, left), false);
    } else {
        m_values->SetField(CValuesDlg::FIELD_DIST1, 0, true);
        m_values->SetField(CValuesDlg::FIELD_ANGLE1, 0, true);
    }
    CUIControlPoint* right = key->GetRightControlPoint();
    // Adding to the index instead of subtracting from the unsigned size keeps the test right for
    // an empty list.
    const bool last = index + 1 >= static_cast<int>(m_function->GetPointList().size());
    if (!last && right != nullptr) {
        m_values->SetField(CValuesDlg::FIELD_DIST2, Distance(key, right), false);
        m_values->SetField(CValuesDlg::FIELD_ANGLE2, Angle(key, right), false);
        // The constant flag describes the segment that begins at this key, so it is shown together
        // with the right handle and is cleared for the last key.
        SetConstantKeyFrame(key->GetConstantKeyFrame());
    } else {
        m_values->SetField(CValuesDlg::FIELD_DIST2, 0, true);
        m_values->SetField(CValuesDlg::FIELD_ANGLE2, 0, true);
        SetConstantKeyFrame(false);
    }
}

// Mixes frames horizontally with displayed units vertically, so the result depends on the unit in
// use. A handle 3 frames and 4 displayed units from its key has length 5. MoveControlPoint must
// use the same mix to reverse it.
double CFunctionEditor2::Distance(C2DPoint* a, C2DPoint* b) const
{
    return std::hypot(b->GetEW() - a->GetEW(), FtoD(b->GetNS()) - FtoD(a->GetNS()));
}

// The sign is flipped: a handle 10 frames later and 10 displayed units higher than its key reads
// -45 degrees. MoveControlPoint flips it back, so the two must change together.
double CFunctionEditor2::Angle(C2DPoint* a, C2DPoint* b) const
{
    const double radians = -std::atan2(FtoD(b->GetNS()) - FtoD(a->GetNS()), b->GetEW() - a->GetEW());
    return AngleInRadians() ? radians : EditorRadiansToDegrees(radians);
}

// Takes a scene frame, whereas the function is evaluated at a frame relative to m_startFrame.
// Passing the curve's own value puts the selection on the curve.
void CFunctionEditor2::SelectAtFrame(double absoluteFrame)
{
    if (m_function != nullptr)
        m_viewArea->SetSelection(absoluteFrame, m_function->ValueAt(absoluteFrame - m_startFrame), false);
}

void CFunctionEditor2::ShowFrameField(int relativeFrame)
{
    m_values->SetField(CValuesDlg::FIELD_FRAME, relativeFrame + m_startFrame + 1, false);
}

// --- selection ------------------------------------------------------------------------------------------------------

void CFunctionEditor2::OnViewAreaSelChanged(unsigned int selection)
{
    // The scene's current frame is moved before the panel is refilled, and this happens in both
    // modes.
    SyncFrame();
    if (m_is1D)
        OnSelChanged1DEditor(selection);
    else
        OnSelChangedFunctionEditor(selection);
}

// Sets fields and buttons for what is selected: 1 is a key, 3 one of its handles, 2 a plain frame
// on the curve, and other values mean nothing to edit. Each case sets both the enabled state and
// the content, because the previous selection may have left either in another state.
void CFunctionEditor2::OnSelChangedFunctionEditor(unsigned int selection)
{
    if (!HasFunction())
        return;
    const int last = static_cast<int>(m_function->GetPointList().size()) - 1;
    switch (selection) {
    case 1:
    case 3: {
        // For a handle the view still reports the number of the key that owns it, so both cases
        // can share this code.
        const int index = m_viewArea->GetPointNumber();
        m_values->EnableField(CValuesDlg::FIELD_VALUE, true);
        EnableConstantKeyFrame(m_adapter->AllowConstantKeyFrame());
        m_values->EnableBezierFields(m_adapter->AllowReshape());
        m_tools->EnableButton(SUI_FECommon::FED_ADDPOINT, false);
        // The end keys cannot be deleted. With four keys, numbers 1 and 2 enable the button and 0
        // and 3 do not. DeleteKeyPoint repeats the test.
        m_tools->EnableButton(SUI_FECommon::FED_DELETEPOINT, index > 0 && index < last);
        if (CFunctionPoint* key = m_function->GetKeyPoint(static_cast<short>(index)))
            DisplayFunctionEditorValues(index, key);
        break;
    }
    case 2: {
        const int frame = m_viewArea->GetRelativeFrameNumber();
        m_values->EnableField(CValuesDlg::FIELD_VALUE, false);
        m_values->EnableBezierFields(false);
        ShowFrameField(frame);
        // Between keys the value is read from the curve and shown for information; the field was
        // disabled above because there is no key to move.
        m_values->SetField(CValuesDlg::FIELD_VALUE, FtoD(m_function->ValueAt(frame)), false);
        for (CValuesDlg::enFields_t f :
             {CValuesDlg::FIELD_DIST1, CValuesDlg::FIELD_ANGLE1, CValuesDlg::FIELD_DIST2, CValuesDlg::FIELD_ANGLE2})
            m_values->SetField(f, 0, true);
        SetConstantKeyFrame(false);
        EnableConstantKeyFrame(false);
        // A key can be added from frame 0 to the duration minus one, so a function lasting 60
        // frames accepts 0 to 59. AddKeyPoint checks the same range.
        m_tools->EnableButton(SUI_FECommon::FED_ADDPOINT, frame >= 0 && frame <= m_function->GetDuration() - 1);
        m_tools->EnableButton(SUI_FECommon::FED_DELETEPOINT, false);
        break;
    }
    default:
        for (CValuesDlg::enFields_t f :
             {CValuesDlg::FIELD_DIST1, CValuesDlg::FIELD_ANGLE1, CValuesDlg::FIELD_DIST2, CValuesDlg::FIELD_ANGLE2})
            m_values->SetField(f, 0, true);
        SetConstantKeyFrame(false);
        EnableConstantKeyFrame(false);
        m_values->EnableField(CValuesDlg::FIELD_VALUE, false);
        m_values->EnableBezierFields(false);
        m_tools->EnableButton(SUI_FECommon::FED_ADDPOINT, false);
        m_tools->EnableButton(SUI_FECommon::FED_DELETEPOINT, false);
        break;
    }
}

// --- typed values ---------------------------------------------------------------------------------------------------

int CFunctionEditor2::RelativeFrameFromTyped(double typed, int last) const
{
    // Reverses the display offset of ShowFrameField: with a start frame of 4, a typed 12 becomes
    // 7. Fractions are rounded, and frames outside the function go to its nearest end. Raising a
    // negative last to 0 keeps the bounds ordered, which std::clamp requires.
    const int frame = SUI_FECommon::RoundHalfAway(typed - m_startFrame - 1);
    return std::clamp(frame, 0, std::max(last, 0));
}

void CFunctionEditor2::ClipValue(double& v)
{
    v = std::clamp(v, -kEditorClipLimit, kEditorClipLimit);
}

// Handles one typed field. A typed frame moves the selection and leaves the function unchanged; a
// typed value moves the selected key, and the remaining fields go to TypeHandle. Both kinds of
// edit are committed through ApplyChanges.
void CFunctionEditor2::OnValuesChanged(CValuesDlg::enFields_t field, double typed)
{
    if (!HasFunction())
        return;
    const short index = static_cast<short>(m_viewArea->GetPointNumber());
    switch (field) {
    case CValuesDlg::FIELD_FRAME: {
        const int frame = RelativeFrameFromTyped(typed, m_function->GetDuration() - 1);
        SelectAtFrame(frame + m_startFrame);
        // Writes the frame back because rounding and clamping may have changed what was typed.
        ShowFrameField(frame);
        break;
    }
    case CValuesDlg::FIELD_VALUE: {
        if (m_function->GetKeyPoint(index) == nullptr)
            break;
        // Conversion comes before clipping, since the limit is in function units.
        double value = DtoF(typed);
        ClipValue(value);
        double frame = 0;
        m_function->MovePoint(index, value, frame);
        ApplyChanges(true);
        // The key is looked up again after the commit and its stored value shown, so the field
        // agrees with the function and not with the typed text.
        if (CFunctionPoint* key = m_function->GetKeyPoint(index))
            m_values->SetField(CValuesDlg::FIELD_VALUE, FtoD(key->GetNS()), false);
        break;
    }
    default:
        TypeHandle(field, typed);
        break;
    }
    m_viewArea->update();
}

// Changes a handle's length or angle while taking the other quantity from the panel, because the
// handle is stored as a point and needs both. The field name decides the side: the first pair
// belongs to the left handle, the second to the right.
void CFunctionEditor2::TypeHandle(CValuesDlg::enFields_t field, double typed)
{
    const bool left = field == CValuesDlg::FIELD_DIST1 || field == CValuesDlg::FIELD_ANGLE1;
    const bool isLength = field == CValuesDlg::FIELD_DIST1 || field == CValuesDlg::FIELD_DIST2;
    const CValuesDlg::enFields_t lengthField = left ? CValuesDlg::FIELD_DIST1 : CValuesDlg::FIELD_DIST2;
    const CValuesDlg::enFields_t angleField = left ? CValuesDlg::FIELD_ANGLE1 : CValuesDlg::FIELD_ANGLE2;
    const int index = m_viewArea->GetPointNumber();
    const int last = static_cast<int>(m_function->GetPointList().size()) - 1;
    CFunctionPoint* key = m_function->GetKeyPoint(static_cast<short>(index));
    CUIControlPoint* handle =
        key == nullptr ? nullptr : (left ? key->GetLeftControlPoint() : key->GetRightControlPoint());
    // A side without a handle gets its field blanked again, so a number typed there does not stay
    // visible as if it had been applied.
    if (handle == nullptr || (left && index == 0) || (!left && index >= last)) {
        m_values->SetField(field, 0, true);
        return;
    }
    double length = isLength ? typed : m_values->GetField(lengthField);
    double angle = isLength ? m_values->GetField(angleField) : typed;
    // Length and angle are passed by reference and come back as the handle's actual position,
    // which is what the field then shows.
    MoveControlPoint(handle->GetControlPointID(), key, length, angle, left);
    ApplyChanges(true);
    m_values->SetField(field, isLength ? length : angle, false);
}

// Places a handle from a polar offset around its key and reports in length and angle where it
// ended. The angle is in the displayed angle unit with the sign used by Angle; the length is in
// the mixed measure of Distance.
double CFunctionEditor2::MoveControlPoint(int id, C2DPoint* key, double& length, double& angle, bool left)
{
    const bool radians = AngleInRadians();
    // Degrees are first reduced to less than one turn. A typed 450 leaves 90, which becomes -90
    // after the sign flip and then 270 once a full turn is added. The quadrant tests below rely on
    // a direction that is not negative.
    double direction = radians ? -angle : -std::fmod(angle, 360.0) * kEditorPi / 180.0;
    if (direction < 0)
        direction += 2 * kEditorPi;
    // A left handle points back in time, a right one forward.
    if (left) {
        // A direction on the wrong side is moved to the nearer vertical. Typing -30 for a left
        // handle gives direction 30, which becomes 90, so the handle stands at its key's frame and
        // cannot pass it.
        if (direction >= 0 && direction < kEditorPi / 2)
            direction = kEditorPi / 2;
        else if (direction > 3 * kEditorPi / 2)
            direction = 3 * kEditorPi / 2;
    } else {
        // The mirror case: typing -120 for a right handle gives direction 120, which is also
        // brought to 90.
        if (direction > kEditorPi / 2 && direction <= kEditorPi)
            direction = kEditorPi / 2;
        else if (direction > kEditorPi && direction <= 3 * kEditorPi / 2)
            direction = 3 * kEditorPi / 2;
    }
    // At a vertical direction the cosine is practically 0 and the handle keeps the key's frame.
    // With the key at frame 10, length 5 and direction 0 the handle goes to frame 15.
    const double frame = key->GetEW() + length * std::cos(direction);
    // The vertical part is added in displayed units and converted back afterwards, matching how
    // Distance and Angle measure it.
    double value = DtoF(FtoD(key->GetNS()) + length * std::sin(direction));
    ClipValue(value);
    m_function->MoveControlPoint(static_cast<short>(id), CFunctionBase::ePointModeG0, frame, value);
    // The handle is read back from the function, since clipping or the function itself may have
    // placed it elsewhere than asked.
    if (CUIControlPoint* handle = m_function->GetControlPoint(static_cast<short>(id))) {
        const double dx = handle->GetEW() - key->GetEW();
        const double dy = FtoD(handle->GetNS()) - FtoD(key->GetNS());
        length = std::hypot(dx, dy);
        const double moved = std::atan2(dy, dx);
        // A handle lying on its key has no direction and atan2 gives 0 for it. Keeping the
        // requested direction in that case means a length of 0 does not wipe out the angle.
        if (std::abs(moved) > kEditorDirectionEpsilon)
            direction = moved;
    }
    angle = radians ? -direction : -EditorRadiansToDegrees(direction);
    return angle;
}

// --- keys -----------------------------------------------------------------------------------------------------------

void CFunctionEditor2::AddKeyPoint()
{
    // Works on a plain frame, not on an existing key. The checks repeat those of the Add button,
    // so a call that does not come from the button obeys the same rule.
    if (!HasFunction() || m_viewArea->GetSelection() != 2)
        return;
    const int frame = m_viewArea->GetRelativeFrameNumber();
    if (frame < 0 || frame > m_function->GetDuration() - 1)
        return;
    // The value is sampled before the key is inserted, so the new key starts on the existing
    // curve.
    const double value = m_function->ValueAt(frame);
    m_function->AddPoint(SceneKeyPreferences::UseLinearSpline(), SceneKeyPreferences::CreateConstantKeyFrame(), frame,
                         value, true);
    ApplyChanges(true);
    // Selecting the same frame again after the commit moves the selection to where the new key now
    // is.
    SelectAtFrame(m_startFrame + frame);
    m_viewArea->update();
}

void CFunctionEditor2::DeleteKeyPoint()
{
    if (!HasFunction() || (m_viewArea->GetSelection() != 1 && m_viewArea->GetSelection() != 3))
        return;
    const int index = m_viewArea->GetPointNumber();
    const int last = static_cast<int>(m_function->GetPointList().size()) - 1;
    CFunctionPoint* key = m_function->GetKeyPoint(static_cast<short>(index));
    // The first and last keys must remain, so a function with two keys or fewer loses nothing
    // here.
    if (key == nullptr || index <= 0 || index >= last)
        return;
    // The frame is copied before the removal, because the key pointer must not be used afterwards.
    // The selection then stays at that frame, on the curve as it runs without the key.
    const double frame = key->GetEW();
    m_function->RemovePoint(static_cast<short>(index));
    ApplyChanges(true);
    SelectAtFrame(frame + m_startFrame);
    m_viewArea->update();
}

void CFunctionEditor2::OnClear()
{
    DeleteKeyPoint();
}

void CFunctionEditor2::OnCheckBoxConstantKeyframe()
{
    if (m_adapter == nullptr || m_function == nullptr)
        return;
    // The state is taken from the check box, which the click has already changed, and written to
    // the selected key.
    m_function->SetConstantKeyFrame(static_cast<short>(m_viewArea->GetPointNumber()), GetConstantKeyFrame());
    ApplyChanges(true);
}

// Unlike AddKeyPoint this accepts any kind of selection, because it works from the view's current
// frame. The two flags tell on which sides of that frame the work is done.
void CFunctionEditor2::AddKeyFrame(bool left, bool right)
{
    if (!HasFunction())
        return;
    SP_Keyframe::AddKeyframeToFunction(*m_function, m_viewArea->GetRelativeFrameNumber(), left, right);
    m_viewArea->update();
    ApplyChanges(true);
}

// Goes to the document's function box for the current kind instead of using m_function. A path
// held in a 3D box needs its own call, and a peg's plain function box is tried before its path
// box. The camera's field of view is considered when there is no peg with common data.
void CFunctionEditor2::UniformKeyFrame(bool left, bool right)
{
    if (!HasFunction())
        return;
    const int frame = m_viewArea->GetRelativeFrameNumber();
    if (AS_PegLevelObj* peg = Peg(); peg != nullptr && peg->GetPegCommon() != nullptr) {
        if (CFunctionBox* box = BoxOfKind(*peg); box != nullptr && box->Get() != nullptr)
            SP_Keyframe::UniformKeyframeToFunction(*box->Get(), frame, left, right);
        else if (C3DFunctionBox* path = PathBoxOfKind(*peg); path != nullptr && path->Get() != nullptr)
            SP_Keyframe::UniformKeyframeTo3DFunction(*path->Get(), frame, left, right);
    } else if (AS_CameraLevelObj* camera = Camera(); camera != nullptr && camera->GetFOVFunctionBox().Get()) {
        SP_Keyframe::UniformKeyframeToFunction(*camera->GetFOVFunctionBox().Get(), frame, left, right);
    }
    m_viewArea->update();
    ApplyChanges(true);
}

void CFunctionEditor2::OnAddLeftKeyframe()
{
    AddKeyFrame(true, false);
}

void CFunctionEditor2::OnAddRightKeyframe()
{
    AddKeyFrame(false, true);
}

void CFunctionEditor2::OnAddBothKeyframe()
{
    AddKeyFrame(true, true);
}

void CFunctionEditor2::OnUniformLeftKeyframe()
{
    UniformKeyFrame(true, false);
}

void CFunctionEditor2::OnUniformRightKeyframe()
{
    UniformKeyFrame(false, true);
}

// --- reshape --------------------------------------------------------------------------------------------------------

bool CFunctionEditor2::GetSegRightMostKeyPointId(short& key)
{
    // Finds the segment a one-segment reshape applies to and returns the number of the key where
    // it begins. The output is left untouched when the result is false.
    if (!HasFunction())
        return false;
    const CFunctionBase::PointList& keys = m_function->GetPointList();
    const int count = static_cast<int>(keys.size());
    switch (m_viewArea->GetSelection()) {
    case 2: {
        const int frame = m_viewArea->GetRelativeFrameNumber();
        for (int i = 0; i + 1 < count; ++i) {
            // Both ends count as inside and the first match wins. With keys at 0, 10 and 20, frame
            // 10 gives key 0, the segment ending there, and frame 11 gives key 1.
            if (keys[i]->GetEW() <= frame && keys[i + 1]->GetEW() >= frame) {
                key = static_cast<short>(i);
                return true;
            }
        }
        return false;
    }
    case 1:
    case 3: {
        const int index = m_viewArea->GetPointNumber();
        if (index < 0 || index >= count || count < 2)
            return false;
        // A key stands for the segment to its right. The last key has none, so it stands for the
        // one before it: with four keys, number 3 gives 2. This is why at least two keys are
        // required.
        key = static_cast<short>(index == count - 1 ? index - 1 : index);
        return true;
    }
    default:
        return false;
    }
}

// The level for a constant reshape comes from whatever is selected: the key's value, the curve's
// value at the frame, or the handle's value. It returns false when nothing usable is selected, and
// the caller then beeps.
bool CFunctionEditor2::GetReshapeConstantValue(double& value)
{
    m_viewArea->update();
    if (!HasFunction())
        return false;
    switch (m_viewArea->GetSelection()) {
    case 1:
        if (CFunctionPoint* key = m_function->GetKeyPoint(static_cast<short>(m_viewArea->GetPointNumber()))) {
            value = key->GetNS();
            return true;
        }
        return false;
    case 2:
        value = m_function->ValueAt(m_viewArea->GetRelativeFrameNumber());
        return true;
    case 3:
        if (CUIControlPoint* handle =
                m_function->GetControlPoint(static_cast<short>(m_viewArea->GetControlPointNumber()))) {
            value = handle->GetNS();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Splits first by preset, since a constant needs a value and the other presets a shape code, and
// then by whole curve or single segment. A request lacking its value or segment beeps and commits
// nothing, so no empty undo step arises from it.
void CFunctionEditor2::OnReshapeClicked(int preset, bool wholeCurve)
{
    if (!HasFunction() || preset < 0 || preset >= CReshapeDlg::kPresetCount)
        return;
    bool changed = false;
    short key = 0;
    if (preset == CReshapeDlg::eConstant) {
        double value = 0;
        if (!GetReshapeConstantValue(value)) {
            QApplication::beep();
        } else if (wholeCurve) {
            m_function->ReshapeConstant(value);
            changed = true;
        } else if (GetSegRightMostKeyPointId(key)) {
            m_function->ReshapeConstantOneSegment(key, value);
            changed = true;
        } else {
            QApplication::beep();
        }
    } else if (wholeCurve) {
        // The range check at the top keeps the preset inside the table. For example, preset 4
        // reads shape code 5. The whole curve needs no segment, so the selection does not matter
        // here.
        m_function->Reshape(kEditorShapeOfPreset[preset]);
        changed = true;
    } else if (GetSegRightMostKeyPointId(key)) {
        m_function->ReshapeOneSegment(kEditorShapeOfPreset[preset], key);
        changed = true;
    } else {
        QApplication::beep();
    }
    if (changed) {
        ApplyChanges(true);
        m_viewArea->update();
    }
    // The curve may now have another value at this frame, so the selection is placed on it again.
    SelectAtFrame(m_viewArea->GetAbsoluteFrameNumber());
}

// --- kind and curve type --------------------------------------------------------------------------------------------

void CFunctionEditor2::OnCurveChanged(int index)
{
    const enSPFunctionType kind = m_curvePicker->GetCurve(index);
    // Picking the kind already shown must not reinitialise the editor.
    if (kind == m_kind)
        return;
    InitForKind(kind);
    ResetForCurrent(false, true);
}

void CFunctionEditor2::OnCurveTypeChanged(int index)
{
    if (!HasFunction() || m_adapter == nullptr)
        return;
    // The type is changed and committed first, because the permissions read below come from the
    // adapter in its new state.
    m_adapter->ChangeCurveType(m_curveType->GetCurveType(index));
    ApplyChanges(true);
    EnableConstantKeyFrame(m_adapter->AllowConstantKeyFrame());
    m_values->EnableBezierFields(m_adapter->AllowReshape());
    RefreshReshapeButtons();
    SelectAtFrame(m_viewArea->GetAbsoluteFrameNumber());
    m_viewArea->ResetTransform();
    m_viewArea->update();
}

// --- a drag in the view ---------------------------------------------------------------------------------------------

void CFunctionEditor2::ViewAreaSelectionWillMove(bool moving)
{
    // Cleared at every call, including the early returns, so that a decision from an earlier drag
    // cannot affect this one.
    m_lastKeyFollows = false;
    AS_PegLevelObj* peg = Peg();
    if (!moving || peg == nullptr || m_function == nullptr)
        return;
    const int last = static_cast<int>(m_function->GetPointList().size()) - 1;
    // Whether the last key follows is asked once, before the drag changes anything. It is not
    // asked while the last key itself is being dragged, since snapping would then work against the
    // user's movement.
    if (m_viewArea->GetPointNumber() != last)
        m_lastKeyFollows = peg->ShouldSnapLastFrame(static_cast<AS_PegLevelObj::enSPFunctionType>(m_kind));
}

void CFunctionEditor2::ViewAreaSelectionHasMoved(bool moving)
{
    if (!moving)
        return;
    // The last key is snapped before the controls are refreshed, so the panel shows the function
    // after both changes. Nothing is committed here; that waits for the end of the move.
    if (AS_PegLevelObj* peg = Peg(); peg != nullptr && m_lastKeyFollows)
        peg->SnapLastFrame(static_cast<AS_PegLevelObj::enSPFunctionType>(m_kind));
    RefreshControls();
}

void CFunctionEditor2::ViewAreaSelectionEndMove(bool moveMode)
{
    ApplyChanges(moveMode);
}

// --- undo -----------------------------------------------------------------------------------------------------------

void CFunctionEditor2::AfterUndoOrRedo()
{
    // Shared end of undo and redo, also reached when no animation set is present. The function may
    // have changed outside the editor's own edits, so both the drawing and the backup are renewed.
    m_viewArea->update();
    BackupFunction(true);
}

void CFunctionEditor2::OnUndo()
{
    if (m_animSet != nullptr)
        m_animSet->GetUndoRedoManager()->Undo();
    AfterUndoOrRedo();
}

void CFunctionEditor2::OnRedo()
{
    if (m_animSet != nullptr)
        m_animSet->GetUndoRedoManager()->Redo();
    AfterUndoOrRedo();
}
