#pragma once

#include "document/scene/AS_CellIteratorObserverInterface.h"

#include <QObject>

#include <cstdint>
#include <memory>

class GUT_CmdUI;
class QDSApplication;
class QTimer;
class SPO_SettingsMgr;

// Plays the current scene in the editors by stepping the application's current frame through the playback range at
// a chosen frame rate, and offers the single steps, loop, skip frames and the rate choices. A tick shows a frame
// only when the previous one has been drawn (the next frame is computed at idle time after it), so a slow redraw
// drops ticks instead of queueing them; with skip frames on, the frame shown follows the time elapsed. While the
// scene's sound plays along, the frame shown follows the sound instead.
//
// Anyone else who moves the current frame and tells the observers stops the playback. The control registers as the
// named action target "InteractivePlaybackControl" so that the play commands reach it from any window.
class CInteractivePlaybackControl : public QObject, public AS_CellIteratorObserverInterface
{
    Q_OBJECT

public:
    // Measures the time since the last restart; tests hand in a clock they move themselves.
    class Clock
    {
    public:
        virtual ~Clock() = default;
        virtual void Restart() = 0;
        virtual std::int64_t ElapsedMilliseconds() const = 0;
    };

    // Step states: ready for the next frame, showing a frame, frame shown and the next one to be computed.
    enum StepState : int
    {
        eShowing = 0,
        eShown = 1,
        eReady = 2,
    };

    // Notification kinds the control sends through the current frame's observers.
    static constexpr int s_tickKind = 3;
    static constexpr int s_stepKind = 4;
    static constexpr int s_stoppedKind = 5;

    static constexpr char s_name[] = "InteractivePlaybackControl";
    static constexpr char s_section[] = "InteractivePlayback";
    static constexpr char s_frameRateEntry[] = "frameRate";
    static constexpr char s_useProjectRateEntry[] = "useASFPS";

    // The application (the parent; it is told when playback starts and stops) may be null, as in a benchmark.
    // Without a clock the control measures real time.
    CInteractivePlaybackControl(QDSApplication* application, SPO_SettingsMgr* settings,
                                std::unique_ptr<Clock> clock = nullptr);
    ~CInteractivePlaybackControl() override;

    void OnUpdateCellIterator(AS_CellIteratorObserverData const& data) override;

    // While playing: the new period, the new rate and a snapshot of the time; while stopped nothing.
    void ChangeSpeed(int rate);
    void SnapshotTime();
    int GetNextFrame() const;

    // The frame timer's period for a rate; a rate of 0 or less counts as 1 frame a second.
    static int FramePeriod(int rate);

    bool IsPlaying() const { return m_playing; }
    bool IsLooping() const { return m_loop; }
    bool IsSkippingFrames() const { return m_skipFrames; }
    bool UsesProjectRate() const { return m_useProjectRate; }
    int GetFrameRate() const { return m_frameRate; }
    int GetStepState() const { return m_stepState; }
    int GetPendingFrame() const { return m_nextFrame; }
    QTimer* GetFrameTimer() const { return m_frameTimer; }
    QTimer* GetIdleTimer() const { return m_idleTimer; }

public slots:
    void OnPlay();
    void OnUpdatePlay(GUT_CmdUI* pCmdUI);
    void OnStop();
    void OnUpdateStop(GUT_CmdUI* pCmdUI);
    void OnPlayStop();
    void OnUpdatePlayStop(GUT_CmdUI* pCmdUI);
    void OnNextFrame();
    void OnUpdateNextFrame(GUT_CmdUI* pCmdUI);
    void OnGoToEnd();
    void OnUpdateGoToEnd(GUT_CmdUI* pCmdUI);
    void OnPrevFrame();
    void OnUpdatePrevFrame(GUT_CmdUI* pCmdUI);
    void OnGoToStart();
    void OnUpdateGoToStart(GUT_CmdUI* pCmdUI);
    void OnLoop();
    void OnUpdateLoop(GUT_CmdUI* pCmdUI);
    void OnTimeOut();
    void OnIdle();
    void On1FPS();
    void OnUpdate1FPS(GUT_CmdUI* pCmdUI);
    void On2FPS();
    void OnUpdate2FPS(GUT_CmdUI* pCmdUI);
    void On12FPS();
    void OnUpdate12FPS(GUT_CmdUI* pCmdUI);
    void On24FPS();
    void OnUpdate24FPS(GUT_CmdUI* pCmdUI);
    void On30FPS();
    void OnUpdate30FPS(GUT_CmdUI* pCmdUI);
    void OnCurrentFPS();
    void OnUpdateCurrentFPS(GUT_CmdUI* pCmdUI);
    void OnUpdateSkipFrame(GUT_CmdUI* pCmdUI);
    void OnSkipFrame();

private:
    int StartFrame() const;
    int EndFrame() const;
    static int CurrentFrame();
    // Whether the range holds more than one frame: playback and the steps need that.
    bool CanPlay() const;
    // The frame the playback's sound has reached; -1 when no sound plays.
    int SoundFrame() const;
    // Shows the frame at once, without waiting for the frame timer: the sound sets the pace.
    void ShowNow(int frame);
    void HaltTimers();
    void Notify(int kind);
    void StepTo(int frame);
    void ChooseFixedRate(int rate);
    void UpdateFixedRate(GUT_CmdUI* cmdUI, int rate) const;
    void TellApplication(bool started);

    bool m_loop = false;
    bool m_playing = false;
    QTimer* m_frameTimer = nullptr;
    QTimer* m_idleTimer = nullptr;
    int m_stepState = eReady;
    int m_nextFrame = 0;
    SPO_SettingsMgr* m_settings;
    bool m_skipFrames = false;
    std::unique_ptr<Clock> m_clock;
    int m_playingRate = 1;
    int m_snapshotFrame = 0;
    bool m_useProjectRate = true;
    int m_frameRate = 24;
    QDSApplication* m_application;
};
