// A camera zoom, as a user keys it: the camera made to animate its field of view in the property bar, its bar in the
// timeline stretched over the scene's 24 frames from its track menu, its field-of-view handle dragged in the camera
// view with the scene select tool at frame 1 and at frame 24. Every exported picture shows the drawing larger than
// the one before, in the saved project reopened too.
#include "JourneyApp.h"
#include "MovieExportSupport.h"
#include "ScenePlanningJourneySupport.h"
#include "TimelineJourneySupport.h"

#include "app/functioneditor/CFunctionEditor2.h"
#include "app/functioneditor/CValuesDlg.h"
#include "app/functioneditor/CViewArea.h"
#include "app/shell/QDSDocument.h"
#include "app/timeline/TL_Layer.h"
#include "app/timeline/TL_LayerKinds.h"
#include "app/timeline/TL_LayersView.h"
#include "app/timeline/TL_TimelinePanel.h"
#include "app/timeline/TL_Track.h"
#include "app/timeline/TL_TracksControl.h"
#include "app/timeline/TL_TracksView.h"
#include "app/timeline/TL_WebQuenLayerList.h"
#include "app/views/CSceneView.h"
#include "app/views/QDSCanvasImplementation.h"
#include "document/commands/DC_ScenePlanningSupport.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/CFunctionPoint.h"
#include "document/planning/SP_CameraDrawingObj.h"
#include "document/planning/SP_PickableObjects.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/files/PL_FileSpec.h"

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace camera_zoom_journey {

constexpr int kSceneFrames = 24;
using scene_keyframe_journey::HandleAt;
using scene_keyframe_journey::OnCanvas;

// The timeline's row of the scene's camera level; -1 without one.
int RowOfCamera(TL_WebQuenLayerList const& list)
{
    for (int row = 0; row < list.GetNumberOfLayers(); ++row) {
        if (dynamic_cast<TL_CameraLayer const*>(list.GetLayer(row)))
            return row;
    }
    return -1;
}

// The scene's current camera, the one the camera view looks through.
AS_CameraLevelObj* CurrentCamera(JourneyApp& app)
{
    return app.Application().GetWorkingDoc()->GetAnimationSet()->GetCurrentDopeSheet()->GetCurrentCamera();
}

// Arranged: the first drawing of the first drawing level exposed for the whole scene.
void ExposeTheDrawingForTheScene(JourneyApp& app)
{
    CAnimationSetObj* project = app.Application().GetWorkingDoc()->GetAnimationSet();
    CDopeSheetObj* scene = project->GetCurrentDopeSheet();
    for (std::size_t i = 0; i < scene->GetNumberOfLevel(); ++i) {
        if (auto* drawing = dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevelListElem(i).GetLevel())) {
            drawing->SetCellDrawingId(drawing->GetCellDrawingId(0), 0, kSceneFrames);
            project->SetModified(true);
            DC_ScenePlanning::Notify(project, drawing, AS_DopeSheetUpdateData::kKeyFramesChanged);
            return;
        }
    }
}

// Where the camera's field-of-view handle shows at the frame, and where it would show for another field of view: the
// handle's travel along the frame's lower edge maps 10 to 150 degrees in even steps.
struct HandleTravel
{
    QPoint at;
    QPoint centre;
    double fov = 0;

    QPoint For(double wanted) const
    {
        double const share = 2.0 * (fov - 10.0) / 140.0 - 1.0;
        double const half = (at.x() - centre.x()) / share;
        return QPoint(int(std::lround(centre.x() + half * (2.0 * (wanted - 10.0) / 140.0 - 1.0))), at.y());
    }
};

HandleTravel TravelOf(QWidget* canvas, AS_CameraLevelObj& camera, int frame)
{
    double const fov = camera.GetFOVValueAt(frame);
    constexpr double kFrameDistance = 4000.0;
    double const halfWidth = std::tan(fov * std::numbers::pi / 360.0) * kFrameDistance;
    double const halfHeight = halfWidth * camera.GetHeight() / camera.GetWidth();
    auto const x = float(camera.GetOffsetEW());
    auto const y = float(camera.GetOffsetNS());
    auto const z = float(camera.GetOffsetFB() - kFrameDistance + 1.0);
    SP_CameraDrawingObj drawing(&camera);
    HandleTravel travel;
    travel.fov = fov;
    travel.at =
        OnCanvas(canvas, VS_Vector(x + float(drawing.HandleWorldPosFromFOV(fov)), y - float(halfHeight) - 8.0f, z));
    travel.centre = OnCanvas(canvas, VS_Vector(x, y, z));
    return travel;
}

// The handle dragged so that the camera's field of view at the current frame becomes the one wanted.
void DragTheHandle(JourneyApp& app, QWidget* canvas, AS_CameraLevelObj& camera, double wanted)
{
    int const frame = AS_GlobalCellIteratorObservable.GetCurrentFrame();
    HandleTravel travel;
    ASSERT_TRUE(JourneyApp::Settle([&] {
        app.Hover(canvas, JourneyApp::At(canvas, 0.5, 0.5));
        travel = TravelOf(canvas, camera, frame);
        return HandleAt(canvas, travel.at) == 0;
    })) << "the camera view shows no field-of-view handle at frame "
        << frame + 1 << " (looked at " << travel.at.x() << "," << travel.at.y() << ")";
    app.Drag(canvas, JourneyApp::Line(travel.at, travel.For(wanted)));
    // The press picks the handle, which makes the camera the selection again: the frame must stay where it was.
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentFrame(), frame) << "the drag moved the current frame";
    EXPECT_TRUE(JourneyApp::Settle([&] { return std::abs(camera.GetFOVValueAt(frame) - wanted) < 1.5; }))
        << "the field of view at frame " << frame + 1 << " is " << camera.GetFOVValueAt(frame) << ", not " << wanted;
}

// The width of the ink in a picture.
int InkWidth(QImage const& picture)
{
    return camera_view_support::BoundsOf(picture, JourneyApp::IsInk).width();
}

// The widths of the drawing in the pictures of the scene exported from File > Export as an image sequence of that
// name; fewer than the scene's frames when a picture is missing.
std::vector<int> ExportedWidths(JourneyApp& app, QString const& name)
{
    app.AnswerDialog(movie_export_support::MovieJourney_ExportQuietly(QStringLiteral("Image Sequence"), name));
    app.ChooseMenu(app.MenuPathOf("export"));
    EXPECT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QLatin1Char('\n')).toStdString();
    CAnimationSetObj const* project = app.Application().GetWorkingDoc()->GetAnimationSet();
    std::vector<int> widths;
    for (int frame = 1; frame <= kSceneFrames; ++frame) {
        PL_FileSpec file;
        EXPECT_EQ(file.InitUserMoviesFolder(), 0);
        EXPECT_EQ(file.Add(UT_String((name + QString::asprintf("%04d.png", frame)).toUtf8().constData())), 0);
        QImage const picture(QString::fromStdString(file.GetUTF8Path()));
        QSize const camera(int(project->GetCameraWidth()), int(project->GetCameraHeight()));
        EXPECT_EQ(picture.size(), camera) << "picture " << frame;
        if (picture.size() != camera)
            return widths;
        JourneyApp::Keep(picture, name + QStringLiteral(" %1").arg(frame));
        widths.push_back(InkWidth(picture));
    }
    return widths;
}

// A drawing across the middle of the scene for its 24 frames, seen in the camera view; the camera, chosen in the
// timeline, made to animate its field of view in the property bar, its bar then stretched over the scene from its
// track menu. Null when a step failed.
AS_CameraLevelObj* AnimatedCameraOverTheScene(JourneyApp& app, QWidget*& view)
{
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    for (int offset : {-2, 0, 2})
        app.Drag(canvas, JourneyApp::Line(JourneyApp::At(canvas, 0.38, 0.5 + offset / 100.0),
                                          JourneyApp::At(canvas, 0.62, 0.5 + offset / 100.0)));
    ExposeTheDrawingForTheScene(app);
    view = scene_planning_journey::OpenEditor(app, JourneyApp::kCamera, "Show Camera View");
    AS_CameraLevelObj* camera = CurrentCamera(app);
    int cameraRow = -1;
    TL_TimelinePanel* panel = timeline_journey::ShowTimelineWithRowChosen(app, RowOfCamera, cameraRow);
    if (view == nullptr || camera == nullptr || panel == nullptr)
        return nullptr;

    EXPECT_TRUE(app.ShowPropertyTab(QStringLiteral("Camera"))) << "the property bar shows no Camera tab";
    auto* animated = qobject_cast<QAbstractButton*>(JourneyApp::Find(QStringLiteral("fovAnimated"), app.PropertyBar()));
    if (animated == nullptr)
        return nullptr;
    app.Click(animated, animated->rect().center());
    // Only an animated camera has a bar, and with it a duration to change.
    TL_WebQuenLayerList& list = panel->GetLayerList();
    if (!JourneyApp::Settle(
            [&] { return !camera->IsConstantFOV() && list.GetLayer(cameraRow)->GetTrack().GetNumberOfFrames() > 0; })) {
        ADD_FAILURE() << "the camera's field of view stays static";
        return nullptr;
    }

    app.AnswerDialog([](QWidget* dialog) {
        auto* value = dialog->findChild<QLineEdit*>(QStringLiteral("value"));
        ASSERT_NE(value, nullptr);
        value->setText(QString::number(kSceneFrames));
        EXPECT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("OK")));
    });
    bool picked = false;
    timeline_journey::PickFromContextMenu(app.Action("changeDuration"), picked);
    TL_TracksControl& control = panel->GetTimeline().GetTracksView().GetTracksControl();
    app.Click(timeline_journey::PaneOf(panel->GetTimeline().GetTracksView()),
              timeline_journey::TrackPoint(control, cameraRow, 0.5), Qt::RightButton);
    if (!JourneyApp::Settle([&] { return picked && app.AllAnswersUsed() && camera->Range() == kSceneFrames; })) {
        ADD_FAILURE() << "Change Duration left the camera at " << camera->Range() << " frames";
        return nullptr;
    }
    return camera;
}

// The function editor, shown from its menu, made active.
CFunctionEditor2* ShowFunctionEditor(JourneyApp& app)
{
    QStringList const command = app.MenuPathOf("showFunctionEditor");
    EXPECT_FALSE(command.isEmpty()) << "no menu shows the function editor";
    if (command.isEmpty())
        return nullptr;
    app.ChooseMenu({command.front(), QStringLiteral("Show Function Editor")});
    auto* editor = qobject_cast<CFunctionEditor2*>(JourneyApp::Find(QStringLiteral("FunctionEditor")));
    EXPECT_NE(editor, nullptr) << "the program made no function editor";
    if (editor == nullptr || !JourneyApp::Settle([&] { return editor->isVisible(); }))
        return nullptr;
    app.Activate(editor);
    return editor;
}

// The frames of the keys of the camera's field of view, from its first frame.
std::vector<double> KeyFramesOf(AS_CameraLevelObj& camera)
{
    std::vector<double> frames;
    for (auto const& key : camera.GetFOVFunctionBox().Get()->GetPointList())
        frames.push_back(key->GetEW());
    return frames;
}

} // namespace camera_zoom_journey

TEST_F(Journey, ACameraZoomKeyedWithItsHandleAtFrames1And24GrowsTheDrawingInEveryExportedPicture)
{
    using namespace camera_zoom_journey;
    app.Start();
    QWidget* view = nullptr;
    AS_CameraLevelObj* camera = AnimatedCameraOverTheScene(app, view);
    ASSERT_NE(camera, nullptr);

    // Frame 1 wider, frame 24 closer, with the select tool in the camera view.
    app.Activate(view);
    app.ChooseTool("sceneSelectTool");
    ASSERT_EQ(AS_GlobalCellIteratorObservable.GetCurrentFrame(), 0);
    DragTheHandle(app, view, *camera, 40.0);
    scene_keyframe_journey::StepFrames(app, kSceneFrames - 1);
    ASSERT_TRUE(
        JourneyApp::Settle([] { return AS_GlobalCellIteratorObservable.GetCurrentFrame() == kSceneFrames - 1; }));
    DragTheHandle(app, view, *camera, 15.0);

    std::vector<int> const widths = ExportedWidths(app, QStringLiteral("zoom"));
    ASSERT_EQ(widths.size(), std::size_t(kSceneFrames));
    for (std::size_t i = 1; i < widths.size(); ++i)
        EXPECT_GT(widths[i], widths[i - 1]) << "frame " << i + 1 << " shows the drawing no larger than frame " << i;
    EXPECT_GT(widths.back(), 2 * widths.front()) << "the drawing does not grow from frame 1 to 24";

    // The keys stay with the saved project.
    app.AnswerFileDialog(app.HomeFile("Zoomed"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();
    app.Start({app.HomeFile("Zoomed.qdpd").GetUTF8Path()});
    std::vector<int> const reopened = ExportedWidths(app, QStringLiteral("reopened"));
    ASSERT_EQ(reopened.size(), widths.size());
    for (std::size_t i = 0; i < widths.size(); ++i)
        EXPECT_NEAR(reopened[i], widths[i], 1) << "frame " << i + 1 << " of the reopened project";
}

// The function editor edits the field of view of the camera stretched over the scene at any of its frames: frame 18
// typed into its frame field is selected, the scene follows there, and its context menu keys it.
TEST_F(Journey, TheFunctionEditorKeysTheFieldOfViewOfACameraStretchedOverTheSceneAtFrame18)
{
    using namespace camera_zoom_journey;
    app.Start();
    QWidget* view = nullptr;
    AS_CameraLevelObj* camera = AnimatedCameraOverTheScene(app, view);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(KeyFramesOf(*camera), (std::vector<double>{0, kSceneFrames - 1}))
        << "the field of view does not run from the first frame to the last";
    CFunctionEditor2* editor = ShowFunctionEditor(app);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->GetKind(), eSPFieldOfView) << "the editor does not show the camera's field of view";

    QLineEdit* frame = editor->GetValuesDlg()->GetLineEdit(CValuesDlg::FIELD_FRAME);
    ASSERT_NE(frame, nullptr);
    app.Type(frame, QStringLiteral("18"));
    CViewArea* area = editor->GetViewArea();
    ASSERT_TRUE(JourneyApp::Settle([&] { return area->GetSelection() == 2u && area->GetRelativeFrameNumber() == 17; }))
        << "the frame field selected frame " << area->GetRelativeFrameNumber() + 1;
    EXPECT_TRUE(JourneyApp::Settle([] { return AS_GlobalCellIteratorObservable.GetCurrentFrame() == 17; }))
        << "the scene did not follow the editor to frame 18";
    bool picked = false;
    context_menu_support::PickFromContextMenu(app.Action("curveAddBothKeyframe"), picked);
    app.Click(area, area->rect().center(), Qt::RightButton);
    ASSERT_TRUE(JourneyApp::Settle([&] { return picked; })) << "the editor's menu offers no Add Keyframe with Holds";
    EXPECT_TRUE(JourneyApp::Settle([&] {
        std::vector<double> const keys = KeyFramesOf(*camera);
        return std::find(keys.begin(), keys.end(), 17.0) != keys.end();
    })) << "no key came at frame 18";
}
