/*
 * Feeds the tool manager the messages a user's keys and mouse would cause and reads the outcome
 * back from the top view's offset and zoom step. Each test gets the hand or the zoom tool, either
 * by calling the manager's command or by holding space, then compares the view state before and
 * after a gesture. WorldAt() turns a pixel into a world point, which shows whether a point stayed
 * put while the view moved beneath the pointer.
 */
#include "app/sceneplanning/support/ScenePlanningFixture.h"

#include "graphics/canvas/VL_View.h"

#include <gtest/gtest.h>

using namespace sceneplanning_test;

namespace {

// The real hand and zoom tools in the top view.
class ScenePlanningNavigationTest : public ScenePlanningFixture
{
protected:
    void SetUp() override
    {
        topView.SetViewOffset(0.0, 0.0);
        Build();
    }

    GR_Point2d Offset() const { return topView.GetViewOffset(); }
    int ZoomStep() const { return topView.GetCurrentViewPoint().m_zoomStep; }

    // The world point under a device point of the top view.
    GR_Point2d WorldAt(UT_Point point)
    {
        // The ops are set up again from the view on each call, so a point read after a pan or zoom
        // is converted with the view as it then stands, not as it was before the gesture.
        topView.SetupGraphicOps(top->GetGrOps(), 0);
        GR_Point2d world;
        top->GetGrOps().DeviceToWorld(point, world);
        return world;
    }
};

} // namespace

TEST_F(ScenePlanningNavigationTest, EachArrowKeyPansAQuarterOfTheView)
{
    manager->OnSceneGrabberTool();
    struct Case
    {
        int key;
        double dx, dy;
    };
    // Up and Left change the offset with opposite signs: Up takes 0.25 off y, Left adds 0.25 to x.
    // Key_A pans nothing, yet OnKeyDown() must still return true for it.
    for (Case const& c : {Case{Qt::Key_Up, 0.0, -0.25}, Case{Qt::Key_Down, 0.0, 0.25}, Case{Qt::Key_Left, 0.25, 0.0},
                          Case{Qt::Key_Right, -0.25, 0.0}, Case{Qt::Key_A, 0.0, 0.0}}) {
        // Read anew on each pass because the pans add up; each case checks only its own change.
        GR_Point2d const before = Offset();
        EXPECT_TRUE(manager->OnKeyDown(PL_Keyboard::Key(c.key), false, UT_String()));
        EXPECT_NEAR(Offset().x - before.x, c.dx, 1e-9) << c.key;
        EXPECT_NEAR(Offset().y - before.y, c.dy, 1e-9) << c.key;
    }
}

TEST_F(ScenePlanningNavigationTest, AHandDragKeepsTheGrabbedPointUnderThePointer)
{
    manager->OnSceneGrabberTool();
    // Taken before the press, while the view has not moved yet.
    GR_Point2d const grabbed = WorldAt(UT_Point(10, 10));
    Send(DT_ToolManager::LeftButtonDown, UT_Point(10, 10));
    EXPECT_EQ(manager->GetCurrentTool()->GetInteractiveCursor(manager->GetToolContext(), UT_Point()),
              SP_CanvasGrabberTool::s_closedHandCursor);
    // Two moves show that steps are not counted twice. The pointer travels 15 by 8 pixels in all;
    // adding the full distance from the press at each move would pan by 25 by 14.
    Send(DT_ToolManager::MouseMove, UT_Point(20, 16));
    Send(DT_ToolManager::MouseMove, UT_Point(25, 18));
    Send(DT_ToolManager::LeftButtonUp, UT_Point(25, 18));
    GR_Point2d const under = WorldAt(UT_Point(25, 18));
    EXPECT_NEAR(under.x, grabbed.x, 0.01);
    EXPECT_NEAR(under.y, grabbed.y, 0.01);
    EXPECT_FALSE(manager->GetCurrentTool()->InInteractiveMode());
}

TEST_F(ScenePlanningNavigationTest, WithSpaceHeldADragPansAndTheChosenToolComesBack)
{
    keys.space = true;
    GR_Point2d const before = Offset();
    Send(DT_ToolManager::LeftButtonDown, UT_Point(10, 10));
    EXPECT_EQ(manager->GetCurrentTool(), manager->GetTool(Manager::kGrabber));
    Send(DT_ToolManager::MouseMove, UT_Point(30, 10));
    // Space is let go before the button, so the drag has to finish as a pan and the tool may
    // change back only at the button's release. No tool is chosen in this test, so the one to
    // return is kSelect, current since the set-up.
    keys.space = false;
    Send(DT_ToolManager::LeftButtonUp, UT_Point(30, 10));
    EXPECT_GT(Offset().x, before.x);
    EXPECT_EQ(manager->GetCurrentTool(), manager->GetTool(Manager::kSelect));
}

TEST_F(ScenePlanningNavigationTest, ZoomClicksStepAboutTheClickedPoint)
{
    manager->OnSceneZoomTool();
    struct Case
    {
        Qt::KeyboardModifiers modifiers;
        UT_Point up;
        int steps;
    };
    // A drag of exactly 24 pixels is still a click; Option zooms out.
    for (Case const& c : {Case{Qt::NoModifier, UT_Point(10, 10), 1}, Case{Qt::NoModifier, UT_Point(34, 34), 1},
                          Case{Qt::AltModifier, UT_Point(10, 10), -1}}) {
        int const before = ZoomStep();
        GR_Point2d const fixed = WorldAt(UT_Point(10, 10));
        PL_Keyboard::Flags const flags(c.modifiers);
        Send(DT_ToolManager::LeftButtonDown, UT_Point(10, 10), flags);
        Send(DT_ToolManager::LeftButtonUp, c.up, flags);
        EXPECT_EQ(ZoomStep() - before, c.steps) << c.up.x;
        // Only a release on the pressed pixel is checked for a fixed point; the case released at
        // (34, 34) checks the step alone.
        if (c.up.x == 10) {
            GR_Point2d const after = WorldAt(UT_Point(10, 10));
            EXPECT_NEAR(after.x, fixed.x, 1e-3);
            EXPECT_NEAR(after.y, fixed.y, 1e-3);
        }
    }
}

TEST_F(ScenePlanningNavigationTest, AnOptionPressedAfterTheButtonDownZoomsOutOnRelease)
{
    manager->OnSceneZoomTool();
    int const before = ZoomStep();
    // The press carries no modifier and the release carries Alt, so a step of -1 proves that the
    // direction is read at the release.
    Send(DT_ToolManager::LeftButtonDown, UT_Point(10, 10));
    Send(DT_ToolManager::LeftButtonUp, UT_Point(10, 10), PL_Keyboard::Flags(Qt::AltModifier));
    EXPECT_EQ(ZoomStep(), before - 1);
}

TEST_F(ScenePlanningNavigationTest, ADoubleClickZoomsOneMoreStep)
{
    manager->OnSceneZoomTool();
    int const before = ZoomStep();
    Send(DT_ToolManager::LeftButtonDown, UT_Point(10, 10));
    Send(DT_ToolManager::LeftButtonUp, UT_Point(10, 10));
    // The first press and release give one step and the double click a second, hence + 2.
    Send(DT_ToolManager::DoubleClick, UT_Point(10, 10));
    EXPECT_EQ(ZoomStep(), before + 2);
}

TEST_F(ScenePlanningNavigationTest, ADragBeyondTwentyFourPixelsZoomsToTheRectangle)
{
    manager->OnSceneZoomTool();
    int const before = ZoomStep();
    Send(DT_ToolManager::LeftButtonDown, UT_Point(2, 2));
    // The drag is 26 pixels wide but only 18 high, so passing 24 on one axis is enough to make it
    // a rectangle.
    Send(DT_ToolManager::MouseMove, UT_Point(28, 20));
    EXPECT_TRUE(manager->GetCurrentTool()->InInteractiveMode());
    Send(DT_ToolManager::LeftButtonUp, UT_Point(28, 20));
    EXPECT_FALSE(manager->GetCurrentTool()->InInteractiveMode());
    EXPECT_GT(ZoomStep(), before) << "a smaller rectangle than the view zooms in";
}

TEST_F(ScenePlanningNavigationTest, TheShellsZoomAndHandCommandsReachTheManager)
{
    // Called by name, as a signal or shell would reach them: a renamed method would still compile
    // here and show only as a wrong tool ID.
    QMetaObject::invokeMethod(manager.get(), "OnSceneZoomTool");
    EXPECT_EQ(manager->GetCurrentToolID(), Manager::kZoom);
    QMetaObject::invokeMethod(manager.get(), "OnSceneGrabberTool");
    EXPECT_EQ(manager->GetCurrentToolID(), Manager::kGrabber);
    EXPECT_TRUE(manager->IsCurrentToolManager());
}
