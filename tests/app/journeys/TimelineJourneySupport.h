#pragma once

// What the timeline journeys share: the panes of the timeline panel, where a row and a frame of a track show, the
// rows of pegs and drawings, the cells of the drawing level, picks from a context menu, and a save and reopen.

#include "ContextMenuSupport.h"
#include "JourneyApp.h"

#include <QPoint>
#include <QRect>

#include <string>
#include <vector>

class QAction;
class QMenu;
class QWidget;
class TL_BasicWindow;
class TL_Layer;
class TL_TimelinePanel;
class TL_TracksControl;
class TL_WebQuenLayerList;

namespace timeline_journey {

// A stroke across the drawing view, a little to the right for each further drawing.
std::vector<QPoint> StrokeOf(QWidget const* canvas, int drawing);
// The widget that shows a pane of the timeline.
QWidget* PaneOf(TL_BasicWindow& pane);
// Where a row sits in its pane.
QRect RowArea(TL_Layer const& row);
// The levels of the current scene, as the timeline must list them.
int LevelsOfScene();
using context_menu_support::PickFromContextMenu;
// The middle of a frame's cell in a row of the tracks pane, in the pane's widget (frame + 0.5 is the cell's middle).
QPoint TrackPoint(TL_TracksControl const& control, int row, double frame);
// The timeline shown from its menu and brought to the front, as a user does before working in it.
TL_TimelinePanel* ShowAndActivateTheTimeline(JourneyApp& app);
// The timeline shown with the row that rowOf finds clicked in its layers pane; null when there is no such row.
TL_TimelinePanel* ShowTimelineWithRowChosen(JourneyApp& app, int (*rowOf)(TL_WebQuenLayerList const&), int& row);
int RowOfPeg(TL_WebQuenLayerList const& list);
int RowOfDrawing(TL_WebQuenLayerList const& list);
// The first drawing level's frames 0 to last: "x" for a drawing, "-" for an empty cell.
std::string CellsOfDrawingLevel(int last);
// Saves under the name in the home, quits, opens it again; the timeline of the program started anew.
TL_TimelinePanel* SaveQuitAndOpen(JourneyApp& app, char const* name);

} // namespace timeline_journey
