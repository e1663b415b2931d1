// The function editor's 1D mode (one axis of a path at a time) and its navigation: tools, keys, scroll bars, zoom
// sliders, frame stepping and the scene's current frame following the editor.
#include "app/functioneditor/C1DValuesDlg.h"
#include "app/functioneditor/CCurvePickerDlg.h"
#include "app/functioneditor/CFunctionEditor2.h"
#include "app/functioneditor/CProjectionDlg.h"
#include "app/functioneditor/CReshapeDlg.h"
#include "app/functioneditor/CToolsDlg.h"
#include "app/functioneditor/CValuesDlg.h"
#include "app/functioneditor/CViewArea.h"
#include "app/toolbase/DT_ToolHost.h"
#include "document/motion/C3DFunctionAdapter.h"
#include "document/motion/CFunctionBase.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/units/UT_Coordinate.h"
#include "uikit/actions/GUT_Action.h"
#include "uikit/actions/UI_Accelerators.h"
#include "uikit/definitions/RM_LoadDefinitions.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <memory>

namespace CFunctionEditorNavigation_Impl {
// Slider positions are thousandths of a scale, so this range allows scales from 0.1 to 2.0 and
// kEditorSliderOne is a scale of 1.
constexpr int kEditorSliderMin = 100;
constexpr int kEditorSliderMax = 2000;
constexpr int kEditorSliderOne = 1000;
// Scroll bars run this far on both sides of zero, in thousandths of the window's far edge as
// measured by GetWindowPosition.
constexpr int kEditorScrollRange = 1000;
// In thousandths, 62.5 is one sixteenth of the visible extent and the page factor of 125 is one
// eighth.
constexpr double kEditorLineStepFactor = 62.5;
constexpr double kEditorPageStepFactor = 125.0;
constexpr double kEditorThousandth = 0.001;

// Ties a projection to the path axis it edits, the string keys for the labels at its two ends, and
// the field unit used when the preference names no fixed unit.
struct EditorProjection
{
    C3DFunctionAdapter::eAxis axis;
    const char* negative;
    const char* positive;
    short fieldUnit;
};
// The row number is the projection number. The offsets in ReflectProjection follow the same Y, X,
// Z order, so both must be reordered together.
constexpr EditorProjection kEditorProjections[] = {
    {C3DFunctionAdapter::eAxisY, "IDS_SUI_S", "IDS_SUI_N", UT_Coordinate::eFieldsNorthSouth},
    {C3DFunctionAdapter::eAxisX, "IDS_SUI_W", "IDS_SUI_E", UT_Coordinate::eFieldsEastWest},
    {C3DFunctionAdapter::eAxisZ, "IDS_SUI_B", "IDS_SUI_F", UT_Coordinate::eFieldsFrontBack},
};

const EditorProjection& EditorProjectionOf(int projection)
{
    // A number outside the table takes the nearest row, so 5 would give the last one.
    return kEditorProjections[std::clamp(projection, 0, 2)];
}

UT_String EditorLabel(const char* key)
{
    return UT_LoadString(UT_String(key), "SceneUI_Strings");
}

// Steps of a scroll bar over the window's extent, in thousandths of it.
void EditorSetScrollSteps(QScrollBar* bar, double visible, double edge)
{
    // A zero edge would mean dividing by zero, so the bar keeps the steps it has. Otherwise, with
    // 200 visible and an edge of 400, the truncated steps are 31 and 62.
    if (edge == 0.0)
        return;
    bar->setSingleStep(static_cast<int>(visible * kEditorLineStepFactor / edge));
    bar->setPageStep(static_cast<int>(visible * kEditorPageStepFactor / edge));
}
} // namespace CFunctionEditorNavigation_Impl

using namespace CFunctionEditorNavigation_Impl;

// --- 1D mode --------------------------------------------------------------------------------------------------------

void CFunctionEditor2::OnInitDialog1DEditor()
{
    m_tools->SetIs1DEditor(true);
    m_tools->show();
    m_curvePicker->show();
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{m_reshape, m_reshapeLabel, m_values, m_curveType, m_curveTypeLabel})
        hidden->hide();
    for (QWidget* shown : std::initializer_list<QWidget*>{m_projection, m_projectionLabel, m_values1D})
        shown->show();
    // The front-back axis is offered for motion paths alone. If another kind arrives while it is
    // chosen, the choice falls back to north-south before the list is updated.
    const bool motion = m_kind == eSPMotionPath;
    m_projection->EnableProjection(CProjectionDlg::eFrontBack, motion);
    if (!motion && m_projectionAxis == CProjectionDlg::eFrontBack)
        m_projectionAxis = CProjectionDlg::eNorthSouth;
    m_projection->SelectProjection(m_projectionAxis);
    // Applies the choice directly, so the adapter, labels, units and offset are set up even when
    // the selected entry has not changed.
    OnProjectionChanged(m_projectionAxis);
}

void CFunctionEditor2::OnProjectionChanged(int projection)
{
    ReflectProjection(projection);
}

// Preference values 0 to 2 are used as the coordinate unit directly. Anything else, including the
// default of 3, takes the field unit of the current axis, so m_projectionAxis has to be up to date
// before this is called.
short CFunctionEditor2::GetUTCoordinateFromPRUnit() const
{
    const int unit = PreferenceOf("UIUnits", "coordinateUnit", 3);
    if (unit >= 0 && unit <= 2)
        return static_cast<short>(unit);
    return EditorProjectionOf(m_projectionAxis).fieldUnit;
}

// Switches the editor to another axis of the same path. It needs a 3D adapter and a number from 0
// to 2, and otherwise changes nothing. The order matters: the old offset is removed, the adapter
// replaced, the units set, and then the new offset is added and the selection renewed.
void CFunctionEditor2::ReflectProjection(int projection)
{
    auto* adapter = dynamic_cast<C3DFunctionAdapter*>(m_adapter.get());
    if (!HasFunction() || adapter == nullptr || projection < 0 || projection > 2)
        return;
    const bool motion = m_kind == eSPMotionPath;
    // The offset in the view belongs to the axis being left, so it is taken out before the axis
    // and m_pegOffset change.
    if (motion)
        m_viewArea->RemovePegOffset();
    m_projectionAxis = static_cast<CProjectionDlg::enProjection_t>(projection);
    const EditorProjection& p = EditorProjectionOf(projection);
    if (adapter->GetAxis() != p.axis) {
        // An adapter keeps its axis for life: the axis chosen gets an adapter of its own on the same path.
        auto replacement = std::make_unique<C3DFunctionAdapter>(adapter->GetFunctionBox(), adapter->GetFlag(), p.axis);
        // The view receives the new adapter while the old one still exists. The assignment after
        // it destroys the old adapter, so m_function must be redirected too and the local adapter
        // pointer is not to be used from there on.
        m_viewArea->SetAdapter(replacement.get());
        m_adapter = std::move(replacement);
        m_function = m_adapter.get();
    }
    m_viewArea->SetNegPosLabel(true, EditorLabel(p.negative), EditorLabel(p.positive));
    const double offsets[] = {m_pegPosition.GetY(), m_pegPosition.GetX(), m_pegPosition.GetZ()};
    // Just a motion path is shown relative to the peg's position; for other kinds the offset is
    // zero and the display equals the stored value.
    m_pegOffset = motion ? static_cast<float>(offsets[projection]) : 0.0f;
    SetUseAngleForConversion(false);
    // This follows the change of axis because the target unit can depend on it.
    SetConversionParameter(true, UT_Coordinate::eWorldUnits, GetUTCoordinateFromPRUnit());
    if (motion) {
        m_viewArea->SetPegOffset(m_pegOffset);
        m_viewArea->AddPegOffset();
    }
    // The same frame has another value on the new axis, so the selection is moved to that curve
    // and the panel is then refilled from it.
    SelectAtFrame(m_viewArea->GetAbsoluteFrameNumber());
    OnSelChanged1DEditor(m_viewArea->GetSelection());
    m_viewArea->update();
}

// For a change that does not start in the list: the editor is switched first and the list is then
// brought into line.
void CFunctionEditor2::SetProjection(CProjectionDlg::enProjection_t projection)
{
    ReflectProjection(projection);
    m_projection->SelectProjection(projection);
}

// Shows stored value plus peg offset, converted to the display unit. A stored 2 with an offset of
// 3 is displayed as the conversion of 5. The constant box is ticked just for a key that is both
// constant and locked in time.
void CFunctionEditor2::Display1DKey(CFunctionPoint* key)
{
    auto* adapter = dynamic_cast<C3DFunctionAdapter*>(m_adapter.get());
    const short index = static_cast<short>(m_viewArea->GetPointNumber());
    const bool locked = adapter != nullptr && adapter->GetLockedInTime(index);
    m_values1D->SetField(C1DValuesDlg::FIELD_FRAME, key->GetEW() + m_startFrame + 1, false);
    m_values1D->SetField(C1DValuesDlg::FIELD_VALUE, FtoD(key->GetNS() + m_pegOffset), false);
    SetConstantKeyFrame(locked && key->GetConstantKeyFrame());
}

// The 1D counterpart of OnSelChangedFunctionEditor. This mode has no handle fields, so a handle
// selection falls through to the default and leaves the controls as they are.
void CFunctionEditor2::OnSelChanged1DEditor(unsigned int selection)
{
    if (!HasFunction())
        return;
    auto* adapter = dynamic_cast<C3DFunctionAdapter*>(m_adapter.get());
    const int last = static_cast<int>(m_function->GetPointList().size()) - 1;
    switch (selection) {
    case 1: {
        const short index = static_cast<short>(m_viewArea->GetPointNumber());
        CFunctionPoint* key = m_function->GetKeyPoint(index);
        if (key == nullptr)
            return;
        m_values1D->EnableField(C1DValuesDlg::FIELD_VALUE, true);
        const bool locked = adapter != nullptr && adapter->GetLockedInTime(index);
        // A key that is not locked in time cannot be made constant from here, even if the adapter
        // allows constant keys in general.
        EnableConstantKeyFrame(m_adapter->AllowConstantKeyFrame() && locked);
        Display1DKey(key);
        m_tools->EnableButton(SUI_FECommon::FED_ADDPOINT, false);
        // Deleting and locking are both reserved for keys between the ends. The lock button's
        // state is updated for those keys alone.
        const bool inner = index > 0 && index < last;
        m_tools->EnableButton(SUI_FECommon::FED_DELETEPOINT, inner);
        m_tools->EnableButton(SUI_FECommon::FED_LOCKINTIME, inner);
        if (inner)
            m_tools->ToggleButton(SUI_FECommon::FED_LOCKINTIME, locked);
        break;
    }
    case 2: {
        const int frame = m_viewArea->GetRelativeFrameNumber();
        m_values1D->EnableField(C1DValuesDlg::FIELD_VALUE, false);
        m_values1D->SetField(C1DValuesDlg::FIELD_FRAME, frame + m_startFrame + 1, false);
        // The peg offset is added before the unit conversion, as in Display1DKey, so keys and
        // plain frames read on the same scale.
        m_values1D->SetField(C1DValuesDlg::FIELD_VALUE, FtoD(m_function->ValueAt(frame) + m_pegOffset), false);
        EnableConstantKeyFrame(false);
        SetConstantKeyFrame(false);
        m_tools->EnableButton(SUI_FECommon::FED_ADDPOINT, frame >= 0 && frame <= m_function->GetDuration() - 1);
        m_tools->EnableButton(SUI_FECommon::FED_DELETEPOINT, false);
        m_tools->EnableButton(SUI_FECommon::FED_LOCKINTIME, false);
        break;
    }
    case 0:
        m_values1D->EnableField(C1DValuesDlg::FIELD_VALUE, false);
        EnableConstantKeyFrame(false);
        SetConstantKeyFrame(false);
        for (auto tool : {SUI_FECommon::FED_ADDPOINT, SUI_FECommon::FED_DELETEPOINT, SUI_FECommon::FED_LOCKINTIME})
            m_tools->EnableButton(tool, false);
        break;
    default:
        break;
    }
}

void CFunctionEditor2::On1DValuesChanged(C1DValuesDlg::enFields_t field, double typed)
{
    if (!HasFunction())
        return;
    if (field == C1DValuesDlg::FIELD_FRAME) {
        const CFunctionBase::PointList& keys = m_function->GetPointList();
        // The limit is the last key's frame, not the duration, and 0 when there are no keys.
        const int last = keys.empty() ? 0 : static_cast<int>(keys.back()->GetEW());
        const int frame = RelativeFrameFromTyped(typed, last);
        SelectAtFrame(frame + m_startFrame);
        m_values1D->SetField(C1DValuesDlg::FIELD_FRAME, frame + m_startFrame + 1, false);
    } else if (field == C1DValuesDlg::FIELD_VALUE) {
        const short index = static_cast<short>(m_viewArea->GetPointNumber());
        if (m_function->GetKeyPoint(index) == nullptr)
            return;
        // Takes the offset out again after conversion: if the typed number converts to 5 and the
        // offset is 3, then 2 is stored. Clipping follows, so the limit applies to the stored
        // value and not to the displayed one.
        double value = DtoF(typed) - m_pegOffset;
        ClipValue(value);
        double frame = 0;
        m_function->MovePoint(index, value, frame);
        ApplyChanges(true);
        if (CFunctionPoint* key = m_function->GetKeyPoint(index))
            m_values1D->SetField(C1DValuesDlg::FIELD_VALUE, FtoD(key->GetNS() + m_pegOffset), false);
    }
    m_viewArea->update();
}

// Toggles the lock of the selected key. Unlocking leaves it at its frame; locking moves it to a
// neighbouring whole frame that holds no other key. The argument becomes true when this call has
// locked the key, and is false after unlocking or failure.
void CFunctionEditor2::LockInTime(bool& locked)
{
    locked = false;
    auto* adapter = dynamic_cast<C3DFunctionAdapter*>(m_adapter.get());
    const short index = static_cast<short>(m_viewArea->GetPointNumber());
    CFunctionPoint* key = HasFunction() && adapter != nullptr ? m_function->GetKeyPoint(index) : nullptr;
    if (key == nullptr)
        return;
    const double frame = key->GetEW();
    if (adapter->GetLockedInTime(index)) {
        adapter->SetLockedInTime(index, frame, false);
        ApplyChanges(true);
    } else {
        const double below = std::floor(frame);
        const double above = below + 1.0;
        // The nearer whole frame is tried first. A key at 7.6 tries 8 and then 7, and one at 7.3
        // tries 7 and then 8.
        const bool upFirst = frame - below >= 0.5;
        const double first = upFirst ? above : below;
        const double second = upFirst ? below : above;
        // Frames are not negative here, so -1 can mean that neither neighbour is free. The key
        // then stays unlocked and the user hears a beep.
        double chosen = -1;
        if (adapter->GetKeyPointNumber(first) == -1)
            chosen = first;
        else if (adapter->GetKeyPointNumber(second) == -1)
            chosen = second;
        if (chosen < 0) {
            QApplication::beep();
        } else {
            adapter->SetLockedInTime(index, chosen, true);
            ApplyChanges(true);
            locked = true;
        }
    }
    m_viewArea->update();
    // Run after a failure as well, so the lock button, which the click may have changed, shows the
    // key's real state again.
    OnSelChanged1DEditor(m_viewArea->GetSelection());
}

// --- tools and keys -------------------------------------------------------------------------------------------------

void CFunctionEditor2::OnToolBtnClicked(SUI_FECommon::enFEDTools_t tool)
{
    // Select, zoom and grabber are lasting modes and are remembered in m_currentTool. The other
    // tools act once and leave the current mode in place.
    switch (tool) {
    case SUI_FECommon::FED_SELECT:
    case SUI_FECommon::FED_ZOOM:
    case SUI_FECommon::FED_GRABBER:
        m_currentTool = tool;
        m_viewArea->SetTool(tool);
        m_tools->ToggleButton(tool, true);
        break;
    case SUI_FECommon::FED_GRID:
        m_viewArea->SetGrid(!m_viewArea->m_bGrid);
        break;
    case SUI_FECommon::FED_FITWINDOW:
        // The sliders and bars are reset with their signals blocked, so the view's own transform
        // has to be reset separately.
        InitSliders();
        InitScrollbars();
        m_viewArea->ResetTransform();
        break;
    case SUI_FECommon::FED_ADDPOINT:
        AddKeyPoint();
        break;
    case SUI_FECommon::FED_DELETEPOINT:
        DeleteKeyPoint();
        break;
    case SUI_FECommon::FED_LOCKINTIME: {
        // The result is not needed, because LockInTime updates the button itself.
        bool locked = false;
        LockInTime(locked);
        break;
    }
    }
}

// Holding the space bar switches to the grabber until release. Repeated presses from a held key
// are swallowed, as are all presses while no function is shown.
void CFunctionEditor2::keyPressEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat() || m_kind == eSPNoFunction) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Space && !m_tempTool) {
        // Saved before the switch, since OnToolBtnClicked overwrites m_currentTool. The m_tempTool
        // flag keeps a second press from saving the grabber as the tool to return to.
        m_toolToRestore = m_currentTool;
        m_tempTool = true;
        OnToolBtnClicked(SUI_FECommon::FED_GRABBER);
    }
    // Presses are passed on, the space bar included, so other handlers can still see them.
    event->ignore();
}

void CFunctionEditor2::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Space) {
        // Without a matching press there is nothing to restore. The flag is cleared so that the
        // next press starts a new temporary switch.
        if (m_tempTool) {
            m_tempTool = false;
            OnToolBtnClicked(m_toolToRestore);
        }
        event->accept();
    } else if (event->key() == Qt::Key_Tab) {
        OnViewAreaTab();
        event->accept();
    } else {
        event->ignore();
    }
}

void CFunctionEditor2::OnViewAreaTab()
{
    // Tab leads to the value field when a key is selected, as the field is disabled for a plain
    // frame. Selecting the text lets typing replace the old value.
    if (m_viewArea->GetSelection() != 1)
        return;
    QLineEdit* edit =
        m_is1D ? m_values1D->GetLineEdit(C1DValuesDlg::FIELD_VALUE) : m_values->GetLineEdit(CValuesDlg::FIELD_VALUE);
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
}

void CFunctionEditor2::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    UI_Accelerators* accelerators = DT_ToolHost::Hook().Get() ? DT_ToolHost::Get().GetAccelerators() : nullptr;
    // The menu is built at the first request and kept. If the accelerators are missing or loading
    // fails, m_contextMenu stays empty and the next request tries again.
    if (!m_contextMenu && accelerators != nullptr) {
        std::map<UT_String, tMenuBarElem> menus;
        try {
            RM_LoadMenus(UT_String("function_editor_menus.xml"), *accelerators, this, &menus);
        } catch (const std::exception& error) {
            // The editor works without its menu.
            qWarning("The function editor's menu could not be loaded: %s", error.what());
        }
        // The file may define several menus. The one named curve is kept and the others are
        // deleted here, because the local map is their last holder.
        for (const auto& [name, element] : menus) {
            if (name == UT_String("curve"))
                m_contextMenu = element.menu;
            else
                delete element.menu;
        }
    }
    if (!m_contextMenu)
        return;
    // The menu's commands go along the chain of command, which starts at the focus: the editor takes them.
    m_viewArea->setFocus(Qt::MouseFocusReason);
    m_contextMenu->popup(event->globalPos());
}

// Tells whether a key event matches the shortcut currently assigned to an action, so the assigned
// shortcut is followed instead of a fixed key. A missing host, action or event counts as no match.
bool CFunctionEditor2::matchWithAccelerator(const QString& actionId, QKeyEvent* event) const
{
    UI_Accelerators* accelerators = DT_ToolHost::Hook().Get() ? DT_ToolHost::Get().GetAccelerators() : nullptr;
    GUT_Action* action = accelerators != nullptr ? accelerators->GetAction(actionId) : nullptr;
    if (action == nullptr || event == nullptr)
        return false;
    // Meta is left out: a shortcut written with it would never match.
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Other modifier flags, such as the one Qt sets for the numeric keypad, are dropped too, since
    // they would make the comparison fail.
    const QKeyCombination code(held, static_cast<Qt::Key>(event->key()));
    const QKeySequence keys = action->accel();
    for (int i = 0; i < keys.count(); ++i)
        if (keys[i] == code)
            return true;
    return false;
}

// --- frames ---------------------------------------------------------------------------------------------------------

void CFunctionEditor2::IncrementFrame(int delta)
{
    if (!HasFunction())
        return;
    // With a duration of 60 the frames run from 0 to 59, and stepping past an end stays there. The
    // inner maximum keeps the bounds ordered for a duration of 0.
    const int last = std::max(m_function->GetDuration() - 1, 0);
    const int frame = std::clamp(m_viewArea->GetRelativeFrameNumber() + delta, 0, last);
    SelectAtFrame(frame + m_startFrame);
    // SyncFrame reads the frame from the view, so it has to follow the selection.
    SyncFrame();
    RefreshControls();
    m_viewArea->update();
}

void CFunctionEditor2::OnGlobalPrevFrame()
{
    IncrementFrame(-1);
}

void CFunctionEditor2::OnGlobalNextFrame()
{
    IncrementFrame(1);
}

// Makes the scene follow the editor when m_syncFrame is on. It stays out of the way during
// interactive playback, which would otherwise have its current frame changed under it.
void CFunctionEditor2::SyncFrame()
{
    if (!m_syncFrame || !HasFunction())
        return;
    if (DT_ToolHost::Hook().Get() != nullptr && DT_ToolHost::Get().IsInteractivePlaybackRunning())
        return;
    const int frame = m_viewArea->GetAbsoluteFrameNumber();
    // Negative frames are ignored, and an unchanged frame sends no notice to the observers.
    if (frame < 0 || frame == AS_GlobalCellIteratorObservable.GetCurrentFrame())
        return;
    // The frame is stored before the observers are told, so they find the new one when they ask.
    AS_GlobalCellIteratorObservable.SetCurrentFrame(frame);
    AS_CellIteratorObserverData data{0, -1};
    AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, data);
}

// --- scroll bars and sliders ----------------------------------------------------------------------------------------

void CFunctionEditor2::InitSliders()
{
    for (QSlider* slider : {m_hZoom, m_vZoom}) {
        // Setting the range or the value would emit valueChanged and change the view's scale
        // through the slider handlers. The blocker lasts for one pass of the loop.
        const QSignalBlocker blocker(slider);
        slider->setRange(kEditorSliderMin, kEditorSliderMax);
        slider->setValue(kEditorSliderOne);
    }
}

void CFunctionEditor2::InitScrollbars()
{
    double x = 0, y = 0, w = 0, h = 0;
    m_viewArea->GetWindowPosition(x, y, w, h);
    int pixelsW = 0, pixelsH = 0;
    double visibleW = 0, visibleH = 0;
    m_viewArea->GetPixelStats(pixelsW, pixelsH, visibleW, visibleH);
    for (QScrollBar* bar : {m_hScroll, m_vScroll}) {
        const QSignalBlocker blocker(bar);
        bar->setRange(-kEditorScrollRange, kEditorScrollRange);
        bar->setValue(0);
    }
    // Steps depend on how much is visible relative to the far edge, so they are computed from the
    // view's present state.
    EditorSetScrollSteps(m_hScroll, visibleW, x + w);
    EditorSetScrollSteps(m_vScroll, visibleH, y + h);
}

void CFunctionEditor2::OnHScrollBarValueChanged(int value)
{
    double x = 0, y = 0, w = 0, h = 0, tx = 0, ty = 0;
    m_viewArea->GetWindowPosition(x, y, w, h);
    m_viewArea->GetTranslate(tx, ty);
    // The bar's position is a share of the far edge, with the sign reversed: 500 with an edge of
    // 200 gives a translation of -100. The vertical part is read first and passed back unchanged.
    m_viewArea->SetTranslate(-value * kEditorThousandth * (x + w), ty);
    m_viewArea->update();
}

void CFunctionEditor2::OnVScrollBarValueChanged(int value)
{
    double x = 0, y = 0, w = 0, h = 0, tx = 0, ty = 0;
    m_viewArea->GetWindowPosition(x, y, w, h);
    m_viewArea->GetTranslate(tx, ty);
    // The vertical direction keeps its sign, so 500 with an edge of 300 gives 150.
    // OnViewAreaExpand depends on this difference between the two axes.
    m_viewArea->SetTranslate(tx, value * kEditorThousandth * (y + h));
    m_viewArea->update();
}

void CFunctionEditor2::OnHSliderValueChanged(int value)
{
    // A scale of zero or less would collapse or mirror the drawing, so such values are ignored.
    // Otherwise 1500 becomes a scale of 1.5 while the vertical scale is kept.
    if (value <= 0)
        return;
    double sx = 1, sy = 1;
    m_viewArea->GetScale(sx, sy);
    m_viewArea->SetScale(value * kEditorThousandth, sy);
    m_viewArea->update();
}

void CFunctionEditor2::OnVSliderValueChanged(int value)
{
    if (value <= 0)
        return;
    double sx = 1, sy = 1;
    m_viewArea->GetScale(sx, sy);
    m_viewArea->SetScale(sx, value * kEditorThousandth);
    m_viewArea->update();
}

// The opposite direction to the four handlers above: it reads the view's translation and scale and
// moves the bars and sliders to match.
void CFunctionEditor2::OnViewAreaExpand()
{
    double x = 0, y = 0, w = 0, h = 0, tx = 0, ty = 0, sx = 1, sy = 1;
    m_viewArea->GetWindowPosition(x, y, w, h);
    m_viewArea->GetTranslate(tx, ty);
    m_viewArea->GetScale(sx, sy);
    // With signals open, each control would write its truncated whole number back to the view and
    // alter the transform just read.
    const QSignalBlocker blockH(m_hScroll), blockV(m_vScroll), blockHZ(m_hZoom), blockVZ(m_vZoom);
    // A zero edge gives no ratio, so that bar stays where it is. Otherwise a translation of 150
    // with an edge of 300 gives 500, the reverse of the scroll handler.
    if (y + h != 0.0)
        m_vScroll->setValue(static_cast<int>(ty * kEditorScrollRange / (y + h)));
    if (x + w != 0.0)
        m_hScroll->setValue(static_cast<int>(-tx * kEditorScrollRange / (x + w)));
    // Qt keeps a slider inside its range, so a scale of 3 puts it at 2000 while the view itself
    // stays at 3.
    m_hZoom->setValue(static_cast<int>(sx * kEditorSliderOne));
    m_vZoom->setValue(static_cast<int>(sy * kEditorSliderOne));
}

// --- canvas actions -------------------------------------------------------------------------------------------------

void CFunctionEditor2::OnResetCanvasTransform()
{
    // The canvas commands do nothing while no function is shown. This one goes through the tool
    // handler so that the sliders and bars are reset along with the view.
    if (m_kind != eSPNoFunction)
        OnToolBtnClicked(SUI_FECommon::FED_FITWINDOW);
}

void CFunctionEditor2::OnResetCanvasCenter()
{
    if (m_kind != eSPNoFunction)
        m_viewArea->ResetCenter();
}

void CFunctionEditor2::OnResetCanvasZoom()
{
    if (m_kind != eSPNoFunction)
        m_viewArea->ResetZoom();
}

void CFunctionEditor2::OnCenterOnMouse()
{
    if (m_kind != eSPNoFunction)
        m_viewArea->CenterOnMouse();
}

void CFunctionEditor2::OnShowHideGrid()
{
    // Takes the same route as the grid button, which inverts the view's own flag, so no second
    // copy of the state is kept here. It also works while no function is shown.
    OnToolBtnClicked(SUI_FECommon::FED_GRID);
}

void CFunctionEditor2::OnCanvasZoomIn()
{
    // The first argument gives the direction: false zooms in here, and OnCanvasZoomOut passes
    // true.
    if (m_kind != eSPNoFunction)
        m_viewArea->Zoom(false, true);
}

void CFunctionEditor2::OnCanvasZoomOut()
{
    if (m_kind != eSPNoFunction)
        m_viewArea->Zoom(true, true);
}
