/*
 * Checks that the application's play and stop commands reach the timeline panel's sound. The
 * fixture installs the timeline's creator before the application starts, builds a project with one
 * sound level, and gives the timeline a manual audio output in place of a real device. The test
 * then drives the playback control and reads the result from the timeline.
 */
#include "ShellTestSupport.h"
#include "app/RegisterAppTypes.h"
#include "app/shell/CInteractivePlaybackControl.h"
#include "app/shell/QDSDocument.h"
#include "app/shell/QDS_PanelCreators.h"
#include "app/timeline/TL_TimelinePanel.h"
#include "document/media/MMX_SoundWriter.h"
#include "document/scene/AS_SoundFileManager.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/support/MMX_ManualAudioOutput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The application's timeline over a new project holding half a second of sound from frame 0.
class ShellTimelineTest : public ShellTest
{
protected:
    // Other tests of the program take the timeline's maker away; this one needs the program's own.
    ShellTimelineTest() : m_previousTimeline(InstallTimelinePanelCreator()) {}
    ~ShellTimelineTest() override
    {
        // The application must be gone before the creator is exchanged; the base destructor's own
        // Stop would come too late and then finds nothing to do.
        Stop();
        QDS_PanelCreators::Install(UT_String(QDS_PanelCreators::s_timeline), m_previousTimeline);
    }

    TL_TimelinePanel* StartWithSound()
    {
        QDSDocument& document = StartWithNewProject();
        CAnimationSetObj* project = document.GetAnimationSet();
        CDopeSheetObj* scene = project->GetCurrentDopeSheet();
        const DopeSheetLevelId id = scene->GetNextLevelId();
        scene->AddLevel(AS_SoundLevel::BuildLevel(UT_String("Voice"), id));
        auto* voice = dynamic_cast<AS_SoundLevel*>(scene->GetLevelPtr(id));
        // At 22050 samples a second, 11025 samples last half a second. The buffer is 16 bits mono,
        // so it takes 22050 bytes, while the count handed to AddSamples is 11025.
        const unsigned long frames = 11025;
        MMX_SoundWriter writer(false, 22050, 16, 1);
        std::vector<std::int16_t> samples(frames, 1000);
        writer.AddSamples(reinterpret_cast<const unsigned char*>(samples.data()), frames);
        unsigned long size = 0;
        const unsigned char* image = writer.GetData(size);
        voice->Import(project->GetSoundFileManager()->CreateWithPtr(UT_String("tone.wav"), image, size), 0);
        auto* panel =
            dynamic_cast<TL_TimelinePanel*>(m_application->GetPanel(UT_String(QDS_PanelCreators::s_timeline)));
        // A missing panel is passed on as null for the test to assert, since this helper returns a
        // value and cannot use a fatal assertion itself. The lambda holds its own share of the
        // record, so the record lasts as long as either the maker or the fixture.
        if (panel)
            panel->GetTimeline().SetOutputMaker(
                [record = m_record] { return std::make_unique<MMX_ManualAudioOutput>(record); });
        return panel;
    }

    QDS_PanelCreators::Creator m_previousTimeline;
    std::shared_ptr<MMX_ManualAudioOutput::Record> m_record = std::make_shared<MMX_ManualAudioOutput::Record>();
};

} // namespace

TEST_F(ShellTimelineTest, ThePlayAndStopCommandsReachTheTimelinesSound)
{
    TL_TimelinePanel* panel = StartWithSound();
    ASSERT_NE(panel, nullptr);
    TL_WebQuenTimeline& timeline = panel->GetTimeline();
    timeline.OnSoundPlayback();
    CInteractivePlaybackControl* playback = m_application->GetPlaybackControl();
    ASSERT_NE(playback, nullptr);

    // The sound waits for the first frame that playback shows; stopping before it drops the sound.
    playback->OnPlay();
    // The test does not run the event loop between OnPlay and OnStop, so the pending state can be
    // seen here before a frame is shown.
    EXPECT_TRUE(timeline.IsPlaybackPending()) << "play did not reach the timeline";
    playback->OnStop();
    EXPECT_FALSE(timeline.HasPlaybackPlayer());
    EXPECT_FALSE(timeline.IsPlaybackPending());
}
