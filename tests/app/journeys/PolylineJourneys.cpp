// The polyline tool as a user meets it: a segment follows the pointer from the last anchor, a double-click, Return
// or Enter finishes the polyline, and a finished polyline is undone and redone whole, leaving no anchor behind.
#include "JourneyApp.h"

#include <QKeySequence>
#include <QWidget>

#include <functional>
#include <vector>

namespace polyline_journeys {

// The least number of ink pixels in the 11 by 11 square around a segment's middle for the segment
// to count as drawn. Absence is asked for as exactly 0, so a count from 1 to 5 passes neither
// ShowsEverySegment nor ShowsNoSegment.
constexpr int kSegmentShown = 6;

// The current anchor's square is pure red; no stroke of the default pen is.
bool IsAnchorRed(QColor const& colour)
{
    return colour.red() > 180 && colour.green() < 90 && colour.blue() < 90;
}

int RedAround(QImage const& shot, QPoint at)
{
    // The square reaches 8 pixels to each side of the point: for an anchor at (100, 50) it spans x
    // 92 to 108 and y 42 to 58.
    return JourneyApp::Count(shot, QRect(at - QPoint(8, 8), QSize(17, 17)), IsAnchorRed);
}

// Around the middle of the segment between the two points, away from its anchors.
QRect MiddleOf(QPoint from, QPoint to)
{
    QPoint const middle = (from + to) / 2;
    // From (100, 100) to (200, 300) the middle is (150, 200) and the square spans x 145 to 155 and
    // y 195 to 205. Keep test segments much longer than these squares, or an anchor's marker
    // reaches into them.
    return QRect(middle - QPoint(5, 5), QSize(11, 11));
}

int InkBetween(QImage const& shot, QPoint from, QPoint to)
{
    return JourneyApp::Count(shot, MiddleOf(from, to), JourneyApp::IsInk);
}

// The segment that follows the pointer is the tools' thin blue line; the paper and its grid are white and grey.
int BandBetween(QImage const& shot, QPoint from, QPoint to)
{
    // White, grey and black have equal red and blue, so neither paper, grid nor black ink passes
    // the margin of 60.
    return JourneyApp::Count(shot, MiddleOf(from, to),
                             [](QColor const& colour) { return colour.blue() > colour.red() + 60; });
}

// The anchors stand in the order they are clicked, and segment k joins anchors k - 1 and k, so
// four anchors make three segments.
struct Polyline
{
    std::vector<QPoint> anchors;

    bool ShowsEverySegment(QImage const& shot) const
    {
        // Starting at 1 keeps k - 1 valid. With fewer than two anchors the loop never runs and the
        // answer is true, as it is in ShowsNoSegment.
        for (std::size_t k = 1; k < anchors.size(); ++k)
            if (InkBetween(shot, anchors[k - 1], anchors[k]) < kSegmentShown)
                return false;
        return true;
    }
    bool ShowsNoSegment(QImage const& shot) const
    {
        for (std::size_t k = 1; k < anchors.size(); ++k)
            if (InkBetween(shot, anchors[k - 1], anchors[k]) > 0)
                return false;
        return true;
    }
    bool ShowsNoAnchor(QImage const& shot) const
    {
        // Looks at each anchor, not just the last, so a marker left anywhere along the polyline is
        // found.
        for (QPoint const& anchor : anchors)
            if (RedAround(shot, anchor) > 0)
                return false;
        return true;
    }
};

Polyline Zigzag(QWidget const* canvas, double top)
{
    // The points alternate between top and top + 0.2, so each segment's middle lies at top + 0.1.
    // With tops 0.15 and 0.6 the two zigzags cover 0.15 to 0.35 and 0.6 to 0.8 and stay apart.
    return {{JourneyApp::At(canvas, 0.2, top), JourneyApp::At(canvas, 0.4, top + 0.2), JourneyApp::At(canvas, 0.6, top),
             JourneyApp::At(canvas, 0.8, top + 0.2)}};
}

// Leaves the polyline open; the caller has to finish it with a key.
void ClickAnchors(JourneyApp& app, QWidget* canvas, Polyline const& polyline)
{
    for (QPoint const& anchor : polyline.anchors)
        app.Click(canvas, anchor);
}

} // namespace polyline_journeys

TEST_F(Journey, ASegmentFollowsThePointerFromTheLastAnchorOfAPolyline)
{
    using namespace polyline_journeys;
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("polylineTool");
    QPoint const first = JourneyApp::At(canvas, 0.3, 0.3);
    QPoint const second = JourneyApp::At(canvas, 0.5, 0.6);
    app.Click(canvas, first);
    app.Click(canvas, second);
    QPoint const pointer = JourneyApp::At(canvas, 0.75, 0.3);
    app.Hover(canvas, pointer);
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) { return BandBetween(shot, second, pointer) > 0; }))
        << "no segment follows the pointer from the last anchor";
    QPoint const elsewhere = JourneyApp::At(canvas, 0.75, 0.8);
    app.Hover(canvas, elsewhere);
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) {
        // Both halves matter: a band drawn anew without the old one being wiped would still show
        // at the earlier middle.
        return BandBetween(shot, second, elsewhere) > 0 && BandBetween(shot, second, pointer) == 0;
    })) << "the segment does not move with the pointer";
}

TEST_F(Journey, ReturnEnterOrADoubleClickFinishesAPolylineAndTheNextClickStartsANewOne)
{
    using namespace polyline_journeys;
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("polylineTool");
    struct Way
    {
        char const* name;
        // Has to place the last anchor as well as finish, because a double-click does both at
        // once.
        std::function<void(QPoint last)> finish;
    };
    std::vector<Way> const ways{
        {"Return",
         [&](QPoint last) {
             app.Click(canvas, last);
             app.PressKeys(QKeySequence(Qt::Key_Return));
         }},
        {"Enter",
         [&](QPoint last) {
             app.Click(canvas, last);
             // Qt reports the keypad's key as Key_Enter and the main one as Key_Return, so each
             // needs its own round.
             app.PressKeys(QKeySequence(Qt::Key_Enter));
         }},
        {"a double-click", [&](QPoint last) { app.DoubleClick(canvas, last); }},
    };
    // Each round fills a strip 0.15 high and the next starts 0.3 lower: 0.05, 0.35, 0.65. Ink from
    // an earlier round thus stays out of the squares checked later.
    double top = 0.05;
    for (Way const& way : ways) {
        Polyline drawn{{JourneyApp::At(canvas, 0.1, top), JourneyApp::At(canvas, 0.3, top + 0.15)}};
        QPoint const last = JourneyApp::At(canvas, 0.5, top);
        app.Click(canvas, drawn.anchors[0]);
        app.Click(canvas, drawn.anchors[1]);
        way.finish(last);
        // Added after finishing, so that the checks below also cover the last segment and its
        // anchor.
        drawn.anchors.push_back(last);
        QImage shot;
        EXPECT_TRUE(app.ShowsSoon(
            canvas,
            [&](QImage const& picture) { return drawn.ShowsEverySegment(picture) && drawn.ShowsNoAnchor(picture); },
            &shot))
            << way.name << " leaves the polyline unfinished, its anchor on screen";
        // A new polyline starts where the next click is; nothing joins it to the finished one.
        QPoint const next = JourneyApp::At(canvas, 0.7, top + 0.15);
        app.Click(canvas, next);
        // This second click gives the new polyline a segment of its own, off to the right of the
        // square checked between last and next.
        app.Click(canvas, JourneyApp::At(canvas, 0.9, top));
        EXPECT_TRUE(app.StillShows(canvas, [&](QImage const& picture) { return InkBetween(picture, last, next) == 0; }))
            << "after " << way.name << " the next click went on with the finished polyline";
        // The new polyline is still open here; Escape comes before the next round so that its
        // clicks don't carry on from these anchors.
        app.PressKeys(QKeySequence(Qt::Key_Escape));
        top += 0.3;
    }
}

TEST_F(Journey, AFinishedPolylineIsUndoneAndRedoneWholeAndLeavesNoAnchorBehind)
{
    using namespace polyline_journeys;
    app.Start();
    QWidget* canvas = app.Canvas();
    app.ChooseTool("polylineTool");
    Polyline const first = Zigzag(canvas, 0.15);
    ClickAnchors(app, canvas, first);
    app.PressKeys(QKeySequence(Qt::Key_Return));
    // The polyline must be seen first, since a canvas that never showed it would pass the undo
    // check below.
    ASSERT_TRUE(app.ShowsSoon(canvas, [&](QImage const& shot) { return first.ShowsEverySegment(shot); }));

    app.ChooseMenu({"Edit", "Undo Polyline"});
    QImage shot;
    EXPECT_TRUE(app.ShowsSoon(
        canvas, [&](QImage const& picture) { return first.ShowsNoSegment(picture) && first.ShowsNoAnchor(picture); },
        &shot))
        << "one undo does not take the whole polyline away, or leaves an anchor";
    app.ChooseMenu({"Edit", "Redo Polyline"});
    EXPECT_TRUE(app.ShowsSoon(canvas, [&](QImage const& picture) {
        return first.ShowsEverySegment(picture) && first.ShowsNoAnchor(picture);
    })) << "one redo does not bring the whole polyline back";

    // A second polyline after the redone one: undoing it leaves the first whole, and no anchor of either.
    Polyline const second = Zigzag(canvas, 0.6);
    ClickAnchors(app, canvas, second);
    app.PressKeys(QKeySequence(Qt::Key_Return));
    ASSERT_TRUE(app.ShowsSoon(canvas, [&](QImage const& picture) { return second.ShowsEverySegment(picture); }));
    app.PressKeys(QKeySequence::Undo);
    EXPECT_TRUE(app.ShowsSoon(
        canvas,
        [&](QImage const& picture) {
            // The first polyline is checked in the same picture, so an undo that took both away
            // would fail.
            return second.ShowsNoSegment(picture) && second.ShowsNoAnchor(picture) &&
                   first.ShowsEverySegment(picture) && first.ShowsNoAnchor(picture);
        },
        &shot))
        << "undoing the second polyline";
    app.PressKeys(QKeySequence::Undo);
    EXPECT_TRUE(app.ShowsSoon(
        canvas, [&](QImage const& picture) { return first.ShowsNoSegment(picture) && first.ShowsNoAnchor(picture); },
        &shot))
        << "undoing the first polyline";
    JourneyApp::Keep(shot, QStringLiteral("undone"));
}
