// The scene views' tools, as a user meets them: the top view shows the camera and a peg's path, the scene zoom tool
// enlarges them about a click, the held space bar pans, and the camera view shows the camera and the peg again in
// the saved project.
#include "JourneyApp.h"
#include "ScenePlanningJourneySupport.h"

#include "app/sceneplanning/SP_CanvasRotateTool.h"
#include "app/sceneplanning/SP_CanvasSkewTool.h"
#include "app/sceneplanning/SP_CanvasTransformTool.h"
#include "app/sceneplanning/SP_ScenePlanningToolManager.h"
#include "app/shell/QDSDocument.h"
#include "app/views/CSceneView.h"
#include "app/views/QDSCanvasImplementation.h"
#include "app/views/QDSEditorEnvironment.h"
#include "document/commands/DC_InteractiveRotateCommand.h"
#include "document/commands/DC_ScenePlanningSupport.h"
#include "document/motion/C3DFunctionPoint.h"
#include "document/motion/C3DInterpolation.h"
#include "document/motion/CCatmullCurve.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "graphics/context/CGraphicOps.h"
#include "uikit/resources/RM_CursorManager.h"
#include "uikit/widgets/UI_DragListBox.h"

#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace scene_planning_journey {

constexpr int kPegDuration = 10;

// The path of a current peg, a light blue-brown unlike the camera and the grid.
bool IsCurrentPath(QColor const& colour)
{
    return JourneyApp::IsNear(colour, QColor(190, 150, 80), 12);
}

// The camera's lines: a dark red-brown, in the top view as the frustum, in the camera view as the frame.
bool IsCameraLine(QColor const& colour)
{
    return colour.red() < 160 && colour.red() > colour.green() + 25 && colour.green() >= colour.blue();
}

// The ring on a peg's path at the current frame.
bool IsCurrentFrameRing(QColor const& colour)
{
    return JourneyApp::IsNear(colour, QColor(255, 0, 0), 40);
}

// The new project's peg, made current, on a straight path along X through the origin. No window edits a motion
// path yet, so the journey gives it one as the motion tool will.
AS_PegLevelObj* GivePegAPath(JourneyApp& app, double halfLength)
{
    CAnimationSetObj* project = app.Application().GetWorkingDoc()->GetAnimationSet();
    CDopeSheetObj* scene = project->GetCurrentDopeSheet();
    AS_PegLevelObj* peg = nullptr;
    for (std::size_t i = 0; i < scene->GetNumberOfLevel() && peg == nullptr; ++i)
        peg = dynamic_cast<AS_PegLevelObj*>(scene->GetLevelListElem(i).GetLevel());
    if (peg == nullptr)
        return nullptr;
    peg->SetPegDuration(kPegDuration);
    AS_CommonPegLevel::Attributes& motion = peg->GetPegCommon()->GetAttributes();
    motion.motionPath.Set(std::make_unique<C3DInterpolation>(0, C3DPoint(static_cast<float>(-halfLength), 0, 0),
                                                             kPegDuration - 1,
                                                             C3DPoint(static_cast<float>(halfLength), 0, 0), false));
    motion.motionPath.Get()->DiscretizeCurve(true);
    project->SetModified(true);
    AS_GlobalCellIteratorObservable.SetSelection(peg);
    AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{1, -1});
    return peg;
}

// Whether the widget shows the cursor of the number.
bool ShowsCursor(QWidget const* widget, RM_CursorManager::Cursor id)
{
    QCursor const* cursor = RM_CursorManager::Instance().GetCursor(id);
    return cursor != nullptr && widget->cursor().shape() == Qt::BitmapCursor &&
           widget->cursor().pixmap().toImage() == cursor->pixmap().toImage();
}

QWidget* OpenEditor(JourneyApp& app, std::size_t which, QString const& item)
{
    if (app.Canvas(which) == nullptr)
        app.ChooseMenu({"Window", item});
    EXPECT_TRUE(JourneyApp::Settle([&] { return app.Canvas(which) != nullptr; }))
        << item.toStdString() << " did not open";
    QWidget* canvas = app.Canvas(which);
    if (canvas == nullptr)
        return nullptr;
    // A window brought forward before the display has shown it goes behind the windows shown before it; the views'
    // checks read the screen.
    EXPECT_TRUE(JourneyApp::Settle([&] {
        QWindow* window = canvas->window()->windowHandle();
        return canvas->isVisible() && window != nullptr && window->isExposed();
    })) << item.toStdString()
        << " never showed";
    app.Activate(canvas);
    return canvas;
}

} // namespace scene_planning_journey

// The zoom and the pan are checked on the path: its ends move as the view does.
TEST_F(Journey, TheSceneViewsZoomPanAndShowTheCameraAndThePegsPath)
{
    using namespace scene_planning_journey;
    app.Start();
    ASSERT_NE(GivePegAPath(app, 2000.0), nullptr);
    QWidget* top = OpenEditor(app, JourneyApp::kTop, "Show Top View");
    ASSERT_NE(top, nullptr);
    // The scene editors share one manager, which the timeline asks which functions to key.
    auto* planning = dynamic_cast<SP_ScenePlanningToolManager*>(
        app.Application().GetEditorEnvironment(JourneyApp::kTop)->GetScenePlanningToolManager());
    ASSERT_NE(planning, nullptr);
    EXPECT_NE(planning->GetTimelineCommandHandler(), nullptr);
    QImage shot;
    ASSERT_TRUE(app.ShowsSoon(
        top, [](QImage const& picture) { return BoundsOf(picture, IsCurrentPath).width() > 100; }, &shot))
        << "the top view shows no path";
    JourneyApp::Keep(shot, "top");
    QRect const path = BoundsOf(shot, IsCurrentPath);
    EXPECT_LT(path.height(), 8) << "the path along X is not flat in the top view";
    EXPECT_GT(JourneyApp::Count(shot, QRect(0, 0, shot.width(), path.top() - 10), IsCameraLine), 40)
        << "the top view shows no camera";

    // One step in about the click, which stays where it is. Over the view the zoom tool shows its cursor.
    app.ChooseTool("sceneZoomTool");
    QPoint const click = JourneyApp::At(top, 0.6, 0.5);
    app.Hover(top, click);
    EXPECT_TRUE(JourneyApp::Settle([&] { return ShowsCursor(top, RM_CursorManager::ZoomIn); }, 2000))
        << "the top view does not show the zoom cursor";
    app.Click(top, click);
    QImage zoomed;
    QRect enlarged;
    EXPECT_TRUE(app.ShowsSoon(
        top,
        [&](QImage const& picture) {
            enlarged = BoundsOf(picture, IsCurrentPath);
            return enlarged.width() > path.width() + 20;
        },
        &zoomed))
        << "the zoom tool did not enlarge the scene";
    JourneyApp::Keep(zoomed, "zoomed");
    double const step = 4.0 / 3.0;
    EXPECT_NEAR(enlarged.right() - click.x(), (path.right() - click.x()) * step, 4.0);
    EXPECT_NEAR(enlarged.left() - click.x(), (path.left() - click.x()) * step, 4.0);

    // With Space held a drag of the zoom tool pans instead.
    QPoint const from = JourneyApp::At(top, 0.5, 0.5);
    QPoint const to = JourneyApp::At(top, 0.5, 0.3);
    QTest::keyPress(top, Qt::Key_Space);
    app.Drag(top, JourneyApp::Line(from, to));
    QTest::keyRelease(top, Qt::Key_Space);
    QImage panned;
    QRect moved;
    EXPECT_TRUE(app.ShowsSoon(
        top,
        [&](QImage const& picture) {
            moved = BoundsOf(picture, IsCurrentPath);
            return std::abs(moved.center().y() - (enlarged.center().y() + to.y() - from.y())) <= 2;
        },
        &panned))
        << "the drag with Space held did not pan the view with the pointer";
    JourneyApp::Keep(panned, "panned");
    EXPECT_NEAR(moved.left(), enlarged.left(), 2.0) << "the pan moved sideways";
    EXPECT_NEAR(moved.width(), enlarged.width(), 2.0) << "the pan zoomed";

    app.AnswerFileDialog(app.HomeFile("Pegged"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Pegged.qdpd").GetUTF8Path()});
    QWidget* camera = OpenEditor(app, JourneyApp::kCamera, "Show Camera View");
    ASSERT_NE(camera, nullptr);
    QImage reopened;
    EXPECT_TRUE(app.ShowsSoon(
        camera,
        [](QImage const& picture) {
            return JourneyApp::Count(picture, picture.rect(), IsCameraLine) > 200 &&
                   JourneyApp::Count(picture, picture.rect(), IsCurrentFrameRing) > 10;
        },
        &reopened))
        << "the reopened camera view does not show the camera frame and the peg";
    JourneyApp::Keep(reopened, "camera");
}

// ---- A peg keyed from the scene tool bar and turned with the rotate tool ----

namespace scene_keyframe_journey {

using scene_planning_journey::BoundsOf;
using scene_planning_journey::OpenEditor;

constexpr int kPegFrames = 20;

// The stroke's ink, not the camera's frame.
bool IsStroke(QColor const& colour)
{
    return JourneyApp::IsInk(colour) && !scene_planning_journey::IsCameraLine(colour);
}

// The bounds of the strokes: ink with more ink beside it. Where the thin lines of a peg's path and its frame ticks
// cross, their blend makes a lone pixel as dark as ink, as far from the drawing as the path reaches.
QRect StrokeBoundsOf(QImage const& shot)
{
    auto const stroke = [&shot](int x, int y) { return shot.valid(x, y) && IsStroke(shot.pixelColor(x, y)); };
    QRect bounds;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (!stroke(x, y))
                continue;
            int beside = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    beside += (dx != 0 || dy != 0) && stroke(x + dx, y + dy) ? 1 : 0;
            if (beside >= 2)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// No window hangs a level on a peg or stretches an exposure yet: the journey puts the drawing under the project's
// peg for twice ten frames and makes the peg current, as the timeline will.
AS_PegLevelObj* HangTheDrawingOnThePeg(JourneyApp& app)
{
    CAnimationSetObj* project = app.Application().GetWorkingDoc()->GetAnimationSet();
    CDopeSheetObj* scene = project->GetCurrentDopeSheet();
    AS_PegLevelObj* peg = nullptr;
    AS_DrawingLevelObj* drawing = nullptr;
    for (std::size_t i = 0; i < scene->GetNumberOfLevel(); ++i) {
        AS_DopeSheetLevelObj* level = scene->GetLevelListElem(i).GetLevel();
        if (peg == nullptr)
            peg = dynamic_cast<AS_PegLevelObj*>(level);
        if (drawing == nullptr)
            drawing = dynamic_cast<AS_DrawingLevelObj*>(level);
    }
    AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
    if (peg == nullptr || drawing == nullptr || order == nullptr)
        return nullptr;
    peg->SetPegDuration(kPegFrames);
    drawing->SetCellDrawingId(drawing->GetCellDrawingId(0), 0, kPegFrames);
    auto const indexOf = [order](AS_DopeSheetLevelObj* level) {
        return order->GetVisIdxFromLevelId(AS_COVisIdx::kAllLevelsGroup, level->GetLevelId()).GetIndex();
    };
    if (!order->ChangeParent(indexOf(drawing), indexOf(peg)))
        return nullptr;
    project->SetModified(true);
    AS_GlobalCellIteratorObservable.SetSelection(peg);
    AS_GlobalCellIteratorObservable.SetCurrentOnSelection();
    DC_ScenePlanning::Notify(project, peg, AS_DopeSheetUpdateData::kKeyFramesChanged);
    AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{1, -1});
    return peg;
}

// Element > Go to Next Frame once from its menu, then by its shortcut. Each step is waited for before the next key:
// on a loaded display a key pressed while the last step is still being drawn can reach the window before its focus
// does, and a lost step shows the scene at another frame.
void StepFrames(JourneyApp& app, int count)
{
    if (count <= 0)
        return;
    int const start = AS_GlobalCellIteratorObservable.GetCurrentFrame();
    auto const reached = [start](int steps) {
        return JourneyApp::Settle([&] { return AS_GlobalCellIteratorObservable.GetCurrentFrame() == start + steps; });
    };
    app.ChooseMenu({"Element", "Go to Next Frame"});
    ASSERT_TRUE(reached(1)) << "Go to Next Frame left the frame at "
                            << AS_GlobalCellIteratorObservable.GetCurrentFrame();
    for (int i = 1; i < count; ++i) {
        app.PressKeys(QKeySequence(Qt::Key_F));
        ASSERT_TRUE(reached(i + 1)) << "step " << i + 1 << " of " << count << " left the frame at "
                                    << AS_GlobalCellIteratorObservable.GetCurrentFrame();
    }
}

// The stroke's bounds in the camera view once it shows something of it.
QRect StrokeIn(JourneyApp& app, QWidget* camera, char const* label)
{
    QImage shot;
    EXPECT_TRUE(app.ShowsSoon(
        camera, [](QImage const& picture) { return StrokeBoundsOf(picture).width() > 10; }, &shot))
        << "the camera view shows no stroke at " << label;
    JourneyApp::Keep(shot, QString::fromUtf8(label));
    return StrokeBoundsOf(shot);
}

// Where a world point of the scene shows on the canvas widget.
QPoint OnCanvas(QWidget* canvas, VS_Vector const& world)
{
    auto* implementation = dynamic_cast<QDSCanvasImplementation*>(canvas);
    auto* view = implementation ? dynamic_cast<CSceneView*>(implementation->GetCanvasView()) : nullptr;
    if (view == nullptr)
        return QPoint(-1, -1);
    VS_Vector device;
    view->GetGrOps().WorldToDevice(world, device);
    return QPoint(static_cast<int>(std::lround(device.x)), static_cast<int>(std::lround(device.y)));
}

} // namespace scene_keyframe_journey

// Keys at frames 1 and 10 from the scene tool bar hold the peg still after frame 10; a quarter turn at frame 10 with
// the rotate tool turns the drawing under the peg between the keys, and the saved project shows it again.
TEST_F(Journey, APegKeyedFromTheSceneToolBarTurnsItsDrawingBetweenTheKeys)
{
    using namespace scene_keyframe_journey;
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    for (int offset : {-4, 0, 4})
        app.Drag(canvas, JourneyApp::Line(JourneyApp::At(canvas, 0.3, 0.5 + offset / 100.0),
                                          JourneyApp::At(canvas, 0.7, 0.5 + offset / 100.0)));
    ASSERT_NE(HangTheDrawingOnThePeg(app), nullptr);
    QWidget* camera = OpenEditor(app, JourneyApp::kCamera, "Show Camera View");
    ASSERT_NE(camera, nullptr);
    QRect const flat = StrokeIn(app, camera, "before");
    ASSERT_GT(flat.width(), 2 * flat.height()) << "the stroke is not across the camera view";

    app.ChooseTool("addRightKeyframe");
    StepFrames(app, 9);
    app.ChooseTool("addRightKeyframe");

    // A quarter turn of the rotation handle about the pivot, in the camera view.
    app.ChooseTool("rotateTool");
    auto* planning = dynamic_cast<SP_ScenePlanningToolManager*>(
        app.Application().GetEditorEnvironment(JourneyApp::kCamera)->GetScenePlanningToolManager());
    ASSERT_NE(planning, nullptr);
    auto* rotate = dynamic_cast<SP_CanvasRotateTool*>(planning->GetCurrentTool());
    ASSERT_NE(rotate, nullptr) << "the rotate tool is not current with the peg";
    app.Hover(camera, JourneyApp::At(camera, 0.5, 0.5));
    ASSERT_TRUE(JourneyApp::Settle([&] {
        DC_InteractiveRotateCommand const* command = rotate->GetCommand();
        return command != nullptr && command->GetLevelObj() != nullptr &&
               OnCanvas(camera, command->GetHandlePosition()) != OnCanvas(camera, command->GetPivotPosition());
    })) << "the camera view shows no rotation handle";
    QPoint const handle = OnCanvas(camera, rotate->GetCommand()->GetHandlePosition());
    QPoint const pivot = OnCanvas(camera, rotate->GetCommand()->GetPivotPosition());
    QPoint const arm = handle - pivot;
    app.Drag(camera, JourneyApp::Line(handle, pivot + QPoint(arm.y(), -arm.x())));
    QRect const turned = StrokeIn(app, camera, "turned");
    EXPECT_GT(turned.height(), 2 * turned.width()) << "the rotate tool did not turn the drawing a quarter";

    app.AnswerFileDialog(app.HomeFile("Keyed"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Keyed.qdpd").GetUTF8Path()});
    camera = OpenEditor(app, JourneyApp::kCamera, "Show Camera View");
    ASSERT_NE(camera, nullptr);
    QRect const first = StrokeIn(app, camera, "frame1");
    StepFrames(app, 4);
    QRect const middle = StrokeIn(app, camera, "frame5");
    StepFrames(app, 5);
    QRect const last = StrokeIn(app, camera, "frame10");
    EXPECT_GT(first.width(), 2 * first.height()) << "frame 1 is not before the turn";
    EXPECT_GT(last.height(), 2 * last.width()) << "frame 10 does not show the quarter turn";
    EXPECT_GT(middle.height(), first.height() + 10) << "frame 5 shows no turn under way";
    EXPECT_LT(middle.height(), last.height() - 10) << "frame 5 shows the whole turn already";
}

// The skew tool's handle above the pivot dragged up and to the right in the camera view: while the button is held the
// drawing leans towards the pointer and stretches to its distance, the release keeps what the drag showed, and
// Edit > Undo and Redo take back and bring back both.
TEST_F(Journey, TheSkewToolKeepsTheLeanAndTheStretchItsDragShowsThroughUndoAndRedo)
{
    using namespace scene_keyframe_journey;
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    for (int offset : {-4, 0, 4})
        app.Drag(canvas, JourneyApp::Line(JourneyApp::At(canvas, 0.3, 0.5 + offset / 100.0),
                                          JourneyApp::At(canvas, 0.7, 0.5 + offset / 100.0)));
    AS_PegLevelObj* peg = HangTheDrawingOnThePeg(app);
    ASSERT_NE(peg, nullptr);
    QWidget* camera = OpenEditor(app, JourneyApp::kCamera, "Show Camera View");
    ASSERT_NE(camera, nullptr);

    app.ChooseTool("skewTool");
    // Measured with the tool chosen: its handles show in every picture compared.
    QRect const flat = StrokeIn(app, camera, "skew-before");
    int const frame = AS_GlobalCellIteratorObservable.GetCurrentFrame();
    C3DPoint const pivot = peg->GetPegPivotPointValueAt(frame, false);
    VS_Matrix const toWorld = SP_CanvasTransformTool::LevelToWorld(peg, frame);
    QPoint const handle =
        OnCanvas(camera, toWorld.TransformVector(VS_Vector(
                             pivot.GetX(), pivot.GetY() + static_cast<float>(SP_CanvasSkewTool::s_halfSide), 0)));
    QPoint const centre = OnCanvas(camera, toWorld.TransformVector(VS_Vector(pivot.GetX(), pivot.GetY(), 0)));
    ASSERT_GT(centre.y() - handle.y(), 4) << "the handle is not above the pivot";
    QPoint const pointer = handle + QPoint(20, -(centre.y() - handle.y()));

    app.PressAndMove(camera, JourneyApp::Line(handle, pointer));
    QRect const held = StrokeIn(app, camera, "skew-held");
    EXPECT_GT(held.height(), flat.height() * 3 / 2) << "the drag shows no stretch";
    EXPECT_GT(held.width(), flat.width() + 4) << "the drag shows no lean";
    app.Release(camera, pointer);
    QRect released;
    EXPECT_TRUE(app.StillShows(camera,
                               [&](QImage const& shot) {
                                   released = StrokeBoundsOf(shot);
                                   return std::abs(released.height() - held.height()) <= 1 &&
                                          std::abs(released.width() - held.width()) <= 1;
                               }))
        << "the release keeps " << released.width() << " by " << released.height() << " where the drag showed "
        << held.width() << " by " << held.height();

    auto const showsBounds = [&](QRect const& expected, char const* label) {
        QRect shown;
        EXPECT_TRUE(app.ShowsSoon(camera,
                                  [&](QImage const& shot) {
                                      shown = StrokeBoundsOf(shot);
                                      return std::abs(shown.height() - expected.height()) <= 1 &&
                                             std::abs(shown.width() - expected.width()) <= 1;
                                  }))
            << label << " shows " << shown.width() << " by " << shown.height() << ", not " << expected.width() << " by "
            << expected.height();
    };
    app.ChooseMenu({"Edit", "Undo"});
    showsBounds(flat, "undo");
    app.ChooseMenu({"Edit", "Redo"});
    showsBounds(held, "redo");
}

// ---- A motion-path point added, dragged, copied and pasted with the motion tool ----

namespace scene_motion_journey {

using scene_keyframe_journey::OnCanvas;
using scene_keyframe_journey::StepFrames;
using scene_keyframe_journey::StrokeIn;

constexpr float kPathHalfLength = 1500.0f;

// The hung drawing's peg runs north-south through the origin, across the stroke, so that the path and the stroke
// meet only where the peg is.
AS_PegLevelObj* RunThePegNorthSouth(JourneyApp& app, AS_PegLevelObj* peg)
{
    AS_CommonPegLevel::Attributes& motion = peg->GetPegCommon()->GetAttributes();
    int const last = peg->GetPegDuration() - 1;
    motion.motionPath.Set(std::make_unique<CCatmullCurve>(0, C3DPoint(0, -kPathHalfLength, 0), static_cast<short>(last),
                                                          C3DPoint(0, kPathHalfLength, 0), &motion.velocity, false));
    motion.motionPath.Get()->DiscretizeCurve(true);
    CAnimationSetObj* project = app.Application().GetWorkingDoc()->GetAnimationSet();
    DC_ScenePlanning::Notify(project, peg, AS_DopeSheetUpdateData::kKeyFramesChanged);
    return peg;
}

// Where the peg's path shows at a frame of the peg (from 0).
QPoint PathAt(QWidget* canvas, AS_PegLevelObj* peg, int frame)
{
    C3DPoint const at = peg->GetPegMotionPathValueAt(frame + peg->GetStartFrame());
    return OnCanvas(canvas, VS_Vector(at.GetX(), at.GetY(), at.GetZ()));
}

// The stroke's bounds once the camera view shows its centre within 4 pixels of the expected column: the path runs
// up the view, so the column tells where along east-west the peg is.
QRect StrokeAround(JourneyApp& app, QWidget* camera, int expected, char const* label)
{
    QImage shot;
    QRect stroke;
    EXPECT_TRUE(app.ShowsSoon(
        camera,
        [&](QImage const& picture) {
            stroke = scene_keyframe_journey::StrokeBoundsOf(picture);
            return stroke.width() > 10 && std::abs(stroke.center().x() - expected) <= 4;
        },
        &shot))
        << "the camera view does not show the stroke at column " << expected << " at " << label << " but at "
        << stroke.center().x();
    JourneyApp::Keep(shot, QString::fromUtf8(label));
    return stroke;
}

// Three strokes across the drawing view, hung on the project's peg running north-south, and the camera view at frame
// 10, where the peg is near the middle of the view; null when a step failed.
QWidget* ShowTheStrokeOnThePegAtFrame10(JourneyApp& app, AS_PegLevelObj*& peg)
{
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    for (int offset : {-3, 0, 3})
        app.Drag(canvas, JourneyApp::Line(JourneyApp::At(canvas, 0.35, 0.5 + offset / 100.0),
                                          JourneyApp::At(canvas, 0.65, 0.5 + offset / 100.0)));
    peg = scene_keyframe_journey::HangTheDrawingOnThePeg(app);
    EXPECT_NE(peg, nullptr);
    if (peg == nullptr)
        return nullptr;
    RunThePegNorthSouth(app, peg);
    QWidget* camera = scene_planning_journey::OpenEditor(app, JourneyApp::kCamera, "Show Camera View");
    if (camera != nullptr)
        StepFrames(app, 9);
    return camera;
}

} // namespace scene_motion_journey

// At frame 10 a Shift-click with the motion tool adds a path point under the peg, which a drag carries 50 pixels to
// the right; the saved project shows the drawing there at frame 10. The point copied and pasted onto a second point,
// Shift-clicked at frame 16, puts that point at the same place; free in time, the pasted point is then placed in time
// by the path's length between its locked ends, which puts it where the copied point passes, and frame 16 shows the
// drawing on its way from there to the path's end.
TEST_F(Journey, TheMotionToolAddsDragsCopiesAndPastesPathPoints)
{
    using namespace scene_motion_journey;
    using scene_planning_journey::OpenEditor;
    app.Start();
    AS_PegLevelObj* peg = nullptr;
    QWidget* camera = ShowTheStrokeOnThePegAtFrame10(app, peg);
    ASSERT_NE(camera, nullptr);
    QRect const before = StrokeIn(app, camera, "frame10-before");
    // The stroke's centre lies this far right of the peg.
    int const strokeFromPeg = before.center().x() - PathAt(camera, peg, 9).x();
    // A drag puts a new path in the peg: ask for it each time.
    auto const point = [peg](std::size_t i) {
        return *peg->GetPegCommon()->GetAttributes().motionPath.Get()->GetPointList()[i];
    };
    auto const points = [peg] { return peg->GetPegCommon()->GetAttributes().motionPath.Get()->GetPointList().size(); };

    app.ChooseTool("motionTool");
    QPoint const at10 = PathAt(camera, peg, 9);
    app.Click(camera, at10, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_TRUE(JourneyApp::Settle([&] { return points() == 3; })) << "the Shift-click added no point to the path";
    EXPECT_FALSE(point(1).GetLockedInTime());
    EXPECT_NEAR(point(1).GetFrame(), 9.0, 0.3);
    app.Drag(camera, JourneyApp::Line(at10, at10 + QPoint(50, 0)));
    QRect const moved = StrokeAround(app, camera, before.center().x() + 50, "frame10-moved");
    app.AnswerFileDialog(app.HomeFile("Moved"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));

    app.ChooseMenu({"Edit", "Copy Point"});
    StepFrames(app, 6);
    app.Click(camera, PathAt(camera, peg, 15), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_TRUE(JourneyApp::Settle([&] { return points() == 4; })) << "the second Shift-click added no point";
    EXPECT_FALSE(point(2).GetLockedInTime());
    EXPECT_GT(point(2).GetFrame(), 14.0);
    C3DPoint const copied = point(1);
    app.ChooseMenu({"Edit", "Paste Point"});
    C3DFunctionPoint const landed = point(2);
    EXPECT_NEAR(landed.GetX(), copied.GetX(), 1.0f) << "the paste did not put the point where the copied one is";
    EXPECT_NEAR(landed.GetY(), copied.GetY(), 1.0f);
    EXPECT_NEAR(landed.GetFrame(), point(1).GetFrame(), 0.05) << "the pasted point was not placed in time anew";
    EXPECT_LT(landed.GetFrame(), 10.0);
    // On the way back from the moved point (50 pixels right) to the path's end (above the stroke's first place).
    int const along = PathAt(camera, peg, 15).x() + strokeFromPeg;
    EXPECT_LT(along, moved.center().x() - 4) << "frame 16 still shows the drawing at the pasted point";
    EXPECT_GT(along, before.center().x() + 4) << "frame 16 is not on the way from the pasted point";
    StrokeAround(app, camera, along, "frame16-pasted");

    app.AnswerFileDialog(app.HomeFile("Pasted"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Moved.qdpd").GetUTF8Path()});
    camera = OpenEditor(app, JourneyApp::kCamera, "Show Camera View");
    ASSERT_NE(camera, nullptr);
    StepFrames(app, 9);
    StrokeAround(app, camera, moved.center().x(), "reopened-frame10");
    app.Stop();

    // Both points stand where the drag left the first, and pass there at the same time.
    app.Start({app.HomeFile("Pasted.qdpd").GetUTF8Path()});
    camera = OpenEditor(app, JourneyApp::kCamera, "Show Camera View");
    ASSERT_NE(camera, nullptr);
    StepFrames(app, 9);
    StrokeAround(app, camera, moved.center().x(), "reopened-pasted-frame10");
    StepFrames(app, 6);
    StrokeAround(app, camera, along, "reopened-frame16");
}

// With the motion tool, points free in time (Shift-click) and a point locked in time (Option-click) are added on the
// peg's path and dragged, which re-times the free ones; the saved project opens with the peg at every frame exactly
// where it was before saving, and the camera view shows the drawing where it showed it.
TEST_F(Journey, FreeAndLockedPathPointsKeepEveryFramesPlaceAfterSavingAndOpeningAgain)
{
    using namespace scene_motion_journey;
    using scene_planning_journey::OpenEditor;
    app.Start();
    AS_PegLevelObj* peg = nullptr;
    QWidget* camera = ShowTheStrokeOnThePegAtFrame10(app, peg);
    ASSERT_NE(camera, nullptr);
    auto const path = [&peg] { return peg->GetPegCommon()->GetAttributes().motionPath.Get(); };
    auto const keyOnCanvas = [&](std::size_t i) {
        C3DFunctionPoint const& key = *path()->GetPointList()[i];
        return OnCanvas(camera, VS_Vector(key.GetX(), key.GetY(), key.GetZ()));
    };

    app.ChooseTool("motionTool");
    struct Added
    {
        int frame;
        Qt::KeyboardModifier modifier;
    };
    for (Added const& added : {Added{9, Qt::ShiftModifier}, Added{12, Qt::AltModifier}, Added{15, Qt::ShiftModifier}}) {
        std::size_t const before = path()->GetPointList().size();
        app.Click(camera, PathAt(camera, peg, added.frame), Qt::LeftButton, added.modifier);
        ASSERT_TRUE(JourneyApp::Settle([&] { return path()->GetPointList().size() == before + 1; }))
            << "no point was added at frame " << added.frame + 1;
    }
    ASSERT_FALSE(path()->GetPointList()[1]->GetLockedInTime());
    ASSERT_TRUE(path()->GetPointList()[2]->GetLockedInTime());
    ASSERT_FALSE(path()->GetPointList()[3]->GetLockedInTime());
    struct Moved
    {
        std::size_t key;
        QPoint by;
    };
    for (Moved const& moved : {Moved{1, QPoint(40, 0)}, Moved{2, QPoint(-30, 0)}, Moved{3, QPoint(20, 10)}}) {
        QPoint const from = keyOnCanvas(moved.key);
        C3DPoint const was = *path()->GetPointList()[moved.key];
        app.Drag(camera, JourneyApp::Line(from, from + moved.by));
        ASSERT_TRUE(JourneyApp::Settle([&] { return !(C3DPoint(*path()->GetPointList()[moved.key]) == was); }))
            << "the drag did not move point " << moved.key;
    }
    int const start = peg->GetStartFrame();
    std::vector<C3DPoint> shown;
    for (int frame = 0; frame < peg->GetPegDuration(); ++frame)
        shown.push_back(peg->GetPegMotionPathValueAt(frame + start));
    QRect const atFrame10 = StrokeIn(app, camera, "frame10-saved");

    app.AnswerFileDialog(app.HomeFile("Timed"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Timed.qdpd").GetUTF8Path()});
    camera = OpenEditor(app, JourneyApp::kCamera, "Show Camera View");
    ASSERT_NE(camera, nullptr);
    CDopeSheetObj* scene = app.Application().GetWorkingDoc()->GetAnimationSet()->GetCurrentDopeSheet();
    peg = nullptr;
    for (std::size_t i = 0; i < scene->GetNumberOfLevel() && peg == nullptr; ++i)
        peg = dynamic_cast<AS_PegLevelObj*>(scene->GetLevelListElem(i).GetLevel());
    ASSERT_NE(peg, nullptr);
    ASSERT_EQ(static_cast<std::size_t>(peg->GetPegDuration()), shown.size());
    for (int frame = 0; frame < peg->GetPegDuration(); ++frame) {
        C3DPoint const again = peg->GetPegMotionPathValueAt(frame + peg->GetStartFrame());
        EXPECT_TRUE(again == shown[static_cast<std::size_t>(frame)])
            << "frame " << frame + 1 << " shows the peg at " << again.GetX() << "," << again.GetY() << " instead of "
            << shown[static_cast<std::size_t>(frame)].GetX() << "," << shown[static_cast<std::size_t>(frame)].GetY();
    }
    StepFrames(app, 9);
    // Only the rows of the stroke and a margin either side are looked at: the reopened view shows its grid, whose
    // labels along the edges are as dark as ink.
    QRect const around = atFrame10.adjusted(-80, -4, 80, 4);
    QRect reopened;
    QImage shot;
    EXPECT_TRUE(app.ShowsSoon(
        camera,
        [&](QImage const& picture) {
            reopened = scene_keyframe_journey::StrokeBoundsOf(picture.copy(around)).translated(around.topLeft());
            return reopened.width() > 10 && std::abs(reopened.center().x() - atFrame10.center().x()) <= 2 &&
                   std::abs(reopened.center().y() - atFrame10.center().y()) <= 2;
        },
        &shot))
        << "frame 10 shows the drawing at " << reopened.center().x() << "," << reopened.center().y() << " instead of "
        << atFrame10.center().x() << "," << atFrame10.center().y();
    JourneyApp::Keep(shot, "frame10-reopened");
}

// At frame 10 the scene select tool picks the peg by its path, away from the drawing, and a drag of 40 pixels to the
// right carries the peg and its drawing with it; a scene added in the scene manager is saved beside the first. The
// reopened project shows the drawing at its new place and lists both scenes.
TEST_F(Journey, APegDraggedWithTheSceneSelectToolStaysMovedBesideAnAddedScene)
{
    using namespace scene_motion_journey;
    using scene_manager_journey::ShowSceneList;
    using scene_planning_journey::OpenEditor;
    app.Start();
    AS_PegLevelObj* peg = nullptr;
    QWidget* camera = ShowTheStrokeOnThePegAtFrame10(app, peg);
    ASSERT_NE(camera, nullptr);
    QRect const before = StrokeIn(app, camera, "select-before");

    app.ChooseTool("sceneSelectTool");
    QPoint const onPath = PathAt(camera, peg, 17);
    auto const offset = [peg] { return peg->GetAttributes().offsetEW; };
    double const start = offset();
    app.Drag(camera, JourneyApp::Line(onPath, onPath + QPoint(40, 0)));
    ASSERT_TRUE(JourneyApp::Settle([&] { return offset() != start; })) << "the drag did not move the peg";
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr(), peg) << "the press picked something else";
    QRect const moved = StrokeAround(app, camera, before.center().x() + 40, "select-moved");
    EXPECT_NEAR(moved.center().y(), before.center().y(), 2) << "a sideways drag moved the drawing up or down";
    double const movedOffset = offset();
    // Where the reopened view should show the stroke is taken from its own mapping of the world: a view opened
    // while the machine is busy may be scrolled another way than the first.
    VS_Vector const origin(0, 0, 0);
    int const movedFromOrigin = moved.center().x() - OnCanvas(camera, origin).x();

    UI_DragListBox* list = ShowSceneList(app);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(JourneyApp::Settle([&] { return list->count() == 1; }));
    auto* add = qobject_cast<QToolButton*>(JourneyApp::Find(QStringLiteral("m_addButton"), list->window()));
    ASSERT_NE(add, nullptr);
    app.Click(add, add->rect().center());
    ASSERT_TRUE(JourneyApp::Settle([&] { return list->count() == 2; })) << "the add button added no scene";

    app.AnswerFileDialog(app.HomeFile("Selected"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Selected.qdpd").GetUTF8Path()});
    list = ShowSceneList(app);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(JourneyApp::Settle([&] { return list->count() == 2; }))
        << "the reopened project lists " << list->count() << " scenes";
    QImage listed;
    EXPECT_TRUE(app.ShowsSoon(
        list->viewport(),
        [&](QImage const& shot) {
            return list->count() == 2 &&
                   scene_manager_journey::TextRightEdge(shot, list->visualItemRect(list->item(1))) > 0;
        },
        &listed))
        << "the scene list does not show the second scene";
    JourneyApp::Keep(listed, "scene-list");
    camera = OpenEditor(app, JourneyApp::kCamera, "Show Camera View");
    ASSERT_NE(camera, nullptr);
    CDopeSheetObj* scene = app.Application().GetWorkingDoc()->GetAnimationSet()->GetCurrentDopeSheet();
    AS_PegLevelObj* reopened = nullptr;
    for (std::size_t i = 0; i < scene->GetNumberOfLevel() && reopened == nullptr; ++i)
        reopened = dynamic_cast<AS_PegLevelObj*>(scene->GetLevelListElem(i).GetLevel());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetAttributes().offsetEW, movedOffset) << "the saved project lost the peg's move";
    StepFrames(app, 9);
    // The camera view in front, as the user looking at it has it: the screen shows whichever window is on top.
    app.Activate(camera);
    QImage shot;
    QRect stroke;
    int expected = 0;
    EXPECT_TRUE(app.ShowsSoon(
        camera,
        [&](QImage const& picture) {
            expected = OnCanvas(camera, origin).x() + movedFromOrigin;
            stroke = scene_keyframe_journey::StrokeBoundsOf(picture);
            return stroke.width() > 10 && std::abs(stroke.center().x() - expected) <= 4;
        },
        &shot))
        << "the reopened camera view does not show the stroke at column " << expected << " but at "
        << stroke.center().x();
    JourneyApp::Keep(shot, QStringLiteral("select-reopened"));
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}
