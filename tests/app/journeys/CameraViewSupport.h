#pragma once

// Steps of the journeys that look at the scene through the camera view.
#include "JourneyApp.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <functional>

namespace camera_view_support {

// The camera view, opened through its menu command when there is none, and made the active window: a camera view
// left open by the last run or restored with a project may lie under the drawing view. Null when it does not open.
inline QWidget* OpenCameraView(JourneyApp& app)
{
    if (app.Canvas(JourneyApp::kCamera) == nullptr)
        app.ChooseMenu({"Window", "Show Camera View"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return app.Canvas(JourneyApp::kCamera) != nullptr; }))
        << "the camera view did not open";
    QWidget* camera = app.Canvas(JourneyApp::kCamera);
    if (camera != nullptr)
        app.Activate(camera);
    return camera;
}

// The dark red outline of a frame, unlike the bright red of the field's centre.
inline bool IsCameraFrame(QColor const& colour)
{
    // Its edge blended into a grid line at the view's border is a paler red.
    return colour.red() < 150 && colour.red() > colour.green() + 20 && colour.red() > colour.blue() + 20;
}

// The bounds of the pixels of the picture that match.
inline QRect BoundsOf(QImage const& shot, std::function<bool(QColor const&)> const& match)
{
    QRect bounds;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (match(shot.pixelColor(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace camera_view_support
