/*
 * Plays a range of frames by moving the global current frame. Two timers take turns through
 * m_stepState: OnTimeOut shows m_nextFrame and leaves eShown, then OnIdle chooses the following
 * frame and sets eReady for the next tick. When there is sound, OnIdle follows the sound's frame
 * and shows it at once. The chosen rate is kept in the preferences from one instance to the next.
 */
#include "app/shell/CInteractivePlaybackControl.h"

#include "app/shell/QDSApplication.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kDefaultFrameRate = 24;
// Any non-zero value means the project's rate; this one is what a first run finds.
constexpr int kUseProjectRateDefault = 12;

// The clock used when the constructor is given none. It starts at construction, because a
// QElapsedTimer that was never started has no defined elapsed time.
class ElapsedClock : public CInteractivePlaybackControl::Clock
{
public:
    ElapsedClock() { m_timer.start(); }
    void Restart() override { m_timer.restart(); }
    std::int64_t ElapsedMilliseconds() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};

CAnimationSetObj* CurrentProject()
{
    return CAnimationSetObj::s_pAS;
}

// A rate from the preferences or a project is trusted only when positive.
int UsableRate(int rate)
{
    // Zero and negative rates become 1, which also keeps FramePeriod from dividing by zero.
    return std::max(rate, 1);
}

} // namespace

// The timers are children of this object, so Qt deletes them with it. Registration comes last,
// when the members that a notification or command may use are set up.
CInteractivePlaybackControl::CInteractivePlaybackControl(QDSApplication* application, SPO_SettingsMgr* settings,
                                                         std::unique_ptr<Clock> clock)
    : QObject(application), m_settings(settings), m_clock(std::move(clock)), m_application(application)
{
    setObjectName(QString::fromLatin1(s_name));
    m_frameTimer = new QTimer(this);
    m_frameTimer->setTimerType(Qt::PreciseTimer);
    m_idleTimer = new QTimer(this);
    connect(m_frameTimer, SIGNAL(timeout()), this, SLOT(OnTimeOut()));
    connect(m_idleTimer, SIGNAL(timeout()), this, SLOT(OnIdle()));
    if (!m_clock)
        m_clock = std::make_unique<ElapsedClock>();
    m_clock->Restart();

    PR_Preferences const* preferences = PR_Preferences::GetInstance();
    int const projectRate = CurrentProject() ? CurrentProject()->GetFrameRate() : kDefaultFrameRate;
    // The project's rate is only the default here; a rate stored in the preferences wins until
    // OnPlay or OnCurrentFPS takes the project's.
    m_frameRate = UsableRate(preferences->LoadUserPref(UT_String(s_section), UT_String(s_frameRateEntry), projectRate));
    m_useProjectRate =
        preferences->LoadUserPref(UT_String(s_section), UT_String(s_useProjectRateEntry), kUseProjectRateDefault) != 0;

    AS_GlobalCellIteratorObservable.AttachObserver(this);
    GUT_ActionTargetList::RegisterTarget(this);
}

CInteractivePlaybackControl::~CInteractivePlaybackControl()
{
    PR_Preferences* preferences = PR_Preferences::GetInstance();
    preferences->StoreUserPref(UT_String(s_section), UT_String(s_frameRateEntry), m_frameRate);
    preferences->StoreUserPref(UT_String(s_section), UT_String(s_useProjectRateEntry), m_useProjectRate ? 1 : 0);
    AS_GlobalCellIteratorObservable.DetachObserver(this);
    GUT_ActionTargetList::UnregisterTarget(this);
}

int CInteractivePlaybackControl::FramePeriod(int rate)
{
    // Whole milliseconds, rounded down: 24 frames a second gives 41, 30 gives 33.
    return 1000 / UsableRate(rate);
}

// Without settings both ends of the range are 0, so CanPlay is false.
int CInteractivePlaybackControl::StartFrame() const
{
    return m_settings ? m_settings->GetPlaybackStartFrame() : 0;
}

int CInteractivePlaybackControl::EndFrame() const
{
    return m_settings ? m_settings->GetPlaybackEndFrame() : 0;
}

int CInteractivePlaybackControl::CurrentFrame()
{
    return AS_GlobalCellIteratorObservable.GetCurrentFrame();
}

bool CInteractivePlaybackControl::CanPlay() const
{
    // The range includes its end frame, so one whose start equals its end has a single frame and
    // nothing to play.
    return StartFrame() < EndFrame();
}

void CInteractivePlaybackControl::TellApplication(bool started)
{
    if (!m_application)
        return;
    if (started)
        m_application->OnInteractivePlaybackStart();
    else
        m_application->OnInteractivePlaybackStop();
}

void CInteractivePlaybackControl::Notify(int kind)
{
    AS_CellIteratorObserverData const data{kind, -1};
    AS_GlobalCellIteratorObservable.UpdateAllObserver(this, data);
}

// Stops both timers and puts the step back to eReady, so that the first tick of the next playback
// is not dropped.
void CInteractivePlaybackControl::HaltTimers()
{
    m_playing = false;
    m_frameTimer->stop();
    m_idleTimer->stop();
    m_stepState = eReady;
}

// --- playing ---

void CInteractivePlaybackControl::OnPlay()
{
    // The project's rate is read again at each start, so a change made since the last playback
    // takes effect.
    if (m_useProjectRate && CurrentProject())
        m_frameRate = UsableRate(CurrentProject()->GetFrameRate());
    m_playing = true;
    TellApplication(true);

    int const current = CurrentFrame();
    // Playback goes on from the current frame unless that is at the end or outside the range. For
    // a range of 0 to 10, starting at 4 plays from 4, and starting at 10 plays from 0.
    m_nextFrame = (current >= EndFrame() || current < StartFrame()) ? StartFrame() : current;

    m_frameTimer->start(FramePeriod(m_frameRate));
    // A Qt timer with interval 0 fires each time the event loop has handled its pending events.
    m_idleTimer->start(0);
    m_playingRate = UsableRate(m_frameRate);
    // The snapshot frame and the clock's restart belong together: GetNextFrame adds the time since
    // the restart to this frame.
    m_snapshotFrame = m_nextFrame;
    m_clock->Restart();
}

void CInteractivePlaybackControl::OnStop()
{
    // The timers stop before anyone is told, so that a listener asking about the state finds the
    // playback stopped.
    HaltTimers();
    Notify(s_stoppedKind);
    TellApplication(false);
}

void CInteractivePlaybackControl::OnPlayStop()
{
    if (m_playing)
        OnStop();
    else
        OnPlay();
}

void CInteractivePlaybackControl::OnTimeOut()
{
    // The previous frame is still being drawn or its successor not yet chosen: this tick is dropped.
    if (m_stepState != eReady)
        return;
    // Set before the frame changes, so that a tick or idle call arriving during the redraw returns
    // without doing anything.
    m_stepState = eShowing;
    AS_GlobalCellIteratorObservable.SetCurrentFrame(m_nextFrame);
    Notify(s_tickKind);
    m_stepState = eShown;
}

int CInteractivePlaybackControl::SoundFrame() const
{
    // A negative frame means no sound, and OnIdle then goes by the clock or counts frame by frame.
    return m_application ? m_application->PlaybackSoundFrame() : -1;
}

void CInteractivePlaybackControl::OnIdle()
{
    if (!m_playing || m_stepState != eShown)
        return;
    // With sound, the frame shown is the one the sound has reached: the picture waits for the sound and catches up
    // with it, so that both stay together whatever the device and the redraws take.
    int const sound = SoundFrame();
    if (sound >= 0 && sound <= m_nextFrame)
        return;
    // With sound at 15 and frame 12 shown, 15 comes next and 13 and 14 are left out. Without
    // sound, skipping takes the frame the clock has reached, and otherwise the next frame follows
    // however late it is.
    int candidate = sound >= 0 ? sound : m_skipFrames ? GetNextFrame() : m_nextFrame + 1;
    // CanPlay is asked again because the range can change while playing.
    if ((candidate > EndFrame() && !m_loop) || !CanPlay()) {
        // The sound played out while the picture was behind it (a busy machine draws late): the last frame shows
        // before the playback stops, so that the next Play starts from the start again.
        if (sound >= 0 && CanPlay() && m_nextFrame < EndFrame())
            ShowNow(EndFrame());
        else
            OnStop();
        return;
    }
    // Looping starts the range again and moves the time origin with it; otherwise GetNextFrame
    // would go on counting from the old start.
    if (candidate > EndFrame()) {
        candidate = StartFrame();
        m_snapshotFrame = candidate;
        m_clock->Restart();
    }
    if (sound >= 0) {
        ShowNow(candidate);
        return;
    }
    // Without sound the frame is only chosen here; the next tick of the frame timer shows it, and
    // that sets the pace.
    m_nextFrame = candidate;
    m_stepState = eReady;
}

// Shows a frame without waiting for the timer. The step must be eReady first, or OnTimeOut would
// drop the call.
void CInteractivePlaybackControl::ShowNow(int frame)
{
    m_nextFrame = frame;
    m_stepState = eReady;
    OnTimeOut();
}

int CInteractivePlaybackControl::GetNextFrame() const
{
    if (!m_skipFrames)
        return m_snapshotFrame;
    // From snapshot frame 10 at 24 frames a second, 500 milliseconds make 12 frames and give 22.
    // Adding 0.5 rounds to the nearest frame: 60 milliseconds are 1.44 frames and count as 1.
    double const elapsedFrames = static_cast<double>(m_clock->ElapsedMilliseconds()) / 1000.0 * m_playingRate;
    return m_snapshotFrame + static_cast<int>(elapsedFrames + 0.5);
}

// Makes the current frame and moment the new origin, so that a changed rate applies only to the
// time from now on and not to the time already played.
void CInteractivePlaybackControl::SnapshotTime()
{
    m_clock->Restart();
    m_snapshotFrame = CurrentFrame();
}

void CInteractivePlaybackControl::ChangeSpeed(int rate)
{
    // While stopped there is no timer to adjust; OnPlay sets the period from m_frameRate.
    if (!m_playing)
        return;
    m_frameTimer->setInterval(FramePeriod(rate));
    m_playingRate = UsableRate(rate);
    SnapshotTime();
}

void CInteractivePlaybackControl::OnUpdateCellIterator(AS_CellIteratorObserverData const& data)
{
    (void)data;
    if (!m_playing)
        return;
    // Someone else moved the current frame: the playback gives way without announcing it.
    HaltTimers();
    // The application was told of the start, so it has to be told of the stop as well.
    TellApplication(false);
}

// --- single steps ---

void CInteractivePlaybackControl::StepTo(int frame)
{
    AS_CellIteratorObservable& cells = AS_GlobalCellIteratorObservable;
    // As the global steps do: a selected cell under the current frame goes with it, so that no view keeps showing
    // the frame left as selected.
    bool const selectionFollows = cells.IsCurrentCellSelection();
    // The selection had to be asked about before this call, while the frame being left was still
    // the current one.
    cells.SetCurrentFrame(frame);
    if (selectionFollows)
        cells.SetSelectionToCurrentPos();
    Notify(s_stepKind);
}

void CInteractivePlaybackControl::OnNextFrame()
{
    // From a frame beyond the range this steps back to the end: with an end of 10, frame 20 goes
    // to 10.
    StepTo(std::min(CurrentFrame() + 1, EndFrame()));
}

void CInteractivePlaybackControl::OnPrevFrame()
{
    StepTo(std::max(CurrentFrame() - 1, StartFrame()));
}

void CInteractivePlaybackControl::OnGoToEnd()
{
    StepTo(EndFrame());
}

void CInteractivePlaybackControl::OnGoToStart()
{
    StepTo(StartFrame());
}

// The step and go-to commands use this state too, so they are disabled during playback and when
// the range has fewer than two frames.
void CInteractivePlaybackControl::OnUpdatePlay(GUT_CmdUI* pCmdUI)
{
    pCmdUI->SetEnabled(!m_playing && CanPlay());
}

void CInteractivePlaybackControl::OnUpdateStop(GUT_CmdUI* pCmdUI)
{
    pCmdUI->SetEnabled(m_playing);
}

void CInteractivePlaybackControl::OnUpdatePlayStop(GUT_CmdUI* pCmdUI)
{
    if (m_playing) {
        // Enabled whatever the range is, so that a running playback can be stopped even if the
        // range has shrunk.
        pCmdUI->SetEnabled(true);
        pCmdUI->SetCheck(true, false);
        pCmdUI->SetText(UT_LoadString(UT_String("IDS_PLAYPLAYBACK_STOP"), nullptr));
        return;
    }
    OnUpdatePlay(pCmdUI);
    pCmdUI->SetText(UT_LoadString(UT_String("IDS_PLAYPLAYBACK_PLAY"), nullptr));
}

void CInteractivePlaybackControl::OnUpdateNextFrame(GUT_CmdUI* pCmdUI)
{
    OnUpdatePlay(pCmdUI);
}

void CInteractivePlaybackControl::OnUpdateGoToEnd(GUT_CmdUI* pCmdUI)
{
    OnUpdatePlay(pCmdUI);
}

void CInteractivePlaybackControl::OnUpdatePrevFrame(GUT_CmdUI* pCmdUI)
{
    OnUpdatePlay(pCmdUI);
}

void CInteractivePlaybackControl::OnUpdateGoToStart(GUT_CmdUI* pCmdUI)
{
    OnUpdatePlay(pCmdUI);
}

// --- toggles and rates ---

void CInteractivePlaybackControl::OnLoop()
{
    // OnIdle looks at this when the range runs out, so a change during playback counts from the
    // next end reached.
    m_loop = !m_loop;
}

void CInteractivePlaybackControl::OnUpdateLoop(GUT_CmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_loop, true);
}

void CInteractivePlaybackControl::OnSkipFrame()
{
    m_skipFrames = !m_skipFrames;
}

void CInteractivePlaybackControl::OnUpdateSkipFrame(GUT_CmdUI* pCmdUI)
{
    pCmdUI->SetEnabled(true);
    pCmdUI->SetCheck(m_skipFrames, true);
}

void CInteractivePlaybackControl::ChooseFixedRate(int rate)
{
    m_frameRate = rate;
    // Without this, the next OnPlay would replace the chosen rate by the project's.
    m_useProjectRate = false;
    ChangeSpeed(rate);
}

void CInteractivePlaybackControl::UpdateFixedRate(GUT_CmdUI* cmdUI, int rate) const
{
    // A fixed rate is not checked while the project's rate is in use, even if the two are equal.
    cmdUI->SetCheck(!m_useProjectRate && m_frameRate == rate, true);
}

void CInteractivePlaybackControl::On1FPS()
{
    ChooseFixedRate(1);
}

void CInteractivePlaybackControl::OnUpdate1FPS(GUT_CmdUI* pCmdUI)
{
    UpdateFixedRate(pCmdUI, 1);
}

void CInteractivePlaybackControl::On2FPS()
{
    ChooseFixedRate(2);
}

void CInteractivePlaybackControl::OnUpdate2FPS(GUT_CmdUI* pCmdUI)
{
    UpdateFixedRate(pCmdUI, 2);
}

void CInteractivePlaybackControl::On12FPS()
{
    ChooseFixedRate(12);
}

void CInteractivePlaybackControl::OnUpdate12FPS(GUT_CmdUI* pCmdUI)
{
    UpdateFixedRate(pCmdUI, 12);
}

void CInteractivePlaybackControl::On24FPS()
{
    ChooseFixedRate(24);
}

void CInteractivePlaybackControl::OnUpdate24FPS(GUT_CmdUI* pCmdUI)
{
    UpdateFixedRate(pCmdUI, 24);
}

void CInteractivePlaybackControl::On30FPS()
{
    ChooseFixedRate(30);
}

void CInteractivePlaybackControl::OnUpdate30FPS(GUT_CmdUI* pCmdUI)
{
    UpdateFixedRate(pCmdUI, 30);
}

void CInteractivePlaybackControl::OnCurrentFPS()
{
    // Set before the project is looked for, so that the choice holds without one and OnPlay
    // applies it once there is a project.
    m_useProjectRate = true;
    if (!CurrentProject())
        return;
    m_frameRate = UsableRate(CurrentProject()->GetFrameRate());
    ChangeSpeed(m_frameRate);
}

void CInteractivePlaybackControl::OnUpdateCurrentFPS(GUT_CmdUI* pCmdUI)
{
    if (CurrentProject())
        pCmdUI->SetCheck(m_useProjectRate, true);
}
