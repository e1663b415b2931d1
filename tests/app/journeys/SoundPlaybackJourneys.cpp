// Sound as a user meets it while the scene plays: a recording is imported into a new sound column of the exposure
// sheet, "Sound Playback" is switched on from the timeline's menu, and Play plays the scene. The program's sound
// device is replaced by one that keeps what it is given and reports a buffer played only when the journey says so,
// so the journey hears exactly what reached the device and moves the device's time itself: the frame the sheet and
// the timeline show must follow the sound played, the whole recording must reach the device from the first frame,
// and playback must not stop before the device has played the last of it. Scrubbing, by dragging the timeline's
// current-frame marker or the sound level editor's pointer, must let the device hear every frame passed, in turn.
// One journey keeps the program's own output and records what reaches a sound server started for it
// (SoundServerSupport.h), comparing the recording with the source by its envelope.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"
#include "SoundServerSupport.h"

#include "app/media/MMX_QtAudioOutput.h"
#include "app/shell/CInteractivePlaybackControl.h"
#include "app/shell/QDSDocument.h"
#include "app/soundeditor/SE_Ruler.h"
#include "app/soundeditor/SE_ScrollerQt.h"
#include "app/soundeditor/SE_SoundLevelView.h"
#include "app/timeline/TL_LayersView.h"
#include "app/timeline/TL_TimelinePanel.h"
#include "app/timeline/TL_TimelineRuler.h"
#include "app/timeline/TL_TracksView.h"
#include "app/timeline/toolkit/TL_BasicWindowImplementation.h"
#include "document/media/MMX_SoundWriter.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/support/MMX_ManualAudioOutput.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace sound_playback_journey {

constexpr int kRate = 22050;

// Mono samples: silence, a loud tone from `from` to `to` seconds, silence again up to `length` seconds.
std::vector<std::int16_t> Speech(double from, double to, double length)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(length * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double const t = double(i) / kRate;
        if (t >= from && t < to)
            samples[i] = static_cast<std::int16_t>(9000.0 * std::sin(2.0 * M_PI * 300.0 * t));
    }
    return samples;
}

bool WriteWav(PL_FileSpec const& file, std::vector<std::int16_t> const& samples)
{
    MMX_SoundWriter writer(false, kRate, 16, 1);
    writer.AddSamples(reinterpret_cast<unsigned char const*>(samples.data()), samples.size());
    unsigned long size = 0;
    unsigned char const* bytes = writer.GetData(size);
    QFile out(QString::fromStdString(file.GetUTF8Path()));
    return out.open(QIODevice::WriteOnly) &&
           out.write(reinterpret_cast<char const*>(bytes), qint64(size)) == qint64(size);
}

// The first frame louder than a whisper; -1 for none. `step` samples make one frame (2 for stereo).
long Onset(std::vector<std::int16_t> const& samples, int step)
{
    for (std::size_t i = 0; i < samples.size(); i += std::size_t(step)) {
        if (std::abs(samples[i]) > 2000)
            return long(i) / step;
    }
    return -1;
}

// Switches the feature of the action on from the menu of the timeline's tracks, choosing it only when the menu
// shows it off; false after reporting that the menu lacks it.
bool SwitchOnFromTimelineMenu(JourneyApp& app, TL_TimelinePanel* panel, char const* action)
{
    // The timeline's own items show while no layer is selected: a click below the rows leaves none selected.
    auto* layers =
        static_cast<QWidget*>(panel->GetTimeline().GetLayersView().GetBasicImplementation()->GetNativeWindow());
    app.Click(layers, QPoint(layers->width() / 2, layers->height() - 8));
    TL_TracksView& tracks = panel->GetTimeline().GetTracksView();
    auto* pane = static_cast<QWidget*>(tracks.GetBasicImplementation()->GetNativeWindow());
    QAction* wanted = app.Action(action);
    bool picked = false;
    QStringList offered;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || !offered.isEmpty())
            return;
        for (QAction* item : menu->actions())
            offered << item->text();
        menu->close();
        if (menu->actions().contains(wanted) && wanted->isEnabled()) {
            picked = true;
            // The item reads "Turn On …" while the feature is off.
            if (wanted->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Turn On")))
                wanted->trigger();
        }
    });
    poll.start(20);
    // Below the rows, where no layer is hit: the timeline's own menu.
    app.Click(pane, QPoint(pane->width() / 2, pane->height() - 24), Qt::RightButton);
    JourneyApp::Settle([&] { return !offered.isEmpty(); }, 5000);
    if (!picked)
        ADD_FAILURE() << "the timeline's menu offers no " << action << ": "
                      << offered.join(QStringLiteral(" | ")).toStdString();
    return picked;
}

// The timeline shown, sound playback switched on from its menu; null after reporting what went wrong.
TL_TimelinePanel* TimelineWithSoundPlayback(JourneyApp& app)
{
    auto* panel =
        dynamic_cast<TL_TimelinePanel*>(JourneyApp::Find(QString::fromLatin1(TL_TimelinePanel::s_objectName)));
    if (panel == nullptr) {
        ADD_FAILURE() << "the program made no timeline";
        return nullptr;
    }
    if (!panel->isVisible())
        app.ChooseMenu({app.MenuPathOf("showTimeline").front(), QStringLiteral("Show Timeline")});
    if (!JourneyApp::Settle([&] { return panel->isVisible(); })) {
        ADD_FAILURE() << "the timeline does not show";
        return nullptr;
    }
    return SwitchOnFromTimelineMenu(app, panel, "SoundPlaybackSP") ? panel : nullptr;
}

// Where the timeline's current-frame marker sits over a frame, in the tracks pane's widget.
QPoint MarkerPoint(TL_TracksView& tracks, int frame)
{
    TL_CurrentFrameSelector& marker = tracks.GetRuler().GetMarker();
    int const x = frame * marker.GetCellWidth() + marker.GetCellWidth() / 2;
    int const y = marker.GetHeight() / 2;
    UT_Rect const area = marker.GetBaseVisibleRectangle(UT_Rect(x, y, x + 1, y + 1));
    return QPoint(area.Left(), area.Top());
}

// Lets the device play everything queued so far, as a device playing along with the pointer does.
void PlayAllQueued(MMX_ManualAudioOutput::Record& record)
{
    while (record.PlayOne()) {
    }
}

// What the device heard while the pointer passed frames `first` to `last` of the speech: as long as those frames,
// within one frame, and the speech where the pointer passed it, within one frame.
void ExpectHeardTheFramesPassed(std::vector<std::int16_t> const& heard, std::vector<std::int16_t> const& speech,
                                int first, int last, double samplesPerFrame)
{
    double const frames = double(heard.size() / 2);
    EXPECT_NEAR(frames, (last - first + 1) * samplesPerFrame, samplesPerFrame)
        << "heard " << frames / samplesPerFrame << " frames of sound for " << last - first + 1 << " frames passed";
    EXPECT_NEAR(double(Onset(heard, 2)) + first * samplesPerFrame, double(Onset(speech, 1)), samplesPerFrame)
        << "the speech is not where the pointer passed it";
}

// A recording imported into a new sound column of the exposure sheet.
struct SoundScene
{
    std::vector<std::int16_t> speech;
    QTableView* grid = nullptr;
    int column = -1;
    int fps = 0;

    // Starts the program and imports the recording of the (mono) samples; false after reporting what went wrong.
    bool Start(JourneyApp& app, std::vector<std::int16_t> samples)
    {
        speech = std::move(samples);
        PL_FileSpec const wav = app.HomeFile("speech.wav");
        if (!WriteWav(wav, speech)) {
            ADD_FAILURE() << "the recording could not be written";
            return false;
        }
        app.Start();
        grid = exposure_sheet_support::ShowSheet(app);
        column = grid ? exposure_sheet_support::AddSoundColumnWithFile(app, grid, wav) : -1;
        fps = app.Application().GetWorkingDoc()->GetAnimationSet()->GetFrameRate();
        return column >= 0;
    }
    double SamplesPerFrame() const { return double(kRate) / fps; }
};

// The program's sound device replaced by the manual one, which keeps what it is given, and a recording of speech
// imported into a new sound column of the exposure sheet.
struct SpeechScene : SoundScene
{
    std::shared_ptr<MMX_ManualAudioOutput::Record> record = std::make_shared<MMX_ManualAudioOutput::Record>();
    UT_Hook<MMX_AudioOutput::Factory>::ScopedOverride device{
        MMX_AudioOutput::FactoryHook(), [heard = record] { return std::make_unique<MMX_ManualAudioOutput>(heard); }};

    // Starts the program and imports the speech (see Speech); false after reporting what went wrong.
    bool Start(JourneyApp& app, double from, double to, double length)
    {
        return SoundScene::Start(app, Speech(from, to, length));
    }
    // What the device was given so far is forgotten.
    void ForgetHeard()
    {
        std::lock_guard<std::mutex> const lock(record->mutex);
        record->history.clear();
    }
};

// The program's playback of the scene, which Play starts.
CInteractivePlaybackControl* PlaybackControl(JourneyApp& app)
{
    return app.Application().findChild<CInteractivePlaybackControl*>(
        QString::fromLatin1(CInteractivePlaybackControl::s_name));
}

} // namespace sound_playback_journey

TEST_F(Journey, PlayingASceneOfSoundHearsAllOfItWhileTheFrameShownFollowsTheSound)
{
    using namespace sound_playback_journey;
    SpeechScene scene;
    ASSERT_TRUE(scene.Start(app, 1.0, 2.5, 3.0));
    auto const& record = scene.record;
    QTableView* grid = scene.grid;
    TL_TimelinePanel* panel = TimelineWithSoundPlayback(app);
    ASSERT_NE(panel, nullptr);
    TL_TracksView& tracks = panel->GetTimeline().GetTracksView();
    int const fps = scene.fps;
    double const samplesPerFrame = scene.SamplesPerFrame();
    // A scene of sound alone plays as long as its sound.
    int const last = tracks.GetEndFrameRange();
    EXPECT_GE(last + 1, int(3.0 * fps)) << "the playback range does not cover the sound";

    CInteractivePlaybackControl* control = PlaybackControl(app);
    ASSERT_NE(control, nullptr);
    app.ChooseMenu(app.MenuPathOf("play"));
    ASSERT_TRUE(control->IsPlaying());

    // The device plays one buffer at a time when the journey lets it: the frame shown runs up to the end of the
    // sound the device plays, and no further, in the sheet and the timeline alike.
    long played = 0;
    int buffers = 0;
    long fullBuffer = 0;
    QElapsedTimer sinceReport;
    sinceReport.start();
    while (JourneyApp::Settle([&] { return record->Queued() > 0 || !control->IsPlaying(); }) && control->IsPlaying()) {
        long const playing = long(record->QueuedSizes().front());
        fullBuffer = std::max(fullBuffer, playing);
        int const expected = std::min(int(double(played + playing) / samplesPerFrame), last);
        bool const reached = JourneyApp::Settle([&] {
            EXPECT_LE(grid->currentIndex().row(), expected) << "the sheet ran ahead of the sound";
            EXPECT_LE(tracks.GetCurrentFrame(), expected) << "the timeline ran ahead of the sound";
            return grid->currentIndex().row() == expected && tracks.GetCurrentFrame() == expected;
        });
        ASSERT_TRUE(reached) << "with " << played << " samples played and " << playing << " playing, the sheet shows "
                             << grid->currentIndex().row() << " and the timeline " << tracks.GetCurrentFrame()
                             << ", not " << expected;
        if (playing < fullBuffer) {
            // The sound's last, shorter buffer, reported late by the device: the player's clock runs to its end
            // first. The playback stops only once the device has played it, so no end of the sound is cut off.
            double const lengthMs = 1000.0 * double(playing) / (samplesPerFrame * fps);
            JourneyApp::Settle([&] { return double(sinceReport.elapsed()) > 2.0 * lengthMs + 20.0; });
            EXPECT_TRUE(control->IsPlaying()) << "playback stopped on the clock before the device played the end";
        }
        played += playing;
        ++buffers;
        ASSERT_TRUE(record->PlayOne());
        sinceReport.restart();
        ASSERT_LT(buffers, 1000) << "the sound never ends";
    }
    EXPECT_FALSE(control->IsPlaying());

    std::vector<std::int16_t> const heard = record->AllSamples();
    long const frames = long(heard.size() / 2);
    EXPECT_EQ(played, frames) << "playback stopped before the device had played all it was given";
    EXPECT_NEAR(double(frames), (last + 1) * samplesPerFrame, samplesPerFrame) << "the sound's length";
    EXPECT_NEAR(double(Onset(heard, 2)), double(Onset(scene.speech, 1)), samplesPerFrame) << "where the speech starts";
    EXPECT_EQ(grid->currentIndex().row(), last);
    EXPECT_EQ(tracks.GetCurrentFrame(), last);
}

namespace sound_playback_journey {

// Waits, the program's window left without a turn of its event loop, until the device has a buffer to play.
bool QueuedWhileTheWindowWaits(MMX_ManualAudioOutput::Record& record)
{
    QElapsedTimer timer;
    timer.start();
    while (record.Queued() == 0) {
        if (timer.elapsed() > 20000)
            return false;
        QThread::msleep(1);
    }
    return true;
}

} // namespace sound_playback_journey

// A picture that falls behind the sound (a busy machine draws late) still ends on the last frame when the sound
// has played out, so that the next Play starts from the first frame again.
TEST_F(Journey, PlayingASceneWhosePictureFallsBehindTheSoundEndsOnTheLastFrame)
{
    using namespace sound_playback_journey;
    SpeechScene scene;
    ASSERT_TRUE(scene.Start(app, 1.0, 2.5, 3.0));
    auto const& record = scene.record;
    TL_TimelinePanel* panel = TimelineWithSoundPlayback(app);
    ASSERT_NE(panel, nullptr);
    TL_TracksView& tracks = panel->GetTimeline().GetTracksView();
    int const last = tracks.GetEndFrameRange();
    CInteractivePlaybackControl* control = PlaybackControl(app);
    ASSERT_NE(control, nullptr);
    app.ChooseMenu(app.MenuPathOf("play"));
    ASSERT_TRUE(JourneyApp::Settle([&] { return record->Queued() > 0; })) << "the sound never started";

    // The device plays all of the sound, its last buffer shorter than the others, while the window draws nothing.
    std::size_t const full = record->QueuedSizes().front();
    for (int buffers = 0;; ++buffers) {
        ASSERT_LT(buffers, 1000) << "the sound never ends";
        ASSERT_TRUE(QueuedWhileTheWindowWaits(*record)) << "the sound stopped coming";
        std::size_t const size = record->QueuedSizes().front();
        record->PlayOne();
        if (size < full)
            break;
    }
    ASSERT_LT(tracks.GetCurrentFrame(), last) << "the picture kept up with the sound";
    ASSERT_TRUE(JourneyApp::Settle([&] { return !control->IsPlaying(); })) << "the playback never ends";
    EXPECT_EQ(scene.grid->currentIndex().row(), last);
    EXPECT_EQ(tracks.GetCurrentFrame(), last);
}

// Dragging the timeline's current-frame marker with sound scrubbing on plays the sound of every frame the marker
// passes, also of the frames a quick hand skips between two mouse moves, each as the device is ready for it.
TEST_F(Journey, DraggingTheTimelineMarkerWithScrubbingOnHearsEveryFramePassed)
{
    using namespace sound_playback_journey;
    SpeechScene scene;
    ASSERT_TRUE(scene.Start(app, 1.0, 2.0, 3.0));
    TL_TimelinePanel* panel = TimelineWithSoundPlayback(app);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(SwitchOnFromTimelineMenu(app, panel, "SoundScrubbingSP"));
    TL_TracksView& tracks = panel->GetTimeline().GetTracksView();
    auto* pane = static_cast<QWidget*>(tracks.GetBasicImplementation()->GetNativeWindow());
    int const last = int(2.5 * scene.fps);
    ASSERT_LT(MarkerPoint(tracks, last).x(), pane->width()) << "the frames to drag over are out of sight";
    ASSERT_EQ(tracks.GetCurrentFrame(), 0);
    scene.ForgetHeard();

    // Two frames a move, the device playing what it is given between moves.
    QTest::mousePress(pane, Qt::LeftButton, {}, MarkerPoint(tracks, 0));
    PlayAllQueued(*scene.record);
    for (int frame = 2; frame <= last; frame += 2) {
        QTest::mouseMove(pane, MarkerPoint(tracks, frame));
        ASSERT_TRUE(JourneyApp::Settle([&] { return tracks.GetCurrentFrame() == frame; }))
            << "the marker did not follow the pointer to " << frame;
        PlayAllQueued(*scene.record);
    }
    QTest::mouseRelease(pane, Qt::LeftButton, {}, MarkerPoint(tracks, last - last % 2));

    ExpectHeardTheFramesPassed(scene.record->AllSamples(), scene.speech, 0, last - last % 2, scene.SamplesPerFrame());
}

namespace sound_playback_journey {

// Where the sound level editor's level view shows a frame value on its ruler, in the scroller's widget.
QPoint LevelRulerPoint(SE_SoundLevelView& level, float value)
{
    SE_Ruler* ruler = level.GetRuler();
    UT_Point point(ruler->GetValuePosition(value), ruler->GetViewSize().height / 2);
    ruler->View2CWndPoint(point);
    return QPoint(point.x, point.y);
}

// In the sound level editor: Scrubbing switched on, the level view's pointer dragged from frame 1 to `last` two
// frames a move, the device playing what it is given between moves; then Cancel.
void ScrubTheLevel(QWidget* dialog, SpeechScene& scene, int last)
{
    dialog->resize(1500, dialog->height());
    JourneyApp::Wait(300);
    auto* scrubbing = dialog->findChild<QCheckBox*>(QStringLiteral("scrubbingCheckbox"));
    auto* scroller = dialog->findChild<SE_ScrollerQt*>(QStringLiteral("levelScroller"));
    auto* level = scroller ? dynamic_cast<SE_SoundLevelView*>(scroller->GetInstalledView()) : nullptr;
    if (scrubbing == nullptr || level == nullptr) {
        ADD_FAILURE() << "the editor has no Scrubbing or no level view";
        JourneyApp::PressButton(dialog, QStringLiteral("Cancel"));
        return;
    }
    QTest::mouseClick(scrubbing, Qt::LeftButton, {}, QPoint(8, scrubbing->height() / 2));
    EXPECT_TRUE(scrubbing->isChecked());
    EXPECT_LT(LevelRulerPoint(*level, float(last) + 0.5f).x(), scroller->width()) << "the frames are out of sight";
    EXPECT_EQ(level->GetPlaybackPointer(), 1);
    scene.ForgetHeard();
    QTest::mousePress(scroller, Qt::LeftButton, {}, LevelRulerPoint(*level, 1.5f));
    PlayAllQueued(*scene.record);
    for (int frame = 3; frame <= last; frame += 2) {
        QTest::mouseMove(scroller, LevelRulerPoint(*level, float(frame) + 0.5f));
        EXPECT_TRUE(JourneyApp::Settle([&] { return level->GetPlaybackPointer() == frame; }))
            << "the pointer did not follow the mouse to " << frame;
        PlayAllQueued(*scene.record);
    }
    QTest::mouseRelease(scroller, Qt::LeftButton, {}, LevelRulerPoint(*level, float(last) + 0.5f));
    JourneyApp::PressButton(dialog, QStringLiteral("Cancel"));
}

} // namespace sound_playback_journey

// The sound level editor's Scrubbing: dragging the level view's pointer plays the sound of every frame it passes.
TEST_F(Journey, ScrubbingInTheSoundLevelEditorHearsEveryFramePassed)
{
    using namespace sound_playback_journey;
    SpeechScene scene;
    ASSERT_TRUE(scene.Start(app, 1.0, 2.0, 3.0));
    // Frames counted from 1, as the editor's ruler counts them.
    int const last = 1 + 2 * int(1.25 * scene.fps);
    app.AnswerDialog([&](QWidget* dialog) { ScrubTheLevel(dialog, scene, last); });
    ASSERT_TRUE(exposure_sheet_support::ChooseFromCellMenu(app, scene.grid, 0, scene.column,
                                                           QStringLiteral("Edit Sound Element")));
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); })) << "the sound level editor did not open";

    ExpectHeardTheFramesPassed(scene.record->AllSamples(), scene.speech, 0, last - 1, scene.SamplesPerFrame());
}

namespace sound_playback_journey {

using namespace sound_server_support;

// Mono samples of a few seconds whose envelope tells each moment from every other: a soft tone throughout, from the
// first sample to the last, and loud bursts of different lengths.
std::vector<std::int16_t> Bursts()
{
    struct Burst
    {
        double from, to;
    };
    Burst const bursts[] = {{0.1, 0.3}, {0.9, 1.3}, {1.6, 1.7}, {2.2, 2.6}};
    std::vector<std::int16_t> samples(static_cast<std::size_t>(3.0 * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double const t = double(i) / kRate;
        bool const loud = std::any_of(std::begin(bursts), std::end(bursts),
                                      [t](Burst const& burst) { return t >= burst.from && t < burst.to; });
        samples[i] = static_cast<std::int16_t>((loud ? 10000.0 : 2500.0) * std::sin(2.0 * M_PI * 440.0 * t));
    }
    return samples;
}

// Prints a measurement, which the parent process passes on.
template <typename... Values> void Measured(char const* format, Values... values)
{
    std::printf("sound server: ");
    std::printf(format, values...);
    std::printf("\n");
    std::fflush(stdout);
}

// What the sink recorded, and the frame of the recording at which the user acted.
struct Recording
{
    std::vector<std::int16_t> samples;
    std::vector<long> acts;
};

// The envelope of the sounds one after the other, the silence between them left out.
std::vector<double> Joined(std::vector<std::int16_t> const& samples, std::vector<Extent> const& sounds)
{
    std::vector<std::int16_t> joined;
    for (Extent const& sound : sounds)
        joined.insert(joined.end(), samples.begin() + sound.first * kRecordChannels,
                      samples.begin() + sound.end * kRecordChannels);
    return Envelope(joined, kRecordChannels, kWindow);
}

// The sound the sink recorded after Play, with the scene played from frame `first` to `last`: as long as the source
// from that frame on (within one frame), holding the source from the frame where the playhead started (within one
// frame). A machine too busy to feed the sink in time makes it fall silent for a moment; what is late is not lost,
// so the silences are left out of the comparison, and only reported.
void ExpectRecordedFrames(Recording const& recording, SoundScene const& scene, int first, int last)
{
    ASSERT_EQ(recording.acts.size(), 1u);
    double const samplesPerFrame = scene.SamplesPerFrame();
    std::vector<Extent> const sounds = Sounds(recording.samples, kRecordChannels, recording.acts.front(), kGap);
    ASSERT_FALSE(sounds.empty()) << "the sink heard nothing";
    double const heard = double(TotalLength(sounds));
    Measured("frames %d-%d: %.3f s of sound, %.3f s after Play, in %zu piece(s) spanning %.3f s", first, last,
             heard / kRate, double(sounds.front().first - recording.acts.front()) / kRate, sounds.size(),
             double(sounds.back().end - sounds.front().first) / kRate);
    for (std::size_t i = 1; i < sounds.size(); ++i)
        Measured("frames %d-%d: silent for %.3f s at %.3f s into the sound", first, last,
                 double(sounds[i].first - sounds[i - 1].end) / kRate,
                 double(sounds[i - 1].end - sounds.front().first) / kRate);
    double const sounding =
        std::min((last + 1) * samplesPerFrame, double(scene.speech.size())) - first * samplesPerFrame;
    EXPECT_NEAR(heard, sounding, samplesPerFrame)
        << "heard " << heard / samplesPerFrame << " frames of sound for " << sounding / samplesPerFrame;

    // Matched against the source with a second of silence either side.
    std::vector<double> source = Envelope(scene.speech, 1, kWindow);
    long const margin = kRate / kWindow;
    source.insert(source.begin(), std::size_t(margin), 0.0);
    source.insert(source.end(), std::size_t(margin), 0.0);
    Match const match = BestMatch(source, Joined(recording.samples, sounds));
    double const start = double((match.offset - margin) * kWindow);
    Measured("frames %d-%d: the sound heard starts at %.3f s of the source (the playhead at %.3f s), correlation %.3f",
             first, last, start / kRate, first / double(scene.fps), match.correlation);
    EXPECT_GT(match.correlation, 0.9) << "the sound heard is not the source's";
    EXPECT_NEAR(start, first * samplesPerFrame, samplesPerFrame)
        << "the sound starts " << (start - first * samplesPerFrame) / samplesPerFrame
        << " frames away from the playhead";
}

// Plays the scene from frame `first`, the current frame, through the sink, recording.
Recording RecordPlayback(JourneyApp& app, CInteractivePlaybackControl& control, TL_TracksView& tracks,
                         SoundScene const& scene, int first, int last)
{
    SinkRecorder recorder;
    Recording recording;
    if (!recorder.Start())
        return recording;
    recording.acts.push_back(long(recorder.Frames()));
    app.ChooseMenu(app.MenuPathOf("play"));
    EXPECT_TRUE(control.IsPlaying());
    // The playhead moves as the sound plays: it passes frames in both halves of the way, however many a busy
    // machine lets it show.
    int const middle = (first + last) / 2;
    bool firstHalf = false, secondHalf = false;
    EXPECT_TRUE(JourneyApp::Settle(
        [&] {
            int const frame = tracks.GetCurrentFrame();
            firstHalf = firstHalf || (frame > first && frame <= middle);
            secondHalf = secondHalf || (frame > middle && frame < last);
            return !control.IsPlaying();
        },
        60000))
        << "the playback never ends";
    EXPECT_EQ(tracks.GetCurrentFrame(), last);
    EXPECT_TRUE(firstHalf && secondHalf) << "the playhead stood while the sound played";
    // All of the sound, or a frame less, then half a second of silence.
    double const samplesPerFrame = scene.SamplesPerFrame();
    double const sounding =
        std::min((last + 1) * samplesPerFrame, double(scene.speech.size())) - first * samplesPerFrame;
    EXPECT_TRUE(
        recorder.WaitForSound(recording.acts.front(), std::int64_t(sounding - samplesPerFrame), kRecordRate / 2))
        << "the sound was cut or never ends";
    recording.samples = recorder.Samples();
    return recording;
}

// The energy of the samples of the first channel (of `channels`) in [from, to) frames.
double Energy(std::vector<std::int16_t> const& samples, int channels, long from, long to)
{
    double sum = 0.0;
    for (long i = std::max(from, 0L); i < to && std::size_t(i * channels) < samples.size(); ++i) {
        double const sample = samples[std::size_t(i * channels)];
        sum += sample * sample;
    }
    return sum;
}

// Drags the timeline's current-frame marker from frame 0 to `last` one frame a move, each move once the sink has
// played the frame before and fallen silent, then holds the marker still for a second of the sink's time.
Recording RecordScrub(TL_TracksView& tracks, SoundScene const& scene, int last)
{
    auto* pane = static_cast<QWidget*>(tracks.GetBasicImplementation()->GetNativeWindow());
    SinkRecorder recorder;
    Recording recording;
    if (!recorder.Start())
        return recording;
    for (int frame = 0; frame <= last; ++frame) {
        recording.acts.push_back(long(recorder.Frames()));
        if (frame == 0) {
            QTest::mousePress(pane, Qt::LeftButton, {}, MarkerPoint(tracks, 0));
        } else {
            QTest::mouseMove(pane, MarkerPoint(tracks, frame));
            EXPECT_TRUE(JourneyApp::Settle([&] { return tracks.GetCurrentFrame() == frame; }))
                << "the marker did not follow the pointer to " << frame;
        }
        // Nearly a frame of sound, then an eighth of a second of silence.
        if (!recorder.WaitForSound(recording.acts.back(), std::int64_t(scene.SamplesPerFrame()) - kWindow,
                                   kRecordRate / 8)) {
            ADD_FAILURE() << "frame " << frame << " sounds without end, or not as long as a frame";
            break;
        }
    }
    EXPECT_TRUE(recorder.WaitForMoreFrames(kRecordRate));
    recording.samples = recorder.Samples();
    QTest::mouseRelease(pane, Qt::LeftButton, {}, MarkerPoint(tracks, last));
    return recording;
}

// Each frame the marker passed sounded once, in turn, as long as a frame, with the source's sound of that frame;
// the marker held still sounded nothing more.
void ExpectScrubbedFrames(Recording const& recording, SoundScene const& scene, int last)
{
    ASSERT_EQ(recording.acts.size(), std::size_t(last + 1)) << "the scrub did not pass every frame";
    double const samplesPerFrame = scene.SamplesPerFrame();
    for (int frame = 0; frame <= last; ++frame) {
        // The recording from this move to the next (to the end of the hold, for the last).
        long const from = recording.acts[std::size_t(frame)];
        long const to =
            frame < last ? recording.acts[std::size_t(frame + 1)] : long(recording.samples.size() / kRecordChannels);
        std::vector<std::int16_t> const moved(recording.samples.begin(),
                                              recording.samples.begin() + to * kRecordChannels);
        std::vector<Extent> const sounds = Sounds(moved, kRecordChannels, from, kGap);
        double energy = 0.0;
        for (Extent const& sound : sounds)
            energy += Energy(moved, kRecordChannels, sound.first, sound.end);
        double const length = double(TotalLength(sounds));
        double const expected =
            Energy(scene.speech, 1, long(frame * samplesPerFrame), long((frame + 1) * samplesPerFrame));
        Measured("scrubbed frame %d: %.1f ms of sound in %zu piece(s) (a frame is %.1f ms), energy %.2f of the "
                 "source's",
                 frame, 1000.0 * length / kRate, sounds.size(), 1000.0 / scene.fps, energy / expected);
        EXPECT_NEAR(length, samplesPerFrame, kWindow / 2.0) << "frame " << frame << " sounded too long or too short";
        EXPECT_NEAR(energy / expected, 1.0, 0.1) << "frame " << frame << " did not sound its own slice";
    }
}

} // namespace sound_playback_journey

// Through a real sound output: PulseAudio's null sink, recorded. Dragging the timeline's marker over frames plays a
// slice as long as a frame for every frame passed and nothing while it is held; Play from a frame plays the rest of
// the sound whole, from the frame where the playhead starts; Play from the start plays all of it, the playhead
// moving along. The journey runs again in a process of its own that reaches the server; it is skipped where no
// server can be started.
TEST_F(Journey, ARecordedSoundServerHearsEveryScrubbedFrameAndAllOfThePlayedSound)
{
    using namespace sound_playback_journey;
    if (!IsOnTheServer()) {
        SoundServer server;
        if (!server.Start())
            GTEST_SKIP() << "no sound server can be started here: " << server.Failure().toStdString();
        QString const name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        ChildRun const run = RunAgainOnTheServer(server, QStringLiteral("Journey.") + name);
        for (QString const& line : run.output.split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("sound server: ")))
                std::printf("%s\n", qPrintable(line));
        }
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }

    SoundScene scene;
    ASSERT_TRUE(scene.Start(app, Bursts()));
    {
        MMX_QtAudioOutput output;
        output.Open([](std::uint64_t) {});
        ASSERT_TRUE(output.HasDevice()) << "the program finds no sound device on the server";
    }
    TL_TimelinePanel* panel = TimelineWithSoundPlayback(app);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(SwitchOnFromTimelineMenu(app, panel, "SoundScrubbingSP"));
    TL_TracksView& tracks = panel->GetTimeline().GetTracksView();
    CInteractivePlaybackControl* control = PlaybackControl(app);
    ASSERT_NE(control, nullptr);
    int const last = tracks.GetEndFrameRange();
    ASSERT_GE(last + 1, int(3.0 * scene.fps)) << "the playback range does not cover the sound";
    ASSERT_EQ(tracks.GetCurrentFrame(), 0);

    // Over the first burst's start and end.
    int const scrubbed = int(0.4 * scene.fps);
    ExpectScrubbedFrames(RecordScrub(tracks, scene, scrubbed), scene, scrubbed);
    ASSERT_EQ(tracks.GetCurrentFrame(), scrubbed);
    ExpectRecordedFrames(RecordPlayback(app, *control, tracks, scene, scrubbed, last), scene, scrubbed, last);
    // At the end, Play starts again from the first frame.
    ExpectRecordedFrames(RecordPlayback(app, *control, tracks, scene, 0, last), scene, 0, last);
}
