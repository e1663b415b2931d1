/*
 * Playback is driven here by hand: the tests call the slots that the control's two timers serve
 * instead of waiting for them. OnTimeOut shows the pending frame and tells the observers, and
 * OnIdle then picks the frame after it, so the two have to alternate. Time comes from a fake clock
 * reading the fixture's counter, which makes frame skipping exact. A recorder attached to the
 * global cell iterator notes the kind of notification and the current frame at that moment, and
 * most expectations compare those lists. The fixture starts with a range of 2 to 5 and current
 * frame 0, which lies outside it.
 */
#include "ShellTestSupport.h"

#include "app/shell/CInteractivePlaybackControl.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "foundation/preferences/PR_Preferences.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <QMetaMethod>
#include <QTimer>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Time that passes only when the test says so.
class FakeClock : public CInteractivePlaybackControl::Clock
{
public:
    // The counter is borrowed, not copied: the test keeps moving it after the control has taken
    // ownership of the clock, and it must outlive the clock.
    explicit FakeClock(std::int64_t* now) : m_now(now) {}
    // Elapsed time counts from here on: restarted at 505, the clock reads 84 once the counter
    // stands at 589.
    void Restart() override { m_start = *m_now; }
    std::int64_t ElapsedMilliseconds() const override { return *m_now - m_start; }

private:
    std::int64_t* m_now;
    std::int64_t m_start = 0;
};

// What the current frame's observers were told: the kind and the current frame at that moment.
class Recorder : public AS_CellIteratorObserverInterface
{
public:
    // Attached for the recorder's whole life, so it has to be detached in the destructor or the
    // global observable would keep a dangling pointer.
    Recorder() { AS_GlobalCellIteratorObservable.AttachObserver(this); }
    ~Recorder() override { AS_GlobalCellIteratorObservable.DetachObserver(this); }
    void OnUpdateCellIterator(AS_CellIteratorObserverData const& data) override
    {
        // The frame is not part of the notification data, so it is read during the call; read
        // later, it would be the last frame for every entry.
        heard.emplace_back(data.m_code, AS_GlobalCellIteratorObservable.GetCurrentFrame());
        // Checked on whatever is heard, so a test that broadcasts by itself has to pass -1 as the
        // value too.
        EXPECT_EQ(data.m_value, -1);
    }
    std::vector<int> FramesOfKind(int kind) const
    {
        std::vector<int> frames;
        for (auto const& [code, frame] : heard) {
            if (code == kind)
                frames.push_back(frame);
        }
        return frames;
    }
    int CountOfKind(int kind) const { return static_cast<int>(FramesOfKind(kind).size()); }

    std::vector<std::pair<int, int>> heard;
};

class PlaybackTest : public ShellTest
{
protected:
    // The order matters: the settings manager belongs to the project just created, and the range
    // and the current frame are in place before the control is built on them.
    void SetUp() override
    {
        QDSDocument& document = StartWithNewProject();
        m_settings = document.GetSettingsMgr();
        SetRange(2, 5);
        AS_GlobalCellIteratorObservable.SetCurrentFrame(0);
        m_control = std::make_unique<CInteractivePlaybackControl>(m_application.get(), m_settings,
                                                                  std::make_unique<FakeClock>(&m_now));
    }
    // Destroys the control while the application, the settings and the counter it was given
    // pointers to are still there.
    void TearDown() override { m_control.reset(); }

    // Both ends belong to the range: 2 and 5 play the four frames 2, 3, 4 and 5.
    void SetRange(int start, int end)
    {
        m_settings->SetPlaybackFreeRange(true);
        m_settings->SetPlaybackStartFrame(start);
        m_settings->SetPlaybackEndFrame(end);
    }
    // One frame-timer tick followed by the idle pass that chooses the next frame; redraws take `drawMs`.
    void Tick(std::int64_t drawMs = 0)
    {
        m_control->OnTimeOut();
        // The time passes between showing and choosing, so that OnIdle sees the cost of the
        // redraw. Moved after OnIdle, the cost would first count one tick later.
        m_now += drawMs;
        m_control->OnIdle();
    }
    void TickUntilStopped(int limit = 50)
    {
        // The limit ends the loop for a control that does not stop by itself, so callers still
        // have to check IsPlaying afterwards.
        for (int i = 0; i < limit && m_control->IsPlaying(); ++i)
            Tick();
    }

    // Declared before m_control, whose clock points at it, so that it is destroyed after the
    // control.
    std::int64_t m_now = 0;
    SPO_SettingsMgr* m_settings = nullptr;
    std::unique_ptr<CInteractivePlaybackControl> m_control;
    Recorder m_recorder;
};

} // namespace

TEST_F(PlaybackTest, PlaysEveryFrameOfTheRangeThenStopsAndSaysSo)
{
    m_control->OnPlay();
    EXPECT_TRUE(m_control->IsPlaying());
    EXPECT_TRUE(m_application->IsInteractivePlaybackRunning());
    EXPECT_TRUE(m_control->GetFrameTimer()->isActive());
    EXPECT_TRUE(m_control->GetIdleTimer()->isActive());

    TickUntilStopped();

    // Frame 0 was current and lies outside the range, so playing begins at 2; the end frame 5 is
    // shown as well before playback stops.
    EXPECT_EQ(m_recorder.FramesOfKind(CInteractivePlaybackControl::s_tickKind), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(m_recorder.CountOfKind(CInteractivePlaybackControl::s_stoppedKind), 1);
    EXPECT_FALSE(m_control->IsPlaying());
    EXPECT_FALSE(m_control->GetFrameTimer()->isActive());
    EXPECT_FALSE(m_application->IsInteractivePlaybackRunning());
    // Stopping leaves the last frame shown current; it does not go back to the start or to the
    // frame from before playing.
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentFrame(), 5);
}

TEST_F(PlaybackTest, StartsAtTheCurrentFrameInsideTheRangeElseAtTheStart)
{
    struct Case
    {
        int current;
        int firstShown;
    };
    // Frame 5 is inside the range but is its end, with nothing left to play after it, so it starts
    // over at 2 just as 9 and 0 do from outside.
    for (Case const c : {Case{3, 3}, Case{2, 2}, Case{5, 2}, Case{9, 2}, Case{0, 2}}) {
        AS_GlobalCellIteratorObservable.SetCurrentFrame(c.current);
        // Drops what the previous case recorded, so that front() below is the first frame of this
        // run.
        m_recorder.heard.clear();
        m_control->OnPlay();
        Tick();
        ASSERT_FALSE(m_recorder.FramesOfKind(CInteractivePlaybackControl::s_tickKind).empty());
        EXPECT_EQ(m_recorder.FramesOfKind(CInteractivePlaybackControl::s_tickKind).front(), c.firstShown)
            << "from " << c.current;
        // Ends the run, so that the next OnPlay starts afresh from the current frame set for its
        // case.
        m_control->OnStop();
    }
}

TEST_F(PlaybackTest, LoopWrapsFromTheEndToTheStart)
{
    m_control->OnLoop();
    m_control->OnPlay();
    // Nine ticks are two full passes over the four frames and one tick more, which shows that the
    // second wrap works like the first.
    for (int i = 0; i < 9; ++i)
        Tick();
    EXPECT_TRUE(m_control->IsPlaying());
    EXPECT_EQ(m_recorder.FramesOfKind(CInteractivePlaybackControl::s_tickKind),
              (std::vector<int>{2, 3, 4, 5, 2, 3, 4, 5, 2}));
    EXPECT_EQ(m_recorder.CountOfKind(CInteractivePlaybackControl::s_stoppedKind), 0);
}

TEST_F(PlaybackTest, ATickWhileTheFrameIsStillPendingIsDropped)
{
    m_control->OnPlay();
    // Shows frame 2. The next call finds no newly chosen frame and does nothing, OnIdle then picks
    // 3, and the last call shows it; had the second call counted, the list would hold an extra
    // entry.
    m_control->OnTimeOut();
    m_control->OnTimeOut(); // the idle pass has not chosen the next frame yet
    m_control->OnIdle();
    m_control->OnTimeOut();
    EXPECT_EQ(m_recorder.FramesOfKind(CInteractivePlaybackControl::s_tickKind), (std::vector<int>{2, 3}));
}

TEST_F(PlaybackTest, SkipFramesFollowsTheElapsedTimeFromTheStartAndFromEachWrap)
{
    SetRange(0, 10);
    AS_GlobalCellIteratorObservable.SetCurrentFrame(20); // outside: the start frame comes first
    m_control->On24FPS();
    m_control->OnSkipFrame();
    m_control->OnLoop();
    m_control->OnPlay();
    // 1000 / 24 is 41.67, and the period is cut down to whole milliseconds, not rounded.
    EXPECT_EQ(m_control->GetFrameTimer()->interval(), 41);

    Tick(125); // 3 frames' time: 0 + round(0.125 * 24) = 3
    // The clock stands at 125 + 170 = 295 ms, and 0.295 * 24 = 7.08 rounds to 7. The count is from
    // the start of playing, not from the previous tick, so rounding errors do not add up.
    Tick(170); // 7 frames since the start
    // At 505 ms, 0.505 * 24 = 12.12 gives frame 12, past the end at 10. The loop goes to the start
    // frame itself and not to the remainder.
    Tick(210); // 12 frames: beyond the end, so the start again, the clock counting from there
    // 84 ms after the restart, 0.084 * 24 = 2.016 gives frame 2. Without the restart, 589 ms would
    // give 14 and wrap again.
    Tick(84);  // 2 frames since the wrap
    // Shows the frame chosen by the last idle pass without choosing another one.
    m_control->OnTimeOut();

    EXPECT_EQ(m_recorder.FramesOfKind(CInteractivePlaybackControl::s_tickKind), (std::vector<int>{0, 3, 7, 0, 2}));
}

TEST_F(PlaybackTest, WithoutSkipFramesASlowRedrawStillShowsEveryFrame)
{
    m_control->OnPlay();
    // At 24 frames a second 500 ms would be worth 12 frames, far past the end at 5; without
    // skipping, the next frame is simply 3.
    Tick(500);
    Tick(500);
    EXPECT_EQ(m_recorder.FramesOfKind(CInteractivePlaybackControl::s_tickKind), (std::vector<int>{2, 3}));
}

TEST_F(PlaybackTest, SingleStepsKeepInsideTheRangeAndNotifyKind4)
{
    struct Case
    {
        char const* step;
        int from;
        int to;
    };
    // A step at an end of the range stays put: next from 5 gives 5, and prev from 2 gives 2.
    Case const cases[] = {
        {"next", 3, 4}, {"next", 5, 5}, {"prev", 3, 2}, {"prev", 2, 2}, {"end", 3, 5}, {"start", 4, 2},
    };
    for (Case const& c : cases) {
        AS_GlobalCellIteratorObservable.SetCurrentFrame(c.from);
        m_recorder.heard.clear();
        // Made a string so that the comparisons below are of text and not of pointers.
        std::string const step = c.step;
        if (step == "next")
            m_control->OnNextFrame();
        else if (step == "prev")
            m_control->OnPrevFrame();
        else if (step == "end")
            m_control->OnGoToEnd();
        else
            m_control->OnGoToStart();
        EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentFrame(), c.to) << c.step << " from " << c.from;
        // The whole record is compared, so there is exactly one notification even when the frame
        // did not change, and the new frame is already current when it goes out.
        EXPECT_EQ(m_recorder.heard, (std::vector<std::pair<int, int>>{{4, c.to}})) << c.step << " from " << c.from;
    }
}

// As the global steps do, a single step takes along the one cell selected at the current frame, so that no view shows
// the frame left as selected; a larger selection stays where it is.
TEST_F(PlaybackTest, ASingleStepCarriesTheCellSelectedAtTheCurrentFrameOnly)
{
    AS_CellIteratorObservable& cells = AS_GlobalCellIteratorObservable;
    AS_COVisIdx const column(AS_COVisIdx::kAllLevelsGroup, 0);
    // Both corners are the same cell at frame 3, which makes this a one-cell selection; the
    // current position is then put on it.
    cells.SetSelection(3, column, 3, column);
    cells.SetCurrentPos(3, column);
    m_control->OnNextFrame();
    EXPECT_TRUE(cells.IsOneCellSelection());
    EXPECT_EQ(cells.GetTopFrame(), 4) << "the selected cell stayed behind";

    // Three cells are selected, frames 2 to 4, with the current frame on the first. The step moves
    // the current frame to 3 and leaves both ends of the selection alone.
    cells.SetSelection(2, column, 4, column);
    cells.SetCurrentPos(2, column);
    m_control->OnNextFrame();
    EXPECT_EQ(cells.GetCurrentFrame(), 3);
    EXPECT_EQ(cells.GetTopFrame(), 2);
    EXPECT_EQ(cells.GetBottomFrame(), 4);
}

TEST_F(PlaybackTest, AnyOtherNotifierStopsPlaybackWithoutAStopNotification)
{
    m_control->OnPlay();
    Tick();
    AS_GlobalCellIteratorObservable.SetCurrentFrame(4);
    // The recorder is passed as the notifier merely because it is not the control: a change
    // announced by somebody else ends playback.
    AS_GlobalCellIteratorObservable.UpdateAllObserver(&m_recorder, AS_CellIteratorObserverData{0, -1});

    EXPECT_FALSE(m_control->IsPlaying());
    EXPECT_FALSE(m_control->GetFrameTimer()->isActive());
    EXPECT_EQ(m_control->GetStepState(), CInteractivePlaybackControl::eReady);
    EXPECT_FALSE(m_application->IsInteractivePlaybackRunning());
    // Playback ended from outside is silent, unlike reaching the end of the range, which sends one
    // stop notification.
    EXPECT_EQ(m_recorder.CountOfKind(CInteractivePlaybackControl::s_stoppedKind), 0);
}

TEST_F(PlaybackTest, ARangeOfOneFrameCannotPlayAndStopsAtOnce)
{
    SetRange(3, 3);
    GUT_CmdUI play;
    m_control->OnUpdatePlay(&play);
    EXPECT_FALSE(play.IsEnabled());
    GUT_CmdUI next;
    m_control->OnUpdateNextFrame(&next);
    EXPECT_FALSE(next.IsEnabled());

    // The slot is called although its action is disabled, as the control has to cope by itself:
    // one tick later it has stopped and has said so once.
    m_control->OnPlay();
    Tick();
    EXPECT_FALSE(m_control->IsPlaying());
    EXPECT_EQ(m_recorder.CountOfKind(CInteractivePlaybackControl::s_stoppedKind), 1);
}

TEST_F(PlaybackTest, PlayStopShowsPlayOrAPressedStop)
{
    GUT_CmdUI stopped;
    m_control->OnUpdatePlayStop(&stopped);
    EXPECT_TRUE(stopped.IsEnabled());
    EXPECT_FALSE(stopped.IsOn());
    EXPECT_EQ(stopped.GetText(), UT_String("Start Playback"));

    m_control->OnPlayStop();
    GUT_CmdUI playing;
    m_control->OnUpdatePlayStop(&playing);
    // The running state is shown by the "on" flag, while the check mark stays off; the two are
    // separate properties of the action.
    EXPECT_TRUE(playing.IsOn());
    EXPECT_FALSE(playing.IsChecked());
    EXPECT_EQ(playing.GetText(), UT_String("Stop Playback"));
    GUT_CmdUI step;
    m_control->OnUpdateNextFrame(&step);
    // Single steps are disabled while playing.
    EXPECT_FALSE(step.IsEnabled());

    // The same slot that started playback ends it.
    m_control->OnPlayStop();
    EXPECT_FALSE(m_control->IsPlaying());
}

TEST_F(PlaybackTest, RateChoicesWhilePlayingChangeThePeriodAndTheChecks)
{
    m_control->OnPlay();
    struct Case
    {
        void (CInteractivePlaybackControl::*choose)();
        void (CInteractivePlaybackControl::*update)(GUT_CmdUI*);
        int period;
    };
    Case const cases[] = {
        {&CInteractivePlaybackControl::On1FPS, &CInteractivePlaybackControl::OnUpdate1FPS, 1000},
        {&CInteractivePlaybackControl::On2FPS, &CInteractivePlaybackControl::OnUpdate2FPS, 500},
        {&CInteractivePlaybackControl::On12FPS, &CInteractivePlaybackControl::OnUpdate12FPS, 83},
        {&CInteractivePlaybackControl::On24FPS, &CInteractivePlaybackControl::OnUpdate24FPS, 41},
        {&CInteractivePlaybackControl::On30FPS, &CInteractivePlaybackControl::OnUpdate30FPS, 33},
    };
    // Playback is running all along, so each choice has to reach the live frame timer. Periods are
    // cut to whole milliseconds: 1000 / 12 gives 83 and 1000 / 30 gives 33.
    for (Case const& c : cases) {
        (m_control.get()->*c.choose)();
        EXPECT_EQ(m_control->GetFrameTimer()->interval(), c.period);
        EXPECT_FALSE(m_control->UsesProjectRate());
        for (Case const& other : cases) {
            GUT_CmdUI cmdUI;
            (m_control.get()->*other.update)(&cmdUI);
            // Both loops refer into the same array, so equal addresses mean the same rate: the
            // chosen one is checked and the other four are not.
            EXPECT_EQ(cmdUI.IsChecked(), &other == &c) << c.period << " vs " << other.period;
        }
    }
    m_control->OnCurrentFPS();
    GUT_CmdUI current;
    m_control->OnUpdateCurrentFPS(&current);
    EXPECT_TRUE(current.IsChecked());
}

// The preferences may hold any number; the project refuses such rates when it loads, the preferences cannot.
TEST_F(PlaybackTest, AFrameRateOfZeroOrLessFromThePreferencesCountsAsOne)
{
    for (int stored : {0, -24}) {
        // The old control goes before the preferences are stored and a new one is built after, so
        // that the new one finds the stored rate when it starts.
        m_control.reset();
        AS_GlobalCellIteratorObservable.SetCurrentFrame(0);
        PR_Preferences* preferences = PR_Preferences::GetInstance();
        preferences->StoreUserPref(UT_String("InteractivePlayback"), UT_String("frameRate"), stored);
        // With the project rate switched off, the stored frame rate is the one that counts.
        preferences->StoreUserPref(UT_String("InteractivePlayback"), UT_String("useASFPS"), 0);
        m_control = std::make_unique<CInteractivePlaybackControl>(m_application.get(), m_settings,
                                                                  std::make_unique<FakeClock>(&m_now));
        EXPECT_EQ(m_control->GetFrameRate(), 1) << stored;
        m_control->OnSkipFrame();
        m_control->OnPlay();
        EXPECT_EQ(m_control->GetFrameTimer()->interval(), 1000) << stored;
        // At one frame a second, 1000 ms is one frame: 2 + round(1.0 * 1) = 3, shown by the
        // OnTimeOut below.
        Tick(1000);
        m_control->OnTimeOut();
        EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentFrame(), 3) << stored;
        m_control->OnStop();
    }
    // The period calculation guards itself as well, since a rate of 0 would divide by zero and a
    // negative one would give a negative interval.
    for (int rate : {0, -1})
        EXPECT_EQ(CInteractivePlaybackControl::FramePeriod(rate), 1000) << rate;
}

TEST_F(PlaybackTest, TheRateAndTheProjectRateChoiceAreKeptBetweenRuns)
{
    m_control->On12FPS();
    // The preferences are read once the control is gone, as the next run of the application would
    // find them.
    m_control.reset();
    PR_Preferences const* preferences = PR_Preferences::GetInstance();
    EXPECT_EQ(preferences->LoadUserPref(UT_String("InteractivePlayback"), UT_String("frameRate"), 0), 12);
    // The default of 7 differs from the expected 0, so a missing entry cannot pass for a stored
    // one.
    EXPECT_EQ(preferences->LoadUserPref(UT_String("InteractivePlayback"), UT_String("useASFPS"), 7), 0);
}

// Actions name these slots by signature; their order and access are those every action definition relies on.
TEST_F(PlaybackTest, TheSlotsAreTheOnesActionsNameInTheirOrder)
{
    QMetaObject const& meta = CInteractivePlaybackControl::staticMetaObject;
    // The skip-frame pair is the exception to the pattern: its update slot comes before the slot
    // it belongs to.
    std::vector<std::string> const expected = {
        "OnPlay()",
        "OnUpdatePlay(GUT_CmdUI*)",
        "OnStop()",
        "OnUpdateStop(GUT_CmdUI*)",
        "OnPlayStop()",
        "OnUpdatePlayStop(GUT_CmdUI*)",
        "OnNextFrame()",
        "OnUpdateNextFrame(GUT_CmdUI*)",
        "OnGoToEnd()",
        "OnUpdateGoToEnd(GUT_CmdUI*)",
        "OnPrevFrame()",
        "OnUpdatePrevFrame(GUT_CmdUI*)",
        "OnGoToStart()",
        "OnUpdateGoToStart(GUT_CmdUI*)",
        "OnLoop()",
        "OnUpdateLoop(GUT_CmdUI*)",
        "OnTimeOut()",
        "OnIdle()",
        "On1FPS()",
        "OnUpdate1FPS(GUT_CmdUI*)",
        "On2FPS()",
        "OnUpdate2FPS(GUT_CmdUI*)",
        "On12FPS()",
        "OnUpdate12FPS(GUT_CmdUI*)",
        "On24FPS()",
        "OnUpdate24FPS(GUT_CmdUI*)",
        "On30FPS()",
        "OnUpdate30FPS(GUT_CmdUI*)",
        "OnCurrentFPS()",
        "OnUpdateCurrentFPS(GUT_CmdUI*)",
        "OnUpdateSkipFrame(GUT_CmdUI*)",
        "OnSkipFrame()",
    };
    std::vector<std::string> declared;
    // methodOffset is where the class's own methods begin; starting at 0 would bring in those
    // inherited from QObject.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        QMetaMethod const method = meta.method(i);
        if (method.methodType() != QMetaMethod::Slot)
            continue;
        declared.push_back(method.methodSignature().toStdString());
        EXPECT_EQ(method.access(), QMetaMethod::Public) << declared.back();
        // Parameter names come from the header's declarations, so renaming a parameter there fails
        // this test too.
        for (QByteArray const& name : method.parameterNames())
            EXPECT_EQ(name, "pCmdUI") << declared.back();
    }
    EXPECT_EQ(declared, expected);
    // qt_metacast finds a class by its name and gives null for one it does not know, so this keeps
    // the observer interface reachable that way.
    EXPECT_NE(m_control->qt_metacast("AS_CellIteratorObserverInterface"), nullptr);
    EXPECT_EQ(m_control->objectName(), "InteractivePlaybackControl");
}
