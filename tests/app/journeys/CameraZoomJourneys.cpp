// A camera zoom as a user keys it: the camera's row chosen in the timeline and lengthened to the scene from its
// track menu, its field of view made animated in the camera tab of the property bar, and the field-of-view handle
// under the camera's frame dragged with the select tool at the first and the last frame; the exported QuickTime
// movie then shows the drawing grow frame by frame.
#include "JourneyApp.h"
#include "MovieExportSupport.h"
#include "ScenePlanningJourneySupport.h"
#include "TimelineJourneySupport.h"

#include "app/shell/QDSDocument.h"
#include "app/timeline/TL_TimelinePanel.h"
#include "app/timeline/TL_TracksControl.h"
#include "app/timeline/TL_TracksView.h"
#include "app/timeline/TL_WebQuenLayerList.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/files/PL_FileSpec.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>

#include <cmath>
#include <vector>

namespace camera_zoom_journey {

constexpr int kSceneFrames = 24;

// The drawing exposed over the whole scene, as a stretched exposure would leave it.
bool ExposeTheDrawingOverTheScene(JourneyApp& app)
{
    CDopeSheetObj* scene = app.Application().GetWorkingDoc()->GetAnimationSet()->GetCurrentDopeSheet();
    for (std::size_t i = 0; i < scene->GetNumberOfLevel(); ++i) {
        if (auto* drawing = dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevelListElem(i).GetLevel())) {
            drawing->SetCellDrawingId(drawing->GetCellDrawingId(0), 0, kSceneFrames);
            AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, AS_CellIteratorObserverData{1, -1});
            return true;
        }
    }
    return false;
}

// The camera tab's button of that name, once the property bar shows the tab.
QAbstractButton* CameraTabButton(JourneyApp& app, QString const& name)
{
    QWidget* bar = app.PropertyBar();
    auto* tabs = bar != nullptr ? bar->findChild<QTabWidget*>() : nullptr;
    EXPECT_TRUE(JourneyApp::Settle([&] {
        return tabs != nullptr && tabs->currentWidget() != nullptr &&
               tabs->currentWidget()->objectName() == QLatin1String("CCameraTabDlg");
    })) << "the property bar does not show the camera tab";
    QWidget* tab = tabs != nullptr ? tabs->currentWidget() : nullptr;
    return tab != nullptr ? qobject_cast<QAbstractButton*>(JourneyApp::Find(name, tab)) : nullptr;
}

// Where the camera view shows the field-of-view handle of the camera it looks through for a field of view, while
// the camera has the field of view `now`: the handle runs under the frame from its left end at 10 degrees to its
// right end at 150, and the frame fills the same part of the view at any field of view.
QPoint HandleAt(QWidget* camera, AS_CameraLevelObj* lens, double now, double fov)
{
    double const halfWidth = std::tan(now * M_PI / 360.0) * 4000.0;
    double const halfHeight = halfWidth * lens->GetHeight() / lens->GetWidth();
    double const along = (2 * halfWidth * (fov - 10) / 140 - halfWidth) * 0.9;
    VS_Vector const world(static_cast<float>(lens->GetOffsetEW() + along),
                          static_cast<float>(lens->GetOffsetNS() - halfHeight - 8.0),
                          static_cast<float>(lens->GetOffsetFB() - 4000.0 + 1.0));
    return scene_keyframe_journey::OnCanvas(camera, world);
}

// Every picture of the movie, as ffmpeg decodes it.
std::vector<QImage> Pictures(PL_FileSpec const& file, int width, int height)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"),
                  QString::fromStdString(file.GetUTF8Path()), QStringLiteral("-f"), QStringLiteral("rawvideo"),
                  QStringLiteral("-pix_fmt"), QStringLiteral("rgba"), QStringLiteral("-")});
    ffmpeg.waitForFinished(120000);
    QByteArray const raw = ffmpeg.readAllStandardOutput();
    std::vector<QImage> pictures;
    qsizetype const size = qsizetype(width) * height * 4;
    for (qsizetype at = 0; at + size <= raw.size(); at += size)
        pictures.push_back(QImage(reinterpret_cast<uchar const*>(raw.constData() + at), width, height, width * 4,
                                  QImage::Format_RGBA8888)
                               .copy());
    return pictures;
}

// The width of the ink in a picture.
int InkWidth(QImage const& picture)
{
    int left = picture.width();
    int right = -1;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); ++x)
            if (JourneyApp::IsInk(picture.pixelColor(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < left ? 0 : right - left + 1;
}

} // namespace camera_zoom_journey

TEST_F(Journey, ACameraZoomKeyedAtTheFirstAndLastFramesGrowsFrameByFrameInTheExportedMovie)
{
    using namespace camera_zoom_journey;
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    for (int offset : {-3, 0, 3})
        app.Drag(canvas, JourneyApp::Line(JourneyApp::At(canvas, 0.45, 0.5 + offset / 100.0),
                                          JourneyApp::At(canvas, 0.55, 0.5 + offset / 100.0)));
    ASSERT_TRUE(ExposeTheDrawingOverTheScene(app));
    CAnimationSetObj* project = app.Application().GetWorkingDoc()->GetAnimationSet();
    AS_CameraLevelObj* lens = project->GetCurrentDopeSheet()->GetCurrentCamera();
    ASSERT_NE(lens, nullptr);

    int row = -1;
    TL_TimelinePanel* panel = timeline_journey::ShowTimelineWithRowChosen(app, timeline_journey::RowOfCamera, row);
    ASSERT_NE(panel, nullptr);
    QAbstractButton* animated = CameraTabButton(app, QStringLiteral("fovAnimated"));
    ASSERT_NE(animated, nullptr) << "the camera tab has no animated field of view";
    animated->click();
    ASSERT_TRUE(JourneyApp::Settle([&] { return !lens->IsConstantFOV(); })) << "the field of view is not animated";

    // The camera's track menu lengthens it to the scene.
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
              timeline_journey::TrackPoint(control, row, 2.5), Qt::RightButton);
    ASSERT_TRUE(JourneyApp::Settle([&] { return picked && app.AllAnswersUsed(); })) << "no Change Duration";
    ASSERT_TRUE(JourneyApp::Settle([&] { return lens->Range() == kSceneFrames; }))
        << "the camera spans " << lens->Range() << " frames";

    // The handle under the frame, dragged with the select tool: a little wider at the first frame, narrow at the
    // last.
    QWidget* camera = scene_planning_journey::OpenEditor(app, JourneyApp::kCamera, "Show Camera View");
    ASSERT_NE(camera, nullptr);
    app.ChooseTool("sceneSelectTool");
    double const start = lens->GetFOVValueAt(0);
    auto const dragHandle = [&](double from, double to) {
        app.Drag(camera, JourneyApp::Line(HandleAt(camera, lens, from, from), HandleAt(camera, lens, from, to)));
    };
    dragHandle(start, start + 10);
    ASSERT_TRUE(JourneyApp::Settle([&] { return lens->GetFOVValueAt(0) > start + 5; }))
        << "the handle's drag at frame 1 left the field of view at " << lens->GetFOVValueAt(0);
    double const wide = lens->GetFOVValueAt(0);
    scene_keyframe_journey::StepFrames(app, kSceneFrames - 1);
    dragHandle(lens->GetFOVValueAt(kSceneFrames - 1), wide / 3);
    ASSERT_TRUE(JourneyApp::Settle([&] { return lens->GetFOVValueAt(kSceneFrames - 1) < wide / 2; }))
        << "the handle's drag at frame 24 left the field of view at " << lens->GetFOVValueAt(kSceneFrames - 1);
    EXPECT_NEAR(lens->GetFOVValueAt(0), wide, 1e-6) << "the key at frame 1 moved";

    app.AnswerDialog(
        movie_export_support::MovieJourney_ExportQuietly(QStringLiteral("QuickTime Movie"), QStringLiteral("zoom")));
    app.ChooseMenu(app.MenuPathOf("export"));
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    PL_FileSpec movie;
    ASSERT_EQ(movie.InitUserMoviesFolder(), 0);
    ASSERT_EQ(movie.Add(UT_String("zoom.mov")), 0);
    std::vector<QImage> const pictures = Pictures(movie, project->GetCameraWidth(), project->GetCameraHeight());
    ASSERT_EQ(pictures.size(), std::size_t(kSceneFrames));
    JourneyApp::Keep(pictures.front(), QStringLiteral("frame1"));
    JourneyApp::Keep(pictures.back(), QStringLiteral("frame24"));
    int last = 0;
    for (int frame = 0; frame < kSceneFrames; frame += 4) {
        int const width = InkWidth(pictures[std::size_t(frame)]);
        EXPECT_GT(width, last) << "frame " << frame + 1 << " shows the drawing no larger than frame " << frame - 3;
        last = width;
    }
    EXPECT_GT(InkWidth(pictures.back()), 2 * InkWidth(pictures.front())) << "the zoom does not reach frame 24";
}
