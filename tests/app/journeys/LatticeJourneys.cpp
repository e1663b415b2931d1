// The lattice and reposition-all tools as a user meets them: a corner of a rectangle's lattice dragged aside bends
// the rectangle, the reposition-all tool moves every drawing of the level, and both changes are what the saved
// project shows again on each frame.
#include "JourneyApp.h"

#include <QWidget>

#include <algorithm>

namespace {

// The rectangle's stroke near the point, whether a tool holds it selected or not.
int LatticeJourneyInk(QImage const& shot, QPoint centre)
{
    return JourneyApp::Count(shot, QRect(centre - QPoint(3, 3), centre + QPoint(3, 3)), JourneyApp::IsInkSelectedOrNot);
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

TEST_F(Journey, TheLatticeBendsARectangleAndRepositionAllMovesBothDrawingsOfItsLevelKeptAfterSavingAndOpening)
{
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("rectangleTool");
    QRect const rectangle(JourneyApp::At(canvas, 0.2, 0.3), JourneyApp::At(canvas, 0.5, 0.6));
    app.Drag(canvas, JourneyApp::Line(rectangle.topLeft(), rectangle.bottomRight()));
    QPoint const rightMiddle(rectangle.right(), rectangle.center().y());
    // The drags are measured by the rectangle, as a user aims by what the view shows at whatever size.
    QPoint const bend(rectangle.width() / 4, 0);
    ASSERT_TRUE(app.ShowsSoon(canvas, LatticeJourneyShows({rightMiddle}, {rightMiddle + bend / 2}))) << "the rectangle";

    // The bottom right corner of the lattice goes to the right: the middle of the right edge follows by half of that.
    app.ChooseTool("perspectiveTool");
    QPoint const onLeftEdge(rectangle.left(), rectangle.top() + rectangle.height() / 4);
    app.Click(canvas, onLeftEdge);
    app.Drag(canvas, JourneyApp::Line(rectangle.bottomRight(), rectangle.bottomRight() + bend));
    QPoint const bentMiddle = rightMiddle + bend / 2;
    // Escape drops the lattice, whose handles would hide the edge, and keeps the bend.
    app.Activate(canvas);
    app.PressKeys(QKeySequence(Qt::Key_Escape));
    EXPECT_TRUE(app.ShowsSoon(canvas, LatticeJourneyShows({bentMiddle}, {rightMiddle}))) << "the rectangle bent";

    // A second drawing of the level, on frame 2: a smaller rectangle lower down.
    app.ChooseMenu(app.MenuPathOf("globalNextFrame"));
    ASSERT_TRUE(app.ShowsSoon(canvas, LatticeJourneyShows({}, {bentMiddle, onLeftEdge}))) << "an empty frame 2";
    app.ChooseTool("rectangleTool");
    QRect const second(JourneyApp::At(canvas, 0.25, 0.7), JourneyApp::At(canvas, 0.45, 0.85));
    app.Drag(canvas, JourneyApp::Line(second.topLeft(), second.bottomRight()));
    // Off the middle of the edge, where the reposition-all tool puts a handle.
    QPoint const secondLeft(second.left(), (second.top() + second.center().y()) / 2);
    // The level moves by a third of the first rectangle's width, which keeps the second's left edge inside it.
    QPoint const shift(rectangle.width() / 3, 0);
    ASSERT_TRUE(app.ShowsSoon(canvas, LatticeJourneyShows({secondLeft}, {secondLeft + shift})))
        << "the rectangle of frame 2";
    app.ChooseMenu(app.MenuPathOf("globalPrevFrame"));
    ASSERT_TRUE(app.ShowsSoon(canvas, LatticeJourneyShows({bentMiddle}, {secondLeft}))) << "back on frame 1";

    // Dragged on frame 1, the whole level moves to the right: both of its drawings.
    app.ChooseTool("repositionAllTool");
    app.Drag(canvas, JourneyApp::Line(onLeftEdge, onLeftEdge + shift));
    QPoint const movedMiddle = bentMiddle + shift;
    QPoint const movedLeft = onLeftEdge + shift;
    auto const firstMoved = LatticeJourneyShows({movedMiddle, movedLeft}, {bentMiddle, onLeftEdge});
    auto const secondMoved = LatticeJourneyShows({secondLeft + shift}, {secondLeft});
    EXPECT_TRUE(app.ShowsSoon(canvas, firstMoved)) << "frame 1 moved";
    app.ChooseMenu(app.MenuPathOf("globalNextFrame"));
    EXPECT_TRUE(app.ShowsSoon(canvas, secondMoved)) << "frame 2 moved along";

    app.AnswerFileDialog(app.HomeFile("Bent"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.ChooseMenu({"File", "Close"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.Canvas() == nullptr; })) << "the project's views stay";

    app.AnswerFileDialog(app.HomeFile("Bent.qdpd/Bent.qdp"));
    app.ChooseMenu({"File", "Open"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.Canvas() != nullptr && app.Canvas()->isVisible(); }))
        << "the project did not open";
    canvas = app.Canvas();
    QImage shot;
    EXPECT_TRUE(app.ShowsSoon(canvas, firstMoved, &shot)) << "frame 1, bent and moved, after opening";
    JourneyApp::Keep(shot, QStringLiteral("lattice-frame1"));
    app.ChooseMenu(app.MenuPathOf("globalNextFrame"));
    EXPECT_TRUE(app.ShowsSoon(canvas, secondMoved, &shot)) << "frame 2, moved, after opening";
    JourneyApp::Keep(shot, QStringLiteral("lattice-frame2"));
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}

namespace {

// Anything drawn near the point: ink, selected or not, or the tool's outline over it, which the view tints; the
// grid's neutral greys are not.
int LatticeJourneyDrawn(QImage const& shot, QPoint centre)
{
    return JourneyApp::Count(shot, QRect(centre - QPoint(3, 3), centre + QPoint(3, 3)), [](QColor const& colour) {
        int const high = std::max({colour.red(), colour.green(), colour.blue()});
        int const low = std::min({colour.red(), colour.green(), colour.blue()});
        return JourneyApp::IsInkSelectedOrNot(colour) || high - low > 20;
    });
}

} // namespace

// Each arrow key moves the whole drawing half a pixel, as one undo step, and its outline goes with it.
TEST_F(Journey, RepositionAllNudgesTheDrawingWithItsOutlineStepByStepKeptAfterSavingAndOpening)
{
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("rectangleTool");
    QRect const rectangle(JourneyApp::At(canvas, 0.2, 0.3), JourneyApp::At(canvas, 0.5, 0.6));
    app.Drag(canvas, JourneyApp::Line(rectangle.topLeft(), rectangle.bottomRight()));
    // A quarter down the left edge, away from the handles at the box's corners and the middles of its sides.
    QPoint const onLeftEdge(rectangle.left(), rectangle.top() + rectangle.height() / 4);
    constexpr int kPresses = 20;
    QPoint const movedLeft = onLeftEdge + QPoint(kPresses / 2, 0);
    auto const inPlace = LatticeJourneyShows({onLeftEdge}, {movedLeft});
    auto const moved = LatticeJourneyShows({movedLeft}, {onLeftEdge});
    ASSERT_TRUE(app.ShowsSoon(canvas, inPlace)) << "the rectangle";

    app.ChooseTool("repositionAllTool");
    app.Activate(canvas);
    for (int i = 0; i < kPresses; ++i)
        app.PressKeys(QKeySequence(Qt::Key_Right));
    QImage shot;
    EXPECT_TRUE(app.ShowsSoon(
        canvas,
        [&](QImage const& picture) {
            return LatticeJourneyDrawn(picture, movedLeft) > 0 && LatticeJourneyDrawn(picture, onLeftEdge) == 0;
        },
        &shot))
        << "nudged ten pixels to the right, the outline along";
    JourneyApp::Keep(shot, QStringLiteral("nudged"));
    for (int i = 0; i < kPresses; ++i)
        app.PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& picture) {
        return LatticeJourneyDrawn(picture, onLeftEdge) > 0 && LatticeJourneyDrawn(picture, movedLeft) == 0;
    })) << "every nudge undone";
    for (int i = 0; i < kPresses; ++i)
        app.PressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_TRUE(app.ShowsSoon(canvas, moved)) << "every nudge redone";

    app.AnswerFileDialog(app.HomeFile("Nudged"));
    app.ChooseMenu({"File", "Save As"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.AllAnswersUsed(); }));
    app.ChooseMenu({"File", "Close"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.Canvas() == nullptr; })) << "the project's views stay";
    app.AnswerFileDialog(app.HomeFile("Nudged.qdpd/Nudged.qdp"));
    app.ChooseMenu({"File", "Open"});
    ASSERT_TRUE(JourneyApp::Settle([&] { return app.Canvas() != nullptr && app.Canvas()->isVisible(); }))
        << "the project did not open";
    EXPECT_TRUE(app.ShowsSoon(app.Canvas(), moved, &shot)) << "nudged, after opening";
    JourneyApp::Keep(shot, QStringLiteral("nudged-reopened"));
    EXPECT_TRUE(app.Messages().isEmpty()) << app.Messages().join(QStringLiteral(" | ")).toStdString();
}
