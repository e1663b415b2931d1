/*
 * Declares the dialog that joins one SE_SoundLevelDlgData model to a level view, a clip view,
 * their two scrollers and a sound player. User actions come in through the slots, and model
 * changes come back through OnUpdateSoundData, because the dialog is also a data observer. The
 * level view reports a moved playback pointer through SetFramePointer. The model, the player and
 * the playback flags are the state these paths share.
 */
#pragma once

#include "app/soundeditor/SE_DataObserverInterface.h"
#include "app/soundeditor/SE_SoundLevelDlgData.h"
#include "document/scene/AS_DopeSheetSoundCell.h"
#include "uikit/dialogs/UI_DialogController.h"

#include <QPixmap>

#include <array>
#include <memory>
#include <vector>

// Below, these types appear only as pointers or smart pointers, so their names are enough here.
class MMX_SoundPlayer;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class QTimer;
class SE_ScrollerQt;
class SE_SingleWaveView;
class SE_SoundLevelView;

// The sound level editor: the level strip above the selected clip's strip, the clip's fields, its lip-sync mouths
// and the level and clip playback. It edits the caller's copy of the level's clips through its model.
class SE_SoundLevelEditorDlg : public UI_DialogController, public SE_DataObserverInterface
{
    Q_OBJECT

public:
    // In milliseconds, which makes 20 ticks a second. At 24 frames a second a frame lasts about 42
    // ms, so one tick can step over a frame.
    static constexpr int s_playbackMs = 50;

    // The cells come by non-const reference and the model changes them in place, so the caller's
    // vector must outlive the dialog.
    SE_SoundLevelEditorDlg(std::vector<AS_DopeSheetSoundCell>& cells, bool& streamed, long frameRate,
                           unsigned long levelColour, QWidget* parent);
    // Defined out of line because m_player's deleter needs the complete MMX_SoundPlayer, which is
    // only declared here.
    ~SE_SoundLevelEditorDlg() override;

    // One call can carry several bits: erasing a clip sends eClipList and eSelection together.
    void OnUpdateSoundData(SE_UpdateData const& data) override;
    void UpdateInfo();
    // Takes no frame: SE_SoundLevelView calls it after storing its new pointer, and only when the
    // frame differs from the old one.
    void SetFramePointer();
    void SetWaveForWaveView();
    void EnableDisableButtons();
    void EnableLipSyncButtons(bool on);
    void EnableAllTextField(bool on);
    // The slider's volume as the user reads it, a percentage of the sound's own level.
    void ShowVolume(int sliderValue);
    void SetLipsyncUserNameAndBitmap(UT_String const& text, int mouthIndex);
    void SetFrameCounter(long frame);
    // The clip fields and labels; UpdateInfo fills them from the selected clip.
    void SetSoundBufferInfo(UT_String const& name, UT_String const& duration, UT_String const& channels,
                            UT_String const& rate, UT_String const& bits);
    void SetLooping(int count);
    void SetStartAndStopTime(float start, float stop);
    void SetStartAndStopFrame(long start, long stop);
    void SetSoundPlaying(bool playing, bool level);
    void StartPlaybackTimer();
    void StopPlaybackTimer();

    SE_SoundLevelDlgData& Model() { return m_model; }
    SE_SoundLevelView* LevelView() const { return m_levelView; }
    SE_SingleWaveView* ClipView() const { return m_clipView; }
    SE_ScrollerQt* LevelScroller() const { return m_levelScroller; }
    SE_ScrollerQt* ClipScroller() const { return m_clipScroller; }
    // Lends the player without giving it up. The result is null while no player exists, so callers
    // must test it.
    MMX_SoundPlayer* Player() const { return m_player.get(); }
    bool LevelPlaying() const { return m_levelPlaying; }

public slots:
    void zoomChanged(int value);
    void OnStartFrameChange();
    void OnStopFrameChange();
    void OnRewindlevel();
    void OnPrevFramelevel();
    void OnPlayStoplevel(bool on);
    void OnStoplevel();
    void OnPlaylevel();
    void OnNextFramelevel();
    void OnGotoEndlevel();
    void OnPlayStopwave(bool on);
    void OnStopwave();
    void OnPlaywave();
    void OnRewindwave();
    // The mouth slots take no argument, so the slot itself tells which mouth was pressed. The
    // letters jump from G to X: an index counted from A would give 23 for X, far outside the
    // eight-element mouth arrays.
    void OnLipsyncMouthA();
    void OnLipsyncMouthB();
    void OnLipsyncMouthC();
    void OnLipsyncMouthD();
    void OnLipsyncMouthE();
    void OnLipsyncMouthF();
    void OnLipsyncMouthG();
    void OnLipsyncMouthX();
    void OnStreamLevel(bool on);
    void OnLoopingChange();
    void OnStartTimeChange();
    void OnStopTimeChange();
    void OnEnableScrubbingClicked(bool on);
    void SetBufferVolume(int value);
    void OnPlaybackTimer();
    void OnLipSync();
    void OnDelete();
    void OnImport();

private:
    void FindWidgets();
    void LoadIcons();
    void InitInterface();
    bool ClipSelected() const;
    void SetMouth(int code);
    void EnableScrollers(bool on);
    // The range as whole frames.
    void IntRange(long& start, long& stop) const;
    void EndPlayback(bool level);

    // Declared before m_player, so it is destroyed after it, as members go in reverse order.
    SE_SoundLevelDlgData m_model;
    SE_ScrollerQt* m_levelScroller = nullptr;
    SE_ScrollerQt* m_clipScroller = nullptr;
    SE_SoundLevelView* m_levelView = nullptr;
    SE_SingleWaveView* m_clipView = nullptr;

    QAbstractButton* m_rewindLevel = nullptr;
    QAbstractButton* m_prevFrameLevel = nullptr;
    QAbstractButton* m_playStopLevel = nullptr;
    QAbstractButton* m_nextFrameLevel = nullptr;
    QAbstractButton* m_gotoendLevel = nullptr;
    QAbstractButton* m_loopLevel = nullptr;
    QAbstractButton* m_rewindWave = nullptr;
    QAbstractButton* m_playStopWave = nullptr;
    QLabel* m_lipsyncPreview = nullptr;
    // Holds eight entries like m_mouths, and the braces make each pointer start as null.
    std::array<QAbstractButton*, 8> m_mouthButtons{};
    QLabel* m_lipsyncUserName = nullptr;
    QLabel* m_currentFrame = nullptr;
    QLineEdit* m_startFrameEdit = nullptr;
    QLineEdit* m_stopFrameEdit = nullptr;
    QLineEdit* m_startTimeEdit = nullptr;
    QLineEdit* m_stopTimeEdit = nullptr;
    QLineEdit* m_loopCountEdit = nullptr;
    QLabel* m_soundName = nullptr;
    QLabel* m_soundProperties = nullptr;
    QCheckBox* m_streamed = nullptr;
    QCheckBox* m_scrubbing = nullptr;
    QSlider* m_soundVolume = nullptr;
    QLabel* m_volumeValue = nullptr;
    QLabel* m_clipHint = nullptr;
    QSlider* m_zoomSlider = nullptr;
    QAbstractButton* m_lipSyncButton = nullptr;
    QAbstractButton* m_deleteButton = nullptr;
    QAbstractButton* m_importButton = nullptr;
    std::array<QPixmap, 8> m_mouths;

    std::unique_ptr<MMX_SoundPlayer> m_player;
    bool m_levelPlaying = false;
    bool m_stopRequested = false;
    QTimer* m_playbackTimer = nullptr;
};
