/*
 * Checks the display and playback settings that SPO_SettingsMgr keeps for an open project. The
 * playback range is either read from the current scene or, once set free, held by the settings
 * themselves. The tests change that range by exposing cells and by switching scenes, then compare
 * it with what the scene's composition order reports. Observers are a separate channel: storing a
 * setting does not reach them, an explicit update does.
 */
#include "document/scene/SceneTestSupport.h"

#include "document/planning/SPO_SettingsMgr.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

class SettingsManager : public OpenProject
{
protected:
    void SetUp() override
    {
        OpenProject::SetUp();
        // The manager gets a raw pointer to the project, so it is created after the project is
        // open and released in TearDown before the base class runs.
        m_manager = std::make_unique<SPO_SettingsMgr>(m_project.get());
    }
    void TearDown() override
    {
        m_manager.reset();
        OpenProject::TearDown();
    }
    CDopeSheetObj& Scene() { return *m_project->GetCurrentDopeSheet(); }
    // Both ends start at -1, the same pair the settings report when there is nothing to play.
    std::pair<int, int> SceneRange(CDopeSheetObj& scene)
    {
        int first = -1;
        int last = -1;
        scene.GetSPCompositionOrder()->GetFrameRange(first, last);
        return {first, last};
    }
    std::pair<int, int> PlaybackRange()
    {
        return {Settings().GetPlaybackStartFrame(), Settings().GetPlaybackEndFrame()};
    }
    // Exposes the scene's drawing level (2004) on frames [first, first + count), so that the scene spans them.
    void Expose(CDopeSheetObj& scene, int first, int count)
    {
        // A failed ASSERT leaves just this helper, not the calling test, which would then go on
        // with an unexposed scene.
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene.GetLevelPtr(2004));
        ASSERT_NE(level, nullptr);
        level->SetCellDrawingId(1002, static_cast<unsigned>(first), static_cast<unsigned>(count));
        // The order is told that its range is out of date; otherwise it could go on answering with
        // the one from before the exposure.
        scene.GetSPCompositionOrder()->InvalidateFrameRange();
    }

    SPO_SettingsMgr& Settings() { return *m_manager; }

    std::unique_ptr<SPO_SettingsMgr> m_manager;
};

class SettingsRecorder : public SPO_SettingsObserverInterface
{
public:
    void OnUpdateSPSettings(const SPO_SettingsUpdateData& data) override { m_codes.push_back(data.m_code); }
    std::vector<int> m_codes;
};

} // namespace

TEST_F(SettingsManager, NewManagerShowsTicksOnlyAndPlaysTheSceneRange)
{
    EXPECT_TRUE(Settings().DisplayPegTicks());
    EXPECT_FALSE(Settings().DisplayAllPegs());
    EXPECT_FALSE(Settings().DisplayPegGhosts());
    EXPECT_FALSE(Settings().ShowElementArms());
    EXPECT_FALSE(Settings().DisplayPivotPath());
    EXPECT_FALSE(Settings().DisplayEffectiveMotion());
    EXPECT_EQ(Settings().GetDisplayFOVMode(), 0);
    EXPECT_FALSE(Settings().DisplayDepthCueing());
    EXPECT_FALSE(Settings().DisableAllEffects());
    EXPECT_FALSE(Settings().IsPegOnlyMode());
    EXPECT_FALSE(Settings().IsPlaybackFreeRange());
    EXPECT_EQ(PlaybackRange(), std::make_pair(-1, -1));
    Expose(Scene(), 2, 5);
    // Five frames from frame 2 end at 2 + 5 - 1 = 6. The manager needs no notice of the exposure,
    // since the range is looked up when asked for.
    EXPECT_EQ(PlaybackRange(), std::make_pair(2, 6));
}

TEST_F(SettingsManager, FreeRangeStartsAsTheSceneRangeAndStaysWhenTheSceneChanges)
{
    Expose(Scene(), 0, 40);
    const std::pair<int, int> before = SceneRange(Scene());
    // Setting the range free copies the scene range of that moment, so playback does not jump.
    // From then on the longer exposure below has no effect on it.
    Settings().SetPlaybackFreeRange(true);
    EXPECT_EQ(PlaybackRange(), before);

    Expose(Scene(), 0, 60);
    EXPECT_NE(SceneRange(Scene()), before);
    EXPECT_EQ(PlaybackRange(), before);
    Settings().SetPlaybackStartFrame(3);
    Settings().SetPlaybackEndFrame(7);
    EXPECT_EQ(PlaybackRange(), std::make_pair(3, 7));

    // Going back to the scene range drops the 3 to 7 set by hand.
    Settings().SetPlaybackFreeRange(false);
    EXPECT_EQ(PlaybackRange(), SceneRange(Scene()));
}

TEST_F(SettingsManager, RangeFollowsTheCurrentSceneUnlessFree)
{
    CDopeSheetObj* second = AddScene("Second");
    Expose(Scene(), 0, 10);
    Expose(*second, 5, 100);
    // Taken before the switch, because Scene() follows the current scene and would return the
    // second one afterwards.
    const std::pair<int, int> first = SceneRange(Scene());

    m_project->SetCurrentDopeSheet(second, CAnimationSetObj::kProjectScene);
    // Asking with id 1 still yields settings bound to whichever scene is current.
    EXPECT_EQ(Settings().GetSettings(AS_DopeSheetId(1))->GetDopeSheet(), second);
    EXPECT_EQ(PlaybackRange(), SceneRange(*second));
    EXPECT_NE(PlaybackRange(), first);

    Settings().SetPlaybackFreeRange(true);
    m_project->SetCurrentDopeSheet(m_project->GetDopeSheetAt(0), CAnimationSetObj::kProjectScene);
    // The free range was copied from the second scene and stays, although the first is current
    // again.
    EXPECT_EQ(PlaybackRange(), SceneRange(*second));
}

TEST_F(SettingsManager, SceneWithoutExposedFramesPlaysNothing)
{
    // Built directly, without a scene: both ends must come back as -1 rather than the lookup
    // following a null pointer.
    SPO_Settings settings(nullptr, AS_DopeSheetId());
    EXPECT_EQ(settings.GetPlaybackStartFrame(), -1);
    EXPECT_EQ(settings.GetPlaybackEndFrame(), -1);
}

TEST_F(SettingsManager, OneSettingsObjectForEveryScene)
{
    // The id plays no part in the lookup. An ordinary, a negative and the largest int id lead to
    // the same object.
    EXPECT_EQ(Settings().GetSettings(AS_DopeSheetId(1)), Settings().GetSettings(AS_DopeSheetId(-1)));
    EXPECT_EQ(Settings().GetSettings(AS_DopeSheetId(1)), Settings().GetSettings(AS_DopeSheetId(2147483647)));
}

TEST_F(SettingsManager, SettersStoreWithoutTellingObserversWhoHearOnlyWhatIsSent)
{
    SettingsRecorder recorder;
    Settings().AttachObserver(&recorder);
    Settings().SetDisplayPivotPath(true);
    Settings().SetDisplayFOVMode(2);
    Settings().SetPegOnlyMode(true);
    EXPECT_TRUE(Settings().DisplayPivotPath());
    EXPECT_EQ(Settings().GetDisplayFOVMode(), 2);
    EXPECT_TRUE(Settings().IsPegOnlyMode());
    EXPECT_TRUE(recorder.m_codes.empty());

    const SPO_SettingsUpdateData data{SPO_SettingsUpdateData::kPlaybackEndChanged};
    Settings().UpdateAllObserver(nullptr, data);
    // Two updates are sent but one code arrives: an observer named as the first argument is left
    // out, so a sender does not hear its own change.
    Settings().UpdateAllObserver(&recorder, data);
    EXPECT_EQ(recorder.m_codes, std::vector<int>{SPO_SettingsUpdateData::kPlaybackEndChanged});
    // The recorder is local while the manager lives until TearDown, so it must be detached before
    // it goes out of scope.
    Settings().DetachObserver(&recorder);
}
