// A drawing of 1,500 brush strokes as users make them: every stroke drawn with the brush through the window, so that
// each is a layer of its own, crossing its neighbours, inside a frame drawn with the rectangle tool. Saved and opened,
// the drawing holds a layer for every stroke; then a third of it is moved and the move undone and redone, the whole
// drawing nudged with the reposition-all tool, and the area between the strokes and the frame painted, the paint
// undone and redone. Every step is checked on screen. It takes a minute or two in the sanitised build, so it runs
// among the slow checks (scripts/check-slow thousands), which set QD_SLOW_JOURNEYS.
#include "BrushStrokeGrid.h"
#include "JourneyApp.h"

#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"

#include <QKeySequence>
#include <QWidget>

#include <cstdlib>
#include <utility>

namespace {

constexpr int kBrushStrokes = 1500;
constexpr int kStrokesPerRow = 50;
constexpr double kGridFrom = 0.1;
constexpr double kGridTo = 0.85;
// The move takes the top rows.
constexpr int kMovedRows = 10;

// The current drawing's layers and how many of them hold strokes.
std::pair<int, int> BrushStrokeLayers()
{
    AS_DopeSheetDrawingObj* cell = AS_GlobalCellIteratorObservable.GetDrawing();
    auto const* drawing = cell ? dynamic_cast<GR_VectorDrawingObj const*>(cell->GetDrawingObj()) : nullptr;
    int layers = 0;
    int holding = 0;
    for (GR_LayerNode const* node = drawing ? drawing->GetBottomLayerNode() : nullptr; node;
         node = node->GetNextLayerNode()) {
        ++layers;
        GR_Layer const* layer = node->GetLayer();
        holding += layer && layer->GetStrokeCount() > 0 ? 1 : 0;
    }
    return {layers, holding};
}

int BrushStrokesInk(QImage const& shot, QRect const& area)
{
    return JourneyApp::Count(shot, area, JourneyApp::IsInkSelectedOrNot);
}

// The first and the last column of the band that hold ink; (-1, -1) without any.
std::pair<int, int> BrushStrokesInkColumns(QImage const& shot, QRect const& band)
{
    int first = -1;
    int last = -1;
    for (int x = band.left(); x <= band.right(); ++x) {
        if (BrushStrokesInk(shot, QRect(x, band.top(), 1, band.height())) == 0)
            continue;
        if (first < 0)
            first = x;
        last = x;
    }
    return {first, last};
}

// The band's ink shifted right by `shift` (within a pixel) from where the picture before shows it.
std::function<bool(QImage const&)> BrushStrokesBandAt(QImage const& before, QRect const& band, int shift)
{
    auto const was = BrushStrokesInkColumns(before, band);
    return [=](QImage const& shot) {
        auto const now = BrushStrokesInkColumns(shot, band);
        return was.first >= 0 && std::abs(now.first - (was.first + shift)) <= 1 &&
               std::abs(now.second - (was.second + shift)) <= 1;
    };
}

} // namespace

TEST_F(Journey, ThousandsOfBrushStrokesEachALayerTakeAMoveItsUndoANudgeAndAPaint)
{
    if (qEnvironmentVariableIsEmpty("QD_SLOW_JOURNEYS"))
        GTEST_SKIP() << "a slow check: scripts/check-slow thousands";
    app.Start();
    QWidget* canvas = app.Canvas();
    ASSERT_NE(canvas, nullptr);
    app.ChooseTool("brushTool");
    BrushStrokeGrid const grid(canvas, kBrushStrokes, kStrokesPerRow, kGridFrom, kGridTo);
    grid.DrawAll();
    app.ChooseTool("rectangleTool");
    app.Drag(canvas, JourneyApp::Line(JourneyApp::At(canvas, 0.03, 0.03), JourneyApp::At(canvas, 0.97, 0.97)));
    // Inside the frame: the grid's rows, the moved ones and others below them.
    int const inLeft = JourneyApp::At(canvas, 0.05, 0).x();
    int const inRight = JourneyApp::At(canvas, 0.95, 0).x();
    QRect const movedBand(QPoint(inLeft, grid.AtCell(0, 2).y()), QPoint(inRight, grid.AtCell(0, kMovedRows - 3).y()));
    QRect const keptBand(QPoint(inLeft, grid.AtCell(0, kMovedRows + 4).y()), QPoint(inRight, grid.AtCell(0, 25).y()));
    QImage shot;
    ASSERT_TRUE(app.ShowsSoon(
        canvas,
        [&](QImage const& picture) {
            for (int index :
                 {0, kStrokesPerRow - 1, kBrushStrokes / 2, kBrushStrokes - kStrokesPerRow, kBrushStrokes - 1}) {
                std::vector<QPoint> const points = grid.Points(index);
                if (JourneyApp::InkAround(picture, points, 1) < int(points.size()))
                    return false;
            }
            return BrushStrokesInk(picture, QRect(JourneyApp::At(canvas, 0.03, 0.5) - QPoint(2, 2), QSize(5, 5))) > 0;
        },
        &shot))
        << "the strokes in their frame";
    JourneyApp::Keep(shot, QStringLiteral("strokes"));

    // Saved and opened again: a layer for each brush stroke and one for the frame, every one holding its strokes.
    app.AnswerFileDialog(app.HomeFile("Strokes"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.ChooseMenu({"File", "Close"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.Canvas() == nullptr; })) << "the project's views stay";
    app.AnswerFileDialog(app.HomeFile("Strokes.qdpd/Strokes.qdp"));
    app.ChooseMenu({"File", "Open"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.Canvas() != nullptr && app.Canvas()->isVisible(); }))
        << "the project did not open";
    canvas = app.Canvas();
    // The view of the opened project, laid out as the first.
    BrushStrokeGrid const shown(canvas, kBrushStrokes, kStrokesPerRow, kGridFrom, kGridTo);
    EXPECT_EQ(BrushStrokeLayers(), std::make_pair(kBrushStrokes + 1, kBrushStrokes + 1))
        << "layers, and layers holding strokes, of the drawing read back";
    ASSERT_TRUE(app.ShowsSoon(
        canvas, [&](QImage const& picture) { return picture == shot; }, &shot))
        << "the strokes as they were drawn, after opening";
    QImage const drawn = shot;

    // The top rows selected with a rubber band and moved two cells to the right; the move undone and redone.
    app.ChooseTool("drawingSelectTool");
    // From well clear of the first stroke: a press within the pick's reach of it would drag it instead.
    app.Drag(canvas, JourneyApp::Line(shown.At(-0.04, -0.04), shown.AtCell(kStrokesPerRow + 3, kMovedRows)));
    std::vector<QPoint> const first = shown.Points(0);
    QPoint const grip = first[first.size() / 2];
    int const shift = shown.AtCell(2, 0).x() - shown.AtCell(0, 0).x();
    app.Drag(canvas, JourneyApp::Line(grip, grip + QPoint(shift, 0), 8));
    app.Click(canvas, JourneyApp::At(canvas, 0.99, 0.99));
    auto const moved = [&](QImage const& picture) {
        return BrushStrokesBandAt(drawn, movedBand, shift)(picture) && BrushStrokesBandAt(drawn, keptBand, 0)(picture);
    };
    auto const inPlace = [&](QImage const& picture) {
        return BrushStrokesBandAt(drawn, movedBand, 0)(picture) && BrushStrokesBandAt(drawn, keptBand, 0)(picture);
    };
    EXPECT_TRUE(app.ShowsSoon(canvas, moved, &shot)) << "the top rows moved, the others kept";
    JourneyApp::Keep(shot, QStringLiteral("moved"));
    app.PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_TRUE(app.ShowsSoon(canvas, inPlace)) << "the move undone";
    app.PressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_TRUE(app.ShowsSoon(canvas, moved)) << "the move redone";
    app.PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    ASSERT_TRUE(app.ShowsSoon(canvas, inPlace, &shot)) << "the move undone again";
    QImage const before = shot;

    // The reposition-all tool nudges everything, the frame too, half a pixel a key.
    app.ChooseTool("repositionAllTool");
    app.Activate(canvas);
    constexpr int kNudges = 6;
    for (int i = 0; i < kNudges; ++i)
        app.PressKeys(QKeySequence(Qt::Key_Right));
    app.ChooseTool("drawingSelectTool");
    QRect const frameBand(QPoint(0, movedBand.top()), QPoint(inLeft, keptBand.bottom()));
    EXPECT_TRUE(app.ShowsSoon(
        canvas,
        [&](QImage const& picture) {
            return BrushStrokesBandAt(before, movedBand, kNudges / 2)(picture) &&
                   BrushStrokesBandAt(before, keptBand, kNudges / 2)(picture) &&
                   BrushStrokesBandAt(before, frameBand, kNudges / 2)(picture);
        },
        &shot))
        << "the whole drawing nudged";
    JourneyApp::Keep(shot, QStringLiteral("nudged"));
    QImage const nudged = shot;

    // The area between the strokes and the frame painted in the pen's colour; the paint undone and redone.
    app.ChooseTool("paintTool");
    QRect const around(JourneyApp::At(canvas, 0.4, 0.91), JourneyApp::At(canvas, 0.6, 0.94));
    ASSERT_EQ(BrushStrokesInk(nudged, around), 0) << "the area around the strokes before the paint";
    app.Click(canvas, around.center());
    auto const painted = [&](QImage const& picture) {
        return BrushStrokesInk(picture, around) == around.width() * around.height();
    };
    EXPECT_TRUE(app.ShowsSoon(canvas, painted, &shot)) << "the area around the strokes painted";
    JourneyApp::Keep(shot, QStringLiteral("painted"));
    app.PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& picture) { return picture == nudged; })) << "the paint undone";
    app.PressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_TRUE(app.ShowsSoon(canvas, painted)) << "the paint redone";
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}
