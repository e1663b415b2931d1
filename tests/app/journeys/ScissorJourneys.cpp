// The scissor as a user meets it: a rectangle drawn over a painted shape cuts a piece out of it, the piece is
// dragged away leaving a hole, and the hole and the moved piece are what the saved project shows again.
#include "JourneyApp.h"

#include <QWidget>

namespace {

// A solid patch of ink around the point: filled, not just crossed by a line.
bool ScissorJourneyFilled(QImage const& shot, QPoint centre)
{
    QRect const spot(centre - QPoint(3, 3), centre + QPoint(3, 3));
    return JourneyApp::Count(shot, spot, JourneyApp::IsInk) == spot.width() * spot.height();
}

// Nothing drawn around the point: it shows as the empty paper did, grid lines and all, wherever the view's size puts
// them.
bool ScissorJourneyEmpty(QImage const& shot, QImage const& paper, QPoint centre)
{
    if (shot.size() != paper.size())
        return false;
    for (int y = centre.y() - 3; y <= centre.y() + 3; ++y)
        for (int x = centre.x() - 3; x <= centre.x() + 3; ++x)
            if (!JourneyApp::IsNear(shot.pixelColor(x, y), paper.pixelColor(x, y)))
                return false;
    return true;
}

} // namespace

TEST_F(Journey, TheScissorCutsAPieceOutOfAPaintedShapeThatStaysMovedAfterSavingAndOpening)
{
    app.Start();
    QWidget* canvas = app.Canvas();
    QImage const paper = app.Shot(canvas);
    QRect const square(JourneyApp::At(canvas, 0.3, 0.3), JourneyApp::At(canvas, 0.6, 0.7));
    app.ChooseTool("rectangleTool");
    app.Drag(canvas, JourneyApp::Line(square.topLeft(), square.bottomRight()));
    app.ChooseTool("paintTool");
    app.Click(canvas, square.center());
    // The piece: the right part of the square down to its middle, cut by a rectangle reaching out past it.
    QPoint const inPiece(square.left() + square.width() * 5 / 6, square.top() + square.height() / 4);
    QPoint const inRest(square.left() + square.width() / 4, square.bottom() - square.height() / 4);
    // Half the square's width: the point five sixths along lands past the square's right side and the cut's box.
    QPoint const shift(square.width() / 2, 0);
    ASSERT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) {
        return ScissorJourneyFilled(shot, inPiece) && ScissorJourneyFilled(shot, inRest) &&
               ScissorJourneyEmpty(shot, paper, inPiece + shift);
    })) << "the painted square";

    app.ChooseTool("scissorTool");
    QPoint const cutFrom(square.left() + square.width() * 2 / 3, square.top() - square.height() / 8);
    QPoint const cutTo(square.right() + square.width() / 6, square.center().y());
    app.Drag(canvas, JourneyApp::Line(cutFrom, cutTo));
    app.Drag(canvas, JourneyApp::Line(inPiece, inPiece + shift));
    // A click outside lets go of the piece: the drawing shows as it now is.
    app.Click(canvas, JourneyApp::At(canvas, 0.1, 0.9));
    auto const moved = [&](QImage const& shot) {
        return ScissorJourneyEmpty(shot, paper, inPiece) && ScissorJourneyFilled(shot, inPiece + shift) &&
               ScissorJourneyFilled(shot, inRest);
    };
    QImage shot;
    EXPECT_TRUE(app.ShowsSoon(canvas, moved, &shot)) << "the hole and the moved piece";
    JourneyApp::Keep(shot, QStringLiteral("moved"));

    app.ChooseMenu({"Edit", "Undo"});
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) {
        return !ScissorJourneyEmpty(shot, paper, inPiece) && ScissorJourneyEmpty(shot, paper, inPiece + shift);
    })) << "the piece back in its place";
    app.ChooseMenu({"Edit", "Redo"});
    app.Click(canvas, JourneyApp::At(canvas, 0.1, 0.9));
    EXPECT_TRUE(app.ShowsSoon(canvas, moved)) << "the move redone";

    app.AnswerFileDialog(app.HomeFile("Cut"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.ChooseMenu({"File", "Close"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.Canvas() == nullptr; })) << "the project's views stay";

    app.AnswerFileDialog(app.HomeFile("Cut.qdpd/Cut.qdp"));
    app.ChooseMenu({"File", "Open"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.Canvas() != nullptr && app.Canvas()->isVisible(); }))
        << "the project did not open";
    EXPECT_TRUE(app.ShowsSoon(app.Canvas(), moved, &shot)) << "the hole and the moved piece after opening";
    JourneyApp::Keep(shot, QStringLiteral("reopened"));
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}
