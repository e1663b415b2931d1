// A drawing layer's bar dragged in the timeline, as a user meets it: with the layer's row chosen, a drag from the
// bar's end or from its body moves the whole run of drawings by the frames dragged and leaves the frames it left
// empty; the exposure sheet shows the same cells, and Undo gives the sheet back exactly as it was.
#include "ExposureSheetSupport.h"
#include "JourneyApp.h"
#include "PointerDragSupport.h"
#include "TimelineJourneySupport.h"

#include "app/timeline/TL_Layer.h"
#include "app/timeline/TL_LayersView.h"
#include "app/timeline/TL_TimelinePanel.h"
#include "app/timeline/TL_TracksControl.h"
#include "app/timeline/TL_TracksView.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"

#include <string>
#include <vector>

namespace timeline_bar_journey {

// The drawing of each of the first frames of the first drawing level, -1 for an empty cell.
std::vector<int> SheetOfFirstDrawingLevel(int frames)
{
    AS_SPCompositionOrder const* order = AS_GlobalCellIteratorObservable.GetCompositionOrder();
    for (int i = 0; order && i < order->GetSize(); ++i) {
        auto const* level = dynamic_cast<AS_DrawingLevelObj const*>(order->GetLevelPtr(static_cast<unsigned>(i)));
        if (!level)
            continue;
        std::vector<int> sheet;
        for (int frame = 0; frame < frames; ++frame)
            sheet.push_back(level->GetCellDrawingId(static_cast<unsigned>(frame)));
        return sheet;
    }
    return {};
}

// The sheet with every drawing `by` frames later and empty cells before them.
std::vector<int> Moved(std::vector<int> const& sheet, int by)
{
    std::vector<int> moved(sheet.size(), -1);
    for (std::size_t frame = 0; frame + by < sheet.size(); ++frame)
        moved[frame + by] = sheet[frame];
    return moved;
}

} // namespace timeline_bar_journey

TEST_F(Journey, ADrawingBarDraggedByItsEndOrItsBodyMovesTheRunAndUndoGivesTheSheetBack)
{
    using namespace timeline_journey;
    using namespace timeline_bar_journey;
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
    if (!panel->isVisible())
        app.ChooseMenu({app.MenuPathOf("showTimeline").front(), QStringLiteral("Show Timeline")});
    ASSERT_TRUE(JourneyApp::Settle([&] { return panel->isVisible(); }));
    app.Activate(panel);
    TL_WebQuenLayerList& list = panel->GetLayerList();
    ASSERT_TRUE(JourneyApp::Settle([&] { return list.GetNumberOfLayers() == LevelsOfScene(); }));
    ASSERT_EQ(CellsOfDrawingLevel(5), "xxxx--");
    std::vector<int> const before = SheetOfFirstDrawingLevel(10);
    int const row = RowOfDrawing(list);
    ASSERT_GE(row, 0);
    QWidget* layers = PaneOf(panel->GetTimeline().GetLayersView());
    TL_TracksControl& control = panel->GetTimeline().GetTracksView().GetTracksControl();
    QWidget* tracks = PaneOf(panel->GetTimeline().GetTracksView());

    struct Case
    {
        char const* name;
        double from;
        double to;
        int by;
    } const cases[] = {
        {"the bar's end", 3.9, 6.5, 3},
        {"the bar's body", 1.5, 3.5, 2},
    };
    for (Case const& c : cases) {
        app.Click(layers, RowArea(*list.GetLayer(row)).center());
        ASSERT_TRUE(JourneyApp::Settle([&] { return list.GetSelection().IsLayerIncluded(row); }));
        // The bar drag is a drag of the system's own, which only the display's pointer can drive.
        pointer_drag_support::DragWithThePointer(tracks->mapToGlobal(TrackPoint(control, row, c.from)),
                                                 tracks->mapToGlobal(TrackPoint(control, row, c.to)));
        ASSERT_TRUE(pointer_drag_support::AwaitTheDrop()) << "the pointer never let go";
        std::vector<int> const expected = Moved(before, c.by);
        EXPECT_TRUE(JourneyApp::Settle([&] { return SheetOfFirstDrawingLevel(10) == expected; }))
            << "dragging " << c.name << " left the sheet at " << ::testing::PrintToString(SheetOfFirstDrawingLevel(10));
        // The exposure sheet shows the run moved on, with empty cells before it.
        QTableView* grid = exposure_sheet_support::ShowSheet(app);
        ASSERT_NE(grid, nullptr);
        std::string moved(10, '-');
        for (int frame = c.by; frame < c.by + 4; ++frame)
            moved[static_cast<std::size_t>(frame)] = 'x';
        std::vector<std::string> columns;
        EXPECT_TRUE(JourneyApp::Settle([&] {
            return exposure_sheet_support::OneColumnShowsCells(grid, moved, columns);
        })) << "after dragging "
            << c.name << " the sheet's columns show " << ::testing::PrintToString(columns);

        app.ChooseMenu({"Edit", "Undo"});
        EXPECT_TRUE(JourneyApp::Settle([&] { return SheetOfFirstDrawingLevel(10) == before; }))
            << "Undo after dragging " << c.name << " left the sheet at "
            << ::testing::PrintToString(SheetOfFirstDrawingLevel(10));
        app.Activate(panel);
    }
}
