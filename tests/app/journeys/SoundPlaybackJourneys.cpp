// Sound as a user meets it while the scene plays: a recording is imported into a new sound column of the exposure
// sheet, "Sound Playback" is switched on from the timeline's menu, and Play plays the scene. The program's sound
// device is replaced by one that keeps what it is given and reports a buffer played only when the journey says so,
// so the journey hears exactly what reached the device and moves the device's time itself: the frame the sheet and
// the timeline show must follow the sound played, the whole recording must reach the device from the first frame,
// and playback must not stop before the device has played the last of it. Scrubbing, by dragging the timeline's
// current-frame marker or the sound level editor's pointer, must let the device hear every frame passed, in turn.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"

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
#include <QFile>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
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

// The program's sound device replaced by the manual one, which keeps what it is given, and a recording of speech
// imported into a new sound column of the exposure sheet.
struct SpeechScene
{
    std::shared_ptr<MMX_ManualAudioOutput::Record> record = std::make_shared<MMX_ManualAudioOutput::Record>();
    UT_Hook<MMX_AudioOutput::Factory>::ScopedOverride device{
        MMX_AudioOutput::FactoryHook(), [heard = record] { return std::make_unique<MMX_ManualAudioOutput>(heard); }};
    std::vector<std::int16_t> speech;
    QTableView* grid = nullptr;
    int column = -1;
    int fps = 0;

    // Starts the program and imports the speech (see Speech); false after reporting what went wrong.
    bool Start(JourneyApp& app, double from, double to, double length)
    {
        speech = Speech(from, to, length);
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
    // What the device was given so far is forgotten.
    void ForgetHeard()
    {
        std::lock_guard<std::mutex> const lock(record->mutex);
        record->history.clear();
    }
};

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

    auto* control = app.Application().findChild<CInteractivePlaybackControl*>(
        QString::fromLatin1(CInteractivePlaybackControl::s_name));
    ASSERT_NE(control, nullptr);
    app.ChooseMenu(app.MenuPathOf("play"));
    ASSERT_TRUE(control->IsPlaying());

    // The device plays one buffer at a time when the journey lets it: the frame shown runs up to the end of the
    // sound the device plays, and no further, in the sheet and the timeline alike.
    long played = 0;
    int buffers = 0;
    while (JourneyApp::Settle([&] { return record->Queued() > 0 || !control->IsPlaying(); }) && control->IsPlaying()) {
        long const playing = long(record->QueuedSizes().front());
        int const expected = std::min(int(double(played + playing) / samplesPerFrame), last);
        bool const reached = JourneyApp::Settle([&] {
            EXPECT_LE(grid->currentIndex().row(), expected) << "the sheet ran ahead of the sound";
            EXPECT_LE(tracks.GetCurrentFrame(), expected) << "the timeline ran ahead of the sound";
            return grid->currentIndex().row() == expected && tracks.GetCurrentFrame() == expected;
        });
        ASSERT_TRUE(reached) << "with " << played << " samples played and " << playing << " playing, the sheet shows "
                             << grid->currentIndex().row() << " and the timeline " << tracks.GetCurrentFrame()
                             << ", not " << expected;
        played += playing;
        ++buffers;
        ASSERT_TRUE(record->PlayOne());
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
