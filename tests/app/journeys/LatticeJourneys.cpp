// The lattice and reposition-all tools as a user meets them: a corner of a rectangle's lattice dragged aside bends
// the rectangle, the reposition-all tool moves the whole drawing, and both changes are what the saved project shows
// again.
#include "JourneyApp.h"

#include <QWidget>

namespace {

int LatticeJourneyInk(QImage const& shot, QPoint centre)
{
    return JourneyApp::Count(shot, QRect(centre - QPoint(3, 3), centre + QPoint(3, 3)), JourneyApp::IsInk);
}

// Ink at every point of `shown` and none at those of `gone`.
std::function<bool(QImage const&)> LatticeJourneyShows(std::vector<QPoint> shown, std::vector<QPoint> gone)
{
    return [shown, gone](QImage const& shot) {
        for (QPoint const& at : shown)
            if (LatticeJourneyInk(shot, at) == 0)
                return false;
        for (QPoint const& at : gone)
            if (LatticeJourneyInk(shot, at) != 0)
                return false;
        return true;
    };
}

} // namespace

TEST_F(Journey, TheLatticeBendsARectangleAndRepositionAllMovesItBothKeptAfterSavingAndOpening)
{
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("rectangleTool");
    QRect const rectangle(JourneyApp::At(canvas, 0.2, 0.3), JourneyApp::At(canvas, 0.5, 0.6));
    app.Drag(canvas, JourneyApp::Line(rectangle.topLeft(), rectangle.bottomRight()));
    QPoint const rightMiddle(rectangle.right(), rectangle.center().y());
    ASSERT_TRUE(app.ShowsSoon(canvas, LatticeJourneyShows({rightMiddle}, {rightMiddle + QPoint(15, 0)})))
        << "the rectangle";

    // The bottom right corner of the lattice goes 30 pixels to the right: the middle of the right edge follows by
    // half of that.
    app.ChooseTool("perspectiveTool");
    QPoint const onLeftEdge(rectangle.left(), rectangle.center().y() - 20);
    app.Click(canvas, onLeftEdge);
    app.Drag(canvas, JourneyApp::Line(rectangle.bottomRight(), rectangle.bottomRight() + QPoint(30, 0)));
    QPoint const bentMiddle = rightMiddle + QPoint(15, 0);
    // Escape drops the lattice, whose handles would hide the edge, and keeps the bend.
    app.Activate(canvas);
    app.PressKeys(QKeySequence(Qt::Key_Escape));
    QImage shot;
    EXPECT_TRUE(app.ShowsSoon(canvas, LatticeJourneyShows({bentMiddle}, {rightMiddle}), &shot)) << "the rectangle bent";
    printf("all %d leftedge %d bottomright %d top %d size %dx%d\n",
           JourneyApp::Count(shot, shot.rect(), JourneyApp::IsInk), LatticeJourneyInk(shot, onLeftEdge),
           LatticeJourneyInk(shot, rectangle.bottomRight()),
           LatticeJourneyInk(shot, QPoint(rectangle.center().x(), rectangle.top())), shot.width(), shot.height());
    for (int y = 0; y < shot.height(); y += 10) {
        std::string row;
        for (int x = 0; x < shot.width(); x += 8)
            row += JourneyApp::Count(shot, QRect(x, y, 8, 10), JourneyApp::IsInk) ? '#' : '.';
        printf("%s\n", row.c_str());
    }

    // The whole drawing moves 40 pixels to the right.
    app.ChooseTool("repositionAllTool");
    app.Drag(canvas, JourneyApp::Line(onLeftEdge, onLeftEdge + QPoint(40, 0)));
    QPoint const movedMiddle = bentMiddle + QPoint(40, 0);
    QPoint const movedLeft = onLeftEdge + QPoint(40, 0);
    EXPECT_TRUE(app.ShowsSoon(canvas, LatticeJourneyShows({movedMiddle, movedLeft}, {bentMiddle, onLeftEdge})))
        << "the drawing moved";

    app.AnswerFileDialog(app.HomeFile("Bent"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.ChooseMenu({"File", "Close"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.Canvas() == nullptr; })) << "the project's views stay";

    app.AnswerFileDialog(app.HomeFile("Bent.qdpd/Bent.qdp"));
    app.ChooseMenu({"File", "Open"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.Canvas() != nullptr && app.Canvas()->isVisible(); }))
        << "the project did not open";
    EXPECT_TRUE(app.ShowsSoon(app.Canvas(), LatticeJourneyShows({movedMiddle, movedLeft}, {bentMiddle, onLeftEdge})))
        << "the bent and moved rectangle after opening";
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}
