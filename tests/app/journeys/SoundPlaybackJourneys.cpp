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
#include "app/soundeditor/SE_SingleWaveView.h"
#include "app/soundeditor/SE_SoundLevelView.h"
#include "app/timeline/TL_Layer.h"
#include "app/timeline/TL_LayerKinds.h"
#include "app/timeline/TL_LayersView.h"
#include "app/timeline/TL_TimelinePanel.h"
#include "app/timeline/TL_TimelineRuler.h"
#include "app/timeline/TL_TracksControl.h"
#include "app/timeline/TL_TracksView.h"
#include "app/timeline/toolkit/TL_BasicWindowImplementation.h"
#include "document/media/MMX_SoundWriter.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/support/MMX_ManualAudioOutput.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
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

// Switches the feature of the action on (or off) from the menu of the timeline's tracks, choosing it only when the
// menu shows it the other way; false after reporting that the menu lacks it.
bool SwitchOnFromTimelineMenu(JourneyApp& app, TL_TimelinePanel* panel, char const* action, bool on = true)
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
            // The item reads "Turn On …" (or "Show …") while the feature is off, "Turn Off …" ("Hide …") while on.
            QString const text = wanted->text().remove(QLatin1Char('&'));
            bool const off = text.startsWith(QStringLiteral("Turn On")) || text.startsWith(QStringLiteral("Show"));
            if (off == on)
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

// The timeline, shown from its menu when it is not; null after reporting what went wrong.
TL_TimelinePanel* ShownTimeline(JourneyApp& app)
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
    return panel;
}

// The timeline shown, sound playback switched on from its menu; null after reporting what went wrong.
TL_TimelinePanel* TimelineWithSoundPlayback(JourneyApp& app)
{
    TL_TimelinePanel* panel = ShownTimeline(app);
    return panel && SwitchOnFromTimelineMenu(app, panel, "SoundPlaybackSP") ? panel : nullptr;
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

namespace sound_playback_journey {

// Drags the timeline's current-frame marker from frame 0 to `last`, `step` frames a move, the device playing what it
// is given between moves; what it heard before is forgotten first.
void ScrubTheTimeline(SpeechScene& scene, TL_TracksView& tracks, int last, int step)
{
    auto* pane = static_cast<QWidget*>(tracks.GetBasicImplementation()->GetNativeWindow());
    scene.ForgetHeard();
    QTest::mousePress(pane, Qt::LeftButton, {}, MarkerPoint(tracks, 0));
    PlayAllQueued(*scene.record);
    for (int frame = step; frame <= last; frame += step) {
        QTest::mouseMove(pane, MarkerPoint(tracks, frame));
        ASSERT_TRUE(JourneyApp::Settle([&] { return tracks.GetCurrentFrame() == frame; }))
            << "the marker did not follow the pointer to " << frame;
        PlayAllQueued(*scene.record);
    }
    QTest::mouseRelease(pane, Qt::LeftButton, {}, MarkerPoint(tracks, last));
}

} // namespace sound_playback_journey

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
    // Two frames a move.
    ScrubTheTimeline(scene, tracks, last - last % 2, 2);
    ExpectHeardTheFramesPassed(scene.record->AllSamples(), scene.speech, 0, last - last % 2, scene.SamplesPerFrame());
}

namespace sound_playback_journey {

// Where a ruler of the sound level editor shows a value (a frame, a time), in its scroller's widget.
QPoint RulerPoint(SE_Ruler& ruler, float value)
{
    UT_Point point(ruler.GetValuePosition(value), ruler.GetViewSize().height / 2);
    ruler.View2CWndPoint(point);
    return QPoint(point.x, point.y);
}

QPoint LevelRulerPoint(SE_SoundLevelView& level, float value)
{
    return RulerPoint(*level.GetRuler(), value);
}

// In the sound level editor: Scrubbing switched on, the level view's pointer dragged from frame 1 to `last` two
// frames a move, `hear` letting the device play what it is given between moves; then the button that closes the
// editor.
void ScrubTheLevel(QWidget* dialog, int last, std::function<void()> const& hear, QString const& close)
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
    if (!scrubbing->isChecked())
        QTest::mouseClick(scrubbing, Qt::LeftButton, {}, QPoint(8, scrubbing->height() / 2));
    EXPECT_TRUE(scrubbing->isChecked());
    EXPECT_LT(LevelRulerPoint(*level, float(last) + 0.5f).x(), scroller->width()) << "the frames are out of sight";
    EXPECT_EQ(level->GetPlaybackPointer(), 1);
    QTest::mousePress(scroller, Qt::LeftButton, {}, LevelRulerPoint(*level, 1.5f));
    hear();
    for (int frame = 3; frame <= last; frame += 2) {
        QTest::mouseMove(scroller, LevelRulerPoint(*level, float(frame) + 0.5f));
        EXPECT_TRUE(JourneyApp::Settle([&] { return level->GetPlaybackPointer() == frame; }))
            << "the pointer did not follow the mouse to " << frame;
        hear();
    }
    QTest::mouseRelease(scroller, Qt::LeftButton, {}, LevelRulerPoint(*level, float(last) + 0.5f));
    EXPECT_TRUE(JourneyApp::PressButton(dialog, close)) << "the editor has no " << close.toStdString();
}

// The same with the program's device replaced by the manual one, which plays what it is given between moves.
void ScrubTheLevel(QWidget* dialog, SpeechScene& scene, int last, QString const& close = QStringLiteral("Cancel"))
{
    scene.ForgetHeard();
    ScrubTheLevel(
        dialog, last, [&] { PlayAllQueued(*scene.record); }, close);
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

// Runs the journey under way again in a child process that reaches a sound server started for it, passing the
// child's measurements on; skips it where no server can be started.
void RunAgainOnASoundServer()
{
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
}

// The bursts (see Bursts) imported, the timeline shown with sound playback and scrubbing switched on from its menu:
// the timeline's tracks; null after reporting what went wrong.
TL_TracksView* BurstsOnAScrubbingTimeline(JourneyApp& app, SoundScene& scene)
{
    if (!scene.Start(app, Bursts()))
        return nullptr;
    TL_TimelinePanel* panel = TimelineWithSoundPlayback(app);
    if (panel == nullptr || !SwitchOnFromTimelineMenu(app, panel, "SoundScrubbingSP"))
        return nullptr;
    return &panel->GetTimeline().GetTracksView();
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
    if (!IsOnTheServer())
        return RunAgainOnASoundServer();

    SoundScene scene;
    TL_TracksView* const timeline = BurstsOnAScrubbingTimeline(app, scene);
    ASSERT_NE(timeline, nullptr);
    TL_TracksView& tracks = *timeline;
    {
        MMX_QtAudioOutput output;
        output.Open([](std::uint64_t) {});
        ASSERT_TRUE(output.HasDevice()) << "the program finds no sound device on the server";
    }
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

namespace sound_playback_journey {

// Plays the scene from Play to its end, the device playing each buffer `pause` milliseconds after it comes, as a
// real device does; what it heard before is forgotten first.
void PlayToTheEnd(JourneyApp& app, SpeechScene& scene, CInteractivePlaybackControl& control, int pause = 0)
{
    scene.ForgetHeard();
    app.ChooseMenu(app.MenuPathOf("play"));
    ASSERT_TRUE(control.IsPlaying());
    for (int buffers = 0;
         JourneyApp::Settle([&] { return scene.record->Queued() > 0 || !control.IsPlaying(); }) && control.IsPlaying();
         ++buffers) {
        ASSERT_LT(buffers, 1000) << "the sound never ends";
        if (pause > 0)
            JourneyApp::Wait(pause);
        scene.record->PlayOne();
    }
    ASSERT_FALSE(control.IsPlaying());
}

// Counts the changes of a window's name that reach the X server, as a window manager is told of them.
class NameChangesOnTheServer
{
public:
    explicit NameChangesOnTheServer(WId window) : m_window(window)
    {
        m_watcher.setProcessChannelMode(QProcess::MergedChannels);
        m_watcher.start(QStringLiteral("xev"), {QStringLiteral("-id"), QString::number(window),
                                                QStringLiteral("-event"), QStringLiteral("property")});
    }
    ~NameChangesOnTheServer()
    {
        m_watcher.kill();
        m_watcher.waitForFinished();
    }
    // Whether the watcher hears the window: a property set for the purpose reaches it.
    bool Listening()
    {
        if (!m_watcher.waitForStarted())
            return false;
        return JourneyApp::Settle([&] {
            SetProbe();
            Read();
            return m_output.contains(QStringLiteral("(_QD_JOURNEY_PROBE)"));
        });
    }
    int Count()
    {
        Read();
        return int(m_output.count(QStringLiteral("(WM_NAME)")));
    }

private:
    void SetProbe() const
    {
        QProcess::execute(QStringLiteral("xprop"),
                          {QStringLiteral("-id"), QString::number(m_window), QStringLiteral("-f"),
                           QStringLiteral("_QD_JOURNEY_PROBE"), QStringLiteral("8s"), QStringLiteral("-set"),
                           QStringLiteral("_QD_JOURNEY_PROBE"), QStringLiteral("probe")});
    }
    void Read()
    {
        m_watcher.waitForReadyRead(50);
        m_output += QString::fromLocal8Bit(m_watcher.readAll());
    }

    WId m_window;
    QProcess m_watcher;
    QString m_output;
};

// Counts the main window's changes of its modified mark as Qt hears of them: each one sets the title anew.
class MarkChanges : public QObject
{
public:
    explicit MarkChanges(QWidget* window) : m_window(window) { window->installEventFilter(this); }
    ~MarkChanges() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ModifiedChange || event->type() == QEvent::WindowTitleChange)
            ++count;
        return false;
    }
    int count = 0;

private:
    QPointer<QWidget> m_window;
};

} // namespace sound_playback_journey

// A play of a scene with sound leaves the main window's title alone: a window manager redraws a window's frame for
// every change of its name, and a title set thousands of times a second keeps it busy and starves the desktop.
TEST_F(Journey, PlayingASceneOfSoundLeavesTheWindowsTitleAlone)
{
    using namespace sound_playback_journey;
    SpeechScene scene;
    ASSERT_TRUE(scene.Start(app, 0.5, 2.5, 3.0));
    TL_TimelinePanel* panel = TimelineWithSoundPlayback(app);
    ASSERT_NE(panel, nullptr);
    CInteractivePlaybackControl* control = PlaybackControl(app);
    ASSERT_NE(control, nullptr);
    QMainWindow* window = app.MainWindow();
    NameChangesOnTheServer onTheServer(window->winId());
    ASSERT_TRUE(onTheServer.Listening()) << "xev does not hear the main window";
    MarkChanges marks(window);
    int const namesBefore = onTheServer.Count();

    // The device plays the sound a buffer at a time, each a moment after the one before.
    PlayToTheEnd(app, scene, *control, 20);
    JourneyApp::Wait(200);
    EXPECT_LE(marks.count, 2) << "the title was set " << marks.count << " times in a play";
    EXPECT_LE(onTheServer.Count() - namesBefore, 2)
        << "the window's name changed " << onTheServer.Count() - namesBefore << " times on the server in a play";
}

// The sound of the scene survives the sound level editor: after scrubbing in it and closing it with OK, Play and the
// timeline's scrubbing are heard as before.
TEST_F(Journey, PlayAndScrubbingAreHeardAfterScrubbingInTheSoundLevelEditor)
{
    using namespace sound_playback_journey;
    SpeechScene scene;
    ASSERT_TRUE(scene.Start(app, 0.2, 1.2, 1.5));
    TL_TimelinePanel* panel = TimelineWithSoundPlayback(app);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(SwitchOnFromTimelineMenu(app, panel, "SoundScrubbingSP"));
    TL_TracksView& tracks = panel->GetTimeline().GetTracksView();
    CInteractivePlaybackControl* control = PlaybackControl(app);
    ASSERT_NE(control, nullptr);
    auto const playThrough = [&](char const* when) {
        PlayToTheEnd(app, scene, *control);
        EXPECT_GT(scene.record->AllSamples().size(), std::size_t(2 * scene.SamplesPerFrame()))
            << "Play is silent " << when;
    };
    playThrough("at first");

    int const last = 1 + 2 * int(0.5 * scene.fps);
    app.AnswerDialog([&](QWidget* dialog) { ScrubTheLevel(dialog, scene, last, QStringLiteral("OK")); });
    ASSERT_TRUE(exposure_sheet_support::ChooseFromCellMenu(app, scene.grid, 0, scene.column,
                                                           QStringLiteral("Edit Sound Element")));
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); })) << "the sound level editor did not open";
    EXPECT_GT(scene.record->AllSamples().size(), std::size_t(0)) << "the editor's scrubbing is silent";

    playThrough("after the editor");

    int const scrubbed = int(0.8 * scene.fps);
    ScrubTheTimeline(scene, tracks, scrubbed, 1);
    ExpectHeardTheFramesPassed(scene.record->AllSamples(), scene.speech, 0, scrubbed, scene.SamplesPerFrame());
}

namespace sound_playback_journey {

// The picture of the first `frames` frames of each sound row of the timeline's tracks pane, top to bottom.
std::vector<QImage> SoundRowShots(JourneyApp& app, TL_TimelinePanel& panel, int frames)
{
    TL_TracksView& tracks = panel.GetTimeline().GetTracksView();
    auto* pane = static_cast<QWidget*>(tracks.GetBasicImplementation()->GetNativeWindow());
    TL_TracksControl const& control = tracks.GetTracksControl();
    TL_WebQuenLayerList& list = panel.GetLayerList();
    QImage const shot = app.Shot(pane);
    std::vector<QImage> rows;
    for (int row = 0; row < list.GetNumberOfLayers(); ++row) {
        if (!dynamic_cast<TL_SoundLayer const*>(list.GetLayer(row)))
            continue;
        int const y = row * TL_Layer::GetLayerHeight();
        UT_Rect const area = control.GetBaseVisibleRectangle(
            UT_Rect(0, y + 1, frames * control.GetCellWidth(), y + TL_Layer::GetLayerHeight() - 1));
        rows.push_back(
            shot.copy(QRect(QPoint(area.Left(), area.Top()), QPoint(area.bottomRight.x - 1, area.bottomRight.y - 1))));
    }
    return rows;
}

// How many pixel rows of the two pictures differ: a waveform drawn over a row rises many rows above its base line,
// a waveform not yet computed draws the base line alone, and the selection marks a row or two.
int RowsThatDiffer(QImage const& a, QImage const& b)
{
    if (a.size() != b.size())
        return std::max(a.height(), b.height());
    int rows = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

// A second of a tone near full scale.
std::vector<std::int16_t> LoudTone()
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(kRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(30000.0 * std::sin(2.0 * M_PI * 200.0 * double(i) / kRate));
    return samples;
}

} // namespace sound_playback_journey

// With Show Sound Waveforms on, every sound imported shows its waveform in the timeline, not only the first one
// imported since the program started; and each keeps it once the project is saved and opened again.
TEST_F(Journey, EverySoundImportedShowsItsWaveformInTheTimeline)
{
    using namespace sound_playback_journey;
    app.Start();
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    TL_TimelinePanel* panel = ShownTimeline(app);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(SwitchOnFromTimelineMenu(app, panel, "showsoundwaveforms"));

    int const sounds = 3;
    for (int i = 0; i < sounds; ++i) {
        PL_FileSpec const wav = app.HomeFile("tone" + std::to_string(i) + ".wav");
        ASSERT_TRUE(WriteWav(wav, LoudTone()));
        ASSERT_GE(exposure_sheet_support::AddSoundColumnWithFile(app, grid, wav), 0) << "sound " << i + 1;
    }
    int const frames = app.Application().GetWorkingDoc()->GetAnimationSet()->GetFrameRate() / 2;
    std::vector<QImage> shown;
    ASSERT_TRUE(JourneyApp::Settle([&] {
        shown = SoundRowShots(app, *panel, frames);
        return shown.size() == std::size_t(sounds);
    })) << "the timeline shows "
        << shown.size() << " sound rows";
    ASSERT_TRUE(SwitchOnFromTimelineMenu(app, panel, "showsoundwaveforms", false));
    std::vector<QImage> bare;
    ASSERT_TRUE(JourneyApp::Settle([&] {
        bare = SoundRowShots(app, *panel, frames);
        return bare.size() == shown.size() && bare != shown;
    })) << "hiding the waveforms changes no sound row";
    for (int i = 0; i < sounds; ++i) {
        QImage const& row = shown[std::size_t(i)];
        EXPECT_GE(RowsThatDiffer(row, bare[std::size_t(i)]), 6)
            << (JourneyApp::Keep(row, QStringLiteral("waveform")), "sound row ") << i + 1 << " shows no waveform";
    }

    // Each sound keeps its waveform beside it in the saved project.
    app.AnswerFileDialog(app.HomeFile("Tones"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    QDir const folder(QString::fromStdString(app.HomeFile("Tones.qdpd/Sound").GetUTF8Path()));
    EXPECT_TRUE(JourneyApp::Settle([&] {
        return folder.entryList({QStringLiteral("*.wff")}, QDir::Files).size() == sounds;
    })) << "the saved project's Sound folder holds "
        << folder.entryList(QDir::Files).join(QStringLiteral(", ")).toStdString();
}

// Through a real sound output: PulseAudio's null sink, recorded. The sound of the scene survives scrubbing in the
// sound level editor closed with OK: Play plays all of the sound before and after it, the editor's scrubbing is
// heard, and so is every frame the timeline's marker is dragged over afterwards.
TEST_F(Journey, ARecordedSoundServerHearsPlayAndScrubbingAfterTheSoundLevelEditor)
{
    using namespace sound_playback_journey;
    if (!IsOnTheServer())
        return RunAgainOnASoundServer();

    SoundScene scene;
    TL_TracksView* const timeline = BurstsOnAScrubbingTimeline(app, scene);
    ASSERT_NE(timeline, nullptr);
    TL_TracksView& tracks = *timeline;
    CInteractivePlaybackControl* control = PlaybackControl(app);
    ASSERT_NE(control, nullptr);
    int const last = tracks.GetEndFrameRange();
    ExpectRecordedFrames(RecordPlayback(app, *control, tracks, scene, 0, last), scene, 0, last);

    {
        SinkRecorder recorder;
        ASSERT_TRUE(recorder.Start());
        std::int64_t const opened = recorder.Frames();
        std::int64_t moved = opened;
        // Each move sounds its frames and falls silent before the next.
        auto const hear = [&] {
            EXPECT_TRUE(recorder.WaitForSound(moved, std::int64_t(scene.SamplesPerFrame()) - kWindow, kRecordRate / 8))
                << "a move of the editor's pointer was not heard";
            moved = recorder.Frames();
        };
        int const scrubbedInTheEditor = 1 + 2 * int(0.5 * scene.fps);
        app.AnswerDialog(
            [&](QWidget* dialog) { ScrubTheLevel(dialog, scrubbedInTheEditor, hear, QStringLiteral("OK")); });
        ASSERT_TRUE(exposure_sheet_support::ChooseFromCellMenu(app, scene.grid, 0, scene.column,
                                                               QStringLiteral("Edit Sound Element")));
        ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); })) << "the sound level editor did not open";
        EXPECT_GT(TotalLength(Sounds(recorder.Samples(), kRecordChannels, long(opened), kGap)), 0)
            << "the editor's scrubbing was silent";
    }

    // Play starts from the first frame again, the last one shown.
    ExpectRecordedFrames(RecordPlayback(app, *control, tracks, scene, 0, last), scene, 0, last);
    int const scrubbed = int(0.4 * scene.fps);
    ExpectScrubbedFrames(RecordScrub(tracks, scene, scrubbed), scene, scrubbed);
}

namespace sound_playback_journey {

// In the sound level editor: Scrubbing switched on, the clip ruler's pointer put on the clip by a click, then dragged
// along it for a second, the pointer following the mouse; `held` runs while the button is still down.
void ScrubTheClip(QWidget* dialog, std::function<void()> const& held)
{
    auto* scrubbing = dialog->findChild<QCheckBox*>(QStringLiteral("scrubbingCheckbox"));
    auto* scroller = dialog->findChild<SE_ScrollerQt*>(QStringLiteral("bufferScroller"));
    auto* wave = scroller ? dynamic_cast<SE_SingleWaveView*>(scroller->GetInstalledView()) : nullptr;
    SE_Ruler* ruler = wave ? wave->GetRuler() : nullptr;
    if (scrubbing == nullptr || ruler == nullptr) {
        ADD_FAILURE() << "the editor has no Scrubbing or no clip ruler";
        return;
    }
    if (!scrubbing->isChecked())
        QTest::mouseClick(scrubbing, Qt::LeftButton, {}, QPoint(8, scrubbing->height() / 2));
    EXPECT_TRUE(scrubbing->isChecked());
    QTest::mouseClick(scroller, Qt::LeftButton, {}, RulerPoint(*ruler, 0.2f));
    if (!JourneyApp::Settle([&] { return wave->GetPlaybackPointer() > 0.1f; })) {
        ADD_FAILURE() << "a click on the clip ruler puts no pointer on it";
        return;
    }
    float const from = wave->GetPlaybackPointer();
    QTest::mousePress(scroller, Qt::LeftButton, {}, RulerPoint(*ruler, from));
    for (float t = from + 0.05f; t < from + 1.0f; t += 0.05f) {
        QTest::mouseMove(scroller, RulerPoint(*ruler, t));
        EXPECT_TRUE(JourneyApp::Settle([&] { return wave->GetPlaybackPointer() >= t - 0.02f; }))
            << "the clip's pointer did not follow the mouse to " << t << " s";
    }
    held();
    QTest::mouseRelease(scroller, Qt::LeftButton, {}, RulerPoint(*ruler, from + 1.0f));
}

} // namespace sound_playback_journey

// Through a real sound output: PulseAudio's null sink, recorded. The timeline's scrubbing survives the sound level
// editor closed with Cancel, round after round: the timeline's marker is dragged over a few frames, the editor is
// opened, scrubbed on its clip ruler and on its level ruler and cancelled, and the next drag of the timeline's marker
// sounds every frame it passes again. The timeline keeps one player for its scrubbing while the sound stays as it
// is, and each drag quiets its sound output at its end; a Cancel leaves that player as it was.
TEST_F(Journey, ARecordedSoundServerHearsTheTimelinesScrubbingAfterTheSoundLevelEditorIsCancelled)
{
    using namespace sound_playback_journey;
    if (!IsOnTheServer())
        return RunAgainOnASoundServer();

    SoundScene scene;
    TL_TracksView* const timeline = BurstsOnAScrubbingTimeline(app, scene);
    ASSERT_NE(timeline, nullptr);
    TL_TracksView& tracks = *timeline;
    int const scrubbed = int(0.3 * scene.fps);
    int const scrubbedInTheEditor = 1 + 2 * int(0.5 * scene.fps);
    for (int round = 1; round <= 6; ++round) {
        ExpectScrubbedFrames(RecordScrub(tracks, scene, scrubbed), scene, scrubbed);
        ASSERT_FALSE(HasFailure()) << "the timeline's scrubbing, round " << round;

        SinkRecorder recorder;
        ASSERT_TRUE(recorder.Start());
        std::int64_t const opened = recorder.Frames();
        std::int64_t moved = opened;
        auto const clipHeard = [&] {
            EXPECT_TRUE(recorder.WaitForSound(opened, kRecordRate / 10, 0)) << "the clip's scrubbing was not heard";
            moved = recorder.Frames();
        };
        auto const levelHeard = [&] {
            EXPECT_TRUE(recorder.WaitForSound(moved, std::int64_t(scene.SamplesPerFrame()) - kWindow, kRecordRate / 8))
                << "a move of the level's pointer was not heard";
            moved = recorder.Frames();
        };
        app.AnswerDialog([&](QWidget* dialog) {
            dialog->resize(1500, dialog->height());
            ScrubTheClip(dialog, clipHeard);
            ScrubTheLevel(dialog, scrubbedInTheEditor, levelHeard, QStringLiteral("Cancel"));
        });
        ASSERT_TRUE(exposure_sheet_support::ChooseFromCellMenu(app, scene.grid, 0, scene.column,
                                                               QStringLiteral("Edit Sound Element")));
        ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); })) << "the sound level editor did not open";
        ASSERT_FALSE(HasFailure()) << "the editor's scrubbing, round " << round;
    }
    ExpectScrubbedFrames(RecordScrub(tracks, scene, scrubbed), scene, scrubbed);
}
