// The transform tool of the camera view, as a user meets it: the peg a drawing hangs on is chosen with the tool, a
// corner handle dragged with Shift doubles the drawing about the pivot in one undo step, the arrow keys nudge it as
// one more, and the saved project shows the drawing twice as large again. A press inside the box, off the ink, grabs
// the selection as a whole.
#include "JourneyApp.h"
#include "MovieExportSupport.h"
#include "ScenePlanningJourneySupport.h"

#include "app/sceneplanning/SP_CanvasRotateTool.h"
#include "app/sceneplanning/SP_CanvasTransformTool.h"
#include "app/sceneplanning/SP_ScenePlanningToolManager.h"
#include "app/shell/QDSDocument.h"
#include "app/views/CSceneView.h"
#include "app/views/QDSCanvasImplementation.h"
#include "app/views/QDSEditorEnvironment.h"
#include "document/commands/DC_InteractiveRotateCommand.h"
#include "document/planning/SP_PickableObjects.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/files/PL_FileSpec.h"
#include "graphics/canvas/VL_View.h"

#include <QTest>
#include <QWidget>

#include <cmath>

namespace scene_keyframe_journey {

CSceneView* SceneViewOf(QWidget* canvas)
{
    auto* implementation = dynamic_cast<QDSCanvasImplementation*>(canvas);
    return implementation ? dynamic_cast<CSceneView*>(implementation->GetCanvasView()) : nullptr;
}

int HandleAt(QWidget* canvas, QPoint const& point)
{
    CSceneView* view = SceneViewOf(canvas);
    auto* handle =
        view ? dynamic_cast<SP_PickableHandle*>(view->PerformPicking(UT_Point(point.x(), point.y()), false)) : nullptr;
    return handle ? handle->GetHandle() : -2;
}

} // namespace scene_keyframe_journey

namespace transform_tool_journey {

using scene_keyframe_journey::HandleAt;
using scene_keyframe_journey::OnCanvas;
using scene_keyframe_journey::SceneViewOf;
using scene_keyframe_journey::StrokeIn;

// The world box corner on the right and top of the transform box.
VS_Vector RightTop(SP_CanvasTransformTool const& tool)
{
    GR_Box2d const& box = tool.GetBoundingBox();
    return VS_Vector(static_cast<float>(box.GetMax().x), static_cast<float>(box.GetMax().y),
                     static_cast<float>(tool.GetBoxDepth()));
}

// Strokes across the middle of the drawing canvas, at the offsets in hundredths of its height, hung on the project's
// peg; the camera view opened on them.
QWidget* HungStrokesInTheCameraView(JourneyApp& app, std::initializer_list<int> offsets)
{
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    for (int offset : offsets)
        app.Drag(canvas, JourneyApp::Line(JourneyApp::At(canvas, 0.42, 0.5 + offset / 100.0),
                                          JourneyApp::At(canvas, 0.58, 0.5 + offset / 100.0)));
    if (scene_keyframe_journey::HangTheDrawingOnThePeg(app) == nullptr)
        return nullptr;
    return scene_planning_journey::OpenEditor(app, JourneyApp::kCamera, "Show Camera View");
}

// The camera view's tool manager.
SP_ScenePlanningToolManager* PlanningTools(JourneyApp& app)
{
    return dynamic_cast<SP_ScenePlanningToolManager*>(
        app.Application().GetEditorEnvironment(JourneyApp::kCamera)->GetScenePlanningToolManager());
}

// The transform tool chosen from the tool bar, once it is the camera view's current tool.
SP_CanvasTransformTool* ChooseTransformTool(JourneyApp& app)
{
    app.ChooseTool("transformTool");
    SP_ScenePlanningToolManager* planning = PlanningTools(app);
    return planning ? dynamic_cast<SP_CanvasTransformTool*>(planning->GetCurrentTool()) : nullptr;
}

} // namespace transform_tool_journey

TEST_F(Journey, TheTransformToolDoublesADrawingAboutThePivotWithAShiftCornerDrag)
{
    using namespace transform_tool_journey;
    app.Start();
    QWidget* camera = HungStrokesInTheCameraView(app, {-3, 0, 3});
    ASSERT_NE(camera, nullptr);
    AS_PegLevelObj* peg = AS_GlobalCellIteratorObservable.GetCurrentPegLevelPtr();
    ASSERT_NE(peg, nullptr);
    QRect const before = StrokeIn(app, camera, "before");

    SP_CanvasTransformTool* tool = ChooseTransformTool(app);
    ASSERT_NE(tool, nullptr) << "the transform tool is not current";
    // A click on the drawing selects its peg; the box with its handles comes around the drawing.
    app.Click(camera, before.center());
    QPoint corner;
    ASSERT_TRUE(JourneyApp::Settle([&] {
        app.Hover(camera, JourneyApp::At(camera, 0.1, 0.1));
        if (tool->GetBoundingBox().IsEmpty())
            return false;
        corner = OnCanvas(camera, RightTop(*tool));
        return HandleAt(camera, corner) == SP_CanvasTransformTool::kCornerScale;
    })) << "the camera view shows no corner handle around the drawing";
    QPoint const pivot = OnCanvas(camera, tool->GetWorldPivot());
    EXPECT_TRUE(before.contains(pivot)) << "the pivot is not on the drawing";

    UT_UndoRedoManager& history = *app.Application().GetWorkingDoc()->GetAnimationSet()->GetUndoRedoManager();
    std::size_t const undos = history.GetUndoCount();
    QPoint const doubled = pivot + 2 * (corner - pivot);
    app.Drag(camera, JourneyApp::Line(corner, doubled), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_TRUE(JourneyApp::Settle([&] { return !tool->InInteractiveMode(); }));
    EXPECT_EQ(history.GetUndoCount(), undos + 1) << "the drag is not one undo step";
    // The box and its handles show around the drawing while the tool is chosen.
    EXPECT_GT(StrokeIn(app, camera, "doubled").width(), 3 * before.width() / 2);

    // Two presses of Up before the key goes up: one more step, which Undo takes back.
    app.Activate(camera);
    C3DPoint const placed = peg->GetPegMotionPathValueAt(0);
    QTest::keyPress(camera, Qt::Key_Up);
    QTest::keyPress(camera, Qt::Key_Up);
    QTest::keyRelease(camera, Qt::Key_Up);
    EXPECT_EQ(history.GetUndoCount(), undos + 2) << "the nudge is not one undo step";
    C3DPoint const nudged = peg->GetPegMotionPathValueAt(0);
    // Each Up moves five units at zoom 1, fewer the closer the view is.
    VL_View const* parameters = SceneViewOf(camera)->GetViewParameters();
    ASSERT_NE(parameters, nullptr);
    EXPECT_NEAR(nudged.GetY() - placed.GetY(), 2 * 5.0 / parameters->GetCurrentZoomFactor(), 0.01)
        << "two presses of Up did not move the peg up twice the step";
    EXPECT_NEAR(nudged.GetX(), placed.GetX(), 1e-3);
    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_NEAR(peg->GetPegMotionPathValueAt(0).GetY(), placed.GetY(), 1e-3) << "Undo did not take the nudge back";

    app.AnswerFileDialog(app.HomeFile("Transformed"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Transformed.qdpd").GetUTF8Path()});
    camera = scene_planning_journey::OpenEditor(app, JourneyApp::kCamera, "Show Camera View");
    ASSERT_NE(camera, nullptr);
    QRect const reopened = StrokeIn(app, camera, "reopened");
    EXPECT_NEAR(reopened.width(), 2 * before.width(), 0.1 * before.width() + 4);
    EXPECT_NEAR(reopened.height(), 2 * before.height(), 0.15 * before.height() + 4);
    // About the pivot: each side twice as far from it as before.
    EXPECT_NEAR(reopened.left() - pivot.x(), 2 * (before.left() - pivot.x()), 6);
    EXPECT_NEAR(reopened.right() - pivot.x(), 2 * (before.right() - pivot.x()), 6);
    EXPECT_NEAR(reopened.top() - pivot.y(), 2 * (before.top() - pivot.y()), 6);
}

// A drawing of two strokes, their peg chosen with the transform tool: a press inside the box between the strokes,
// off the ink, and a drag to the right by a third of the drawing's width move the peg and its drawing as one undo
// step.
TEST_F(Journey, ADragInsideTheTransformBoxOffTheInkMovesThePeg)
{
    using namespace transform_tool_journey;
    app.Start();
    QWidget* camera = HungStrokesInTheCameraView(app, {-6, 6});
    ASSERT_NE(camera, nullptr);
    AS_PegLevelObj* peg = AS_GlobalCellIteratorObservable.GetCurrentPegLevelPtr();
    ASSERT_NE(peg, nullptr);
    QRect const before = StrokeIn(app, camera, "before");

    SP_CanvasTransformTool* tool = ChooseTransformTool(app);
    ASSERT_NE(tool, nullptr) << "the transform tool is not current";
    // A click on the upper stroke chooses the peg.
    app.Click(camera, QPoint(before.left() + before.width() / 4, before.top() + 1));
    ASSERT_TRUE(JourneyApp::Settle([&] { return !tool->GetBoundingBox().IsEmpty(); })) << "no box came";

    // Between the strokes, away from the pivot marker in the middle: inside the box, on no ink.
    QPoint const inside(before.left() + before.width() / 4, before.center().y());
    ASSERT_EQ(JourneyApp::Count(app.Shot(camera), QRect(inside - QPoint(4, 4), QSize(9, 9)), JourneyApp::IsInk), 0)
        << "the press would land on the ink";
    UT_UndoRedoManager& history = *app.Application().GetWorkingDoc()->GetAnimationSet()->GetUndoRedoManager();
    std::size_t const undos = history.GetUndoCount();
    float const placed = peg->GetPegMotionPathValueAt(0).GetX();
    // Less than half the drawing's width: the peg's path, which shows from the old pivot to the new, stays between
    // the moved strokes, whatever the size of the view.
    QPoint const shift(before.width() / 3, 0);
    app.Drag(camera, JourneyApp::Line(inside, inside + shift));
    ASSERT_TRUE(JourneyApp::Settle([&] { return !tool->InInteractiveMode(); }));
    EXPECT_GT(peg->GetPegMotionPathValueAt(0).GetX(), placed + 1) << "the drag did not move the peg";
    EXPECT_EQ(history.GetUndoCount(), undos + 1) << "the move is not one undo step";
    EXPECT_FALSE(AS_GlobalCellIteratorObservable.IsEmptySelection()) << "the press dropped the selection";
    // A click far from the drawing lets the peg go, so that the box and the path leave the picture.
    app.Click(camera, JourneyApp::At(camera, 0.1, 0.1));
    ASSERT_TRUE(JourneyApp::Settle([] { return AS_GlobalCellIteratorObservable.IsEmptySelection(); }));
    QRect const moved = StrokeIn(app, camera, "moved");
    EXPECT_NEAR(moved.center().x(), before.center().x() + shift.x(), 4) << "the drawing did not follow the pointer";
    EXPECT_NEAR(moved.center().y(), before.center().y(), 2);

    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_NEAR(peg->GetPegMotionPathValueAt(0).GetX(), placed, 1e-3) << "Undo did not take the move back";
}

namespace pivot_journey {

using scene_keyframe_journey::OnCanvas;

// The bounds of the ink in a picture.
QRect InkBounds(QImage const& picture)
{
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (JourneyApp::IsInk(picture.pixelColor(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The first picture of the scene exported from File > Export as a QuickTime movie of that name.
QImage ExportedFirstPicture(JourneyApp& app, QString const& name)
{
    app.AnswerDialog(movie_export_support::MovieJourney_ExportQuietly(QStringLiteral("QuickTime Movie"), name));
    app.ChooseMenu(app.MenuPathOf("export"));
    EXPECT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    PL_FileSpec file;
    EXPECT_EQ(file.InitUserMoviesFolder(), 0);
    EXPECT_EQ(file.Add(UT_String((name + QStringLiteral(".mov")).toUtf8().constData())), 0);
    CAnimationSetObj const* project = app.Application().GetWorkingDoc()->GetAnimationSet();
    QImage const picture =
        movie_export_support::MovieJourney_FirstPicture(file, project->GetCameraWidth(), project->GetCameraHeight());
    JourneyApp::Keep(picture, name);
    return picture;
}

// Whether one corner of the box lies within the tolerance of the point.
bool HasCornerAt(QRect const& box, QPoint const& point, int tolerance)
{
    for (QPoint const corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
        if (std::abs(corner.x() - point.x()) <= tolerance && std::abs(corner.y() - point.y()) <= tolerance)
            return true;
    return false;
}

} // namespace pivot_journey

// A bar's peg chosen with the transform tool, its pivot dragged to the bar's top left corner; a quarter turn with
// the rotate tool then turns the bar about that corner: the corner stays where it was in the camera view and in the
// exported QuickTime movie.
TEST_F(Journey, TheRotateToolTurnsAboutThePivotTheTransformToolMoved)
{
    using namespace transform_tool_journey;
    using namespace pivot_journey;
    app.Start();
    QWidget* camera = HungStrokesInTheCameraView(app, {-3, 0, 3});
    ASSERT_NE(camera, nullptr);
    QRect const before = StrokeIn(app, camera, "bar");
    QRect const exportedBefore = InkBounds(ExportedFirstPicture(app, QStringLiteral("bar")));
    ASSERT_GT(exportedBefore.width(), 2 * exportedBefore.height()) << "the exported bar does not lie across";

    SP_CanvasTransformTool* transform = ChooseTransformTool(app);
    ASSERT_NE(transform, nullptr) << "the transform tool is not current";
    app.Click(camera, before.center());
    QPoint pivot;
    ASSERT_TRUE(JourneyApp::Settle([&] {
        app.Hover(camera, JourneyApp::At(camera, 0.1, 0.1));
        pivot = OnCanvas(camera, transform->GetWorldPivot());
        return !transform->GetBoundingBox().IsEmpty() && HandleAt(camera, pivot) == SP_CanvasTransformTool::kPivot;
    })) << "the camera view shows no pivot on the chosen peg";
    QPoint const corner = before.topLeft();
    app.Drag(camera, JourneyApp::Line(pivot, corner));
    ASSERT_TRUE(JourneyApp::Settle([&] { return !transform->InInteractiveMode(); }));

    app.ChooseTool("rotateTool");
    auto* rotate = dynamic_cast<SP_CanvasRotateTool*>(PlanningTools(app)->GetCurrentTool());
    ASSERT_NE(rotate, nullptr) << "the rotate tool is not current with the peg";
    app.Hover(camera, JourneyApp::At(camera, 0.1, 0.1));
    ASSERT_TRUE(JourneyApp::Settle([&] {
        DC_InteractiveRotateCommand const* command = rotate->GetCommand();
        return command != nullptr && command->GetLevelObj() != nullptr &&
               OnCanvas(camera, command->GetHandlePosition()) != OnCanvas(camera, command->GetPivotPosition());
    })) << "the camera view shows no rotation handle";
    QPoint const centre = OnCanvas(camera, rotate->GetCommand()->GetPivotPosition());
    EXPECT_LE((centre - corner).manhattanLength(), 4)
        << "the rotate tool's circle is centred at " << centre.x() << "," << centre.y() << ", not at the pivot "
        << corner.x() << "," << corner.y();
    QPoint const handle = OnCanvas(camera, rotate->GetCommand()->GetHandlePosition());
    QPoint const arm = handle - centre;
    app.Drag(camera, JourneyApp::Line(handle, centre + QPoint(arm.y(), -arm.x())));
    // The hand tool draws no circle or arm over the drawing.
    app.ChooseTool("sceneGrabberTool");
    QRect const turned = StrokeIn(app, camera, "turned");
    EXPECT_GT(turned.height(), 2 * turned.width()) << "the rotate tool did not turn the bar a quarter";
    EXPECT_TRUE(HasCornerAt(turned, corner, 5))
        << "the turned bar spans " << turned.left() << "," << turned.top() << " to " << turned.right() << ","
        << turned.bottom() << ": the corner " << corner.x() << "," << corner.y() << " moved";

    QRect const exportedTurned = InkBounds(ExportedFirstPicture(app, QStringLiteral("turned")));
    EXPECT_GT(exportedTurned.height(), 2 * exportedTurned.width()) << "the exported bar is not turned";
    EXPECT_TRUE(HasCornerAt(exportedTurned, exportedBefore.topLeft(), 4))
        << "the exported turned bar spans " << exportedTurned.left() << "," << exportedTurned.top() << " to "
        << exportedTurned.right() << "," << exportedTurned.bottom() << ": the corner " << exportedBefore.left() << ","
        << exportedBefore.top() << " moved";
}
