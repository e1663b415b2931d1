// The timeline as a user meets it: shown from its menu command over a project of one drawing level drawn on two
// frames, it shows one row per level with the level's name and a bar over its exposures; a click on the row
// selects that level's column in the exposure sheet; the window comes back at the next start. A peg put above the
// drawing layer from the rows pane's band and stretched by its bar's end keeps the layer under it and its longer
// bar after saving and opening again, and the drawing layer its cells; so does a drawing layer whose row is dragged
// onto a new peg with the pointer under the peg's stretched bar, in the exposure sheet too. Cells inserted in a drawing
// layer and a key added on a peg show in the tracks after opening again. A drawing duplicated from the track menu stays
// apart from the old one. With the timeline active the Edit shortcuts copy, paste, delete and undo its cells and keys,
// never the drawing's strokes; its menus select a peg's parent and child and key the peg.
#include "ContextMenuSupport.h"
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"
#include "PointerDragSupport.h"
#include "TimelineJourneySupport.h"

#include "app/shell/QDSDocument.h"
#include "app/timeline/TL_FrameSymbol.h"
#include "app/timeline/TL_Layer.h"
#include "app/timeline/TL_LayerKinds.h"
#include "app/timeline/TL_LayersView.h"
#include "app/timeline/TL_TimelinePanel.h"
#include "app/timeline/TL_Track.h"
#include "app/timeline/TL_TracksControl.h"
#include "app/timeline/TL_TracksView.h"
#include "app/timeline/toolkit/TL_BasicWindowImplementation.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/CFunctionPoint.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"

#include <QApplication>
#include <QMenu>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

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

namespace timeline_journey {

// The centre of a band button of the layers pane, in the pane's widget.
QPoint BandButton(TL_LayersView const& view, TL_LayersView::Button button)
{
    for (int x = 0; x < view.GetWidth(); ++x) {
        if (view.ButtonAt(x) == button)
            return QPoint(x + 4, TL_LayersView::kBandHeight / 2);
    }
    return QPoint(-1, -1);
}

// A point of the tracks pane: the middle of a frame's cell in a row, in the pane's widget.
QPoint TrackPoint(TL_TracksControl const& control, int row, double frame)
{
    int const x = static_cast<int>(frame * control.GetCellWidth());
    int const y = row * TL_Layer::GetLayerHeight() + TL_Layer::GetLayerHeight() / 2;
    UT_Rect const area = control.GetBaseVisibleRectangle(UT_Rect(x, y, x + 1, y + 1));
    return QPoint(area.Left(), area.Top());
}

// Each row's kind ("P" peg, "D" drawing, "o" other) with its depth, for messages.
std::string RowsWithDepths(TL_WebQuenLayerList const& list)
{
    std::string rows;
    for (int row = 0; row < list.GetNumberOfLayers(); ++row) {
        TL_Layer const* layer = list.GetLayer(row);
        rows += dynamic_cast<TL_PegLayer const*>(layer) ? "P" : dynamic_cast<TL_ElementLayer const*>(layer) ? "D" : "o";
        rows += std::to_string(layer->GetDepth()) + " ";
    }
    return rows;
}

// The timeline shown from its menu and brought to the front, as a user does before working in it.
TL_TimelinePanel* ShowAndActivateTheTimeline(JourneyApp& app)
{
    auto* panel =
        dynamic_cast<TL_TimelinePanel*>(JourneyApp::Find(QString::fromLatin1(TL_TimelinePanel::s_objectName)));
    if (panel == nullptr)
        return nullptr;
    if (!panel->isVisible())
        app.ChooseMenu({app.MenuPathOf("showTimeline").front(), QStringLiteral("Show Timeline")});
    EXPECT_TRUE(JourneyApp::Settle([&] { return panel->isVisible(); }));
    app.Activate(panel);
    return panel;
}

TL_TimelinePanel* ShowTimelineWithRowChosen(JourneyApp& app, int (*rowOf)(TL_WebQuenLayerList const&), int& row)
{
    TL_TimelinePanel* panel = ShowAndActivateTheTimeline(app);
    if (panel == nullptr)
        return nullptr;
    TL_WebQuenLayerList& list = panel->GetLayerList();
    EXPECT_TRUE(JourneyApp::Settle([&] { return list.GetNumberOfLayers() == LevelsOfScene() && rowOf(list) >= 0; }));
    row = rowOf(list);
    if (row < 0)
        return nullptr;
    app.Click(PaneOf(panel->GetTimeline().GetLayersView()), RowArea(*list.GetLayer(row)).center());
    EXPECT_TRUE(JourneyApp::Settle([&] { return list.GetSelection().IsLayerIncluded(row); }));
    return panel;
}

int RowOfPeg(TL_WebQuenLayerList const& list)
{
    for (int row = 0; row < list.GetNumberOfLayers(); ++row) {
        if (dynamic_cast<TL_PegLayer const*>(list.GetLayer(row)))
            return row;
    }
    return -1;
}

// The drawing names of the first drawing level of the current scene over frames 0 to last, "-" for none.
std::string CellsOfDrawingLevel(int last)
{
    AS_SPCompositionOrder const* order = AS_GlobalCellIteratorObservable.GetCompositionOrder();
    for (int i = 0; order && i < order->GetSize(); ++i) {
        auto const* level = dynamic_cast<AS_DrawingLevelObj const*>(order->GetLevelPtr(static_cast<unsigned>(i)));
        if (!level)
            continue;
        std::string cells;
        for (int frame = 0; frame <= last; ++frame)
            cells += level->GetCellDrawingId(static_cast<unsigned>(frame)) == -1 ? "-" : "x";
        return cells;
    }
    return "no drawing level";
}

// Draws on the first two frames, then shows the timeline from its menu; null when the program made none.
TL_TimelinePanel* DrawTwoAndShowTheTimeline(JourneyApp& app)
{
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    for (int drawing = 0; drawing < 2; ++drawing) {
        if (drawing > 0)
            app.ChooseMenu(app.MenuPathOf("globalNextFrame"));
        app.Drag(canvas, StrokeOf(canvas, drawing));
    }
    auto* panel =
        dynamic_cast<TL_TimelinePanel*>(JourneyApp::Find(QString::fromLatin1(TL_TimelinePanel::s_objectName)));
    if (panel == nullptr)
        return nullptr;
    if (!panel->isVisible())
        app.ChooseMenu({app.MenuPathOf("showTimeline").front(), QStringLiteral("Show Timeline")});
    EXPECT_TRUE(JourneyApp::Settle([&] { return panel->isVisible(); }));
    return panel;
}

// Saves the project under the name in the home, quits, and opens it again; the timeline of the program started anew,
// null when it has none.
TL_TimelinePanel* SaveQuitAndOpen(JourneyApp& app, char const* name)
{
    app.AnswerFileDialog(app.HomeFile(name));
    app.ChooseMenu({"File", "Save As"});
    EXPECT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.ChooseMenu({"File", "Quit"});
    JourneyApp::Wait(100);
    app.Stop();
    app.Start({app.HomeFile(std::string(name) + ".qdpd").GetUTF8Path()});
    return dynamic_cast<TL_TimelinePanel*>(JourneyApp::Find(QString::fromLatin1(TL_TimelinePanel::s_objectName)));
}

} // namespace timeline_journey

TEST_F(Journey, APegPutAboveADrawingLayerAndStretchedStaysSoAfterOpeningAgain)
{
    using namespace timeline_journey;
    app.Start();
    TL_TimelinePanel* panel = DrawTwoAndShowTheTimeline(app);
    ASSERT_NE(panel, nullptr);
    TL_WebQuenLayerList& list = panel->GetLayerList();
    ASSERT_TRUE(JourneyApp::Settle([&] { return list.GetNumberOfLayers() == LevelsOfScene(); }));
    int drawingRow = -1;
    for (int row = 0; row < list.GetNumberOfLayers(); ++row) {
        if (list.GetLayer(row)->GetTrack().GetNumberOfFrames() == 2)
            drawingRow = row;
    }
    ASSERT_GE(drawingRow, 0);

    // The drawing layer's row, then the band's button that puts a peg above the selected layers.
    TL_LayersView& layersView = panel->GetTimeline().GetLayersView();
    QWidget* layers = PaneOf(layersView);
    app.Click(layers, RowArea(*list.GetLayer(drawingRow)).center());
    ASSERT_TRUE(JourneyApp::Settle([&] { return list.GetSelection().GetNumberOfLayers() == 1; }));
    QPoint const reparent = BandButton(layersView, TL_LayersView::Button::kAddPegReparent);
    ASSERT_GE(reparent.x(), 0);
    app.Click(layers, reparent);
    ASSERT_TRUE(JourneyApp::Settle([&] { return RowOfPeg(list) >= 0 && list.GetNumberOfLayers() == LevelsOfScene(); }))
        << "no peg came";
    int const pegRow = RowOfPeg(list);
    ASSERT_LT(pegRow + 1, list.GetNumberOfLayers());
    EXPECT_EQ(list.GetLayer(pegRow + 1)->GetDepth(), list.GetLayer(pegRow)->GetDepth() + 1)
        << "the drawing layer is not under the peg";
    int const pegFrames = list.GetLayer(pegRow)->GetTrack().GetNumberOfFrames();
    ASSERT_GE(pegFrames, 2);

    // The peg's row alone, then its bar's end dragged 4 frames on (the cell under the mouse becomes the bar's last);
    // the drawing layer comes with it.
    app.Click(layers, RowArea(*list.GetLayer(pegRow)).center());
    TL_TracksControl& control = panel->GetTimeline().GetTracksView().GetTracksControl();
    QWidget* tracks = PaneOf(panel->GetTimeline().GetTracksView());
    // The timeline is a window of its own: brought to the front, as a user does before working in it.
    app.Activate(panel);
    QImage const before = app.Shot(tracks);
    app.Drag(tracks,
             JourneyApp::Line(TrackPoint(control, pegRow, pegFrames), TrackPoint(control, pegRow, pegFrames + 3.5)));
    ASSERT_TRUE(JourneyApp::Settle([&] {
        return list.GetLayer(pegRow)->GetTrack().GetNumberOfFrames() == pegFrames + 4;
    })) << "the peg's bar did not grow";
    // Only what is selected or hidden under a collapsed peg follows its bar: the drawing layer keeps its cells.
    std::string const cells = CellsOfDrawingLevel(pegFrames + 5);
    EXPECT_EQ(cells, "xx-------");
    // The cells the bar grew over, around the row's middle: the bar's edges and lines show there now.
    QRect const grown(TrackPoint(control, pegRow, pegFrames + 0.2) - QPoint(0, 4),
                      TrackPoint(control, pegRow, pegFrames + 3.8) + QPoint(0, 4));
    auto const changedIn = [&](QImage const& shot) {
        int changed = 0;
        for (int y = grown.top(); y <= grown.bottom(); ++y)
            for (int x = grown.left(); x <= grown.right(); ++x)
                changed += shot.pixel(x, y) != before.pixel(x, y);
        return changed;
    };
    EXPECT_TRUE(app.ShowsSoon(tracks, [&](QImage const& shot) { return changedIn(shot) > grown.width(); }))
        << "the peg's longer bar is not shown";

    TL_TimelinePanel* back = SaveQuitAndOpen(app, "Pegged");
    ASSERT_NE(back, nullptr);
    TL_WebQuenLayerList& reopened = back->GetLayerList();
    ASSERT_TRUE(
        JourneyApp::Settle([&] { return RowOfPeg(reopened) >= 0 && reopened.GetNumberOfLayers() == LevelsOfScene(); }));
    int const row = RowOfPeg(reopened);
    ASSERT_LT(row + 1, reopened.GetNumberOfLayers());
    EXPECT_EQ(reopened.GetLayer(row + 1)->GetDepth(), reopened.GetLayer(row)->GetDepth() + 1);
    EXPECT_EQ(reopened.GetLayer(row)->GetTrack().GetNumberOfFrames(), pegFrames + 4);
    EXPECT_EQ(CellsOfDrawingLevel(pegFrames + 5), cells);
}

namespace timeline_journey {

int RowOfDrawing(TL_WebQuenLayerList const& list)
{
    for (int row = 0; row < list.GetNumberOfLayers(); ++row) {
        if (dynamic_cast<TL_ElementLayer const*>(list.GetLayer(row)))
            return row;
    }
    return -1;
}

// Which frames of a row's track carry a mark, from 0 to last: "x" for a mark, "-" for none.
std::string MarksOf(TL_Layer const& row, int last)
{
    std::string marks;
    for (int frame = 0; frame <= last; ++frame)
        marks += row.GetTrack().GetFrameSymbol(frame - row.GetTrack().GetStartFrame()) ? "x" : "-";
    return marks;
}

// The picture of one frame's cell of a row, as the tracks pane shows it.
QImage CellShot(QImage const& shot, TL_TracksControl const& control, int row, int frame)
{
    QPoint const centre = TrackPoint(control, row, frame + 0.5);
    int const half = control.GetCellWidth() / 2 - 1;
    return shot.copy(QRect(centre.x() - half, centre.y() - TL_Layer::GetLayerHeight() / 2 + 2, 2 * half,
                           TL_Layer::GetLayerHeight() - 4));
}

} // namespace timeline_journey

// A peg added from the band, the drawing layer's row dragged onto it with the pointer, and the peg's bar stretched by
// its end 4 frames on, each one undo step: after saving and opening again the drawing layer is under the peg with its
// longer bar, and the exposure sheet shows the same cells.
TEST_F(Journey, ADrawingLayerDraggedOntoANewPegAndStretchedStaysSoAfterOpeningAgain)
{
    using namespace timeline_journey;
    app.Start();
    TL_TimelinePanel* panel = DrawTwoAndShowTheTimeline(app);
    ASSERT_NE(panel, nullptr);
    app.Activate(panel);
    TL_WebQuenLayerList& list = panel->GetLayerList();
    ASSERT_TRUE(JourneyApp::Settle([&] { return list.GetNumberOfLayers() == LevelsOfScene(); }));
    ASSERT_EQ(CellsOfDrawingLevel(7), "xx------");

    TL_LayersView& layersView = panel->GetTimeline().GetLayersView();
    QWidget* layers = PaneOf(layersView);
    UT_UndoRedoManager& history = *app.Application().GetWorkingDoc()->GetAnimationSet()->GetUndoRedoManager();
    QPoint const addPeg = BandButton(layersView, TL_LayersView::Button::kAddPeg);
    ASSERT_GE(addPeg.x(), 0);
    app.Click(layers, addPeg);
    ASSERT_TRUE(JourneyApp::Settle([&] { return RowOfPeg(list) >= 0 && list.GetNumberOfLayers() == LevelsOfScene(); }))
        << "no peg came";
    ASSERT_EQ(list.GetLayer(RowOfDrawing(list))->GetDepth(), list.GetLayer(RowOfPeg(list))->GetDepth())
        << "the drawing layer is under the peg before the drag";

    // The drawing layer's row pressed and dragged onto the middle of the peg's row, with the display's own pointer.
    std::size_t undos = history.GetUndoCount();
    QPoint const from = layers->mapToGlobal(RowArea(*list.GetLayer(RowOfDrawing(list))).center());
    QPoint const to = layers->mapToGlobal(RowArea(*list.GetLayer(RowOfPeg(list))).center());
    pointer_drag_support::DragWithThePointer(from, to);
    ASSERT_TRUE(pointer_drag_support::AwaitTheDrop()) << "the pointer never let go";
    auto underThePeg = [](TL_WebQuenLayerList const& rows) {
        int const peg = RowOfPeg(rows);
        int const drawing = RowOfDrawing(rows);
        return peg >= 0 && drawing == peg + 1 &&
               rows.GetLayer(drawing)->GetDepth() == rows.GetLayer(peg)->GetDepth() + 1;
    };
    ASSERT_TRUE(JourneyApp::Settle([&] { return underThePeg(list); }))
        << "the dropped row is not under the peg: rows " << RowsWithDepths(list) << ", "
        << history.GetUndoCount() - undos << " new undo steps";
    EXPECT_EQ(history.GetUndoCount(), undos + 1) << "the row's move is not one undo step";
    EXPECT_EQ(CellsOfDrawingLevel(7), "xx------") << "the move changed the cells";

    // The peg's row alone, then its bar's end dragged 4 frames on (a drawing layer's bar has no ends to stretch).
    int const pegRow = RowOfPeg(list);
    app.Click(layers, RowArea(*list.GetLayer(pegRow)).center());
    ASSERT_TRUE(JourneyApp::Settle(
        [&] { return list.GetSelection().GetNumberOfLayers() == 1 && list.GetSelection().IsLayerIncluded(pegRow); }));
    TL_TracksControl& control = panel->GetTimeline().GetTracksView().GetTracksControl();
    QWidget* tracks = PaneOf(panel->GetTimeline().GetTracksView());
    int const frames = list.GetLayer(pegRow)->GetTrack().GetNumberOfFrames();
    ASSERT_GE(frames, 2);
    undos = history.GetUndoCount();
    app.Drag(tracks, JourneyApp::Line(TrackPoint(control, pegRow, frames), TrackPoint(control, pegRow, frames + 3.5)));
    ASSERT_TRUE(JourneyApp::Settle([&] { return list.GetLayer(pegRow)->GetTrack().GetNumberOfFrames() == frames + 4; }))
        << "the bar did not grow: " << list.GetLayer(pegRow)->GetTrack().GetNumberOfFrames();
    EXPECT_EQ(history.GetUndoCount(), undos + 1) << "the stretch is not one undo step";
    std::string const cells = CellsOfDrawingLevel(7);

    TL_TimelinePanel* back = SaveQuitAndOpen(app, "Dragged");
    ASSERT_NE(back, nullptr);
    if (!back->isVisible())
        app.ChooseMenu({app.MenuPathOf("showTimeline").front(), QStringLiteral("Show Timeline")});
    ASSERT_TRUE(JourneyApp::Settle([&] { return back->isVisible(); }));
    TL_WebQuenLayerList& reopened = back->GetLayerList();
    ASSERT_TRUE(JourneyApp::Settle([&] { return reopened.GetNumberOfLayers() == LevelsOfScene(); }));
    EXPECT_TRUE(underThePeg(reopened)) << "after opening, the drawing layer is not under the peg";
    int const peg = RowOfPeg(reopened);
    ASSERT_GE(peg, 0);
    EXPECT_EQ(reopened.GetLayer(peg)->GetTrack().GetNumberOfFrames(), frames + 4) << "the bar is not longer";
    EXPECT_EQ(CellsOfDrawingLevel(7), cells);

    // The exposure sheet shows the same cells in one column.
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    std::vector<std::string> columns;
    EXPECT_TRUE(JourneyApp::Settle([&] { return exposure_sheet_support::OneColumnShowsCells(grid, cells, columns); }))
        << "the exposure sheet's columns show " << ::testing::PrintToString(columns);
}

// Two cells inserted at frame 3 of a drawing layer push its drawings on; a key added at frame 10 on a peg shows its
// mark there. Both stay after saving and opening the project again. Both commands are chosen from the timeline's
// menu, and the insert-cells dialog is answered as a user would.
TEST_F(Journey, CellsInsertedAndAPegKeyAddedInTheTimelineStayAfterOpeningAgain)
{
    using namespace timeline_journey;
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    for (int drawing = 0; drawing < 4; ++drawing) {
        if (drawing > 0)
            app.ChooseMenu(app.MenuPathOf("globalNextFrame"));
        app.Drag(canvas, StrokeOf(canvas, drawing % 2));
    }
    auto* panel =
        dynamic_cast<TL_TimelinePanel*>(JourneyApp::Find(QString::fromLatin1(TL_TimelinePanel::s_objectName)));
    ASSERT_NE(panel, nullptr);
    QString const window = app.MenuPathOf("showTimeline").front();
    if (!panel->isVisible())
        app.ChooseMenu({window, QStringLiteral("Show Timeline")});
    ASSERT_TRUE(JourneyApp::Settle([&] { return panel->isVisible(); }));
    app.Activate(panel);
    TL_WebQuenLayerList& list = panel->GetLayerList();
    ASSERT_TRUE(JourneyApp::Settle([&] { return list.GetNumberOfLayers() == LevelsOfScene(); }));
    int drawingRow = RowOfDrawing(list);
    ASSERT_GE(drawingRow, 0);
    ASSERT_EQ(MarksOf(*list.GetLayer(drawingRow), 5), "xxxx--");

    // The drawing layer's cell at frame 3 (2 counted from 0), then two empty cells before it.
    TL_TracksControl& control = panel->GetTimeline().GetTracksView().GetTracksControl();
    QWidget* tracks = PaneOf(panel->GetTimeline().GetTracksView());
    app.Click(tracks, TrackPoint(control, drawingRow, 2.5));
    ASSERT_TRUE(JourneyApp::Settle([&] { return AS_GlobalCellIteratorObservable.GetCurrentFrame() == 2; }));
    ASSERT_TRUE(list.IsInsertCellsPossible());
    app.AnswerDialog([](QWidget* dialog) {
        auto* number = dialog->findChild<QSpinBox*>(QStringLiteral("m_numberEdit"));
        ASSERT_NE(number, nullptr);
        number->setValue(2);
        EXPECT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("OK")));
    });
    bool picked = false;
    PickFromContextMenu(app.Action("dopesheetAddNamedCells"), picked);
    app.Click(tracks, TrackPoint(control, drawingRow, 2.5), Qt::RightButton);
    ASSERT_TRUE(JourneyApp::Settle([&] { return picked && app.AllAnswersUsed(); }));
    ASSERT_TRUE(JourneyApp::Settle([&] {
        list.Update(true);
        return MarksOf(*list.GetLayer(drawingRow), 7) == "xx--xx--";
    })) << MarksOf(*list.GetLayer(drawingRow), 7);

    // A peg above the drawing layer, its bar stretched to 12 frames, and a key at frame 10 (9 from 0).
    TL_LayersView& layersView = panel->GetTimeline().GetLayersView();
    QWidget* layers = PaneOf(layersView);
    app.Click(layers, RowArea(*list.GetLayer(drawingRow)).center());
    app.Click(layers, BandButton(layersView, TL_LayersView::Button::kAddPegReparent));
    ASSERT_TRUE(JourneyApp::Settle([&] { return RowOfPeg(list) >= 0 && list.GetNumberOfLayers() == LevelsOfScene(); }));
    int const pegRow = RowOfPeg(list);
    app.Click(layers, RowArea(*list.GetLayer(pegRow)).center());
    int const pegFrames = list.GetLayer(pegRow)->GetTrack().GetNumberOfFrames();
    app.Drag(tracks, JourneyApp::Line(TrackPoint(control, pegRow, pegFrames), TrackPoint(control, pegRow, 11.5)));
    ASSERT_TRUE(JourneyApp::Settle([&] { return list.GetLayer(pegRow)->GetTrack().GetNumberOfFrames() == 12; }))
        << list.GetLayer(pegRow)->GetTrack().GetNumberOfFrames();
    app.Click(tracks, TrackPoint(control, pegRow, 9.5));
    ASSERT_TRUE(JourneyApp::Settle([&] { return AS_GlobalCellIteratorObservable.GetCurrentFrame() == 9; }));
    PickFromContextMenu(app.Action("insertKeyframe"), picked);
    app.Click(tracks, TrackPoint(control, pegRow, 9.5), Qt::RightButton);
    ASSERT_TRUE(JourneyApp::Settle([&] { return picked; })) << "the peg's track offers no key";
    ASSERT_TRUE(JourneyApp::Settle([&] {
        list.Update(true);
        return list.GetLayer(pegRow)->GetTrack().GetFrameSymbol(9) !=
               list.GetLayer(pegRow)->GetTrack().GetFrameSymbol(7);
    })) << "no key mark at frame 10";

    TL_TimelinePanel* back = SaveQuitAndOpen(app, "Keyed");
    ASSERT_NE(back, nullptr);
    if (!back->isVisible())
        app.ChooseMenu({window, QStringLiteral("Show Timeline")});
    ASSERT_TRUE(JourneyApp::Settle([&] { return back->isVisible(); }));
    app.Activate(back);
    TL_WebQuenLayerList& reopened = back->GetLayerList();
    ASSERT_TRUE(JourneyApp::Settle([&] {
        return RowOfPeg(reopened) >= 0 && RowOfDrawing(reopened) >= 0 &&
               reopened.GetNumberOfLayers() == LevelsOfScene();
    }));
    int const peg = RowOfPeg(reopened);
    int const drawing = RowOfDrawing(reopened);
    EXPECT_EQ(MarksOf(*reopened.GetLayer(drawing), 7), "xx--xx--");
    TL_Track const& pegTrack = reopened.GetLayer(peg)->GetTrack();
    EXPECT_NE(pegTrack.GetFrameSymbol(9), pegTrack.GetFrameSymbol(7));

    // What the tracks pane shows: the two empty cells alike and unlike the drawing pushed on, and the key's mark
    // at frame 10 where frame 8 has none.
    TL_TracksControl& shown = back->GetTimeline().GetTracksView().GetTracksControl();
    QWidget* pane = PaneOf(back->GetTimeline().GetTracksView());
    EXPECT_TRUE(app.ShowsSoon(pane, [&](QImage const& shot) {
        return CellShot(shot, shown, drawing, 2) == CellShot(shot, shown, drawing, 3) &&
               CellShot(shot, shown, drawing, 2) != CellShot(shot, shown, drawing, 4) &&
               CellShot(shot, shown, peg, 9) != CellShot(shot, shown, peg, 7);
    })) << "the shifted drawings or the key are not shown";
}

// Two layers selected in the timeline, every other layer hidden from the timeline's menu and shown again, then one
// frame more of exposure from the menu: after saving and opening again the drawing is held one frame longer and
// every layer is shown.
TEST_F(Journey, HideAllShowAllAndAddExposureFromTheTimelineMenuStayAfterOpeningAgain)
{
    using namespace timeline_journey;
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    app.Drag(canvas, StrokeOf(canvas, 0));
    app.ChooseMenu(app.MenuPathOf("globalNextFrame"));
    app.Drag(canvas, StrokeOf(canvas, 1));
    auto* panel =
        dynamic_cast<TL_TimelinePanel*>(JourneyApp::Find(QString::fromLatin1(TL_TimelinePanel::s_objectName)));
    ASSERT_NE(panel, nullptr);
    QString const window = app.MenuPathOf("showTimeline").front();
    if (!panel->isVisible())
        app.ChooseMenu({window, QStringLiteral("Show Timeline")});
    ASSERT_TRUE(JourneyApp::Settle([&] { return panel->isVisible(); }));
    app.Activate(panel);
    TL_WebQuenLayerList& list = panel->GetLayerList();
    ASSERT_TRUE(JourneyApp::Settle([&] { return list.GetNumberOfLayers() == LevelsOfScene(); }));
    ASSERT_GE(list.GetNumberOfLayers(), 2) << "the scene needs two layers to select";
    ASSERT_EQ(CellsOfDrawingLevel(3), "xx--");

    // The drawing layer and the one next to it, the second added with Ctrl.
    int const drawingRow = RowOfDrawing(list);
    ASSERT_GE(drawingRow, 0);
    int const otherRow = drawingRow + 1 < list.GetNumberOfLayers() ? drawingRow + 1 : drawingRow - 1;
    QWidget* layers = PaneOf(panel->GetTimeline().GetLayersView());
    app.Click(layers, RowArea(*list.GetLayer(drawingRow)).center());
    app.Click(layers, RowArea(*list.GetLayer(otherRow)).center(), Qt::LeftButton, Qt::ControlModifier);
    ASSERT_TRUE(JourneyApp::Settle([&] { return list.GetSelection().GetNumberOfLayers() == 2; }));
    // The drawing's second frame is the current one.
    ASSERT_TRUE(JourneyApp::Settle([&] { return AS_GlobalCellIteratorObservable.GetCurrentFrame() == 1; }))
        << AS_GlobalCellIteratorObservable.GetCurrentFrame();

    AS_SPCompositionOrder const* order = AS_GlobalCellIteratorObservable.GetCompositionOrder();
    auto shownCount = [&] {
        int shown = 0;
        for (int i = 0; order && i < order->GetSize(); ++i)
            shown += order->IsSceneVisible(i) ? 1 : 0;
        return shown;
    };
    // From the layers' context menu (its Display sub-menu), on a selected row: the selection stays.
    bool picked = false;
    PickFromContextMenu(app.Action("hideAllOthersSP"), picked);
    app.Click(layers, RowArea(*list.GetLayer(drawingRow)).center(), Qt::RightButton);
    ASSERT_TRUE(JourneyApp::Settle([&] { return picked; })) << "no enabled Hide All Others";
    ASSERT_TRUE(JourneyApp::Settle([&] { return shownCount() == 2; })) << shownCount();
    PickFromContextMenu(app.Action("showAllSP"), picked);
    app.Click(layers, RowArea(*list.GetLayer(drawingRow)).center(), Qt::RightButton);
    ASSERT_TRUE(JourneyApp::Settle([&] { return picked; })) << "no Show All";
    ASSERT_TRUE(JourneyApp::Settle([&] { return shownCount() == LevelsOfScene(); }));

    // From the drawing layer's track menu.
    TL_TracksControl& control = panel->GetTimeline().GetTracksView().GetTracksControl();
    PickFromContextMenu(app.Action("addExposure"), picked);
    app.Click(PaneOf(panel->GetTimeline().GetTracksView()), TrackPoint(control, drawingRow, 1.5), Qt::RightButton);
    ASSERT_TRUE(JourneyApp::Settle([&] { return picked; })) << "no Add Exposure";
    ASSERT_TRUE(JourneyApp::Settle([&] { return CellsOfDrawingLevel(3) == "xxx-"; })) << CellsOfDrawingLevel(3);

    TL_TimelinePanel* back = SaveQuitAndOpen(app, "Exposed");
    ASSERT_NE(back, nullptr);
    if (!back->isVisible())
        app.ChooseMenu({window, QStringLiteral("Show Timeline")});
    ASSERT_TRUE(JourneyApp::Settle([&] { return back->isVisible(); }));
    TL_WebQuenLayerList& reopened = back->GetLayerList();
    ASSERT_TRUE(JourneyApp::Settle([&] { return reopened.GetNumberOfLayers() == LevelsOfScene(); }));
    order = AS_GlobalCellIteratorObservable.GetCompositionOrder();
    EXPECT_EQ(shownCount(), LevelsOfScene()) << "a layer stayed hidden";
    EXPECT_EQ(CellsOfDrawingLevel(3), "xxx-");
    int const drawing = RowOfDrawing(reopened);
    ASSERT_GE(drawing, 0);
    EXPECT_EQ(reopened.GetLayer(drawing)->GetTrack().GetNumberOfFrames(), 3) << "the row's bar is not longer";

    // What the panes show: the third cell filled like no empty one, and the drawing view at the third frame showing
    // the second drawing, held there.
    app.Activate(back);
    TL_TracksControl& shown = back->GetTimeline().GetTracksView().GetTracksControl();
    QWidget* pane = PaneOf(back->GetTimeline().GetTracksView());
    EXPECT_TRUE(app.ShowsSoon(pane, [&](QImage const& shot) {
        return CellShot(shot, shown, drawing, 2) != CellShot(shot, shown, drawing, 3) &&
               CellShot(shot, shown, drawing, 3) == CellShot(shot, shown, drawing, 4);
    })) << "the tracks pane does not show the longer exposure";
    app.Click(pane, TrackPoint(shown, drawing, 2.5));
    ASSERT_TRUE(JourneyApp::Settle([&] { return AS_GlobalCellIteratorObservable.GetCurrentFrame() == 2; }));
    QWidget* view = app.Canvas();
    EXPECT_TRUE(app.ShowsSoon(view, [&](QImage const& shot) {
        return JourneyApp::InkAround(shot, StrokeOf(view, 1), 6) > 40;
    })) << "the drawing view does not show the held drawing at the third frame";

    // The exposure sheet shows the same cells: the drawing's column names a drawing on the first three frames.
    QTableView* grid = exposure_sheet_support::ShowSheet(app);
    ASSERT_NE(grid, nullptr);
    std::vector<std::string> columns;
    EXPECT_TRUE(JourneyApp::Settle([&] { return exposure_sheet_support::OneColumnShowsCells(grid, "xxx-", columns); }))
        << "the exposure sheet's columns show " << ::testing::PrintToString(columns);
}

// A drawing held on frames 3 to 8 is duplicated at frame 5 from the context menu of the layer's track, and the copy
// then drawn on: after saving and opening again frames 3 and 4 show the old drawing and frames 5 to 8 the copy with
// the new stroke.
TEST_F(Journey, ADrawingDuplicatedFromTheTrackMenuStaysApartFromTheOldOneAfterOpeningAgain)
{
    using namespace timeline_journey;
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    app.ChooseMenu(app.MenuPathOf("globalNextFrame"));
    app.ChooseMenu(app.MenuPathOf("globalNextFrame"));
    app.Drag(canvas, StrokeOf(canvas, 0));
    auto* panel =
        dynamic_cast<TL_TimelinePanel*>(JourneyApp::Find(QString::fromLatin1(TL_TimelinePanel::s_objectName)));
    ASSERT_NE(panel, nullptr);
    QString const window = app.MenuPathOf("showTimeline").front();
    if (!panel->isVisible())
        app.ChooseMenu({window, QStringLiteral("Show Timeline")});
    ASSERT_TRUE(JourneyApp::Settle([&] { return panel->isVisible(); }));
    app.Activate(panel);
    TL_WebQuenLayerList& list = panel->GetLayerList();
    ASSERT_TRUE(JourneyApp::Settle([&] { return list.GetNumberOfLayers() == LevelsOfScene(); }));
    ASSERT_EQ(CellsOfDrawingLevel(8), "--x------");
    int const drawingRow = RowOfDrawing(list);
    ASSERT_GE(drawingRow, 0);
    TL_TracksControl& control = panel->GetTimeline().GetTracksView().GetTracksControl();
    QWidget* tracks = PaneOf(panel->GetTimeline().GetTracksView());

    // The drawing held 6 frames, from the track's menu at frame 3.
    app.Click(tracks, TrackPoint(control, drawingRow, 2.5));
    ASSERT_TRUE(JourneyApp::Settle([&] { return AS_GlobalCellIteratorObservable.GetCurrentFrame() == 2; }));
    app.AnswerDialog([](QWidget* dialog) {
        auto* frames = dialog->findChild<QSpinBox*>(QStringLiteral("m_framesEdit"));
        ASSERT_NE(frames, nullptr);
        frames->setValue(6);
        EXPECT_TRUE(JourneyApp::PressButton(dialog, QStringLiteral("OK")));
    });
    bool picked = false;
    PickFromContextMenu(app.Action("dopesheetSetExposureCustom"), picked);
    app.Click(tracks, TrackPoint(control, drawingRow, 2.5), Qt::RightButton);
    ASSERT_TRUE(JourneyApp::Settle([&] { return picked && app.AllAnswersUsed(); })) << "no exposure entry";
    ASSERT_TRUE(JourneyApp::Settle([&] { return CellsOfDrawingLevel(8) == "--xxxxxx-"; })) << CellsOfDrawingLevel(8);

    // Right-click at frame 5, Duplicate Drawing; then a second stroke on the copy. A click outside the held frames
    // first: a press inside the selected cells would take them for a drag.
    app.Click(tracks, TrackPoint(control, drawingRow, 0.5));
    ASSERT_TRUE(JourneyApp::Settle([&] { return AS_GlobalCellIteratorObservable.GetCurrentFrame() == 0; }))
        << AS_GlobalCellIteratorObservable.GetCurrentFrame();
    app.Click(tracks, TrackPoint(control, drawingRow, 4.5));
    ASSERT_TRUE(JourneyApp::Settle([&] { return AS_GlobalCellIteratorObservable.GetCurrentFrame() == 4; }))
        << AS_GlobalCellIteratorObservable.GetCurrentFrame();
    PickFromContextMenu(app.Action("duplicateDrawingSP"), picked);
    app.Click(tracks, TrackPoint(control, drawingRow, 4.5), Qt::RightButton);
    ASSERT_TRUE(JourneyApp::Settle([&] { return picked; })) << "no duplicate entry";
    auto drawingAt = [](int frame) {
        AS_CellIterator cells(AS_GlobalCellIteratorObservable);
        auto const* level = dynamic_cast<AS_DrawingLevelObj const*>(cells.GetCurrentLevelPtr());
        return level ? level->GetCellDrawingId(static_cast<unsigned>(frame)) : -1;
    };
    ASSERT_TRUE(JourneyApp::Settle([&] { return drawingAt(4) != drawingAt(3); })) << "no copy at frame 5";
    EXPECT_EQ(drawingAt(7), drawingAt(4));
    app.Drag(canvas, StrokeOf(canvas, 1));

    TL_TimelinePanel* back = SaveQuitAndOpen(app, "Duplicated");
    ASSERT_NE(back, nullptr);
    if (!back->isVisible())
        app.ChooseMenu({window, QStringLiteral("Show Timeline")});
    ASSERT_TRUE(JourneyApp::Settle([&] { return back->isVisible(); }));
    app.Activate(back);
    TL_WebQuenLayerList& reopened = back->GetLayerList();
    ASSERT_TRUE(JourneyApp::Settle([&] { return reopened.GetNumberOfLayers() == LevelsOfScene(); }));
    EXPECT_EQ(CellsOfDrawingLevel(8), "--xxxxxx-");
    int const drawing = RowOfDrawing(reopened);
    ASSERT_GE(drawing, 0);
    TL_TracksControl& shown = back->GetTimeline().GetTracksView().GetTracksControl();
    QWidget* pane = PaneOf(back->GetTimeline().GetTracksView());
    QWidget* view = app.Canvas();
    // Frames 3 and 4 show the first stroke alone; frames 5 to 8 both strokes.
    for (int frame : {2, 3, 4, 7}) {
        app.Click(pane, TrackPoint(shown, drawing, frame + 0.5));
        ASSERT_TRUE(JourneyApp::Settle([&] { return AS_GlobalCellIteratorObservable.GetCurrentFrame() == frame; }));
        bool const copy = frame >= 4;
        EXPECT_TRUE(app.ShowsSoon(view,
                                  [&](QImage const& shot) {
                                      return JourneyApp::InkAround(shot, StrokeOf(view, 0), 6) > 40 &&
                                             (JourneyApp::InkAround(shot, StrokeOf(view, 1), 6) > 40) == copy;
                                  }))
            << "frame " << frame + 1 << (copy ? " does not show the copy" : " does not show the old drawing");
    }
}

// ---- The Edit commands and the timeline's own commands, with the timeline active ----

namespace timeline_edit_journey {

using timeline_journey::PaneOf;
using timeline_journey::TrackPoint;

using timeline_journey::ShowAndActivateTheTimeline;

// A click on a row's cell in the tracks pane, waited for until the frame is current.
void ClickCell(JourneyApp& app, TL_TimelinePanel& panel, int row, int frame)
{
    TL_TracksControl const& control = panel.GetTimeline().GetTracksView().GetTracksControl();
    app.Click(PaneOf(panel.GetTimeline().GetTracksView()), TrackPoint(control, row, frame + 0.5));
    ASSERT_TRUE(JourneyApp::Settle([&] { return AS_GlobalCellIteratorObservable.GetCurrentFrame() == frame; }))
        << "the click did not reach frame " << frame + 1;
}

// The mark a row's track shows at the frame, refreshed first. Cells that show the same thing share one mark.
TL_FrameSymbol const* MarkAt(TL_WebQuenLayerList& list, int row, int frame)
{
    list.Update(true);
    TL_Track const& track = list.GetLayer(row)->GetTrack();
    return track.GetFrameSymbol(frame - track.GetStartFrame());
}

} // namespace timeline_edit_journey

// A stroke is drawn and selected in the drawing view; then, with the timeline active, Ctrl+C, Ctrl+V, Delete and
// Ctrl+Z copy a drawing cell to another frame, delete the copy and bring it back, and do the same with a peg's
// key. The drawing keeps its stroke throughout: no Edit command reaches it while the timeline has the focus.
TEST_F(Journey, TheEditShortcutsActOnTheTimelinesCellsAndKeysWhileTheTimelineIsActive)
{
    using namespace timeline_journey;
    using namespace timeline_edit_journey;
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    std::vector<QPoint> const stroke = StrokeOf(canvas, 0);
    // Drawings on frames 1 and 4, the cells between them empty.
    app.Drag(canvas, StrokeOf(canvas, 1));
    for (int step = 0; step < 3; ++step)
        app.ChooseMenu(app.MenuPathOf("globalNextFrame"));
    app.Drag(canvas, stroke);
    ASSERT_EQ(CellsOfDrawingLevel(4), "x--x-");
    // The stroke selected: a Delete that went to the drawing would take it.
    app.ChooseTool("drawingSelectTool");
    app.Activate(canvas);
    app.PressKeys(QKeySequence(Qt::CTRL | Qt::Key_A));
    auto const showsTheStroke = [&] {
        return app.ShowsSoon(canvas, [&](QImage const& shot) { return JourneyApp::InkAround(shot, stroke, 6) > 40; });
    };
    ASSERT_TRUE(showsTheStroke());

    TL_TimelinePanel* panel = ShowAndActivateTheTimeline(app);
    ASSERT_NE(panel, nullptr);
    TL_WebQuenLayerList& list = panel->GetLayerList();
    ASSERT_TRUE(JourneyApp::Settle([&] { return list.GetNumberOfLayers() == LevelsOfScene(); }));
    int const drawingRow = RowOfDrawing(list);
    ASSERT_GE(drawingRow, 0);
    TL_TracksControl& control = panel->GetTimeline().GetTracksView().GetTracksControl();
    QWidget* tracks = PaneOf(panel->GetTimeline().GetTracksView());

    // The drawing at frame 4 copied into frame 3.
    ClickCell(app, *panel, drawingRow, 3);
    app.PressKeys(QKeySequence(Qt::CTRL | Qt::Key_C));
    ClickCell(app, *panel, drawingRow, 2);
    QImage const empty = CellShot(app.Shot(tracks), control, drawingRow, 2);
    app.PressKeys(QKeySequence(Qt::CTRL | Qt::Key_V));
    ASSERT_TRUE(JourneyApp::Settle([] { return CellsOfDrawingLevel(4) == "x-xx-"; }))
        << "Ctrl+V did not paste the cell at frame 3: " << CellsOfDrawingLevel(4);
    EXPECT_TRUE(app.ShowsSoon(tracks, [&](QImage const& shot) {
        return CellShot(shot, control, drawingRow, 2) != empty;
    })) << "the tracks pane does not show the pasted cell";
    EXPECT_TRUE(showsTheStroke()) << "frame 3 does not show the pasted drawing";

    app.PressKeys(QKeySequence(Qt::Key_Delete));
    ASSERT_TRUE(JourneyApp::Settle([] { return CellsOfDrawingLevel(4) == "x--x-"; }))
        << "Delete did not empty the cell at frame 3: " << CellsOfDrawingLevel(4);
    EXPECT_TRUE(app.ShowsSoon(tracks, [&](QImage const& shot) {
        return CellShot(shot, control, drawingRow, 2) == empty;
    })) << "the tracks pane still shows the deleted cell";
    app.PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    ASSERT_TRUE(JourneyApp::Settle([] { return CellsOfDrawingLevel(4) == "x-xx-"; }))
        << "Ctrl+Z did not bring the cell back: " << CellsOfDrawingLevel(4);
    ClickCell(app, *panel, drawingRow, 3);
    EXPECT_TRUE(showsTheStroke()) << "the drawing lost its stroke";

    // A peg from the band, a key at frame 2 from its track's menu; the key copied to frame 3, deleted and undone.
    TL_LayersView& layersView = panel->GetTimeline().GetLayersView();
    app.Click(PaneOf(layersView), BandButton(layersView, TL_LayersView::Button::kAddPeg));
    ASSERT_TRUE(JourneyApp::Settle([&] { return RowOfPeg(list) >= 0 && list.GetNumberOfLayers() == LevelsOfScene(); }))
        << "no peg came";
    int const pegRow = RowOfPeg(list);
    ASSERT_GE(list.GetLayer(pegRow)->GetTrack().GetNumberOfFrames(), 3) << "the new peg is too short for the keys";
    ClickCell(app, *panel, pegRow, 1);
    bool picked = false;
    TL_FrameSymbol const* const unkeyedMark = MarkAt(list, pegRow, 1);
    PickFromContextMenu(app.Action("insertKeyframe"), picked);
    app.Click(tracks, TrackPoint(control, pegRow, 1.5), Qt::RightButton);
    ASSERT_TRUE(JourneyApp::Settle([&] { return picked && MarkAt(list, pegRow, 1) != unkeyedMark; }))
        << "no key at frame 2";
    TL_FrameSymbol const* const key = MarkAt(list, pegRow, 1);
    ASSERT_NE(MarkAt(list, pegRow, 2), key);

    app.PressKeys(QKeySequence(Qt::CTRL | Qt::Key_C));
    ClickCell(app, *panel, pegRow, 2);
    QImage const unkeyed = CellShot(app.Shot(tracks), control, pegRow, 2);
    app.PressKeys(QKeySequence(Qt::CTRL | Qt::Key_V));
    ASSERT_TRUE(JourneyApp::Settle([&] { return MarkAt(list, pegRow, 2) == key; }))
        << "Ctrl+V pasted no key at frame 3";
    EXPECT_TRUE(app.ShowsSoon(tracks, [&](QImage const& shot) {
        return CellShot(shot, control, pegRow, 2) != unkeyed;
    })) << "the tracks pane does not show the pasted key";
    app.PressKeys(QKeySequence(Qt::Key_Delete));
    ASSERT_TRUE(JourneyApp::Settle([&] { return MarkAt(list, pegRow, 2) != key; })) << "Delete left the key at frame 3";
    EXPECT_EQ(MarkAt(list, pegRow, 1), key) << "Delete took the copied key too";
    app.PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    ASSERT_TRUE(JourneyApp::Settle([&] { return MarkAt(list, pegRow, 2) == key; }))
        << "Ctrl+Z did not bring the key back";
    EXPECT_EQ(CellsOfDrawingLevel(4), "x-xx-") << "the peg's edits changed the drawing's cells";
    ClickCell(app, *panel, RowOfDrawing(list), 3);
    EXPECT_TRUE(showsTheStroke()) << "the drawing lost its stroke";
}

// In the timeline's menus: Select Parent and Select Child move between a peg and the drawing under it, Add Default
// Keyframe keys the peg at the current frame, and Constant Keyframe makes the peg hold its place between its keys.
TEST_F(Journey, TheTimelinesMenusSelectParentAndChildAndKeyThePeg)
{
    using namespace timeline_journey;
    using namespace timeline_edit_journey;
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("brushTool");
    // Drawings on frames 1 and 4: the peg put over them lasts four frames.
    app.Drag(canvas, StrokeOf(canvas, 0));
    for (int step = 0; step < 3; ++step)
        app.ChooseMenu(app.MenuPathOf("globalNextFrame"));
    app.Drag(canvas, StrokeOf(canvas, 1));
    TL_TimelinePanel* panel = ShowAndActivateTheTimeline(app);
    ASSERT_NE(panel, nullptr);
    TL_WebQuenLayerList& list = panel->GetLayerList();
    ASSERT_TRUE(JourneyApp::Settle([&] { return list.GetNumberOfLayers() == LevelsOfScene(); }));
    TL_LayersView& layersView = panel->GetTimeline().GetLayersView();
    QWidget* layers = PaneOf(layersView);
    app.Click(layers, RowArea(*list.GetLayer(RowOfDrawing(list))).center());
    app.Click(layers, BandButton(layersView, TL_LayersView::Button::kAddPegReparent));
    ASSERT_TRUE(JourneyApp::Settle([&] { return RowOfPeg(list) >= 0 && list.GetNumberOfLayers() == LevelsOfScene(); }))
        << "no peg came";
    int const pegRow = RowOfPeg(list);
    int const drawingRow = RowOfDrawing(list);
    ASSERT_EQ(drawingRow, pegRow + 1) << "the drawing is not under the peg";

    auto const selectedAlone = [&](int row) {
        return JourneyApp::Settle(
            [&] { return list.GetSelection().GetNumberOfLayers() == 1 && list.GetSelection().IsLayerIncluded(row); });
    };
    auto const choose = [&](char const* action, QWidget* pane, QPoint at) {
        bool picked = false;
        PickFromContextMenu(app.Action(action), picked);
        app.Click(pane, at, Qt::RightButton);
        return JourneyApp::Settle([&] { return picked; });
    };
    QRect const drawingArea = RowArea(*list.GetLayer(drawingRow));
    QRect const pegArea = RowArea(*list.GetLayer(pegRow));
    app.Click(layers, drawingArea.center());
    ASSERT_TRUE(selectedAlone(drawingRow));
    QImage const drawingSelected = app.Shot(layers);
    ASSERT_TRUE(choose("timelineSelectParent", layers, drawingArea.center())) << "no Select Parent";
    EXPECT_TRUE(selectedAlone(pegRow)) << "Select Parent did not select the peg";
    EXPECT_TRUE(app.ShowsSoon(layers, [&](QImage const& shot) { return shot != drawingSelected; }))
        << "the rows do not show the peg selected";
    ASSERT_TRUE(choose("timelineSelectChild", layers, pegArea.center())) << "no Select Child";
    EXPECT_TRUE(selectedAlone(drawingRow)) << "Select Child did not go back to the drawing";
    EXPECT_TRUE(app.ShowsSoon(layers, [&](QImage const& shot) { return shot == drawingSelected; }))
        << "the rows do not show the drawing selected again";

    // Add Default Keyframe keys what the transform tool moves, at the current frame.
    app.ChooseTool("transformTool");
    TL_TracksControl& control = panel->GetTimeline().GetTracksView().GetTracksControl();
    QWidget* tracks = PaneOf(panel->GetTimeline().GetTracksView());
    // A cell inside the peg's bar, away from its ends, which a press would drag.
    int const keyFrame = 1;
    ASSERT_GT(list.GetLayer(pegRow)->GetTrack().GetNumberOfFrames(), keyFrame + 1);
    ClickCell(app, *panel, pegRow, keyFrame);
    ASSERT_TRUE(selectedAlone(pegRow));
    TL_FrameSymbol const* const unkeyedMark = MarkAt(list, pegRow, keyFrame);
    QImage const unkeyed = app.Shot(tracks);
    ASSERT_TRUE(choose("timelineAddDefaultKeyframe", tracks, TrackPoint(control, pegRow, keyFrame + 0.5)))
        << "no enabled Add Default Keyframe";
    EXPECT_TRUE(JourneyApp::Settle([&] { return MarkAt(list, pegRow, keyFrame) != unkeyedMark; }))
        << "no key at the current frame";
    EXPECT_TRUE(app.ShowsSoon(tracks, [&](QImage const& shot) {
        return CellShot(shot, control, pegRow, keyFrame) != CellShot(unkeyed, control, pegRow, keyFrame);
    })) << "the peg's track does not show the new key";

    // Constant Keyframe on the selected peg: the key at the current frame holds its value up to the next one.
    auto const keyIsConstant = [&] {
        AS_PegLevelObj const* peg = AS_GlobalCellIteratorObservable.GetCurrentPegLevelPtr();
        CFunctionBase* rotation = peg ? peg->GetPegCommon()->GetAttributes().rotationAngle.Get() : nullptr;
        short const key = rotation ? rotation->GetKeyPointNumber(keyFrame - peg->FirstFrame()) : -1;
        return key >= 0 && rotation->GetPointList()[static_cast<std::size_t>(key)]->GetConstantKeyFrame();
    };
    ASSERT_FALSE(keyIsConstant());
    ASSERT_TRUE(choose("timelineConstantKeyframe", layers, pegArea.center())) << "no enabled Constant Keyframe";
    EXPECT_TRUE(JourneyApp::Settle(keyIsConstant)) << "Constant Keyframe left the key interpolating";
    ASSERT_TRUE(choose("timelineNonConstantKeyframe", layers, pegArea.center())) << "no enabled Non-Constant Keyframe";
    EXPECT_TRUE(JourneyApp::Settle([&] { return !keyIsConstant(); })) << "Non-Constant Keyframe left the key constant";
    EXPECT_TRUE(selectedAlone(pegRow));
}
