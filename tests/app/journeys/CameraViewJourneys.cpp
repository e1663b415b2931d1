// The camera view, as a user meets it: it shows the scene through the camera, the drawing drawn in the drawing view
// among it.
#include "JourneyApp.h"

#include <QWidget>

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
