/*
 * Checks the recorders that collect a mouse gesture in device points and turn it into an outline,
 * either a rectangle or a freehand lasso. Tests feed button down, runs of moves and button up
 * straight to a recorder, then read its points, the straight-line path in model space or the
 * fitted curve path. Feedback drawing goes through an overlay wrapper to a logging class, so the
 * order of erasing, drawing and flushing can be compared as text.
 */
#include "app/drawtools/DT_BezierPathRecorder.h"
#include "app/drawtools/DT_LassoRecorder.h"
#include "app/drawtools/DT_RectRecorder.h"
#include "app/drawtools/DT_UtilTestView.h"
#include "graphics/vector/GR_BezierPath2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Writes every call as one line.
class LogOverlay
{
public:
    void DrawSelectRect(const CGraphicOps&, int x1, int y1, int x2, int y2, bool flush)
    {
        Log("draw", x1, y1, x2, y2, flush);
    }
    void EraseSelectRect(const CGraphicOps&, int x1, int y1, int x2, int y2, bool flush)
    {
        Log("erase", x1, y1, x2, y2, flush);
    }
    void DrawLassoPath(const CGraphicOps&, const std::vector<UT_Point>& points, int count, bool flush)
    {
        // Logs how many points there are, not where they lie; the coordinates are checked through
        // GetPoints instead.
        m_log.push_back("lasso " + std::to_string(points.size()) + " points, newest " + std::to_string(count) +
                        (flush ? " flush" : ""));
    }

    std::vector<std::string> m_log;

private:
    void Log(const char* what, int x1, int y1, int x2, int y2, bool flush)
    {
        // The flush mark is added only when the flag is set, so the expected strings also fix
        // which calls flush.
        m_log.push_back(std::string(what) + " " + std::to_string(x1) + "," + std::to_string(y1) + " " +
                        std::to_string(x2) + "," + std::to_string(y2) + (flush ? " flush" : ""));
    }
};

class DT_BezierPathRecorderTest : public ::testing::Test
{
protected:
    CGraphicOps m_ops = DT_UtilTestView::MakeView();
    LogOverlay m_window;
    // Built from m_window, so it has to be declared after it.
    DT_BezierPathRecorder::OverlayOf<LogOverlay> m_overlay{m_window};
};

using Points = std::vector<UT_Point>;

TEST_F(DT_BezierPathRecorderTest, RectangleWithoutMovementIsFiveEqualPoints)
{
    DT_RectRecorder recorder;
    recorder.OnLButtonDown(UT_Point(7, 9));
    // The outline is four corners plus the first one again, and with no movement all five fall on
    // the press.
    EXPECT_EQ(recorder.GetPoints(), Points(5, UT_Point(7, 9)));

    GR_BezierPath2d path;
    recorder.GetPath(m_ops, path);
    EXPECT_EQ(path.GetNumPoints(), 5u);
    EXPECT_EQ(path.GetNumBoundaries(), 5u);
}

TEST_F(DT_BezierPathRecorderTest, RectangleFollowsOnlyTheLastPointOfARun)
{
    DT_RectRecorder recorder;
    recorder.OnLButtonDown(UT_Point(10, 20));
    const UT_Point run[] = {UT_Point(90, 90), UT_Point(-5, 3), UT_Point(30, 50)};
    // Only (30, 50) counts. The outline goes down the left side first: from (10, 20) to (10, 50),
    // across to (30, 50), up to (30, 20) and back.
    recorder.OnMouseMove(run, 3);
    const Points outline = {UT_Point(10, 20), UT_Point(10, 50), UT_Point(30, 50), UT_Point(30, 20), UT_Point(10, 20)};
    EXPECT_EQ(recorder.GetPoints(), outline);

    recorder.OnMouseMove(run, 0);
    EXPECT_EQ(recorder.GetPoints(), outline) << "an empty run keeps the rectangle";
    recorder.OnLButtonUp(UT_Point(0, 0));
    EXPECT_EQ(recorder.GetPoints(), outline) << "the release point is not recorded";
}

TEST_F(DT_BezierPathRecorderTest, RectangleFeedbackErasesTheOneDrawnBefore)
{
    DT_RectRecorder recorder;
    recorder.OnLButtonDown(UT_Point(10, 20));
    recorder.Draw(m_ops, m_overlay);
    const UT_Point move(40, 5);
    recorder.OnMouseMove(&move, 1);
    recorder.Draw(m_ops, m_overlay);
    // The first draw has nothing to erase. In the second, the erase does not flush and the draw
    // after it does, so both changes are flushed together.
    const std::vector<std::string> expected = {"draw 10,20 10,20 flush", "erase 10,20 10,20", "draw 10,20 40,5 flush"};
    EXPECT_EQ(m_window.m_log, expected);

    // A new gesture first erases what the last one left on the overlay.
    m_window.m_log.clear();
    recorder.OnLButtonDown(UT_Point(1, 1));
    recorder.Draw(m_ops, m_overlay);
    // The press has already replaced the recorded points, so the recorder must remember separately
    // the rectangle it last drew, from (10, 20) to (40, 5), to be able to erase it.
    EXPECT_EQ(m_window.m_log, (std::vector<std::string>{"erase 10,20 40,5", "draw 1,1 1,1 flush"}));
}

TEST_F(DT_BezierPathRecorderTest, LassoRecordsRepeatsOnceButCountsThemForTheOverlay)
{
    DT_LassoRecorder recorder;
    recorder.OnLButtonDown(UT_Point(0, 0));
    const UT_Point run[] = {UT_Point(0, 0), UT_Point(5, 0), UT_Point(5, 0), UT_Point(5, 5)};
    recorder.OnMouseMove(run, 4);
    // A point equal to the one before it is dropped: (0, 0) repeats the press and the second (5,
    // 0) repeats the first. The pending count still covers all four moves of the run.
    EXPECT_EQ(recorder.GetPoints(), (Points{UT_Point(0, 0), UT_Point(5, 0), UT_Point(5, 5)}));
    EXPECT_EQ(recorder.GetPendingCount(), 4);

    recorder.Draw(m_ops, m_overlay);
    // The first draw used up the pending count, so the second reports the same three points with
    // none of them new.
    recorder.Draw(m_ops, m_overlay);
    EXPECT_EQ(m_window.m_log,
              (std::vector<std::string>{"lasso 3 points, newest 4 flush", "lasso 3 points, newest 0 flush"}));
}

TEST_F(DT_BezierPathRecorderTest, ReleasingALassoClosesItWithTheStartPoint)
{
    struct Case
    {
        Points moves;
        Points expected;
    };
    const Case cases[] = {
        {{UT_Point(4, 0), UT_Point(4, 4)}, {UT_Point(1, 1), UT_Point(4, 0), UT_Point(4, 4), UT_Point(1, 1)}},
        // Back at the start already: nothing is added.
        {{UT_Point(4, 0), UT_Point(1, 1)}, {UT_Point(1, 1), UT_Point(4, 0), UT_Point(1, 1)}},
        // A click: the lasso is its start point alone.
        {{}, {UT_Point(1, 1)}},
    };
    for (const Case& c : cases) {
        DT_LassoRecorder recorder;
        recorder.OnLButtonDown(UT_Point(1, 1));
        recorder.OnMouseMove(c.moves.data(), static_cast<unsigned>(c.moves.size()));
        // The release position (50, 50) appears in no expected result; releasing appends the start
        // point, and only if the last recorded point differs from it.
        recorder.OnLButtonUp(UT_Point(50, 50));
        EXPECT_EQ(recorder.GetPoints(), c.expected) << c.moves.size();
    }
}

TEST_F(DT_BezierPathRecorderTest, ButtonDownStartsAFreshLasso)
{
    DT_LassoRecorder recorder;
    recorder.OnLButtonDown(UT_Point(0, 0));
    const UT_Point move(9, 9);
    recorder.OnMouseMove(&move, 1);
    recorder.OnLButtonDown(UT_Point(3, 3));
    EXPECT_EQ(recorder.GetPoints(), Points{UT_Point(3, 3)});
    // The one pending move of the abandoned lasso is forgotten together with its points.
    EXPECT_EQ(recorder.GetPendingCount(), 0);
    EXPECT_EQ(recorder.GetStartPoint(), UT_Point(3, 3));
}

TEST_F(DT_BezierPathRecorderTest, PathIsThePolylineOfTheRecordedPointsInModelSpace)
{
    DT_LassoRecorder recorder;
    GR_BezierPath2d path;
    // The path starts out with a point in it, so the check shows that GetPath replaces the content
    // rather than adding to it.
    path.Append(GR_Point2d(1, 1), true);
    recorder.GetPath(m_ops, path);
    EXPECT_TRUE(path.IsEmpty()) << "an empty recorder empties the path";

    const CGraphicOps zoomed = DT_UtilTestView::MakeView(2.0f);
    recorder.OnLButtonDown(UT_Point(100, 100));
    // Device (100, 100) is the model origin in this view. At zoom 2, 20 pixels make 10 units, so
    // (120, 80) becomes (10, 10).
    const UT_Point run[] = {UT_Point(120, 100), UT_Point(120, 80)};
    recorder.OnMouseMove(run, 2);
    recorder.GetPath(zoomed, path);
    ASSERT_EQ(path.GetNumPoints(), 3u);
    EXPECT_EQ(path.GetNumBoundaries(), 3u);
    EXPECT_EQ(path.GetPoint(0), GR_Point2d(0, 0));
    EXPECT_EQ(path.GetPoint(1), GR_Point2d(10, 0));
    EXPECT_EQ(path.GetPoint(2), GR_Point2d(10, 10)) << "device y grows downwards";
}

TEST_F(DT_BezierPathRecorderTest, FittedLassoFollowsACircleWithFewCurves)
{
    DT_LassoRecorder recorder;
    constexpr int kSamples = 200;
    constexpr double kRadius = 60.0;
    std::vector<UT_Point> circle;
    for (int i = 0; i < kSamples; ++i) {
        const double a = 2.0 * std::numbers::pi * i / kSamples;
        // Rounding to whole pixels moves a sample by at most 0.5 on each axis, about 0.71 in all;
        // the tolerance of 2.0 below leaves room for that as well as for the fit.
        circle.emplace_back(100 + static_cast<int>(std::lround(kRadius * std::cos(a))),
                            100 + static_cast<int>(std::lround(kRadius * std::sin(a))));
    }
    recorder.OnLButtonDown(circle.front());
    recorder.OnMouseMove(circle.data() + 1, kSamples - 1);
    // The last sample differs from the first, so this release closes the lasso with its start
    // point. The check that the first and last boundary points match relies on it.
    recorder.OnLButtonUp(circle.back());

    GR_BezierPath2d fitted;
    recorder.GetFittedPath(m_ops, 1.0, fitted);
    ASSERT_GE(fitted.GetNumBezier(), 2u);
    // Far fewer curves than the 200 samples, so the fit has to merge many points into each curve.
    EXPECT_LT(fitted.GetNumBezier(), 20u);
    EXPECT_GT(fitted.GetNumPoints(), fitted.GetNumBoundaries()) << "the fit has control points";
    EXPECT_EQ(fitted.GetBoundaryPoint(0), fitted.GetBoundaryPoint(fitted.GetNumBoundaries() - 1));
    // The parameter advances by one for each curve, so this walks the whole outline. The circle's
    // centre (100, 100) maps to the model origin, so the distance from the origin is the radius.
    for (double t = 0.0; t <= fitted.GetNumBezier(); t += 0.05) {
        const GR_Point2d p = fitted.Evaluate(t);
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), kRadius, 2.0) << t;
    }
}

TEST_F(DT_BezierPathRecorderTest, FittedRectangleKeepsItsCorners)
{
    DT_RectRecorder recorder;
    recorder.OnLButtonDown(UT_Point(60, 60));
    const UT_Point corner(140, 120);
    recorder.OnMouseMove(&corner, 1);
    GR_BezierPath2d fitted;
    recorder.GetFittedPath(m_ops, 1.0, fitted);
    // The corners are expected exactly. Device (60, 60) maps to (-40, 40) and (140, 120) to (40,
    // -20), and the five boundary points are the four corners with the first repeated.
    ASSERT_EQ(fitted.GetNumBoundaries(), 5u);
    const GR_Point2d expected[] = {GR_Point2d(-40, 40), GR_Point2d(-40, -20), GR_Point2d(40, -20), GR_Point2d(40, 40),
                                   GR_Point2d(-40, 40)};
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_EQ(fitted.GetBoundaryPoint(i), expected[i]) << i;
}

} // namespace
