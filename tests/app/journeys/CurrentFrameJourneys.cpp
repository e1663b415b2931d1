// The current frame as every view shows it: a click on a cell of the exposure sheet moves the timeline's marker to
// that frame at once, and stepping frames from the Play menu takes the sheet's highlighted cell along, leaving no row
// highlighted behind.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"
#include "TimelineJourneySupport.h"

#include "app/timeline/TL_Layer.h"
#include "app/timeline/TL_TimelinePanel.h"
#include "app/timeline/TL_TracksControl.h"
#include "app/timeline/TL_TracksView.h"
#include "document/scene/AS_CellIteratorObservable.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>

namespace current_frame_journey {

// The marker's red line.
bool IsMarker(QColor const& colour)
{
    return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
}

// Whether the tracks pane, painted anew, shows the marker in the middle of the frame's cells and nowhere else.
bool ShowsMarkerAt(QWidget* pane, TL_TracksControl const& control, int frame)
{
    QImage const shot = JourneyApp::Rendered(pane);
    QPoint const at = timeline_journey::TrackPoint(control, 0, frame + 0.5);
    int const half = control.GetCellWidth() / 2;
    QRect const column(at.x() - half + 1, 0, 2 * half - 2, shot.height());
    return JourneyApp::Count(shot, column, IsMarker) > 10 &&
           JourneyApp::Count(shot, QRect(0, 0, column.left(), shot.height()), IsMarker) == 0;
}

// The frames of the first column that the sheet, painted anew, shows highlighted.
std::vector<int> HighlightedRows(QTableView* grid, int rows)
{
    QImage const shot = JourneyApp::Rendered(grid);
    QPoint const offset = grid->viewport()->mapTo(grid, QPoint(0, 0));
    QColor const highlight = grid->palette().color(QPalette::Highlight);
    std::vector<int> highlighted;
    for (int row = 0; row < rows; ++row) {
        QRect const cell = exposure_sheet_support::CellRect(grid, row, 0).translated(offset);
        // The cell's left part, beside its name.
        QRect const edge(cell.left() + 4, cell.top() + 3, 6, cell.height() - 6);
        if (JourneyApp::Count(shot, edge, [&](QColor const& c) { return JourneyApp::IsNear(c, highlight, 12); }) > 10)
            highlighted.push_back(row);
    }
    return highlighted;
}

// The texts of the menu bar's menu as it shows them once opened (items update their texts as the menu opens).
QStringList ShownItems(QMainWindow* window, QString const& title)
{
    QStringList items;
    for (QAction* entry : window->menuBar()->actions()) {
        QMenu* menu = entry->menu();
        if (menu == nullptr || entry->text().remove(QLatin1Char('&')) != title)
            continue;
        menu->popup(window->mapToGlobal(QPoint(10, 10)));
        JourneyApp::Settle([&] { return menu->isVisible(); });
        for (QAction* item : menu->actions())
            if (!item->isSeparator())
                items << item->text().remove(QLatin1Char('&'));
        menu->close();
    }
    return items;
}

} // namespace current_frame_journey

TEST_F(Journey, TheTimelineMarkerAndTheSheetFollowTheCurrentFrame)
{
    using namespace current_frame_journey;
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    for (int drawing = 0; drawing < 4; ++drawing) {
        if (drawing > 0)
            app.ChooseMenu(app.MenuPathOf("globalNextFrame"));
        app.Drag(canvas, timeline_journey::StrokeOf(canvas, drawing % 2));
    }
    auto* panel =
        dynamic_cast<TL_TimelinePanel*>(JourneyApp::Find(QString::fromLatin1(TL_TimelinePanel::s_objectName)));
    ASSERT_NE(panel, nullptr);
    if (!panel->isVisible())
        app.ChooseMenu({app.MenuPathOf("showTimeline").front(), QStringLiteral("Show Timeline")});
    ASSERT_TRUE(JourneyApp::Settle([&] { return panel->isVisible(); }));
    TL_TracksView& tracksView = panel->GetTimeline().GetTracksView();
    QWidget* tracks = timeline_journey::PaneOf(tracksView);
    TL_TracksControl const& control = tracksView.GetTracksControl();
    ASSERT_TRUE(JourneyApp::Settle([&] { return ShowsMarkerAt(tracks, control, 3); }))
        << "the marker is not at frame 4";

    // A click on the second frame's cell in the sheet.
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    app.Activate(grid);
    exposure_sheet_support::ClickCell(app, grid, 1, 0);
    ASSERT_TRUE(JourneyApp::Settle([] { return AS_GlobalCellIteratorObservable.GetCurrentFrame() == 1; }));
    EXPECT_EQ(tracksView.GetCurrentFrame(), 1) << "the timeline's marker stayed where it was";
    EXPECT_TRUE(JourneyApp::Settle([&] { return ShowsMarkerAt(tracks, control, 1); }))
        << "the timeline does not show its marker at frame 2";
    EXPECT_EQ(HighlightedRows(grid, 6), (std::vector<int>{1}));

    // Two steps on from the Play menu: the sheet shows the fourth frame highlighted, and only it.
    for (int step = 0; step < 2; ++step)
        app.ChooseMenu({"Play", "Next Frame"});
    ASSERT_TRUE(JourneyApp::Settle([] { return AS_GlobalCellIteratorObservable.GetCurrentFrame() == 3; }));
    EXPECT_TRUE(JourneyApp::Settle([&] { return HighlightedRows(grid, 6) == std::vector<int>{3}; }))
        << "the sheet shows rows " << ::testing::PrintToString(HighlightedRows(grid, 6)) << " highlighted";
    EXPECT_TRUE(JourneyApp::Settle([&] { return ShowsMarkerAt(tracks, control, 3); }));
}

// Each item of the Play menu has a name of its own: the play-or-stop toggle does not show as a second "Play".
TEST_F(Journey, EachItemOfThePlayMenuHasANameOfItsOwn)
{
    using namespace current_frame_journey;
    app.Start();
    QStringList const items = ShownItems(app.MainWindow(), QStringLiteral("Play"));
    ASSERT_FALSE(items.isEmpty()) << "no Play menu";
    for (QString const& item : items)
        EXPECT_EQ(items.count(item), 1) << "the Play menu shows " << items.join(QStringLiteral(", ")).toStdString();
}
