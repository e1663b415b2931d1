// The drawing view draws again only where an edit changed what it shows: after a stroke, a move of a selection, its
// undo, a fill and the fill's undo, the view shows exactly what drawing all of it anew shows. So it does over a
// drawing of hundreds of brush strokes, a layer each, whose runs of unchanged layers the view takes whole from what
// it drew before, after a nudge of all of them, and after commands that reorder, group, recolour, cut, paste and
// hide their layers; and after a fill whose box is most of the view but which fills little of it.
#include "BrushStrokeGrid.h"
#include "JourneyApp.h"

#include "app/views/CCanvasView.h"
#include "app/views/QDSCanvasWidget.h"
#include "render/qpainter/VS_CanvasCG.h"

#include <QAction>
#include <QKeySequence>
#include <QListWidget>
#include <QWidget>

#include <cstdint>
#include <string>

namespace {

VS_CanvasCG* RepaintPainterCanvas(QWidget* canvas)
{
    QObject* delegate = nullptr;
    if (auto* widget = dynamic_cast<QDSCanvasWidget*>(canvas))
        widget->GetDelegate(&delegate);
    auto* view = dynamic_cast<CCanvasView*>(delegate);
    return view ? dynamic_cast<VS_CanvasCG*>(view->GetVisualCanvas()) : nullptr;
}

// The program started, its drawing view's painter canvas; null unless the view draws with the painter and keeps its
// frames.
VS_CanvasCG* StartKeepingFrames(JourneyApp& app)
{
    app.Start();
    VS_CanvasCG* painter = RepaintPainterCanvas(app.Canvas());
    return painter && painter->KeepsFrames() ? painter : nullptr;
}

int RepaintDifferingPixels(QImage const& one, QImage const& other)
{
    if (one.size() != other.size())
        return one.width() * one.height() + other.width() * other.height();
    int differing = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x)
            differing += one.pixel(x, y) != other.pixel(x, y) ? 1 : 0;
    }
    return differing;
}

class RepaintCheck
{
public:
    RepaintCheck(JourneyApp& app, QWidget* canvas, VS_CanvasCG& painter)
        : m_app(app), m_canvas(canvas), m_painter(painter)
    {
    }

    // What the view shows after the edit, against the same view drawn whole without a kept frame; then a whole
    // kept frame again, from which the next edit is drawn in part.
    void ExpectAsDrawnWhole(std::string const& step)
    {
        QImage const inPart = m_app.Shot(m_canvas);
        QRect const damage = m_painter.LastDamage();
        // A frame after it with nothing changed shows the same.
        m_canvas->update();
        QImage const again = m_app.Shot(m_canvas);
        m_painter.SetKeepsFrames(false);
        m_canvas->update();
        QImage const whole = m_app.Shot(m_canvas);
        m_painter.SetKeepsFrames(true);
        m_canvas->update();
        m_app.Shot(m_canvas);
        EXPECT_EQ(RepaintDifferingPixels(inPart, whole), 0) << step;
        EXPECT_EQ(RepaintDifferingPixels(again, whole), 0) << step << ", then nothing changed";
        if (m_inPart) {
            EXPECT_NE(damage, QRect(QPoint(0, 0), m_canvas->size())) << step << ": the view was drawn whole";
        }
        if (::testing::Test::HasFailure()) {
            JourneyApp::Keep(inPart, QString::fromStdString(step + " in part"));
            JourneyApp::Keep(whole, QString::fromStdString(step + " whole"));
        }
    }
    // Whether the next edits are expected to draw only part of the view.
    void ExpectInPart(bool inPart) { m_inPart = inPart; }
    // The grid's strokes drawn with the brush, which draws the view whole; the next edits are expected to draw only
    // part of it.
    void DrawWithTheBrush(BrushStrokeGrid const& grid)
    {
        m_app.ChooseTool("brushTool");
        grid.DrawAll();
        ExpectInPart(false);
        ExpectAsDrawnWhole("the strokes");
        ExpectInPart(true);
    }

private:
    JourneyApp& m_app;
    QWidget* m_canvas;
    VS_CanvasCG& m_painter;
    bool m_inPart = true;
};

} // namespace

TEST_F(Journey, TheDrawingViewRedrawnWhereAnEditChangedItShowsWhatDrawingItWholeShows)
{
    VS_CanvasCG* painter = StartKeepingFrames(app);
    ASSERT_NE(painter, nullptr) << "the drawing view draws with the painter and keeps its frames";
    QWidget* canvas = app.Canvas();
    RepaintCheck check(app, canvas, *painter);

    QRect const square(JourneyApp::At(canvas, 0.35, 0.35), JourneyApp::At(canvas, 0.55, 0.6));
    app.ChooseTool("rectangleTool");
    app.Drag(canvas, JourneyApp::Line(square.topLeft(), square.bottomRight()));
    check.ExpectAsDrawnWhole("a rectangle");

    app.ChooseTool("brushTool");
    app.Drag(canvas, JourneyApp::Line(JourneyApp::At(canvas, 0.2, 0.2), JourneyApp::At(canvas, 0.45, 0.45)));
    check.ExpectAsDrawnWhole("a brush stroke over the rectangle's corner");

    // The rectangle's top side grabbed a quarter along and dragged over the stroke.
    app.ChooseTool("drawingSelectTool");
    app.Click(canvas, QPoint(square.left(), square.center().y()));
    QPoint const grip(square.left() + square.width() / 4, square.top());
    app.Drag(canvas, JourneyApp::Line(grip, grip + QPoint(-square.width() / 3, -square.height() / 4)));
    check.ExpectAsDrawnWhole("the rectangle moved over the stroke");

    app.PressKeys(QKeySequence::Undo);
    check.ExpectAsDrawnWhole("the move undone");
    app.PressKeys(QKeySequence::Redo);
    check.ExpectAsDrawnWhole("the move redone");

    // A fill changes the whole area it fills: the view under the rectangle's inside changes, not all of it.
    app.Click(canvas, JourneyApp::At(canvas, 0.9, 0.9));
    app.ChooseTool("paintTool");
    app.Click(canvas, JourneyApp::At(canvas, 0.5, 0.55));
    check.ExpectAsDrawnWhole("the rectangle filled");
    app.PressKeys(QKeySequence::Undo);
    check.ExpectAsDrawnWhole("the fill undone");

    // A zoom changes every pixel.
    check.ExpectInPart(false);
    QWidget* zoomIn = app.ViewToolButton("zoomIn");
    ASSERT_NE(zoomIn, nullptr);
    app.Click(zoomIn, zoomIn->rect().center());
    check.ExpectAsDrawnWhole("zoomed in");
}

TEST_F(Journey, HundredsOfBrushStrokesRedrawnWhereAnEditChangedThemShowWhatDrawingThemWholeShows)
{
    VS_CanvasCG* painter = StartKeepingFrames(app);
    ASSERT_NE(painter, nullptr) << "the drawing view draws with the painter and keeps its frames";
    QWidget* canvas = app.Canvas();
    RepaintCheck check(app, canvas, *painter);
    BrushStrokeGrid const grid(canvas, 400, 20, 0.1, 0.9);
    check.DrawWithTheBrush(grid);

    // Each edit changes a few of the strokes' layers: the view takes the runs of layers around them whole.
    std::uint64_t const takenBefore = painter->ReplayedGroupCount();
    grid.Send(grid.Points(210));
    check.ExpectAsDrawnWhole("a stroke over the middle rows");
    EXPECT_GT(painter->ReplayedGroupCount(), takenBefore) << "the unchanged strokes were looked up one by one";

    app.PressKeys(QKeySequence::Undo);
    check.ExpectAsDrawnWhole("the stroke undone");
    app.PressKeys(QKeySequence::Redo);
    check.ExpectAsDrawnWhole("the stroke redone");

    // The eraser cuts the strokes it crosses in their own layers.
    app.ChooseTool("eraserTool");
    app.Drag(canvas, JourneyApp::Line(grid.AtCell(3, 4.5), grid.AtCell(12, 6.5)));
    check.ExpectAsDrawnWhole("strokes of three rows erased across");
    app.PressKeys(QKeySequence::Undo);
    check.ExpectAsDrawnWhole("the erasing undone");

    // Two rows of strokes taken by a rubber band and dragged down over the next.
    app.ChooseTool("drawingSelectTool");
    app.Drag(canvas, JourneyApp::Line(grid.AtCell(-0.5, 9.9), grid.AtCell(22.5, 12)));
    QPoint const grip = grid.Points(200)[5];
    app.Drag(canvas, JourneyApp::Line(grip, grip + QPoint(6, grid.AtCell(0, 1).y() - grid.AtCell(0, 0).y())));
    check.ExpectAsDrawnWhole("two rows moved down");
    app.PressKeys(QKeySequence::Undo);
    check.ExpectAsDrawnWhole("the move undone");

    // A fill between the strokes.
    app.Click(canvas, JourneyApp::At(canvas, 0.02, 0.98));
    app.ChooseTool("paintTool");
    app.Click(canvas, grid.AtCell(10.5, 10.5));
    check.ExpectAsDrawnWhole("a fill between the strokes");
    app.PressKeys(QKeySequence::Undo);
    check.ExpectAsDrawnWhole("the fill undone");

    // A nudge moves every stroke and the tool's outline around them: the view after it shows what the nudge's redo
    // draws anew, outline included.
    check.ExpectInPart(false);
    app.ChooseTool("repositionAllTool");
    app.Activate(canvas);
    app.PressKeys(QKeySequence(Qt::Key_Right));
    QImage const nudged = app.Shot(canvas);
    check.ExpectAsDrawnWhole("every stroke nudged");
    app.PressKeys(QKeySequence::Undo);
    check.ExpectAsDrawnWhole("the nudge undone");
    app.PressKeys(QKeySequence::Redo);
    QImage const redone = app.Shot(canvas);
    EXPECT_EQ(RepaintDifferingPixels(nudged, redone), 0) << "the nudge redone";
    if (::testing::Test::HasFailure()) {
        JourneyApp::Keep(nudged, "nudged");
        JourneyApp::Keep(redone, "nudge redone");
    }
}

// Commands that put layers in, take them out, reorder, group, recolour and hide them change no layer's recording, or
// change some without others around them: after each, and its undo and redo, the view over hundreds of brush strokes
// (a layer each) shows what drawing them whole shows.
TEST_F(Journey, BrushStrokeLayersReorderedRemovedPutInGroupedAndRecolouredShowWhatDrawingThemWholeShows)
{
    VS_CanvasCG* painter = StartKeepingFrames(app);
    ASSERT_NE(painter, nullptr) << "the drawing view draws with the painter and keeps its frames";
    QWidget* canvas = app.Canvas();
    RepaintCheck check(app, canvas, *painter);
    BrushStrokeGrid const grid(canvas, 240, 20, 0.1, 0.9);
    check.DrawWithTheBrush(grid);

    // Two rows taken by a rubber band: their layers lie among the others in the drawing's order.
    app.ChooseTool("drawingSelectTool");
    app.Drag(canvas, JourneyApp::Line(grid.AtCell(-0.5, 3.9), grid.AtCell(22.5, 6)));
    check.ExpectAsDrawnWhole("two rows selected");
    const auto run = [&](char const* command) {
        QAction* action = app.Action(command);
        ASSERT_NE(action, nullptr) << command;
        app.Activate(canvas);
        app.PressKeys(action->shortcut());
        check.ExpectAsDrawnWhole(command);
        app.PressKeys(QKeySequence::Undo);
        check.ExpectAsDrawnWhole(std::string(command) + " undone");
        app.PressKeys(QKeySequence::Redo);
        check.ExpectAsDrawnWhole(std::string(command) + " redone");
    };
    for (char const* command :
         {"sendToBack", "sendToFront", "sendDownOneLayer", "sendUpOneLayer", "groupSelection", "ungroupSelection"})
        run(command);

    // Recoloured with another swatch.
    ASSERT_TRUE(app.ShowPropertyTab(QStringLiteral("Colour")));
    auto* swatches = qobject_cast<QListWidget*>(JourneyApp::Find(QStringLiteral("colorListBox"), app.PropertyBar()));
    ASSERT_NE(swatches, nullptr);
    ASSERT_GT(swatches->count(), 2);
    int const other = swatches->currentRow() == 1 ? 2 : 1;
    swatches->scrollToItem(swatches->item(other));
    app.Click(swatches->viewport(), swatches->visualItemRect(swatches->item(other)).center());
    check.ExpectAsDrawnWhole("the rows recoloured");
    app.PressKeys(QKeySequence::Undo);
    check.ExpectAsDrawnWhole("the recolouring undone");
    app.PressKeys(QKeySequence::Redo);
    check.ExpectAsDrawnWhole("the recolouring redone");

    // Taken out, and put in again from the clipboard.
    app.Activate(canvas);
    app.PressKeys(QKeySequence::Cut);
    check.ExpectAsDrawnWhole("the rows cut");
    app.PressKeys(QKeySequence::Paste);
    check.ExpectAsDrawnWhole("the rows pasted");
    app.PressKeys(QKeySequence::Undo);
    check.ExpectAsDrawnWhole("the paste undone");
    app.PressKeys(QKeySequence::Undo);
    check.ExpectAsDrawnWhole("the cut undone");
    app.PressKeys(QKeySequence::Redo);
    check.ExpectAsDrawnWhole("the cut redone");

    // The lines that draw nothing shown, then hidden again.
    check.ExpectInPart(false);
    QStringList menuPath = app.MenuPathOf("showHideStrokes");
    ASSERT_FALSE(menuPath.isEmpty());
    app.ChooseMenu(menuPath);
    check.ExpectAsDrawnWhole("the strokes shown");
    menuPath.back() = QStringLiteral("Hide Strokes");
    app.ChooseMenu(menuPath);
    check.ExpectAsDrawnWhole("the strokes hidden");
}

// A fill between two rectangles, one inside the other, around short brush strokes in a corner between them: the
// fill's box is most of the view but the inner rectangle's inside is none of it, so the view draws again only near the
// fill's outline and inside it, the strokes the inner rectangle holds near its corner clipped to that.
TEST_F(Journey, AFillBetweenTwoRectanglesRedrawnNearItsOutlineAndInsideShowsWhatDrawingItWholeShows)
{
    VS_CanvasCG* painter = StartKeepingFrames(app);
    ASSERT_NE(painter, nullptr) << "the drawing view draws with the painter and keeps its frames";
    QWidget* canvas = app.Canvas();
    RepaintCheck check(app, canvas, *painter);

    app.ChooseTool("rectangleTool");
    app.Drag(canvas, JourneyApp::Line(JourneyApp::At(canvas, 0.05, 0.05), JourneyApp::At(canvas, 0.95, 0.95)));
    app.Drag(canvas, JourneyApp::Line(JourneyApp::At(canvas, 0.2, 0.2), JourneyApp::At(canvas, 0.8, 0.8)));
    check.ExpectAsDrawnWhole("a rectangle in a rectangle");
    app.ChooseTool("brushTool");
    // Strokes between the rectangles, which the fill goes around, and inside the inner one close to its corner,
    // which lie where the view draws again in part.
    BrushStrokeGrid const between(canvas, 36, 6, 0.07, 0.15);
    between.DrawAll();
    BrushStrokeGrid const inside(canvas, 12, 4, 0.23, 0.31);
    inside.DrawAll();
    check.ExpectAsDrawnWhole("strokes in the corners of the rectangles");

    app.ChooseTool("paintTool");
    std::uint64_t tiledBefore = painter->TiledRepairCount();
    auto const expectInTiles = [&](std::string const& step) {
        check.ExpectAsDrawnWhole(step);
        EXPECT_GT(painter->TiledRepairCount(), tiledBefore) << step << ": the fill's whole box was drawn again";
        tiledBefore = painter->TiledRepairCount();
    };
    app.Click(canvas, JourneyApp::At(canvas, 0.6, 0.1));
    expectInTiles("the fill between the rectangles");
    app.PressKeys(QKeySequence::Undo);
    expectInTiles("the fill undone");
    app.PressKeys(QKeySequence::Redo);
    expectInTiles("the fill redone");
}
