// The pivot a user moves with the transform tool comes back with Undo and goes again with Redo, and the camera view
// draws it where it stands each time, without waiting for the current frame to change.
#include "JourneyApp.h"
#include "ScenePlanningJourneySupport.h"

#include "app/sceneplanning/SP_CanvasTransformTool.h"
#include "app/sceneplanning/SP_ScenePlanningToolManager.h"
#include "app/views/QDSEditorEnvironment.h"

#include <QWidget>

namespace pivot_undo_journey {

using scene_keyframe_journey::HandleAt;
using scene_keyframe_journey::OnCanvas;

// The pivot marker's blue, well apart from the ink, the paper, the box's handles and the red of the peg's own mark.
bool IsPivotColour(QColor const& colour)
{
    return colour.blue() > 180 && colour.red() < 90 && colour.green() < 120;
}

int PivotPixelsAround(QImage const& shot, QPoint const& point)
{
    return JourneyApp::Count(shot, QRect(point - QPoint(6, 6), QSize(13, 13)), IsPivotColour);
}

// The camera view shows the pivot marker at the point and none at the other.
std::function<bool(QImage const&)> ShowsPivotAt(QPoint const& at, QPoint const& notAt)
{
    return [at, notAt](QImage const& shot) {
        return PivotPixelsAround(shot, at) >= 4 && PivotPixelsAround(shot, notAt) == 0;
    };
}

} // namespace pivot_undo_journey

TEST_F(Journey, UndoAndRedoOfAPivotMoveRedrawThePivotWhereItStands)
{
    using namespace pivot_undo_journey;
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    for (double y : {0.47, 0.5, 0.53})
        app.Drag(canvas, JourneyApp::Line(JourneyApp::At(canvas, 0.42, y), JourneyApp::At(canvas, 0.58, y)));
    ASSERT_NE(scene_keyframe_journey::HangTheDrawingOnThePeg(app), nullptr);
    QWidget* camera = scene_planning_journey::OpenEditor(app, JourneyApp::kCamera, "Show Camera View");
    ASSERT_NE(camera, nullptr);
    QRect const bar = scene_keyframe_journey::StrokeIn(app, camera, "bar");

    app.ChooseTool("transformTool");
    auto* planning = dynamic_cast<SP_ScenePlanningToolManager*>(
        app.Application().GetEditorEnvironment(JourneyApp::kCamera)->GetScenePlanningToolManager());
    ASSERT_NE(planning, nullptr);
    auto* transform = dynamic_cast<SP_CanvasTransformTool*>(planning->GetCurrentTool());
    ASSERT_NE(transform, nullptr) << "the transform tool is not current";
    app.Click(camera, bar.center());
    QPoint first;
    ASSERT_TRUE(JourneyApp::Settle([&] {
        app.Hover(camera, JourneyApp::At(camera, 0.1, 0.1));
        first = OnCanvas(camera, transform->GetWorldPivot());
        return !transform->GetBoundingBox().IsEmpty() && HandleAt(camera, first) == SP_CanvasTransformTool::kPivot;
    })) << "the camera view shows no pivot on the chosen peg";
    // Well off the bar, where nothing else of the tool is drawn.
    QPoint const moved = bar.topLeft() + QPoint(-bar.width() / 4, -40);
    app.Drag(camera, JourneyApp::Line(first, moved));
    ASSERT_TRUE(JourneyApp::Settle([&] { return !transform->InInteractiveMode(); }));
    app.Hover(camera, JourneyApp::At(camera, 0.05, 0.05));
    QImage shot;
    EXPECT_TRUE(app.ShowsSoon(camera, ShowsPivotAt(moved, first), &shot)) << "the dragged pivot does not show";
    JourneyApp::Keep(shot, QStringLiteral("moved"));

    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_TRUE(app.ShowsSoon(camera, ShowsPivotAt(first, moved), &shot))
        << "after Undo the camera view does not draw the pivot back at its first place";
    JourneyApp::Keep(shot, QStringLiteral("undone"));
    EXPECT_EQ(HandleAt(camera, first), SP_CanvasTransformTool::kPivot) << "a press at the first place misses it";

    app.ChooseMenu({"Edit", "Redo"});
    EXPECT_TRUE(app.ShowsSoon(camera, ShowsPivotAt(moved, first), &shot))
        << "after Redo the camera view does not draw the pivot at its moved place";
    JourneyApp::Keep(shot, QStringLiteral("redone"));
}
