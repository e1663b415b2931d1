// Copy and paste of drawn shapes as a user meets them: two shapes grouped, sent to the back, copied from one cell and
// pasted into the next land in place, one Undo takes the paste away, and both cells show the group again after saving
// and opening.
#include "JourneyApp.h"

#include <QWidget>

namespace {

// The shapes' strokes near the point, whether selected or not.
int ClipboardJourneyInk(QImage const& shot, QPoint at)
{
    return JourneyApp::Count(shot, QRect(at - QPoint(3, 3), at + QPoint(3, 3)), JourneyApp::IsInkSelectedOrNot);
}

// The rectangle's left edge and the ellipse's right side show; the space between the shapes stays empty.
std::function<bool(QImage const&)> ClipboardJourneyShapes(QPoint rectangleEdge, QPoint ellipseSide, QPoint empty)
{
    return [=](QImage const& shot) {
        return ClipboardJourneyInk(shot, rectangleEdge) >= 1 && ClipboardJourneyInk(shot, ellipseSide) >= 1 &&
               ClipboardJourneyInk(shot, empty) == 0;
    };
}

std::function<bool(QImage const&)> ClipboardJourneyNothing(QPoint rectangleEdge, QPoint ellipseSide)
{
    return [=](QImage const& shot) {
        return ClipboardJourneyInk(shot, rectangleEdge) == 0 && ClipboardJourneyInk(shot, ellipseSide) == 0;
    };
}

} // namespace

TEST_F(Journey, TwoShapesCopiedIntoTheNextCellStayThereAfterSavingAndOpening)
{
    app.Start();
    QWidget* canvas = app.Canvas();
    auto at = [canvas](double x, double y) { return JourneyApp::At(canvas, x, y); };

    // Two overlapping shapes.
    app.ChooseTool("rectangleTool");
    QRect const rectangle(at(0.2, 0.3), at(0.5, 0.6));
    app.Drag(canvas, JourneyApp::Line(rectangle.topLeft(), rectangle.bottomRight()));
    app.ChooseTool("ellipseTool");
    QRect const ellipse(at(0.4, 0.4), at(0.7, 0.7));
    app.Drag(canvas, JourneyApp::Line(ellipse.topLeft(), ellipse.bottomRight()));
    QPoint const rectangleEdge(rectangle.left(), rectangle.center().y());
    QPoint const ellipseSide(ellipse.right(), ellipse.center().y());
    QPoint const empty = at(0.85, 0.15);
    auto const shapes = ClipboardJourneyShapes(rectangleEdge, ellipseSide, empty);
    ASSERT_TRUE(app.ShowsSoon(canvas, shapes)) << "the two shapes";

    app.ChooseTool("drawingSelectTool");
    app.ChooseMenu({"Edit", "Select All"});
    // A single object cannot be grouped further: the two shapes become one group, sent to the back.
    EXPECT_FALSE(app.MenuItemEnabled({"Edit", "Modify Selection", "Ungroup"})) << "ungroup before grouping";
    app.ChooseMenu({"Edit", "Modify Selection", "Group"});
    EXPECT_TRUE(app.MenuItemEnabled({"Edit", "Modify Selection", "Ungroup"})) << "the group is selected";
    EXPECT_FALSE(app.MenuItemEnabled({"Edit", "Modify Selection", "Group"})) << "a lone group groups again";
    app.ChooseMenu({"Edit", "Modify Selection", "Send to Back"});
    EXPECT_TRUE(app.ShowsSoon(canvas, shapes)) << "the grouped shapes, sent to the back";
    app.ChooseMenu({"Edit", "Copy"});

    app.ChooseMenu({"Element", "Go to Next Frame"});
    ASSERT_TRUE(app.ShowsSoon(canvas, ClipboardJourneyNothing(rectangleEdge, ellipseSide))) << "an empty cell";
    app.ChooseMenu({"Edit", "Paste"});
    EXPECT_TRUE(app.ShowsSoon(canvas, shapes)) << "the paste, in place in another drawing";

    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_TRUE(app.ShowsSoon(canvas, ClipboardJourneyNothing(rectangleEdge, ellipseSide))) << "the paste undone";
    app.ChooseMenu({"Edit", "Redo"});
    EXPECT_TRUE(app.ShowsSoon(canvas, shapes)) << "the paste redone";

    app.AnswerFileDialog(app.HomeFile("Pasted"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.ChooseMenu({"File", "Close"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.Canvas() == nullptr; })) << "the project's views stay";

    app.AnswerFileDialog(app.HomeFile("Pasted.qdpd/Pasted.qdp"));
    app.ChooseMenu({"File", "Open"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.Canvas() != nullptr && app.Canvas()->isVisible(); }))
        << "the project did not open";
    canvas = app.Canvas();
    QImage shot;
    EXPECT_TRUE(app.ShowsSoon(canvas, shapes, &shot)) << "the first cell after opening";
    JourneyApp::Keep(shot, QStringLiteral("copied"));
    app.ChooseMenu({"Element", "Go to Next Frame"});
    EXPECT_TRUE(app.ShowsSoon(canvas, shapes, &shot)) << "the second cell after opening";
    JourneyApp::Keep(shot, QStringLiteral("pasted"));
    // The pasted shapes are still one group.
    app.ChooseTool("drawingSelectTool");
    app.ChooseMenu({"Edit", "Select All"});
    EXPECT_TRUE(app.MenuItemEnabled({"Edit", "Modify Selection", "Ungroup"})) << "the pasted group after opening";
    EXPECT_FALSE(app.MenuItemEnabled({"Edit", "Modify Selection", "Group"})) << "the pasted group after opening";
    app.ChooseMenu({"Element", "Go to Previous Frame"});
    app.ChooseMenu({"Edit", "Select All"});
    EXPECT_TRUE(app.MenuItemEnabled({"Edit", "Modify Selection", "Ungroup"})) << "the copied group after opening";
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}
