/*
 * Runs the sound level dialog: it loads the form, binds its widgets, and keeps two wave views and
 * the edit fields in step with one model. Edits go from a handler into the model, whose change
 * bits come back through OnUpdateSoundData and decide what is redrawn or refilled. Playback uses a
 * single player for either the whole level or the selected clip, and a timer moves the matching
 * pointer until the player reports a negative time. Frames shown to the user and the level view's
 * pointer are 1-based, while the model's clip frames are 0-based, so the handlers convert at that
 * border.
 */
#include "app/soundeditor/SE_SoundLevelEditorDlg.h"

#include "app/soundeditor/SE_ScrollerQt.h"
#include "app/soundeditor/SE_SingleWaveView.h"
#include "app/soundeditor/SE_SoundEditorPlayers.h"
#include "app/soundeditor/SE_SoundLevelView.h"
#include "document/media/MMX_AudioOutput.h"
#include "uikit/resources/RM_GetResource.h"
#include "uikit/settings/PR_DialogWidgets.h"
#include "uikit/widgets/UI_OKCancelButtons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace SE_SoundLevelEditorDlgDetail {

// The position of a letter is the mouth's index, and the model's mouth code is that index plus
// one: C is index 2 and code 3. The same letters build the names of the icons and the buttons, so
// their order must stay as it is.
constexpr char kMouthLetters[] = "ABCDEFGX";
// Upper limit for a frame number typed into the start and stop fields, in the 1-based form the
// user sees.
constexpr long kLargestFrame = 32767;

// Writes a field without its signals, so that showing a model value is not taken for an edit by
// the user.
void ShowText(QLineEdit* edit, QString const& text)
{
    QSignalBlocker const blocker(edit);
    edit->setText(text);
}

} // namespace SE_SoundLevelEditorDlgDetail

// The order of the steps matters: the mouth pixmaps must exist before InitInterface shows one, the
// form must be loaded before its widgets are looked up, and the icons need those widgets. The
// first clip is selected last, when this dialog already observes the model and can fill its fields
// from the notification.
SE_SoundLevelEditorDlg::SE_SoundLevelEditorDlg(std::vector<AS_DopeSheetSoundCell>& cells, bool& streamed,
                                               long frameRate, unsigned long levelColour, QWidget* parent)
    : UI_DialogController(nullptr, "SoundLevelEditorDlg"), m_model(cells, streamed, frameRate, levelColour)
{
    for (std::size_t i = 0; i < m_mouths.size(); ++i)
        m_mouths[i] = QPixmap::fromImage(RM_LoadImage(UT_String(
            QStringLiteral("icons/LipSyncLib/Mouth%1_big.png").arg(SE_SoundLevelEditorDlgDetail::kMouthLetters[i]))));
    LoadDialog("forms/SoundLevelEditorDlg.ui", parent, true);
    FindWidgets();
    LoadIcons();
    if (UI_OKCancelButtons* buttons = InstallOKCancelButtons(u"m_OKCancelButtons"))
        buttons->SetOKDefault(false);
    InitInterface();
    // The fields speak of the selected clip: the editor opens on the first one, ready to edit.
    if (m_model.GetNbOfBuffer() > 0 && !ClipSelected())
        m_model.SetSelection(0);
}

SE_SoundLevelEditorDlg::~SE_SoundLevelEditorDlg()
{
    // The timer and the player stop first, because a tick would use both the player and the views.
    // Detaching comes before the form is deleted, so that no model change reaches
    // OnUpdateSoundData with its widgets gone.
    StopPlaybackTimer();
    m_player.reset();
    // The form and its views go before the model they observe.
    m_model.DetachObserver(this);
    delete Dialog();
}

void SE_SoundLevelEditorDlg::FindWidgets()
{
    QDialog* form = Dialog();
    m_levelScroller = PR_FindWidget<SE_ScrollerQt>(form, "levelScroller");
    m_levelScroller->Init(this, PR_FindWidget<QScrollBar>(form, "levelScrollBar"));
    m_clipScroller = PR_FindWidget<SE_ScrollerQt>(form, "bufferScroller");
    m_clipScroller->Init(this, PR_FindWidget<QScrollBar>(form, "bufferScrollBar"));
    auto button = [form](char const* name) { return PR_FindWidget<QAbstractButton>(form, name); };
    m_rewindLevel = button("rewindLevel");
    m_prevFrameLevel = button("prevFrameLevel");
    m_playStopLevel = button("playStopLevel");
    m_nextFrameLevel = button("nextFrameLevel");
    m_gotoendLevel = button("gotoendLevel");
    m_loopLevel = button("loopLevel");
    m_rewindWave = button("rewindWave");
    m_playStopWave = button("playStopWave");
    m_lipsyncPreview = PR_FindWidget<QLabel>(form, "lipsyncPreview");
    // The Latin-1 temporary lives until the end of the full expression, so the pointer passed to
    // button() stays valid during the lookup.
    for (std::size_t i = 0; i < m_mouthButtons.size(); ++i)
        m_mouthButtons[i] = button(
            QStringLiteral("lipSync%1").arg(SE_SoundLevelEditorDlgDetail::kMouthLetters[i]).toLatin1().constData());
    m_lipsyncUserName = PR_FindWidget<QLabel>(form, "lipsyncUserName");
    m_currentFrame = PR_FindWidget<QLabel>(form, "currentFrame");
    m_startFrameEdit = PR_FindWidget<QLineEdit>(form, "startFrameEdit");
    m_stopFrameEdit = PR_FindWidget<QLineEdit>(form, "stopFrameEdit");
    m_startTimeEdit = PR_FindWidget<QLineEdit>(form, "startTimeEdit");
    m_stopTimeEdit = PR_FindWidget<QLineEdit>(form, "stopTimeEdit");
    m_loopCountEdit = PR_FindWidget<QLineEdit>(form, "loopCountEdit");
    // The integer validator is given no range of its own, so negative numbers can be typed; the
    // change handlers clamp them. Each validator is a child of its field and is deleted with it.
    for (QLineEdit* edit : {m_startFrameEdit, m_stopFrameEdit, m_loopCountEdit})
        edit->setValidator(new QIntValidator(edit));
    for (QLineEdit* edit : {m_startTimeEdit, m_stopTimeEdit}) {
        // Accepts times from 0 with up to three decimals, the precision in which
        // SetStartAndStopTime shows them. Standard notation refuses exponent forms such as 1e3.
        auto* validator = new QDoubleValidator(0.0, DBL_MAX, 3, edit);
        validator->setNotation(QDoubleValidator::StandardNotation);
        edit->setValidator(validator);
    }
    m_soundName = PR_FindWidget<QLabel>(form, "soundName");
    m_soundProperties = PR_FindWidget<QLabel>(form, "soundProperties");
    m_streamed = PR_FindWidget<QCheckBox>(form, "streamed");
    m_scrubbing = PR_FindWidget<QCheckBox>(form, "scrubbingCheckbox");
    m_soundVolume = PR_FindWidget<QSlider>(form, "soundVolume");
    m_volumeValue = PR_FindWidget<QLabel>(form, "volumeValue");
    m_clipHint = PR_FindWidget<QLabel>(form, "clipHint");
    m_zoomSlider = PR_FindWidget<QSlider>(form, "zoomSlider");
    m_lipSyncButton = button("lipSyncButton");
    m_deleteButton = button("deleteButton");
    m_importButton = button("importButton");
}

void SE_SoundLevelEditorDlg::LoadIcons()
{
    unsigned int const colour = QApplication::palette().color(QPalette::Active, QPalette::Button).rgba();
    auto plain = [colour](QAbstractButton* b, char16_t const* name) {
        b->setIcon(RM_LoadFadeWhiteIconSet(name, colour));
    };
    plain(m_rewindLevel, u"tools/playback/goto_first_on.png");
    plain(m_rewindWave, u"tools/playback/goto_first_on.png");
    plain(m_prevFrameLevel, u"tools/playback/prev_frame_on.png");
    plain(m_nextFrameLevel, u"tools/playback/next_frame_on.png");
    plain(m_gotoendLevel, u"tools/playback/goto_last_on.png");
    for (QAbstractButton* b : {m_playStopLevel, m_playStopWave})
        b->setIcon(RM_LoadFadeToggleWhiteIconSet(u"tools/playback/play_on.png", u"tools/playback/stop_on.png", colour));
    m_loopLevel->setIcon(RM_LoadFadeToggleWhiteIconSet(u"tools/playback/loop_on.png", colour));
    for (std::size_t i = 0; i < m_mouthButtons.size(); ++i)
        m_mouthButtons[i]->setIcon(
            QPixmap::fromImage(RM_LoadImage(UT_String(QStringLiteral("icons/LipSyncLib/Mouth%1_small.png")
                                                          .arg(SE_SoundLevelEditorDlgDetail::kMouthLetters[i])))));
}

// Builds both views and installs them in their scrollers before attaching to the model, because
// OnUpdateSoundData uses both without a null check. SetFramePointer also needs the level view,
// since it reads the pointer from it.
void SE_SoundLevelEditorDlg::InitInterface()
{
    BoolRect const allSides{1, 1, 1, 1};
    m_levelView = new SE_SoundLevelView(&m_model, m_levelScroller->height());
    m_levelView->CreateInit();
    m_levelView->SetBinding(allSides);
    m_levelScroller->InstallView(m_levelView);
    m_clipView = new SE_SingleWaveView(m_clipScroller->height());
    m_clipView->CreateInit();
    m_clipView->SetBinding(allSides);
    m_clipScroller->InstallView(m_clipView);
    m_model.AttachObserver(this);
    m_levelView->SetController(this);
    SetFramePointer();
    // On the scale of zoomChanged this position is a zoom factor of 0.33.
    m_zoomSlider->setValue(33);
    {
        // Blocked so that showing the model's two flags does not write them back through the check
        // box handlers.
        QSignalBlocker const scrubBlock(m_scrubbing);
        QSignalBlocker const streamBlock(m_streamed);
        m_scrubbing->setChecked(m_model.ScrubbingEnabled());
        m_streamed->setChecked(m_model.Streamed());
    }
    UpdateInfo();
}

// Each mask is tested on its own, so one word of bits can start several updates. The displays are
// rebuilt before the Refresh calls, and the fields and buttons follow. For example, 0x20 is
// outside 0x5F but inside 0x7F, so that bit refreshes the clip view and not the level view.
void SE_SoundLevelEditorDlg::OnUpdateSoundData(SE_UpdateData const& data)
{
    std::uint32_t const bits = data.m_bits;
    if (bits & 0xC)
        m_levelView->ReInitDisplay();
    if (bits & 0x50)
        m_levelView->UpdateDisplay();
    if (bits & 0x14)
        m_levelView->ExtendPlaybackRange();
    if (bits & 0x52)
        m_clipView->UpdateDisplay();
    if (bits & SE_UpdateData::eTimeWindow)
        m_clipView->ResetPlayBackPointer();
    if (bits & 0x5F)
        m_levelView->Refresh();
    if (bits & 0x7F)
        m_clipView->Refresh();
    if (bits & 0x1A)
        UpdateInfo();
    if (bits & 0x1E)
        SetFramePointer();
    if (bits & SE_UpdateData::eSelection)
        SetWaveForWaveView();
    if (bits & 0x1F)
        EnableDisableButtons();
}

// Checks the upper bound as well as the sign, so an index that has fallen outside the clip list
// also counts as no selection. Handlers ask this before calling model functions that throw on such
// an index.
bool SE_SoundLevelEditorDlg::ClipSelected() const
{
    int const selection = m_model.GetSelection();
    return selection >= 0 && static_cast<unsigned long>(selection) < m_model.GetNbOfBuffer();
}

void SE_SoundLevelEditorDlg::SetWaveForWaveView()
{
    // The clip view gets the model only while a clip is selected; null detaches it otherwise, and
    // the pointer is then left alone.
    if (ClipSelected()) {
        m_clipView->SetDisplayData(&m_model);
        m_clipView->SetPlaybackPointer(0.0f, SE_SingleWaveView::eNearEdge);
    } else
        m_clipView->SetDisplayData(nullptr);
    m_clipView->UpdateDisplay();
    m_levelView->UpdateDisplay();
    UpdateInfo();
}

// Fills the fields from the selected clip when its sound format is known, and otherwise falls
// through to neutral values. The fields are enabled by the selection alone, so a selected clip of
// unknown format shows neutral values in enabled fields.
void SE_SoundLevelEditorDlg::UpdateInfo()
{
    bool const selected = ClipSelected();
    EnableAllTextField(selected);
    MMX_SoundData::SoundFormat format;
    long const clip = m_model.GetSelection();
    if (selected && m_model.GetSoundFormat(clip, format)) {
        SetStartAndStopTime(m_model.GetStartTime(clip), m_model.GetStopTime(clip));
        // Both ends are shifted to 1-based numbers, and the stop stays exclusive: a clip with
        // start 0 and stop 10 covers ten frames and shows 1 and 11.
        SetStartAndStopFrame(m_model.GetStartFrame(clip) + 1, m_model.GetStopFrame(clip) + 1);
        unsigned long const loops = m_model.GetLooping(clip);
        // 0 and 1 both mean one play: the field keeps whichever the user typed.
        unsigned long const shown = std::max(1L, m_loopCountEdit->text().toLong());
        // With 0 typed and one loop in the model, both sides are 1 and the typed 0 stays. With 3
        // in the model the field is rewritten.
        if (shown != loops)
            SetLooping(static_cast<int>(loops));
        UT_String name;
        m_model.GetFileName(clip, name);
        SetSoundBufferInfo(name, UT_String(QString::asprintf("%.3f Sec", format.duration)),
                           UT_String(format.channels == 1 ? u"Mono" : u"Stereo"),
                           UT_String(QString::asprintf("%.3f kHz", format.sampleRate / 1000.0)),
                           UT_String(QString::asprintf("%d Bits", int(format.bitsPerSample))));
        // Without the block, the rounded slider position could return through SetBufferVolume and
        // replace the exact volume in the model.
        QSignalBlocker const blocker(m_soundVolume);
        // Volume 1 is the slider's zero and each step is 0.02: 1.5 gives 25 and 0 gives -50. The
        // cast drops any remaining fraction.
        m_soundVolume->setValue(static_cast<int>((m_model.GetVolume(clip) - 1) * 50));
        // The label is computed from the slider rather than the model, because QSlider limits the
        // value to its own range; label and slider therefore agree.
        ShowVolume(m_soundVolume->value());
        return;
    }
    SetStartAndStopTime(0.0f, 0.0f);
    SetStartAndStopFrame(1, 1);
    SetLooping(0);
    m_soundName->clear();
    m_soundProperties->clear();
    m_soundVolume->setValue(0);
    ShowVolume(m_soundVolume->value());
}

// Converts a slider position to a percentage of the original volume: -50 gives 0, 0 gives 100 and
// 25 gives 150.
void SE_SoundLevelEditorDlg::ShowVolume(int sliderValue)
{
    m_volumeValue->setText(QStringLiteral("%1 %").arg(std::lround((sliderValue / 50.0 + 1.0) * 100.0)));
}

void SE_SoundLevelEditorDlg::SetSoundBufferInfo(UT_String const& name, UT_String const& duration,
                                                UT_String const& channels, UT_String const& rate, UT_String const& bits)
{
    m_soundName->setText(name.ToQString());
    m_soundProperties->setText(
        QStringList{duration.ToQString(), rate.ToQString(), bits.ToQString(), channels.ToQString()}.join(
            QLatin1Char(' ')));
}

void SE_SoundLevelEditorDlg::SetLooping(int count)
{
    SE_SoundLevelEditorDlgDetail::ShowText(m_loopCountEdit, QString::number(count));
}

void SE_SoundLevelEditorDlg::SetStartAndStopTime(float start, float stop)
{
    SE_SoundLevelEditorDlgDetail::ShowText(m_startTimeEdit, QString::number(start, 'f', 3));
    SE_SoundLevelEditorDlgDetail::ShowText(m_stopTimeEdit, QString::number(stop, 'f', 3));
}

void SE_SoundLevelEditorDlg::SetStartAndStopFrame(long start, long stop)
{
    SE_SoundLevelEditorDlgDetail::ShowText(m_startFrameEdit, QString::number(start));
    SE_SoundLevelEditorDlgDetail::ShowText(m_stopFrameEdit, QString::number(stop));
}

// Brings the frame counter, the mouth preview and the buttons in line with the level pointer. The
// pointer is 1-based and the lip sync queries take 0-based frames, so pointer 1 asks about frame
// 0. Call it after anything that moves the pointer or changes lip sync data.
void SE_SoundLevelEditorDlg::SetFramePointer()
{
    int const pointer = m_levelView->GetPlaybackPointer();
    SetFrameCounter(pointer);
    long const frame = pointer - 1;
    UT_String name;
    int mouth = 0;
    // Codes outside 1 to 8 are treated like a frame without lip sync, which keeps the letter and
    // pixmap index in range. Code 3 becomes index 2 and letter C; code 8 becomes index 7, which is
    // X rather than H.
    if (m_model.LipSyncExistAtFrame(frame) && m_model.GetLipSyncInfo(frame, name, mouth) && mouth >= 1 && mouth <= 8) {
        int const index = mouth - 1;
        QChar const letter = index == 7 ? QChar('X') : QChar('A' + index);
        SetLipsyncUserNameAndBitmap(UT_String(name.ToQString() + "(" + letter + ")"), index);
        EnableLipSyncButtons(true);
    } else {
        // Without lip sync the preview falls back to the X mouth with no name, and the mouth
        // buttons are disabled because there is no entry to change.
        SetLipsyncUserNameAndBitmap(UT_String(), 7);
        EnableLipSyncButtons(false);
    }
    // Whether an import is possible depends on the frame under the pointer, so the buttons are
    // worked out again whenever it is shown anew.
    EnableDisableButtons();
}

void SE_SoundLevelEditorDlg::EnableDisableButtons()
{
    bool const selected = m_model.GetSelection() != -1;
    m_lipSyncButton->setEnabled(selected);
    m_deleteButton->setEnabled(selected);
    m_importButton->setEnabled(m_model.InsertIsOK(m_levelView->GetPlaybackPointer() - 1));
}

void SE_SoundLevelEditorDlg::EnableLipSyncButtons(bool on)
{
    for (QAbstractButton* button : m_mouthButtons)
        button->setEnabled(on);
}

void SE_SoundLevelEditorDlg::EnableAllTextField(bool on)
{
    // Disabled fields say why: they speak of the clip the user picks.
    m_clipHint->setVisible(!on);
    for (QLineEdit* edit : {m_startTimeEdit, m_stopTimeEdit, m_startFrameEdit, m_stopFrameEdit, m_loopCountEdit})
        edit->setEnabled(on);
}

void SE_SoundLevelEditorDlg::SetLipsyncUserNameAndBitmap(UT_String const& text, int mouthIndex)
{
    m_lipsyncUserName->setText(text.ToQString());
    // The clamp keeps the array index valid whatever the caller passes.
    m_lipsyncPreview->setPixmap(m_mouths[static_cast<std::size_t>(std::clamp(mouthIndex, 0, 7))]);
}

void SE_SoundLevelEditorDlg::SetFrameCounter(long frame)
{
    m_currentFrame->setText(QString::number(frame));
}

// The slider counts in hundredths, so 100 is a factor of 1.
void SE_SoundLevelEditorDlg::zoomChanged(int value)
{
    m_model.SetZoomFactor(value / 100.0f);
}

void SE_SoundLevelEditorDlg::OnStartFrameChange()
{
    if (!ClipSelected())
        return;
    // Text that is not a number reads as 0 and is raised to 1, which becomes frame 0 in the model.
    // Clamping before the subtraction keeps the result from going negative.
    long const n = std::clamp<long>(m_startFrameEdit->text().toLong(), 1, SE_SoundLevelEditorDlgDetail::kLargestFrame);
    m_model.SetStartFrame(m_model.GetSelection(), n - 1);
}

void SE_SoundLevelEditorDlg::OnStopFrameChange()
{
    if (!ClipSelected())
        return;
    long const n = std::clamp<long>(m_stopFrameEdit->text().toLong(), 1, SE_SoundLevelEditorDlgDetail::kLargestFrame);
    // Subtracting 1 undoes the shift made in UpdateInfo; the stop remains exclusive, so 11 is
    // stored as 10.
    m_model.SetStopFrame(m_model.GetSelection(), n - 1);
}

void SE_SoundLevelEditorDlg::OnStartTimeChange()
{
    if (ClipSelected())
        m_model.SetStartTime(m_model.GetSelection(), std::max(0.0f, m_startTimeEdit->text().toFloat()));
}

void SE_SoundLevelEditorDlg::OnStopTimeChange()
{
    if (ClipSelected())
        m_model.SetStopTime(m_model.GetSelection(), std::max(0.0f, m_stopTimeEdit->text().toFloat()));
}

void SE_SoundLevelEditorDlg::OnLoopingChange()
{
    if (ClipSelected())
        m_model.SetLooping(m_model.GetSelection(), std::max(0L, m_loopCountEdit->text().toLong()));
}

// The inverse of the conversion in UpdateInfo: 25 becomes a volume of 1.5. No selection check is
// needed for -1, since the model ignores a negative index.
void SE_SoundLevelEditorDlg::SetBufferVolume(int value)
{
    m_model.SetVolume(m_model.GetSelection(), value / 50.0f + 1.0f);
    ShowVolume(value);
}

void SE_SoundLevelEditorDlg::OnStreamLevel(bool on)
{
    m_model.SetStreamed(on);
}

void SE_SoundLevelEditorDlg::OnEnableScrubbingClicked(bool on)
{
    m_model.SetScrubbing(on);
}

// Stores a mouth code from 1 to 8 at the pointer's frame, but only where lip sync data already
// exists. The display is then read again from the model, so the preview shows what was stored.
void SE_SoundLevelEditorDlg::SetMouth(int code)
{
    long const frame = m_levelView->GetPlaybackPointer() - 1;
    if (m_model.LipSyncExistAtFrame(frame))
        m_model.SetLipSyncInfo(frame, code);
    SetFramePointer();
}

void SE_SoundLevelEditorDlg::OnLipsyncMouthA()
{
    SetMouth(1);
}
void SE_SoundLevelEditorDlg::OnLipsyncMouthB()
{
    SetMouth(2);
}
void SE_SoundLevelEditorDlg::OnLipsyncMouthC()
{
    SetMouth(3);
}
void SE_SoundLevelEditorDlg::OnLipsyncMouthD()
{
    SetMouth(4);
}
void SE_SoundLevelEditorDlg::OnLipsyncMouthE()
{
    SetMouth(5);
}
void SE_SoundLevelEditorDlg::OnLipsyncMouthF()
{
    SetMouth(6);
}
void SE_SoundLevelEditorDlg::OnLipsyncMouthG()
{
    SetMouth(7);
}
void SE_SoundLevelEditorDlg::OnLipsyncMouthX()
{
    SetMouth(8);
}

void SE_SoundLevelEditorDlg::OnLipSync()
{
    if (!ClipSelected())
        return;
    m_model.ComputeLipSync(m_model.GetSelection(), Dialog());
    SetFramePointer();
}

void SE_SoundLevelEditorDlg::OnDelete()
{
    if (!ClipSelected())
        return;
    m_model.EraseSoundBuffer(m_model.GetSelection());
    SetFramePointer();
    m_levelView->UpdateDisplay();
}

void SE_SoundLevelEditorDlg::OnImport()
{
    // The new sound goes in at the pointer: pointer 1 inserts at frame 0. EnableDisableButtons
    // asks InsertIsOK about this same frame.
    m_model.ImportSoundBuffer(m_levelView->GetPlaybackPointer() - 1, Dialog());
    SetFramePointer();
    m_levelView->UpdateDisplay();
}

// Playback.

void SE_SoundLevelEditorDlg::IntRange(long& start, long& stop) const
{
    // The model keeps the range as floats; the conversion to whole 1-based frames drops any
    // fraction.
    float s = 0, t = 0;
    m_model.GetRange(s, t);
    start = static_cast<long>(s);
    stop = static_cast<long>(t);
}

void SE_SoundLevelEditorDlg::EnableScrollers(bool on)
{
    m_levelScroller->EnableScroller(on);
    m_clipScroller->EnableScroller(on);
}

void SE_SoundLevelEditorDlg::OnRewindlevel()
{
    long s = 0, t = 0;
    IntRange(s, t);
    // With a player present the pointer is left alone, because the playback timer is moving it.
    // The other navigation handlers keep the same rule.
    if (!m_player)
        m_levelView->SetPlaybackPointer(static_cast<int>(s), SE_SoundLevelView::eNearEdge);
}

void SE_SoundLevelEditorDlg::OnGotoEndlevel()
{
    long s = 0, t = 0;
    IntRange(s, t);
    // The range's stop is exclusive for playback, so the pointer goes to the frame before it: a
    // range of 1 to 11 ends on 10.
    if (!m_player)
        m_levelView->SetPlaybackPointer(static_cast<int>(t - 1), SE_SoundLevelView::eNearEdge);
}

void SE_SoundLevelEditorDlg::OnNextFramelevel()
{
    long s = 0, t = 0;
    IntRange(s, t);
    // Stepping is limited to the stop itself, so it can go one frame beyond OnGotoEndlevel.
    // Playing from there starts over, as OnPlaylevel takes a pointer at the stop as outside the
    // range.
    if (!m_player)
        m_levelView->SetPlaybackPointer(static_cast<int>(std::min<long>(m_levelView->GetPlaybackPointer() + 1, t)),
                                        SE_SoundLevelView::eNearEdge);
}

void SE_SoundLevelEditorDlg::OnPrevFramelevel()
{
    long s = 0, t = 0;
    IntRange(s, t);
    if (!m_player)
        m_levelView->SetPlaybackPointer(static_cast<int>(std::max<long>(m_levelView->GetPlaybackPointer() - 1, s)),
                                        SE_SoundLevelView::eNearEdge);
}

void SE_SoundLevelEditorDlg::OnRewindwave()
{
    if (!m_player)
        m_clipView->SetPlaybackPointer(0.0f, SE_SingleWaveView::eNearEdge);
}

void SE_SoundLevelEditorDlg::OnPlayStoplevel(bool on)
{
    on ? OnPlaylevel() : OnStoplevel();
}

void SE_SoundLevelEditorDlg::OnPlaylevel()
{
    if (m_player)
        return;
    long s = 0, t = 0;
    m_model.GetPlaybackRangeSelection(s, t);
    float const rate = static_cast<float>(m_model.GetFrameRate());
    // If creating, seeking or starting the player throws, the player is dropped; a leftover one
    // would make every later play request return at the first test.
    try {
        m_player = SE_CreateLevelPlayer(m_model, t);
        long p = m_levelView->GetPlaybackPointer();
        // A pointer outside the range restarts playback at the range start. p is taken from the
        // range and not read back from the view.
        if (p < 1 || p >= t) {
            m_levelView->SetPlaybackPointer(0, SE_SoundLevelView::eNearEdge);
            p = s;
        }
        // Frame 1 is time 0, so frame 25 at 24 frames per second seeks to 1 second.
        m_player->Seek((p - 1) / rate);
        m_player->Play();
    } catch (...) {
        m_player.reset();
        return;
    }
    // Both flags are set before the timer starts, because OnPlaybackTimer uses them to choose the
    // view and to decide on looping.
    m_stopRequested = false;
    m_levelPlaying = true;
    EnableScrollers(false);
    StartPlaybackTimer();
    SetSoundPlaying(true, true);
}

// Also works without a player: it then still stops all sound players and puts the controls back.
// The request flag keeps a timer tick from starting another loop.
void SE_SoundLevelEditorDlg::OnStoplevel()
{
    m_stopRequested = true;
    if (m_player) {
        m_player->Stop();
        m_player.reset();
    }
    MMX_SoundPlayer::PlayerStopAll();
    EnableScrollers(true);
    StopPlaybackTimer();
    SetSoundPlaying(false, true);
}

void SE_SoundLevelEditorDlg::OnPlayStopwave(bool on)
{
    if (!ClipSelected()) {
        // The button has already toggled itself on, so it is set back with signals blocked;
        // otherwise the change could call this handler again. The stop path then restores the
        // controls.
        QSignalBlocker const blocker(m_playStopWave);
        m_playStopWave->setChecked(false);
        on = false;
    }
    on ? OnPlaywave() : OnStopwave();
}

void SE_SoundLevelEditorDlg::OnPlaywave()
{
    if (m_player || !ClipSelected())
        return;
    long const clip = m_model.GetSelection();
    try {
        m_player = SE_CreateClipPlayer(m_model, clip);
        // The clip view's pointer counts from the start of the sound and the player from the
        // clip's start time: a pointer at 2.5 with a start time of 2.0 gives an offset of 0.5.
        float offset = m_clipView->GetPlaybackPointer() - m_model.GetStartTime(clip);
        unsigned long const rate = MMX_AudioOutput::s_rate;
        // The negative test must come first, since converting a negative float to an unsigned type
        // is undefined. A position whose sample number plus 6 exceeds the sample count starts
        // again from the beginning.
        if (offset < 0 || static_cast<unsigned long>(offset * rate) + 6 > m_player->GetSampleCount()) {
            m_clipView->ResetPlayBackPointer();
            offset = 0;
        }
        m_player->Seek(offset);
        m_player->Play();
    } catch (...) {
        m_player.reset();
        return;
    }
    m_levelPlaying = false;
    EnableScrollers(false);
    StartPlaybackTimer();
    SetSoundPlaying(true, false);
}

void SE_SoundLevelEditorDlg::OnStopwave()
{
    if (m_player) {
        m_player->Stop();
        m_player.reset();
    }
    EnableScrollers(true);
    StopPlaybackTimer();
    SetSoundPlaying(false, false);
}

// The timer is created on first use and then reused, so the timeout signal is connected once;
// starting it while it runs restarts the interval.
void SE_SoundLevelEditorDlg::StartPlaybackTimer()
{
    if (!m_playbackTimer) {
        m_playbackTimer = new QTimer(this);
        connect(m_playbackTimer, &QTimer::timeout, this, &SE_SoundLevelEditorDlg::OnPlaybackTimer);
    }
    m_playbackTimer->start(s_playbackMs);
}

void SE_SoundLevelEditorDlg::StopPlaybackTimer()
{
    if (m_playbackTimer)
        m_playbackTimer->stop();
}

// Needs a live player, which OnPlaybackTimer checks before calling. The player is gone before
// SetSoundPlaying puts the controls back.
void SE_SoundLevelEditorDlg::EndPlayback(bool level)
{
    EnableScrollers(true);
    StopPlaybackTimer();
    m_player->Stop();
    m_player.reset();
    SetSoundPlaying(false, level);
}

// A time of 0 or more only moves the pointer; a negative one means the player has finished, and
// leads to another loop or to EndPlayback.
void SE_SoundLevelEditorDlg::OnPlaybackTimer()
{
    if (!m_player)
        return;
    float const t = m_player->GetCurrentPlayTime();
    float const rate = static_cast<float>(m_model.GetFrameRate());
    if (m_levelPlaying) {
        // The inverse of the seek in OnPlaylevel: 1 second at 24 frames per second is frame 25.
        if (t >= 0)
            return m_levelView->SetPlaybackPointer(static_cast<int>(t * rate) + 1, SE_SoundLevelView::eLeftEdge);
        long s = 0, stop = 0;
        IntRange(s, stop);
        // Looping reuses the same player and goes back to the range start, even when playback
        // first began in the middle of the range.
        if (m_loopLevel->isChecked() && !m_stopRequested) {
            m_levelView->SetPlaybackPointer(0, SE_SoundLevelView::eNearEdge);
            m_player->Seek((s - 1) / rate);
            m_player->Play();
            return;
        }
        if (!m_stopRequested)
            m_levelView->SetPlaybackPointer(static_cast<int>(stop), SE_SoundLevelView::eLeftEdge);
        return EndPlayback(true);
    }
    long const clip = m_model.GetSelection();
    // Without a valid selection there are no clip times to follow, so playback ends before the
    // model is asked for them.
    if (!ClipSelected())
        return EndPlayback(false);
    float const a = m_model.GetStartTime(clip);
    float const b = m_model.GetStopTime(clip);
    // Loops are laid end to end after the start time, and a count of 0 plays once: times 1 to 3
    // with three loops end at 7. The pointer can thus run past the clip's stop time.
    float const end = a + (b - a) * static_cast<float>(std::max(1ul, m_model.GetLooping(clip)));
    // The player's time is relative to the clip, so the start time is added back; the limit keeps
    // a late tick from passing the end.
    if (t >= 0)
        return m_clipView->SetPlaybackPointer(std::min(t + a, end), SE_SingleWaveView::eLeftEdge);
    m_clipView->SetPlaybackPointer(end, SE_SingleWaveView::eLeftEdge);
    EndPlayback(false);
}

// Switches the controls between playing and stopped. On stopping, SetFramePointer decides from the
// current frame whether the mouth buttons come back, instead of enabling them blindly.
void SE_SoundLevelEditorDlg::SetSoundPlaying(bool playing, bool level)
{
    if (playing)
        EnableLipSyncButtons(false);
    else
        SetFramePointer();
    for (QAbstractButton* button : {m_playStopWave, m_rewindWave, m_rewindLevel, m_prevFrameLevel, m_playStopLevel,
                                    m_nextFrameLevel, m_gotoendLevel, m_loopLevel})
        button->setEnabled(!playing);
    // Changing the checked state below would otherwise signal a toggle and could start or stop
    // playback again from inside this call.
    QSignalBlocker const levelBlock(m_playStopLevel);
    QSignalBlocker const waveBlock(m_playStopWave);
    if (playing) {
        // All transport buttons were just disabled; the one for the running playback is enabled
        // again so that the user can stop it.
        QAbstractButton* playStop = level ? m_playStopLevel : m_playStopWave;
        playStop->setEnabled(true);
        playStop->setChecked(true);
    } else {
        m_playStopLevel->setChecked(false);
        m_playStopWave->setChecked(false);
    }
    m_soundVolume->setEnabled(!playing);
}
