/*
 * Checks which object a pick in a scene view hands to the tool and what the tool is then told. A
 * test fills pickables with positions and maker functions, redraws so that the picking image holds
 * them, and picks through the manager or the view. The recording tool writes what it receives to
 * log, which is compared as a whole and so must be cleared between two picks. Other tests question
 * the picking objects directly, without an image.
 */
#include "app/sceneplanning/support/ScenePlanningFixture.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace sceneplanning_test;

namespace {

class ScenePlanningPickingTest : public ScenePlanningFixture
{
protected:
    void SetUp() override
    {
        RecordUnder({Manager::kSelect, Manager::kTransform});
        Build();
    }

    RecordingTool& Select() { return Recorder(Manager::kSelect); }

    // The picking objects of the table, made afresh for every picking pass.
    static SP_PickableObject* Path()
    {
        // The levels are null because no test here reads one back. A test that calls a maker
        // itself owns the result and holds it in a unique_ptr.
        return new SP_PickablePegLevelObj(nullptr, SP_PickablePegLevelObj::eMotionPath);
    }
    static SP_PickableObject* FramePoint() { return new SP_PickableFramePointObj(nullptr, 4, nullptr); }
    static SP_PickableObject* SplinePoint() { return new SP_PickableSplinePointObj(nullptr, 2); }
    static SP_PickableObject* Handle() { return new SP_PickableHandle(5); }
    static SP_PickableObject* Camera() { return new SP_PickableCameraLevelObj(nullptr); }
    static SP_PickableObject* Ghost() { return new SP_PickableGhostSpline(nullptr, nullptr); }
};

} // namespace

TEST_F(ScenePlanningPickingTest, PrioritiesFollowTheTable)
{
    struct Case
    {
        SP_PickableObject* (*make)();
        int priority;
    };
    // The greater number wins: with tolerance, a path (2) two pixels away beats a handle (1) right
    // under the pointer, as the next test shows.
    for (Case const& c :
         {Case{Handle, 1}, Case{Camera, 1}, Case{Ghost, 1}, Case{Path, 2}, Case{SplinePoint, 3}, Case{FramePoint, 3}}) {
        std::unique_ptr<SP_PickableObject> const object(c.make());
        SP_PickableObject const& picked = *object;
        EXPECT_EQ(picked.GetPriority(), c.priority) << typeid(picked).name();
    }
}

TEST_F(ScenePlanningPickingTest, AFramePointBesideAPathWinsTheExtendedPick)
{
    // All three lie on row 20: the path under the first pick, the frame point one pixel to its
    // right, the handle two pixels to its left.
    pickables = {{20, 20, Path}, {21, 20, FramePoint}, {18, 20, Handle}};
    Redraw();
    manager->PerformPicking(manager->GetToolContext(), &Select(), UT_Point(20, 20), true);
    // A point of a path counts as its peg for a tool that says nothing more.
    EXPECT_EQ(log, (std::vector<std::string>{"tool 1: peg", "tool 1: notify"}));

    log.clear();
    manager->PerformPicking(manager->GetToolContext(), &Select(), UT_Point(18, 20), true);
    EXPECT_EQ(log, (std::vector<std::string>{"tool 1: peg", "tool 1: notify"}))
        << "the nearby path outranks the handle";

    log.clear();
    // Without tolerance just the pixel asked for counts, so the handle at 18,20 is found although
    // the path has the higher priority.
    manager->PerformPicking(manager->GetToolContext(), &Select(), UT_Point(18, 20), false);
    EXPECT_EQ(log, (std::vector<std::string>{"tool 1: handle 5", "tool 1: notify"})) << "without tolerance";
}

TEST_F(ScenePlanningPickingTest, NothingAroundEmptiesTheToolsSelection)
{
    pickables = {{5, 5, Camera}};
    Redraw();
    // The pick lies 25 pixels from the camera in both directions, out of reach even with
    // tolerance. The tool still hears of it: its selection is emptied and it is notified.
    manager->PerformPicking(manager->GetToolContext(), &Select(), UT_Point(30, 30), true);
    EXPECT_EQ(log, (std::vector<std::string>{"tool 1: empty", "tool 1: notify"}));
    log.clear();
    manager->PerformPicking(manager->GetToolContext(), &Select(), UT_Point(5, 5), true);
    EXPECT_EQ(log, (std::vector<std::string>{"tool 1: camera", "tool 1: notify"}));
}

TEST_F(ScenePlanningPickingTest, OnlyAToolThatTakesGhostPathsSelectsThemOrShowsTheirCursor)
{
    std::unique_ptr<SP_PickableObject> const ghost(Ghost());
    // Logs nothing while the tool takes no ghosts; the single entry expected further down proves
    // it.
    ghost->PerformSelection(&Select());
    EXPECT_EQ(ghost->GetHoverCursor(&Select()), 1);
    Select().selectsGhosts = true;
    ghost->PerformSelection(&Select());
    EXPECT_EQ(ghost->GetHoverCursor(&Select()), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"tool 1: ghost"}));
    // Without a tool nothing happens and the cursor is the arrow.
    ghost->PerformSelection(nullptr);
    EXPECT_EQ(ghost->GetHoverCursor(nullptr), 1);
}

TEST_F(ScenePlanningPickingTest, TheHoverCursorOfABaseToolIsTheArrowEverywhere)
{
    SP_CanvasZoomTool zoom;
    SP_CanvasGrabberTool hand;
    for (auto make : {Path, FramePoint, SplinePoint, Handle, Camera, Ghost}) {
        std::unique_ptr<SP_PickableObject> const object(make());
        SP_PickableObject const& picked = *object;
        EXPECT_EQ(object->GetHoverCursor(&zoom), 1) << typeid(picked).name();
    }
    // The hand shows its own cursor over every object, open until it grabs.
    EXPECT_EQ(hand.GetCursor(manager->GetToolContext(), nullptr), SP_CanvasGrabberTool::s_openHandCursor);
}

TEST_F(ScenePlanningPickingTest, ThePickingImageStaysAsItIsWhileTheToolIsInteractive)
{
    // The return value tells whether the image was rebuilt: refused during an interaction, done
    // once it has ended.
    Select().interactive = true;
    EXPECT_FALSE(manager->BuildPickingCanvas(top.get()));
    Select().interactive = false;
    EXPECT_TRUE(manager->BuildPickingCanvas(top.get()));
}

// A change of the scene invalidates the view long before the canvas draws again: a press in between must pick from
// the scene as it is, not from the image of the last frame.
TEST_F(ScenePlanningPickingTest, APressAfterASceneChangePicksFromTheChangedSceneBeforeTheRepaint)
{
    pickables = {{5, 5, Camera}};
    Redraw();
    ASSERT_NE(top->PerformPicking(UT_Point(5, 5), false), nullptr);
    int const draws = top->GetVisualCanvas()->GetDrawCounter();

    pickables = {{30, 30, Camera}};
    // No Redraw follows, so the view has to renew its picking image within the next pick.
    top->InvalidateCanvas();
    EXPECT_EQ(top->PerformPicking(UT_Point(5, 5), false), nullptr) << "picked from the scene before the change";
    EXPECT_NE(top->PerformPicking(UT_Point(30, 30), false), nullptr);
    EXPECT_EQ(top->GetVisualCanvas()->GetDrawCounter(), draws) << "the visual frame was not drawn in between";
}
