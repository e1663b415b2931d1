/*
 * Drives the scene planning tool manager and checks which tool receives input, how mouse and key
 * messages reach it, and how commands and the camera list follow its state. Recording tools sit
 * under the tool numbers and write the calls they get into one shared log, so several tests
 * compare the whole log, order included. The manager keeps the chosen number apart from the tool
 * in use, and the tests ask for both. The first fixture works with nothing selected; the second
 * changes the selection over a project's levels while the manager is running.
 */
#include "app/sceneplanning/support/ScenePlanningFixture.h"

#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MessageHandler.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/toolbars/CameraListWidget.h"

#include <gtest/gtest.h>

using namespace sceneplanning_test;

namespace {

// What the manager tells the user.
class ScenePlanningToolManagerTest_Messages : public UT_MessageHandler
{
public:
    // Keeps only the third string, the message text, as UTF-8 so that it compares with plain
    // literals. The fixed answer of 1 lets the caller go on without a user.
    int HandleMessage(MessageType, UT_String const&, UT_String const& text, UT_String const&, UT_String const&,
                      UT_String const&) override
    {
        texts.push_back(text.utf8());
        return 1;
    }
    std::vector<std::string> texts;
};

// Holds a manager with recording tools under four numbers and no selection, so that a tool which
// needs a peg or element can be chosen by number but cannot come into use.
class ScenePlanningToolManagerTest : public ScenePlanningFixture
{
protected:
    void SetUp() override
    {
        // None of these four needs a peg or element, so each can be in use with the empty
        // selection set below. In the log, select appears as tool 1 and the grabber as tool 7.
        RecordUnder({Manager::kSelect, Manager::kTransform, Manager::kGrabber, Manager::kZoom});
        LeaveWithoutTool({Manager::kSkew});
        // No current peg or element: the tools that need one stay unchosen.
        AS_GlobalCellIteratorObservable.SetSelection(static_cast<AS_DopeSheetLevelObj*>(nullptr));
        // Comes last, so that the tools and the empty selection are in place before the tests use
        // the manager.
        Build();
    }

    // Sets the pretended keyboard state and has the manager evaluate it at once.
    // Hold(Qt::NoModifier, false) therefore releases everything and ends a temporary tool, while a
    // test that sets keys directly leaves the evaluation to the next message.
    void Hold(Qt::KeyboardModifiers modifiers, bool space)
    {
        keys.modifiers = modifiers;
        keys.space = space;
        manager->OverrideTool();
    }
};

} // namespace

TEST_F(ScenePlanningToolManagerTest, ItStartsWithTheSelectToolAndLeavesToolsWithoutAPegOrElementUnchosen)
{
    EXPECT_EQ(manager->GetCurrentToolID(), Manager::kSelect);
    EXPECT_EQ(manager->GetCurrentTool(), manager->GetTool(Manager::kSelect));
    EXPECT_EQ(manager->GetTool(Manager::kSkew), nullptr) << "no skew tool was registered";

    // A chosen tool that is not enabled keeps its number but takes no input.
    manager->SelectTool(Manager::kRotate);
    // The number and the tool part here: the number follows the request, while the tool is null
    // because rotate needs a peg or element. Code that asks for the current tool must expect null
    // even after a choice.
    EXPECT_EQ(manager->GetCurrentToolID(), Manager::kRotate);
    EXPECT_EQ(manager->GetCurrentTool(), nullptr);
    EXPECT_FALSE(Send(DT_ToolManager::LeftButtonDown, UT_Point(5, 5)));
    // The select tool is reset and exited on the way out. The button-down sent afterwards adds no
    // entry, so it did not fall back to the tool that was left.
    EXPECT_EQ(log, (std::vector<std::string>{"tool 1: ResetTool", "tool 1: OnExitTool"}));
}

TEST_F(ScenePlanningToolManagerTest, TemporaryToolsStartAndEndInOrder)
{
    Hold(Qt::NoModifier, true);
    EXPECT_EQ(manager->GetCurrentTool(), manager->GetTool(Manager::kGrabber));
    // The base tool remains select during the override, which is how the manager knows where to
    // return when space is released.
    EXPECT_EQ(manager->GetBaseCurrentTool(), manager->GetTool(Manager::kSelect));
    EXPECT_TRUE(manager->IsOverrideActive());
    Hold(Qt::NoModifier, false);
    EXPECT_EQ(manager->GetCurrentTool(), manager->GetTool(Manager::kSelect));
    EXPECT_FALSE(manager->IsOverrideActive());
    // The temporary tool never hears OnEnterTool, but is reset and exited when it ends.
    EXPECT_EQ(log, (std::vector<std::string>{"tool 1: OnEnterOverride", "tool 1: OnExitOverride", "tool 7: ResetTool",
                                             "tool 7: OnExitTool", "tool 1: OnEnterTool"}));
}

TEST_F(ScenePlanningToolManagerTest, TheHeldKeysChooseTheTemporaryTool)
{
    // Transform is the base because no row expects select merely by staying put: a row that
    // expects transform shows that its keys start no temporary tool, and the row with select shows
    // a real change.
    manager->SelectTool(Manager::kTransform);
    struct Case
    {
        Qt::KeyboardModifiers modifiers;
        bool space;
        Manager::ToolEnum expected;
    };
    // Qt's Meta is Control, Ctrl is Command, Alt is Option.
    for (Case const& c :
         {Case{Qt::NoModifier, true, Manager::kGrabber}, Case{Qt::MetaModifier, true, Manager::kZoom},
          Case{Qt::ControlModifier, false, Manager::kSelect}, Case{Qt::ControlModifier, true, Manager::kTransform},
          Case{Qt::AltModifier, true, Manager::kTransform},
          Case{Qt::MetaModifier | Qt::ShiftModifier, true, Manager::kTransform}}) {
        // The modifiers must match exactly. Control with space gives zoom, but adding Shift leaves
        // transform in use; Command alone gives select, but Command with space gives nothing
        // temporary.
        Hold(c.modifiers, c.space);
        EXPECT_EQ(manager->GetCurrentTool(), manager->GetTool(c.expected))
            << "modifiers " << c.modifiers.toInt() << " space " << c.space;
        // Releasing the keys between rows makes each row start from the base tool, so an override
        // left from one row cannot satisfy the next.
        Hold(Qt::NoModifier, false);
        EXPECT_EQ(manager->GetCurrentTool(), manager->GetTool(Manager::kTransform));
    }
}

TEST_F(ScenePlanningToolManagerTest, SpaceWaitsForTheButtonUpOfAnInteractiveDrag)
{
    // Makes the recording tool start a drag on button down, the state in which the manager has to
    // hold a tool change back.
    Recorder(Manager::kSelect).dragOnDown = true;
    Send(DT_ToolManager::LeftButtonDown, UT_Point(10, 10));
    // Set directly rather than through Hold, so the manager learns of the key only from the mouse
    // messages that follow.
    keys.space = true;
    // Ten pixels from the button down, well past the three pixel threshold, so the move is
    // delivered and shows that the drag still belongs to select.
    Send(DT_ToolManager::MouseMove, UT_Point(20, 10));
    EXPECT_EQ(manager->GetCurrentTool(), manager->GetTool(Manager::kSelect)) << "the drag lost its tool";
    Send(DT_ToolManager::LeftButtonUp, UT_Point(20, 10));
    EXPECT_EQ(manager->GetCurrentTool(), manager->GetTool(Manager::kGrabber)) << "the hand did not take over";
    // The order matters: select gets its button up before OnEnterOverride. Switching first would
    // leave the drag without its end and send the button up to the grabber.
    EXPECT_EQ(log, (std::vector<std::string>{"tool 1: down 10,10", "tool 1: move 20,10", "tool 1: up 20,10",
                                             "tool 1: OnEnterOverride"}));
}

TEST_F(ScenePlanningToolManagerTest, MovesWithinThreePixelsOfTheButtonDownAreDropped)
{
    Send(DT_ToolManager::LeftButtonDown, UT_Point(10, 10));
    // A distance of exactly three along one axis still counts as within the threshold, here to the
    // right and in the next line upwards.
    Send(DT_ToolManager::MouseMove, UT_Point(13, 10));
    Send(DT_ToolManager::MouseMove, UT_Point(10, 7));
    // Three across and one down is about 3.16 pixels away, so this move passes. A test on each
    // axis alone would see 3 and 1 and drop it.
    Send(DT_ToolManager::MouseMove, UT_Point(13, 11));
    // Once the pointer went beyond, every move counts, near ones too.
    Send(DT_ToolManager::MouseMove, UT_Point(11, 10));
    // The two dropped moves leave no trace, and the last one is logged although it is only one
    // pixel from the button down.
    EXPECT_EQ(log, (std::vector<std::string>{"tool 1: down 10,10", "tool 1: move 13,11", "tool 1: move 11,10"}));
}

TEST_F(ScenePlanningToolManagerTest, MessagesReachTheirHandlersExceptDuringPlayback)
{
    Send(DT_ToolManager::DoubleClick, UT_Point(1, 2));
    Send(DT_ToolManager::RightButtonUp, UT_Point(1, 2));
    EXPECT_TRUE(manager->OnKeyDown(PL_Keyboard::Key(Qt::Key_A), false, UT_String()));
    manager->OnInteractivePlaybackStart();
    // During playback the manager reports the message as not handled, and the log below has no
    // button down entry to show for it.
    EXPECT_FALSE(Send(DT_ToolManager::LeftButtonDown, UT_Point(1, 2)));
    manager->OnInteractivePlaybackStop();
    EXPECT_EQ(log, (std::vector<std::string>{"tool 1: double", "tool 1: right up", "tool 1: key"}));
}

TEST_F(ScenePlanningToolManagerTest, AThrowingToolIsReportedAndResetSoTemporaryToolsStillWork)
{
    RecordingTool& select = Recorder(Manager::kSelect);
    // The tool is left in the middle of a drag and in interactive mode when it throws. Either
    // state, if it stayed, could hold back temporary tools, as the drag with space shows.
    select.dragOnDown = true;
    select.interactive = true;
    select.throwOnDown = true;
    // Declared outside the block because its texts are read after the setter that points to it is
    // gone.
    ScenePlanningToolManagerTest_Messages messages;
    {
        UT_MsgHandlerSetter const shown(&messages);
        // The exception does not leave the manager: the message counts as handled, and the failure
        // reaches the user as text instead.
        EXPECT_TRUE(Send(DT_ToolManager::LeftButtonDown, UT_Point(4, 4)));
    }
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"the tool failed"}));
    EXPECT_FALSE(select.InInteractiveMode());
    // The button never came up, so this checks that the reset after the failure, and not a button
    // up, ended the drag.
    Hold(Qt::NoModifier, true);
    EXPECT_EQ(manager->GetCurrentTool(), manager->GetTool(Manager::kGrabber));
}

TEST_F(ScenePlanningToolManagerTest, TheHintNamesTheFunctionsOfTheChosenTool)
{
    struct Case
    {
        Manager::ToolEnum tool;
        bool motion, scale, rotation, skew;
    };
    // Skew starts true so that the first three show it is left as the caller set it.
    for (Case const& c :
         {Case{Manager::kNoTool, true, true, true, true}, Case{Manager::kSelect, true, true, true, true},
          Case{Manager::kTransform, true, true, true, true}, Case{Manager::kRotate, false, false, true, false},
          Case{Manager::kScale, false, true, false, false}, Case{Manager::kSkew, false, false, false, true},
          Case{Manager::kMotion, true, false, false, false}, Case{Manager::kGrabber, false, false, false, false},
          Case{Manager::kZoom, false, false, false, false}}) {
        // The hint goes by the chosen number, not by a usable tool. Rotate is not enabled here and
        // skew has no tool at all, yet both rows expect their own function.
        manager->SelectTool(c.tool);
        // The first three start false, so a true among them was written by the manager. Skew
        // starts true, so the rows that expect false show that it was cleared.
        bool motion = false, scale = false, rotation = false, skew = true;
        manager->HintApplyOnFunction(motion, scale, rotation, skew);
        // Comparing the four as one vector prints all of them when a row fails.
        EXPECT_EQ((std::vector<bool>{motion, scale, rotation, skew}),
                  (std::vector<bool>{c.motion, c.scale, c.rotation, c.skew}))
            << "tool " << c.tool;
    }
}

TEST_F(ScenePlanningToolManagerTest, CyclingNeedsAnEnabledRotateOrSkewTool)
{
    manager->OnCycleRotate();
    EXPECT_EQ(manager->GetCurrentToolID(), Manager::kSelect) << "no peg or element, so nothing is chosen";
    Manager::SP_ToolGroup group;
    group.Append(Manager::kZoom);
    group.Append(Manager::kGrabber);
    // The current tool, select, is not in the group, so cycling begins with the first one
    // appended.
    manager->CycleThroughToolGroupAndSelect(group);
    EXPECT_EQ(manager->GetCurrentToolID(), Manager::kZoom);
    manager->CycleThroughToolGroupAndSelect(group);
    EXPECT_EQ(manager->GetCurrentToolID(), Manager::kGrabber);
    // From the last tool the cycle wraps round to the first.
    manager->CycleThroughToolGroupAndSelect(group);
    EXPECT_EQ(manager->GetCurrentToolID(), Manager::kZoom);
    // An index below zero counts back from the end: -1 in this group of two is the second tool,
    // the grabber.
    EXPECT_EQ(group.GetToolAt(-1), Manager::kGrabber);
}

TEST_F(ScenePlanningToolManagerTest, ToolCommandsChooseAndCheckTheirTool)
{
    manager->OnSceneZoomTool();
    GUT_CmdUI zoom;
    // The update handlers write their answer into the object they are given, so each command gets
    // a fresh one and no state carries over from another.
    manager->OnUpdateSceneZoomTool(&zoom);
    GUT_CmdUI grabber;
    manager->OnUpdateSceneGrabberTool(&grabber);
    GUT_CmdUI rotate;
    manager->OnUpdateRotateTool(&rotate);
    EXPECT_EQ(manager->GetCurrentToolID(), Manager::kZoom);
    EXPECT_TRUE(zoom.IsOn());
    EXPECT_FALSE(grabber.IsOn());
    // The rotate command is greyed because nothing is selected, even though choosing its number
    // directly would be accepted.
    EXPECT_FALSE(rotate.IsEnabled());
    // A number without a tool is not offered.
    GUT_CmdUI motion;
    manager->OnUpdateMotionTool(&motion);
    EXPECT_FALSE(motion.IsEnabled());
    EXPECT_FALSE(manager->IsTransformToolCurrent());
    manager->OnTransformTool();
    EXPECT_TRUE(manager->IsTransformToolCurrent());
}

TEST_F(ScenePlanningToolManagerTest, ItIsAnActionTargetAndFollowsTheViewThatAsksForIt)
{
    // The lookup goes by name, so this string must agree with the one under which the manager
    // registers.
    EXPECT_EQ(GUT_ActionTargetList::GetInstance()->FindTarget("ScenePlanningToolManager"), manager.get());
    EXPECT_EQ(manager->GetCurrentView(), top.get());
    EXPECT_EQ(manager->GetToolContext().m_viewType, VL_View::TopView);
    // The context points at the view's own graphic operations and not at a copy, so it is bound to
    // the life of that view.
    EXPECT_EQ(manager->GetToolContext().m_grOps, &top->GetGrOps());
    // Destroying the view must clear the manager's pointer to it; otherwise the next call would
    // use a dead object.
    top.reset();
    EXPECT_EQ(manager->GetCurrentView(), nullptr) << "a view that went is not kept";
}

namespace {

// Recording tools under every number, over the new project's levels: its peg, cameras and elements.
class ScenePlanningToolManagerSceneTest : public ScenePlanningFixture
{
protected:
    void SetUp() override
    {
        RecordUnder({Manager::kSelect, Manager::kTransform, Manager::kRotate, Manager::kScale, Manager::kSkew,
                     Manager::kMotion, Manager::kGrabber, Manager::kZoom});
        AS_GlobalCellIteratorObservable.SetSelection(static_cast<AS_DopeSheetLevelObj*>(nullptr));
        Build();
    }

    CDopeSheetObj& Scene() { return *m_project->GetCurrentDopeSheet(); }
    // Returns the first level of the given type in scene order, or null when there is none, so
    // callers assert before use. The scene keeps ownership.
    template <class Level> Level* First()
    {
        for (size_t i = 0; i < Scene().GetNumberOfLevel(); ++i)
            if (auto* level = dynamic_cast<Level*>(Scene().GetLevelListElem(i).GetLevel()))
                return level;
        return nullptr;
    }
    // The selection changes as the timeline or a tool would change it, and everyone is told.
    void Select(AS_DopeSheetLevelObj* level)
    {
        AS_GlobalCellIteratorObservable.SetSelection(level);
        AS_CellIteratorObserverData data{1, -1};
        // Setting the selection alone does not announce it. This call is what makes the running
        // manager look again at whether its tool may be used.
        AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, data);
    }
};

} // namespace

TEST_F(ScenePlanningToolManagerSceneTest, ToolsNeedingAPegOrElementBecomeCurrentOnceOneIsSelected)
{
    AS_PegLevelObj* peg = First<AS_PegLevelObj>();
    ASSERT_NE(peg, nullptr);
    struct Case
    {
        Manager::ToolEnum tool;
        bool withoutSelection, withPeg;
    };
    for (Case const& c :
         {Case{Manager::kSelect, true, true}, Case{Manager::kTransform, true, true},
          Case{Manager::kRotate, false, true}, Case{Manager::kScale, false, true}, Case{Manager::kSkew, false, true},
          Case{Manager::kMotion, false, true}, Case{Manager::kGrabber, true, true}, Case{Manager::kZoom, true, true}}) {
        // Clears the peg left by the row before, so that withoutSelection is tested with nothing
        // selected.
        Select(nullptr);
        manager->SelectTool(c.tool);
        EXPECT_EQ(manager->GetCurrentTool() != nullptr, c.withoutSelection) << "tool " << c.tool;
        EXPECT_EQ(manager->GetCurrentToolID(), c.tool);
        Select(peg);
        // SelectTool is not called again: the selection alone brings the waiting tool into use.
        EXPECT_EQ(manager->GetCurrentTool() != nullptr, c.withPeg) << "tool " << c.tool << " with a peg";
    }
    // From the peg to nothing, a tool that needs one is dropped again.
    manager->SelectTool(Manager::kMotion);
    Select(nullptr);
    EXPECT_EQ(manager->GetCurrentTool(), nullptr);
    EXPECT_EQ(manager->GetCurrentToolID(), Manager::kMotion);

    // With a peg, cycling chooses rotate, then alternates with skew.
    Select(peg);
    // Motion is still the chosen number and does not belong to the rotate and skew pair, so the
    // cycle begins with rotate.
    manager->OnCycleRotate();
    EXPECT_EQ(manager->GetCurrentToolID(), Manager::kRotate);
    manager->OnCycleRotate();
    EXPECT_EQ(manager->GetCurrentToolID(), Manager::kSkew);
    manager->OnCycleRotate();
    EXPECT_EQ(manager->GetCurrentToolID(), Manager::kRotate);
}

TEST_F(ScenePlanningToolManagerSceneTest, TheCameraListShowsTheDefaultCameraFirstAndChoosesTheSceneCamera)
{
    CameraListWidget list(nullptr);
    manager->SetCameraList(&list);
    AS_CameraLevelObj* camera = First<AS_CameraLevelObj>();
    ASSERT_NE(camera, nullptr);
    // One row for the default camera and one for the scene's camera. The rows and
    // GetCameraListLevels share their indexes, which the checks below rely on.
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(manager->GetCameraListLevels().at(0), Scene().GetDefaultCamera());
    EXPECT_EQ(manager->GetCameraListLevels().at(1), camera);
    EXPECT_EQ(list.text(1), camera->GetDecoratedLevelName());
    int const current = list.currentItem();
    EXPECT_EQ(manager->GetCameraListLevels().at(current), Scene().GetCurrentCamera());

    // Choosing the row of the current camera executes nothing; the other row makes its camera current, undoably.
    UT_UndoRedoManager& undo = *m_project->GetUndoRedoManager();
    std::size_t const undos = undo.GetUndoCount();
    list.setCurrentItem(static_cast<unsigned long>(current));
    // Setting the item in code stands for the user's click, and the signal is sent by hand so that
    // the manager acts on it.
    list.emitSelectionChanged();
    EXPECT_EQ(undo.GetUndoCount(), undos);
    // With two rows the other one is 1 when the current is 0, and 0 otherwise, so the test does
    // not depend on which camera the project starts with.
    int const other = current == 0 ? 1 : 0;
    list.setCurrentItem(static_cast<unsigned long>(other));
    list.emitSelectionChanged();
    EXPECT_EQ(undo.GetUndoCount(), undos + 1);
    EXPECT_EQ(Scene().GetCurrentCamera(), manager->GetCameraListLevels().at(other));
    EXPECT_EQ(topView.GetCamera(), Scene().GetCurrentCamera()) << "the views look through the new camera";
    EXPECT_EQ(list.currentItem(), other);
}

TEST_F(ScenePlanningToolManagerSceneTest, OnlyARenamedCameraRefreshesTheCameraList)
{
    CameraListWidget list(nullptr);
    manager->SetCameraList(&list);
    AS_CameraLevelObj* camera = First<AS_CameraLevelObj>();
    AS_PegLevelObj* peg = First<AS_PegLevelObj>();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(peg, nullptr);
    UT_String const before = list.text(1);
    // Renaming the level directly tells the list nothing. The row is now out of date, so any
    // refresh would show as a changed text.
    camera->SetLevelName(UT_String("Crane"));
    AS_DopeSheetUpdateData renamed(AS_DopeSheetUpdateData::kLevelRenamed, AS_DopeSheetUpdateData::kLevelCategory);
    // The update has the right kind but names a peg. The row must stay out of date, which shows
    // that the manager looks at the level and not only at the kind of update.
    renamed.m_level = peg;
    manager->OnUpdateDopeSheetObj(renamed);
    EXPECT_EQ(list.text(1), before) << "a peg's new name refreshed the list";
    renamed.m_level = camera;
    manager->OnUpdateDopeSheetObj(renamed);
    EXPECT_EQ(list.text(1), camera->GetDecoratedLevelName());
    EXPECT_NE(list.text(1), before);
}
