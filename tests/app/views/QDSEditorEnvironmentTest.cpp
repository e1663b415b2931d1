/*
 * Checks what an editor environment owns and when it lets go of it. The first test gives one
 * environment logging views and reads the order of their destruction from a shared log. The second
 * spreads two reference-counted tool managers over four environments and releases these one by
 * one, watching the deletion counters.
 */
#include "app/views/QDSEditorEnvironment.h"

#include "app/views/FakeDrawingToolManager.h"
#include "app/views/TestDrawingView.h"
#include "document/scene/VL_SceneViews.h"
#include "graphics/canvas/VL_View.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// View parameters and a canvas view that log their destruction, the view noting whether its parameters were
// still there.
struct Log
{
    std::vector<std::string> events;
    // Cleared by the parameters' destructor and read by the canvas view's, so a wrong order shows
    // in the event text as well as in the order of events.
    bool parametersAlive = true;
};

class LoggedDrawingView : public VL_DrawingView
{
public:
    explicit LoggedDrawingView(Log& log) : m_log(log) {}
    ~LoggedDrawingView() override
    {
        m_log.parametersAlive = false;
        m_log.events.push_back("parameters");
    }

private:
    Log& m_log;
};

class LoggedCanvasView : public TestDrawingView
{
public:
    explicit LoggedCanvasView(Log& log) : TestDrawingView(nullptr, "LoggedCanvasView"), m_log(log) {}
    ~LoggedCanvasView() override
    {
        m_log.events.push_back(m_log.parametersAlive ? "canvas view" : "canvas view after its parameters");
    }

private:
    Log& m_log;
};

} // namespace

TEST(QDSEditorEnvironment, OwnsItsViewsAndDeletesTheCanvasViewFirst)
{
    Log log;
    int managersDeleted = 0;
    // Both raw pointers pass to the environment, which deletes them; the test must not delete them
    // itself.
    auto* canvasView = new LoggedCanvasView(log);
    auto* parameters = new LoggedDrawingView(log);
    {
        QDSEditorEnvironment drawing(
            UT_String("Drawing"), SmPtr<DT_DrawingToolManagerInterface>(new FakeDrawingToolManager(&managersDeleted)),
            parameters, canvasView);
        EXPECT_EQ(drawing.GetCanvasView(), canvasView);
        EXPECT_EQ(drawing.GetViewParameters(), parameters);
        EXPECT_EQ(drawing.GetEditorWindow(), nullptr);
        EXPECT_EQ(drawing.GetScenePlanningToolManager(), nullptr);
        EXPECT_EQ(drawing.GetName(), UT_String("Drawing"));
        EXPECT_EQ(canvasView->GetEnvironment(), &drawing); // the view draws for the environment's parameters
        EXPECT_EQ(canvasView->GetViewParameters(), parameters);
        EXPECT_EQ(managersDeleted, 0);
    }
    // Comparing the whole list also catches a view deleted twice or not at all. With the
    // parameters gone first it would read "parameters", "canvas view after its parameters".
    EXPECT_EQ(log.events, (std::vector<std::string>{"canvas view", "parameters"}));
    EXPECT_EQ(managersDeleted, 1);
}

TEST(QDSEditorEnvironment, SharedToolManagersGoWithTheLastEnvironmentHoldingThem)
{
    int drawingDeleted = 0;
    int planningDeleted = 0;
    // Declared after the counters, so the environments are destroyed before the integers that the
    // managers' deletions are counted in.
    std::unique_ptr<QDSEditorEnvironment> drawing, camera, top, side;
    {
        // The builder's own references end with this scope.
        SmPtr<DT_DrawingToolManagerInterface> drawingTools(new FakeDrawingToolManager(&drawingDeleted));
        SmPtr<DT_ToolManager> planningTools(new FakeScenePlanningToolManager(&planningDeleted));
        // This environment gets no planning tools, which is why its planning manager is null below
        // and why it plays no part in the planning count.
        drawing =
            std::make_unique<QDSEditorEnvironment>(UT_String("Drawing"), drawingTools, new VL_DrawingView, nullptr);
        camera = std::make_unique<QDSEditorEnvironment>(UT_String("Camera"), drawingTools, planningTools,
                                                        new VL_CameraView, nullptr);
        top = std::make_unique<QDSEditorEnvironment>(UT_String("Top"), drawingTools, planningTools, new VL_TopView,
                                                     nullptr);
        side = std::make_unique<QDSEditorEnvironment>(UT_String("Side"), drawingTools, planningTools, new VL_SideView,
                                                      nullptr);
    }
    EXPECT_EQ(drawing->GetDrawingToolManager(), camera->GetDrawingToolManager());
    EXPECT_EQ(drawing->GetScenePlanningToolManager(), nullptr);
    EXPECT_EQ(camera->GetScenePlanningToolManager(), side->GetScenePlanningToolManager());
    EXPECT_EQ(top->GetViewParameters()->GetViewType(), VL_View::TopView);
    EXPECT_EQ(side->GetViewParameters()->GetViewType(), VL_View::SideView);

    camera.reset();
    top.reset();
    // The side environment still holds the planning tools, so releasing two of their three holders
    // deletes nothing.
    EXPECT_EQ(planningDeleted, 0);
    side.reset(); // the last scene environment
    EXPECT_EQ(planningDeleted, 1);
    // The drawing environment is now the one holder left of the drawing tools.
    EXPECT_EQ(drawingDeleted, 0);
    drawing.reset(); // the last of the four
    EXPECT_EQ(drawingDeleted, 1);
    // Still one: releasing the drawing environment must not delete the planning tools a second
    // time.
    EXPECT_EQ(planningDeleted, 1);
}
