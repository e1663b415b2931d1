/*
 * Runs the scene planning manager's command slots on a project's peg, with a recording timeline
 * handler attached. SetUp gives the peg a duration and a path, builds the manager, attaches the
 * timeline and selects the peg. A test then sets the tool, frame or selection, asks an update slot
 * for its state through StateOf, calls the command, and checks the undo history, the peg's
 * functions, the selection or the timeline's record. Several tests also undo the command, which
 * both proves the step and restores the peg for the next case. The selection is global, so
 * TearDown clears it.
 */
#include "app/sceneplanning/support/ScenePlanningFixture.h"

#include "app/timeline/toolkit/TL_CommandHandlerQT.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/C3DInterpolation.h"
#include "document/motion/CFunctionBase.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <gtest/gtest.h>

using namespace sceneplanning_test;

namespace {

// The timeline's command handler as the manager meets it: it records what reaches it.
class ScenePlanningCommandsTest_Timeline : public TL_CommandHandlerQT
{
public:
    void OnDelete() override { calls.push_back("delete"); }
    bool IsDeletePossible() override { return deletable; }
    void OnSelectAll() override { calls.push_back("select all"); }
    void OnDeselectAll() override { calls.push_back("deselect"); }
    void OnUpdateDeselectAll(GUT_CmdUI* cmdUI) override { cmdUI->SetEnabled(deselectable); }

    // Kept in call order, so a test can compare the whole sequence at once.
    std::vector<std::string> calls;
    bool deletable = true;
    bool deselectable = true;
};

// The project's peg over frames 0..9 with a path of three points, and recording tools under every number so that
// every tool can be chosen.
class ScenePlanningCommandsTest : public ScenePlanningFixture
{
protected:
    // Frames count from 0, so the last one is kFrames - 1 = 9.
    static constexpr int kFrames = 10;

    void SetUp() override
    {
        RecordUnder({Manager::kSelect, Manager::kTransform, Manager::kRotate, Manager::kScale, Manager::kSkew,
                     Manager::kMotion, Manager::kGrabber, Manager::kZoom});
        CDopeSheetObj& scene = *m_project->GetCurrentDopeSheet();
        // Stops at the first peg: the cast gives null for any other kind of level, which keeps the
        // loop going.
        for (size_t i = 0; i < scene.GetNumberOfLevel() && !peg; ++i)
            peg = dynamic_cast<AS_PegLevelObj*>(scene.GetLevelListElem(i).GetLevel());
        // A fatal failure in SetUp keeps the test body from running, which is why the tests use
        // the peg without checking it.
        ASSERT_NE(peg, nullptr);
        ASSERT_TRUE(peg->SetPegDuration(kFrames));
        Functions().motionPath.Set(
            std::make_unique<C3DInterpolation>(0, C3DPoint(-400, 0, 0), kFrames - 1, C3DPoint(400, 0, 0), false));
        short number = 0;
        // Goes between the two end points, so the path has point 0 at frame 0, point 1 at frame 4
        // and point 2 at frame 9.
        Functions().motionPath.Get()->AddPoint(false, C3DPoint(0, 100, 0), 4, number, true, false, 0);
        ASSERT_EQ(Path().GetPointList().size(), 3u);
        Build();
        manager->SetTimelineCommandHandler(&timeline);
        Select(peg);
    }

    void TearDown() override
    {
        top.reset();
        // The manager belongs to the base class and would outlive the timeline member whose
        // address it was given, so it is released here while the timeline still exists.
        manager.reset();
        // The observable is global and would otherwise keep naming the peg after the project is
        // gone. The cast gives the null its level pointer type.
        AS_GlobalCellIteratorObservable.SetSelection(static_cast<AS_DopeSheetLevelObj*>(nullptr));
    }

    AS_CommonPegLevel::Attributes& Functions() { return peg->GetPegCommon()->GetAttributes(); }
    C3DFunction& Path() { return *Functions().motionPath.Get(); }
    UT_UndoRedoManager& History() { return *m_project->GetUndoRedoManager(); }

    // Makes the level both selected and current, so commands that look at either one find the same
    // level.
    void Select(AS_DopeSheetLevelObj* level)
    {
        AS_GlobalCellIteratorObservable.SetSelection(level);
        AS_GlobalCellIteratorObservable.SetCurrentOnSelection();
    }
    void SelectPoint(int index) { AS_GlobalCellIteratorObservable.SelectSplinePoint(peg, index); }
    int SelectedPoint() const { return AS_GlobalCellIteratorObservable.GetSelectedSplinePointIndex(); }

    // Each query starts from a fresh GUT_CmdUI, so text or flags set by an earlier slot cannot
    // show up in this answer.
    template <class Update> GUT_CmdUI StateOf(Update update)
    {
        GUT_CmdUI cmdUI;
        (manager.get()->*update)(&cmdUI);
        return cmdUI;
    }

    AS_PegLevelObj* peg = nullptr;
    ScenePlanningCommandsTest_Timeline timeline;
};

} // namespace

TEST_F(ScenePlanningCommandsTest, DisplayTogglesFlipTheirSettingAndTheirTextSaysWhatTheCommandWillDo)
{
    using Slot = void (Manager::*)();
    using Update = void (Manager::*)(GUT_CmdUI*);
    struct Case
    {
        Slot slot;
        Update update;
        bool (SPO_SettingsMgr::*setting)() const;
        char const* textWhenOff; // the setting off: the command turns it on
        char const* textWhenOn;
    };
    Case const cases[] = {
        {&Manager::OnShowAllPegs, &Manager::OnUpdateShowAllPegs, &SPO_SettingsMgr::DisplayAllPegs, "", ""},
        {&Manager::OnShowPivotPath, &Manager::OnUpdateShowPivotPath, &SPO_SettingsMgr::DisplayPivotPath,
         "Show Pivot Path", "Hide Pivot Path"},
        {&Manager::OnShowPegGhosts, &Manager::OnUpdateShowPegGhosts, &SPO_SettingsMgr::DisplayPegGhosts,
         "Show Peg Ghosts", "Hide Peg Ghosts"},
        {&Manager::OnShowElementsArms, &Manager::OnUpdateShowElementsArms, &SPO_SettingsMgr::ShowElementArms,
         "Show Element Arms", "Hide Element Arms"},
        {&Manager::OnShowFrames, &Manager::OnUpdateShowFrames, &SPO_SettingsMgr::DisplayPegTicks,
         "Show Frames on Paths", "Hide Frames on Paths"},
        {&Manager::OnDisableAllEffects, &Manager::OnUpdateDisableAllEffects, &SPO_SettingsMgr::DisableAllEffects,
         "Disable All Effects", "Enable All Effects"},
        {&Manager::OnPegOnlyMode, &Manager::OnUpdatePegOnlyMode, &SPO_SettingsMgr::IsPegOnlyMode,
         "Turn On Peg Only Mode", "Turn Off Peg Only Mode"},
    };
    for (Case const& c : cases) {
        // Two rounds test both states whatever the setting starts as: the first flips it away, the
        // second starts from the opposite state and flips it back.
        for (int round = 0; round < 2; ++round) {
            bool const on = (settings.*c.setting)();
            GUT_CmdUI const state = StateOf(c.update);
            EXPECT_EQ(state.IsOn(), on) << c.textWhenOn;
            EXPECT_EQ(state.GetText().utf8(), on ? c.textWhenOn : c.textWhenOff);
            // Only "all pegs" shows a check mark in menus; the others say it in their text.
            EXPECT_EQ(state.IsChecked(), on && c.slot == &Manager::OnShowAllPegs) << c.textWhenOn;
            (manager.get()->*c.slot)();
            EXPECT_NE((settings.*c.setting)(), on) << c.textWhenOn;
        }
    }
}

TEST_F(ScenePlanningCommandsTest, ToolChecksShowOnlyWhileTheManagerIsTheCurrentOne)
{
    manager->OnRotateTool();
    EXPECT_TRUE(StateOf(&Manager::OnUpdateRotateTool).IsChecked());
    // The rotate tool remains the chosen one; only the manager's claim to be current is withdrawn.
    manager->SetCurrentToolManager(false);
    EXPECT_FALSE(StateOf(&Manager::OnUpdateRotateTool).IsOn());
    // The command stays enabled, since choosing the tool again is the way back to the scene tools.
    EXPECT_TRUE(StateOf(&Manager::OnUpdateRotateTool).IsEnabled());
    manager->OnRotateTool();
    EXPECT_TRUE(manager->IsCurrentToolManager()) << "choosing a scene tool makes the scene tools current";
}

TEST_F(ScenePlanningCommandsTest, APegIsFlippedOnAKeyAndBetweenKeysButNotOutsideThem)
{
    CFunctionBase& scale = *Functions().scaleNS.Get();
    // Keys at 0, 4 and 9 with scales 1, 2 and 1 leave room for a frame between keys, such as 2.
    for (auto [frame, value] : {std::pair{0, 1.0}, std::pair{4, 2.0}, std::pair{kFrames - 1, 1.0}})
        scale.MakeKeyPoint(frame, value, false, 0, false);
    ASSERT_TRUE(scale.IsKeyPoint(0));
    struct Case
    {
        int startFrame;
        int frame;
        bool flipped;
    };
    // Function frames count from the peg's start frame. With start 3, scene frame 1 becomes 1 - 3
    // = -2, before the first key, so nothing may be flipped. The other cases start at 0 and hit a
    // key (4 and 9) or the gap between two (2).
    for (Case const& c : {Case{0, 4, true}, Case{0, 2, true}, Case{3, 1, false}, Case{0, kFrames - 1, true}}) {
        peg->SetStartFrame(c.startFrame);
        AS_GlobalCellIteratorObservable.SetCurrentFrame(c.frame);
        double const before = peg->GetPegScaleNSValueAt(c.frame);
        std::size_t const keys = scale.GetConstPointList().size();
        std::size_t const undos = History().GetUndoCount();
        // The update slot does not look at the keys: the command is offered even at the frame
        // where it will do nothing.
        ASSERT_TRUE(StateOf(&Manager::OnUpdateElementFlipVertical).IsEnabled());
        manager->OnElementFlipVertical();
        CFunctionBase& after = *Functions().scaleNS.Get();
        if (!c.flipped) {
            // Doing nothing must also leave no empty step in the undo history.
            EXPECT_EQ(History().GetUndoCount(), undos) << "frame " << c.frame;
            continue;
        }
        EXPECT_DOUBLE_EQ(peg->GetPegScaleNSValueAt(c.frame), -before) << "frame " << c.frame;
        // On a key the flip changes the sign of the existing value, for example 2 to -2 at frame
        // 4. Frame 2 has no key to change, so one is added there.
        EXPECT_EQ(after.GetConstPointList().size(), keys + (c.frame == 2 ? 1 : 0)) << "frame " << c.frame;
        EXPECT_EQ(History().GetUndoCount(), undos + 1);
        EXPECT_EQ(History().GetUndoLabel().utf8(), "Flip Vertical");
        // Undoing also gives the next case the original keys and signs; otherwise its starting
        // value would already be flipped.
        ASSERT_TRUE(History().Undo());
        EXPECT_DOUBLE_EQ(peg->GetPegScaleNSValueAt(c.frame), before);
    }
}

TEST_F(ScenePlanningCommandsTest, WithTheTransformToolChosenTheFlipsLeaveThePegToThatTool)
{
    // The transform tool here is a recording one, so neither it nor the manager is expected to
    // change the peg.
    manager->SelectTool(Manager::kTransform);
    AS_GlobalCellIteratorObservable.SetCurrentFrame(4);
    double const before = peg->GetPegScaleEWValueAt(4);
    std::size_t const undos = History().GetUndoCount();
    manager->OnElementFlipHorizontal();
    EXPECT_EQ(History().GetUndoCount(), undos);
    EXPECT_DOUBLE_EQ(peg->GetPegScaleEWValueAt(4), before);
}

TEST_F(ScenePlanningCommandsTest, SelectCurrentCameraSelectsTheSceneCameraUnlessItIsTheDefaultOne)
{
    CDopeSheetObj& scene = *m_project->GetCurrentDopeSheet();
    // The first half depends on this: with the default camera current, the command would be
    // disabled from the start.
    ASSERT_NE(scene.GetCurrentCamera(), scene.GetDefaultCamera());
    EXPECT_TRUE(StateOf(&Manager::OnUpdateSelectCurrentCamera).IsEnabled());
    manager->OnSelectCurrentCamera();
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr(), scene.GetCurrentCamera());

    scene.SetCurrentCamera(scene.GetDefaultCamera());
    // The peg is selected again so that a camera picked by mistake would show up in the last
    // check.
    Select(peg);
    EXPECT_FALSE(StateOf(&Manager::OnUpdateSelectCurrentCamera).IsEnabled());
    // Called although its update slot says disabled: the command has to refuse by itself.
    manager->OnSelectCurrentCamera();
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr(), peg);
}

TEST_F(ScenePlanningCommandsTest, NextAndPreviousWalkThePathAndNeverLeaveIt)
{
    manager->OnNextSplinePoint();
    EXPECT_EQ(SelectedPoint(), 0) << "next on the peg selects its first point";
    // Selecting the peg again drops the point, so the next command starts from the peg as a whole.
    Select(peg);
    manager->OnPreviousSplinePoint();
    EXPECT_EQ(SelectedPoint(), 2) << "previous on the peg selects its last point";
    EXPECT_FALSE(StateOf(&Manager::OnUpdateNextSplinePoint).IsEnabled());
    // The commands may run without their update slots (a shortcut, the point panel): they stay on the path.
    manager->OnNextSplinePoint();
    EXPECT_EQ(SelectedPoint(), 2);
    // Two steps back from point 2 pass point 1 and end on point 0.
    manager->OnPreviousSplinePoint();
    manager->OnPreviousSplinePoint();
    EXPECT_EQ(SelectedPoint(), 0);
    EXPECT_FALSE(StateOf(&Manager::OnUpdatePreviousSplinePoint).IsEnabled());
    manager->OnPreviousSplinePoint();
    EXPECT_EQ(SelectedPoint(), 0);
    EXPECT_TRUE(StateOf(&Manager::OnUpdateNextSplinePoint).IsEnabled());
}

TEST_F(ScenePlanningCommandsTest, OnlyAnInnerPathPointCanBeDeletedAndNoPointDeleteReachesTheTimeline)
{
    struct Case
    {
        int point;
        bool enabled;
        char const* text;
    };
    // Points 0 and 2 are the ends of the path and keep the plain text; only point 1 has a
    // neighbour on both sides.
    for (Case const& c : {Case{0, false, "Delete"}, Case{1, true, "Delete Point"}, Case{2, false, "Delete"}}) {
        SelectPoint(c.point);
        GUT_CmdUI const state = StateOf(&Manager::OnUpdateClear);
        EXPECT_EQ(state.IsEnabled(), c.enabled) << "point " << c.point;
        EXPECT_EQ(state.GetText().utf8(), c.text);
        // Both commands also run where the slot reports disabled.
        manager->OnClear();
        manager->OnDeleteSplinePoint();
    }
    // A selected point must keep the delete to itself. If one that cannot be deleted fell through
    // to the timeline, the command would act on levels instead.
    EXPECT_TRUE(timeline.calls.empty());
}

TEST_F(ScenePlanningCommandsTest, SelectAllDeselectAndDeleteOfLevelsGoToTheTimeline)
{
    manager->selectAll();
    manager->deselect();
    EXPECT_TRUE(StateOf(&Manager::updateSelectAll).IsEnabled());
    EXPECT_TRUE(StateOf(&Manager::updateDeselect).IsEnabled());
    // The selection is unchanged, so only the timeline's own answer can switch the command off.
    timeline.deselectable = false;
    EXPECT_FALSE(StateOf(&Manager::updateDeselect).IsEnabled()) << "the timeline decides";

    GUT_CmdUI const state = StateOf(&Manager::OnUpdateClear);
    EXPECT_TRUE(state.IsEnabled());
    manager->OnClear();
    // Nothing selected: nothing to delete, and the timeline is not asked.
    Select(nullptr);
    AS_GlobalCellIteratorObservable.SetEmptySelection();
    EXPECT_FALSE(StateOf(&Manager::OnUpdateClear).IsEnabled());
    manager->OnClear();
    // A single "delete" is recorded although OnClear ran twice, because the second call had no
    // selection to pass on.
    EXPECT_EQ(timeline.calls, (std::vector<std::string>{"select all", "deselect", "delete"}));

    manager->SetTimelineCommandHandler(nullptr);
    // With the peg selected again, the absent handler is the only reason left for the command to
    // be disabled.
    Select(peg);
    EXPECT_FALSE(StateOf(&Manager::OnUpdateClear).IsEnabled());
    manager->selectAll();
    manager->OnClear();
    // Without a handler the commands do nothing: the count stays at the three calls made earlier.
    EXPECT_EQ(timeline.calls.size(), 3u);
}

TEST_F(ScenePlanningCommandsTest, AddedKeyframesTouchTheFunctionsOfTheChosenToolInOneUndoStep)
{
    struct Case
    {
        Manager::ToolEnum tool;
        // The order of these flags matters: the cases fill them by position, and keyed() builds
        // its vector in the same order.
        bool rotation, scale, skew, path;
    };
    // The path has points at frames 0, 4 and 9, so a key found at 6 can only come from the
    // command.
    int const frame = 6;
    // Unlike the timeline's hint, the select and transform tools key skew too.
    for (Case const& c :
         {Case{Manager::kSelect, true, true, true, true}, Case{Manager::kTransform, true, true, true, true},
          Case{Manager::kRotate, true, false, false, false}, Case{Manager::kScale, false, true, false, false},
          Case{Manager::kSkew, false, false, true, false}, Case{Manager::kMotion, false, false, false, true},
          Case{Manager::kGrabber, false, false, false, false}}) {
        manager->SelectTool(c.tool);
        Select(peg);
        AS_GlobalCellIteratorObservable.SetCurrentFrame(frame);
        std::size_t const undos = History().GetUndoCount();
        manager->OnAddBothKeyframe();
        // Looks the functions up at each call, so it serves both after the command and after the
        // undo. Scale counts as keyed only when both of its functions have the key.
        auto const keyed = [&] {
            return std::vector<bool>{Functions().rotationAngle.Get()->IsKeyPoint(frame),
                                     Functions().scaleNS.Get()->IsKeyPoint(frame) &&
                                         Functions().scaleEW.Get()->IsKeyPoint(frame),
                                     Functions().skewingAngle.Get()->IsKeyPoint(frame), Path().IsKeyPoint(frame)};
        };
        EXPECT_EQ(keyed(), (std::vector<bool>{c.rotation, c.scale, c.skew, c.path})) << "tool " << c.tool;
        // The grabber adds no key, so there is no undo step to check or take back.
        if (c.tool == Manager::kGrabber)
            continue;
        EXPECT_EQ(History().GetUndoCount(), undos + 1) << "tool " << c.tool;
        EXPECT_EQ(History().GetUndoLabel().utf8(), "Add Keyframe");
        ASSERT_TRUE(History().Undo());
        // A single undo has to remove the keys of all the functions touched, which also leaves
        // frame 6 free for the next tool.
        EXPECT_EQ(keyed(), (std::vector<bool>{false, false, false, false})) << "tool " << c.tool;
    }
}

TEST_F(ScenePlanningCommandsTest, AKeyframeOnASelectedPathPointGoesToItsFrameOnlyWhenItIsLockedInTime)
{
    manager->SelectTool(Manager::kMotion);
    peg->SetStartFrame(2);
    // Scene frame 9 is function frame 9 - 2 = 7, away from the point's frame 4, so the two
    // possible targets can be told apart.
    AS_GlobalCellIteratorObservable.SetCurrentFrame(9);
    SelectPoint(1);
    manager->OnAddLeftKeyframe();
    EXPECT_EQ(History().GetUndoLabel().utf8(), "Add Keyframe");
    // The point sits at function frame 4 (scene frame 6); its left neighbour is further than a frame away.
    EXPECT_TRUE(Path().IsKeyPoint(3)) << "a hold key before the point";
    // The current frame must be left without a key: the selected point decides where the key goes.
    EXPECT_FALSE(Path().IsKeyPoint(7));

    ASSERT_TRUE(History().Undo());
    // Fetched through Path() after the undo, not through a pointer taken before it.
    Path().GetPointList()[1]->SetLockInTime(false);
    std::size_t const undos = History().GetUndoCount();
    SelectPoint(1);
    manager->OnAddLeftKeyframe();
    // With the point free in time no key is added at all, neither at the point nor at the current
    // frame, so the history does not grow.
    EXPECT_EQ(History().GetUndoCount(), undos);
}
