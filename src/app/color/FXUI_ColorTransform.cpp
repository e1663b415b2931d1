/*
 * Edits a colour transform effect through paired edits and sliders, one pair for each multiplier
 * or offset. Refresh reads the effect of the current level at the current frame and fills the
 * controls, which are enabled on key frames alone. A finished change goes to CommitChannel, which
 * runs an undoable command, and NotifyChange then tells the observers. m_numbers holds what the
 * edits show, m_current the value last set and m_previous the one to return to after a refusal.
 * While m_dragging is set, Refresh keeps the dragged values and the effect waits for the release.
 */
#include "app/color/FXUI_ColorTransform.h"

#include "document/commands/DC_EffectCommand.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/CInterpolation.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/FX_ColorTransform.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/dialogs/UI_DialogController.h"
#include "uikit/resources/RM_GetResource.h"

#include <QDoubleValidator>
#include <QEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace FXUI_ColorTransformDetail {

// The position in both tables is the channel number. FunctionOf and CommitChannel cast it to the
// effect's own enumerations, so this order has to match theirs, multipliers first.
constexpr std::array<char const*, FXUI_ColorTransform::kChannelCount> kEditNames{
    "multRedEdit", "multGreenEdit", "multBlueEdit", "multAlphaEdit",
    "addRedEdit",  "addGreenEdit",  "addBlueEdit",  "addAlphaEdit"};
constexpr std::array<char const*, FXUI_ColorTransform::kChannelCount> kSliderNames{
    "multRedSlider", "multGreenSlider", "multBlueSlider", "multAlphaSlider",
    "addRedSlider",  "addGreenSlider",  "addBlueSlider",  "addAlphaSlider"};

// Outside every channel's range, so that the first value set always reaches the controls.
constexpr double kUnsetFactor = -3.0;
constexpr double kUnsetOffset = -300.0;
// Edits closer than this to the value shown change nothing.
constexpr double kSameValue = 0.001;

bool IsFactor(int channel)
{
    return channel < FXUI_ColorTransform::kFirstAddend;
}

UT_String Label(char const* key)
{
    return UT_LoadString(UT_String(key), "FXUI_Strings");
}

} // namespace FXUI_ColorTransformDetail

FXUI_ColorTransform::FXUI_ColorTransform(QWidget* parent, char const* name) : GUT_BasePanelDlg(parent, name)
{
    using namespace FXUI_ColorTransformDetail;
    for (int channel = 0; channel < kChannelCount; ++channel) {
        m_current[channel] = IsFactor(channel) ? kUnsetFactor : kUnsetOffset;
        m_previous[channel] = m_current[channel];
        m_numbers[channel].SetUnit(IsFactor(channel) ? UT_Number::eDecimalNumberAlternate : UT_Number::eWholeNumber);
        m_numbers[channel].SetValue(IsFactor(channel) ? 1.0 : 0.0);
    }
}

// Forgets the level, which belongs to the former document. Until Refresh finds another, entries,
// commits and key frame changes do nothing.
void FXUI_ColorTransform::SetWorkingDoc(CAnimationSetObj* project, SPO_SettingsMgr* settings)
{
    m_project = project;
    m_settings = settings;
    m_level = nullptr;
    m_dragging = false;
}

double FXUI_ColorTransform::ChannelMin(int channel)
{
    return FXUI_ColorTransformDetail::IsFactor(channel) ? 0.0 : -255.0;
}

double FXUI_ColorTransform::ChannelMax(int channel)
{
    return FXUI_ColorTransformDetail::IsFactor(channel) ? 2.0 : 255.0;
}

// A multiplier's slider counts in steps of 0.002: position 500 gives 1.0 and 1000 gives 2.0. An
// offset's position is its value.
double FXUI_ColorTransform::ValueOfSlider(int channel, int position)
{
    return FXUI_ColorTransformDetail::IsFactor(channel) ? position / 1000.0 * 2.0 : position;
}

// The inverse of ValueOfSlider, cut to a whole position: 1.0 gives 500, but 0.333 gives 166, which
// would read back as 0.332. The exact value therefore lives in m_current, not in the slider.
int FXUI_ColorTransform::SliderOfValue(int channel, double value)
{
    return FXUI_ColorTransformDetail::IsFactor(channel) ? static_cast<int>(value * 0.5 * 1000.0)
                                                        : static_cast<int>(value);
}

void FXUI_ColorTransform::FinishCreate()
{
    using namespace FXUI_ColorTransformDetail;
    UI_DialogController::LoadToolTips(this);
    m_addPoint = findChild<QToolButton*>(QStringLiteral("addPoint"));
    m_removePoint = findChild<QToolButton*>(QStringLiteral("removePoint"));
    // Drops the alpha byte of the QRgb and leaves 0xRRGGBB.
    unsigned int const buttonColour = palette().color(QPalette::Button).rgb() & 0xFFFFFFu;
    if (m_addPoint != nullptr)
        m_addPoint->setIcon(RM_LoadFadeWhiteIconSet(UT_String("icons/add.png"), buttonColour));
    if (m_removePoint != nullptr)
        m_removePoint->setIcon(RM_LoadFadeWhiteIconSet(UT_String("icons/delete.png"), buttonColour));
    for (int channel = 0; channel < kChannelCount; ++channel) {
        // A control missing from the form leaves a null entry here; code that uses these arrays
        // has to test for it.
        m_edits[channel] = findChild<QLineEdit*>(QString::fromLatin1(kEditNames[channel]));
        m_sliders[channel] = findChild<QSlider*>(QString::fromLatin1(kSliderNames[channel]));
        if (QLineEdit* edit = m_edits[channel]) {
            if (IsFactor(channel))
                edit->setValidator(new QDoubleValidator(0.0, 2.0, 3, edit));
            else
                edit->setValidator(new QIntValidator(-255, 255, edit));
            // A text the validator finds unfinished ("200" on its way to 2) ends no editing in Qt; every loss of
            // focus and every Return is seen here instead, and the range is checked per channel.
            edit->installEventFilter(this);
        }
        m_numbers[channel].SetValue(IsFactor(channel) ? 1.0 : 0.0);
    }
    // Shows the neutral 1 and 0 in the edits before an effect has been read.
    UpdateData(false);
    UI_DialogController::CorrectCustomFont(this);
}

bool FXUI_ColorTransform::eventFilter(QObject* watched, QEvent* event)
{
    bool const lostFocus = event->type() == QEvent::FocusOut;
    bool returned = false;
    if (event->type() == QEvent::KeyPress) {
        int const key = static_cast<QKeyEvent*>(event)->key();
        returned = key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    if ((lostFocus || returned) && ChannelOfEdit(watched) >= 0) {
        // No signal is being delivered here, so sender() could not name the edit; m_focusEdit
        // carries it for the length of the call.
        m_focusEdit = watched;
        OnLineEditLostFocus();
        m_focusEdit = nullptr;
    }
    // The event is passed on in either case, so the edit still gets its key or focus change.
    return GUT_BasePanelDlg::eventFilter(watched, event);
}

// Gives -1 for an object that is no edit of this panel. Null is ruled out separately, because it
// would match the null entry of a missing control.
int FXUI_ColorTransform::ChannelOfEdit(QObject const* edit) const
{
    auto const found = std::find(m_edits.begin(), m_edits.end(), edit);
    return edit != nullptr && found != m_edits.end() ? static_cast<int>(found - m_edits.begin()) : -1;
}

int FXUI_ColorTransform::ChannelOfSlider(QObject const* slider) const
{
    auto const found = std::find(m_sliders.begin(), m_sliders.end(), slider);
    return slider != nullptr && found != m_sliders.end() ? static_cast<int>(found - m_sliders.begin()) : -1;
}

// Looked up anew on each call, so a level whose effect is of another kind gives null and not a
// stale pointer.
FX_ColorTransform* FXUI_ColorTransform::Transform() const
{
    return m_level != nullptr ? dynamic_cast<FX_ColorTransform*>(m_level->GetEffect()) : nullptr;
}

CFunctionBase* FXUI_ColorTransform::FunctionOf(int channel) const
{
    FX_ColorTransform* transform = Transform();
    return transform != nullptr ? transform->GetFunction(static_cast<FX_ColorTransform::Row>(channel)) : nullptr;
}

// Counts from the effect's first frame: current frame 12 with a start of 10 gives 2.
int FXUI_ColorTransform::RelativeFrame() const
{
    return AS_GlobalCellIteratorObservable.GetCurrentFrame() - (m_level != nullptr ? m_level->GetStartFrame() : 0);
}

// The red multiplier answers for the whole panel, which relies on the channels having their key
// frames in common.
bool FXUI_ColorTransform::IsKeyedNow() const
{
    CFunctionBase* red = FunctionOf(FX_ColorTransform::kRedMult);
    return red != nullptr && red->IsKeyPoint(RelativeFrame());
}

void FXUI_ColorTransform::Refresh()
{
    // Without a project, or with a current level that carries no colour transform, m_level and the
    // controls stay as they were.
    auto* level = dynamic_cast<AS_EffectLevel*>(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr());
    if (level == nullptr || m_project == nullptr)
        return;
    if (dynamic_cast<FX_ColorTransform*>(level->GetEffect()) == nullptr)
        return;
    // Set before RelativeFrame and IsKeyedNow are called, as both read it.
    m_level = level;
    int const rel = RelativeFrame();
    bool const keyed = IsKeyedNow();
    for (int channel = 0; channel < kChannelCount; ++channel) {
        if (m_edits[channel] != nullptr)
            m_edits[channel]->setEnabled(keyed);
        if (m_sliders[channel] != nullptr)
            m_sliders[channel]->setEnabled(keyed);
    }
    // The first and the last frame of the effect always stay key frames.
    bool const inside = rel > 0 && rel + 1 < FunctionOf(FX_ColorTransform::kRedMult)->GetDuration();
    // With a duration of 10, relative frames 1 to 8 are inside. There a key frame can be removed
    // and any other frame can become one, so at most one of the two buttons is enabled.
    if (m_addPoint != nullptr)
        m_addPoint->setEnabled(inside && !keyed);
    if (m_removePoint != nullptr)
        m_removePoint->setEnabled(inside && keyed);
    for (int channel = 0; channel < kChannelCount; ++channel) {
        // During a drag the effect still holds the old value; reading it here would pull the
        // slider back from under the mouse.
        if (m_dragging) {
            SetChannel(channel, m_current[channel]);
            m_previous[channel] = m_current[channel];
        } else {
            // Between key frames an offset can come out with a fraction. It is cut toward zero,
            // 12.7 to 12 and -12.7 to -12, to suit the whole-number display.
            double const value = FunctionOf(channel)->ValueAt(rel);
            SetChannel(channel, FXUI_ColorTransformDetail::IsFactor(channel) ? value : std::trunc(value));
            // A refused entry goes back to what the effect holds.
            m_previous[channel] = m_current[channel];
        }
    }
    // SetChannel returns early for a value equal to m_current, as it does throughout a drag, so
    // the texts are brought up to date here.
    UpdateData(false);
}

// Copies between the edits and m_numbers for all channels at once. Reading from the controls thus
// replaces the numbers of the channels not being edited by their displayed text too.
void FXUI_ColorTransform::UpdateData(bool fromControls)
{
    for (int channel = 0; channel < kChannelCount; ++channel) {
        QLineEdit* edit = m_edits[channel];
        if (edit == nullptr)
            continue;
        if (fromControls) {
            m_numbers[channel].InputValue(UT_String(edit->text()));
        } else {
            QSignalBlocker const quiet(edit);
            edit->setText(m_numbers[channel].OutputValue().ToQString());
        }
    }
}

// More than a getter: it reads the edits first and so overwrites m_numbers.
double FXUI_ColorTransform::GetChannel(int channel)
{
    UpdateData(true);
    double const value = m_numbers[channel].GetValue();
    return FXUI_ColorTransformDetail::IsFactor(channel) ? value : std::trunc(value);
}

void FXUI_ColorTransform::SetChannel(int channel, double value)
{
    if (value == m_current[channel])
        return;
    if (QSlider* slider = m_sliders[channel]) {
        // Unblocked, the move could reach OnSliderChange and commit a command for a value that
        // came from the effect itself.
        QSignalBlocker const quiet(slider);
        slider->setValue(SliderOfValue(channel, value));
    }
    m_numbers[channel].SetValue(value);
    m_current[channel] = value;
    UpdateData(false);
}

bool FXUI_ColorTransform::IsDataChanged(char const* editName)
{
    QString const name = QString::fromLatin1(editName != nullptr ? editName : "");
    auto const found = std::find_if(m_edits.begin(), m_edits.end(),
                                    [&name](QLineEdit const* edit) { return edit && edit->objectName() == name; });
    // A name that matches no edit counts as changed.
    if (found == m_edits.end())
        return true;
    int const channel = static_cast<int>(found - m_edits.begin());
    // Has to be read before GetChannel, which overwrites the number with the typed text. With 1.0
    // held, a typed 1.0005 is no change and 1.5 is one.
    double const old = m_numbers[channel].GetValue();
    double const now = GetChannel(channel);
    return !(now - FXUI_ColorTransformDetail::kSameValue <= old && old <= now + FXUI_ColorTransformDetail::kSameValue);
}

// Both limits are valid values. A refusal has already been shown to the user when this returns
// false: 2.5 for a multplier names 2.00 as the limit.
bool FXUI_ColorTransform::IsValidEntry(double value, double min, double max)
{
    char const* key = nullptr;
    double limit = 0.0;
    if (value < min) {
        key = "IDS_FXUI_MIN_VALUE";
        limit = min;
    } else if (value > max) {
        key = "IDS_FXUI_MAX_VALUE";
        limit = max;
    } else {
        return true;
    }
    // The message's argument is the limit as text, so that it reads the same as typed ("-255.00").
    UT_String const text =
        UT_FormatMessage(FXUI_ColorTransformDetail::Label(key), UT_String(QString::number(limit, 'f', 2)));
    UT_MessageBox(UT_MessageHandler::kWarning, UT_String(), text);
    return false;
}

void FXUI_ColorTransform::OnEditLostFocus()
{
    // m_focusEdit is set during a call from the event filter; when it is null, the sender of the
    // signal names the edit.
    int const channel = ChannelOfEdit(m_focusEdit != nullptr ? m_focusEdit : sender());
    if (channel < 0 || m_level == nullptr)
        return;
    if (!IsDataChanged(FXUI_ColorTransformDetail::kEditNames[channel])) {
        // Writes the text again in the number's own format.
        UpdateData(false);
        return;
    }
    double const value = GetChannel(channel);
    // A value outside the channel's range, or one for a frame that is no key frame, changes nothing.
    if (!IsValidEntry(value, ChannelMin(channel), ChannelMax(channel)) || !CommitChannel(channel, value)) {
        // The range is tested first, so a value outside it never becomes a command. The number
        // goes back along with m_current, as IsDataChanged has already put the typed value into
        // it.
        m_current[channel] = m_previous[channel];
        m_numbers[channel].SetValue(m_previous[channel]);
        UpdateData(false);
    } else {
        m_current[channel] = value;
        m_previous[channel] = value;
    }
    NotifyChange(nullptr);
}

// Changes the value of an existing key point and returns false on other frames. A function that is
// found implies that m_level is set, since Transform needs it, so the level is used below without
// a test.
bool FXUI_ColorTransform::CommitChannel(int channel, double value)
{
    CFunctionBase* function = FunctionOf(channel);
    if (function == nullptr || m_project == nullptr || !function->IsKeyPoint(RelativeFrame()))
        return false;
    CDopeSheetObj* scene = m_project->GetCurrentDopeSheet();
    if (scene == nullptr)
        return false;
    // The command gets the scene's frame number, while the key test above uses the one relative to
    // the effect.
    DC_UpdateColorTransformCommand command(m_project, m_level->GetLevelId(), static_cast<enCTDataType>(channel),
                                           DC_UpdateColorTransformCommand::FunctionWithInfo(
                                               AS_GlobalCellIteratorObservable.GetCurrentFrame(), value, *function),
                                           scene->GetId());
    return m_project->GetUndoRedoManager()->ExecuteCommand(
        &command, FXUI_ColorTransformDetail::Label("IDS_FXUI_CHANGE_COLORTRANSFORM"));
}

// Slider moves pass the level along, finished changes pass null. Without a project or its proxy
// nobody is told.
void FXUI_ColorTransform::NotifyChange(AS_EffectLevel* level)
{
    if (m_project == nullptr || m_project->GetDopeSheetNotifProxy() == nullptr)
        return;
    AS_DopeSheetUpdateData data(AS_DopeSheetUpdateData::kSettingsChanged, AS_DopeSheetUpdateData::kEffectCategory);
    data.m_level = level;
    m_project->GetDopeSheetNotifProxy()->UpdateAllObserver(nullptr, data);
}

void FXUI_ColorTransform::OnSliderPressed()
{
    // From here until the release, OnSliderChange holds back and Refresh keeps m_current.
    m_dragging = true;
}

// Changes the panel's values alone and tells the observers; neither the effect nor the undo
// history is touched, so a drag can call this at every step.
void FXUI_ColorTransform::OnSliderMoved(int value)
{
    int const channel = ChannelOfSlider(sender());
    if (channel < 0)
        return;
    m_current[channel] = ValueOfSlider(channel, value);
    m_numbers[channel].SetValue(m_current[channel]);
    NotifyChange(m_level);
}

void FXUI_ColorTransform::OnSliderReleased()
{
    // Cleared first, because OnSliderChange returns at once while it is set. Being called directly
    // from this slot, OnSliderChange still finds the slider through sender().
    m_dragging = false;
    if (auto const* slider = qobject_cast<QSlider const*>(sender()))
        OnSliderChange(slider->value());
}

// Commits a change made without a drag, such as by the arrow keys, at once, and that of a drag
// when OnSliderReleased calls it.
void FXUI_ColorTransform::OnSliderChange(int value)
{
    // A drag changes the effect once, at the release.
    int const channel = ChannelOfSlider(sender());
    if (m_dragging || channel < 0 || m_level == nullptr)
        return;
    OnSliderMoved(value);
    double const chosen = ValueOfSlider(channel, value);
    m_numbers[channel].SetValue(chosen);
    UpdateData(false);
    // Moves on after a successful commit, so that a later refused entry can fall back to a value
    // the effect has accepted.
    if (CommitChannel(channel, chosen))
        m_previous[channel] = chosen;
    NotifyChange(nullptr);
}

// Adds or removes a key point at the current frame as an undoable command. The effect's first and
// last frame pass the test here; it is the button states set in Refresh that leave them out.
void FXUI_ColorTransform::ChangeKeyFrame(bool add)
{
    if (m_level == nullptr || m_project == nullptr || m_project->GetCurrentDopeSheet() == nullptr)
        return;
    int const current = AS_GlobalCellIteratorObservable.GetCurrentFrame();
    int const start = m_level->GetStartFrame();
    // Nothing after the effect's last frame, nor before its first.
    if (current > std::min(start + m_level->GetFunctionDuration() - 1, std::max(current, start)) || current < start)
        return;
    // A start of 10 with a duration of 5 lets frames 10 to 14 through, giving 0 to 4 here. At
    // frame 15 the inner minimum is 14, so the method has already returned; frame 8 fails the test
    // against the start.
    int const rel = current - start;
    AS_DopeSheetId const scene = m_project->GetCurrentDopeSheet()->GetId();
    UT_UndoRedoManager* undo = m_project->GetUndoRedoManager();
    if (add) {
        DC_AddColorTransformPointCommand command(m_project, m_settings, m_level->GetLevelId(), rel, scene);
        undo->ExecuteCommand(&command, FXUI_ColorTransformDetail::Label("IDS_FXUI_ADD_CT_KEY"));
    } else {
        DC_DeleteColorTransformPointCommand command(m_project, m_settings, m_level->GetLevelId(), rel, scene);
        undo->ExecuteCommand(&command, FXUI_ColorTransformDetail::Label("IDS_FXUI_REMOVE_CT_KEY"));
    }
}

void FXUI_ColorTransform::OnAddKeyFrame()
{
    ChangeKeyFrame(true);
}

void FXUI_ColorTransform::OnRemoveKeyFrame()
{
    ChangeKeyFrame(false);
}
