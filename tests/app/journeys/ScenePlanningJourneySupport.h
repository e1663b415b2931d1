#pragma once

// What the scene-view journeys share: opening a scene editor, a drawing hung on the project's peg, where a world
// point shows on a canvas, the stroke's bounds in the camera view, and the scene manager's list.

#include "CameraViewSupport.h"
#include "JourneyApp.h"

#include "graphics/vector/VS_Vector.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstddef>
#include <functional>

class AS_PegLevelObj;
class CSceneView;
class QWidget;
class UI_DragListBox;

namespace scene_planning_journey {

using camera_view_support::BoundsOf;
// The editor's canvas, opened from the Window menu when it is not showing yet, and made active.
QWidget* OpenEditor(JourneyApp& app, std::size_t which, QString const& item);

} // namespace scene_planning_journey

namespace scene_keyframe_journey {

// The drawing under the project's peg for twenty frames, the peg selected and current.
AS_PegLevelObj* HangTheDrawingOnThePeg(JourneyApp& app);
// Element > Go to Next Frame once from its menu, then by its shortcut, count steps in all.
void StepFrames(JourneyApp& app, int count);
// The stroke's bounds in the camera view once it shows something of it.
QRect StrokeIn(JourneyApp& app, QWidget* camera, char const* label);
// Where a world point of the scene shows on the canvas widget.
QPoint OnCanvas(QWidget* canvas, VS_Vector const& world);
// The scene view behind a canvas widget; null for another canvas.
CSceneView* SceneViewOf(QWidget* canvas);
// The handle the camera view's picking image holds right at the point, as a tool's press will find it; -2 for
// anything else.
int HandleAt(QWidget* canvas, QPoint const& point);

} // namespace scene_keyframe_journey

namespace scene_manager_journey {

// The scene manager's list, shown from its menu when it is not showing yet, and made active.
UI_DragListBox* ShowSceneList(JourneyApp& app);
// The rightmost pixel of a row's text in a grab of the list, -1 when the row shows none.
int TextRightEdge(QImage const& shot, QRect const& row);

} // namespace scene_manager_journey
