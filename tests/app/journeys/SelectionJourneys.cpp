// The select tool as a user meets it: a click picks a shape, a drag moves it, an arrow key nudges it, and the moved
// shape is what the saved project shows again.
#include "JourneyApp.h"

#include <QAction>
#include <QMainWindow>
#include <QWidget>

namespace {

// The rectangle's stroke near the point, whether the rectangle is selected or not.
int SelectionJourneyInk(QImage const& shot, QPoint centre)
{
    return JourneyApp::Count(shot, QRect(centre - QPoint(3, 3), centre + QPoint(3, 3)), JourneyApp::IsInkSelectedOrNot);
}

// The selection's orange outline near the point: one pixel wide, it blends into the white around it.
int SelectionJourneyOutline(QImage const& shot, QPoint centre)
{
    return JourneyApp::Count(shot, QRect(centre - QPoint(3, 3), centre + QPoint(3, 3)), [](QColor const& colour) {
        return colour.red() > 150 && colour.red() - colour.blue() > 60;
    });
}

// Ink on the left edge at `shown`, none where the left edge is not.
std::function<bool(QImage const&)> SelectionJourneyLeftEdgeAt(QPoint shown, QPoint gone)
{
    return [shown, gone](QImage const& shot) {
        return SelectionJourneyInk(shot, shown) >= 1 && SelectionJourneyInk(shot, gone) == 0;
    };
}

// A quarter down the left side of the rectangle: away from the handles at its corners and the middles of its sides.
QPoint SelectionJourneyLeftEdge(QRect const& rectangle)
{
    return QPoint(rectangle.left(), rectangle.top() + rectangle.height() / 4);
}

// A drag by half the rectangle's width, whatever the view's size: the left side then runs where the middle was.
QPoint SelectionJourneyShift(QRect const& rectangle)
{
    return QPoint(rectangle.width() / 2, 0);
}

} // namespace

TEST_F(Journey, TheSelectToolMovesARectangleThatStaysMovedAfterSavingAndOpening)
{
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("rectangleTool");
    QRect const rectangle(JourneyApp::At(canvas, 0.2, 0.3), JourneyApp::At(canvas, 0.5, 0.6));
    app.Drag(canvas, JourneyApp::Line(rectangle.topLeft(), rectangle.bottomRight()));
    QPoint const leftEdge = SelectionJourneyLeftEdge(rectangle);
    QPoint const movedEdge = leftEdge + SelectionJourneyShift(rectangle);
    ASSERT_TRUE(app.ShowsSoon(canvas, SelectionJourneyLeftEdgeAt(leftEdge, movedEdge))) << "the rectangle";

    app.ChooseTool("drawingSelectTool");
    app.Click(canvas, leftEdge);
    // The top side a quarter along: the middle of the left side is a handle, whose drag would stretch the rectangle.
    QPoint const grip(rectangle.left() + rectangle.width() / 4, rectangle.top());
    app.Drag(canvas, JourneyApp::Line(grip, grip + (movedEdge - leftEdge)));
    QPoint const rightEdge(rectangle.right(), leftEdge.y());
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) {
        return SelectionJourneyLeftEdgeAt(movedEdge, leftEdge)(shot) &&
               SelectionJourneyInk(shot, rightEdge + (movedEdge - leftEdge)) >= 1;
    })) << "the rectangle moved";

    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_TRUE(app.ShowsSoon(canvas, SelectionJourneyLeftEdgeAt(leftEdge, movedEdge))) << "the move undone";
    app.ChooseMenu({"Edit", "Redo"});
    EXPECT_TRUE(app.ShowsSoon(canvas, SelectionJourneyLeftEdgeAt(movedEdge, leftEdge))) << "the move redone";

    // Half a pixel to the right: the edge stays where it shows.
    app.Activate(canvas);
    app.PressKeys(QKeySequence(Qt::Key_Right));
    // The nudge is an undo step of its own: undoing it leaves the move.
    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_TRUE(app.StillShows(canvas, SelectionJourneyLeftEdgeAt(movedEdge, leftEdge))) << "the nudge undone alone";
    app.ChooseMenu({"Edit", "Redo"});

    app.AnswerFileDialog(app.HomeFile("Moved"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.ChooseMenu({"File", "Close"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.Canvas() == nullptr; })) << "the project's views stay";

    app.AnswerFileDialog(app.HomeFile("Moved.qdpd/Moved.qdp"));
    app.ChooseMenu({"File", "Open"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.Canvas() != nullptr && app.Canvas()->isVisible(); }))
        << "the project did not open";
    EXPECT_TRUE(app.ShowsSoon(app.Canvas(), SelectionJourneyLeftEdgeAt(movedEdge, leftEdge)))
        << "the rectangle at its new place after opening";
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(Journey, WhileTheSelectToolDragsARectangleItsOutlineFollowsThePointer)
{
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("rectangleTool");
    QRect const rectangle(JourneyApp::At(canvas, 0.2, 0.3), JourneyApp::At(canvas, 0.5, 0.6));
    app.Drag(canvas, JourneyApp::Line(rectangle.topLeft(), rectangle.bottomRight()));
    QPoint const leftEdge = SelectionJourneyLeftEdge(rectangle);
    QPoint const shift = SelectionJourneyShift(rectangle);
    ASSERT_TRUE(app.ShowsSoon(canvas, SelectionJourneyLeftEdgeAt(leftEdge, leftEdge + shift))) << "the rectangle";

    app.ChooseTool("drawingSelectTool");
    // The top side a quarter along: away from the handles in the middles of the sides.
    QPoint const grip(rectangle.left() + rectangle.width() / 4, rectangle.top());
    app.Click(canvas, grip);
    app.PressAndMove(canvas, JourneyApp::Line(grip, grip + shift));
    // The rectangle stays until the release; the outline of all of it already shows where it is going.
    QPoint const rightEdge(rectangle.right(), leftEdge.y());
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) {
        return SelectionJourneyInk(shot, leftEdge) >= 1 && SelectionJourneyOutline(shot, leftEdge + shift) >= 1 &&
               SelectionJourneyOutline(shot, rightEdge + shift) >= 1;
    })) << "the outline during the drag";
    app.Release(canvas, grip + shift);
    EXPECT_TRUE(app.ShowsSoon(canvas, SelectionJourneyLeftEdgeAt(leftEdge + shift, leftEdge))) << "the rectangle moved";
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(Journey, TheDrawingSelectionCommandsRunFromShortcutsNoOtherCommandUses)
{
    app.Start();
    char const* const commands[] = {"sendToFront", "sendUpOneLayer", "sendDownOneLayer",
                                    "sendToBack",  "groupSelection", "ungroupSelection"};
    for (char const* id : commands) {
        QAction* action = app.Action(id);
        ASSERT_NE(action, nullptr) << id;
        EXPECT_FALSE(action->shortcut().isEmpty()) << id << " has no shortcut";
        for (QAction* other : app.MainWindow()->findChildren<QAction*>())
            if (other != action && !action->shortcut().isEmpty() && other->shortcut() == action->shortcut())
                ADD_FAILURE() << id << " shares " << action->shortcut().toString().toStdString() << " with "
                              << other->text().toStdString();
    }

    // Two shapes selected: the group command's keys group them.
    QWidget* canvas = app.Canvas();
    app.ChooseTool("rectangleTool");
    app.Drag(canvas, JourneyApp::Line(JourneyApp::At(canvas, 0.2, 0.2), JourneyApp::At(canvas, 0.4, 0.4)));
    app.Drag(canvas, JourneyApp::Line(JourneyApp::At(canvas, 0.6, 0.6), JourneyApp::At(canvas, 0.8, 0.8)));
    app.ChooseTool("drawingSelectTool");
    app.Drag(canvas, JourneyApp::Line(JourneyApp::At(canvas, 0.1, 0.1), JourneyApp::At(canvas, 0.9, 0.9)));
    app.PressKeys(app.Action("groupSelection")->shortcut());
    EXPECT_TRUE(app.MenuItemEnabled({"Edit", "Undo Group"})) << "the shortcut did not group the selection";
}
