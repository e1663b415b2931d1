// The timeline as a user meets it: shown from its menu command over a project of one drawing level drawn on two
// frames, it shows one row per level with the level's name and a bar over its exposures; a click on the row
// selects that level's column in the exposure sheet; the window comes back at the next start.
#include "JourneyApp.h"

#include "app/timeline/TL_Layer.h"
#include "app/timeline/TL_TimelinePanel.h"
#include "app/timeline/TL_Track.h"
#include "app/timeline/toolkit/TL_BasicWindowImplementation.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"

namespace timeline_journey {

std::vector<QPoint> StrokeOf(QWidget const* canvas, int drawing)
{
    double const x = 0.35 + 0.3 * drawing;
    return JourneyApp::Line(JourneyApp::At(canvas, x - 0.05, 0.35), JourneyApp::At(canvas, x + 0.05, 0.65));
}

QWidget* PaneOf(TL_BasicWindow& pane)
{
    return static_cast<QWidget*>(pane.GetBasicImplementation()->GetNativeWindow());
}

// Where a row sits in its pane.
QRect RowArea(TL_Layer const& row)
{
    UT_Rect const local(row.GetPositionX(), row.GetPositionY(), row.GetPositionX() + row.GetWidth(),
                        row.GetPositionY() + row.GetHeight());
    UT_Rect const area = row.GetParent() ? row.GetParent()->GetBaseVisibleRectangle(local) : local;
    return QRect(QPoint(area.Left(), area.Top()), QPoint(area.bottomRight.x - 1, area.bottomRight.y - 1));
}

bool IsDark(QColor const& colour)
{
    return colour.lightness() < 90;
}

// The levels of the current scene with a drawing level among them, as the timeline must list them.
int LevelsOfScene()
{
    AS_SPCompositionOrder const* order = AS_GlobalCellIteratorObservable.GetCompositionOrder();
    return order ? order->GetSize() : 0;
}

} // namespace timeline_journey

TEST_F(Journey, TheTimelineShowsOneRowPerLevelAndAClickedRowSelectsItsColumn)
{
    using namespace timeline_journey;
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    for (int drawing = 0; drawing < 2; ++drawing) {
        if (drawing > 0)
            app.ChooseMenu(app.MenuPathOf("globalNextFrame"));
        app.Drag(canvas, StrokeOf(canvas, drawing));
    }
    app.AnswerFileDialog(app.HomeFile("Rows"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.Stop();

    app.Start({app.HomeFile("Rows.qdpd").GetUTF8Path()});
    auto* panel =
        dynamic_cast<TL_TimelinePanel*>(JourneyApp::Find(QString::fromLatin1(TL_TimelinePanel::s_objectName)));
    ASSERT_NE(panel, nullptr) << "the program made no timeline";
    QStringList const command = app.MenuPathOf("showTimeline");
    ASSERT_FALSE(command.isEmpty());
    QString const window = command.front();
    if (panel->isVisible())
        app.ChooseMenu({window, QStringLiteral("Hide Timeline")});
    ASSERT_TRUE(JourneyApp::Settle([&] { return !panel->isVisible(); }));
    app.ChooseMenu({window, QStringLiteral("Show Timeline")});
    ASSERT_TRUE(JourneyApp::Settle([&] { return panel->isVisible(); })) << "the menu command did not show it";

    TL_WebQuenLayerList& list = panel->GetLayerList();
    ASSERT_TRUE(JourneyApp::Settle([&] { return list.GetNumberOfLayers() == LevelsOfScene(); }));
    ASSERT_GT(list.GetNumberOfLayers(), 0);
    // The drawing level's row: its bar covers the two exposed frames.
    int drawingRow = -1;
    for (int row = 0; row < list.GetNumberOfLayers(); ++row) {
        if (list.GetLayer(row)->GetTrack().GetNumberOfFrames() == 2)
            drawingRow = row;
    }
    ASSERT_GE(drawingRow, 0) << "no row spans the two drawn frames";
    TL_Layer const& row = *list.GetLayer(drawingRow);
    QWidget* layers = PaneOf(panel->GetTimeline().GetLayersView());
    QRect const nameArea = RowArea(row);
    EXPECT_TRUE(app.ShowsSoon(layers, [&](QImage const& shot) {
        return JourneyApp::Count(shot, nameArea.adjusted(nameArea.width() / 3, 2, -2, -2), IsDark) > 10;
    })) << "the row shows no name";
    // Every level has its row: the rows fill the pane down to the last one.
    QRect const lastRow = RowArea(*list.GetLayer(list.GetNumberOfLayers() - 1));
    EXPECT_TRUE(layers->rect().contains(lastRow.center()));

    QWidget* tracks = PaneOf(panel->GetTimeline().GetTracksView());
    QImage const before = app.Shot(tracks);
    app.Click(layers, nameArea.center());
    ASSERT_TRUE(JourneyApp::Settle([&] {
        return AS_GlobalCellIteratorObservable.IsOneLevelSelection() &&
               AS_GlobalCellIteratorObservable.IsLevelSelected(
                   AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, list.GetInternalIndex(drawingRow)));
    })) << "the click did not select the level's column";
    // The selected row's bar is drawn selected.
    EXPECT_TRUE(app.ShowsSoon(tracks, [&](QImage const& shot) { return shot != before; }));

    app.ChooseMenu({"File", "Quit"});
    JourneyApp::Wait(100);
    app.Stop();
    app.Start({app.HomeFile("Rows.qdpd").GetUTF8Path()});
    QWidget* back = JourneyApp::Find(QString::fromLatin1(TL_TimelinePanel::s_objectName));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(JourneyApp::Settle([&] { return back->isVisible(); })) << "the timeline did not come back";
    auto* backPanel = dynamic_cast<TL_TimelinePanel*>(back);
    ASSERT_NE(backPanel, nullptr);
    EXPECT_TRUE(JourneyApp::Settle([&] { return backPanel->GetLayerList().GetNumberOfLayers() == LevelsOfScene(); }));
}
