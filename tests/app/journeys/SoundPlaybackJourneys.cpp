// Sound as a user meets it while the scene plays: a recording is imported into a new sound column of the exposure
// sheet, "Sound Playback" is switched on from the timeline's menu, and Play plays the scene. The program's sound
// device is replaced by one that keeps what it is given and reports a buffer played only when the journey says so,
// so the journey hears exactly what reached the device and moves the device's time itself: the frame the sheet and
// the timeline show must follow the sound played, the whole recording must reach the device from the first frame,
// and playback must not stop before the device has played the last of it.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"

#include "app/shell/CInteractivePlaybackControl.h"
#include "app/shell/QDSDocument.h"
#include "app/timeline/TL_TimelinePanel.h"
#include "app/timeline/TL_TracksView.h"
#include "app/timeline/toolkit/TL_BasicWindowImplementation.h"
#include "document/media/MMX_SoundWriter.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/support/MMX_ManualAudioOutput.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTableView>
#include <QTimer>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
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

// Picks the action from the context menu that the next right-click opens.
void PickFromContextMenu(QAction* wanted, bool& picked)
{
    picked = false;
    auto* poll = new QTimer();
    QObject::connect(poll, &QTimer::timeout, [poll, wanted, &picked] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        poll->stop();
        poll->deleteLater();
        bool const offered = menu->actions().contains(wanted);
        menu->close();
        if (offered) {
            picked = true;
            wanted->trigger();
        }
    });
    poll->start(20);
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
    TL_TracksView& tracks = panel->GetTimeline().GetTracksView();
    auto* pane = static_cast<QWidget*>(tracks.GetBasicImplementation()->GetNativeWindow());
    bool picked = false;
    PickFromContextMenu(app.Action("SoundPlaybackSP"), picked);
    // Below the rows, where no layer is hit: the timeline's own menu.
    app.Click(pane, QPoint(pane->width() / 2, pane->height() - 8), Qt::RightButton);
    if (!JourneyApp::Settle([&] { return picked; }, 5000)) {
        ADD_FAILURE() << "the timeline's menu offers no Sound Playback";
        return nullptr;
    }
    return panel;
}

} // namespace sound_playback_journey

TEST_F(Journey, PlayingASceneOfSoundHearsAllOfItWhileTheFrameShownFollowsTheSound)
{
    using namespace sound_playback_journey;
    auto record = std::make_shared<MMX_ManualAudioOutput::Record>();
    UT_Hook<MMX_AudioOutput::Factory>::ScopedOverride const device(
        MMX_AudioOutput::FactoryHook(), [record] { return std::make_unique<MMX_ManualAudioOutput>(record); });
    std::vector<std::int16_t> const speech = Speech(1.0, 2.5, 3.0);
    PL_FileSpec const wav = app.HomeFile("speech.wav");
    ASSERT_TRUE(WriteWav(wav, speech));

    app.Start();
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(exposure_sheet_support::AddSoundColumnWithFile(app, grid, wav), 0);
    TL_TimelinePanel* panel = TimelineWithSoundPlayback(app);
    ASSERT_NE(panel, nullptr);
    TL_TracksView& tracks = panel->GetTimeline().GetTracksView();
    int const fps = app.Application().GetWorkingDoc()->GetAnimationSet()->GetFrameRate();
    double const samplesPerFrame = double(kRate) / fps;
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
    EXPECT_NEAR(double(Onset(heard, 2)), double(Onset(speech, 1)), samplesPerFrame) << "where the speech starts";
    EXPECT_EQ(grid->currentIndex().row(), last);
    EXPECT_EQ(tracks.GetCurrentFrame(), last);
}
