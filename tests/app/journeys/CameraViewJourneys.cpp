// The camera view, as a user meets it: it shows the scene through the camera, the drawing drawn in the drawing view
// among it.
#include "CameraViewSupport.h"
#include "JourneyApp.h"

#include "app/shell/QDSDocument.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

#include <QWidget>

#include <algorithm>
#include <functional>

TEST_F(Journey, TheCameraViewShowsTheDrawingThroughTheCamera)
{
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseMenu({"Window", "Show Camera View"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.Canvas(JourneyApp::kCamera) != nullptr; }))
        << "the camera view did not open";
    QWidget* camera = app.Canvas(JourneyApp::kCamera);
    QImage before;
    ASSERT_TRUE(app.ShowsSoon(
        camera, [](QImage const& shot) { return !shot.isNull(); }, &before));
    int const inkBefore = JourneyApp::Count(before, before.rect(), JourneyApp::IsInk);

    // A wide stroke across the middle of the drawing, which the camera frames.
    app.ChooseTool("brushTool");
    for (int offset : {-6, 0, 6})
        app.Drag(canvas, JourneyApp::Line(JourneyApp::At(canvas, 0.3, 0.5 + offset / 100.0),
                                          JourneyApp::At(canvas, 0.7, 0.5 + offset / 100.0)));
    EXPECT_TRUE(app.ShowsSoon(camera, [&](QImage const& shot) {
        QRect const middle(shot.width() / 4, shot.height() / 4, shot.width() / 2, shot.height() / 2);
        return JourneyApp::Count(shot, middle, JourneyApp::IsInk) > inkBefore + 100;
    })) << "the camera view does not show the drawing";
}

// ---- A drawing level placed by its element properties ----

namespace camera_element_journey {

using camera_view_support::BoundsOf;
using camera_view_support::IsCameraFrame;
using camera_view_support::OpenCameraView;

QRect InkBounds(QImage const& shot)
{
    return BoundsOf(shot, [](QColor const& colour) { return JourneyApp::IsInk(colour) && !IsCameraFrame(colour); });
}

// The drawing level of the project's current scene that holds a drawing.
AS_BaseLevelElement* DrawnElement(JourneyApp& app)
{
    CDopeSheetObj* scene = app.Application().GetWorkingDoc()->GetAnimationSet()->GetCurrentDopeSheet();
    for (std::size_t i = 0; i < scene->GetNumberOfLevel(); ++i) {
        auto* element = dynamic_cast<AS_BaseLevelElement*>(scene->GetLevelListElem(i).GetLevel());
        if (element != nullptr && !element->GetBBox(0).IsEmpty())
            return element;
    }
    return nullptr;
}

void SaveAsAndStop(JourneyApp& app, char const* name)
{
    app.AnswerFileDialog(app.HomeFile(name));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();
}

// The camera view of the project saved under the name, opened by argument as from a file manager.
QImage CameraViewOf(JourneyApp& app, char const* name, char const* label)
{
    app.Start({app.HomeFile(std::string(name) + ".qdpd").GetUTF8Path()});
    QWidget* camera = OpenCameraView(app);
    QImage shot;
    if (camera == nullptr)
        return shot;
    EXPECT_TRUE(app.ShowsSoon(
        camera, [](QImage const& picture) { return !InkBounds(picture).isEmpty(); }, &shot))
        << "the camera view does not show the stroke of " << name;
    JourneyApp::Keep(shot, QString::fromUtf8(label));
    return shot;
}

} // namespace camera_element_journey

// No window edits element properties yet: the journey gives the drawing level of a saved project an offset, a
// quarter turn and half the size, saves it, and opens both projects as a user would, each in a run of its own.
TEST_F(Journey, TheCameraViewShowsADrawingLevelWhereItsElementPropertiesPlaceIt)
{
    using namespace camera_element_journey;
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    for (double offset : {-0.01, 0.0, 0.01})
        app.Drag(canvas, JourneyApp::Line(JourneyApp::At(canvas, 0.42, 0.5 + offset),
                                          JourneyApp::At(canvas, 0.58, 0.5 + offset)));
    SaveAsAndStop(app, "Unplaced");

    QImage const unplaced = CameraViewOf(app, "Unplaced", "unplaced");
    QRect const before = InkBounds(unplaced);
    ASSERT_GT(before.width(), 2 * before.height()) << "the stroke is not across";
    // The pivots on the drawing's middle: turned and scaled in place, then moved right by its own width.
    AS_BaseLevelElement* element = DrawnElement(app);
    ASSERT_NE(element, nullptr);
    GR_Box2d const box = element->GetBBox(0);
    C3DPoint const middle(float((box.GetMin().x + box.GetMax().x) / 2), float((box.GetMin().y + box.GetMax().y) / 2),
                          0.0f);
    element->SetRotationPivot(middle);
    element->SetScalePivot(middle);
    element->SetRotation(90.0 + 360.0);
    element->SetScaleEW(0.5);
    element->SetScaleNS(0.5);
    element->SetOffset(C3DPoint(float(box.GetMax().x - box.GetMin().x), 0.0f, 0.0f));
    app.Application().GetWorkingDoc()->GetAnimationSet()->SetModified(true);
    SaveAsAndStop(app, "Placed");

    QImage const placed = CameraViewOf(app, "Placed", "placed");
    ASSERT_EQ(placed.size(), unplaced.size()) << "the camera view opened at another size";
    QRect const after = InkBounds(placed);
    // Upright, half as long, its middle one stroke's length to the right.
    double const tolerance = std::max(4.0, before.width() * 0.15);
    EXPECT_GT(after.height(), 2 * after.width()) << "not turned a quarter";
    EXPECT_NEAR(after.height(), before.width() / 2.0, tolerance) << "not scaled by half";
    EXPECT_NEAR(after.center().x(), before.center().x() + before.width(), tolerance) << "not moved right";
    EXPECT_NEAR(after.center().y(), before.center().y(), tolerance) << "moved up or down";
    EXPECT_EQ(JourneyApp::Count(placed, before.adjusted(-2, -2, 2, 2), JourneyApp::IsInk), 0)
        << "the stroke still shows where it was drawn";
    // The camera's frame belongs to the scene, not to the drawing: it frames the view as before.
    QRect const frameBefore = BoundsOf(unplaced, IsCameraFrame);
    ASSERT_FALSE(frameBefore.isEmpty()) << "the camera view shows no camera frame";
    EXPECT_EQ(BoundsOf(placed, IsCameraFrame), frameBefore) << "the camera frame moved with the drawing level";
}
