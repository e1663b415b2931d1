#include "app/sceneplanning/support/ScenePlanningFixture.h"

#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <gtest/gtest.h>

using namespace sceneplanning_test;

namespace {

using Message = DT_ToolManager::DrawingViewToolMessage;

class ScenePlanningToolManagerTest : public ScenePlanningFixture
{
protected:
    void SetUp() override
    {
        RecordUnder({Manager::kSelect, Manager::kTransform, Manager::kGrabber, Manager::kZoom});
        Build();
    }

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
    EXPECT_EQ(manager->GetTool(Manager::kRotate), nullptr) << "no rotate tool was registered";

    // A chosen tool that is not enabled keeps its number but takes no input.
    manager->SelectTool(Manager::kRotate);
    EXPECT_EQ(manager->GetCurrentToolID(), Manager::kRotate);
    EXPECT_EQ(manager->GetCurrentTool(), nullptr);
    EXPECT_FALSE(Send(DT_ToolManager::LeftButtonDown, UT_Point(5, 5)));
    EXPECT_EQ(log, (std::vector<std::string>{"tool 1: ResetTool", "tool 1: OnExitTool"}));
}

TEST_F(ScenePlanningToolManagerTest, TemporaryToolsStartAndEndInOrder)
{
    Hold(Qt::NoModifier, true);
    EXPECT_EQ(manager->GetCurrentTool(), manager->GetTool(Manager::kGrabber));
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
        Hold(c.modifiers, c.space);
        EXPECT_EQ(manager->GetCurrentTool(), manager->GetTool(c.expected))
            << "modifiers " << c.modifiers.toInt() << " space " << c.space;
        Hold(Qt::NoModifier, false);
        EXPECT_EQ(manager->GetCurrentTool(), manager->GetTool(Manager::kTransform));
    }
}

TEST_F(ScenePlanningToolManagerTest, SpaceWaitsForTheButtonUpOfAnInteractiveDrag)
{
    Recorder(Manager::kSelect).dragOnDown = true;
    Send(DT_ToolManager::LeftButtonDown, UT_Point(10, 10));
    keys.space = true;
    Send(DT_ToolManager::MouseMove, UT_Point(20, 10));
    EXPECT_EQ(manager->GetCurrentTool(), manager->GetTool(Manager::kSelect)) << "the drag lost its tool";
    Send(DT_ToolManager::LeftButtonUp, UT_Point(20, 10));
    EXPECT_EQ(manager->GetCurrentTool(), manager->GetTool(Manager::kGrabber)) << "the hand did not take over";
    EXPECT_EQ(log, (std::vector<std::string>{"tool 1: down 10,10", "tool 1: move 20,10", "tool 1: up 20,10",
                                             "tool 1: OnEnterOverride"}));
}

TEST_F(ScenePlanningToolManagerTest, MovesWithinThreePixelsOfTheButtonDownAreDropped)
{
    Send(DT_ToolManager::LeftButtonDown, UT_Point(10, 10));
    Send(DT_ToolManager::MouseMove, UT_Point(13, 10));
    Send(DT_ToolManager::MouseMove, UT_Point(10, 7));
    Send(DT_ToolManager::MouseMove, UT_Point(13, 11));
    // Once the pointer went beyond, every move counts, near ones too.
    Send(DT_ToolManager::MouseMove, UT_Point(11, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"tool 1: down 10,10", "tool 1: move 13,11", "tool 1: move 11,10"}));
}

TEST_F(ScenePlanningToolManagerTest, MessagesReachTheirHandlersExceptDuringPlayback)
{
    Send(DT_ToolManager::DoubleClick, UT_Point(1, 2));
    Send(DT_ToolManager::RightButtonUp, UT_Point(1, 2));
    EXPECT_TRUE(manager->OnKeyDown(PL_Keyboard::Key(Qt::Key_A), false, UT_String()));
    manager->OnInteractivePlaybackStart();
    EXPECT_FALSE(Send(DT_ToolManager::LeftButtonDown, UT_Point(1, 2)));
    manager->OnInteractivePlaybackStop();
    EXPECT_EQ(log, (std::vector<std::string>{"tool 1: double", "tool 1: right up", "tool 1: key"}));
}

TEST_F(ScenePlanningToolManagerTest, AThrowingToolIsReportedAndResetSoTemporaryToolsStillWork)
{
    RecordingTool& select = Recorder(Manager::kSelect);
    select.dragOnDown = true;
    select.interactive = true;
    select.throwOnDown = true;
    EXPECT_TRUE(Send(DT_ToolManager::LeftButtonDown, UT_Point(4, 4)));
    EXPECT_FALSE(select.InInteractiveMode());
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
        manager->SelectTool(c.tool);
        bool motion = false, scale = false, rotation = false, skew = true;
        manager->HintApplyOnFunction(motion, scale, rotation, skew);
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
    manager->CycleThroughToolGroupAndSelect(group);
    EXPECT_EQ(manager->GetCurrentToolID(), Manager::kZoom);
    manager->CycleThroughToolGroupAndSelect(group);
    EXPECT_EQ(manager->GetCurrentToolID(), Manager::kGrabber);
    manager->CycleThroughToolGroupAndSelect(group);
    EXPECT_EQ(manager->GetCurrentToolID(), Manager::kZoom);
    EXPECT_EQ(group.GetToolAt(-1), Manager::kGrabber);
}

TEST_F(ScenePlanningToolManagerTest, ToolCommandsChooseAndCheckTheirTool)
{
    manager->OnSceneZoomTool();
    GUT_CmdUI zoom;
    manager->OnUpdateSceneZoomTool(&zoom);
    GUT_CmdUI grabber;
    manager->OnUpdateSceneGrabberTool(&grabber);
    GUT_CmdUI rotate;
    manager->OnUpdateRotateTool(&rotate);
    EXPECT_EQ(manager->GetCurrentToolID(), Manager::kZoom);
    EXPECT_TRUE(zoom.IsOn());
    EXPECT_FALSE(grabber.IsOn());
    EXPECT_FALSE(rotate.IsEnabled());
    EXPECT_FALSE(manager->IsTransformToolCurrent());
    manager->OnTransformTool();
    EXPECT_TRUE(manager->IsTransformToolCurrent());
}

TEST_F(ScenePlanningToolManagerTest, ItIsAnActionTargetAndFollowsTheViewThatAsksForIt)
{
    EXPECT_EQ(GUT_ActionTargetList::GetInstance()->FindTarget("ScenePlanningToolManager"), manager.get());
    EXPECT_EQ(manager->GetCurrentView(), top.get());
    EXPECT_EQ(manager->GetToolContext().m_viewType, VL_View::TopView);
    EXPECT_EQ(manager->GetToolContext().m_grOps, &top->GetGrOps());
    top.reset();
    EXPECT_EQ(manager->GetCurrentView(), nullptr) << "a view that went is not kept";
}
