/*
 * Drives the real timeline panel, offscreen, against a small in-memory project and checks how
 * changes pass between them. The base fixture links three sources to the panel: the project's
 * notification proxy, the global cell iterator and the settings manager. Most tests change one
 * side, through a window call or a hand-made notice, and read the result on the other. The sound
 * fixture adds a sound level and a test output, so playback can be followed through pending sound,
 * running player and stop. The iterator is global state, which is why both set-up and tear-down
 * initialize it.
 */
#include "app/timeline/TL_WebQuenTimeline.h"
#include "app/timeline/TL_Layer.h"
#include "app/timeline/TL_LayersView.h"
#include "app/timeline/TL_TimelinePanel.h"
#include "app/timeline/TL_TracksView.h"
#include "app/timeline/toolkit/TL_BasicWindowQT.h"
#include "app/timeline/toolkit/TL_QTWindowWidget.h"
#include "app/toolbase/DT_ScenePlanningToolManagerInterface.h"
#include "app/views/FakeDrawingToolManager.h"
#include "document/dragdrop/DD_DragCatalogFileDescriptor.h"
#include "document/dragdrop/DD_DragPegLevelDescriptor.h"
#include "document/dragdrop/DD_DragSoundFileDescriptor.h"
#include "document/media/MMX_SoundPlayer.h"
#include "document/media/MMX_SoundWriter.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundFileManager.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "uikit/actions/GUT_CmdUI.h"

#include "document/support/MMX_ManualAudioOutput.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Writes down the settings codes it hears.
class TimelineWindowTest_SettingsEar : public SPO_SettingsObserverInterface
{
public:
    // Keeps the code alone, in order of arrival, so a test can compare the whole sequence and
    // notice a doubled or missing notice.
    void OnUpdateSPSettings(const SPO_SettingsUpdateData& data) override { m_codes.push_back(data.m_code); }
    std::vector<int> m_codes;
};

// A scene-planning tool manager that does nothing but keep what it is handed.
class TimelineWindowTest_PlanningTools : public QuietToolManager<DT_ScenePlanningToolManagerInterface>
{
public:
    // The overrides below give fixed answers or do nothing. What the panel test looks at, the
    // command handler, is kept by the base classes.
    TimelineWindowTest_PlanningTools() : QuietToolManager("ScenePlanningToolManager", nullptr) {}
    int GetCurrentToolID() const override { return 1; }
    void HintApplyOnFunction(bool&, bool&, bool&, bool&) const override {}
    bool IsTransformToolCurrent() const override { return false; }
    void OnSceneZoomTool() override {}
    void OnUpdateSceneZoomTool(GUT_CmdUI*) override {}
    void OnSceneGrabberTool() override {}
    void OnUpdateSceneGrabberTool(GUT_CmdUI*) override {}
};

// The timeline window over a project of two drawing levels, on the offscreen platform.
class WebQuenTimelineTest : public ::testing::Test
{
protected:
    // The order matters: the scene must have its levels before the iterator is given the
    // composition order, and the project, iterator and settings must exist before the panel is
    // connected to them.
    void SetUp() override
    {
        m_project = std::make_unique<CAnimationSetObj>();
        m_project->InitializeEmptyAnim(UT_String());
        // The project is also published through a static pointer, which does not own it. TearDown
        // has to clear that pointer as well as the unique_ptr.
        CAnimationSetObj::s_pAS = m_project.get();
        m_scene = m_project->GetDopeSheetAt(0);
        m_project->SetCurrentDopeSheet(m_scene, CAnimationSetObj::kProjectScene);
        for (const char* name : {"B", "A"}) {
            const DopeSheetLevelId id = m_scene->GetNextLevelId();
            m_scene->AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String(name), id));
        }
        AS_GlobalCellIteratorObservable.Initialize(m_scene, m_scene->GetSPCompositionOrder());
        m_settings = std::make_unique<SPO_SettingsMgr>(m_project.get());
        m_panel = std::make_unique<TL_TimelinePanel>(nullptr);
        m_panel->ConnectToDataSet(m_project.get(), &AS_GlobalCellIteratorObservable, m_settings.get());
        // Showing a window only queues some of its events. Running the event loop once here
        // delivers them, so a test starts with a panel that has already handled its first show.
        m_panel->show();
        QApplication::processEvents();
    }
    // Takes things down in reverse: the panel was connected to the settings and the project, and
    // the settings manager was built on the project, so whatever holds a pointer goes before the
    // thing it points to.
    void TearDown() override
    {
        m_panel.reset();
        m_settings.reset();
        m_project.reset();
        CAnimationSetObj::s_pAS = nullptr;
        // The iterator outlives the fixture. Giving it null pointers keeps the next test from
        // starting with a scene that was freed here.
        AS_GlobalCellIteratorObservable.Initialize(nullptr, nullptr);
    }
    TL_WebQuenTimeline& Timeline() { return m_panel->GetTimeline(); }
    TL_WebQuenLayerList& List() { return m_panel->GetLayerList(); }

    std::unique_ptr<CAnimationSetObj> m_project;
    // Not owned: the scene belongs to m_project and is valid only until that is reset.
    CDopeSheetObj* m_scene = nullptr;
    std::unique_ptr<SPO_SettingsMgr> m_settings;
    std::unique_ptr<TL_TimelinePanel> m_panel;
};

} // namespace

TEST(WebQuenTimelineKeepSelection, FollowsTheCategoryAndKindOfTheChange)
{
    using Data = AS_DopeSheetUpdateData;
    // There is no object at these addresses. They serve as two distinct identities, so
    // KeepsSelection may compare the scene pointers but must not follow them.
    CDopeSheetObj* current = reinterpret_cast<CDopeSheetObj*>(0x1000);
    CDopeSheetObj* other = reinterpret_cast<CDopeSheetObj*>(0x2000);
    struct Case
    {
        Data::enNotifKind kind;
        int category;
        CDopeSheetObj* scene;
        bool keeps;
    };
    // The rows come in telling pairs. Deleting a scene loses the selection if it is the current
    // one and keeps it otherwise; kSettingsChanged keeps it under the two settings categories but
    // loses it under 42, which shows that an unlisted category falls on the side of clearing.
    const std::vector<Case> cases{
        {Data::kCurrentSceneChanged, Data::kSceneCategory, current, false},
        {Data::kSceneAboutToBeDeleted, Data::kSceneCategory, current, false},
        {Data::kSceneAboutToBeDeleted, Data::kSceneCategory, other, true},
        {Data::kSceneRenamed, Data::kSceneCategory, current, true},
        {Data::kLevelsRemoved, Data::kLevelCategory, nullptr, true},
        {Data::kLevelRenamed, Data::kLevelCategory, nullptr, false},
        {Data::kDrawingRenamed, Data::kDrawingCategory, nullptr, true},
        {Data::kCellAnnotationChanged, Data::kTimingCategory, nullptr, true},
        {Data::kTimingChanged, Data::kTimingCategory, nullptr, false},
        {Data::kCompositionOrderChanged, Data::kCompositionOrderCategory, nullptr, true},
        {Data::kKeyFramesChanged, Data::kScenePlanningCategory, nullptr, true},
        {Data::kSettingsChanged, Data::kProjectSettingsCategory, nullptr, true},
        {Data::kSettingsChanged, Data::kPreferencesCategory, nullptr, true},
        {Data::kEffectParametersChanged, Data::kEffectCategory, nullptr, true},
        {Data::kSettingsChanged, 42, nullptr, false},
    };
    for (const Case& test : cases) {
        Data data(test.kind, test.category);
        data.m_dopeSheet = test.scene;
        EXPECT_EQ(TL_WebQuenTimeline::KeepsSelection(data, current), test.keeps)
            << "category " << test.category << " kind " << test.kind;
    }
}

TEST_F(WebQuenTimelineTest, ShowsTheScenesLevelsAndASceneSwitchClearsSelectionAndSolo)
{
    // The expected count is read from the composition order, not written as 2, so the test holds
    // even if the scene has rows beyond the two levels added in SetUp.
    const int levels = m_scene->GetSPCompositionOrder()->GetSize();
    ASSERT_EQ(List().GetNumberOfLayers(), levels);
    List().SetSelection(TL_Selection(1));
    List().SetSoloMode(true);
    AS_DopeSheetUpdateData switched(AS_DopeSheetUpdateData::kCurrentSceneChanged,
                                    AS_DopeSheetUpdateData::kSceneCategory);
    // The notice names the scene that is already current. The clearing must therefore come from
    // the kind of the notice, and the row count can be compared with the same number afterwards.
    switched.m_dopeSheet = m_scene;
    // The iterator has a selection of its own. It is emptied first so that levels still selected
    // there cannot account for what the list shows after the notice.
    AS_GlobalCellIteratorObservable.SetEmptySelection();
    m_project->GetDopeSheetNotifProxy()->UpdateAllObserver(nullptr, switched);
    EXPECT_EQ(List().GetInternalSelection().GetNumberOfLayers(), 0);
    EXPECT_FALSE(List().IsInSoloMode());
    List().Update(false);
    EXPECT_EQ(List().GetNumberOfLayers(), levels);
}

TEST_F(WebQuenTimelineTest, ThePlaybackRangeReachesTheSettingsAndItsEchoIsNotSentBack)
{
    // A fitted range follows the scene; the user's own range is a free one.
    Timeline().SetPlaybackFreeRange(true, false);
    EXPECT_TRUE(m_settings->IsPlaybackFreeRange());
    TimelineWindowTest_SettingsEar ear;
    // Attached only after the free range is set, so the notices of that call are not in the
    // record.
    m_settings->AttachObserver(&ear);
    Timeline().SetPlaybackStartFrame(3, false);
    Timeline().SetPlaybackEndFrame(9, false);
    EXPECT_EQ(m_settings->GetPlaybackStartFrame(), 3);
    EXPECT_EQ(m_settings->GetPlaybackEndFrame(), 9);
    // Comparing the whole vector asks for exactly one notice per call, the start's before the
    // end's. A window that answered its own echo would add further codes.
    EXPECT_EQ(ear.m_codes, (std::vector<int>{6, 7}));

    // Another view moves the range: the window follows and tells nobody again.
    ear.m_codes.clear();
    m_settings->SetPlaybackStartFrame(5);
    // The ear is named as the sender and is expected to hear nothing of this notice itself. A code
    // in its list would thus be a second notice, sent by the window in reply.
    m_settings->UpdateAllObserver(&ear, SPO_SettingsUpdateData{SPO_SettingsUpdateData::kPlaybackStartChanged});
    m_settings->SetPlaybackEndFrame(7);
    m_settings->UpdateAllObserver(&ear, SPO_SettingsUpdateData{SPO_SettingsUpdateData::kPlaybackEndChanged});
    EXPECT_TRUE(ear.m_codes.empty());
    EXPECT_EQ(m_settings->GetPlaybackStartFrame(), 5);
    // The ear is a local object while the settings live until TearDown, so it must be detached
    // before it goes out of scope.
    m_settings->DetachObserver(&ear);
}

TEST_F(WebQuenTimelineTest, TheCurrentFrameMovesTheIteratorAndTheListsOwnEchoOnlyMovesTheMarker)
{
    Timeline().SetCurrentFrame(4, false);
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentFrame(), 4);
    // The list's own notification after a selection: the window does not start anything from it.
    List().SetSelection(TL_Selection(0));
    List().NotifySelectionListeners();
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentFrame(), 4);
    // The selection is checked from the iterator's side: list row 0 is turned into its internal
    // index, which addresses the level in the iterator's group of all levels.
    EXPECT_TRUE(AS_GlobalCellIteratorObservable.IsLevelSelected(
        AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, List().GetInternalIndex(0))));
}

// Every kind of notice that may come with a new current frame moves the marker, a selection made elsewhere (a click in
// the exposure sheet) and a playback tick (the frame shown while playing) included.
TEST_F(WebQuenTimelineTest, TheMarkerFollowsTheCurrentFrameThatOtherViewsSet)
{
    struct Case
    {
        int kind;
        int frame;
        // Each frame differs from the one before it, so an ignored notice shows up. If kind 4 were
        // skipped, for instance, the marker would still be at 5 when 7 is expected.
        int marker;
    } const cases[] = {{0, 2, 2}, {1, 5, 5}, {4, 7, 7}, {5, 3, 3}, {3, 6, 6}};
    for (const Case& c : cases) {
        AS_GlobalCellIteratorObservable.SetCurrentFrame(c.frame);
        // The frame is set before the notice because the notice carries only the kind and -1. The
        // window has to read the new frame from the iterator.
        AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{c.kind, -1});
        EXPECT_EQ(Timeline().GetTracksView().GetCurrentFrame(), c.marker) << "kind " << c.kind;
    }
}

TEST_F(WebQuenTimelineTest, TheLevelCommandsStepTheRows)
{
    const int last = List().GetNumberOfLayers() - 1;
    // The steps below need at least two rows. With two, last is 1: no selection goes to row 0,
    // then to row 1, where a further step stays, and one step back gives row 0.
    ASSERT_GE(last, 1);
    List().SetSelection(TL_Selection());
    m_panel->NextLevel();
    EXPECT_EQ(List().GetSelection().GetCurrentSelectedLayer(), 0);
    m_panel->NextLevel();
    EXPECT_EQ(List().GetSelection().GetCurrentSelectedLayer(), 1);
    List().SetSelection(TL_Selection(last));
    m_panel->NextLevel();
    EXPECT_EQ(List().GetSelection().GetCurrentSelectedLayer(), last);
    m_panel->PreviousLevel();
    EXPECT_EQ(List().GetSelection().GetCurrentSelectedLayer(), last - 1);
    // Without a selection the previous command starts from the last row.
    List().SetSelection(TL_Selection());
    m_panel->PreviousLevel();
    EXPECT_EQ(List().GetSelection().GetCurrentSelectedLayer(), last);
}

TEST_F(WebQuenTimelineTest, AClosedWindowIsNoLongerCalledByTheProjectTheIteratorOrTheSettings)
{
    // Resetting early is harmless for TearDown, since resetting an empty unique_ptr does nothing.
    // The project, settings and iterator stay alive to send the three notices that follow.
    m_panel.reset();
    // Under the address sanitizer a call into the freed window or list fails the test.
    AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{0, -1});
    AS_DopeSheetUpdateData order(AS_DopeSheetUpdateData::kCompositionOrderChanged,
                                 AS_DopeSheetUpdateData::kCompositionOrderCategory);
    order.m_dopeSheet = m_scene;
    m_project->GetDopeSheetNotifProxy()->UpdateAllObserver(nullptr, order);
    m_settings->UpdateAllObserver(nullptr, SPO_SettingsUpdateData{SPO_SettingsUpdateData::kPlaybackStartChanged});
    SUCCEED();
}

namespace {

// The window over a scene with half a second of sound from frame 0, its players on a test output.
class WebQuenTimelineSoundTest : public WebQuenTimelineTest
{
protected:
    // The base set-up must run first, as this one needs the scene and the connected panel. The
    // output maker is in place before any test starts playback, so players get the test output.
    void SetUp() override
    {
        WebQuenTimelineTest::SetUp();
        const DopeSheetLevelId id = m_scene->GetNextLevelId();
        m_scene->AddLevel(AS_SoundLevel::BuildLevel(UT_String("Voice"), id));
        auto* voice = dynamic_cast<AS_SoundLevel*>(m_scene->GetLevelPtr(id));
        // 11025 frames at 22050 per second make the half second. One channel of 16 bits means one
        // int16_t per frame, so the vector length equals the frame count that AddSamples is given,
        // although the data is passed as bytes.
        const unsigned long frames = 11025;
        MMX_SoundWriter writer(false, 22050, 16, 1);
        std::vector<std::int16_t> samples(frames, 1000);
        writer.AddSamples(reinterpret_cast<const unsigned char*>(samples.data()), frames);
        unsigned long size = 0;
        const unsigned char* image = writer.GetData(size);
        voice->Import(m_project->GetSoundFileManager()->CreateWithPtr(UT_String("tone.wav"), image, size), 0);
        // The record is shared between the test and the outputs made from it, so it can still be
        // read after a player and its output have been deleted.
        m_record = std::make_shared<MMX_ManualAudioOutput::Record>();
        Timeline().SetOutputMaker([record = m_record] { return std::make_unique<MMX_ManualAudioOutput>(record); });
    }
    // What interactive playback sends for every frame it shows.
    void PlaybackShows(int frame)
    {
        // Frame first, then the notice, as the receiver looks the frame up in the iterator.
        AS_GlobalCellIteratorObservable.SetCurrentFrame(frame);
        AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{3, -1});
    }

    std::shared_ptr<MMX_ManualAudioOutput::Record> m_record;
};

} // namespace

TEST_F(WebQuenTimelineSoundTest, PlaybackSoundStartsAtTheFirstFrameShownAndStopDeletesItsPlayer)
{
    Timeline().OnPlayForward();
    EXPECT_FALSE(Timeline().IsPlaybackPending()) << "sound playback is off at start";
    Timeline().OnSoundPlayback();
    Timeline().OnPlayForward();
    EXPECT_TRUE(Timeline().IsPlaybackPending());
    // Starting playback only prepares the sound. The player is made when the first frame is shown,
    // so that sound begins with the picture.
    EXPECT_FALSE(Timeline().HasPlaybackPlayer());

    PlaybackShows(1);
    ASSERT_TRUE(Timeline().HasPlaybackPlayer());
    EXPECT_FALSE(Timeline().IsPlaybackPending());
    EXPECT_GT(m_record->Queued(), 0u) << "the player handed nothing to the output";
    // Starting the player must not move the current frame away from the one playback has just
    // shown.
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentFrame(), 1);
    PlaybackShows(2);
    EXPECT_TRUE(Timeline().HasPlaybackPlayer());

    Timeline().OnStopPlayback();
    EXPECT_FALSE(Timeline().HasPlaybackPlayer());
}

TEST_F(WebQuenTimelineSoundTest, StoppingBeforeTheFirstFrameDropsThePreparedSound)
{
    Timeline().OnSoundPlayback();
    Timeline().OnPlayForward();
    ASSERT_TRUE(Timeline().IsPlaybackPending());
    Timeline().OnStopPlayback();
    EXPECT_FALSE(Timeline().IsPlaybackPending());
    // A late frame after the stop is the critical case: if the pending state survived
    // OnStopPlayback, this notice would create a player.
    PlaybackShows(3);
    EXPECT_FALSE(Timeline().HasPlaybackPlayer()) << "sound started after playback stopped";
    EXPECT_EQ(m_record->history.size(), 0u);
}

TEST_F(WebQuenTimelineSoundTest, ANewPlaybackFirstDeletesTheRunningPlayer)
{
    Timeline().OnSoundPlayback();
    Timeline().OnPlayForward();
    PlaybackShows(1);
    ASSERT_TRUE(Timeline().HasPlaybackPlayer());
    // Played again without a stop in between. The old player must go at once, before the new
    // sound's first frame, or two sounds could overlap.
    Timeline().OnPlayForward();
    EXPECT_FALSE(Timeline().HasPlaybackPlayer());
    EXPECT_TRUE(Timeline().IsPlaybackPending());
    PlaybackShows(2);
    EXPECT_TRUE(Timeline().HasPlaybackPlayer());
}

TEST_F(WebQuenTimelineSoundTest, ScrubbingNeedsThePlaybackOptionAndKeepsItsPlayerBetweenDrags)
{
    Timeline().StartDragCurrentFrame();
    EXPECT_FALSE(Timeline().HasScrubPlayer()) << "scrubbing without the playback option";
    Timeline().StopDragCurrentFrame();

    Timeline().OnSoundPlayback();
    Timeline().StartDragCurrentFrame();
    // Only OnSoundPlayback has been called so far. The playback option alone is enough here,
    // without a call to OnSoundScrubbing.
    ASSERT_TRUE(Timeline().HasScrubPlayer());
    Timeline().SetCurrentFrame(4, false);
    Timeline().StopDragCurrentFrame();
    EXPECT_TRUE(Timeline().HasScrubPlayer());

    Timeline().OnSoundScrubbing();
    Timeline().InvalidateScrubPlayer(true);
    EXPECT_FALSE(Timeline().HasScrubPlayer());
}

TEST_F(WebQuenTimelineTest, ASceneModeSwitchTakesTheRowsAnewAndDropsSelectionAndSolo)
{
    const int levels = List().GetNumberOfLayers();
    List().SetSelection(TL_Selection(1));
    List().SetSoloMode(true);
    AS_GlobalCellIteratorObservable.SetEmptySelection();
    Timeline().OnSceneModeSwitch();
    EXPECT_EQ(List().GetInternalSelection().GetNumberOfLayers(), 0);
    EXPECT_FALSE(List().IsInSoloMode());
    // The rows are not rebuilt within the switch; it leaves an update pending, and the call to
    // Update below carries it out.
    EXPECT_TRUE(List().IsUpdatePending());
    List().Update(false);
    EXPECT_EQ(List().GetNumberOfLayers(), levels);
}

TEST_F(WebQuenTimelineTest, ThePanesTakeDropsOfLevelsAndMediaFilesOnly)
{
    EXPECT_EQ(TL_WebQuenTimeline::AcceptedDragObjectTypes().GetNumberOfObjectTypes(), 13);
    // The casts give the three panes one common pointer type, which a braced list in a range-for
    // needs.
    for (TL_BasicWindow* pane : {static_cast<TL_BasicWindow*>(&Timeline().GetLayersView()),
                                 static_cast<TL_BasicWindow*>(&Timeline().GetTracksView()),
                                 static_cast<TL_BasicWindow*>(&Timeline().GetExtraTracksView())}) {
        auto* native = dynamic_cast<TL_BasicWindowQT*>(pane->GetBasicImplementation());
        ASSERT_NE(native, nullptr);
        ASSERT_NE(native->GetWidget(), nullptr);
        EXPECT_EQ(native->GetWidget()->CanRenderWith(DD_DragPegLevelDescriptor()), 1);
        EXPECT_EQ(native->GetWidget()->CanRenderWith(DD_DragSoundFileDescriptor()), 1);
        EXPECT_EQ(native->GetWidget()->CanRenderWith(DD_DragCatalogFileDescriptor()), 0);
    }
}

TEST_F(WebQuenTimelineTest, TheScenePlanningToolsGetTheHandlerUntilThePanelGoes)
{
    TimelineWindowTest_PlanningTools tools;
    m_panel->SetSPToolManager(&tools);
    EXPECT_EQ(tools.GetTimelineCommandHandler(), &m_panel->GetCommandHandler());
    EXPECT_EQ(Timeline().GetSPToolManager(), &tools);
    EXPECT_EQ(List().GetSPToolManager(), &tools);
    // The panel is dropped inside the test because tools is a local object: by the time TearDown
    // runs it is gone, and the panel would be left with a pointer to it.
    m_panel.reset();
    EXPECT_EQ(tools.GetTimelineCommandHandler(), nullptr);
}
